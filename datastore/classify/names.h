// The texts shown for a security's code and name, view-unit titles, text splitting, the colour
// choice of numbers, the rows of the label-and-value painter (toolkit/storepaint.h) and the small
// display helpers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

struct StockInfo;

// ---- Names and codes --------------------------------------------------------------------------
// Markets 4 to 7: the name; other markets: the code; no record: empty.
void GetStockCodeText(char* out, size_t size, const StockInfo* info);
void GetStockCodeTextByIndex(char* out, size_t size, int index);
// The name; the long name of the extended information for options of markets 61, 63 and 64.
void GetStockName(char* out, size_t size, const StockInfo* info);
void GetStockNameByIndex(char* out, size_t size, int index);
// The leg's name (for markets 8 and 9 from the first "购" or "沽" on) without "-"; empty
// without a partner leg.
void GetPairLegName(char* out, size_t size, const StockInfo* leg, const StockInfo* partner);
void SplitString(const char* text, std::vector<std::string>& out, char separator, BOOL skipEmpty);
const char* GetUnitTitle(int unitType, int subType);
// The plug-in unit registry's name of unit types 100 to 138 (null when none is registered), as
// the program installs it; unset, those types take their built-in titles.
using PluginUnitNameFn = const char* (*)(int unitType);
void SetPluginUnitNameSource(PluginUnitNameFn source);
int IsDotCommand(const char* text);
// Names of the saved screen layouts: the custom-layout table (100-byte entries) in custom-layout
// mode, else the layout table (5764-byte entries). The main frame registers them.
struct UnitNameTables {
  BOOL bCustomMode;
  const char* pCustom;      // entries of 100 bytes, the name at their start
  int nCustom;
  const char* pLayouts;     // entries of 5764 bytes, the name at their start
  int nLayouts;
};
extern UnitNameTables g_UnitNameTables;
int IsKnownUnitName(const char* name);

// ---- Colours -----------------------------------------------------------------------------------
COLORREF GetUpDownColor(float price, float reference, int decimals);

// The no-value and dashes markers of the painter's 32-bit values.
constexpr DWORD kNoValueMark = 0xF8F8F8F8u;
constexpr DWORD kDashValueMark = 0xF4F4F4F4u;

#pragma pack(push, 1)
// One row of the label-and-value painter (memory only). The value area holds a 32-bit integer at
// its start and, behind it, a 32-bit float or a text pointer, as the kind says.
struct LabelValueItem {
  char Label[21];   // NUL-terminated GB text
  BYTE nKind;       // 0 separator line
  BYTE nColumn;     // 0 left half, else right half (the row advances after it)
  BYTE Value[12];

  LONG GetInt() const;
  float GetFloat() const;
  const char* GetText() const;
  void Set(const char* label, int kind, int column);
  void SetInt(LONG v);
  void SetFloat(float v);
  void SetText(const char* text);
};
#pragma pack(pop)
static_assert(sizeof(LabelValueItem) == 35, "LabelValueItem is 35 bytes");

double PointToLineDistance(double x, double y, double x1, double y1, double x2, double y2);

// ---- Other helpers -----------------------------------------------------------------------------
inline int GroupOffset(int n, int group) { return group == 1 ? n + 101 : n + 1; }
void FillStars(char* buffer, int a, int b);
void FlashMainWindow(BOOL beep);

// The main frame's day-file download request (command 33659).
constexpr UINT kCmdDownloadDayFiles = 33659;
constexpr int kMaxDayFileList = 9900;
struct DayFileRequest {
  int nKind;            // 3 one day file, 5 an extended day file, 6 the list
  int nCount;
  int nIndex[kMaxDayFileList];
  char szRemote[260];
  char szLocal[520];
};
extern DayFileRequest g_DayFileRequest;
int EnsureLocalDayFileCurrent(const StockInfo* info);
int EnsureLocalDayData(int market, const char* code, LONG date);
// The connect of the extended host, which the connections above the store own; the program
// installs it (ConnectDsHost). EnsureLocalDayData calls it when that host is not connected.
using DsHostConnector = int (*)();
void SetDsHostConnector(DsHostConnector connect);
int RequestDayFilesOfList(const int* indices, int count);
