// CFxtChart's indicators: placing formulas into the windows, removing and releasing them, their
// buffers, their calculation through the formula engine, and the expert-system and colour-K-line
// formulas of window 0.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "formula/calcrecords.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"
#include "toolkit/progresswnd.h"
#include "units/unitmsg.h"

namespace {

// A negative security means the chart's own.
bool SameSecurity(int a, int own) { return a < 0 || a == own; }

}  // namespace

// The pointers are cleared along with the memory, so a second call or a new allocation does not
// free the same buffer twice.
void CFxtChart::FreeBuffers(FxtIndicator* ind) {
  for (int k = 0; k < kFxtMaxOutputs; ++k) {
    if (m_pCalc) {
      m_pCalc->FreeBuf(ind->out[k]);
      m_pCalc->FreeBuf(ind->out2[k]);
    }
    ind->out[k] = ind->out2[k] = nullptr;
  }
  ind->signal.clear();
  ind->barCopy.clear();
}

// Drops one window's hold on the indicator; the last hold unlinks and deletes it. Returns 0 only
// when nothing was released. The window slots are not touched here, so the caller must clear its
// own, since the pointer may be gone afterwards.
int CFxtChart::ReleaseIndicator(FxtIndicator* ind) {
  if (!ind || ind == m_pIndicators) return 0;   // the window-0 K-line is never released
  if (ind->references > 1) {
    --ind->references;
    return 1;
  }
  // Walks the links rather than the nodes, so unlinking needs no separate "previous" pointer.
  for (FxtIndicator** at = &m_pIndicators; *at; at = &(*at)->next)
    if (*at == ind) {
      *at = ind->next;
      break;
    }
  if (ind->kind == kFxtKLine && std::strcmp(ind->name, "OVERLAPK") == 0 && m_nOverlays > 0)
    --m_nOverlays;
  FreeBuffers(ind);
  delete ind;
  return 1;
}

// Discards the old contents, so the indicator has to be calculated again afterwards. outputs and
// flags must be set before the call, as they decide how many buffers are made. Kinds with neither
// bars nor a formula only get bars and period recorded.
void CFxtChart::AllocIndicatorBuffers(FxtIndicator* ind, int n) {
  if (!ind || n < 0) return;
  if (ind->kind == kFxtKLine || ind->kind == kFxtSpecial) {
    ind->barCopy.assign((size_t)n + 1, BarRecord{});
  } else if (ind->kind <= kFxtColorK && m_pCalc) {
    FreeBuffers(ind);
    // The engine writes six arrays of the bars and the draw code after them: each line's buffer
    // comes from the engine (6n + 1 floats), never n + 1.
    const int lines = std::max<int>(ind->outputs, 6);
    // At least six lines are allocated even for a formula with fewer outputs, and no more than the
    // out array holds. CalcIndicator copies over the same number of lines, so the two limits must
    // stay equal.
    for (int k = 0; k < lines && k < kFxtMaxOutputs; ++k) ind->out[k] = m_pCalc->AllocBuf(n);
    if (ind->flags & kFxtFlagBarByBar) {
      for (int k = 0; k < lines && k < kFxtMaxOutputs; ++k) ind->out2[k] = m_pCalc->AllocBuf(n);
      ind->signal.assign(((size_t)n + 1) * 8, 0);
    }
  }
  // CalcIndicator checks this count before it lets the engine write.
  ind->bars = n;
  ind->period = (BYTE)m_nPeriod;
}

// Also ties the main K-line to the chart's current security. A negative n empties the two bar
// tables but leaves the indicators' buffers as they are.
void CFxtChart::ResizeIndicators(int n) {
  if (m_pIndicators) m_pIndicators->security = m_nGpIndex;
  m_BarX.assign((size_t)std::max(n, 0), 0);
  m_BarTable2.assign((size_t)std::max(n, 0), 0);
  for (FxtIndicator* ind = m_pIndicators; ind; ind = ind->next) AllocIndicatorBuffers(ind, n);
}

// Unlike ReleaseIndicator this deletes the main K-line too and ignores the reference counts: the
// list holds each indicator once, however many windows show it. The windows are reset as well,
// because their slots point into the list.
void CFxtChart::FreeIndicators() {
  for (int w = 0; w < kFxtMaxWindows; ++w) m_Win[w] = FxtWindow{};
  while (FxtIndicator* ind = m_pIndicators) {
    m_pIndicators = ind->next;
    FreeBuffers(ind);
    delete ind;
  }
  m_nOverlays = 0;
  m_BarX.clear();
  m_BarTable2.clear();
}

// The records reach m_nReserve past the loaded bars and stay zero there. CalcIndicator hands this
// array to the engine, so it has to be refilled when the bars change.
void CFxtChart::FillCalcRecords() {
  m_Calc.assign((size_t)m_nLoaded + m_nReserve, CalcBarRecord{});
  if (m_nLoaded > 0 && Bars()) FillCalcBars(m_pStock, m_nPeriod, Bars(), m_nLoaded, m_Calc.data());
}

// Mode 0 runs the formula in full, and bar by bar where its flag asks for it; mode 1 refreshes
// only the newest bar of such a formula. Other formulas are calculated the same way in either
// mode. Returns 0 when the calculation could not be done, and computed then keeps its earlier
// value.
int CFxtChart::CalcIndicator(FxtIndicator* ind, int mode) {
  const int n = m_nLoaded;
  if (!ind || n < 1) return 0;
  // A special chart has no formula: its calculation is a fresh copy of the chart's bars.
  if (ind->kind == kFxtSpecial) {
    if (Bars() && (int)ind->barCopy.size() >= n) std::memcpy(ind->barCopy.data(), Bars(), (size_t)n * 32);
    return 1;
  }
  if (ind->kind > kFxtColorK) return 1;
  if (!m_pCalc || !g_pCalcInterface || !m_pStock) return 0;
  if (ind->bars < n) return 0;   // buffers sized for fewer bars than the engine would write
  if (!SameSecurity(ind->security, m_nGpIndex)) {
    const FxtIndicator* k = nullptr;
    // A formula on another security takes its bars from that security's overlaid K-line, the last
    // one in the list if there are several. The main K-line is passed over.
    for (const FxtIndicator* p = m_pIndicators; p; p = p->next)
      if (p->kind == kFxtKLine && p->security == ind->security && p != m_pIndicators) k = p;
    const StockInfo* other = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(ind->security) : nullptr;
    if (k && other && (int)k->barCopy.size() >= n) {
      std::vector<CalcBarRecord> scratch((size_t)n + m_nReserve, CalcBarRecord{});
      FillCalcBars(other, m_nPeriod, k->barCopy.data(), n, scratch.data());
      m_pCalc->SetData(other->Code, other->nMarket, (short)m_nPeriod, scratch.data(), n,
                       (BYTE)g_nAdjustMode, 0);
    }
  } else {
    m_pCalc->SetData(m_pStock->Code, m_pStock->nMarket, (short)m_nPeriod, m_Calc.data(), n,
                     (BYTE)g_nAdjustMode, 0);
  }
  void* context = CreationMode() == 2 ? CalcContext() : nullptr;
  if (!g_pCalcInterface->GetIndexInfo(ind->kind, ind->number)) return 0;
  // Stays set while the engine runs. Each return below has to clear it, the failed ones included.
  m_bCalculating = 1;
  ind->calcMs = 0;
  const bool barByBar = (ind->flags & kFxtFlagBarByBar) != 0;
  int got;
  if (mode == 1 && barByBar && ind->out2[0]) {
    // Only the newest bar of a bar-by-bar formula is recomputed: earlier bars keep the values
    // of the bar-by-bar run.
    const int lines = std::max<int>(ind->outputs, 6);
    if (n > ind->computed && ind->computed > 0) {
      // A line is six rows of computed floats, and the rows must be n apart once bars are added.
      // From 100 to 101 bars, row 5 moves from offset 500 to 505 and row 1 from 100 to 101. The
      // last row goes first, as a lower row would otherwise overwrite one not yet moved; row 0
      // stays.
      for (int l = 0; l < lines && l < kFxtMaxOutputs; ++l)
        for (int k = 5; k >= 1; --k)
          std::memmove(ind->out[l] + (size_t)k * n, ind->out[l] + (size_t)k * ind->computed,
                       (size_t)ind->computed * sizeof(float));
    }
    // The result goes to out2, so the values in out survive and only the newest bar is taken over
    // below.
    got = m_pCalc->Calc(ind->kind, ind->number, ind->out2, 0, ind->signal.data(), context);
    if (got < 0) {
      m_bCalculating = 0;
      return 0;
    }
    for (int l = 0; l < lines && l < kFxtMaxOutputs; ++l) {
      // Takes the last bar of each of the six rows: with n = 101 these are offsets 100, 201 and so
      // on up to 605. The draw code follows at 606, which is 6n.
      for (int k = 0; k < 6; ++k)
        ind->out[l][(size_t)k * n + n - 1] = ind->out2[l][(size_t)k * n + n - 1];
      ind->out[l][(size_t)6 * n] = ind->out2[l][(size_t)6 * n];
    }
  } else if (mode == 0 && barByBar && ind->out2[0]) {
    // The bar-by-bar run under the modal progress window, for a chart shown in a view.
    std::unique_ptr<CProgressWnd> progress;
    if (m_pView) {
      progress = std::make_unique<CProgressWnd>(m_pView, "请稍等...", 0);
      if (progress->GoModal("Progress")) {
        progress->SetRange(0, 1);
        progress->SetTextF(" 逐K线运行指标:%s,计算中...", ind->name);
      }
    }
    // The full run starts from cleared signal bytes, not those of the run before.
    std::fill(ind->signal.begin(), ind->signal.end(), 0);
    got = m_pCalc->Calc(ind->kind, ind->number, ind->out, 1, ind->signal.data(), context);
    progress.reset();
    if (got < 0) {
      m_bCalculating = 0;
      return 0;
    }
  } else {
    // Only this plain run is timed; after the bar-by-bar branches calcMs stays 0.
    auto start = std::chrono::steady_clock::now();
    got = m_pCalc->Calc(ind->kind, ind->number, ind->out, 0, nullptr, context);
    if (got < 0) {
      m_bCalculating = 0;
      return 0;
    }
    ind->calcMs = (DWORD)std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  }
  // Set only after success. ExportBars leaves the bars from this count on blank.
  ind->computed = n;
  ind->secondCount = barByBar ? n : 0;
  m_bCalculating = 0;
  return 1;
}

// One formula that fails does not stop the others, and the return value does not tell of it.
// CalcIndicator sets the engine's data again for each formula on the chart's own security, so one
// on another security does not affect those after it.
int CFxtChart::CalcAllIndicators(int mode) {
  if (m_pCalc && m_pStock && m_nLoaded > 0)
    m_pCalc->SetData(m_pStock->Code, m_pStock->nMarket, (short)m_nPeriod, m_Calc.data(), m_nLoaded,
                     (BYTE)g_nAdjustMode, 0);
  for (FxtIndicator* ind = m_pIndicators; ind; ind = ind->next) CalcIndicator(ind, mode);
  return 1;
}

// Order matters: the outputs and flags decide the buffers, and the buffers must exist before the
// calculation. An unknown formula, or a kind above kFxtColorK, leaves the indicator unchanged.
void CFxtChart::InitIndicatorFromInfo(FxtIndicator* ind) {
  const tag_INDEXINFO* info =
      ind && ind->kind <= kFxtColorK && g_pCalcInterface
          ? g_pCalcInterface->GetIndexInfo(ind->kind, ind->number)
          : nullptr;
  if (!info) return;
  std::snprintf(ind->name, sizeof ind->name, "%s", info->acName);
  ind->outputs = info->nLineNum;
  // From dwFlags only these two bits are taken, so its other bits do not mix with the draw flags.
  ind->flags = info->dwDrawFlags | (info->dwFlags & (kFxtFlagBarByBar | kFxtFlagSwitch2));
  // Sized with the reserve, so bars can be added up to that number before the buffers become too
  // small.
  AllocIndicatorBuffers(ind, m_nLoaded + m_nReserve);
  CalcIndicator(ind, 0);
}

// Puts a formula into a window, beside what is there or, with replace, in its place. A main-chart
// formula goes to window 0 whichever window was named. Names and settings follow the change,
// except that an independent chart leaves the shared settings alone.
void CFxtChart::SetWindowIndicator(int window, int number, int kind, BOOL calcNow, BOOL replace,
                                   BOOL skipWhenPresent) {
  if (window < 0 || window >= m_nWindows) return;
  const tag_INDEXINFO* info =
      kind <= kFxtColorK && g_pCalcInterface ? g_pCalcInterface->GetIndexInfo((BYTE)kind, number) : nullptr;
  if (kind <= kFxtColorK && !info) return;   // a formula the engine does not hold
  const bool main = kind == kFxtTechnical && IsMainFormula(info);
  // A formula that does not belong on the main chart can't replace anything in window 0.
  if (replace && window == 0 && kind == kFxtTechnical && !main) return;
  if (kind == kFxtTechnical || kind == kFxtSpecial) m_nTemplate[0] = m_nTemplate[1] = -1;
  m_nPinned = -1;
  m_nCursorBar = -1;

  int slot;
  if (main) {
    window = 0;
    FxtWindow& w0 = m_Win[0];
    const int oldCount = w0.count;
    if (w0.count > 1) {
      // Runs backwards because RemoveIndicator closes the gap by shifting the later slots down.
      for (int i = w0.count - 1; i >= 1; --i) {
        FxtIndicator* p = w0.ind[i];
        if (!p || p->kind != kFxtTechnical) continue;
        const tag_INDEXINFO* pi = g_pCalcInterface->GetIndexInfo(p->kind, p->number);
        if (!IsMainFormula(pi)) continue;
        if (p->number == number && skipWhenPresent) return;
        if (replace) {
          // Read before the removal, which may delete p. Replacing a main formula with itself only
          // removes it, so the same command works as a switch.
          const bool same = p->number == number;
          RemoveIndicator(0, p, TRUE);
          if (same) return;
        }
      }
    }
    // The search starts at the last slot in use before any removal. With the K-line and one
    // formula, count 2, it starts at 1: that slot is free if the formula was replaced, otherwise
    // the new one goes to 2.
    slot = std::max(oldCount - 1, 1);
    while (slot < kFxtWindowSlots && m_Win[0].ind[slot]) ++slot;
  } else {
    FxtWindow& w = m_Win[window];
    slot = w.count;
    if (replace && w.count > 0) {
      // The main K-line stays in its slot, so in its window the new indicator is appended even
      // with replace.
      if (w.ind[0] != m_pIndicators) {
        ReleaseIndicator(w.ind[0]);
        w.ind[0] = nullptr;
        slot = 0;
      }
    }
  }
  if (slot >= kFxtWindowSlots) return;

  FxtIndicator* ind = CreateIndicator(kind, number, m_nGpIndex);
  if (!ind) return;
  FxtWindow& w = m_Win[window];
  w.ind[slot] = ind;
  if (w.count < slot + 1) w.count = (SHORT)(slot + 1);
  UserSettingsRec& s = UserSettings;
  if (!replace && !m_bIndependent && window < kFxtExtraWindows) {
    // The list joins names as "|A|B", the form RemoveIndicator cuts them from. A name that would
    // bring it to 99 characters or more is not recorded, though the indicator is still shown.
    char* list = g_FxtExtraList[m_nLayoutClass][window];
    std::string grown = std::string(list) + "|" + ind->name;
    if (grown.size() < 99) std::snprintf(list, kFxtExtraSize, "%s", grown.c_str());
  } else if (replace) {
    if (main) {
      std::snprintf(Names()[0], kFxtNameSize, "%s", ind->name);
      m_bMainShown = 1;
      if (!m_bIndependent) s.DrawMainZb = 1;
    } else if (window >= 1 && window < kFxtWindowNames) {
      // While a window is shown enlarged (as window 1) the name goes to the place it came from,
      // and is the name it keeps when the others come back.
      const bool enlarged = m_bZoomed && window == 1 && m_nZoomWindow >= 1 && m_nZoomWindow < kFxtWindowNames;
      const int at = enlarged ? m_nZoomWindow : window;
      std::snprintf(Names()[at], kFxtNameSize, "%s", ind->name);
      if (enlarged) std::snprintf(m_szZoomName, sizeof m_szZoomName, "%s", ind->name);
      // The saved names begin with window 1, so window 2 is kept in entry 1. Both ways of setting
      // at give 1 or more.
      if (!m_bIndependent)
        std::snprintf(s.FavUseZb[m_nLayoutClass][at - 1], kZbNameSize, "%s", ind->name);
    }
  }
  // The buffers come first, as CalcIndicator refuses ones that are too small; the ranges come
  // last, when the values are there.
  if (calcNow) {
    AllocIndicatorBuffers(ind, m_nLoaded + m_nReserve);
    CalcIndicator(ind, 0);
    CalcIndicatorRange(ind, m_nFirst);
    CalcWindowRange(window);
  }
  // The matching tab selected again after a replacement.
  if (replace) SyncIndicatorTab();
}

// An unknown or empty code falls back to the chart's own security. The name is tried as the plain
// K-line, then as a formula of the given kind, then as a special chart; null means none matched.
FxtIndicator* CFxtChart::AddIndicator(int kind, const char* name, const char* code, int market) {
  int security = m_nGpIndex;
  if (g_pHqDataMgr && code && *code) {
    const StockInfo* s = market <= 1 ? g_pHqDataMgr->FindStockByCodeInMarket(code, (short)market)
                                     : g_pHqDataMgr->FindExtStock(market, code);
    int at = s ? g_pHqDataMgr->GetIndexOf(s) : -1;
    if (at >= 0) security = at;
  }
  if (name && std::strcmp(name, "STANDK") == 0) return CreateIndicator(kFxtKLine, 0, security);
  int no = g_pCalcInterface && name ? g_pCalcInterface->GetIndexNo((BYTE)kind, name) : -1;
  if (no >= 0) return CreateIndicator(kind, no, security);
  int special = name ? FindFxtSpecialChart(name) : -1;
  return special >= 0 ? CreateIndicator(kFxtSpecial, special, security) : nullptr;
}

// Updates the extra list and settings first, while ind->name can still be read, then releases the
// indicator and closes its slot. ind must not be used after the call.
void CFxtChart::RemoveIndicator(int window, FxtIndicator* ind, BOOL byUser) {
  if (!ind || window < 0 || window >= m_nWindows) return;
  bool extra = false;
  if (ind->kind == kFxtTechnical && !m_bIndependent && window < kFxtExtraWindows) {
    char* list = g_FxtExtraList[m_nLayoutClass][window];
    std::string l(list), item = std::string("|") + ind->name;
    size_t at = l.find(item);
    // Only a whole entry counts. Removing "MA" from "|MACD|MA" first finds "|MA" at 0, but a "C"
    // follows, so the search goes on to 5 and leaves "|MACD".
    while (at != std::string::npos && at + item.size() < l.size() && l[at + item.size()] != '|')
      at = l.find(item, at + 1);
    if (at != std::string::npos) {
      l.erase(at, item.size());
      std::snprintf(list, kFxtExtraSize, "%s", l.c_str());
      extra = true;
    }
  }
  // A formula found in the extra list was an addition, so taking it away does not switch off the
  // main formula.
  if (!extra && window == 0 && byUser && ind->kind == kFxtTechnical && g_pCalcInterface &&
      IsMainFormula(g_pCalcInterface->GetIndexInfo(ind->kind, ind->number))) {
    m_bMainShown = 0;
    if (!m_bIndependent) UserSettings.DrawMainZb = 0;
  }
  FxtWindow& w = m_Win[window];
  int slot = -1;
  for (int i = 0; i < w.count; ++i)
    if (w.ind[i] == ind) slot = i;
  if (slot < 0 || ind == m_pIndicators) return;
  ReleaseIndicator(ind);
  for (int i = slot; i + 1 < w.count; ++i) w.ind[i] = w.ind[i + 1];
  w.ind[--w.count] = nullptr;
  if (w.count == 0) {
    // An emptied window disappears: those below move up one place with their names, and the last
    // is cleared. The count must drop before LayoutWindows shares out the space.
    for (int k = window; k + 1 < m_nWindows; ++k) {
      m_Win[k] = m_Win[k + 1];
      if (k + 1 < kFxtWindowNames) std::memcpy(Names()[k], Names()[k + 1], kFxtNameSize);
    }
    m_Win[m_nWindows - 1] = FxtWindow{};
    if (m_nWindows - 1 < kFxtWindowNames) Names()[m_nWindows - 1][0] = 0;
    --m_nWindows;
    if (m_nSelWindow > m_nWindows - 1) m_nSelWindow = (SHORT)std::max(m_nWindows - 1, 0);
    SyncIndicatorTab();
    LayoutWindows();
  }
  // Worked out afresh from the remaining slots, since another overlay may still be there.
  m_bOverlayInWindow0 = 0;
  for (int i = 1; i < m_Win[0].count; ++i)
    if (m_Win[0].ind[i] && m_Win[0].ind[i]->kind == kFxtKLine) m_bOverlayInWindow0 = 1;
}

void CFxtChart::RemoveOverlays() {
  // From the last slot down, because each removal shifts the later ones; slot 0 is left out.
  for (int i = m_Win[0].count - 1; i >= 1; --i)
    if (m_Win[0].ind[i] && m_Win[0].ind[i]->kind == kFxtKLine) RemoveIndicator(0, m_Win[0].ind[i], TRUE);
  m_nOverlayPen = 26;
  m_nOverlayBrush = 22;
}

// Lists each other security once, even if several indicators use it, and writes at most max
// entries. Returns how many were written.
int CFxtChart::GetOverlaySecurities(int* out, int max) const {
  int n = 0;
  for (const FxtIndicator* ind = m_pIndicators; ind && n < max; ind = ind->next)
    if (ind->security >= 0 && ind->security != m_nGpIndex && std::find(out, out + n, ind->security) == out + n)
      out[n++] = ind->security;
  return n;
}

// The colour K-line is handled first, the expert system second. In each pass the formula placed
// before is removed, and the selected one is created, placed, calculated and painted.
void CFxtChart::RunExpertAndColorK() {
  for (int pass = 0; pass < 2; ++pass) {
    const int kind = pass == 0 ? kFxtColorK : kFxtExpert;
    const tag_INDEXINFO* sel = pass == 0 ? m_pColorK : m_pExpert;
    if (!sel) continue;
    if (sel->dwFlags & IOF_COMPILEFAIL) return;
    FxtWindow& w0 = m_Win[0];
    for (int i = 0; i < w0.count; ++i)
      if (w0.ind[i] && w0.ind[i]->kind == kind) {
        RemoveIndicator(0, w0.ind[i], TRUE);
        // The removal has shifted the slots, so the loop must not go on with its index.
        break;
      }
    if (kind == kFxtColorK) m_bColorKActive = 1;
    bool present = false;
    for (int i = 0; i < w0.count; ++i)
      if (w0.ind[i] && w0.ind[i]->kind == kind && w0.ind[i]->number == sel->nIndexNo) present = true;
    // The selected formula is still in the window, so a second copy is not added.
    if (present) continue;
    FxtIndicator* ind = CreateIndicator(kind, sel->nIndexNo, m_nGpIndex);
    if (!ind) continue;
    PlaceIndicator(0, w0.count, ind);
    AllocIndicatorBuffers(ind, m_nLoaded + m_nReserve);
    CalcIndicator(ind, 0);
    CalcIndicatorRange(ind, m_nFirst);
    CalcWindowRange(0);
    UnitProc(kUmPaint, 0, 0);
  }
}
