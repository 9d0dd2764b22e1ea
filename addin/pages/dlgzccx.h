// The asset page ("Option.ZCCX"): the account's funds, its margin cover and margin to add, and its
// positions in a host list filtered to all, rights, obligations or covered positions.
#pragma once

#include <string>

#include "addin/core/hostctrl.h"
#include "addin/core/pagebase.h"
#include "platform/ctl/commonctl.h"

class CDlgZCCX : public CFeatureDlg {
 public:
  enum { kListId = 100 };
  enum Filter { kAll = 0, kRights = 1, kObligations = 2, kCovered = 3 };
  CDlgZCCX();

  int m_filter = -1;
  int m_accountsChanged = 0;
  int m_listMade = 0;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void Query(int function);
  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRefresh(WPARAM, LPARAM);
  LRESULT OnHostReady(WPARAM, LPARAM);
  LRESULT OnAccountsChanged(WPARAM, LPARAM);
  // The reference profit of a position list: the sum of the fourth items of field 1227.
  static double ReferenceProfit(IJelkJob* positions);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  void OnAll() { Choose(kAll); }
  void OnRights() { Choose(kRights); }
  void OnObligations() { Choose(kObligations); }
  void OnCovered() { Choose(kCovered); }
  void Choose(int filter);
  void PlaceList();
  void ShowTip(POINT p);

  CHostCtrl m_list{"AddinTList"};
  CHostTypedCtrl<IHostLabel> m_fundsHeading{"Label"}, m_riskHeading{"Label"}, m_positionsHeading{"Label"},
      m_ratio{"Label"}, m_toAdd{"Label"};
  CHostTypedCtrl<IHostButton> m_all{"RadioButton"}, m_rights{"RadioButton"}, m_obligations{"RadioButton"},
      m_covered{"RadioButton"};
  CToolTipCtrl m_tip;
  int m_tipLabel = 0;
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

// The same account view in one broker's layout ("Option.KYHYCX_Rosvel"): nine funds and risk
// values over the position list, its count, refresh and export; a position picked opens its
// close page.
class CDlgZCCX_Rosvel : public CFeatureDlg {
 public:
  enum { kListId = 100 };
  CDlgZCCX_Rosvel();

  int m_accountsChanged = 0;
  int m_listMade = 0;
  short m_function = 1320;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void QueryPositions();
  void QueryFunds();
  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRefresh(WPARAM, LPARAM);
  LRESULT OnHostReady(WPARAM, LPARAM);
  LRESULT OnAccountsChanged(WPARAM, LPARAM);
  LRESULT OnRowChosen(WPARAM, LPARAM text);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnRefreshClicked();
  void OnExport();
  void PlaceList();
  void ToList(UINT message, WPARAM w, LPARAM l);
  void SetCount(int rows);

  CHostCtrl m_list{"AddinTList"};
  CHostTypedCtrl<IHostLabel> m_count{"Label"};
  CHostTypedCtrl<IHostButton> m_refresh{"ButtonEx"}, m_export{"ButtonEx"};
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgZCCX();
CFeatureObject* CreateDlgZCCX_Rosvel();
