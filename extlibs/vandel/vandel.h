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
// Host records: what the program's data callback writes for data types 102, 104 and 105.

#pragma pack(push, 1)

// The snapshot quote in the engine's form (data type 102). For an index the 80 bytes from +61 hold
// other snapshot fields (the program's note on the record says which).
struct CalcHqRecord {
  DWORD dwStamp;         // 0
  float fPrevClose;      // 4
  float fOpen;           // 8
  float fHigh;           // 12
  float fLow;            // 16
  float fNow;            // 20  last price
  LONG lOpenPosVol;      // 24
  DWORD dwVolume;        // 28
  LONG lNowVol;          // 32
  float fAmount;         // 36
  LONG lInside;          // 40
  LONG lOutside;         // 44
  float fUnmatched;      // 48
  BYTE cFlags;           // 52  direction bits of the last trade
  DWORD dwExtra1;        // 53
  DWORD dwExtra2;        // 57
  float afBuyPrice[5];   // 61
  DWORD adwBuyVol[5];    // 81
  float afSellPrice[5];  // 101
  DWORD adwSellVol[5];   // 121
  float fPercent;        // 141 the security's percentage figure as a fraction
  float fBasePrice;      // 145
  float fAvgPrice;       // 149
  int16_t nDecimals;     // 153
  float fIndexFigure;    // 155 indices only
  WORD wZero;            // 159
};
static_assert(sizeof(CalcHqRecord) == 161);
static_assert(offsetof(CalcHqRecord, dwVolume) == 28 && offsetof(CalcHqRecord, fAmount) == 36);
static_assert(offsetof(CalcHqRecord, cFlags) == 52 && offsetof(CalcHqRecord, afBuyPrice) == 61);
static_assert(offsetof(CalcHqRecord, fPercent) == 141 && offsetof(CalcHqRecord, nDecimals) == 153);

// The short snapshot (data type 104). For an index nine 32-bit fields from +47 hold other
// snapshot fields.
struct CalcHqLiteRecord {
  int16_t nHead;         // 0
  float fPrevClose;      // 2
  float fOpen;           // 6
  float fHigh;           // 10
  float fLow;            // 14
  float fNow;            // 18
  DWORD dwVolume;        // 22
  LONG lNowVol;          // 26
  float fAmount;         // 30
  LONG lInside;          // 34
  LONG lOutside;         // 38
  float fUnmatched;      // 42
  BYTE cFlags;           // 46
  float fBuyPrice1;      // 47
  float fSellPrice1;     // 51
  float afBuyPrice[3];   // 55
  DWORD adwBuyVol[3];    // 67
  float afSellPrice[3];  // 79
  DWORD adwSellVol[3];   // 91
};
static_assert(sizeof(CalcHqLiteRecord) == 103);
static_assert(offsetof(CalcHqLiteRecord, cFlags) == 46 && offsetof(CalcHqLiteRecord, adwSellVol) == 91);

// The security record in the engine's form (data type 105). Share and money figures are units
// (the store's ten-thousands times 10000) unless marked "as stored".
struct CalcStockRecord {
  char acName[8];        // 0
  BYTE cZero8;           // 8
  int16_t nLotSize;      // 9
  LONG lVolBase;         // 11  as stored
  int16_t anSession[8];  // 15  open and close minutes of up to four sessions
  int16_t anSessionExt[2];  // 31 extended markets
  int16_t nExtSlot;      // 35  extended markets
  BYTE acStat[3];        // 37
  BYTE bClass3;          // 40
  BYTE bClass2;          // 41
  int16_t nExtra42;      // 42
  union {
    LONG lDetail44;      // 44  class 3
    float fPriceTick;    //     others: 0.1 ^ price decimals
  };
  BYTE bOption;          // 48
  float fCirculating;    // 49  circulating shares
  LONG lListDate;        // 53  as stored (yyyymmdd)
  int16_t nRegion;       // 57
  int16_t nIndustry;     // 59
  float fTotal;          // 61  total shares
  DWORD dwZero65;        // 65
  float fFqrfrg;         // 69  as stored
  float fFrg;            // 73  as stored
  float fBShares;        // 77
  float fHShares;        // 81
  DWORD dwZero85;        // 85
  float afAssets[4];     // 89  total, current, fixed, intangible assets
  float fLongInvest;     // 105 as stored
  float afFinance[15];   // 109 current and long-term liabilities ... net profit
  float fUndistributed;  // 169
  float fAdjNetPerShare; // 173 as stored
  float fRatio177;       // 177
  float afClass[3];      // 181 per class: warrant, option or per-share figures
  float fNetPerShare;    // 193
  float fEquityRatio;    // 197 net assets / total assets
};
static_assert(sizeof(CalcStockRecord) == 201);
static_assert(offsetof(CalcStockRecord, fCirculating) == 49 && offsetof(CalcStockRecord, fTotal) == 61);
static_assert(offsetof(CalcStockRecord, afAssets) == 89 && offsetof(CalcStockRecord, afFinance) == 109);
static_assert(offsetof(CalcStockRecord, fUndistributed) == 169 && offsetof(CalcStockRecord, afClass) == 181);

#pragma pack(pop)

// ---------------------------------------------------------------------------------------------
// Host-services callbacks, registered by the program. `reserved` of the data callback carries a
// capacity, a list selector or an array's address, so it is pointer-sized.

typedef int (*CalcDataCallBackFunc)(char* code, short setcode, short dataType, void* buf, short count,
                                    tag_NTime from, tag_NTime to, BYTE flag, DWORD_PTR reserved);
typedef int (*CalcCmdCallBackFunc)(char* code, short setcode, char* data, int len, short cmd,
                                   short arg, DWORD value);
typedef int (*CalcInfoCallBackFunc)(int type, void* in, int inLen, void* out, int& outLen, int kind);

// The data types the engine asks for: bars of the period types 0 .. 24, the snapshot, share
// capital at dates and the security record.
constexpr short VANDEL_DATA_SNAPSHOT = 102;
constexpr short VANDEL_DATA_CAPITAL = 103;
constexpr short VANDEL_DATA_STOCK = 105;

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
  // One output line's buffer of 6n + 1 floats, all the invalid value; FreeBuf takes null and a
  // buffer of any object (one given back may come again from AllocBuf, reset to invalid).
  virtual float* AllocBuf(int n) = 0;
  virtual void FreeBuf(float* buf) = 0;

  // Selection form.
  virtual int SetBarData(const char* code, short market, short period, const CalcBarRecord* bars,
                         int count, BYTE adjust, DWORD reserved) = 0;
  // Fetch the bars of period 0..24 through the registered data callback (data type = period, the
  // adjust byte passed on unchanged as its flag): the bars from start to end (a size query first),
  // or the last `count` bars (-1: all, a size query first). Return the bars now held, or -1 (no
  // callback, bad arguments, the callback failed): then none are held and GetBars gives null.
  virtual int ReadBarsByDate(const char* code, short market, short period, tag_NTime start,
                             tag_NTime end, BYTE adjust, DWORD reserved) = 0;
  virtual int ReadBarsByCount(const char* code, short market, short period, int count, BYTE adjust,
                              DWORD reserved) = 0;
  // The bars held (valid until the next read), null when none.
  virtual const CalcBarRecord* GetBars() = 0;
  virtual float* NewOutBuf(int n) = 0;  // same as AllocBuf
  virtual void DelOutBuf(float* buf) = 0;
};

// A compile error of one formula: line and column (characters) in its text, 1-based. The same
// record carries the reason when an edit or an import is refused (line and column 0 then).
struct VandelCompileError {
  int nLine;
  int nColumn;
  char acMessage[128];  // GB text
};

#pragma pack(push, 1)
// One formula group of a kind (GetTreeInfo): its id (never the kind's own number), its parent (the
// kind for a group at the top, else the id of a group listed before it) and its name. A formula's
// group id is its record's byte +4992 (0: in no group).
struct VandelTreeInfo {
  BYTE nId;
  BYTE acReserved[3];
  int32_t nParent;
  char acName[36];
};
#pragma pack(pop)
static_assert(sizeof(VandelTreeInfo) == 44);
static_assert(offsetof(VandelTreeInfo, nParent) == 4 && offsetof(VandelTreeInfo, acName) == 8);
constexpr int VANDEL_MAX_TREE = 256;  // groups of one kind at most

// What a word of formula text is, for the editor's colours: 0 none of the language's names,
// else one of the classes below (ASCII case-insensitive).
constexpr int VANDEL_NAME_FUNCTION = 1;   // functions, host functions and drawing functions
constexpr int VANDEL_NAME_DATA = 2;       // bar data, host series and the other built-in series
constexpr int VANDEL_NAME_ATTRIBUTE = 3;  // colours, line styles and widths
constexpr int VANDEL_NAME_OPERATOR = 4;   // AND, OR, NOT
int VandelNameClass(const char* word);

// The forms of PopupDlg the program draws through its dialog host.
constexpr int VANDEL_DLG_MANAGER = 0;  // the formula manager (frame window)
constexpr int VANDEL_DLG_FORMULA = 1;  // one formula: its text and parameters (window, kind, number)
constexpr int VANDEL_DLG_PARAM = 2;    // one formula's parameters of one period
struct VandelDlgRequest {
  int nForm;
  HWND hOwner;
  BYTE nKind;   // forms 1 and 2
  int nNumber;  // forms 1 and 2
  int nPeriod;  // form 2; -1 otherwise
};
class CMainCalcInterface;
// Runs the dialog on the UI thread; returns non-zero when the user changed formulas or parameter
// values (through the engine's edit calls or the records).
typedef BOOL (*VandelDlgHostFunc)(CMainCalcInterface* engine, const VandelDlgRequest* request);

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

  // Before Init. limited != 0 locks the formula set: no formula is added, edited, deleted,
  // imported or exported (parameter values stay editable). codeDate is the code tables' trading
  // date (yyyymmdd), kept as the engine's date.
  void SetSysLimited(int reserved1, int limited, long codeDate, int reserved2, void* reserved3,
                     void* reserved4);
  BOOL IsSysLimited() const;
  // Loads "<programDir>/vandel/system.fml", then the user's formulas and edits
  // "<userDir>/vandel/user.json" and parameter values "<userDir>/vandel/params.json"; non-zero
  // when ready (the shipped file read, a formula in it). Folders are OS paths ('\\' accepted); an
  // empty user folder keeps nothing for the user. A second call returns the first call's result.
  BOOL Init(const char* programDir, const char* userDir, const char* settingsFile,
            const char* reserved);
  // The host-services callbacks; calculations call the data callback on their own thread.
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

  // Makes every running calculation return -1 at its next step, and keeps the parameter values
  // that differ from the defaults in the parameter file (as the destructor does).
  void StopAllCalc();

  // The kind's formula groups into buf (capacity entries, -1: room for VANDEL_MAX_TREE; null buf
  // only counts); returns the kind's group count.
  int GetTreeInfo(VandelTreeInfo* buf, BYTE kind, int capacity) const;

  // The formula dialogs, drawn by the program's dialog host: the manager (frame window), one
  // formula (window, kind, number) and its parameters of one period (kind, number, period,
  // owner). Non-zero when something changed; the engine then keeps the user's files. 0 without a
  // host, for an unknown formula or while another dialog of the engine is open.
  void SetDlgHost(VandelDlgHostFunc host);
  BOOL PopupDlg(HWND frame);
  BOOL PopupDlg(HWND parent, BYTE kind, int number);
  BOOL PopupDlg(BYTE kind, int number, int period, HWND owner);

  // direction 1: writes formula (kind, number) to the .tni file at path (an OS path); 0: reads one
  // formula from it and adds it (a formula of that kind and name is replaced in place), giving
  // its kind and number back. Non-zero on success; a damaged file, a formula that does not
  // compile and a limited engine are refused.
  BOOL AutoImportExport(int direction, const char* reserved, const char* path, BYTE& kind,
                        int& number);

  // Formula edits (the manager, the editor, imports). A formula travels as one block of the
  // formula file in GB text ("#FORMULA name" ... "#END", docs/formulas.md). Refused: a bad block,
  // a body that does not compile, a name the kind already has, a limited engine; err (may be
  // null) gets the reason. The user's files are written at once.
  // The block of formula (kind, number) with its NUL into buf; the size it needs (0: no formula).
  int GetFormulaText(BYTE kind, int number, char* buf, int size) const;
  // A new user formula of the block's kind: its number, or -1.
  int AddFormula(const char* block, VandelCompileError* err);
  // Replaces formula (kind, number) by the block (same kind) in place: number and record address
  // stay; a parameter of the same name keeps its per-period values.
  BOOL ModifyFormula(BYTE kind, int number, const char* block, VandelCompileError* err);
  // Marks a user formula deleted (flag 0x20): every number stays; shipped formulas are kept.
  BOOL DeleteFormula(BYTE kind, int number);
  // Reads and compiles a block without keeping it (the editor's test): TRUE when it would be
  // accepted as a new formula or as the edit of one; err gets the first fault otherwise.
  BOOL CheckFormula(const char* block, VandelCompileError* err) const;
  // AutoImportExport's import with the reason of a refusal (line and column of a compile error).
  BOOL ImportFormula(const char* path, BYTE& kind, int& number, VandelCompileError* err);

  struct Impl;

 private:
  std::unique_ptr<Impl> m_p;
};
