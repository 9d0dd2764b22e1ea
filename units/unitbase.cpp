// CUnitBase: construction from UnitCreateInfo, the default unit procedure (rectangle, security,
// shown day) and the recomputation of the cached properties of the unit's security.
#include "units/unitbase.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/editions.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "comm/dsconnect.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dshelpers.h"
#include "datastore/sync/dstables.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/wnd.h"
#include "sectors/blocks/systemsectors.h"
#include "toolkit/hovertip.h"
#include "units/relatedtabs.h"
#include "units/unitmsg.h"

namespace {

// Keeps the state that units share through their base: the rectangle, the security and a cache of
// that security's properties. Messages enter through UnitProc; a new security goes to SetSecurity,
// which clears the cached flags and then runs ComputeHome or ComputeExtended by index range, both
// reading the program-wide g_pHqDataMgr. SetShownDay and AdjustNightMinute rely on the record,
// market side and time table left by that step, so the security has to be set before the day. The
// free functions at the end sort unit type numbers and look up a market's time offset.
constexpr int kFallbackSecurity = 14;   // a home index without a record shows this one
constexpr int kNoClass = 18;

bool CodeIs(const StockInfo* s, const char* code) { return std::strcmp(s->Code, code) == 0; }
bool CodeBegins(const StockInfo* s, const char* prefix) {
  return std::strncmp(s->Code, prefix, std::strlen(prefix)) == 0;
}
bool CodeIn(const StockInfo* s, std::initializer_list<const char*> codes) {
  for (const char* c : codes)
    if (CodeIs(s, c)) return true;
  return false;
}

// The index family of an index code.
int IndexFamily(const StockInfo* s) {
  // Only the code is compared, not the market, and a share can carry the same six digits as an
  // index; ComputeHome therefore asks only when m_bIndex is set. Two codes may share a family, as
  // 000300 and 399300 do.
  struct Family { const char* code; int family; };
  static const Family kFamilies[] = {
      {"999999", 0}, {"399001", 1}, {"399106", 2}, {"399300", 3}, {"000300", 3},
      {"399005", 4}, {"399006", 5}, {"000016", 6}, {"000905", 7}, {"399905", 7}};
  for (const Family& f : kFamilies)
    if (CodeIs(s, f.code)) return f.family;
  return -1;
}

// max(16, 3 x |height of font role 1| - 29).
int RowHeightFromFonts() {
  // The stored size may be negative, hence the absolute value. Size 15 gives 45 - 29 = 16, the
  // minimum; size 20 gives 31.
  int h = std::abs(UserSettings.FONTSIZE[0]);
  int row = 3 * h - 29;
  return row > 16 ? row : 16;
}

}  // namespace

CUnitBase::CUnitBase(const UnitCreateInfo* info) {
  if (!info) return;  // no caller does this; only the name is then set up
  m_pView = info->pView;
  m_nOwnerContext = info->nOwnerContext;
  m_nSlot = info->nSlot;
  m_pSlots = info->pSlots;
  m_nLayoutFamily = info->nLayoutFamily;
  m_nParam1 = info->nParam1;
  m_nParam2 = info->nParam2;
  m_nParam4 = info->nParam4;
  m_byPlugin = info->byPlugin;
  m_byPluginOption = info->byPluginOption;
  m_nStyle = info->nStyle;
  m_nRowHeight = RowHeightFromFonts();
}

// The view, slot table, stock record and time table are held as plain pointers and are not
// released here.
CUnitBase::~CUnitBase() = default;

void CUnitBase::OnDeactivate() {}

LRESULT CUnitBase::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmSetRect: {
      // The position is read as signed, so a unit may lie left of or above the view's origin:
      // 0xFFFF becomes -1. The size is read as unsigned.
      int x = static_cast<short>(LOWORD(wParam));
      int y = static_cast<short>(HIWORD(wParam));
      int w = LOWORD(lParam);
      int h = HIWORD(lParam);
      // PackUnitSize turns -1 into 0xFFFF, so one dimension of -1 is enough to make the unit 19 x
      // 19, whatever the other one is.
      if (w == 0xFFFF || h == 0xFFFF) w = h = 19;
      m_rcUnit.SetRect(x, y, x + w, y + h);
      m_rcLocal.SetRect(0, 0, w, h);
      return 1;
    }
    case kUmSetSecurity:
      SetSecurity(static_cast<int>(wParam));
      return 1;
    case kUmGetSecurity:
      return m_nGpIndex;
    case kUmSetShownDay:
      SetShownDay(static_cast<long>(wParam));
      return 1;
    case kUmGetShownDay:
      return m_lShownDay;
    default:
      return 0;
  }
}

// The sessions, m_pExtTime, m_bPlainShare and the shown day are left alone. Clearing
// m_bExtSecurity is what stops AdjustNightMinute from using a time table kept from an earlier
// extended security.
void CUnitBase::ClearProperties() {
  m_bLocalIndex = m_bLocal397 = m_bLocalExtern = 0;
  m_bIndex = 0;
  m_bMainIndex = m_bSectorIndex = m_bFourCodeSector = m_bTwoCodeSector = 0;
  m_bFiveIndex = m_b399001 = m_b999999 = 0;
  m_bBondClass = m_bClass13or2 = m_bClass3or14 = m_bClass12or1 = m_bAShareClass = 0;
  m_bEtf = m_bFundCodeA = m_bFundCodeB = m_bGradedFund = m_bFundClass = 0;
  m_bNonIndex = m_bOpeningGap = m_bListedFund = m_bConceptSector = 0;
  m_bHkStock = 0;
  for (int& f : m_bFutureLike) f = 0;
  m_bOtherKind = m_bMarketKind80 = m_bClassChar2345 = m_bSpecialMarketKind = 0;
  m_bHgOrGlobalIndex = m_bGlobalIndex = m_bIndexMarket = 0;
  m_bHs300 = m_bHgBond = m_bRzrq = m_bHgt = 0;
  m_byTfz2 = m_byTfz3 = 0;
  m_bHkIndexMark = 0;
  m_bExtSecurity = 0;
  for (int& f : m_bL2) f = 0;
  // Reset to -1 rather than 0, because 0 is the family of 999999.
  m_nIndexFamily = -1;
}

void CUnitBase::SetSecurity(int index) {
  if (g_pHoverTip) g_pHoverTip->Hide();
  m_nGpIndex = index;
  // Runs before the early returns below, so the flags cleared there never describe the previous
  // security when no record can be read.
  ClearProperties();
  if (index == -1 || index < 0) {
    m_nGpIndex = -1;
    m_pStock = nullptr;
    m_nMarket = 0;
    m_nDecimals = 2;
    m_nClassCode = kNoClass;
    return;
  }
  if (!g_pHqDataMgr) {
    m_pStock = nullptr;
    return;
  }
  if (index < kExtIndexBase)
    ComputeHome();
  else
    ComputeExtended();
}

void CUnitBase::ComputeHome() {
  CHqDataMgr* store = g_pHqDataMgr;
  m_pStock = store->GetStockByIndex(m_nGpIndex);
  if (!m_pStock) {
    // The index itself is replaced, so kUmGetSecurity then answers 14 and not the index that was
    // asked for.
    m_nGpIndex = kFallbackSecurity;
    m_pStock = store->GetStockByIndex(m_nGpIndex);
  }
  StockFlagRec* tfz = m_pStock ? store->GetTfzByIndex(m_nGpIndex) : nullptr;
  StockStatInfo* stat = m_pStock ? store->GetStatInfoByIndex(m_nGpIndex) : nullptr;
  // All three records must exist before anything is computed. On this return the flags stay
  // cleared even though m_pStock may be set, so a non-null m_pStock does not prove that the
  // properties were filled.
  if (!m_pStock || !tfz || !stat) return;
  const StockInfo* s = m_pStock;

  m_nMarket = store->GetMarket(s);
  m_nDecimals = GetPriceDecimals(s);
  m_nClassCode = GetSecurityClassCode(m_nGpIndex);
  m_bPlainShare = IsPlainShareClass(m_nMarket, s->Code) ? 1 : 0;
  m_bIndex = IsIndexStock(s) ? 1 : 0;
  m_bMainIndex = (m_bIndex && (IsMainIndex(s) || CodeBegins(s, "880"))) ? 1 : 0;
  m_bSectorIndex = IsSectorIndexCode(s->Code, TRUE) ? 1 : 0;
  m_bFourCodeSector =
      (m_bSectorIndex && CodeIn(s, {"880005", "880015", "880025", "880035"})) ? 1 : 0;
  m_bTwoCodeSector = CodeIn(s, {"880001", "880002"}) ? 1 : 0;
  m_bLocalIndex = IsLocalIndexCode(s) ? 1 : 0;
  m_bLocal397 = IsLocal397Code(s) ? 1 : 0;
  m_bLocalExtern = IsLocalExternCode(s) ? 1 : 0;
  if (m_bIndex) {
    m_bFiveIndex =
        (CodeIn(s, {"399300", "000300", "399903", "000903", "000905"}) || m_bSectorIndex) ? 1 : 0;
    m_b399001 = CodeIs(s, "399001") ? 1 : 0;
    m_b999999 = CodeIs(s, "999999") ? 1 : 0;
    m_nIndexFamily = IndexFamily(s);
  }
  short cls = GetStockClass(m_nMarket, s->Code);
  m_bBondClass = IsBondClass(cls) ? 1 : 0;
  m_bClass13or2 = (cls == 13 || cls == 2) ? 1 : 0;
  m_bClass3or14 = (cls == 3 || cls == 14) ? 1 : 0;
  m_bClass12or1 = (cls == 12 || cls == 1) ? 1 : 0;
  m_bAShareClass = (cls == 0 || cls == 8 || cls == 9 || cls == 11) ? 1 : 0;
  m_bEtf = IsEtfCode(s) ? 1 : 0;
  m_bFundCodeA = (CodeBegins(s, "159") || CodeBegins(s, "16")) ? 1 : 0;
  // 510050 passes, 500001 does not.
  m_bFundCodeB = (s->Code[0] == '5' && s->Code[1] != '0') ? 1 : 0;
  m_bGradedFund = IsGradedFund(s) ? 1 : 0;
  // Takes what the two code tests leave over, so it must follow them: a class 6 security with code
  // 160105 sets m_bFundCodeA and not this flag.
  m_bFundClass = ((cls == 6 || cls == 17) && !m_bFundCodeA && !m_bFundCodeB) ? 1 : 0;
  m_bNonIndex = m_bIndex ? 0 : 1;
  CurrQuote q{};
  // A name starting with N, the exchanges' mark for a newly listed share, counts as a gap without
  // asking for a quote.
  bool gap = s->Name[0] == 'N';
  if (!gap && s->fPrevClose > 0.0001f && store->GetCurrQuote(s, &q, nullptr, nullptr))
    gap = q.fOpen > 0.1f && std::fabs(q.fOpen - q.fPrevClose) > 0.11f * q.fPrevClose;
  m_bOpeningGap = gap ? 1 : 0;
  // Both home markets trade 09:30-11:30 and 13:00-15:00; the two pairs after them are empty.
  static const WORD kHome[4][2] = {{570, 690}, {780, 900}, {900, 900}, {900, 900}};
  std::memcpy(m_Sessions, kHome, sizeof m_Sessions);
  SessionTable t{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) t.sTime[i][j] = static_cast<short>(m_Sessions[i][j]);
  m_nSessionMinutes = GetTotalTradeMinutes(t);
  m_bListedFund = IsListedFundCode(s) ? 1 : 0;
  m_bL2[0] = IsLevel2Gp(s);
  m_bL2[1] = IsLevel2Gp3(s);
  m_bL2[2] = IsLevel2Gp4(s);
  // The sectors' cached lists.
  m_bHs300 = IsFeatureListMember("沪深300", m_nGpIndex) ? 1 : 0;
  m_bHgBond = IsFeatureListMember("合格投资者债券", m_nGpIndex) ? 1 : 0;
  m_bRzrq = IsFeatureListMember("融资融券", m_nGpIndex) ? 1 : 0;
  m_bHgt = IsFeatureListMember("沪港通SH", m_nGpIndex) ? 1 : 0;
  m_byTfz2 = tfz->Flag[2];
  m_bConceptSector = CodeBegins(s, "880") && IsConceptBlockIndex(s->Code) ? 1 : 0;
}

void CUnitBase::ComputeExtended() {
  CHqDataMgr* store = g_pHqDataMgr;
  // While the flag is 0, each extended security set in this unit calls ConnectDsHost. The result
  // starts at 1, so only a call that sets it to 0 ends the attempts.
  if (!m_bDsPromptDone) {
    int result = 1;
    ConnectDsHost(0, &result, 0);
    if (result == 0) m_bDsPromptDone = 1;
  }
  m_pStock = store->GetExtStockInternal(m_nGpIndex);
  StockFlagRec* tfz = m_pStock ? store->GetTfzByIndex(m_nGpIndex) : nullptr;
  if (!m_pStock || !tfz) return;
  const StockInfo* s = m_pStock;
  const int type = s->nType;
  m_nMarket = s->nMarket;
  m_nDecimals = GetPriceDecimals(s);
  m_nClassCode = GetSecurityClassCode(m_nGpIndex);
  m_bPlainShare = 1;
  m_bExtSecurity = 1;
  m_bNonIndex =
      ((type == 3 && m_nMarket != 42) || type == 12 || type == 2 || type == 1) ? 1 : 0;
  m_pExtTime = store->GetExtTimeTable(static_cast<short>(s->wTimeSlot));
  // Zeroed first, so a security without a time table gets four empty sessions instead of those of
  // the previous security.
  WORD sessions[4][2] = {};
  if (m_pExtTime) ExtTimeToSessions(m_pExtTime, sessions);
  std::memcpy(m_Sessions, sessions, sizeof m_Sessions);
  SessionTable t{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) t.sTime[i][j] = static_cast<short>(m_Sessions[i][j]);
  m_nSessionMinutes = GetTotalTradeMinutes(t);
  m_bL2[0] = IsLevel2Gp(s);
  m_bL2[1] = IsLevel2Gp3(s);
  m_bL2[2] = IsLevel2Gp4(s);
  m_byTfz3 = tfz->Flag[3];
  m_byTfz2 = tfz->Flag[2];
  m_bHkIndexMark = (tfz->Flag[4] != 0 || CodeIs(s, "HSI") || CodeIs(s, "HZ5014")) ? 1 : 0;
  m_bHkStock = (IsHkStock(s) || m_nMarket == 62) ? 1 : 0;
  // Excludes a security from the first two future-like flags only. With type 12 in market 42,
  // entries 0 and 1 are 0 while 4 and 5 are 1.
  const bool homeLike = IsMarket23to26(m_nMarket) || m_nMarket == 42 || IsMarket76(m_nMarket);
  m_bFutureLike[0] = ((type == 3 || type == 12) && !homeLike) ? 1 : 0;
  m_bFutureLike[1] = (m_bFutureLike[0] && g_DZVerType == 0) ? 1 : 0;
  m_bFutureLike[2] = (type == 3 && IsFuturesStock(s, TRUE)) ? 1 : 0;
  m_bFutureLike[3] = (g_HasTL && (IsFuturesContractCode(s) || m_nMarket == 61)) ? 1 : 0;
  m_bFutureLike[4] = m_bFutureLike[5] = type == 12 ? 1 : 0;
  // Type 5 counts only outside the Hong Kong stocks, so m_bHkStock has to be computed before this.
  m_bOtherKind = ((type == 5 && !m_bHkStock) || type == 8 || type == 9 || type == 10 || type == 11)
                     ? 1 : 0;
  m_bMarketKind80 = IsMarketKind80(m_nMarket) ? 1 : 0;
  m_bClassChar2345 = IsClassChar2345(m_nMarket) ? 1 : 0;
  m_bSpecialMarketKind = IsSpecialMarketKind(m_nMarket, FALSE, FALSE) ? 1 : 0;
  m_bHgOrGlobalIndex = IsHgOrGlobalIndex(s) ? 1 : 0;
  m_bGlobalIndex = IsGlobalIndexStock(s) ? 1 : 0;
  m_bIndexMarket = IsIndexMarketStock(s) ? 1 : 0;
}

void CUnitBase::SetShownDay(long day) {
  // Stored before the checks, so without a record the day is kept as given. A day that proves to
  // be the current one is then turned into 0, the value the rest of the unit reads as current.
  m_lShownDay = day;
  if (!m_pStock || !g_pHqDataMgr) return;
  if (!m_bExtSecurity) {
    if (day == g_lCodeTableDate) m_lShownDay = 0;
    return;
  }
  CurrQuote q{};
  ExtQuoteInfo ext{};
  // An extended security takes its current day from its own quote, not from g_lCodeTableDate. A
  // quote with a previous close of zero is not accepted as proof of the day.
  if (g_pHqDataMgr->GetCurrQuote(m_pStock, &q, nullptr, &ext) && ext.lTradeDate == day &&
      q.fPrevClose > 0.00009f)
    m_lShownDay = 0;
}

BOOL CUnitBase::IsServerOnline() const {
  // With no security set the index is -1, which reads the home host's entry.
  return g_bHostOnline[m_nGpIndex >= kExtIndexBase ? 1 : 0] ? TRUE : FALSE;
}

int CUnitBase::GetScaledHeight() const {
  // Stays 0 when there is no main window, which gives the smallest results: 45 for a custom
  // layout, 15 for a fixed view.
  int h = 0;
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd()) {
    CRect r;
    app->m_pMainWnd->GetWindowRect(&r);
    h = r.Height();
  }
  if (m_nLayoutFamily == 1) return h <= 800 ? 45 : (h <= 950 ? 60 : 90);
  if (h < 650) return 15;
  int v = m_bL2[0] ? 30 : 20;
  // The steps add up: a window 1000 high gives 30 + 15 + 30 = 75 when m_bL2[0] is set and 65
  // otherwise.
  if (h > 800) v += 15;
  if (h > 950) v += 30;
  return v;
}

int CUnitBase::AdjustNightMinute(int minute) const {
  // Applies only when the trading day runs past midnight. With wDayStart 1080 and wDayEnd 1590,
  // minute 90 (01:30) becomes 1530, while minute 1200 is not below the start and stays.
  if (m_bExtSecurity && m_pExtTime && m_pExtTime->wDayEnd > 1440 &&
      minute < m_pExtTime->wDayStart)
    return minute + 1440;
  return minute;
}

int GetExtMarketTimeOffset(int market) {
  // A market without a slot gives 0, the same answer as a market whose offset is 0, so callers
  // cannot tell the two apart.
  if (GetExtMarketSlot(market) < 0) return 0;
  const DsMarketInfo* m = GetExtMarketInfo(market);
  return m ? m->nTimeOffset : 0;
}

int IsWebUnitType(int type) {
  // Type 55 is not in the list although its neighbours are. No number here is also accepted by
  // IsHostedUnitType, so a type belongs to at most one of the two groups.
  switch (type) {
    case 17: case 52: case 53: case 54: case 56: case 57: case 58: return 1;
    default: return 0;
  }
}

int IsHostedUnitType(int type) {
  switch (type) {
    case 24: case 25: case 28: case 49: case 59: case 61: case 62: case 70: return 1;
    default: return type >= 100 && type <= 139 ? 1 : 0;
  }
}
