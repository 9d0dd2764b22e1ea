// CPrdPage, the analysis-period page of the system option sheet: the order of the period table,
// which periods the F8 cycle takes, and the user-defined periods (a multiple of the day, the
// one-minute or the five-second bar). It edits the live table in place and saves it on OK.
#pragma once

#include "platform/ctl/propsheet.h"

constexpr UINT kPrdPageId = 11040;

class CPrdPage : public CPropertyPage {
 public:
  CPrdPage();
  BOOL m_bChanged = FALSE;

  // The actions of the buttons (also for the tests); the selected row is the list's.
  void AddPeriod();
  void SavePeriod();
  void DeletePeriod();
  void MovePeriod(int delta);
  void OnRowSelected();

  BOOL OnInitDialog() override;
  void OnOK() override;

  enum { kList = 1026, kBase = 2061, kMultiple = 2062, kName = 2063, kSave = 1024,
         kDelete = 1756, kUp = 6009, kDown = 6010, kAdd = 25, kReset = 6011 };

 protected:
  afx_msg void OnBaseChange();
  afx_msg void OnMultipleChange();
  afx_msg void OnUp() { MovePeriod(-1); }
  afx_msg void OnDown() { MovePeriod(1); }
  afx_msg void OnAdd() { AddPeriod(); }
  afx_msg void OnSave() { SavePeriod(); }
  afx_msg void OnDelete() { DeletePeriod(); }
  afx_msg void OnResetPeriods();
  afx_msg void OnListChanged(NMHDR*, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void Fill(int select);
  // Checks the name and multiple fields; the multiple when valid, else 0 (the message shown).
  int CheckFields(char* name, int size);
  bool m_bFilling = false;
};
