// The user's drawn lines: the 378-byte SELFLINE record (the file format of qelline.dat), the one
// line store CSelfLineMgr (load, legacy import, save, add, lock, delete, compaction, purge, the
// alert-line index) and its geometry half: a draw and a hit-test routine per drawing tool behind
// two dispatchers keyed by the tool id.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

class CDC;
class CFont;
struct StockInfo;

#pragma pack(push, 1)
struct SELFLINE {
  BYTE Market;             // 0
  char Code[23];           // 1    byte 23 forced to 0
  BYTE Decimals;           // 24
  char WindowName[14];     // 25   byte 38 forced to 0
  BYTE Reserved39[60];     // 39
  SHORT Period;            // 99   0..24 K-line periods, 100 the intraday chart
  LONG ToolId;             // 101  4106..4150
  LONG Time0;              // 105
  float Price0;            // 109
  LONG LineId;             // 113  index in the store, -1 deleted
  union {
    struct {
      LONG Time1;          // 117
      float Price1;        // 121
      LONG TimeN[7];       // 125  points 2..8
      BYTE Reserved153[12];
      float PriceN[7];     // 165  points 2..8
      BYTE Reserved193[12];
      LONG StyleSet;       // 205  1: Width, PenStyle and Color apply
      LONG Width;          // 209
      LONG PenStyle;       // 213
      COLORREF Color;      // 217
      LONG LabelLeft;      // 221  measure tool: its last label box
      LONG LabelWidth;     // 225
      LONG CreateDate;     // 229  YYYYMMDD
      BYTE AutoAdjust;     // 233  prices follow the chart's price adjustment
      BYTE HExtendMode;    // 234
      BYTE VExtendMode;    // 235
      BYTE Reserved236[141];
    };
    struct {               // the text tools 4118 and 4133
      char Text[216];      // 117  at most 200 characters, byte 317 always 0
      LONG TextDate;       // 333
      BYTE Reserved337[15];
      BYTE TextAutoAdjust; // 352
      LONG TextStyleSet;   // 353  0: the scheme's text colour
      LONG TextBoxWidth;   // 357
      LONG TextBoxHeight;  // 361
      LONG FontSize;       // 365  1..50
      COLORREF TextColor;  // 369
      LONG TextExtent;     // 373
    };
  };
  BYTE Locked;             // 377
};
#pragma pack(pop)
static_assert(sizeof(SELFLINE) == 378, "SELFLINE is 378 bytes");
static_assert(offsetof(SELFLINE, StyleSet) == 205 && offsetof(SELFLINE, CreateDate) == 229,
              "SELFLINE style block");
static_assert(offsetof(SELFLINE, TextDate) == 333 && offsetof(SELFLINE, FontSize) == 365 &&
                  offsetof(SELFLINE, Locked) == 377,
              "SELFLINE text block");

constexpr int kSelfLineSize = 378;
constexpr int kLegacyLineSize = 298;
constexpr int kMaxSelfLines = 600000;
constexpr int kSelfLineTextMax = 200;   // bytes of a text kept
constexpr int kPeriodIntraday = 100;
constexpr int kPlacingLine = -10;       // the line index of the line being placed

// Tool ids (string-table ids of their names).
enum SelfLineTool {
  kToolMenu = 4104, kToolSelect = 4105, kToolSegment = 4106, kToolLine = 4107,
  kToolRectangle = 4119, kToolArc = 4120, kToolUpMark = 4122, kToolDownMark = 4123,
  kToolChannel = 4124, kToolParallel = 4125, kToolSymAngle = 4126, kToolText = 4118,
  kToolArrow = 4129, kToolRay = 4130, kToolCircle = 4131, kToolFixedText = 4133,
  kToolHLine = 4134, kToolVLine = 4135, kToolParallelRays = 4136, kToolMeasure = 4137,
  kToolPriceLabel = 4138, kToolAlert = 4139, kToolTriangle = 4140, kToolHRay = 4141,
  kToolHSegment = 4142, kToolMTop = 4146, kToolHeadShoulders = 4147, kToolFiveWaves = 4148,
  kToolThreeWaves = 4149, kToolEightWaves = 4150,
  kToolGoldenSection = 4108, kToolPercentLines = 4109, kToolBandLines = 4110,
  kToolRegressionBand = 4111, kToolExtendedBand = 4112, kToolRegressionLine = 4113,
  kToolCycleLines = 4114, kToolFibonacciLines = 4115, kToolSpeedLines = 4116, kToolGannFan = 4117,
  kToolGannTime = 4121, kToolGoldenPrice = 4127, kToolGoldenTarget = 4128,
  kToolCircumCircle = 4132, kToolGoldenCycle = 4143, kToolFreeFibonacci = 4144,
  kToolSquareLines = 4145,
  kLineCmdDelete = 4195, kLineCmdShowAll = 4196, kLineCmdEdit = 4198, kLineCmdLock = 4199
};
// Posted to the main window after a line was added: wparam the tool id.
constexpr UINT kMsgSelfLineAdded = 2137;

// Hit codes.
constexpr int HIT_BODY = 10;
constexpr int HIT_NONE = 20;
constexpr int HIT_TOLERANCE = 5;

// 0 outside 4106..4150; the points the user places.
int GetToolAnchorCount(int tool);
// The points a line of the tool keeps (the wave tools more than they place).
int GetToolPointCount(int tool);
// Runs the line out to the edge it points to (mode 1, a ray) or to both edges (mode 2); mode 0
// changes nothing. 0 for a mode outside 0..2.
int ExtendLineToEdges(int* x0, int* y0, int* x1, int* y1, int mode, int left, int top, int right,
                      int bottom);
// The wave tools' points from the two placed ones (device pixels): the count written to out
// (room for 9), 0 for any other tool.
int WaveToolTemplate(int tool, POINT p0, POINT p1, POINT* out);
// The time and price of point i of a record (0 for a point the layout has no field for).
LONG SelfLinePointTime(const SELFLINE& line, int i);
float SelfLinePointPrice(const SELFLINE& line, int i);
void SetSelfLinePointValue(SELFLINE* line, int i, LONG time, float price);
// A finished line's style from the drawing defaults of user.ini [Other] (not for the text tools,
// whose text fields lie over the style block).
void ApplyDrawingDefaults(SELFLINE* line);
// The fixed-position text's point in a window rectangle (its stored ten-thousandths clamped to
// 100..9900 and written back), and the point stored.
POINT FixedTextPoint(SELFLINE* line, const RECT& window);
void SetFixedTextPoint(SELFLINE* line, const RECT& window, int x, int y);
// The terminators the store forces on every record it reads (bytes 23, 38; a text's byte 317 on
// and its font size held to 1..50).
void ForceSelfLineTerminators(SELFLINE* line);
// The text of a text tool stored: at most 200 bytes ending on a whole GB character.
void SetSelfLineText(SELFLINE* line, const char* gbText);

// The cycle tools' extra points from the placed ones, x replaced by the bar (K-line) or minute
// (intraday) number `index` gives: true for other tools, false when cycle or golden cycle lines
// have both points on one number (nothing is shown).
bool SetCycleIndexPoints(int tool, POINT* points, const std::function<int(int x)>& index);

struct SelfLineDrawInfo {
  int LineIndex = 0;
  CDC* pDC = nullptr;
  int AxisMode = 0;
  int BarCount = 0;
  SELFLINE* pLine = nullptr;
  POINT* pPoints = nullptr;   // 9
  int PointCount = 0;
  RECT ClipRect = {};
  int OffsetX = 0, OffsetY = 0;
  int RubberBand = 0;
  int Selected = 0;
  const void* pValues = nullptr;
  int ValueCount = 0;
};

struct SelfLineHitInfo {
  SELFLINE* pLine = nullptr;
  int BarCount = 0;
  POINT* pPoints = nullptr;
  int PointCount = 0;
  int MouseX = 0, MouseY = 0;
  RECT ClipRect = {};
  int OffsetX = 0, OffsetY = 0;
  const void* pValues = nullptr;
  int ValueCount = 0;
};

class CSelfLineMgr {
 public:
  CSelfLineMgr();
  virtual ~CSelfLineMgr();
  CSelfLineMgr(const CSelfLineMgr&) = delete;
  CSelfLineMgr& operator=(const CSelfLineMgr&) = delete;

  // The folder holding qelline.dat and line.dat (with its separator) and user.ini; the
  // program's user folder unless set.
  void SetFolder(const char* folder);
  void Load();
  // The show-all setting written, then the store compacted and written through a temporary
  // file; 0 (the old file kept) when the file could not be written.
  int Save();
  int Reserve(int count);
  int AddLine(const SELFLINE* line);
  BYTE IsLocked(int index) const;
  int ToggleLock(int index);
  void MarkDeleted(int index);
  void Compact();
  void PurgeStale();
  int GetLines(SELFLINE** out);
  int GetCount() const { return (int)m_Lines.size(); }
  SELFLINE* Line(int index) { return index >= 0 && index < GetCount() ? &m_Lines[index] : nullptr; }
  int ReplaceAll(const SELFLINE* lines, int count);
  int FindAlertLine(const StockInfo* stock, int after) const;
  int GetShowAll() const { return m_nShowAll; }
  // A file of the store's folder.
  std::string FilePath(const char* name) const { return Path(name); }
  void SetShowAll(int show) { m_nShowAll = show ? 1 : 0; }

  // ---- Geometry.
  void Draw(const SelfLineDrawInfo& info);
  int HitTest(const SelfLineHitInfo& info);
  // A selection handle (7 x 6 pixels) unless the point lies within 3 pixels of the clip's edge.
  void DrawHandle(CDC* dc, int x, int y, const RECT& clip);

  // ---- The level, ratio, cycle, angle, regression and circumscribed-circle tools (selflinekinds.cpp):
  // true when the tool is one of them, its result in *result.
  bool DrawKind(const SelfLineDrawInfo& d, int* result);
  bool HitKind(const SelfLineHitInfo& h, int* result);
  int SetLevelToolPoints(const SELFLINE& line, const POINT* pts, int count, const RECT& clip);
  int DrawLevels(const SelfLineDrawInfo& d);
  int HitTestLevels(const SelfLineHitInfo& h);
  int DrawGoldenPriceLines(const SelfLineDrawInfo& d);
  int HitTestGoldenPriceLines(const SelfLineHitInfo& h);
  int CircumCircle(int* cx, int* cy, int* r) const;
  int DrawCircumCircle(const SelfLineDrawInfo& d);
  int HitTestCircumCircle(const SelfLineHitInfo& h);
  struct CycleLine {
    int index, x;
    int label;          // the number shown, or -1 for the ratio text of golden cycles
    const char* text;   // the golden cycle's ratio text
  };
  int SetCycleGeometry(const SELFLINE& line, const POINT* pts, int count, const RECT& clip);
  void CycleSeries(int tool, int count, int barCount, const void* values, int valueCount,
                   const RECT& clip, bool intraday, bool hit, std::vector<CycleLine>* out) const;
  int DrawCycles(const SelfLineDrawInfo& d);
  int HitTestCycles(const SelfLineHitInfo& h);
  int DrawGoldenTargetLines(const SelfLineDrawInfo& d);
  int HitTestGoldenTargetLines(const SelfLineHitInfo& h);
  int SetRayFanPoints(int tool, const POINT* pts, int count, const RECT& clip);
  int DrawSpeedLines(const SelfLineDrawInfo& d);
  int DrawGannFan(const SelfLineDrawInfo& d);
  int HitTestRayFan(const SelfLineHitInfo& h);
  int SetRegressionPoints(int tool, const POINT* pts, int count, const RECT& clip);
  int DrawRegression(const SelfLineDrawInfo& d);
  int HitTestRegression(const SelfLineHitInfo& h);

  // What the store shows and where it posts; the tests replace them.
  virtual int ShowMessage(const char* gbText, UINT style);
  virtual void PostAdded(int tool);
  // A label of the level, cycle, target and fan tools, its top left at (x, y), left-aligned.
  virtual void WriteLabel(CDC* dc, int x, int y, COLORREF color, const char* gbText);

  int m_nLoaded = 0;
  int m_nLegacyImported = 0;
  std::vector<int> m_AlertIndex;
  int m_ScratchX[54] = {}, m_ScratchY[54] = {};
  CFont* m_pLabelFont = nullptr;

 private:
  std::string Path(const char* name) const;
  void RebuildAlertIndex();
  void ForceTerminators(SELFLINE* line);
  // The resolved pen of a line: colour, pen style, width and raster mode.
  struct Pen {
    COLORREF color;
    int style, width, mode;
  };
  Pen ResolvePen(const SelfLineDrawInfo& d, bool forceSolid = false) const;
  void Stroke(const SelfLineDrawInfo& d, const Pen& p, int x0, int y0, int x1, int y1);
  void Handles(const SelfLineDrawInfo& d, int count);
  void Label(const SelfLineDrawInfo& d, const Pen& p, const char* gbText, int x, int y,
             bool needInside = true);
  std::string FormatPrice(const SELFLINE& line, double value) const;
  int DrawTool(const SelfLineDrawInfo& d);
  int HitTool(const SelfLineHitInfo& h);
  void DrawCurve(const SelfLineDrawInfo& d, const Pen& p, int cx, int cy, int a, int b, int from,
                 int to, bool lowerHalfEnd);
  void DrawTextNote(const SelfLineDrawInfo& d);
  void MeasureLabel(const SelfLineDrawInfo& d, const Pen& p, const char* gbText, int x0, int y0);
  void DrawMark(const SelfLineDrawInfo& d, bool up);


  std::string m_strFolder;
  std::vector<SELFLINE> m_Lines;
  size_t m_nCapacity = 0;
  int m_nShowAll = 1;
  int m_nShowAllWritten = -1;   // the value user.ini was last found or made to hold
};

// The application's one store; null before the start-up made it.
extern CSelfLineMgr* g_pSelfLineMgr;
