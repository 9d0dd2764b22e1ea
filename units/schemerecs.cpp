// The scheme records: every field at its byte offset, little-endian, from the current scheme's
// colour slots and the font roles of the user settings.
#include "units/schemerecs.h"

#include <cstdio>
#include <cstring>

#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"

namespace {

// Packs the current colours, fonts and options into byte records and hands them to the trading,
// futures and big-data modules. The fill functions clear a record and then write each field at a
// fixed offset, low byte first, so neither struct padding nor alignment affects the layout. The
// send functions look up a module's entry, do nothing when it is absent, and otherwise pass
// freshly filled records by value. The offsets are a contract with the receivers, so a field
// cannot move on one side alone.
void Put32(BYTE* r, int off, DWORD v) {
  for (int i = 0; i < 4; ++i) r[off + i] = static_cast<BYTE>(v >> (8 * i));
}
// Keeps the low 16 bits, so a larger value is cut: 65537 is stored as 1.
void Put16(BYTE* r, int off, int v) {
  r[off] = static_cast<BYTE>(v & 0xFF);
  r[off + 1] = static_cast<BYTE>((v >> 8) & 0xFF);
}
// A 40-byte zero-terminated face.
void PutFace(BYTE* r, int off, const char* face) {
  // Clearing all 40 bytes first leaves no old characters after a short name. A null face becomes
  // an empty one.
  std::memset(r + off, 0, 40);
  std::snprintf(reinterpret_cast<char*>(r + off), 40, "%.39s", face ? face : "");
}
COLORREF Slot(int n) { return GetSchemeColor(n); }

// Font role n (1..9) of the user settings.
const char* RoleFace(int n) { return UserSettings.FONTNAME[n - 1]; }
int RoleSize(int n) { return UserSettings.FONTSIZE[n - 1]; }

// The 11 series colours of the program (the fund-holdings chart uses the same).
const COLORREF kSeries[11] = {RGB(230, 20, 20),  RGB(232, 175, 20), RGB(43, 61, 6),
                              RGB(54, 205, 39),  RGB(39, 205, 164), RGB(39, 148, 205),
                              RGB(27, 69, 228),  RGB(136, 27, 228), RGB(202, 27, 228),
                              RGB(128, 128, 128), RGB(0, 0, 255)};

// The first 190 bytes that the trading-unit and big-data records share, with the dark test made
// on `darkSlot` and the given values at 0, 4, 12 and 16 and the fonts at 56, 98 and 140.
struct SharedHead {
  // The numbers are byte offsets; these are the head colours in which the two records differ.
  COLORREF at0, at4, at12, at16;
};
// Leaves bytes 56 to 181 to the caller, which puts three fonts there, each a 40-byte face and a
// 2-byte size: 56 + 3 * 42 = 182, where the colours go on.
void FillSharedHead(BYTE* r, const SharedHead& h, int darkSlot) {
  const BOOL dark = IsDarkColor(Slot(darkSlot));
  Put32(r, 0, h.at0);
  Put32(r, 4, h.at4);
  Put32(r, 8, Slot(9));
  Put32(r, 12, h.at12);
  Put32(r, 16, h.at16);
  Put32(r, 20, Slot(23));
  Put32(r, 24, Slot(9));
  Put32(r, 28, Slot(26));
  Put32(r, 32, Slot(27));
  // The shade moves away from the background: lighter on a dark scheme, darker on a light one.
  Put32(r, 36, dark ? CDrawModule::LightenColor(50, Slot(9)) : CDrawModule::DarkenColor(50, Slot(9)));
  Put32(r, 40, Slot(29));
  Put32(r, 44, Slot(30));
  Put32(r, 48, Slot(31));
  Put32(r, 52, Slot(9));
  Put32(r, 182, Slot(25));
  Put32(r, 186, dark ? g_DrawToolkit.GetUpDownTintColor(TRUE)
                     : CDrawModule::DarkenColor(30, Slot(0)));
}

}  // namespace

// The inverse of Put32. Each byte is widened before its shift, so a high top byte cannot run into
// the sign bit of an int.
DWORD SchemeRecordValue(const BYTE* r, int off) {
  return static_cast<DWORD>(r[off]) | static_cast<DWORD>(r[off + 1]) << 8 |
         static_cast<DWORD>(r[off + 2]) << 16 | static_cast<DWORD>(r[off + 3]) << 24;
}

// Each record is optional, and a null pointer skips it. A record that is given is cleared first,
// so bytes without a field are 0.
void FillUnitScheme(UnitColorRecord* colors, UnitFontRecord* fonts, UnitOptionRecord* options) {
  if (colors) {
    BYTE* r = colors->b;
    std::memset(r, 0, sizeof colors->b);
    // The position in this list gives the offset, four bytes a step. The -1 is at position 21, so
    // the fixed navy colour lands at byte 84.
    static const int kSlots[29] = {0,  0,  9,  1,  2,  3,  4,  6,  5,  30, 7,  10, 29, 22, 23,
                                   24, 25, 31, 32, 34, 32, -1, 26, 34, 26, 30, 3,  30, 31};
    for (int i = 0; i < 29; ++i) Put32(r, 4 * i, kSlots[i] < 0 ? RGB(0, 0, 128) : Slot(kSlots[i]));
    // The 29 slots end at byte 116, where the 11 series colours start; they run up to byte 160.
    for (int i = 0; i < 11; ++i) Put32(r, 116 + 4 * i, kSeries[i]);
  }
  if (fonts) {
    BYTE* r = fonts->b;
    std::memset(r, 0, sizeof fonts->b);
    PutFace(r, 0, RoleFace(1));
    Put16(r, 40, RoleSize(1));
    PutFace(r, 42, RoleFace(2));
    Put16(r, 82, RoleSize(2));
    PutFace(r, 84, RoleFace(3));
    int third = RoleSize(3);
    // The large-font grid option sets a floor and not a fixed size: 12 becomes 16, while 18 stays.
    if (UserSettings.BigFontGrid && third < 16) third = 16;
    Put16(r, 124, third);
  }
  if (options) {
    std::memset(options->b, 0, sizeof options->b);
    Put16(options->b, 0, UserSettings.MenuMode);
  }
}

// The colour record is filled even when trade is null, and a null colors is passed on and skipped.
void FillTradeUnitScheme(UnitColorRecord* colors, TradeUnitScheme* trade) {
  FillUnitScheme(colors, nullptr, nullptr);
  if (!trade) return;
  BYTE* r = trade->b;
  std::memset(r, 0, sizeof trade->b);
  const BOOL dark = IsDarkColor(Slot(0));
  const COLORREF gray = g_DrawToolkit.GetGrayLineColor();
  // The dark test uses slot 0 here, as the local dark flag does, so both parts of the record agree
  // on light or dark.
  FillSharedHead(r, {Slot(21), gray, gray, Slot(0)}, 0);
  const char* ming = ToTradStr("细明体");
  PutFace(r, 56, ming);
  Put16(r, 96, 14);
  PutFace(r, 98, ming);
  Put16(r, 138, 14);
  PutFace(r, 140, RoleFace(5));
  Put16(r, 180, RoleSize(5));
  const COLORREF whiteOrBlack = dark ? RGB(255, 255, 255) : 0;
  Put32(r, 190, whiteOrBlack);
  Put32(r, 194, RGB(60, 146, 219));
  Put32(r, 198, RGB(255, 255, 255));
  PutFace(r, 202, "System");
  Put16(r, 242, 14);
  PutFace(r, 244, "System");
  Put16(r, 284, 12);
  // These fields follow the last font size at 284. The value for 338 is read back from byte 36, so
  // FillSharedHead must have run before this table is built.
  struct { int off; COLORREF v; } tail[] = {
      {286, Slot(0)},           {290, gray},              {294, RGB(60, 146, 219)},
      {298, RGB(255, 255, 255)}, {302, RGB(252, 57, 58)}, {306, RGB(60, 146, 219)},
      {310, RGB(192, 192, 192)}, {314, RGB(60, 146, 219)}, {318, gray},
      {322, Slot(0)},           {326, Slot(0)},           {330, whiteOrBlack},
      {334, Slot(9)},           {338, SchemeRecordValue(r, 36)}, {342, Slot(0)},
      {346, whiteOrBlack},      {350, gray},              {354, RGB(63, 62, 64)}};
  for (const auto& t : tail) Put32(r, t.off, t.v);
}

void FillBigDataUnitScheme(BigDataUnitScheme* bigData) {
  if (!bigData) return;
  BYTE* r = bigData->b;
  std::memset(r, 0, sizeof bigData->b);
  // The dark test uses slot 21 here, so this record can come out dark while the trading record,
  // tested on slot 0, comes out light.
  FillSharedHead(r, {Slot(21), Slot(21), Slot(1), Slot(21)}, 21);
  PutFace(r, 56, RoleFace(1));
  Put16(r, 96, RoleSize(1));
  PutFace(r, 98, RoleFace(2));
  Put16(r, 138, RoleSize(2));
  PutFace(r, 140, RoleFace(5));
  Put16(r, 180, RoleSize(5));
}

namespace {

// The records in the modules' own types (the same bytes), passed by value.
void TradeRecords(ModuleUnitColors* colors, ModuleTradeScheme* trade) {
  // The copies below use the source sizes, so a module type of another size has to stop the build
  // and not overrun or leave bytes unset.
  static_assert(sizeof(ModuleUnitColors) == sizeof(UnitColorRecord), "the unit colour record");
  static_assert(sizeof(ModuleTradeScheme) == sizeof(TradeUnitScheme), "the trading-unit record");
  UnitColorRecord c;
  TradeUnitScheme t;
  FillTradeUnitScheme(&c, &t);
  std::memcpy(colors->b, c.b, sizeof c.b);
  std::memcpy(trade->b, t.b, sizeof t.b);
}

}  // namespace

void SendSchemeToTradeUnit() {
  // Checked before the records are built, so nothing is computed when the module offers no such
  // entry.
  if (!g_ModuleEntry.pJelkUnit_SetScheme) return;
  ModuleUnitColors colors;
  ModuleTradeScheme trade;
  TradeRecords(&colors, &trade);
  g_ModuleEntry.pJelkUnit_SetScheme(colors, trade);
}

void SendSchemeToFuturesUnit() {
  using Fn = void (*)(ModuleUnitColors, ModuleTradeScheme);
  // The cast is unchecked: the parameter types in Fn must match what the module exports, or the
  // by-value records would arrive garbled.
  auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptFutures, "CTPUnit_SetScheme"));
  if (!fn) return;
  ModuleUnitColors colors;
  ModuleTradeScheme trade;
  TradeRecords(&colors, &trade);
  fn(colors, trade);
}

void SendSchemeToBigDataUnit() {
  using Fn = void (*)(BigDataUnitScheme);
  auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptBigData, "BigDataUnit_SetScheme"));
  if (!fn) return;
  BigDataUnitScheme record;
  // Clears the whole record before filling it, so the uninitialised local passes no stray bytes to
  // the module.
  FillBigDataUnitScheme(&record);
  fn(record);
}
