/*
 * Lets the user replay a copy of the chart's bars and try out the bar that comes next. CMockReplay
 * keeps a pair of neighbouring indices, the reference bar and the deduced bar after it, plus how
 * many bars are shown and how many are available. CMockDlg turns buttons, edits and timer ticks
 * into calls on that model, then rewrites its boxes with Refresh and reports to the chart with
 * Announce. The model has to be opened before the dialog appears, since the first fill reads it.
 * Edits go through the texts in the boxes, so a figure is rounded as displayed before it is
 * stored.
 */
#include "kline/fxtmockdlg.h"

#include <cstdarg>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/appdirs.h"
#include "app/settings/periodtable.h"
#include "app/util/tradstr.h"
#include "datastore/classify/quotemath.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/profile.h"
#include "units/unitbase.h"

int g_nMockSpeed = 120;

namespace {

constexpr UINT kTimer = 1;
constexpr UINT kIdRefClose = 1299, kIdRefVolume = 1300, kIdRefAmount = 1301, kIdSpeed = 2070;
constexpr UINT kIdPrev = 3, kIdNext = 39, kIdFewer = 35, kIdClose = 2, kIdPlay = 36;
constexpr UINT kIdSwap = 1592, kIdFlat = 1594, kIdRefCaption = 2065, kIdDedCaption = 2064;
// Both id tables follow the order of MockTexts::value and percent, so one index i serves the box,
// its percentage and the text.
constexpr UINT kValueIds[6] = {2066, 2068, 1291, 1293, 1295, 1297};
constexpr UINT kPercentIds[6] = {2067, 2069, 1292, 1294, 1296, 1298};

std::string Fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* f, ...) {
  char b[64];
  va_list args;
  va_start(args, f);
  std::vsnprintf(b, sizeof b, f, args);
  va_end(args);
  return b;
}

// Intraday bars carry minutes of the day: wMinutes 570 gives 09:30. Other periods split lDate as
// yyyymmdd, so 20240315 gives 2024/03/15.
std::string TimeText(const BarRecord& b, int period) {
  char t[48];
  if (IsMinutePeriod(period) || IsSecondPeriod(period)) {
    const LONG d = UnpackBarDate(b.t.wDate);
    std::snprintf(t, sizeof t, "%02d/%02d %02d:%02d", (int)(d / 100 % 100), (int)(d % 100), b.t.wMinutes / 60,
                  b.t.wMinutes % 60);
  } else {
    std::snprintf(t, sizeof t, "%04d/%02d/%02d", (int)(b.lDate / 10000), (int)(b.lDate / 100 % 100), (int)(b.lDate % 100));
  }
  return t;
}

std::string UserIni() { return std::string(g_UserDir) + "user.ini"; }

}  // namespace

// Four decimals at most and one at least: a count of 0 or 1 still prints one decimal.
std::string CMockReplay::PriceText(double v) const {
  if (m_nDecimals >= 4) return Fmt("%.4f", v);
  if (m_nDecimals == 3) return Fmt("%.3f", v);
  return Fmt(m_nDecimals == 2 ? "%.2f" : "%.1f", v);
}

LONG CMockReplay::NextDate(const BarRecord& prev) const {
  if (IsMinutePeriod(m_nPeriod) || IsSecondPeriod(m_nPeriod)) return prev.lDate;
  return GetForwardDate(prev.lDate, 1);
}

// Needs i >= 1, because the date and the flat prices come from the bar before. With copyLast the
// bar opens and stays at the previous close and inherits its volume and amount; without it only
// the date is rewritten.
void CMockReplay::MakeDeduced(int i, bool copyLast) {
  const BarRecord& prev = m_Bars[(size_t)i - 1];
  BarRecord& b = m_Bars[(size_t)i];
  if (copyLast) {
    b = prev;
    b.fOpen = b.fHigh = b.fLow = b.fClose = prev.fClose;
  }
  b.lDate = NextDate(prev);
}

// Copies the bars, then appends one flat deduced bar. With 100 bars shown, 101 are stored, the
// reference is 99 and the deduced bar 100. With no bars both indices stay -1, which the stepping
// and editing methods test before they touch m_Bars.
void CMockReplay::Open(const BarRecord* bars, int shown, int start, const StockInfo* stock, int period) {
  m_Bars.assign(bars, bars + std::max(shown, 0));
  m_nShown = (int)m_Bars.size();
  m_nStart = start;
  m_pStock = stock;
  m_nPeriod = period;
  m_nDecimals = stock ? GetPriceDecimals(stock) : 2;
  m_nRef = m_nDed = -1;
  if (m_Bars.empty()) return;
  m_Bars.push_back(m_Bars.back());
  MakeDeduced((int)m_Bars.size() - 1, true);
  m_nShown = (int)m_Bars.size();
  m_nRef = m_nShown - 2;
  m_nDed = m_nShown - 1;
  m_nAvailable = m_nShown;
}

// Starts from the kept texts, so with keepPercents the percentages the user is typing survive.
// Amounts are shown divided by 10000.
MockTexts CMockReplay::Texts(bool keepPercents, const MockTexts* kept) const {
  MockTexts t;
  if (kept) t = *kept;
  if (m_nRef < 0 || m_nDed < 0) return t;
  const BarRecord& r = m_Bars[(size_t)m_nRef];
  const BarRecord& d = m_Bars[(size_t)m_nDed];
  t.refClose = PriceText(r.fClose);
  t.refVolume = Fmt("%.f", (double)r.dwVolume);
  t.refAmount = Fmt("%.2f", r.fAmount * 0.0001);
  const double v[6] = {d.fOpen, d.fClose, d.fHigh, d.fLow, (double)d.dwVolume, d.fAmount * 0.0001};
  for (int i = 0; i < 4; ++i) t.value[i] = PriceText(v[i]);
  t.value[4] = Fmt("%.f", v[4]);
  t.value[5] = Fmt("%.2f", v[5]);
  if (!keepPercents) {
    const double c = r.fClose;
    // Change against the reference close: 10.00 to 10.50 gives 5.00. A reference too small to
    // divide by leaves the percentage blank.
    for (int i = 0; i < 4; ++i) t.percent[i] = c > 0.0001 ? Fmt("%.2f", (v[i] - c) * 100 / c) : "";
    t.percent[4] = r.dwVolume >= 2 ? Fmt("%.2f", ((double)d.dwVolume - r.dwVolume) * 100.0 / r.dwVolume) : "";
    t.percent[5] = r.fAmount > 1 ? Fmt("%.2f", (d.fAmount - r.fAmount) * 100.0 / r.fAmount) : "";
  }
  t.refTime = TimeText(r, m_nPeriod);
  t.dedTime = TimeText(d, m_nPeriod);
  return t;
}

// Reads only the value texts; an empty one counts as 0.
void CMockReplay::ApplyValues(MockTexts* t) {
  if (m_nDed < 0) return;
  BarRecord& d = m_Bars[(size_t)m_nDed];
  double open = std::atof(t->value[0].c_str()), close = std::atof(t->value[1].c_str());
  double high = std::atof(t->value[2].c_str()), low = std::atof(t->value[3].c_str());
  // High and low are widened to enclose open and close: open 10, close 11, high 10.5, low 10.8 are
  // stored as high 11 and low 10.
  high = std::max({high, open, close});
  low = std::min({low, open, close, high});
  d.fOpen = (float)open;
  d.fClose = (float)close;
  d.fHigh = (float)high;
  d.fLow = (float)low;
  const double volume = std::atof(t->value[4].c_str());
  d.dwVolume = volume > 0 ? (DWORD)(volume + 0.5) : 0;
  d.fAmount = (float)(std::atof(t->value[5].c_str()) * 10000);
}

// Each percentage becomes a factor on the reference bar: close 10 with 2.5 gives 10.25, and a
// blank gives the reference figure itself. The results pass through ApplyValues, so the same high
// and low rule holds.
void CMockReplay::ApplyPercents(MockTexts* t) {
  if (m_nRef < 0) return;
  const BarRecord& r = m_Bars[(size_t)m_nRef];
  auto pct = [&](int i) { return 1 + std::atof(t->percent[i].c_str()) * 0.01; };
  for (int i = 0; i < 4; ++i) t->value[i] = PriceText(r.fClose * pct(i));
  t->value[4] = Fmt("%.f", r.dwVolume * pct(4));
  t->value[5] = Fmt("%.2f", r.fAmount * pct(5) * 0.0001);
  ApplyValues(t);
}

// Moves the pair back without changing how many bars are shown; the reference can't go below bar
// 0.
bool CMockReplay::Previous() {
  if (m_nRef <= 0) return false;
  --m_nRef;
  --m_nDed;
  return true;
}

// Moves the pair on, and shows one more bar only when the deduced index passes the last one shown.
void CMockReplay::Next() {
  if (m_nDed < 0) return;
  ++m_nRef;
  ++m_nDed;
  if (m_nDed >= m_nShown) {
    if (m_nDed >= (int)m_Bars.size()) m_Bars.push_back(BarRecord{});
    // A bar with volume keeps its figures, so replayed or edited bars come back as they were. One
    // with zero volume, such as the blank just appended, becomes a flat copy of its predecessor.
    MakeDeduced(m_nDed, m_Bars[(size_t)m_nDed].dwVolume == 0);
    m_nShown = m_nDed + 1;
    m_nAvailable = std::max(m_nAvailable, m_nShown);
  }
}

// Hides the last bar but leaves it stored and counted in m_nAvailable, so Next can bring it back.
// The pair steps back when its deduced bar was the one hidden.
void CMockReplay::Fewer() {
  if (m_nShown <= 1) return;
  --m_nShown;
  if (m_nDed >= m_nShown && m_nRef > 0) {
    --m_nRef;
    --m_nDed;
  }
}

// ---- The dialog ---------------------------------------------------------------------------------------

CMockDlg::CMockDlg(CUnitBase* chart, CWnd* parent) : CDialog(kMockTemplate, parent), m_pChart(chart) {}

void CMockDlg::Announce() {
  if (m_pChart) m_pChart->UnitProc(kUmSandboxStep, (WPARAM)m_Replay.m_nShown, (LPARAM)m_Replay.m_nDed);
}

MockTexts CMockDlg::ReadTexts() const {
  MockTexts t;
  char buf[64];
  for (int i = 0; i < 6; ++i) {
    GetDlgItemText(kValueIds[i], buf, sizeof buf);
    t.value[i] = buf;
    GetDlgItemText(kPercentIds[i], buf, sizeof buf);
    t.percent[i] = buf;
  }
  return t;
}

// The boxes are read before they are filled, so kept percentages are the ones on screen.
void CMockDlg::Refresh(bool keepPercents) {
  if (!GetSafeHwnd()) return;
  const MockTexts kept = ReadTexts();
  const MockTexts t = m_Replay.Texts(keepPercents, &kept);
  // Setting an edit's text raises EN_CHANGE at once; without this flag OnCommand would take the
  // fill for typing and apply it again.
  m_bFilling = true;
  SetDlgItemText(kIdRefClose, t.refClose.c_str());
  SetDlgItemText(kIdRefVolume, t.refVolume.c_str());
  SetDlgItemText(kIdRefAmount, t.refAmount.c_str());
  for (int i = 0; i < 6; ++i) {
    SetDlgItemText(kValueIds[i], t.value[i].c_str());
    if (!keepPercents) SetDlgItemText(kPercentIds[i], t.percent[i].c_str());
  }
  SetDlgItemText(kIdRefCaption, (ToTradStr("参考数据:") + t.refTime).c_str());
  SetDlgItemText(kIdDedCaption, (ToTradStr("推演数据:") + t.dedTime).c_str());
  m_bFilling = false;
}

BOOL CMockDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  const int left = (int)GetPrivateProfileInt("MockDlg", "left", sw - 300, UserIni().c_str());
  const int top = (int)GetPrivateProfileInt("MockDlg", "top", sh - 400, UserIni().c_str());
  // A stored position is used only when it leaves part of the dialog on screen: on 1920 by 1080,
  // left up to 1740 and top up to 1000.
  if (left >= 0 && left <= sw - 180 && top >= 0 && top <= sh - 80)
    SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  if (const StockInfo* s = m_Replay.m_pStock) {
    char caption[96];
    std::snprintf(caption, sizeof caption, "沙盘推演(%.*s-%s)", (int)sizeof s->Code, s->Code,
                  GetPeriodName(m_Replay.m_nPeriod) ? GetPeriodName(m_Replay.m_nPeriod) : "");
    SetWindowText(ToTradStr(caption));
  }
  SetDlgItemInt(kIdSpeed, (UINT)std::clamp(g_nMockSpeed, 1, 600), FALSE);
  Refresh(false);
  Announce();
  return TRUE;
}

void CMockDlg::EnableStepping(BOOL on) {
  for (UINT id : {kIdSpeed, kIdPrev, kIdNext, kIdFewer})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

void CMockDlg::StopPlaying(bool showRest) {
  KillTimer(kTimer);
  m_bPlaying = m_bPaused = 0;
  if (showRest) {
    // Steps through the remaining bars one at a time, telling the chart of each, so stopping early
    // still ends with the whole series shown.
    while (m_Replay.m_nShown < m_Replay.m_nAvailable) {
      m_Replay.Next();
      Announce();
    }
  }
  SetDlgItemText(kIdPlay, ToTradStr("开始播放"));
  SetDlgItemText(kIdClose, ToTradStr("关闭"));
  EnableStepping(TRUE);
  Refresh(false);
}

void CMockDlg::OnTimerTick() {
  if (!m_bPlaying || m_bPaused) return;
  // Speed is roughly bars per minute: 120 needs 5 ticks of 100 ms, half a second a bar.
  if (++m_nTicks < MockTicksPerStep(g_nMockSpeed)) return;
  m_nTicks = 0;
  if (m_Replay.m_nShown >= m_Replay.m_nAvailable) {
    StopPlaying(false);
    return;
  }
  m_Replay.Next();
  Refresh(false);
  Announce();
}

// While playing, closing only stops the playback and the dialog stays. Otherwise speed and
// position are saved first, while the window still exists.
void CMockDlg::OnCancel() {
  if (m_bPlaying) {
    StopPlaying(true);
    return;
  }
  const UINT speed = GetDlgItemInt(kIdSpeed, nullptr, FALSE);
  if (speed >= 1 && speed <= 600) g_nMockSpeed = (int)speed;
  CRect r;
  GetWindowRect(&r);
  WritePrivateProfileString("MockDlg", "left", std::to_string(r.left).c_str(), UserIni().c_str());
  WritePrivateProfileString("MockDlg", "top", std::to_string(r.top).c_str(), UserIni().c_str());
  CDialog::OnCancel();
}

BOOL CMockDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  for (int i = 0; i < 6; ++i) {
    // Percentages apply at each keystroke, so their boxes aren't rewritten; values apply when the
    // box loses focus.
    if (id == kPercentIds[i] && code == EN_CHANGE && !m_bFilling) {
      MockTexts t = ReadTexts();
      m_Replay.ApplyPercents(&t);
      Refresh(true);
      Announce();
      return TRUE;
    }
    if (id == kValueIds[i] && code == EN_KILLFOCUS && !m_bFilling) {
      MockTexts t = ReadTexts();
      m_Replay.ApplyValues(&t);
      Refresh(false);
      Announce();
      return TRUE;
    }
  }
  switch (id) {
    case kIdPrev:
      if (m_Replay.Previous()) {
        Refresh(false);
        Announce();
      }
      return TRUE;
    case kIdNext:
      m_Replay.Next();
      Refresh(false);
      Announce();
      return TRUE;
    case kIdFewer:
      m_Replay.Fewer();
      Refresh(false);
      Announce();
      return TRUE;
    case kIdSwap:
    case kIdFlat: {
      MockTexts t = ReadTexts();
      if (id == kIdSwap) std::swap(t.value[0], t.value[1]);
      else t.value[0] = t.value[2] = t.value[3] = t.value[1];
      m_Replay.ApplyValues(&t);
      Refresh(false);
      Announce();
      return TRUE;
    }
    case kIdPlay:
      if (!m_bPlaying) {
        const UINT speed = GetDlgItemInt(kIdSpeed, nullptr, FALSE);
        if (speed >= 1 && speed <= 600) g_nMockSpeed = (int)speed;
        CMockReplay& r = m_Replay;
        // Playback restarts two bars in from m_nStart: start 50 shows 52 bars, reference 50 and
        // deduced 51.
        r.m_nShown = std::min(r.m_nStart + 2, r.m_nAvailable);
        r.m_nDed = r.m_nShown - 1;
        r.m_nRef = r.m_nDed - 1;
        m_bPlaying = 1;
        m_bPaused = 0;
        m_nTicks = 0;
        SetTimer(kTimer, 100);
        SetDlgItemText(kIdPlay, ToTradStr("暂停播放"));
        SetDlgItemText(kIdClose, ToTradStr("停止播放"));
        EnableStepping(FALSE);
        Refresh(false);
        Announce();
      } else {
        // The timer keeps running during a pause; OnTimerTick returns before counting, so the step
        // resumes where it stood.
        m_bPaused = !m_bPaused;
        SetDlgItemText(kIdPlay, ToTradStr(m_bPaused ? "继续播放" : "暂停播放"));
      }
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CMockDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTimer) {
    OnTimerTick();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
