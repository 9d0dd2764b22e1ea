// The strategy run window and the eight slots' windows.
#include "trade/strategyrunwnd.h"

#include <cstdio>
#include <cstring>

#include "app/util/tradstr.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "platform/ctl/controls.h"
#include "platform/docview/winapp.h"

namespace {

CStrategyRunWnd* g_runWnds[kStrategySlots];

}  // namespace

BEGIN_MESSAGE_MAP(CStrategyRunWnd, CDialog)
  ON_BN_CLICKED(CStrategyRunWnd::kStart, OnStart)
  ON_BN_CLICKED(CStrategyRunWnd::kStop, OnStop)
  ON_MESSAGE(kMsgStrategyQuote, OnQuote)
END_MESSAGE_MAP()

CStrategyRunWnd::CStrategyRunWnd(CWnd* frame, const char* name, int slot)
    : CDialog(IDD, frame), m_pFrame(frame), m_name(name ? name : ""), m_nSlot(slot) {
  if (const StrategyStoreEntry* e = g_StrategyStore.Find(m_name.c_str())) m_nRunMode = e->cRunMode;
}

BOOL CStrategyRunWnd::CreateRunWnd(BOOL show) {
  if (!Create(IDD, m_pFrame)) return FALSE;
  if (show) ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CStrategyRunWnd::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowState();
  return TRUE;
}

void CStrategyRunWnd::ShowState() {
  if (!GetSafeHwnd()) return;
  char text[128];
  std::snprintf(text, sizeof text, "策略方案: %s", m_name.c_str());
  SetDlgItemText(kName, ToTradStr(text));
  std::snprintf(text, sizeof text, "运行状态: %s", IsRunning() ? "运行中" : "已停止");
  SetDlgItemText(kState, ToTradStr(text));
  if (CWnd* start = GetDlgItem(kStart)) start->EnableWindow(!IsRunning());
  if (CWnd* stop = GetDlgItem(kStop)) stop->EnableWindow(IsRunning());
  if (auto* list = static_cast<CListBox*>(GetDlgItem(kList))) {
    list->ResetContent();
    for (const std::string& code : m_runList.Names()) list->AddString(code.c_str());
  }
}

void CStrategyRunWnd::ReInit(const char* name) {
  Stop();
  m_name = name ? name : "";
  const StrategyStoreEntry* e = g_StrategyStore.Find(m_name.c_str());
  m_nRunMode = e ? e->cRunMode : 0;
  m_runList.Clear();
  ShowState();
}

BOOL CStrategyRunWnd::Start(int runMode) {
  if (runMode <= 0 || !g_StrategyStore.SetRunning(m_name.c_str(), TRUE, runMode)) return FALSE;
  m_nRunMode = runMode;
  m_bStarted = TRUE;
  ShowState();
  return TRUE;
}

void CStrategyRunWnd::Stop() {
  if (m_bStarted) g_StrategyStore.SetRunning(m_name.c_str(), FALSE, 0);
  m_bStarted = FALSE;
  ShowState();
}

void CStrategyRunWnd::OnStart() { Start(m_nRunMode > 0 ? m_nRunMode : 1); }

void CStrategyRunWnd::OnStop() { Stop(); }

LRESULT CStrategyRunWnd::OnQuote(WPARAM index, LPARAM) {
  if (!IsRunning() || g_pHqDataMgr == nullptr) return 0;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(static_cast<int>(index));
  if (s == nullptr) return 0;
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  if (m_runList.Contains(code) || static_cast<int>(m_runList.Names().size()) >= kStrategyRunListMax)
    return 1;
  m_runList.Add(code);
  ShowState();
  return 1;
}

void CStrategyRunWnd::OnCancel() { DestroyWindow(); }

void CStrategyRunWnd::PostNcDestroy() {
  if (m_nSlot >= 0 && m_nSlot < kStrategySlots && g_runWnds[m_nSlot] == this) {
    g_runWnds[m_nSlot] = nullptr;
    CloseStrategySlot(m_nSlot);
  }
  delete this;
}

CStrategyRunWnd* GetStrategyRunWnd(int slot) {
  return slot >= 0 && slot < kStrategySlots ? g_runWnds[slot] : nullptr;
}

BOOL OpenStrategyRunWnd(int slot, const char* name, int flag) {
  if (slot < 0 || slot >= kStrategySlots || name == nullptr || *name == 0) return FALSE;
  if (CStrategyRunWnd* w = g_runWnds[slot]) {
    if (w->Name() == name) {
      if (w->IsIconic()) w->ShowWindow(SW_RESTORE);
      if (flag) w->ShowWindow(SW_SHOW);
      return TRUE;
    }
    g_runWnds[slot] = nullptr;   // the slot keeps the new name
    w->DestroyWindow();
  }
  auto* w = new CStrategyRunWnd(AfxGetMainWnd(), name, slot);
  g_runWnds[slot] = w;
  if (!w->CreateRunWnd(flag ? TRUE : FALSE)) {
    g_runWnds[slot] = nullptr;
    delete w;
    return FALSE;
  }
  if (flag == kStrategySlotResume) {
    const StrategyStoreEntry* e = g_StrategyStore.Find(name);
    w->Start(e != nullptr && e->cRunMode > 0 ? e->cRunMode : 1);
  }
  return TRUE;
}

BOOL OpenIndicatorRunWnd(CWnd* mainWnd, int gpIndex, int period, const char* indicator) {
  if (mainWnd == nullptr || !mainWnd->GetSafeHwnd() || indicator == nullptr || *indicator == 0) return FALSE;
  if (g_pHqDataMgr == nullptr || g_pHqDataMgr->GetStockByIndex(gpIndex) == nullptr) return FALSE;
  if (!OpenStrategySlot(indicator, 1)) return FALSE;
  for (int i = 0; i < kStrategySlots; ++i) {
    CStrategyRunWnd* w = g_runWnds[i];
    if (w == nullptr || w->Name() != indicator) continue;
    w->SetSecurity(gpIndex, period);
    return TRUE;
  }
  return FALSE;
}

void CollectRunWndSecurities(std::vector<const StockInfo*>* home, std::vector<const StockInfo*>* ext) {
  if (!g_pHqDataMgr) return;
  for (CStrategyRunWnd* w : g_runWnds) {
    if (!w || !w->GetSafeHwnd() || !w->IsWindowVisible()) continue;
    for (const int index : {w->GpIndex(), w->SecondGpIndex()}) {
      const StockInfo* s = index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
      if (!s) continue;
      if (index >= kExtIndexBase) ext->push_back(s);
      else if (!IsLocalInstrument(s)) home->push_back(s);
    }
  }
}

void DestroyAllStrategyRunWnds() {
  for (int i = 0; i < kStrategySlots; ++i)
    if (CStrategyRunWnd* w = g_runWnds[i]) w->DestroyWindow();
}
