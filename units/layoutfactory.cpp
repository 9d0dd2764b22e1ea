// GetLayoutFactoryRow: the custom layout view's factory table as data.
#include "units/layoutfactory.h"

#include "units/comscreen.h"

namespace {

// Turns a unit type code into the row that says which maker builds the unit. The rows sit in a
// constant table of code ranges; GetLayoutFactoryRow scans it from the top and returns the row of
// the first range that holds the code. A code in no range gets a shared "nothing" row, so the
// caller has a valid reference for any int and tests the row's make instead of a null.
struct Entry {
  int first, last;
  LayoutFactoryRow row;
};

// The ranges rise and do not overlap, so a code matches at most one row; keep that when adding a
// range, because the first match wins. The class name is not a key: types 2 and 16 both name
// HQ_UNIT and differ in their chart kind.
constexpr Entry kRows[] = {
    {-1, -1, {kLayEmpty, 0, "CEmptyUnit", nullptr}},
    {0, 0, {kLayChart, kMakeZst, "ZST_UNIT", nullptr}},
    {1, 1, {kLayChart, kMakeFxt, "FXT_UNIT", nullptr}},
    {2, 2, {kLayChart, kMakeHq, "HQ_UNIT", nullptr}},
    {3, 3, {kLayChart, kMakeTick, "TICK_UNIT", nullptr}},
    {4, 4, {kLayChart, kMakeFjb, "FJB_UNIT", nullptr}},
    {5, 5, {kLayChart, kMakeFsb, "FSB_UNIT", nullptr}},
    {6, 6, {kLayChart, kMakeCdp, "CDP_UNIT", nullptr}},
    {8, 8, {kLayGrid, 0, "HQGRID_UNIT", nullptr}},
    {9, 9, {kLayChart, kMakeCb, "CB_UNIT", nullptr}},
    {11, 11, {kLayChart, kMakeBigVol, "BIGVOL_UNIT", nullptr}},
    {13, 13, {kLayRank, 0, "ZHSORT_UNIT", nullptr}},
    {15, 15, {kLayRadar, 0, "RADAR_UNIT", nullptr}},
    {16, 16, {kLayChart, kMakeLowHq, "HQ_UNIT", nullptr}},
    {17, 17, {kLayWeb, 0, "WEB_UNIT", nullptr}},
    {18, 18, {kLayChart, kMakeTickStat, "TICKSTAT_UNIT", nullptr}},
    {19, 19, {kLayChart, kMakeTickZst, "TICKZST_UNIT", nullptr}},
    // Made only when the edition has the extended markets (HasDS).
    {20, 20, {kLayChart, kMakeSeat, "SEAT_UNIT", nullptr}},
    {22, 22, {kLayRelated, 0, "GLHQ_UNIT", nullptr}},
    {24, 25, {kLayHost, 0, "CHostUnit", nullptr}},
    {28, 28, {kLayHost, 0, "CHostUnit", nullptr}},
    {29, 29, {kLayChart, kMakeOrder, "ORDER_UNIT", nullptr}},
    {30, 30, {kLayChart, kMakeHq10, "HQ10_UNIT", nullptr}},
    {31, 31, {kLayChart, kMakeTick2, "TICK2_UNIT", nullptr}},
    {32, 32, {kLayChart, kMakeQueue, "QUEUE_UNIT", nullptr}},
    {33, 33, {kLayChart, kMakeMiniHq, "MINIHQ_UNIT", nullptr}},
    {34, 34, {kLayChart, kMakeMiniHq2, "MINIHQ_UNIT", nullptr}},
    {36, 36, {kLayOption, 0, "QQMULWT_UNIT", nullptr}},
    {37, 37, {kLayOption, 0, "QQDIYCL_UNIT", nullptr}},
    {38, 38, {kLayOption, 0, "QQYPGRAPH_UNIT", nullptr}},
    {39, 41, {kLayOption, 0, "TGREPORT_UNIT", nullptr}},
    {42, 42, {kLayOption, 0, "TGRECT_UNIT", nullptr}},
    {43, 43, {kLayOption, 0, "QQTLWT_UNIT", nullptr}},
    {44, 44, {kLayOption, 0, "QQCLGRP_UNIT", nullptr}},
    {45, 45, {kLayWarrants, 0, "HKQZFX_UNIT", nullptr}},
    {46, 46, {kLayChart, kMakeWtfb, "WTFB_UNIT", nullptr}},
    {49, 49, {kLayHost, 0, "CHostUnit", nullptr}},
    {52, 54, {kLayPage, 0, "WEBPAGE_UNIT", nullptr}},
    {55, 55, {kLayChart, kMakeMiniZst, "MINIZST_UNIT", nullptr}},
    {56, 57, {kLayPage, 0, "WEBPAGE_UNIT", nullptr}},
    {58, 58, {kLayPage, 0, "GLWEB_UNIT", nullptr}},
    {59, 59, {kLayHost, 0, "CHostUnit", nullptr}},
    {61, 62, {kLayHost, 0, "CHostUnit", nullptr}},
    {63, 63, {kLayOption, 0, "QQCLFXT_UNIT", nullptr}},
    {70, 70, {kLayFeatureHost, 0, "CHostUnit", nullptr}},
    {100, 138, {kLayPlugin, 0, "CHostUnit", nullptr}},
};

// Lives at namespace scope because callers receive a reference to it.
constexpr LayoutFactoryRow kNothing{kLayNothing, 0, nullptr, nullptr};

}  // namespace

// Type 40 falls in 39..41 and gives the TGREPORT_UNIT row; type 7 lies in a gap and gives
// kNothing.
const LayoutFactoryRow& GetLayoutFactoryRow(int type) {
  // Iterates by reference: the returned row must be the one inside the table, not a member of a
  // loop copy that ends with the call.
  for (const Entry& e : kRows)
    if (type >= e.first && type <= e.last) return e.row;
  return kNothing;
}
