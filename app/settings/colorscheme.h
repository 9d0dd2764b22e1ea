// The colour schemes: the 36-colour scheme record, the table of up to 50 named schemes kept in
// scheme.dat (with its built-in sets), the current record and the four live colour sets.
#pragma once

#include "app/settings/globalobjects.h"
#include "platform/win/wintypes.h"

constexpr int kSchemeColorNum = 36;

// Slots of a scheme (0x00BBGGRR colours).
enum SchemeSlot {
  kSlotBack = 0, kSlotAxis = 1, kSlotAxisText = 2, kSlotUp = 3, kSlotDownCandle = 4,
  kSlotLevel = 5, kSlotDown = 6, kSlotBigTitle = 7, kSlotOtherLine = 8, kSlotChartText = 9,
  kSlotHighlightBack = 10, kSlotDrawTool = 11, kSlotIndicator1 = 12, kSlotVolume = 18,
  kSlotGradientTop = 19, kSlotUnused = 20,
  kSlotGridBack = 21, kSlotGridLine = 22, kSlotGridCursor = 23, kSlotGridHeader = 24,
  kSlotSortArrow = 25, kSlotGridUp = 26, kSlotGridDown = 27, kSlotGridLevel = 28,
  kSlotGridName = 29, kSlotGridVolume = 30, kSlotGridOther = 31,
  kSlotInfoText = 32, kSlotInfoBack = 33, kSlotTreeText = 34, kSlotTreeBack = 35,
};

#pragma pack(push, 1)
struct ColorScheme {
  COLORREF color[kSchemeColorNum];
};
#pragma pack(pop)
static_assert(sizeof(ColorScheme) == 144, "a scheme is 144 bytes on disk");

// The live colour sets the drawing code reads.
struct ChartColorSet { COLORREF color[21]; };   // slots 0..20
struct GridColorSet { COLORREF color[11]; };    // slots 21..31 at 0..10
struct InfoColorSet { COLORREF text, back; };   // slots 32, 33
struct TreeColorSet { COLORREF text, back; };   // slots 34, 35

// The scheme table; the names are g_strSchemeName (global objects).
extern ColorScheme g_ColorScheme[kMaxSchemeNum];
extern int g_nSchemeNum;
extern int g_nCurrentScheme;
extern ColorScheme g_CurrentScheme;   // the current record
extern ChartColorSet g_ChartColor;
extern GridColorSet g_GridColor;
extern InfoColorSet g_InfoColor;
extern TreeColorSet g_TreeColor;

// Start-up: scheme.dat of the user folder (copied from scheme_def.dat when missing) into the
// table, the current record and the live sets. Missing or damaged data fall back to the built-in
// schemes; nothing is reported.
void LoadColorSchemes();
// Writes SchemeNum, CurrentScheme and every scheme of the table to scheme.dat.
void SaveColorSchemes();
// Built-in set 0 (light), 1 or 2 (dark) into out; any other number leaves out unchanged.
void GetBuiltinScheme(int set, ColorScheme* out);

// Makes scheme index of the table current and copies it into the current record and the live
// sets; FALSE (nothing changed) for an index outside the table.
BOOL SelectColorScheme(int index);
// Copies the current record into the four live sets.
void CopyCurrentSchemeToLive();
// Colour of slot 0..35 as the live sets hold it; 0 for any other slot.
COLORREF GetSchemeColor(int slot);

// The profile-structure value of a record: two upper-case hex digits a byte and the low byte of
// the byte sum; out must hold 2 * size + 3 bytes.
void EncodeProfileStruct(const void* data, int size, char* out);
// Decodes such a value; FALSE (data untouched) when its length, a digit or the check byte is wrong.
BOOL DecodeProfileStruct(const char* text, void* data, int size);
