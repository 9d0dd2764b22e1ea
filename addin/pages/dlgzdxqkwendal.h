// The automatic-exercise agreement page ("Option.ZDXQSIGN", "Option.ZDXQCANCEL"): a contract's
// agreement signed (1330 "0") from the positions, or a signed one cancelled (1330 "2").
#pragma once

#include <string>

#include "addin/core/requests.h"
#include "addin/pages/exercisepage.h"
#include "platform/ctl/controls.h"

class CDlgZDXQKwendal : public CExercisePage {
 public:
  enum { kAgreementsList = 100, kPositionsList = 101 };
  CDlgZDXQKwendal();

  int m_listMade = 0;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void DoDataExchange(CDataExchange* pDX) override;

  bool CancelMode();
  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnListRowChosen(WPARAM list, LPARAM text);
  void RefreshPage() override;
  void SignOrCancel(const char* operation);
  void OnContractCodeChange();
  void OnOperation() { SignOrCancel(CancelMode() ? "2" : "0"); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PlaceLists();
  void EmptyForm();
  IJelkJob* CachedOf(long function) { return Cached(GetReqFuncName(function)); }
  void Request(int function, bool wait);

  CEdit m_codeEdit;
  CComboBox m_strategies;
  CHostCtrl m_agreements{"AddinTList"}, m_positions{"AddinTList"};
  CHostTypedCtrl<IHostButton> m_operation{"ButtonEx"}, m_reset{"ButtonEx"};
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgZDXQKwendal();
