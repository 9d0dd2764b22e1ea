// CMockDlg (dialog 11041), the sandbox replay: the K-line chart played forward bar by bar with a
// deduced next bar the user edits by price, percentage or volume. CMockReplay holds the bars and
// the stepping; the chart is told every change with unit message 2249 (wparam the bars shown,
// lparam the deduced bar) and reloads its data (2248) when the dialog closes.
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "records/barrecord.h"

struct StockInfo;
class CUnitBase;

constexpr UINT kMockTemplate = 11041;
constexpr UINT kUmSandboxStep = 2249;

// The texts of the reference and the deduced bar.
struct MockTexts {
  std::string refClose, refVolume, refAmount;
  std::string value[6];     // open, close, high, low, volume, amount
  std::string percent[6];
  std::string refTime, dedTime;
};

class CMockReplay {
 public:
  // The chart's bars (oldest first), of which shown are on screen, from start on.
  void Open(const BarRecord* bars, int shown, int start, const StockInfo* stock, int period);
  std::vector<BarRecord> m_Bars;
  int m_nShown = 0, m_nAvailable = 0, m_nStart = 0;
  int m_nRef = -1, m_nDed = -1;
  const StockInfo* m_pStock = nullptr;
  int m_nPeriod = 4;
  int m_nDecimals = 2;

  MockTexts Texts(bool keepPercents, const MockTexts* kept = nullptr) const;
  // The edits into the deduced bar: from the values, or from the percents (the values written
  // back into texts).
  void ApplyValues(MockTexts* t);
  void ApplyPercents(MockTexts* t);
  bool Previous();
  void Next();
  void Fewer();
  std::string PriceText(double v) const;

 private:
  // The bar at i becomes a deduced bar after i - 1.
  void MakeDeduced(int i, bool copyLast);
  LONG NextDate(const BarRecord& prev) const;
};

// Timer ticks of 100 ms between two steps at the speed.
inline int MockTicksPerStep(int speed) { return speed > 0 ? 600 / speed : 0; }
extern int g_nMockSpeed;

class CMockDlg : public CDialog {
 public:
  // chart: the unit told of every change (may be null in the tests).
  CMockDlg(CUnitBase* chart, CWnd* parent = nullptr);
  CMockReplay m_Replay;
  int m_bPlaying = 0, m_bPaused = 0, m_nTicks = 0;
  void OnTimerTick();

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual void Announce();

 private:
  void Refresh(bool keepPercents);
  MockTexts ReadTexts() const;
  void StopPlaying(bool showRest);
  void EnableStepping(BOOL on);
  CUnitBase* m_pChart;
  bool m_bFilling = false;
};
