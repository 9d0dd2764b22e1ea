// CUnitBase, the base of every unit, with UnitCreateInfo (what every unit constructor takes), the
// cached properties of the unit's security and the small helpers of the base.
#pragma once

#include <string>

#include "platform/gdi/geometry.h"
#include "platform/win/winuser.h"
#include "platform/win/wintypes.h"

// Training mode (set by the training module through the formula engine's commands) and the
// K-line sandbox, program-wide (kept by the unit views).
extern int g_bTrainingMode;
extern int g_bSandboxRunning;

class CWnd;
class CUnitBase;
struct StockInfo;
struct StockTimeInfo;

constexpr int kMaxUnits = 80;
constexpr int kMaxOverlaySecurities = 16;   // what GetOverlaySecurities gives at most

// The slot table of a view: the unit count followed by the unit pointers.
struct UnitSlotTable {
  short nCount = 0;
  CUnitBase* pUnit[kMaxUnits] = {};
};

// What the views' factories pass to a unit constructor, in field order.
struct UnitCreateInfo {
  CWnd* pView = nullptr;          // the view that hosts the unit
  int nOwnerContext = 0;          // screen code (fixed views) or layout value (custom layouts)
  UnitSlotTable* pSlots = nullptr;
  int nSlot = 0;                  // 0..79
  int nUnitType = 0;              // read by the factories and the container unit, not copied
  int nStyle = 0;
  int nLayoutFamily = 0;          // 1 custom layout view, 0 fixed composite view
  int nParam1 = 0;
  int nParam2 = 0;
  int nParam3 = 0;                // not copied by the base
  int nParam4 = 0;                // fixed views: 1 in the special screen mode
  BYTE byPlugin = 0;              // 1 for plug-in module kinds 100 to 138
  BYTE byPluginOption = 0;
};

// What a list unit (the quote grid) answers the views that hold it.
class IListUnit {
 public:
  // Its rows' securities, at most `max`; the number written.
  virtual int GetList(int* out, int max) const = 0;
  // The row after (forward) or before the security, -1 when there is none.
  virtual int NextSecurity(int security, BOOL forward) const = 0;
  // The list shown: its type (GPType) and code or sector (BlockFlag).
  virtual void GetListSource(int* type, int* code) const = 0;
  // Loads the list of the type and code afresh (keepSort: the list shown, with its sort kept).
  virtual void LoadList(int type, int code, BOOL keepSort) = 0;
  // The layout's sort mode (0 none, 1..5 the rankings) and row-selection mode (0 select,
  // 1 no selection, 2 select and link) for the next list loaded.
  virtual void SetLayoutModes(int sortMode, int rowMode) = 0;
  // Hides (or shows again) the list's category bar.
  virtual void SetSwitchBarHidden(BOOL hidden) = 0;
  // The layout's extended-market group (1 the first of the group table) on the category bar.
  virtual void SelectExtGroup(int which) { (void)which; }
  // The point (view coordinates) lies on a data row.
  virtual BOOL HitRow(int x, int y) const = 0;
  // The security index of the paired listing when the point lies on the columns of the other
  // listing of a dual list and the row's security has one, else -1.
  virtual int PairedAt(int x, int y, int security) const {
    (void)x;
    (void)y;
    (void)security;
    return -1;
  }

 protected:
  ~IListUnit() = default;
};

class CUnitBase {
 public:
  explicit CUnitBase(const UnitCreateInfo* info);
  virtual ~CUnitBase();
  CUnitBase(const CUnitBase&) = delete;
  CUnitBase& operator=(const CUnitBase&) = delete;

  // Nonzero when the message was handled; for the query messages the value asked for.
  virtual LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The view deactivated, or another unit became active; the base does nothing.
  virtual void OnDeactivate();
  // The unit as a list unit, null when it holds no list.
  virtual IListUnit* AsListUnit() { return nullptr; }
  // The unit's own hit test of a click that links its security (view coordinates): TRUE on a
  // row; units without rows take every point.
  virtual BOOL HitsRowArea(int x, int y) const {
    (void)x;
    (void)y;
    return TRUE;
  }
  // The analysis period of a K-line unit (its index into the period table); -1 for the others.
  virtual int GetPeriodIndex() const { return -1; }
  // An intraday chart that has not yet asked for its minute data answers FALSE.
  virtual BOOL HasRequestedData() const { return TRUE; }
  // A K-line chart whose bars are still being requested answers TRUE.
  virtual BOOL IsLoadingData() const { return FALSE; }
  // A chart's other securities beside its own (intraday: its overlays; K-line: the securities of
  // its indicators), at most max into out; the count.
  virtual int GetOverlaySecurities(int* out, int max) const {
    (void)out;
    (void)max;
    return 0;
  }
  // A message of the view for the unit's tooltip controls (their relay); the base keeps none.
  virtual void RelayTipEvent(MSG* msg) { (void)msg; }

  // The host serving the unit's security is connected (quote host for home securities).
  BOOL IsServerOnline() const;
  // A default height from the main window's height (custom layouts and fixed views differ).
  int GetScaledHeight() const;
  // A night minute of an extended market moved past midnight (+1440) where its day needs it.
  int AdjustNightMinute(int minute) const;

  const CRect& GetRect() const { return m_rcUnit; }
  const CRect& GetLocalRect() const { return m_rcLocal; }
  CWnd* GetView() const { return m_pView; }
  int GetSlot() const { return m_nSlot; }
  int GetStyle() const { return m_nStyle; }
  int GetLayoutFamily() const { return m_nLayoutFamily; }
  int GetSecurity() const { return m_nGpIndex; }
  const StockInfo* GetStock() const { return m_pStock; }
  int GetRowHeight() const { return m_nRowHeight; }

 protected:
  // Message 5084: the security and every cached property.
  void SetSecurity(int index);
  // Message 5095: the shown day (0 = the current day).
  void SetShownDay(long day);

 public:
  // ---- Fields in their declared order.
  CRect m_rcUnit;                 // in view client coordinates
  CWnd* m_pView = nullptr;
  int m_nOwnerContext = 0;
  int m_nSlot = 0;
  UnitSlotTable* m_pSlots = nullptr;
  int m_nLayoutFamily = 0;
  int m_nParam1 = 0, m_nParam2 = 0, m_nParam4 = 0;
  BYTE m_byPlugin = 0, m_byPluginOption = 0;
  int m_nStyle = 0;
  CRect m_rcLocal;                // (0, 0, width, height)
  int m_nGpIndex = -1;
  StockInfo* m_pStock = nullptr;
  int m_bPlainShare = 1;
  short m_nMarket = 0;
  int m_nDecimals = 2;
  int m_bLocalIndex = 0, m_bLocal397 = 0, m_bLocalExtern = 0;
  int m_bIndex = 0;
  int m_nClassCode = 18;
  // Cached security properties (all 0 after 5084 unless the security's branch sets them).
  int m_bMainIndex = 0, m_bSectorIndex = 0, m_bFourCodeSector = 0, m_bTwoCodeSector = 0;
  int m_bFiveIndex = 0, m_b399001 = 0, m_b999999 = 0;
  int m_bBondClass = 0, m_bClass13or2 = 0, m_bClass3or14 = 0, m_bClass12or1 = 0, m_bAShareClass = 0;
  int m_bEtf = 0, m_bFundCodeA = 0, m_bFundCodeB = 0, m_bGradedFund = 0, m_bFundClass = 0;
  int m_bNonIndex = 0, m_bOpeningGap = 0, m_bListedFund = 0, m_bConceptSector = 0;
  int m_bHkStock = 0;
  int m_bFutureLike[6] = {};      // (a) to (f)
  int m_bOtherKind = 0, m_bMarketKind80 = 0, m_bClassChar2345 = 0, m_bSpecialMarketKind = 0;
  int m_bHgOrGlobalIndex = 0, m_bGlobalIndex = 0, m_bIndexMarket = 0;
  long m_lShownDay = 0;           // the trading day shown, 0 = the current day
  // Side-record bytes: four memberships, then bytes of the 5-byte per-security record.
  int m_bHs300 = 0, m_bHgBond = 0, m_bRzrq = 0, m_bHgt = 0;
  BYTE m_byTfz2 = 0, m_byTfz3 = 0;
  int m_bHkIndexMark = 0;         // extended: byte 4 nonzero, or "HSI" / "HZ5014"
  int m_bExtSecurity = 0;
  WORD m_Sessions[4][2] = {};     // (open, close) minutes after midnight
  int m_nSessionMinutes = 0;
  StockTimeInfo* m_pExtTime = nullptr;
  int m_nRowHeight = 16;
  int m_nIndexFamily = -1;
  int m_bL2[3] = {};
  int m_bDsPromptDone = 0;        // the user refused the extended host once: never asked again
  // Display flags no security sets yet (0 keeps the plain drawing): the chart's close-line flags
  // (the first draws the K-line as a close line, the second does so in the day period, keeps the
  // gap bands out and shows the second-period message for every security), the quote box of
  // window 0's axis, no intraday chart, the amount in thousands, the warrant-analysis page.
  int m_bCloseLine = 0, m_bDayCloseLine = 0, m_bQuoteBox = 0;
  int m_bNoIntraday = 0, m_bAmountThousands = 0, m_bWarrantAnalysis = 0;
  std::string m_strName;

 private:
  void ClearProperties();
  void ComputeHome();
  void ComputeExtended();
};

// The position and size packed as message 5 carries them.
inline WPARAM PackUnitPos(int x, int y) {
  return static_cast<WPARAM>((x & 0xFFFF) | (static_cast<DWORD>(y & 0xFFFF) << 16));
}
inline LPARAM PackUnitSize(int w, int h) {
  return static_cast<LPARAM>((w & 0xFFFF) | (static_cast<DWORD>(h & 0xFFFF) << 16));
}

// The market's time offset in minutes from the extended-market table, 0 without an entry.
int GetExtMarketTimeOffset(int market);
// 1 for the page and web unit kinds 17, 52, 53, 54, 56, 57, 58.
int IsWebUnitType(int type);
// 1 for the kinds built as container units: 24, 25, 28, 49, 59, 61, 62, 70 and 100 to 139.
int IsHostedUnitType(int type);
