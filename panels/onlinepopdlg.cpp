// COnlinePopDlg (see onlinepopdlg.h).
#include "panels/onlinepopdlg.h"

#include <cstdio>

#include "app/predicates.h"
#include "app/util/tradstr.h"
#include "comm/requester.h"
#include "commdlg/blockdlgs.h"
#include "datastore/hqdatamgr.h"
#include "platform/win/commctrl.h"
#include "records/stockrecs.h"
#include "sectors/blocks/customblocks.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/iconlist.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"

// Shows the host's attention rankings from one held answer, m_Stat. Opening the dialog sends a
// request; the answer returns later as a window message, is decoded, replaces m_Stat and rebuilds
// the list. Changing tabs rebuilds from the same data and sends nothing. Each row carries its
// security's index as item data, which is how a double click or the analyse button finds what to
// open, while saving takes the indices straight from m_Stat.
const char* const kOnlinePopExplanation =
    "在线人气: \r\n\r\n行情主站统计连接情况,按照一定算法统计出品种的当前关注度和持续关注度.\r\n\r\n"
    "当前关注度表示品种当前被关注的程度;持续关注度表示品种一直以来被关注的程度.当前关注与当前冷门意义相反,"
    "持续关注与持续冷门意义相反.";

namespace {
// The order matters: positions 0 to 3 index the rankings in m_Stat, and 4 is the explanation.
const char* const kTabs[5] = {"当前关注", "持续关注", "当前冷门", "持续冷门", "功能解释"};
}  // namespace

COnlinePopDlg::COnlinePopDlg(CWnd* parent) : CDialog(kOnlinePopTemplate, parent) {}

std::string COnlinePopDlg::StatusText(const HostStatResult& r) {
  char t[160];
  std::snprintf(t, sizeof t, "主站名:%s 当前在线人数:%d 今日总在线数:%d", r.hostName[0] ? r.hostName : "无",
                (int)r.usersNow, (int)r.usersToday);
  return t;
}

std::string COnlinePopDlg::ShareText(DWORD value, double sum) {
  char t[32];
  // The factor 100.0 moves the product into double, since a DWORD of 50,000,000 times 100 would
  // overflow 32 bits. A value of 30 in a sum of 120 gives "25.00", and the floor of 1 avoids
  // dividing by zero.
  std::snprintf(t, sizeof t, "%.2f", value * 100.0 / (sum < 1 ? 1 : sum));
  return t;
}

BOOL COnlinePopDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Status.SubclassDlgItem(kIdcPopStatus, this);
  m_Status.SetTextColor(GetSchemeColor(4));
  SetDlgItemText(kIdcPopText, ToTradStr(kOnlinePopExplanation));
  if (CWnd* text = GetDlgItem(kIdcPopText)) text->ShowWindow(SW_HIDE);
  if (auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kIdcPopTab))) {
    for (int i = 0; i < 5; ++i) tab->InsertItem(i, ToTradStr(kTabs[i]));
    tab->SetCurSel(0);
  }
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdcPopList))) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    if (MakeOneIconList(&m_Icons, 324)) list->SetImageList(&m_Icons, LVSIL_SMALL);
  }
  // Gives the list its columns now, as the answer arrives only after this method has returned.
  RefreshView();
  Request();
  return TRUE;
}

// The requester id and the answer kind are set before sending. WindowProc compares the same kind
// and drops answers to other requests.
BOOL COnlinePopDlg::Request() {
  if (!g_pHqProtocol) return FALSE;
  NextRequesterId(&m_wRequester, kOnlinePopViewKind);
  g_CurRequest.answerKind = kOnlinePopAnswerKind;
  return g_pHqProtocol->ReqHostStat();
}

BOOL COnlinePopDlg::TakeAnswer(const HostStatResult& r) {
  m_Stat = r;
  m_Stat.text.clear();   // the text block is kept by nothing here
  // In Level-2 login mode the status line stays blank, though the rankings are still filled.
  m_Status.SetText(g_bL2LoginMode ? "" : ToTradStr(StatusText(m_Stat).c_str()));
  RefreshView();
  return TRUE;
}

void COnlinePopDlg::RefreshView() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdcPopList));
  CWnd* text = GetDlgItem(kIdcPopText);
  CWnd* save = GetDlgItem(kIdcPopSave);
  CWnd* analyse = GetDlgItem(kIdcPopAnalyse);
  if (!list) return;
  if (m_nTab == 4) {
    list->ShowWindow(SW_HIDE);
    if (text) text->ShowWindow(SW_SHOW);
    if (save) save->EnableWindow(FALSE);
    if (analyse) analyse->EnableWindow(FALSE);
    return;
  }
  if (text) text->ShowWindow(SW_HIDE);
  list->ShowWindow(SW_SHOW);
  list->DeleteAllItems();
  // Deleting column 0 moves the next one into its place, so the loop ends when none is left.
  // Without it each refresh would add five more columns.
  while (list->DeleteColumn(0)) {
  }
  const char* valueTitle = m_nTab == 0 || m_nTab == 2 ? "当前关注度" : "持续关注度";
  const struct {
    const char* title;
    int width;
  } cols[5] = {{"名次", 45}, {"品种代码", 75}, {"品种名称", 80}, {valueTitle, 90}, {"关注比重%", 80}};
  for (int c = 0; c < 5; ++c) list->InsertColumn(c, ToTradStr(cols[c].title), LVCFMT_CENTER, cols[c].width);
  // The cap bounds both loops below, whatever count the answer carried.
  const int n = std::min<int>(m_Stat.count[m_nTab], (int)wire::kMaxHostStatEntries);
  double sum = 0;
  // The sum must be complete before the first row is written, because each share is relative to
  // all listed values: 60, 30 and 10 show as 60.00, 30.00 and 10.00.
  for (int i = 0; i < n; ++i) sum += m_Stat.value[m_nTab][i];
  for (int i = 0; i < n; ++i) {
    const int index = m_Stat.index[m_nTab][i];
    // An index the store does not know keeps its row with blank code and name, so the ranks stay
    // unbroken.
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    char rank[16], value[24];
    std::snprintf(rank, sizeof rank, "%d", i + 1);
    std::snprintf(value, sizeof value, "%u", (unsigned)m_Stat.value[m_nTab][i]);
    const int row = list->InsertItem(i, rank, 0);
    list->SetItemText(row, 1, s ? s->Code : "");
    list->SetItemText(row, 2, s ? s->Name : "");
    list->SetItemText(row, 3, value);
    list->SetItemText(row, 4, ShareText(m_Stat.value[m_nTab][i], sum).c_str());
    list->SetItemData(row, static_cast<DWORD_PTR>(index));
  }
  if (save) save->EnableWindow(n > 0);
  if (analyse) analyse->EnableWindow(n > 0);
}

void COnlinePopDlg::SelectTab(int tab) {
  // Also turns away the -1 that GetCurSel returns when no tab is selected.
  if (tab < 0 || tab > 4 || tab == m_nTab) return;
  m_nTab = tab;
  RefreshView();
}

void COnlinePopDlg::Analyse() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdcPopList));
  const int row = list ? list->GetNextItem(-1, LVNI_FOCUSED) : -1;
  // The focused row wins; the selected one is used only when no row has the focus.
  const int sel = row >= 0 ? row : (list ? list->GetNextItem(-1, LVNI_SELECTED) : -1);
  if (sel < 0 || !g_pHqDataMgr) return;
  list->SetItemState(sel, LVIS_SELECTED, LVIS_SELECTED);
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(static_cast<int>(list->GetItemData(sel)));
  if (s) ShowGpInActiveView(s->Code, s->nMarket);
}

// The save button has id 1, which is IDOK, so its click arrives here. The base OnOK is not called,
// so the dialog stays open after saving.
void COnlinePopDlg::OnOK() {
  if (m_nTab < 0 || m_nTab > 3 || m_Stat.count[m_nTab] <= 0) return;
  CAddToBlockDlg dlg(this);
  dlg.m_bChooseOnly = TRUE;
  if (dlg.DoModal() != IDOK || dlg.m_nChosen < -2) return;
  BOOL clear = FALSE;
  // The answer to the clearing question comes back in clear and is handed on to the save, so it
  // has to be asked first.
  AskClearBlockBeforeAdd(dlg.m_nChosen, &clear, FALSE);
  SaveGpListToBlock(m_Stat.index[m_nTab], m_Stat.count[m_nTab], dlg.m_nChosen, TRUE, clear);
}

void COnlinePopDlg::OnCancel() {
  // Posting rather than sending lets this handler return before the parent acts on the dialog
  // pointer. Without a parent the modeless window destroys itself.
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_NCMBUTTONDOWN, reinterpret_cast<WPARAM>(this), 0);
  else DestroyWindow();
}

BOOL COnlinePopDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kIdcPopAnalyse && HIWORD(wParam) == BN_CLICKED) {
    Analyse();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL COnlinePopDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
  if (h && h->idFrom == kIdcPopTab && h->code == static_cast<UINT>(TCN_SELCHANGE)) {
    auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kIdcPopTab));
    SelectTab(tab ? tab->GetCurSel() : 0);
    return TRUE;
  }
  if (h && h->idFrom == kIdcPopList && h->code == static_cast<UINT>(NM_DBLCLK)) {
    Analyse();
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT COnlinePopDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kUmAnswer) {
    if (g_CurAnswer[0].answerKind != kOnlinePopAnswerKind || !g_pHqProtocol) return 0;
    HostStatResult r;
    // An answer that fails to decode leaves the previous rankings and status on display.
    if (g_pHqProtocol->GetHostStatAns(&r)) TakeAnswer(r);
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
