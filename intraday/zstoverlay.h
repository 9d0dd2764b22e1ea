// The intraday chart's drawers: CZstOverlay, the geometry they share (area, clip rectangle, record
// to x), and the Level-2 lower-area drawers of total bids and asks, order placing and cancelling,
// rise/fall causes and large orders, and the fund drive.
#pragma once

#include "platform/gdi/gdi.h"
#include "records/intradayrecs.h"
#include "records/stockrecs.h"

class CZstOverlay {
 public:
  virtual ~CZstOverlay() = default;
  // The unit hands a drawer its data through here (wparam the array, lparam the count).
  virtual LRESULT OnMessage(WPARAM wparam, LPARAM lparam);
  virtual int Query();
  // Draws the area type into dc; 1 when something was drawn.
  virtual int Draw(CDC* dc, int areaType);

  // A negative width or height becomes 0; the clip rectangle becomes the area.
  void SetRect(int left, int width, int top, int height);
  void SetClipRect(int left, int top, int right, int bottom);
  void SetSlots(int slotCount, int slotOffset, int firstIndex);
  // x of record i: left + trunc(width x (slot offset + i - first index + 1) / slot count).
  int RecordX(int i) const;

  int m_nLeft = 0, m_nWidth = 0, m_nTop = 0, m_nHeight = 0;
  int m_nSlotOffset = 0, m_nFirst = 0, m_nSlots = 0;
  RECT m_Clip = {};

 protected:
  int Bottom() const { return m_nTop + m_nHeight; }
  int Middle() const { return m_nTop + m_nHeight / 2; }
  // trunc(top + height - (value - minimum) x height / (maximum - minimum)); the bottom when the
  // range spans less than 0.9999.
  int MapY(double value, double maximum, double minimum) const;
  // A solid 1-pixel vertical line from y to the middle of the area.
  void Bar(CDC* dc, int x, int y, COLORREF color) const;
};

// Area 10: the total bid and ask volumes of auxiliary series A and their difference as bars.
class CZstBidAskOverlay : public CZstOverlay {
 public:
  LRESULT OnMessage(WPARAM wparam, LPARAM lparam) override;
  int Draw(CDC* dc, int areaType) override;
  void SetRange(double maximum, double minimum, int areaType);
  int ValueToY(double value, int areaType) const;

  int m_nCount = 0;
  const AuxSeriesRec* m_pRecs = nullptr;
  double m_dMax = 0, m_dMin = 0;
};

// A drawer of consecutive area types, each with its own (maximum, minimum) pair.
class CZstRangedOverlay : public CZstOverlay {
 public:
  CZstRangedOverlay(int firstArea, int areas) : m_nFirstArea(firstArea), m_nAreas(areas) {}
  // Stores the pair of the area type; other area types are ignored.
  void SetRange(double maximum, double minimum, int areaType);
  // The bottom of the area for an area type not served or a range below 0.9999.
  int ValueToY(double value, int areaType) const;

  double m_dRange[3][2] = {};

 protected:
  int Slot(int areaType) const {
    return areaType >= m_nFirstArea && areaType < m_nFirstArea + m_nAreas ? areaType - m_nFirstArea : -1;
  }
  // 0: nothing to draw; 1: done without drawing; -1: draw.
  int Precheck(CDC* dc, const void* recs, int count, int areaType) const;

 private:
  int m_nFirstArea, m_nAreas;
};

// Areas 11 "净挂净撤" and 12 "撤单累计" from auxiliary series A.
class CZstCancelOverlay : public CZstRangedOverlay {
 public:
  CZstCancelOverlay() : CZstRangedOverlay(11, 2) {}
  LRESULT OnMessage(WPARAM wparam, LPARAM lparam) override;
  int Draw(CDC* dc, int areaType) override;

  int m_nCount = 0;
  const AuxSeriesRec* m_pRecs = nullptr;
};

// Areas 8 "涨跌动因" and 9 "大单差分" from the Level-2 series; records without a price are
// repaired from the minute before (in the unit's series) before drawing.
class CZstCauseOverlay : public CZstRangedOverlay {
 public:
  CZstCauseOverlay() : CZstRangedOverlay(8, 2) {}
  LRESULT OnMessage(WPARAM wparam, LPARAM lparam) override;
  int Draw(CDC* dc, int areaType) override;

  int m_nCount = 0;
  L2FlowStat* m_pRecs = nullptr;
};

// Areas 5 "资金驱动力", 6 "资金博弈" and 7 "大单动向" from the Level-2 series.
class CZstFundOverlay : public CZstRangedOverlay {
 public:
  CZstFundOverlay() : CZstRangedOverlay(5, 3) {}
  LRESULT OnMessage(WPARAM wparam, LPARAM lparam) override;
  int Draw(CDC* dc, int areaType) override;

  int m_nCount = 0;
  const L2FlowStat* m_pRecs = nullptr;

 private:
  void DrawDrive(CDC* dc);
};
