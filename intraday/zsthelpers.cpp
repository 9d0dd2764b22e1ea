// CZstChart's helpers: the day before a bar's date, the marks of information-mine titles, the
// state of the user's orders, the lower-area tab texts and the call-auction view switching.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/classify/stockpreds.h"
#include "extlibs/ostrid/ostrid.h"
#include "extlibs/umbrel/umbrel.h"
#include "intraday/zstchart.h"
#include "intraday/zsthelpers.h"
#include "info/data/infomine.h"
#include "login/userrights.h"

LONG PrevTradeDate(const BarRecord* bars, int count, LONG date) {
  for (int i = count - 1; bars && i > 0; --i)
    if (bars[i].lDate == date) return bars[i - 1].lDate;
  return GetBackDate(date, 1);
}

namespace {

constexpr int kMineTitleSize = 156;
static_assert(sizeof(InfoTitleRec) == kMineTitleSize);
// The program-wide title cache keeps securities below this index, for this many seconds.
constexpr int kMineCachedSecurities = 100000;
constexpr LONG kMineCacheSeconds = 45;

// The lower-area tabs: the first entries of a row, by the security's kind.
const char* const kIndexTabs[] = {"成交额", "指标", "多空指标", "涨跌率", "竞价图"};
const char* const kStockTabs[] = {"成交量", "指标", "量比", "买卖力道", "竞价图"};
const char* const kLevel2Tabs[] = {"资金驱动力", "资金博弈", "大单动向", "涨跌动因",
                                   "大单差分",   "总买总卖", "净挂净撤", "撤单累计"};
const char* const kArbitrageTabs[] = {"成交量", "指标", "价格模型"};
const char* const kOptionTabs[] = {"成交量", "指标", "隐含波动率"};
const char* const kExtendedTabs[] = {"成交量", "指标"};

}  // namespace

void CZstChart::BuildMineMarks() {
  m_nMarks = 0;
  std::memset(m_Marks, 0, sizeof m_Marks);
  if (m_nMineTitles <= 0 || m_MineTitles.size() < (size_t)m_nMineTitles * kMineTitleSize) return;
  const SessionTable& t = m_SessionTable;
  for (int j = 0; j < m_nMineTitles; ++j) {
    const BYTE* title = m_MineTitles.data() + (size_t)j * kMineTitleSize;
    int32_t hhmmss;
    std::memcpy(&hhmmss, title + 14, 4);
    SHORT kind;
    std::memcpy(&kind, title + 108, 2);
    int m = hhmmss % 10000 / 100 + hhmmss / 10000 * 60;
    // A time in a break moves to the next open, one after the close to the last close.
    m = std::max(m, (int)t.sTime[0][0]);
    m = std::min(m, (int)t.sTime[3][1]);
    if (m > t.sTime[0][1]) m = std::max(m, (int)t.sTime[1][0]);
    if (m > t.sTime[1][1]) m = std::max(m, (int)t.sTime[2][0]);
    if (m_nMarks > 0 && m_Marks[m_nMarks - 1].minute == m) {
      ++m_Marks[m_nMarks - 1].count;
      continue;
    }
    for (int k = 0; k < m_nMarks; ++k)
      if (m_Marks[k].minute == m) {
        ++m_Marks[k].count;
        m = -1;
        break;
      }
    if (m < 0 || m_nMarks >= kZstMinutes) continue;
    m_Marks[m_nMarks++] = MineMark{(SHORT)m, 1, (SHORT)j, kind};
  }
  // Waits for the information trees: message 2259 (with the mark-show flag) and the information
  // panels (ShowInfoPanels) on the tree bar's information page.
  Repaint();
}

int CZstChart::GgbwTitles(int market, const char* code, ext_ggbw_title* out, int max) {
  return INFO_GetGGBWTitle(market, code, out, max);
}

void CZstChart::ReReadGgbw(WPARAM show) {
  (void)show;
  if (!m_pStock) return;
  constexpr int kMaxGgbwTitles = 1000;
  if (m_GgbwTitles.empty()) m_GgbwTitles.resize(kMaxGgbwTitles);
  const std::string code(m_pStock->Code, strnlen(m_pStock->Code, sizeof m_pStock->Code));
  m_nGgbwTitles = std::clamp(GgbwTitles(m_pStock->nMarket, code.c_str(), m_GgbwTitles.data(), kMaxGgbwTitles), 0,
                             kMaxGgbwTitles);
  // Waits for the information trees: the bar's announcement page (page 3), shown first with show
  // 1 and left alone with 0 while the bar is hidden, takes the titles (INFO_ShowFunc).
}

int CZstChart::MineConnected() const { return INFO_IsConnect(); }
int CZstChart::MineAsk(int market, const StockInfo* stock, const LONG dates[2], LONG extra[2]) {
  return INFO_AskMineTitle(market, stock, 0, dates, extra);
}
int CZstChart::MineCount() const { return INFO_GetMineNum(); }
int CZstChart::MineTitles(int n, InfoTitleRec* out) const { return INFO_GetMineTitle(n, out); }

void CZstChart::AskMineTitles() {
  if (!m_pStock) return;
  m_MineTitles.clear();
  m_nMineTitles = 0;
  m_nMarks = 0;
  m_nSelectedMark = -1;
  if (m_nStyle >= 50 || !MineConnected()) return;
  // The program-wide cache's titles of the security when they are less than 45 seconds old.
  if (m_nGpIndex >= 0 && m_nGpIndex < kMineCachedSecurities) {
    const MineTitleEntry* e = FindMineTitles(m_nGpIndex);
    const LONG age = e ? GetNowSeconds() - e->time : -1;
    if (e && e->count > 0 && age >= 0 && age < kMineCacheSeconds &&
        e->titles.size() >= static_cast<size_t>(e->count)) {
      m_MineTitles.assign(reinterpret_cast<const BYTE*>(e->titles.data()),
                          reinterpret_cast<const BYTE*>(e->titles.data()) + (size_t)e->count * kMineTitleSize);
      m_nMineTitles = e->count;
      BuildMineMarks();
      return;
    }
  }
  LONG d = m_lShownDay > 0 ? m_lShownDay : TodayDate();
  if (m_lShownDay <= 0 && m_bExtSecurity && m_ExtQuote.lTradeDate > d) d = m_ExtQuote.lTradeDate;
  const LONG dates[2] = {d, d};
  LONG extra[2] = {0, 0};
  MineAsk(m_pStock->nMarket, m_pStock, dates, extra);
}

void CZstChart::ReadMineTitles(WPARAM number, LPARAM extra) {
  if (!m_pStock) return;
  if ((number != 0 && number != static_cast<WPARAM>(std::atol(m_pStock->Code + 2))) || extra != 0)
    return;
  if (!MineConnected()) return;
  const int n = MineCount();
  if (n <= 0) return;
  std::vector<InfoTitleRec> titles(static_cast<size_t>(n) + 1);
  MineTitles(n, titles.data());
  int16_t valid;
  std::memcpy(&valid, &titles[0], sizeof valid);   // the first title's validity word
  if (valid != 1) {
    m_MineTitles.clear();
    m_nMineTitles = 0;
    return;
  }
  m_MineTitles.assign(reinterpret_cast<const BYTE*>(titles.data()),
                      reinterpret_cast<const BYTE*>(titles.data()) + (size_t)n * kMineTitleSize);
  m_nMineTitles = n;
  if (m_nGpIndex >= 0 && m_nGpIndex < kMineCachedSecurities)
    KeepMineTitles(m_nGpIndex, GetNowSeconds(), n, std::move(titles));
  BuildMineMarks();
}

int CZstChart::GetOrderState(int i) const {
  if (i < 0 || i >= (int)m_Orders.size()) return 0;
  const OrderMark& o = m_Orders[(size_t)i];
  if (o.ordered < o.filled) return 0;
  if (o.filled == 0) return 1;
  if (o.filled == o.ordered) return 3;
  return 2;
}

int CZstChart::LowerAreaTabs(const char** out, int capacity) const {
  if (InCompositeView() || m_bHistoryDialog || m_lShownDay > 0 || m_nStyle > 49 || m_nSlot != 0)
    return 0;
  const StockInfo* s = m_pStock;
  int n = 0;
  auto add = [&](const char* const* texts, int count) {
    for (int i = 0; i < count && n < capacity; ++i) out[n++] = texts[i];
  };
  // 13 tabs with the five of the row; 6 with the fund-flow text summary, 7 when the host offers no
  // multi-day fund-flow figures, 10 when Level-2 data do not apply to the security.
  const int level2 = g_bFundFlowTextSummary ? 1 : !g_UserRight.bFundFlowDays ? 2 : s && IsLevel2Gp3(s) ? 8 : 5;
  const bool l2 = HasL2Quote() != 0;
  if (m_bIndex) {
    if (l2) {
      add(kIndexTabs, 5);
      add(kLevel2Tabs, level2);
    } else {
      add(kIndexTabs, s && IsSectorIndexCode(s->Code, TRUE) ? 5 : 4);
    }
  } else if (m_bArbitrage || m_nMarket == 61) {
    add(kArbitrageTabs, 3);
  } else if (TypeByte() == 12) {
    add(kOptionTabs, 3);
  } else if (m_bExtSecurity) {
    add(kExtendedTabs, 2);
  } else {
    add(kStockTabs, 5);
    if (l2) add(kLevel2Tabs, level2);
  }
  return n;
}

BOOL CZstChart::HasAuctionView() const {
  const StockInfo* s = m_pStock;
  if (!s || s->nMarket > 1) return FALSE;
  return !m_bIndex || IsSectorIndexCode(s->Code, TRUE);
}

int CZstChart::AutoSwitchAuctionView(int secondsOfDay, BOOL tradingDay) {
  if (!tradingDay || InCompositeView() || m_bHistoryDialog || !HasAuctionView()) return -1;
  const bool window = secondsOfDay > 9 * 3600 + 10 * 60 && secondsOfDay < 9 * 3600 + 35 * 60;
  if (m_nStyle < 50) {
    if (window && m_nStyle != 4) {
      SetLowerArea(4, false);
      return 4;
    }
    if (!window && m_nStyle == 4 && !g_ZstShared.bAuctionChosen) {
      SetLowerArea(0, false);
      return 0;
    }
    return -1;
  }
  if (m_nStyle == 50 && (window || !g_ZstShared.bAuctionChosen)) m_bAuctionRemembered = window;
  return -1;
}

void CZstChart::ApplyAutoAuction() {
  if (!UserSettings.AutoShowAution) return;
  const LONG now = GetNowHHMMSS();
  const int seconds = (int)(now / 10000 * 3600 + now / 100 % 100 * 60 + now % 100);
  // Weekends are the days without trading that the program knows of.
  const int weekday = GetWeek(GetTodayDate());
  AutoSwitchAuctionView(seconds, weekday >= 1 && weekday <= 5);
}
