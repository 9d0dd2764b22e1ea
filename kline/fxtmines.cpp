// CFxtChart's information mines: the security's mine titles asked of the information library and
// kept in the program-wide cache, the THUNDER layer rebuilt from them, the information panels,
// and where the marks of each position kind stand over window 0's bars.
#include <cstring>
#include <ctime>

#include "app/settings/globalobjects.h"
#include "app/settings/periodtable.h"
#include "kline/fxtchart.h"
#include "units/unitmsg.h"

namespace {

constexpr int kMineCacheSecurities = 100000;
constexpr int kMineNoCode = 1000000;
constexpr int kThunderKind = 34;
constexpr int kTitleTypeMine = 2;

LONG SecondsOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

}  // namespace

int CFxtChart::MineConnected() const { return INFO_IsConnect(); }
int CFxtChart::MineAsk(int market, const StockInfo* stock) {
  LONG outputs[2] = {0, 0};
  return INFO_AskMineTitle((SHORT)market, stock, 1, outputs, outputs + 1);
}
int CFxtChart::MineCount() const { return INFO_GetMineNum(); }
int CFxtChart::MineTitles(int n, InfoTitleRec* out) const { return INFO_GetMineTitle(n, out); }

void CFxtChart::AskMineTitles() {
  if (!m_pStock || m_nStyle > kFxtPlainKind || !MineConnected()) return;
  if (const MineTitleEntry* e = FindMineTitles(m_nGpIndex); e && e->count > 0) RefreshMines(0);
  MineAsk(m_pStock->nMarket, m_pStock);
}

void CFxtChart::ReadMineTitles(long code, int kind) {
  if (!m_pStock || m_nGpIndex < 0) return;
  if ((code != 0 && code != (long)m_pStock->nCode) || kind != 1 || !MineConnected()) return;
  if (m_nGpIndex >= kMineCacheSecurities || code == kMineNoCode) return;
  const int n = MineCount();
  const MineTitleEntry* held = FindMineTitles(m_nGpIndex);
  // A zero count never wipes the titles held.
  if (n > 0 || !held || held->count <= 0) {
    std::vector<InfoTitleRec> titles((size_t)std::max(n, 0) + 1, InfoTitleRec{});
    if (n > 0) MineTitles(n, titles.data());
    int16_t type = 0;
    std::memcpy(&type, reinterpret_cast<const BYTE*>(titles.data()) + 2, sizeof type);
    if (n > 0 && type == kTitleTypeMine) {
      KeepMineTitles(m_nGpIndex, SecondsOfDay(), n, std::move(titles));   // room for n + 1
    } else if (n > 0) {
      return;   // a title list of another type: dropped, nothing changes
    }
  }
  RefreshMines(1);
}

void CFxtChart::RefreshMines(int flag) {
  (void)flag;
  if (!MineConnected()) return;
  if (CInfoMine* thunder = MineLayer(kThunderKind)) {
    std::vector<LONG> dates(m_RawBars.size());
    const bool day = IsDayPeriod(m_nPeriod);
    for (size_t i = 0; i < m_RawBars.size(); ++i)
      dates[i] = day ? m_RawBars[i].lDate : UnpackBarDate(m_RawBars[i].t.wDate);
    thunder->BuildMarks(m_pStock, (int)dates.size(), dates.data());
  }
  ShowInfoPanels(0, 0, 0);
  UnitProc(kUmPaint, 0, 0);
}

void CFxtChart::ShowInfoPanels(int page0, int page1, int value) {
  (void)value;
  // Waits for the information trees: the tree bar's information pages (0, 1 and 3) and the main
  // frame's calls that show them and tell whether the bar is up; the panels are shown only when a
  // page is asked or the bar is up, and only for the main view.
  if (!page0 && !page1) return;
}

void CFxtChart::ReReadGgbw() { UnitProc(g_uReReadGGBWMsg, 0, 0); }

int CFxtChart::GetMarkY(char kind, int offset, BOOL alternative) const {
  const FxtWindow& w = m_Win[0];
  const BarRecord* bars = Bars();
  const int bar = m_nFirst + offset;
  const bool valid = bars && bar >= 0 && bar < m_nLoaded;
  switch (kind) {
    case ' ':
      return w.rect.bottom - 28;
    case '&':
      if (!valid) return 0;
      return alternative ? ValueToY(0, bars[bar].fLow, 0) - 23 : ValueToY(0, bars[bar].fHigh, 0) - 52;
    case '\'':
      return valid ? ValueToY(0, bars[bar].fLow, 0) - 23 : 0;
    default:
      return w.rect.right - 32;
  }
}

void CFxtChart::GetMarkPos(char kind, int* first, int* second, int bar, BOOL alternative) const {
  const FxtWindow& w = m_Win[0];
  const BarRecord* bars = Bars();
  const bool valid = bars && bar >= 0 && bar < m_nLoaded;
  int a = 0, b = 0;
  if (kind == ' ') {
    a = w.rect.left + 5;
    b = w.rect.bottom + 10;
  } else if (kind == '&' && !alternative) {
    if (valid) {
      a = ValueToY(0, bars[bar].fHigh, 0) - 15;
      b = ValueToY(0, bars[bar].fHigh, 0);
    }
  } else if (kind == '&' || kind == '\'') {
    if (valid) {
      a = ValueToY(0, bars[bar].fLow, 0);
      b = a + 15;
    }
  } else {
    a = w.plot.bottom - 18;
    b = w.rect.right;
  }
  if (first) *first = a;
  if (second) *second = b;
}
