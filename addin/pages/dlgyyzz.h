// The bank transfer pages: "Option.YYZZ" (CDlgYYZZ, with the transfer records of the day in a
// host list) and "Yzzz_GGQQ", "Option.YYZYH", "Option.YHZYY" (CDlgYZZZ, the form alone). The
// server's password demands decide what CTransferPwdDlg asks before a balance or a transfer.
#pragma once

#include <string>

#include "addin/core/banktable.h"
#include "addin/core/hostctrl.h"
#include "addin/core/pagebase.h"
#include "addin/core/requests.h"
#include "platform/ctl/controls.h"

// An amount the transfer refuses with "请输入转账金额!": empty or not above 0.0001.
bool TransferAmountRefused(const std::string& amount);

class CDlgYYZZ : public CFeatureDlg {
 public:
  enum { kListId = 100, kTimerPoll = 10006, kTagBanks = 210, kTagBalance = 211, kTagBalanceDemand = 212,
         kTagTransferDemand = 213, kTagRecords = 300, kTagPoll = 301 };
  CDlgYYZZ() : CDlgYYZZ(6087, true) {}

  std::string m_amount, m_balance, m_serial;
  int m_currency = 0, m_direction = 0;
  int m_listMade = 0, m_userRequest = 0;
  BankTransferTable m_banks = {};
  int m_polls = 0;
  std::string m_lastSerial;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  void LoadBankList();
  void QueryFunds();
  void QueryPasswordDemand(int kind);
  void QueryTransferRecords(int tag);
  void OnTransfer();
  void ClearForm();
  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRefresh(WPARAM, LPARAM);

 protected:
  CDlgYYZZ(UINT templateId, bool journal);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The chosen bank of 6066, -1 without one.
  int ChosenBank();
  void ReadFields();
  void ShowFields();
  int Box(const char* text, UINT style);
  void StartPoll();
  void Poll();
  void OnBalanceAnswer(IJelkJob* job, const std::string& prompt);
  void OnPollAnswer(IJelkJob* job);
  void OnTransferAnswer(IJelkJob* job);
  void OnDirectionChanged();
  void OnBankChanged();
  void OnRefreshBalance();
  void OnReloadBanks();
  void OnAmountChange();
  void OnTakeSerial();
  void OnQueryRecords();
  void OnTimer(UINT_PTR id);
  IJelkJob* NewJob(IJelkClient** client);
  void Send(IJelkJob* job, IJelkClient* client, int function, int tag, bool wait = true);

  bool m_journal;
  CComboBox m_directions, m_bankCombo, m_currencies, m_recordBanks;
  CEdit m_amountEdit;
  CHostTypedCtrl<IHostSafeEdit> m_fundEdit{"SafeEdit"}, m_bankEdit{"SafeEdit"};
  CHostTypedCtrl<IHostButton> m_transfer{"ButtonEx"};
  CHostCtrl m_list{"AddinTList"};
  bool m_attached = false;
  ProtectedText m_fundPwd = {}, m_bankPwd = {};
  DECLARE_MESSAGE_MAP()
};

class CDlgYZZZ : public CDlgYYZZ {
 public:
  CDlgYZZZ() : CDlgYYZZ(6082, false) {}
  int m_pending = 0;   // the accounts changed (6032) since the page was shown

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
};

CFeatureObject* CreateDlgYYZZ();
CFeatureObject* CreateDlgYZZZ();
