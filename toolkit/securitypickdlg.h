// CSecurityPickDlg (dialog 313), the security picker over the data store: the store's securities
// within a market scope and a filter, narrowed by a market choice and a typed code, name or
// pinyin; after OK the count chosen (at most 9900) and their security indices.
#pragma once

#include <vector>

#include "platform/ctl/dialog.h"

struct StockInfo;

constexpr UINT kSecurityPickDlgId = 313;
constexpr int kPickMaxCount = 9900;

// Market scopes.
enum PickScope { kPickDomestic = 0, kPickAll = 1, kPickExtended = 2 };
// Filters.
enum PickFilter {
  kPickGeneral = 1,    // every security of the scope
  kPickMarket47 = 4,   // extended market 47
  kPickClass2 = 5,     // extended securities of kind 2
  kPickOptions = 6,    // extended markets 8 and 9, and market 7 codes beginning "IO" or "HO"
};

class CSecurityPickDlg : public CDialog {
 public:
  explicit CSecurityPickDlg(CWnd* parent = nullptr);

  // In: the security the list opens on (NULL none), one security or several, scope, filter.
  const StockInfo* m_pCurStock = nullptr;
  BOOL m_bSingle = TRUE;
  int m_nScope = kPickAll;
  int m_nFilter = kPickGeneral;
  // Out after OK: the count and the indices in list order.
  int m_nSelCount = 0;
  std::vector<int> m_SelIndex;
  // The first chosen index, -1 when none.
  int GetFirstIndex() const { return m_nSelCount > 0 ? m_SelIndex[0] : -1; }
  // One security picked modally, the list opened on `current`; -1 when none was chosen.
  static int PickOne(CWnd* parent, const StockInfo* current) {
    CSecurityPickDlg dlg(parent);
    dlg.m_pCurStock = current;
    dlg.m_bSingle = TRUE;
    return dlg.DoModal() == IDOK ? dlg.GetFirstIndex() : -1;
  }

  // Whether a security of the store belongs to the scope and passes the filter.
  static BOOL Accepts(const StockInfo* info, int index, int scope, int filter);
  // Whether a typed text matches: a prefix of the code or of the pinyin initials (without ASCII
  // case), or a part of the name on whole characters. An empty text matches everything.
  static BOOL Matches(const StockInfo* info, const char* typed);
  // The indices the list shows now.
  const std::vector<int>& GetShownIndices() const { return m_shown; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  enum { kMarketId = 1001, kFilterId = 1002, kSingleListId = 1003, kMultiListId = 1004,
         kCountId = 1005 };

 private:
  void FillMarkets();
  void FillList();
  CListBox* List() const;

  std::vector<int> m_shown;
};
