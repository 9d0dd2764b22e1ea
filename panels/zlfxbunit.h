// ZLFXB_UNIT, the main-force vane (unit type 48, "主力风向标"): for one security and day three dials
// (the day, a short and a long window of days ending on it) of active buying against active
// selling (outer disc) and main-force buying against main-force selling (inner disc), with the
// volumes in a table beneath; it follows the bar selected on the K-line chart beside it.
#pragma once

#include <vector>

#include "datastore/hisstat.h"
#include "units/unitbase.h"

class CDC;
class CTipCtrl;

// The four values of a day or a window: active buy, active sell, main-force buy, main-force sell.
struct VaneSums {
  double activeBuy = 0, activeSell = 0, mainBuy = 0, mainSell = 0;
};
struct VaneRow {
  LONG date = 0;
  VaneSums longSum, shortSum, day;
};
// The day's four values of a daily record: active volumes over the four order-size classes,
// buy and sell volumes of classes 0 and 1.
VaneSums VaneDayOf(const EdayStatRec& r);
// The rows of the records in date order with rolling windows of S and L days.
std::vector<VaneRow> ComputeVaneRows(const EdayStatRec* recs, int count, int shortDays, int longDays);
// buy^3 / (buy^3 + sell^3) in double; 0.5 when the sum is below 1.
double VaneShare(double buy, double sell);
// The row to show: the first whose date is at least `date`, else the last; -1 without rows.
int VaneRowFor(const std::vector<VaneRow>& rows, LONG date);
// The volume unit of a row: 100 "百手", 10,000 "万手" above 100,000, 1,000,000 "百万手" above
// 10,000,000 (any of its twelve values).
double VaneDivisor(const VaneRow& row, const char** label);
// The dial layout of a unit of w x h: centres and radii of the day, short and long dials.
struct VaneLayout {
  int d = 0, f = 0, c = 0;
  POINT dayCentre{}, shortCentre{}, longCentre{};
  int dayRadius = 0, smallRadius = 0;
};
VaneLayout VaneLayoutOf(int w, int h);
// A colour with R, G and B multiplied by k (clamped to 0..1, truncated).
COLORREF ScaleColor(COLORREF c, double k);

constexpr LONG kVaneLatest = 99999999;

class ZLFXB_UNIT : public CUnitBase {
 public:
  explicit ZLFXB_UNIT(const UnitCreateInfo* info);
  ~ZLFXB_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDeactivate() override {}
  void PaintTo(CDC* dc);
  // Applies changed period settings (recomputing the rows); true when they changed.
  bool ApplyPeriods();
  void Reload(bool answer, bool request);

  int m_nLong = 60, m_nShort = 5;
  LONG m_lDateToShow = kVaneLatest, m_lDateShown = 0, m_lToday = 0;
  std::vector<EdayStatRec> m_records;
  int m_nRecords = 0;
  std::vector<VaneRow> m_rows;
  int m_bReady = 0;
  RECT m_helpRect = {};

 private:
  void Paint();
  void DrawVane(CDC* dc);
  void DrawDial(CDC* dc, POINT centre, int radius, double activeShare, double mainShare);
  void OnMouseMove(POINT view);
  void HideTip();

  CTipCtrl* m_pTip = nullptr;
  bool m_bTipShown = false;
};
