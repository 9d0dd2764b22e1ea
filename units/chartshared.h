// The program-wide chart settings that live with the chart libraries above the views (the
// intraday and K-line charts) and that the view commands change: the charts install where they
// keep them when they install their units (InstallChartUnits). Without them the commands that
// change them do nothing.
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

struct BarRecord;
struct StockInfo;
class CWnd;

// The cursor state the K-line chart publishes for the panels beside it (cost distribution, main
// force); y values in view coordinates.
struct FxtCursorState {
  int bars = 0;
  const BarRecord* barData = nullptr;
  int period = 0;
  int yMax = 0, yMin = 0;                // window 0's maximum (top) and minimum (bottom)
  int bar = -1, x = 0, closeY = 0;       // the cursor's bar, its x and its close's y (-1: none)
  int cursorY = 0;                       // the cursor's y
  float cursorPrice = 0;                 // window 0's value at the cursor's y
  int security = -1;
  double high = 0, low = 0;              // the price range
};
extern FxtCursorState g_FxtCursor;

// The second security a link asks the K-line chart to overlay the next time it shows a security:
// the set flag, the market and the code; the chart clears the flag once it read the record.
struct PendingOverlayRec {
  short set = 0;
  short market = 0;
  char code[23] = {};
};
extern PendingOverlayRec PendingOverlayStock;

struct ChartSharedRefs {
  int* adjustMode = nullptr;        // default price adjustment: 0 none, 1 forward, 2 back, 3 fixed
  int* adjustDirection = nullptr;   // the fixed-point adjustment's direction (1 backward)
  int* zstFlip = nullptr;           // the intraday price axis flipped
  int* fxtFlip = nullptr;           // the K-line price axis flipped
  int* zstMultiDay = nullptr;       // multi-day mode of today's intraday charts
  int* zstPastDays = nullptr;       // and its day count
  int* autoOverlay = nullptr;       // automatic overlays: 1 market index, 2 underlying, 4 industry
                                    // index, 8 counterparts
  LONG* lockStart = nullptr;        // the locked display dates (0 none)
  LONG* lockEnd = nullptr;
  // Read by the data callback: a home-market intraday chart's time axis shows the crosshair, and
  // a K-line chart's bar-by-bar replay (its command 5075) runs.
  const int* zstCursorOn = nullptr;
  const int* fxtReplayActive = nullptr;
  // The fixed-point adjustment dialog over parent: IDOK once it stored its date and direction.
  INT_PTR (*runFixedAdjust)(CWnd* parent) = nullptr;
  // The indicator templates' dialog over parent: the manager (bind FALSE) or the binding of the
  // security; IDOK once the tables changed and were saved, *bound the template it was bound to.
  INT_PTR (*runTemplateDlg)(CWnd* parent, BOOL bind, const StockInfo* stock, int* bound) = nullptr;
};
void SetChartSharedRefs(const ChartSharedRefs& refs);
const ChartSharedRefs& GetChartSharedRefs();

// The K-line chart's state published for outside modules (unit message 5098, callback data type
// 123): 176 bytes.
#pragma pack(push, 1)
struct FxtChartStateRecord {
  int32_t period;            // 0
  int32_t nextBarDate;       // 4   the sandbox's next-bar date (0 none)
  int32_t shownCount;        // 8
  int32_t securityIndex;     // 12
  int16_t market;            // 16
  char code[22];             // 18
  char name[44];             // 40  the record's name (offset 23)
  int16_t decimals;          // 84
  BYTE typeThree;            // 86  1 for a security of type 3
  BYTE reserved87;           // 87
  float recordValue[2];      // 88
  BYTE lastTime[8];          // 96  the last bar's time (the engine's 7-byte time), when bars exist
  float lastClose;           // 104
  BYTE reserved108[68];      // 108
};
#pragma pack(pop)
static_assert(sizeof(FxtChartStateRecord) == 176, "the chart state is 176 bytes");

// The bindings of securities to indicator templates: at most 200 entries of 47 bytes
// (16-bit market, code, template name), kept beside the template table.
constexpr int kMaxTemplateBindings = 200;
#pragma pack(push, 1)
struct TemplateBinding {
  short nMarket;
  char code[13];            // 2   NUL-terminated, at most 12 characters
  char templateName[32];    // 15  NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(TemplateBinding) == 47, "a template binding is 47 bytes");
struct TemplateBindingList {
  int count = 0;
  TemplateBinding entry[kMaxTemplateBindings] = {};
};
extern TemplateBindingList g_TemplateBindings;
// Removes every entry of the security and compacts the list, zeroing the freed tail; the number
// removed.
int RemoveTemplateBindings(TemplateBindingList& list, short market, const char* code);
