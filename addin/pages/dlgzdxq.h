// The automatic-exercise settings page ("Option.XQXYSET"): the settings stored at the broker in
// one host list (1332), signed agreements and positions in a second (1320), and a form adding,
// changing or deleting a setting (1330). The form follows the broker: indicator types from the
// server, exercise types, agreement types, a default strategy, or the plain strategy list.
#pragma once

#include <string>
#include <vector>

#include "addin/core/hostctrl.h"
#include "addin/core/pagebase.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"

class CDlgZDXQ : public CFeatureDlg {
 public:
  enum { kSettingsList = 100, kPositionsList = 101 };
  struct Underlying {
    std::string code, name;   // at most 6 and 19 characters
  };
  struct Indicator {
    std::string name;   // at most 99 characters
    int value = -1;
  };
  CDlgZDXQ();

  // The form's variants, by the broker and the indicator switch.
  bool m_indicator = false;      // indicator types from the server
  bool m_exerciseType = false;   // brokers 7, 22, 24: exercise types, one "设置" button
  long m_qsid = 0;
  std::vector<Underlying> m_underlyings;
  std::vector<Indicator> m_indicators;
  int m_pending = 0;
  int m_listMade = 0;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRefresh(WPARAM, LPARAM);
  LRESULT OnHostReady(WPARAM, LPARAM);
  LRESULT OnAccountsChanged(WPARAM, LPARAM);
  LRESULT OnListRowChosen(WPARAM list, LPARAM text);
  void SubmitSettingA(const char* operation);
  void SubmitSettingB(const char* operation);
  void ResetForm();
  void FillContractCombos();
  void OnMethodChosen();
  void OnContractChosen();
  void OnContractCodeChange();
  void OnContractComboEdit();
  void OnAgreementTypeChosen();
  void OnUnderlyingChosen();
  // The method the setting is made by: 0 account, 1 underlying, 2 contract.
  int Method();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  void FillStrategies();
  void Layout();
  void PlaceLists();
  void EmptyForm(bool all);
  // Agreement number, value and quantity emptied, first strategy and exercise type, today.
  void EmptySetting();
  void RepaintForm();
  void MatchTypedCode(const std::string& code);
  void RequestPositions();
  void RequestSettings();
  void RequestIndicators();
  void RequestContracts();
  IJelkJob* NewJob(IJelkClient** client);
  void Send(IJelkJob* job, IJelkClient* client, int function, bool wait);
  IJelkJob* Cached(long function);
  int Box(const char* text, UINT style);
  void ToList(int id, UINT message, WPARAM w, LPARAM l);
  void OnIndicators(IJelkJob* job);
  void OnSettingAnswer(IJelkJob* job);
  void SelectUnderlying(const std::string& code, bool prefix);
  void SelectContractText(const std::string& text);
  void Refuse(UINT text, int focus);
  void OnModify();
  void OnAdd();
  void OnDelete();

  CComboBox m_method, m_underlying, m_contracts, m_agreementType, m_strategies, m_exerciseTypes;
  CEdit m_codeEdit, m_valueEdit, m_quantityEdit, m_agreementEdit;
  CDateTimeCtrl m_expiry;
  CHostCtrl m_settings{"AddinTList"}, m_positions{"AddinTList"};
  CHostTypedCtrl<IHostButton> m_reset{"ButtonEx"}, m_add{"ButtonEx"}, m_delete{"ButtonEx"},
      m_modify{"ButtonEx"};
  CToolTipCtrl m_tip;
  std::string m_lastComboText;
  bool m_attached = false;
  int m_writing = 0;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgZDXQ();
