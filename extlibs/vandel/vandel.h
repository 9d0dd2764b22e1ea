// The formula engine's interface: the records it shares with the program (formula information,
// engine bars, times), the calculation object `CCalcBase` and the engine object `CMainCalcInterface`.
#pragma once

#include <cstdint>
#include <cstddef>
#include <cstring>
#include <memory>

#include "platform/win/wintypes.h"

// ---------------------------------------------------------------------------------------------
// Values and limits

constexpr DWORD VANDEL_INVALID_BITS = 0xF8F8F8F8u;  // an output value that is missing
constexpr int VANDEL_MAX_OUTPUTS = 100;              // output lines of one formula
constexpr int VANDEL_MAX_PARAMS = 16;                // parameters of one formula
constexpr int VANDEL_PERIODS = 25;                   // per-period parameter columns (PERIOD_ITEM types)
constexpr int VANDEL_MAX_REFLINES = 6;
constexpr int VANDEL_TEXT_BUF = 251;                 // GetCharFromPos buffer
constexpr int VANDEL_KINDS = 4;

// Formula kinds.
constexpr BYTE VANDEL_KIND_TECH = 0;       // 技术指标
constexpr BYTE VANDEL_KIND_CONDITION = 1;  // 条件选股
constexpr BYTE VANDEL_KIND_EXPERT = 2;     // 专家系统
constexpr BYTE VANDEL_KIND_COLORK = 3;     // 五彩K线

// Drawing flags at +68.
constexpr DWORD IDF_MAIN = 0x1;         // drawn over the price bars
constexpr DWORD IDF_KFIRST = 0x4;       // 0x4, 0x8, 0x10: the K-line is drawn first, its range taken
constexpr DWORD IDF_KFIRST2 = 0x8;
constexpr DWORD IDF_KFIRST3 = 0x10;
constexpr DWORD IDF_TRACK = 0x20;       // track curve: output 0 against output 1
constexpr DWORD IDF_PRICEDOT = 0x40;    // dots of output 0 against the close
constexpr DWORD IDF_SPECIAL = 0x80;
constexpr DWORD IDF_WAVE = 0x100;       // wave analysis of the price
constexpr DWORD IDF_MAIN2 = 0x200;      // main-chart formula (second bit)
constexpr DWORD IDF_TRADABLE = 0x2000;

// Option flags at +5068.
constexpr DWORD IOF_SYSTEM = 0x1;
constexpr DWORD IOF_SLOW = 0x2;
constexpr DWORD IOF_DELETED = 0x20;      // "本指标已被删除"
constexpr DWORD IOF_COMPILEFAIL = 0x40;  // "本指标编译未通过"
constexpr DWORD IOF_STATDATA = 0x80;
constexpr DWORD IOF_FUTURE = 0x100;      // "用到未来数据"
constexpr DWORD IOF_INDEXDATA = 0x1000;
constexpr DWORD IOF_BARBYBAR = 0x10000;  // passed on to Calc
constexpr DWORD IOF_SWITCH2 = 0x20000;
constexpr DWORD IOF_DLL = 0x80000;

// Output line styles.
constexpr int VANDEL_STYLE_LINE = 0;
constexpr int VANDEL_STYLE_VOLSTICK = 1;
constexpr int VANDEL_STYLE_COLORSTICK = 2;
constexpr int VANDEL_STYLE_STICK = 4;
constexpr int VANDEL_STYLE_LINESTICK = 5;
constexpr int VANDEL_STYLE_POINTDOT = 6;
constexpr int VANDEL_STYLE_CROSSDOT = 7;
constexpr int VANDEL_STYLE_CIRCLEDOT = 8;
constexpr int VANDEL_STYLE_DOTLINE = 9;
constexpr int VANDEL_STYLE_NODRAW = 255;
constexpr DWORD VANDEL_NO_COLOR = 0xFFFFFFFFu;

// Drawing-function codes, stored at element 6n of an output buffer (0: a plain line).
constexpr int VANDEL_DRAW_KLINE = 1;
constexpr int VANDEL_DRAW_STICKLINE = 2;
constexpr int VANDEL_DRAW_ICON = 3;
constexpr int VANDEL_DRAW_TEXT = 4;
constexpr int VANDEL_DRAW_BAND = 5;
constexpr int VANDEL_DRAW_NUMBER = 6;
constexpr int VANDEL_DRAW_TEXT_FIX = 7;
constexpr int VANDEL_DRAW_NUMBER_FIX = 8;
constexpr int VANDEL_DRAW_BMP = 9;
constexpr int VANDEL_DRAW_GBK = 10;
constexpr int VANDEL_DRAW_RECTREL = 11;
constexpr int VANDEL_DRAW_SIGNAL1 = 12;  // 12..19: signal icons, bits 0x1, 0x10, ... 0x10000000

inline float VandelInvalid() {
  float f;
  DWORD b = VANDEL_INVALID_BITS;
  std::memcpy(&f, &b, 4);
  return f;
}
inline bool VandelIsInvalid(float v) {
  DWORD b;
  std::memcpy(&b, &v, 4);
  return b == VANDEL_INVALID_BITS;
}

// ---------------------------------------------------------------------------------------------
// Records (little-endian, packed, GB text)

#pragma pack(push, 1)

// Time exchanged with the engine; all seven bytes zero = no time.
struct tag_NTime {
  WORD year;
  BYTE month;
  BYTE day;
  BYTE hour;
  BYTE minute;
  BYTE second;
};
static_assert(sizeof(tag_NTime) == 7);

// The engine's input bar, oldest first.
struct CalcBarRecord {
  tag_NTime time;
  float fOpen;
  float fHigh;
  float fLow;
  float fClose;
  float fAmount;
  float fVolume;
  DWORD dwExtra;  // index: i16 advancing + i16 declining; class 3/12: extra word; class 2: a float
};
static_assert(sizeof(CalcBarRecord) == 35);
static_assert(offsetof(CalcBarRecord, fOpen) == 7);
static_assert(offsetof(CalcBarRecord, fHigh) == 11);
static_assert(offsetof(CalcBarRecord, fLow) == 15);
static_assert(offsetof(CalcBarRecord, fClose) == 19);
static_assert(offsetof(CalcBarRecord, fAmount) == 23);
static_assert(offsetof(CalcBarRecord, fVolume) == 27);
static_assert(offsetof(CalcBarRecord, dwExtra) == 31);

// One parameter: name, limits and step for the program's forms, default, one value per period.
struct INDEXPARAM {
  char acName[16];
  float fMin;
  float fMax;
  float fStep;
  float fDefault;
  float afValue[VANDEL_PERIODS];
};
static_assert(sizeof(INDEXPARAM) == 132);

// One output line's descriptor: name, draw style, colour (0x00BBGGRR; above 0xFFFFFF none), width.
struct INDEXOUTLINE {
  char acName[16];
  int32_t nStyle;
  DWORD dwColor;
  int32_t nWidth;
};
static_assert(sizeof(INDEXOUTLINE) == 28);

// The engine's description of one formula; the program reads and writes these at fixed offsets.
struct tag_INDEXINFO {
  int16_t nIndexNo;            // number within the kind
  BYTE nKind;
  char acName[14];             // up to 13 bytes
  char acDesc[50];             // up to 49 bytes
  BYTE nType;                  // GetTypeName group
  DWORD dwDrawFlags;           // IDF_*
  BYTE nParamNum;              // <= 16
  INDEXPARAM aParam[VANDEL_MAX_PARAMS];
  BYTE nLineNum;               // output lines, <= 100
  INDEXOUTLINE aLine[VANDEL_MAX_OUTPUTS];
  BYTE nRefLineNum;            // reference lines, <= 6
  BYTE nReserved1;
  BYTE nPrecisionMode;         // 0, 1, 2: relative to the price decimals; other: nDecimals
  BYTE nDecimals;
  BYTE nProduct;               // 1: product formula "(宽客)"
  BYTE nPeriodRelative;
  BYTE nGroup;
  BYTE acReserved2[11];
  float afRefLine[VANDEL_MAX_REFLINES];
  BYTE acReserved3[40];
  DWORD dwFlags;               // IOF_*
};
#pragma pack(pop)

static_assert(sizeof(tag_INDEXINFO) == 5072);
static_assert(offsetof(tag_INDEXINFO, nKind) == 2);
static_assert(offsetof(tag_INDEXINFO, acName) == 3);
static_assert(offsetof(tag_INDEXINFO, acDesc) == 17);
static_assert(offsetof(tag_INDEXINFO, nType) == 67);
static_assert(offsetof(tag_INDEXINFO, dwDrawFlags) == 68);
static_assert(offsetof(tag_INDEXINFO, nParamNum) == 72);
static_assert(offsetof(tag_INDEXINFO, aParam) == 73);
static_assert(offsetof(tag_INDEXINFO, aParam) + offsetof(INDEXPARAM, fDefault) == 101);
static_assert(offsetof(tag_INDEXINFO, aParam) + offsetof(INDEXPARAM, afValue) == 105);
static_assert(offsetof(tag_INDEXINFO, nLineNum) == 2185);
static_assert(offsetof(tag_INDEXINFO, aLine) == 2186);
static_assert(offsetof(tag_INDEXINFO, aLine) + offsetof(INDEXOUTLINE, nStyle) == 2202);
static_assert(offsetof(tag_INDEXINFO, nRefLineNum) == 4986);
static_assert(offsetof(tag_INDEXINFO, nPrecisionMode) == 4988);
static_assert(offsetof(tag_INDEXINFO, nDecimals) == 4989);
static_assert(offsetof(tag_INDEXINFO, nProduct) == 4990);
static_assert(offsetof(tag_INDEXINFO, nPeriodRelative) == 4991);
static_assert(offsetof(tag_INDEXINFO, nGroup) == 4992);
static_assert(offsetof(tag_INDEXINFO, afRefLine) == 5004);
static_assert(offsetof(tag_INDEXINFO, dwFlags) == 5068);

// Parameter cells are written by the program's forms and the alert worker while calculations read
// them on other threads: go through these (a process-wide lock) rather than the raw floats.
float VandelGetParamValue(const tag_INDEXINFO* info, int k, int period);
void VandelSetParamValue(tag_INDEXINFO* info, int k, int period, float value);
inline bool VandelIsBarByBar(const tag_INDEXINFO* info) {
  return info && (info->dwFlags & IOF_BARBYBAR) != 0;
}

// ---------------------------------------------------------------------------------------------
// Host-services callbacks, registered by the program (the data path itself is not built yet).

typedef int (*CalcDataCallBackFunc)(char* code, short setcode, short dataType, void* buf, short count,
                                    tag_NTime from, tag_NTime to, BYTE flag, DWORD reserved);
typedef int (*CalcCmdCallBackFunc)(char* code, short setcode, char* data, int len, short cmd,
                                   short arg, DWORD value);
typedef int (*CalcInfoCallBackFunc)(int type, void* in, int inLen, void* out, int& outLen, int kind);

// ---------------------------------------------------------------------------------------------
// A calculation object: holds one security's bars and computes formulas on them. One object serves
// one thread at a time; different objects run at the same time.

class CCalcBase {
 public:
  virtual ~CCalcBase() = default;

  // Chart form. Copies the bars; returns the count taken, -1 on bad input.
  virtual int SetData(const char* code, short market, short period, const CalcBarRecord* bars,
                      int count, BYTE adjust, DWORD reserved) = 0;
  // Computes formula (kind, number) into outs[0..99] (null entries skipped; each non-null buffer
  // holds at least 6c + 1 floats, c = bars held). mode != 0: bar-by-bar run; extra: null or n
  // 8-byte entries {u32 signal bits, f32 price}; context is not used. Returns c, or -1 on failure
  // with every buffer as it was.
  virtual int Calc(BYTE kind, int number, float** outs, int mode, void* extra, void* context) = 0;
  // One output line's buffer of 6n + 1 floats, filled with the invalid value; FreeBuf takes null.
  virtual float* AllocBuf(int n) = 0;
  virtual void FreeBuf(float* buf) = 0;

  // Selection form.
  virtual int SetBarData(const char* code, short market, short period, const CalcBarRecord* bars,
                         int count, BYTE adjust, DWORD reserved) = 0;
  virtual int ReadBarsByDate(const char* code, short market, short period, tag_NTime start,
                             tag_NTime end, BYTE adjust, DWORD reserved) = 0;
  virtual int ReadBarsByCount(const char* code, short market, short period, int count, BYTE adjust,
                              DWORD reserved) = 0;
  // The bars held (valid until the next read), null when none.
  virtual const CalcBarRecord* GetBars() = 0;
  virtual float* NewOutBuf(int n) = 0;  // same as AllocBuf
  virtual void DelOutBuf(float* buf) = 0;
};

// A compile error of one formula: line and column (characters) in its text, 1-based.
struct VandelCompileError {
  int nLine;
  int nColumn;
  char acMessage[128];  // GB text
};

// ---------------------------------------------------------------------------------------------
// The engine object: loads and compiles the formulas, describes them, creates calculation objects.
// Created, initialised and edited on the UI thread; GetIndexInfo/GetIndexNo/GetCharFromPos may be
// called from calculating threads.

class CMainCalcInterface {
 public:
  CMainCalcInterface();
  virtual ~CMainCalcInterface();
  CMainCalcInterface(const CMainCalcInterface&) = delete;
  CMainCalcInterface& operator=(const CMainCalcInterface&) = delete;

  // Loads "<programDir>/vandel/system.fml" and compiles it; non-zero when ready. Folders are OS
  // paths ('\\' accepted). A second call returns the first call's result.
  BOOL Init(const char* programDir, const char* userDir, const char* settingsFile,
            const char* reserved);
  // Stores the host-services callbacks (used by the host data path, not built yet).
  void RegisterCallBackFunc(CalcDataCallBackFunc data, CalcCmdCallBackFunc cmd,
                            CalcInfoCallBackFunc info);

  int GetIndexNum(BYTE kind) const;
  // The kind's contiguous record array, indexed by number; null for an unknown kind. Addresses
  // stay the same for the engine's life.
  tag_INDEXINFO* operator[](BYTE kind);
  tag_INDEXINFO* GetIndexInfo(BYTE kind, int number);
  tag_INDEXINFO* GetIndexInfo(BYTE kind, const char* name);  // ASCII case-insensitive
  int GetIndexNo(BYTE kind, const char* name) const;           // -1 when unknown

  int GetTypeNum() const;
  const char* GetTypeName(int type) const;  // "" when unknown
  const char* GetIndexNote(BYTE kind, int number) const;  // usage text, "" when none
  BOOL GetCompileError(BYTE kind, int number, VandelCompileError* err) const;

  // (0, 0) and (1, 0) both make a new object; the caller frees it with DelOneCalc.
  CCalcBase* NewOneCalc(int type, int reserved);
  void DelOneCalc(CCalcBase** pp);  // deletes and clears the pointer
  void DelOneCalc(CCalcBase* p);    // objects not made here are ignored

  // Text of a drawing output: pos = trunc(value + 1.0); copies up to 250 bytes and a NUL into buf
  // (251 bytes). Returns TRUE when the text exists; buf is left as given otherwise.
  BOOL GetCharFromPos(char* buf, int pos) const;

  // Makes every running calculation return -1 at its next step.
  void StopAllCalc();

  // Not built yet (second engine issue): SetSysLimited, PopupDlg (formula manager, parameter and
  // editor dialogs), AutoImportExport (.tni files), GetTreeInfo, parameter persistence in the
  // settings file.

  struct Impl;

 private:
  std::unique_ptr<Impl> m_p;
};
