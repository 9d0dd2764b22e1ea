// MINIZST_UNIT (unit type 55): the small intraday chart beside the option units: one security's
// minute line, or the legs of the current option strategy combined, their quantity-weighted sum
// (价和图) when all legs go one way, their signed difference (价差图) when they differ. Price axis
// left, percent axis right (one security), time axis below, a legend line, and a crosshair with
// an information box.
#pragma once

#include <vector>

#include "datastore/classify/sessions.h"
#include "options/strategy/qqclrecord.h"
#include "records/intradayrecs.h"
#include "records/stockrecs.h"
#include "units/unitbase.h"

class CDC;

constexpr UINT kMsgOptionLegs = 5446;   // wparam 1 keeps the legs' data
constexpr int kMiniLegs = 4;

class MINIZST_UNIT : public CUnitBase {
 public:
  explicit MINIZST_UNIT(const UnitCreateInfo* info);

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The legs from the record (the current strategy); 0 when a leg's security is unknown.
  int SetLegs(const QQClRecord& legs, BOOL keepData);
  void RequestLeg(int leg, BOOL read, BOOL send);
  void CalcScale();
  double GetCombinedValue(int i) const;
  int MinuteToX(int minute) const;
  int XToMinute(int x) const;
  int ValueToY(double v) const;
  void MoveCursor(int kind, int step);
  void Draw(CDC* dc);
  // "价和图" (mode 1), "价差图" (mode 2), else "".
  const char* ModeTitle() const;

  int m_nLegCount = 0;
  int m_nMode = 0;           // 0 one security, 1 price sum, 2 price difference
  int m_bExtended = 0;
  short m_nLegDecimals = 2;
  int m_nShown = 0, m_nMinuteCount = 0;
  int m_nTop = 20, m_nBottom = 0, m_nCentreY = 0, m_nLeft = 55, m_nRight = 0, m_nGridRows = 1;
  double m_dPixelsPerMinute = 1.0;
  int m_nLeftAxis = 55, m_nRightAxis = 51;
  double m_dCentre = 0, m_dHalf = 0, m_dHalfPainted = 0;
  int m_nMinTicks = 7;
  int m_nSegments[4][2] = {};
  int m_nSegmentCount = 1, m_nTotalMinutes = 0;
  int m_bTimeTag = 0, m_bCursorMode = 0, m_bCrossShown = 0, m_nCrossX = 0, m_nCrossY = 0;
  int m_bKeyValid = 0, m_nKeyPos = 0, m_nLastMouseX = -1, m_nLastMouseY = -1;
  int m_nTimerMinute = -1;
  int m_bAnswered[kMiniLegs] = {};
  int m_bAllAnswered = 0;
  int m_bWholeDay = 0;
  int m_bBigEnough = 1;

  QQClRecord m_Legs = {};
  const StockInfo* m_pLeg[kMiniLegs] = {};
  CurrQuote m_LegQuote[kMiniLegs] = {};
  ExtQuoteInfo m_LegExt[kMiniLegs] = {};
  std::vector<ZstMinuteRec> m_LegMinutes[kMiniLegs];

 protected:
  virtual LRESULT SendToView(UINT message, WPARAM wParam, LPARAM lParam);
  virtual const StockInfo* LookUp(int index) const;
  virtual void ReadLegSnapshot(int leg);
  // The leg's minute line asked (count: the minutes held; left 1 or more when served from the
  // local cache); FALSE when nothing went out.
  virtual BOOL SendLegRequest(int leg, int* count);
  virtual void ReadLegLine(int leg);
  virtual int CurMinuteIndex();

 private:
  SessionTable Sessions() const;
  int GetCurMinute();
  void UpdateLastMinute(int leg);
  void LayoutFrame();
  void DrawFrame(CDC* dc);
  void DrawLabels(CDC* dc);
  void DrawLine(CDC* dc);
  void DrawCross(CDC* dc);
  void DrawInfoBox(CDC* dc, int x);
  void ShowCursor(int x, int y);
  void HideCursor();
  void Repaint();
  void OnLegAnswer();
  void Refresh();
  double Tick() const;
};
