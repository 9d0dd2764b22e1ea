// The second automatic-exercise settings page ("Option.XQXYSET_WBP"): one fixed form with a
// contract code, strategy and value, exercise quantity, the contract's expiry and an exercise
// type; the stored settings (1332) in one host list, agreements and positions (1320) in another.
#pragma once

#include <string>

#include "addin/pages/exercisepage.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"

class CDlgZDXQWBP : public CExercisePage {
 public:
  enum { kSettingsList = 100, kPositionsList = 101 };
  CDlgZDXQWBP();

  long m_qsid = 0;
  int m_listMade = 0;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void DoDataExchange(CDataExchange* pDX) override;

  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnListRowChosen(WPARAM list, LPARAM text);
  void RefreshPage() override;
  void ResetForm();
  void SubmitSetting(const char* operation);
  void OnContractCodeChange();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PlaceLists();
  void EmptyForm();
  void RepaintForm();
  void Request(int function, bool wait);
  void SetContractExpiry(const std::string& code);
  // Fills the form from a row of the stored settings.
  void FillFromSetting(IJelkJob* row, bool withType);
  void OnAdd() { SubmitSetting("0"); }
  void OnModify() { SubmitSetting("1"); }
  void OnDelete() { SubmitSetting("2"); }
  void OnValueChange();
  void OnQuantityChange();

  CComboBox m_strategies, m_exerciseTypes;
  CEdit m_codeEdit, m_valueEdit, m_quantityEdit;
  CDateTimeCtrl m_expiry;
  CHostCtrl m_settings{"AddinTList"}, m_positions{"AddinTList"};
  CHostTypedCtrl<IHostButton> m_reset{"ButtonEx"}, m_add{"ButtonEx"}, m_delete{"ButtonEx"},
      m_modify{"ButtonEx"};
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgZDXQWBP();
