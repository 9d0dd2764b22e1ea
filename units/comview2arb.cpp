// CComView2's arbitrage quotes: the rotation over the option products on timer 34952, the
// view's table of request-9425 answers, and the hand-over to its arbitrage units.
#include <algorithm>
#include <cstring>

#include "app/predicates.h"
#include "app/util/appmsgbox.h"
#include "comm/dsconnect.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "units/comview2.h"
#include "units/unitmsg.h"

namespace {

constexpr int kArbitrageUnitType = 43;
constexpr UINT_PTR kTimerArbitrage = 34952;
constexpr int kMinePanelStyle = 434;

}  // namespace

void CComView2::RequestArbitrageQuotes() {
  bool held = false;
  for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i)
    if (m_Slots.pUnit[i] && m_nUnitType[i] == kArbitrageUnitType) held = true;
  const int products = GetFuturesProductCount();
  // Before the extended host is connected its version is not known: the next tick asks again.
  if (!held || products <= 0 || !g_bHostOnline[kExtHost]) return;
  if (m_nArbPos == -1 && g_fDsHostVersion < 3.259f - 1e-4f) {
    // Told once: the timer stops instead of showing the box again every tick.
    AppMessageBox(GetSafeHwnd(), "主站版本不够,不能得到套利行情数据!", MB_OK | MB_ICONINFORMATION);
    KillTimer(kTimerArbitrage);
    return;
  }
  m_nArbPos = m_nArbPos + 1 >= products ? 0 : m_nArbPos + 1;
  const LayoutOptionHooks& hooks = GetLayoutOptionHooks();
  const int under = hooks.arbitrageUnderlying ? hooks.arbitrageUnderlying(m_nArbPos) : -1;
  const StockInfo* s = g_pHqDataMgr && under >= 0 ? g_pHqDataMgr->GetStockByIndex(under) : nullptr;
  if (!s || !g_pHqProtocol) return;
  SendMessage(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = wire::kKindDsArbitrage;
  g_pHqProtocol->ReqDsArbitrage(s);
}

void CComView2::TakeArbitrageAnswer() {
  if (!g_pHqProtocol) return;
  if (m_ArbTable.empty()) m_ArbTable.assign(wire::kMaxArbitrageRows, wire::ArbitrageRow{});
  g_pHqProtocol->GetDsArbitrageAns(m_ArbTable.data(), &m_nArbCount);
  const LayoutOptionHooks& hooks = GetLayoutOptionHooks();
  if (!hooks.arbitrage) return;
  for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i)
    if (m_Slots.pUnit[i] && m_nUnitType[i] == kArbitrageUnitType) hooks.arbitrage(m_Slots.pUnit[i], 1, -1);
}

const wire::ArbitrageRow* CComView2::FindArbitrageRow(int market, const char* code) const {
  if (m_ArbTable.empty() || !code) return nullptr;
  char key[8] = {};
  std::memcpy(key, code, strnlen(code, 8));
  for (int i = 0; i < m_nArbCount; ++i)
    if (m_ArbTable[static_cast<size_t>(i)].nMarket == market && std::memcmp(m_ArbTable[static_cast<size_t>(i)].Code, key, 8) == 0)
      return &m_ArbTable[static_cast<size_t>(i)];
  return nullptr;
}

void CComView2::RefreshArbitrageUnits(int flag) {
  if (flag == 0) {
    m_nArbPos = -1;
    KillTimer(kTimerArbitrage);
    SetTimer(kTimerArbitrage, static_cast<UINT>(GetGridRefreshTime(0, 0)), nullptr);
  }
  const LayoutOptionHooks& hooks = GetLayoutOptionHooks();
  if (!hooks.arbitrage) return;
  for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i) {
    if (!m_Slots.pUnit[i] || m_nUnitType[i] != kArbitrageUnitType) continue;
    if (flag == 1 && m_nUnitStyle[i] != kMinePanelStyle) continue;
    hooks.arbitrage(m_Slots.pUnit[i], 0, -1);
    hooks.arbitrage(m_Slots.pUnit[i], 1, -1);
  }
}

void CComView2::SetParityUnderlying(int security) {
  const LayoutOptionHooks& hooks = GetLayoutOptionHooks();
  if (!hooks.arbitrage || !g_pHqDataMgr || !g_pHqDataMgr->GetStockByIndex(security)) return;
  for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i)
    if (m_Slots.pUnit[i] && m_nUnitType[i] == kArbitrageUnitType && m_nUnitStyle[i] == 431)
      hooks.arbitrage(m_Slots.pUnit[i], 2, security);
}
