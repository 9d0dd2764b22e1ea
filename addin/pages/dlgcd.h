// The order cancel page of "Option.CD" and "Option.CDEX": the cancellable orders in a host list
// with marks, cancelled in one batch whose answers are counted to its end.
#pragma once

#include <string>
#include <vector>

#include "addin/core/hostctrl.h"
#include "addin/core/pagebase.h"

class CDlgCD : public CFeatureDlg {
 public:
  enum { kListId = 100 };
  CDlgCD();

  int m_listFunction = 1310;
  int m_answers = 0;      // answers of the batch so far
  int m_batch = 0;        // cancels the batch sent
  int m_listMade = 0;
  int m_accountChanged = 0;
  std::vector<std::string> m_errors;   // error answers of the batch

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  void RequestList();
  // Cancels the rows of a marked-rows text ("3,7,"); the number of cancels sent.
  int CancelRows(const char* rows);

  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRefresh(WPARAM, LPARAM);
  LRESULT OnHostReady(WPARAM, LPARAM);
  LRESULT OnAccountsChanged(WPARAM, LPARAM);
  LRESULT OnRowsMarked(WPARAM, LPARAM text);
  CWnd* List() { return m_list.GetSafeHwnd() ? &m_list : nullptr; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnCancel();
  void OnMarkAll();
  void OnMarkNone();
  void OnReload();
  void Layout();
  int Box(const char* text, UINT style);
  void SendToList(UINT message, WPARAM w, LPARAM l);
  void EndBatch(const std::string& last);

  CHostCtrl m_list{"AddinTList"};
  CHostTypedCtrl<IHostButton> m_cancel{"ButtonEx"}, m_all{"ButtonEx"}, m_none{"ButtonEx"},
      m_reload{"ButtonEx"};
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgCD();
