// The query page of the 32 query features: the feature name picks the trading function, the
// date row and the extra controls; the host list shows the rows, the page counts and filters
// them and shows the totals of "Option.KYHYCX".
#pragma once

#include <string>

#include "addin/core/banktable.h"
#include "addin/core/hostctrl.h"
#include "addin/core/pagebase.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"

// How a query feature asks.
struct QueryFeature {
  int function;
  enum Dates { kNone, kRangeSpan, kRangeToday, kOneDate } dates;
};
// The function and dates of a feature name; names not listed keep 1298 without dates.
QueryFeature QueryFeatureOf(const char* name);

class CDlgCX : public CFeatureDlg {
 public:
  enum { kListId = 100, kTagBanks = 210, kTagSerial = 211 };
  CDlgCX();

  std::string m_countText, m_code, m_serial;
  // The totals values: 4272, 4065, 4277, 4268, 4274, 4270, 4243, 4244.
  std::string m_totals[8];
  int m_banksPending = 1;
  WORD m_function = 1298;
  int m_dateRange = 0;
  int m_statusFilter = 0;
  BankTransferTable m_banks = {};
  int m_accountChanged = 0;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  void QueryNow();
  void RequestBankList();
  void RequestSerialNumber(int bank);
  void RequestKyhyFunds();
  void FilterByUnderlying();

  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRefresh(WPARAM, LPARAM);
  LRESULT OnHostReady(WPARAM, LPARAM);
  LRESULT OnAccountsChanged(WPARAM, LPARAM);
  // A row picked in the list (lparam: the row text, its index first): cancels today's order,
  // opens the close page of a position, or shows the contract in the quote.
  LRESULT OnRowChosen(WPARAM, LPARAM rowText);
  CWnd* List() { return m_list.GetSafeHwnd() ? &m_list : nullptr; }
  const std::string& FeatureName() const { return m_name; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  bool Is(const char* name) const { return m_name == name; }
  void SetupFeature();
  void Layout();
  void ShowFields();
  void ShowCount(int count);
  void OnListAnswer(IJelkJob* job);
  void OnFunds(IJelkJob* job);
  void ShowTotals(IJelkJob* job);
  void OnBankList(IJelkJob* job);
  void OnQueryButton();
  void OnExport();
  void OnCodeChange();
  void OnSerialChange();
  void OnTakeSerial();
  void OnBankChosen();
  void OnStartDateChange();
  IJelkJob* Cached(long number);
  void ToList(UINT message, WPARAM w, LPARAM l);
  int Box(const char* text, UINT style);
  std::string ItemText(int id);
  void SetItemText(int id, const std::string& gb);

  std::string m_name;
  CEdit m_serialEdit, m_codeEdit;
  CComboBox m_bankCombo, m_statusCombo;
  CDateTimeCtrl m_endPicker, m_startPicker;
  CHostCtrl m_list{"AddinTList"};
  CHostTypedCtrl<IHostButton> m_query{"ButtonEx"}, m_export{"ButtonEx"}, m_takeSerial{"ButtonEx"};
  CHostTypedCtrl<IHostLabel> m_count{"Label"}, m_explain{"Label"};
  int m_listMade = 0;
  bool m_attached = false;
  bool m_calendarOpen = false;
  DECLARE_MESSAGE_MAP()
};

// The date-change toggle shared by the query pages (1 at load).
extern BYTE g_QueryDateToggle;

CFeatureObject* CreateDlgCX();

// The close page of a position kind (660) and covered flag (662).
const char* ChooseCloseFeature(const char* kind, const char* covered);
// A position row of a list handed to its close page: the row into the host's parameter block
// "JUMPPC" and that page opened; nothing for a row without its kind (660) and cover (662) flags.
void HandOverPosition(IAddinPort* port, IJelkJob* positions, int row);
