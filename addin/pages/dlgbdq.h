// Locking and unlocking the covered underlying: "Option.BDQSD" and "Option.BDQJS" (one
// operation a feature) and "Option.BDQSDJS" (a mode combo switching between them). Beside the
// form a host list shows what can be locked (1304) or unlocked (1306).
#pragma once

#include <string>

#include "addin/core/hostctrl.h"
#include "addin/core/pagebase.h"
#include "platform/ctl/controls.h"

class CCoverLockPage : public CFeatureDlg {
 public:
  enum { kListId = 100 };
  CCoverLockPage(UINT templateId, UINT availableId, UINT confirmId, UINT listTopId);

  std::string m_code, m_name, m_available, m_quantity, m_account, m_rowText;
  bool m_lock = false;   // lock (1304, "4") or unlock (1306, "5")
  int m_listMade = 0;

  void DoDataExchange(CDataExchange* pDX) override;
  int ListFunction() const { return m_lock ? 1304 : 1306; }
  const char* Operation() const { return m_lock ? "4" : "5"; }

  virtual LRESULT OnRefresh(WPARAM, LPARAM);
  virtual void QueryList() = 0;
  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRowChosen(WPARAM, LPARAM text);
  void OnCodeChange();
  void OnQuantityChange();
  void OnTakeAll();
  void OnConfirm();
  CWnd* List() { return m_list.GetSafeHwnd() ? &m_list : nullptr; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // The trade password goes with the page's requests (CDlgBDQ for broker 0).
  virtual bool SendsPassword() const { return false; }
  void RequestAvailable();
  void WriteFields();
  void ReadFields();
  int Market() const;
  int Box(const char* text, UINT style);
  void ToList(UINT message, WPARAM w, LPARAM l);
  void PlaceList();

  CEdit m_codeEdit, m_quantityEdit;
  CHostCtrl m_list{"AddinTList"};
  CHostTypedCtrl<IHostButton> m_all{"ButtonEx"}, m_confirm{"ButtonEx"};
  UINT m_availableId, m_confirmId, m_listTopId;
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

class CDlgBDQ : public CCoverLockPage {
 public:
  CDlgBDQ();
  int m_stale = 0;
  BOOL OnInitDialog() override;
  void QueryList() override;
  LRESULT OnHostShow(WPARAM, LPARAM);
  LRESULT OnAccountsChanged(WPARAM, LPARAM);

 protected:
  bool SendsPassword() const override;
  DECLARE_MESSAGE_MAP()
};

class CDlgBDQSDJS : public CCoverLockPage {
 public:
  CDlgBDQSDJS();
  BOOL OnInitDialog() override;
  void QueryList() override;
  void OnModeChange();
  LRESULT OnHostShow(WPARAM, LPARAM);
  LRESULT OnAccountsChanged(WPARAM, LPARAM);

 private:
  CComboBox m_mode;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgBDQ();
CFeatureObject* CreateDlgBDQSDJS();
