// COther2Page, settings page 2 of the system option sheet: the frequent indicators (added from the
// formula engine's technical indicators and the special chart types, removed, moved) and the
// initial analysis data count.
#pragma once

#include "app/settings/usersettings.h"
#include "platform/ctl/propsheet.h"

constexpr UINT kOther2PageId = 506;

class COther2Page : public CPropertyPage {
 public:
  COther2Page();

  int m_nCount;
  char m_names[kMaxOftenUseZb][kZbNameSize];
  int m_nNetCondition;
  BOOL m_bChanged = FALSE;

  // The actions of the buttons on the selected rows (also for the tests).
  void AddSelected();
  void RemoveSelected();
  void MoveSelected(int delta);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  enum { kCandList = 1606, kOftenList = 1607, kAdd = 1610, kRemove = 1592, kUp = 1611,
         kDown = 1612, kNet140 = 1841, kExplain = 1840 };

 protected:
  afx_msg void OnAdd() { AddSelected(); }
  afx_msg void OnRemove() { RemoveSelected(); }
  afx_msg void OnUp() { MoveSelected(-1); }
  afx_msg void OnDown() { MoveSelected(1); }
  afx_msg void OnCandDblClk(NMHDR*, LRESULT* result);
  afx_msg void OnOftenDblClk(NMHDR*, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void FillOften(int select);
};
