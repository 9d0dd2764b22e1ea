// The option screening dialog over the screening model and the sector service.
#include "options/dialogs/qqfilterdlg.h"

#include <cstdio>
#include <cstring>

#include "app/util/tradstr.h"
#include "comm/sync/timedrefresh.h"
#include "commdlg/blockdlgs.h"
#include "datastore/sync/dshelpers.h"
#include "options/dialogs/qqdlgcommon.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/ctl/ddx.h"
#include "platform/win/winbase.h"
#include "sectors/blocks/customblocks.h"

namespace {

// Tick box and number boxes of each condition line.
struct ConditionLine {
  int box;
  // An id of 0 means the line has no second number box.
  int numbers[2];
};
// These ids are repeated in the message map and in DoDataExchange; a new condition has to be added
// in all three places.
constexpr ConditionLine kLines[] = {{2145, {2148, 0}},    {2153, {2152, 0}},   {2156, {2155, 0}},
                                    {2143, {2146, 0}},    {2144, {2147, 0}},   {2149, {2150, 2151}},
                                    {2157, {2158, 2159}}};

}  // namespace

BEGIN_MESSAGE_MAP(CQQFilterDlg, CDialog)
  ON_BN_CLICKED(CQQFilterDlg::kIdcStock, OnProductKind)
  ON_BN_CLICKED(CQQFilterDlg::kIdcFutures, OnProductKind)
  ON_BN_CLICKED(2145, OnConditionBox)
  ON_BN_CLICKED(2153, OnConditionBox)
  ON_BN_CLICKED(2156, OnConditionBox)
  ON_BN_CLICKED(2143, OnConditionBox)
  ON_BN_CLICKED(2144, OnConditionBox)
  ON_BN_CLICKED(2149, OnConditionBox)
  ON_BN_CLICKED(2157, OnConditionBox)
  ON_BN_CLICKED(CQQFilterDlg::kIdcRun, OnRun)
  ON_BN_CLICKED(CQQFilterDlg::kIdcRunInto, OnRunInto)
  ON_NOTIFY(NM_CLICK, CQQFilterDlg::kIdcProducts, OnProductClick)
END_MESSAGE_MAP()

CQQFilterDlg::CQQFilterDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CQQFilterDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdcProducts, m_products);
  DDX_Check(pDX, kIdcStock, m_set.stockOptions);
  DDX_Check(pDX, kIdcFutures, m_set.futuresOptions);
  // The radio group yields the position of the chosen button, which is the value monthRange
  // expects: 0, 1 or 2.
  DDX_Radio(pDX, kIdcAllMonths, m_set.monthRange);
  DDX_Check(pDX, kIdcCalls, m_set.calls);
  DDX_Check(pDX, kIdcPuts, m_set.puts);
  DDX_Check(pDX, 2145, m_set.atmOn);
  DDX_Text(pDX, 2148, m_set.atmRows);
  DDX_Check(pDX, 2153, m_set.volRankOn);
  DDX_Text(pDX, 2152, m_set.volRank);
  DDX_Check(pDX, 2156, m_set.oiRankOn);
  DDX_Text(pDX, 2155, m_set.oiRank);
  DDX_Check(pDX, 2143, m_set.volPctOn);
  DDX_Text(pDX, 2146, m_set.volPct);
  DDX_Check(pDX, 2144, m_set.oiPctOn);
  DDX_Text(pDX, 2147, m_set.oiPct);
  DDX_Check(pDX, 2149, m_set.moneyOn);
  DDX_Text(pDX, 2150, m_set.moneyLo);
  DDX_Text(pDX, 2151, m_set.moneyHi);
  DDX_Check(pDX, 2157, m_set.premiumOn);
  DDX_Text(pDX, 2158, m_set.premiumLo);
  DDX_Text(pDX, 2159, m_set.premiumHi);
}

BOOL CQQFilterDlg::OnInitDialog() {
  // The base call comes first: it runs DoDataExchange, which attaches m_products and shows the
  // defaults of m_set that the steps below read.
  CDialog::OnInitDialog();
  SetOptionSideLabels(this, kIdcCalls, kIdcPuts);
  m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
  // The order fixes the image numbers, 0 for unticked and 1 for ticked, on which FillProducts and
  // ShowTick rely.
  for (int id : {kIconUnticked, kIconTicked})
    if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id))) m_images.Add(icon);
  m_products.SetExtendedStyle(m_products.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_products.SetImageList(&m_images, LVSIL_SMALL);
  m_products.InsertColumn(0, "QQSX", LVCFMT_LEFT, 100);
  FillProducts();
  EnableNumbers();
  return TRUE;
}

// Rebuilds the list from the kinds in m_set. m_rowProduct and m_ticked run parallel to the list
// rows, so the three must be cleared and extended together. Each rebuild ticks every row again and
// drops earlier choices.
void CQQFilterDlg::FillProducts() {
  m_products.DeleteAllItems();
  m_rowProduct.clear();
  m_ticked.clear();
  for (int i = 0; i < GetFuturesProductCount(); ++i) {
    const FuturesProduct* p = GetFuturesProduct(i);
    if (!FilterTakesProduct(*p, m_set.stockOptions, m_set.futuresOptions)) continue;
    char name[sizeof p->Name + 1] = {};
    std::memcpy(name, p->Name, sizeof p->Name);
    // The size before the push is the new row's number, which keeps list and vectors aligned as
    // long as the list is not sorted.
    const int row = m_products.InsertItem(static_cast<int>(m_rowProduct.size()), ToTradStr(name), 1);
    m_products.SetItemData(row, static_cast<DWORD_PTR>(i));
    m_rowProduct.push_back(i);
    m_ticked.push_back(1);
  }
  if (!m_rowProduct.empty())
    m_products.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CQQFilterDlg::ShowTick(int row) {
  LVITEM item{};
  // With just the image in the mask, the row's text and its stored product position stay as they
  // are.
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = m_ticked[static_cast<size_t>(row)] ? 1 : 0;
  m_products.SetItem(&item);
}

void CQQFilterDlg::ToggleRow(int row) {
  // A click beside the rows arrives as -1. This check also guards ShowTick, which indexes m_ticked
  // without one of its own.
  if (row < 0 || row >= static_cast<int>(m_ticked.size())) return;
  m_ticked[static_cast<size_t>(row)] = !m_ticked[static_cast<size_t>(row)];
  ShowTick(row);
}

void CQQFilterDlg::EnableNumbers() {
  for (const ConditionLine& l : kLines) {
    // Reads the box on screen and not m_set, so no data exchange is needed before the call.
    const BOOL on = IsDlgButtonChecked(l.box) != 0;
    for (int id : l.numbers)
      if (CWnd* w = id ? GetDlgItem(id) : nullptr) w->EnableWindow(on);
  }
}

void CQQFilterDlg::OnProductKind() {
  // FillProducts filters on m_set, so the boxes just clicked must be read into it first.
  UpdateData(TRUE);
  FillProducts();
}

void CQQFilterDlg::OnConditionBox() { EnableNumbers(); }

void CQQFilterDlg::OnProductClick(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
  if (nm) ToggleRow(nm->iItem);
  *pResult = 0;
}

BOOL CQQFilterDlg::Run(int sectorCode, BOOL clear) {
  // A number box that fails validation stops the run before anything is screened or saved.
  if (!UpdateData(TRUE)) return FALSE;
  std::vector<int> products;
  // Ticked rows are translated into product table positions, the form RunOptionFilter takes.
  for (size_t r = 0; r < m_rowProduct.size(); ++r)
    if (m_ticked[r]) products.push_back(m_rowProduct[r]);
  if (products.empty()) {
    QQWarn(m_hWnd, "尚未选择品种！");
    return FALSE;
  }
  // The screening reads quotes from the store, so the refresh has to come before it.
  RefreshExtQuotesIfDue(300);
  SYSTEMTIME now;
  GetLocalTime(&now);
  // Counts months from year 0, so differences work across a year end: March 2024 is 2024 * 12 + 3
  // = 24291. The date below is written as 20240315. Both come from the PC's clock.
  const int m0 = now.wYear * 12 + now.wMonth;
  const LONG today = now.wYear * 10000L + now.wMonth * 100L + now.wDay;
  m_result = RunOptionFilter(m_set, products, m0, today);
  // An empty result is passed on as well, and the run still counts as done.
  SaveGpListToBlock(m_result.data(), static_cast<int>(m_result.size()), sectorCode, TRUE, clear);
  return TRUE;
}

void CQQFilterDlg::OnRun() { Run(kConditionSector, TRUE); }

void CQQFilterDlg::OnRunInto() {
  UpdateData(TRUE);
  bool any = false;
  // The ticks are tested here as well as in Run, so that no sector is asked for when there is
  // nothing to screen.
  for (char t : m_ticked) any = any || t;
  if (!any) {
    QQWarn(m_hWnd, "尚未选择品种！");
    return;
  }
  CAddToBlockDlg choose(this);
  choose.m_bChooseOnly = TRUE;
  if (choose.DoModal() != IDOK) return;
  BOOL clear = TRUE;
  // A return of 0 means the sector is cleared, whatever the call left in the variable; otherwise
  // its value decides.
  if (AskClearBlockBeforeAdd(choose.m_nChosen, &clear, FALSE) == 0) clear = TRUE;
  Run(choose.m_nChosen, clear);
}

// The window is hidden and not destroyed, so settings, ticks and the last result are still there
// when it is shown again.
void CQQFilterDlg::OnCancel() {
  EndDialog(0);
  ShowWindow(SW_HIDE);
}
