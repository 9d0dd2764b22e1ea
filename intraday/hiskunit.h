// HISK_UNIT (unit type 10): the one-day data panel of the history-day dialog, drawn from the day
// bar and previous close the K-line chart leaves in g_HisDayBar and g_fHisDayPrevClose, with the
// share capital valid on that day.
#pragma once

#include "kline/hisday.h"
#include "units/unitbase.h"

class CDC;

class HISK_UNIT : public CUnitBase {
 public:
  explicit HISK_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {}

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void RequestData();
  void Draw(CDC* dc);

  float m_fFloatShares = 0;   // in 10,000 shares
  float m_fTotalShares = 0;

 protected:
  // The trading date of today (no history date set).
  virtual LONG TodayDate() const;

 private:
  void Paint(CDC* dc);
};
