// CFxtChart: construction and destruction, the display mode, the expert-system and colour-K-line
// selections, the shared bar count and window split, and the indicators made by kind or by name.
#include "kline/fxtchart.h"

#include "kline/fxtband.h"
#include "kline/fxtdatawnd.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"
#include "formula/formulaglue.h"
#include "app/settings/periodtable.h"
#include "platform/sys/cstring.h"
#include "platform/wnd/wnd.h"
#include "toolkit/tipctrl.h"
#include "units/frameservices.h"
#include "units/relatedtabs.h"

namespace {

// The names of the special charts (kind 6), by number.
const char* const kSpecialCharts[] = {"EQUVOL", "EQUK", "CAN", "OX", "OXHL", "TPO", "TBL", "TOW"};
constexpr int kSpecialChartCount = (int)(sizeof kSpecialCharts / sizeof kSpecialCharts[0]);

// The built-in mark layers and their names.
struct BuiltIn {
  BYTE kind;
  const char* name;
};
const BuiltIn kBuiltIns[] = {{kFxtGbbq, "GBBQ"},  {kFxtThunder, "THUNDER"}, {kFxtGgbw, "GGBW"},
                             {kFxtFc, "FC"},      {kFxtCjmx, "CJMX"},       {kFxtDsdiv, "DSDIV"},
                             {kFxtSign, "SIGN"},  {kFxtLocalData, "LOCALDATA"}};
// Their order in window 0 of a full chart (SIGN only with the signal-marks switch).
const BYTE kWindow0BuiltIns[] = {kFxtGbbq, kFxtGgbw, kFxtFc, kFxtThunder, kFxtDsdiv, kFxtCjmx,
                                 kFxtLocalData};

const char* BuiltInName(int kind) {
  for (const BuiltIn& b : kBuiltIns)
    if (b.kind == kind) return b.name;
  return nullptr;
}

// The layer slot of a built-in mark kind: 31 to 34 are 0 to 3, 36 to 39 are 4 to 7; -1 else.
int MineSlot(int kind) {
  if (!CInfoMine::IsMineKind(kind)) return -1;
  return kind < 35 ? kind - 31 : kind - 32;
}

// size includes the terminating zero and must be at least 1. A two-byte character that would not
// fit whole is dropped, so size 4 keeps one of two such characters; a null text gives an empty
// string.
void CopyName(char* out, size_t size, const char* text) {
  size_t n = 0;
  while (text && text[n] && n + 1 < size) {
    size_t len = QelIsLeadByte((unsigned char)text[n]) && text[n + 1] ? 2 : 1;
    if (n + len > size - 1) break;
    n += len;
  }
  if (n) std::memcpy(out, text, n);
  out[n] = 0;
}

bool IsCompact(int kind) { return kind == 101 || kind == 120 || kind == 122; }

}  // namespace

LRESULT CFxtChart::SendToView(UINT msg, WPARAM wparam, LPARAM lparam) {
  return m_pView && m_pView->GetSafeHwnd() ? m_pView->SendMessage(msg, wparam, lparam) : 0;
}

bool FxtIsInvalid(float v) { return VandelIsInvalid(v); }

bool FxtIsPlaceholder(const BarRecord& b) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&b);
  for (size_t i = 0; i < sizeof b; ++i)
    if (p[i] != 0x7A) return false;
  return true;
}

int FindFxtSpecialChart(const char* name) {
  for (int i = 0; name && i < kSpecialChartCount; ++i)
    if (strcasecmp(kSpecialCharts[i], name) == 0) return i;
  return -1;
}

CFxtChart::CFxtChart(const UnitCreateInfo* info, BOOL independent, BOOL multiSecurity,
                     float* barWidths)
    : CUnitBase(info) {
  m_bIndependent = independent ? 1 : 0;
  m_bMultiSecurity = multiSecurity ? 1 : 0;
  m_pBarWidths = barWidths;
  // The pointer to barWidths is kept for the destructor, which writes the step back to the same
  // slot, so the array must outlive the chart.
  if (barWidths && m_nSlot >= 0 && m_nSlot < kMaxUnits) m_dKeptStep = barWidths[m_nSlot];
  m_nReserve = CreationMode() ? 4320 : 720;
  if (g_pCalcInterface) m_pCalc = g_pCalcInterface->NewOneCalc(0, 0);
  for (int& e : m_StockList) e = -1;

  SetDisplayMode(0);
  m_nTitleHeight = m_nRowHeight;
  LoadWindowSplit();
  InitBarCount();

  const UserSettingsRec& s = UserSettings;
  // The class indexes the settings tables, hence the clamp. AddExtraIndicators and the destructor
  // index by m_nLayoutClass too, so changing it also changes the group under which the names are
  // stored at the end.
  const int cls = std::clamp(GetSecurityClassCode(GetCurGpIndex()), 0, kSecurityGroups - 1);
  m_nLayoutClass = cls;
  char(*names)[kFxtNameSize] = Names();
  CopyName(names[0], kFxtNameSize, s.FirstChartZb[cls]);
  // The name of window 0 has a table of its own, so window j reads entry j - 1 of the other; the
  // destructor writes them back with the same shift.
  for (int j = 1; j < kFxtWindowNames; ++j) CopyName(names[j], kFxtNameSize, s.FavUseZb[cls][j - 1]);
  if (KindCode() != 120 && !m_bIndependent) SetExpertAndColorK(s.LastKLine[cls], s.LastExp[cls]);
  m_bMainShown = s.DrawMainZb ? 1 : 0;
  m_nPeriod = s.LastUsePeriod ? s.LastPeriod : s.DefaultPeriod;
  if (FindPeriodIndex(m_nPeriod, FALSE) < 0) m_nPeriod = kPeriodDay;
  m_nPeriodIndex = FindPeriodIndex(m_nPeriod, FALSE);
  m_byBasePeriod = (BYTE)m_nPeriod;

  m_nWanted = m_nRequested + 3;
  m_nShown = m_nRequested;
  const int kind = KindCode();
  if (kind == 101 || kind == 122) {
    m_nWindows = 2;
    m_fSplit[1] = 0.75f;
    m_fSplit[2] = 1.0f;
    if (kind == 122) {
      m_nWanted = 41;
      m_nShown = 38;
      SetDisplayMode(1);
    }
    AddIndicatorByName(0, "STANDK");
    if (m_bMainShown) AddIndicatorByName(0, names[0]);
    AddIndicatorByName(1, names[1]);
  } else if (kind == 120) {
    m_nWindows = 2;
    AddIndicatorByName(0, "STANDK");
    AddIndicatorByName(1, "VOL");
  } else {
    // A setting of 19 or less leaves the shown count taken from InitBarCount; a larger one
    // replaces it, up to MaxKeptBars.
    int fixed = m_bIndependent ? s.InitKNum2 : s.InitKNum;
    if (fixed > 19) m_nShown = std::min(fixed, MaxKeptBars());
    m_nWindows = (SHORT)std::clamp(s.ZBWINNUM[cls], 1, kFxtWindowNames);
    BuildStandardWindows();
  }
  m_nSelWindow = (SHORT)(m_nWindows - 1);
  // The band's switch bars, children of the view (the compact kinds have none).
  if (!IsCompact(kind)) CreateBand(m_pView, m_pView);
}

CFxtChart::~CFxtChart() {
  delete m_pTipCtrl;
  FreeWavePools();
  UserSettingsRec& s = UserSettings;
  // Compact and independent charts, and a chart without a security, leave the stored names and
  // period as they are.
  if (!IsCompact(m_nStyle) && !m_bIndependent && m_nGpIndex >= 0) {
    const int cls = m_nLayoutClass;
    CopyName(s.FirstChartZb[cls], kZbNameSize, m_szNames[0]);
    for (int j = 1; j < kFxtWindowNames; ++j) CopyName(s.FavUseZb[cls][j - 1], kZbNameSize, m_szNames[j]);
    s.LastPeriod = m_byBasePeriod;
  }
  if (m_pBarWidths && m_nSlot >= 0 && m_nSlot < kMaxUnits)
    m_pBarWidths[m_nSlot] = static_cast<float>(m_dKeptStep);
  CloseDataWindow();
  FreeIndicators();
  if (!m_bIndependent && m_nSlot == 0) SaveBarCount();
  g_FxtShared.nUntimedMode = m_nUntimedMode;
  g_FxtShared.nTabMode = m_nTabMode;
  if (g_pCalcInterface && m_pCalc) g_pCalcInterface->DelOneCalc(&m_pCalc);
}

void CFxtChart::SetDisplayMode(int mode) {
  // Mode 1 has neither tabs nor band, mode 2 keeps the band without the tabs, and any other mode
  // has both.
  m_bTabs = mode == 1 || mode == 2 ? 0 : 1;
  m_nBand = mode == 1 ? 0 : kFxtBandWidth;
}

void CFxtChart::SetExpertAndColorK(const char* colorK, const char* expert) {
  CMainCalcInterface* e = g_pCalcInterface;
  // A null or empty name, or a missing calculation engine, clears the selection, and
  // GetExpertAndColorK then reports an empty name.
  m_pColorK = colorK && *colorK && e ? e->GetIndexInfo(kFxtColorK, colorK) : nullptr;
  m_pExpert = expert && *expert && e ? e->GetIndexInfo(kFxtExpert, expert) : nullptr;
}

void CFxtChart::GetExpertAndColorK(char* colorK, char* expert) const {
  if (colorK) CopyName(colorK, kFxtNameSize, m_pColorK ? m_pColorK->acName : "");
  if (expert) CopyName(expert, kFxtNameSize, m_pExpert ? m_pExpert->acName : "");
}

void CFxtChart::InitBarCount() {
  int n = g_FxtShared.nLayoutBars > 0 ? g_FxtShared.nLayoutBars : g_FxtShared.nDefaultBars;
  m_nRequested = std::min(n, MaxKeptBars());
  m_nUntimedMode = g_FxtShared.nUntimedMode;
  m_nTabMode = g_FxtShared.nTabMode;
}

void CFxtChart::SaveBarCount() {
  // A count of 0 or 1 is not stored, and a small one is raised to 20, so 12 bars shown are kept as
  // 20.
  if (m_nShown > 1) g_FxtShared.nDefaultBars = std::min(std::max(m_nShown, 20), MaxKeptBars());
}

BOOL CFxtChart::LoadWindowSplit() {
  ApplySplitTable(g_fFxtSplit);
  return g_fFxtSplit[0] >= 0.0001f;
}

void CFxtChart::SaveWindowSplit() { std::memcpy(g_fFxtSplit, m_fSplit, sizeof m_fSplit); }

void CFxtChart::AppendToList(FxtIndicator* ind) {
  // A K-line goes to the head unless one is already there, so the chart's own K-line stays first
  // and overlays go behind it. SetSecurity and LoadTail rely on this when they use the head's
  // security and bar copy. The list takes over the indicator passed in.
  if (ind->kind == kFxtKLine && (!m_pIndicators || m_pIndicators->kind != kFxtKLine)) {
    ind->next = m_pIndicators;
    m_pIndicators = ind;
    return;
  }
  FxtIndicator** at = &m_pIndicators;
  while (*at) at = &(*at)->next;
  *at = ind;
}

CInfoMine* CFxtChart::MineLayer(int kind) const {
  const int slot = MineSlot(kind);
  return slot >= 0 ? m_pMines[slot].get() : nullptr;
}

void CFxtChart::BuildMineMarks() {
  // dates runs parallel to m_RawBars, so a position in it is a bar index for the layers. LoadTail
  // calls this after the bars change, since marks built earlier would refer to the old positions.
  std::vector<LONG> dates(m_RawBars.size());
  const bool day = IsDayPeriod(m_nPeriod);
  for (size_t i = 0; i < m_RawBars.size(); ++i)
    dates[i] = day ? m_RawBars[i].lDate : UnpackBarDate(m_RawBars[i].t.wDate);
  for (auto& layer : m_pMines)
    if (layer && layer->Kind() != kFxtThunder)
      layer->BuildMarks(m_pStock, static_cast<int>(dates.size()), dates.data());
}

// The new indicator joins the list but no window; the caller places it with PlaceIndicator. Null
// comes back when the engine gives no formula for the kind and number, and then nothing has been
// added.
FxtIndicator* CFxtChart::CreateIndicator(int kind, int number, int security) {
  FxtIndicator* ind = new FxtIndicator;
  ind->kind = (BYTE)kind;
  ind->number = number;
  ind->security = security;
  ind->period = (BYTE)m_nPeriod;
  if (const char* name = BuiltInName(kind)) {
    CopyName(ind->name, sizeof ind->name, name);
    // A layer is made only when its slot is empty, so a second indicator of the same kind shares
    // the existing one.
    if (const int slot = MineSlot(kind); slot >= 0 && !m_pMines[slot])
      m_pMines[slot] = std::make_unique<CInfoMine>(kind, this);
  } else if (kind == kFxtKLine) {
    // The first K-line in an empty list is never an overlay. A later one is when overlay mode is
    // active or it names another security: with the chart on 5, security 8 gives OVERLAPK and
    // raises m_nOverlays.
    bool overlay = m_pIndicators && (m_bOverlayActive || (security >= 0 && security != m_nGpIndex));
    CopyName(ind->name, sizeof ind->name, overlay ? "OVERLAPK" : "STANDK");
    ind->outputs = 1;
    ind->flags = kFxtFlagKLine;
    if (overlay) ++m_nOverlays;
  } else if (kind == kFxtSpecial && number >= 0 && number < kSpecialChartCount) {
    CopyName(ind->name, sizeof ind->name, kSpecialCharts[number]);
    ind->outputs = 1;
  } else {
    // The range test comes before the narrowing to BYTE, which could otherwise turn an outside
    // kind into a valid one: 256 would become 0.
    const tag_INDEXINFO* info =
        kind >= 0 && kind <= 3 && g_pCalcInterface ? g_pCalcInterface->GetIndexInfo((BYTE)kind, number)
                                                   : nullptr;
    if (!info) {
      delete ind;
      return nullptr;
    }
    CopyName(ind->name, sizeof ind->name, info->acName);
    ind->outputs = info->nLineNum;
    ind->flags = info->dwDrawFlags | (info->dwFlags & (kFxtFlagBarByBar | kFxtFlagSwitch2));
    if (kind == kFxtExpert || kind == kFxtColorK) {
      (kind == kFxtExpert ? m_pExpert : m_pColorK) = info;
      char hint[160];
      std::snprintf(hint, sizeof hint, kind == kFxtExpert ? "专家系统:%s\r\n%s" : "五彩K线:%s\r\n%s",
                    info->acName, info->acDesc);
      CopyName(m_szHint, sizeof m_szHint, hint);
      m_bHint = 1;
    }
  }
  AppendToList(ind);
  return ind;
}

void CFxtChart::BuildStandardWindows() {
  char(*names)[kFxtNameSize] = Names();
  // STANDK is created first so that it becomes the head of the list. The calls that follow also
  // fix the slot order in window 0: K-line, main indicator, then the mark layers.
  AddIndicatorByName(0, "STANDK");
  // A global index as the program's current security (the active view's, else the chart's
  // own) keeps the main-chart indicator out.
  const int current = GetCurGpIndex();
  const StockInfo* shown =
      current >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(current) : m_pStock;
  if (m_bMainShown && !(shown && IsHgOrGlobalIndex(shown))) AddIndicatorByName(0, names[0]);
  // Each layer takes the slot after the last used one. Once the window's slots are full
  // PlaceIndicator does nothing, while the indicator itself stays in the chart's list.
  for (BYTE k : kWindow0BuiltIns) PlaceIndicator(0, m_Win[0].count, CreateIndicator(k, 0, -1));
  if (SignalMarksSwitch) PlaceIndicator(0, m_Win[0].count, CreateIndicator(kFxtSign, 0, -1));
  for (int j = 1; j < m_nWindows; ++j) AddIndicatorByName(j, names[j]);
  if (!m_bIndependent) AddExtraIndicators();
}

void CFxtChart::GetIndicatorLayout(FxtLayoutRecord* rec) const {
  if (!rec) return;
  std::memset(rec, 0, sizeof *rec);
  const int windows = std::min<int>(m_nWindows, kFxtLayoutWindows);
  for (int w = 0; w < windows; ++w) {
    const FxtWindow& win = m_Win[w];
    for (int i = 0; i < win.count; ++i) {
      const FxtIndicator* ind = win.ind[i];
      // K-lines and marks are passed over, so the window's first technical or special indicator
      // gives the name. A window without one keeps an empty name, which SetIndicatorSlot reads for
      // window 0 as no main indicator.
      if (ind && (ind->kind == kFxtTechnical || ind->kind == kFxtSpecial)) {
        CopyName(rec->names[w], sizeof rec->names[w], ind->name);
        break;
      }
    }
  }
  rec->windows = (SHORT)windows;
  rec->period = (SHORT)m_nPeriod;
}

void CFxtChart::SetIndicatorSlot(const FxtLayoutRecord& rec, BOOL fromLayout) {
  const int windows = rec.windows;
  if (windows < 1 || windows > kFxtLayoutWindows) return;
  char(*names)[kFxtNameSize] = Names();
  char first[32];
  std::memcpy(first, rec.names[0], sizeof first);
  first[31] = 0;
  if (first[0] && m_pStock) {
    CopyName(names[0], kFxtNameSize, first);
    m_bMainShown = 1;
  } else {
    m_bMainShown = 0;
  }
  for (int w = 1; w < windows; ++w) {
    char name[32];
    std::memcpy(name, rec.names[w], sizeof name);
    name[31] = 0;
    // An empty name is stored as it is; the rebuild below then gives the window its default, KDJ
    // for window 1 and VOL for later ones.
    CopyName(names[w], kFxtNameSize, name);
  }
  m_nWindows = (SHORT)std::max(windows, 1);
  if (fromLayout) {
    const int period = rec.period;
    // The record's period is taken only while m_nTemplate[0] is negative and when the period table
    // knows it; otherwise the chart keeps its own.
    if (m_nTemplate[0] < 0 && FindPeriodIndex(period, FALSE) >= 0) {
      m_nPeriod = period;
      m_nPeriodIndex = FindPeriodIndex(period, FALSE);
      m_byBasePeriod = (BYTE)period;
    }
  }
  // The windows built again from the new names (the unit's rebuild of message 1157).
  FreeIndicators();
  BuildStandardWindows();
  m_nSelWindow = (SHORT)(m_nWindows - 1);
  if (m_nLoaded > 0) {
    ResizeIndicators(m_nLoaded);
    CalcAllIndicators(0);
  }
  m_bNeedLayout = m_bNeedRecalc = 1;
  SetRect(m_rcLocal);
}

FxtIndicator* CFxtChart::AddIndicatorByName(int window, const char* name) {
  if (window < 0 || window >= kFxtMaxWindows) return nullptr;
  // Technical formulas are searched before the special charts, so a formula that shares a special
  // chart's name wins. A null or empty name finds nothing.
  auto byName = [this](const char* n) -> FxtIndicator* {
    if (!n || !*n) return nullptr;
    if (strcasecmp(n, "STANDK") == 0) return CreateIndicator(kFxtKLine, 0, m_nGpIndex);
    int no = g_pCalcInterface ? g_pCalcInterface->GetIndexNo(kFxtTechnical, n) : -1;
    if (no >= 0) return CreateIndicator(kFxtTechnical, no, m_nGpIndex);
    int special = FindFxtSpecialChart(n);
    return special >= 0 ? CreateIndicator(kFxtSpecial, special, m_nGpIndex) : nullptr;
  };
  FxtIndicator* ind = byName(name);
  if (!ind) {
    const char* fallback = window == 0 ? "MA" : window == 1 ? "KDJ" : "VOL";
    // The default is written back to the chart's names, so later rebuilds and the settings stored
    // by the destructor carry MA rather than the name that was not found.
    if (window == 0) CopyName(Names()[0], kFxtNameSize, "MA");
    ind = byName(fallback);
  }
  if (ind) PlaceIndicator(window, m_Win[window].count, ind);
  return ind;
}

void CFxtChart::PlaceIndicator(int window, int slot, FxtIndicator* ind) {
  // A null indicator is ignored, which lets callers pass CreateIndicator's result without a test.
  // An indicator already in the slot is replaced there but stays in the list.
  if (!ind || window < 0 || window >= kFxtMaxWindows || slot < 0 || slot >= kFxtWindowSlots) return;
  FxtWindow& w = m_Win[window];
  w.ind[slot] = ind;
  if (w.count < slot + 1) w.count = (SHORT)(slot + 1);
}

void CFxtChart::AddExtraIndicators() {
  for (int w = 0; w < m_nWindows && w < kFxtExtraWindows; ++w) {
    // strtok_r writes zeros into the text it splits, so the shared list is copied first and stays
    // whole for other charts.
    char list[kFxtExtraSize];
    CopyName(list, sizeof list, g_FxtExtraList[m_nLayoutClass][w]);
    // Items from the second on: the list is "|name|name...".
    char* save = nullptr;
    // The text before the first bar is not used: "A|MACD|KDJ" gives MACD and KDJ, and a list
    // without a bar gives nothing. strtok_r also passes over empty items.
    char* item = std::strchr(list, '|');
    if (!item) continue;
    for (char* p = strtok_r(item + 1, "|", &save); p; p = strtok_r(nullptr, "|", &save)) {
      int no = g_pCalcInterface ? g_pCalcInterface->GetIndexNo(kFxtTechnical, p) : -1;
      FxtIndicator* ind = no >= 0 ? CreateIndicator(kFxtTechnical, no, m_nGpIndex) : nullptr;
      // Unlike AddIndicatorByName this has no default: a name found in neither place is skipped.
      if (!ind && FindFxtSpecialChart(p) >= 0)
        ind = CreateIndicator(kFxtSpecial, FindFxtSpecialChart(p), m_nGpIndex);
      if (ind) PlaceIndicator(w, m_Win[w].count, ind);
    }
  }
}

bool CFxtChart::IsMainFormula(const tag_INDEXINFO* info) const {
  return info && info->nKind == kFxtTechnical && (info->dwDrawFlags & (IDF_MAIN | IDF_MAIN2));
}

void CFxtChart::ShowBarTip() {
  CWnd* view = m_pView;
  // The control is made on first need; when that fails the pointer goes back to null and the next
  // call tries again.
  if (!m_pTipCtrl && view && view->GetSafeHwnd()) {
    m_pTipCtrl = new CTipCtrl;
    if (!m_pTipCtrl->CreateFor(view)) {
      delete m_pTipCtrl;
      m_pTipCtrl = nullptr;
    }
  }
  if (m_strTip == m_strTipShown) return;
  m_strTipShown = m_strTip;
  if (m_pTipCtrl && view && view->GetSafeHwnd()) m_pTipCtrl->UpdateText(view, m_strTipShown.c_str());
}
