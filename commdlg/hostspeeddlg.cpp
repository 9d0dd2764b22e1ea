// The host speed test: the ranking of the measured hosts, the batches of probes on a test thread
// that only starts and waits for them, and the dialog that shows the ranking and takes the pick.
#include "commdlg/hostspeeddlg.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <string>
#include <thread>

#include "app/editions.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/extralists.h"
#include "datastore/storefile.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/sys/process.h"
#include "platform/wnd/winapi.h"

namespace {

constexpr int kWaitRounds = 8;
// The rows' pictures: bitmap 241 of the resource library, image 1 for a measured host, 2 for one
// that failed.
constexpr UINT kRowImages = 241;
constexpr int kImageMeasured = 1, kImageFailed = 2;
constexpr DWORD kWaitRoundMs = 2000;
constexpr DWORD kFinishWaitMs = 300;

bool ServesUserArea(const HostInfo& h) {
  return IsAreaInList(g_pExtraDataLists, UserSettings.CurArea, h.Areas) != FALSE;
}

// The columns: name, weight, delay, load, score (widths in pixels).
struct Column {
  const char* title;
  int width;
};
const Column kColumns[] = {{"主站名称", 155}, {"权重", 40}, {"网络延时(ms)", 85},
                           {"主站负载(%)", 80}, {"综合值", 90}};

}  // namespace

std::vector<HostRank> RankHostSpeeds(const HostList& list, const HostSpeedEntry* speeds,
                                     bool (*take)(const HostInfo&)) {
  std::vector<HostRank> out;
  for (int i = 0; i < list.nCount && i < kMaxListHosts; ++i) {
    const HostInfo& h = list.Hosts[i];
    if (take && !take(h)) continue;
    const HostSpeedEntry& e = speeds[i];
    HostRank r;
    r.index = i;
    r.score = kProbeUnmeasured;
    if (IsHostSpeedUsable(e)) {
      int f = (int)((long long)e.load * 100 / e.capacity);
      double g = f >= 91 ? e.delay * 0.7 + 3.0 * f
                 : f >= 81 ? e.delay * 0.8 + 2.0 * f
                           : e.delay * 0.9 + f;
      r.loadPercent = f;
      // A weight above 100 % (a list may say so) would make the score negative: 100 at most.
      int weight = h.nWeight > 100 ? 100 : (int)h.nWeight;
      r.score = (int)((100 - weight) * (long long)g * 0.01);
    }
    // Before the first greater score: equal scores keep list order.
    auto at = out.begin();
    while (at != out.end() && at->score <= r.score) ++at;
    out.insert(at, r);
  }
  return out;
}

const char* HostScoreRating(int score) {
  if (score < 50) return "(非常好)";
  if (score < 100) return "(较好)";
  if (score < 300) return "(一般)";
  if (score < 500) return "(较慢)";
  return "(非常慢)";
}

// What the test thread shares with the dialog: the window it tells, nothing of the dialog object.
struct CHostSpeedDlg::Worker {
  std::atomic<HWND> hWnd{nullptr};
};

BEGIN_MESSAGE_MAP(CHostSpeedDlg, CDialog)
  ON_WM_TIMER()
  ON_BN_CLICKED(kIdcStart, OnStart)
  ON_BN_CLICKED(kIdcUse, OnUseSelected)
  ON_BN_CLICKED(kIdcBack, OnCancel)
  ON_BN_CLICKED(kIdcReport, OnReport)
  ON_NOTIFY(TCN_SELCHANGE, kIdcTab, OnTabChange)
  ON_NOTIFY(NM_DBLCLK, kIdcList, OnListDblClk)
  ON_MESSAGE(kMsgBatchDone, OnBatchDone)
END_MESSAGE_MAP()

CHostSpeedDlg::CHostSpeedDlg(CWnd* pParent) : CDialog((UINT)IDD, pParent) {}

CHostSpeedDlg::~CHostSpeedDlg() {
  if (m_worker) m_worker->hWnd = nullptr;
}

CHostSpeedDlg::TabKind CHostSpeedDlg::CurrentTabKind() const {
  return m_nTab >= 0 && m_nTab < (int)m_tabs.size() ? m_tabs[(size_t)m_nTab] : kTabQuote;
}

int CHostSpeedDlg::ListKind() const {
  switch (CurrentTabKind()) {
    case kTabTrade: return TradeHostListKind(m_nJyVipLevel, m_bJyNormalHosts);
    case kTabExt: return DsHostListKind(m_bExtList, HasAccountLoginInfo());
    default: return QuoteHostListKind(m_bAdvancedList, m_nVipLevel, m_bNormalHosts);
  }
}

BOOL CHostSpeedDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bExtList = HasHKQuoteRight() || HasAccountLoginInfo();
  m_tabs.clear();
  auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kIdcTab));
  m_tabs.push_back(kTabQuote);
  if (m_bTradeLoaded) m_tabs.push_back(kTabTrade);
  if (g_HasDS) m_tabs.push_back(kTabExt);
  for (size_t i = 0; tab && i < m_tabs.size(); ++i) {
    char text[96];
    if (m_tabs[i] == kTabQuote) std::snprintf(text, sizeof text, "%s", "行情主站测速");
    else if (m_tabs[i] == kTabTrade) std::snprintf(text, sizeof text, "%s", "交易中心测速");
    else std::snprintf(text, sizeof text, "%s主站测速", g_DSOEMName);
    tab->InsertItem((int)i, ToTradStr(text));
  }
  if (m_nTab < 0 || m_nTab >= (int)m_tabs.size()) m_nTab = 0;
  if (tab) tab->SetCurSel(m_nTab);
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdcList))) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    if (m_images.GetSafeHandle() || m_images.Create(kRowImages, 16, 1, RGB(0, 0, 255)))
      list->SetImageList(&m_images, LVSIL_SMALL);
    for (size_t c = 0; c < sizeof kColumns / sizeof kColumns[0]; ++c)
      list->InsertColumn((int)c, ToTradStr(kColumns[c].title), LVCFMT_LEFT, kColumns[c].width);
  }
  FillHostList();
  SetTimer(kTimerFirst, 50, nullptr);
  return TRUE;
}

void CHostSpeedDlg::FillHostList() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdcList));
  if (!list) return;
  list->DeleteAllItems();
  const HostList& hosts = g_HostLists[ListKind()];
  int row = 0;
  for (int i = 0; i < hosts.nCount && i < kMaxListHosts; ++i) {
    const HostInfo& h = hosts.Hosts[i];
    if (!ServesUserArea(h)) continue;
    char weight[16];
    std::snprintf(weight, sizeof weight, "%u", (unsigned)h.nWeight);
    list->InsertItem(row, ToTradStr(h.Name));
    list->SetItemText(row, 1, weight);
    for (int c = 2; c < 5; ++c) list->SetItemText(row, c, "....");
    list->SetItemData(row, (DWORD_PTR)i);
    ++row;
  }
}

void CHostSpeedDlg::Enable(BOOL bIdle) {
  for (int id : {kIdcStart, kIdcReport, kIdcTab})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(bIdle);
}

void CHostSpeedDlg::OnStart() { StartSpeedTest(); }

void CHostSpeedDlg::StartSpeedTest() {
  if (m_bTesting) return;
  Enable(FALSE);
  SetDlgItemText(kIdcStart, ToTradStr("测试中.."));
  SetDlgItemText(kIdcStatus, ToTradStr("请您耐心等待测试结果..."));
  const HostList& hosts = g_HostLists[ListKind()];
  for (int i = 0; i < hosts.nCount && i < kMaxListHosts; ++i) ResetHostSpeed(i);
  m_probedEver.assign((size_t)kMaxListHosts, 0);
  m_bTesting = TRUE;
  RunBatch();
}

// Up to eight hosts not probed yet that serve the user's area go to a test thread, which starts
// their probes, waits for them and tells the dialog; the dialog ranks them when told.
void CHostSpeedDlg::RunBatch() {
  const int kind = ListKind();
  const HostList& hosts = g_HostLists[kind];
  std::vector<int> batch;
  for (int i = 0; i < hosts.nCount && i < kMaxListHosts && (int)batch.size() < kSpeedBatch; ++i) {
    if (m_probedEver[(size_t)i] || !ServesUserArea(hosts.Hosts[i])) continue;
    m_probedEver[(size_t)i] = 1;
    batch.push_back(i);
  }
  if (batch.empty()) {
    EndTest();
    return;
  }
  m_worker = std::make_shared<Worker>();
  m_worker->hWnd = m_hWnd;
  std::shared_ptr<Worker> w = m_worker;
  try {
    std::thread([w, kind, batch] {
      std::atomic_ref<int32_t>(g_bSpeedTestRunning).store(1);
      int started = 0;
      for (int i : batch) {
        if (StartHostProbe(kind, i)) ++started;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      for (int round = 0; round < kWaitRounds; ++round) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitRoundMs);
        bool any = false;
        while (std::chrono::steady_clock::now() < until) {
          any = false;
          for (int i : batch) any = any || HostProbeRunning(i);
          if (!any) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!any) break;
      }
      // A probe still running is closed and left to end by itself; it touches only its entry.
      for (int i : batch) FinishHostProbe(i, kFinishWaitMs);
      std::atomic_ref<int32_t>(g_bSpeedTestRunning).store(0);
      if (HWND h = w->hWnd.load()) ::PostMessage(h, kMsgBatchDone, (WPARAM)started, 0);
    }).detach();
  } catch (...) {
    EndTest();
  }
}

LRESULT CHostSpeedDlg::OnBatchDone(WPARAM, LPARAM) {
  m_worker.reset();
  ++m_nBatches;
  ShowRanking();
  SetTimer(kTimerNext, 500, nullptr);
  return 0;
}

void CHostSpeedDlg::ShowRanking() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdcList));
  const HostList& hosts = g_HostLists[ListKind()];
  std::vector<HostSpeedEntry> speeds((size_t)kMaxListHosts);
  for (int i = 0; i < kMaxListHosts; ++i) speeds[(size_t)i] = GetHostSpeed(i);
  m_ranking = RankHostSpeeds(hosts, speeds.data(), &ServesUserArea);
  if (!list) return;
  list->DeleteAllItems();
  int row = 0;
  for (const HostRank& r : m_ranking) {
    const HostInfo& h = hosts.Hosts[r.index];
    const HostSpeedEntry& e = speeds[(size_t)r.index];
    char weight[16], delay[16], load[16], score[48];
    std::snprintf(weight, sizeof weight, "%u", (unsigned)h.nWeight);
    list->InsertItem(row, ToTradStr(h.Name), r.score == kProbeUnmeasured ? kImageFailed : kImageMeasured);
    list->SetItemText(row, 1, weight);
    if (r.score == kProbeUnmeasured) {
      list->SetItemText(row, 2, "--");
      list->SetItemText(row, 3, "--");
      list->SetItemText(row, 4, m_probedEver[(size_t)r.index] ? ToTradStr("连接超时") : "--");
    } else {
      std::snprintf(delay, sizeof delay, "%d", e.delay);
      std::snprintf(load, sizeof load, "%d", r.loadPercent);
      std::snprintf(score, sizeof score, "%d%s", r.score, HostScoreRating(r.score));
      list->SetItemText(row, 2, delay);
      list->SetItemText(row, 3, load);
      list->SetItemText(row, 4, ToTradStr(score));
    }
    list->SetItemData(row, (DWORD_PTR)r.index);
    ++row;
  }
  if (row) list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CHostSpeedDlg::EndTest() {
  KillTimer(kTimerNext);
  m_bTesting = FALSE;
  Enable(TRUE);
  SetDlgItemText(kIdcStart, ToTradStr("开始测试"));
  SetDlgItemText(kIdcStatus, "");
}

void CHostSpeedDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerFirst) {
    KillTimer(kTimerFirst);
    StartSpeedTest();
  } else if (nIDEvent == kTimerNext) {
    KillTimer(kTimerNext);
    if (m_bTesting && !m_worker) RunBatch();
  } else {
    CDialog::OnTimer(nIDEvent);
  }
}

void CHostSpeedDlg::OnTabChange(NMHDR*, LRESULT* pResult) {
  if (auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kIdcTab))) m_nTab = tab->GetCurSel();
  if (CWnd* use = GetDlgItem(kIdcUse)) use->ShowWindow(CurrentTabKind() == kTabTrade ? SW_HIDE : SW_SHOW);
  FillHostList();
  SetTimer(kTimerFirst, 500, nullptr);
  if (pResult) *pResult = 0;
}

void CHostSpeedDlg::OnListDblClk(NMHDR*, LRESULT* pResult) {
  if (CurrentTabKind() != kTabTrade) OnUseSelected();
  if (pResult) *pResult = 0;
}

void CHostSpeedDlg::OnUseSelected() {
  if (m_bTesting) return;
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdcList));
  int row = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (row < 0) {
    AppMessageBox(m_hWnd, "请在列表中选择合适的主站登录!", MB_OK | MB_ICONWARNING);
    return;
  }
  KillTimer(kTimerFirst);
  KillTimer(kTimerNext);
  m_bExtPick = CurrentTabKind() == kTabExt;
  m_nChosenHost = (int)list->GetItemData(row);
  EndDialog(IDOK);
}

void CHostSpeedDlg::OnCancel() {
  if (m_bTesting) return;
  KillTimer(kTimerFirst);
  KillTimer(kTimerNext);
  CDialog::OnCancel();
}

void CHostSpeedDlg::OnReport() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdcList));
  if (!list) return;
  CFileDialog dlg(FALSE, "*.txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  ToTradStr("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"), this);
  if (dlg.DoModal() != IDOK) return;
  CString path = dlg.GetPathName();
  // The list as text, one row a line, the columns separated by tabs (in place of the utility
  // library's ListCtrl2Txt).
  FILE* f = StoreFileOpen(path, "wb");
  if (!f) return;
  std::string text;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    for (int c = 0; c < 5; ++c) {
      if (c) text += '\t';
      text += std::string(list->GetItemText(row, c));
    }
    text += "\r\n";
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) return;
  if (AppMessageBox(m_hWnd, "导出成功,是否打开此文件?", MB_YESNO | MB_ICONQUESTION) == IDYES) {
    char quoted[MAX_PATH * 2 + 4];
    std::snprintf(quoted, sizeof quoted, "\"%s\"", (const char*)path);
    ShellExecute(m_hWnd, "open", quoted, nullptr, nullptr, SW_SHOWNORMAL);
  }
}
