// CIntervalStatDlg (dialog 505): a range of the K-line chart's bars summarised: prices, volume,
// amount, average price, change, amplitude, turnover and the counts of rising, falling and flat
// bars. The figures are computed by ComputeIntervalStat, the dialog shows them and re-selects the
// range when a date picker of a day-type chart changes.
#pragma once

#include <string>

#include "platform/ctl/dialog.h"
#include "records/barrecord.h"

struct StockInfo;

constexpr UINT kIntervalStatTemplate = 505;
constexpr int kIdIntervalPeriodRank = 40;   // "階段排行"

// What the dialog shows of a range.
struct IntervalStatTexts {
  std::string start, end, open, high, low, close, volume, amount, average, change, amplitude,
      turnover, prevClose;
  int periods = 0, yang = 0, yin = 0, flat = 0, up = 0, down = 0, same = 0, naturalDays = 0,
      tradingDays = 0;
  // The counter text (1367) of the period's kind.
  std::string Counters(bool dayType) const;
};

// The statistics of bars[s..e] (s <= e within count) of the security for the period; circulating
// gives the circulating capital (10,000 shares) of a date, null for none.
IntervalStatTexts ComputeIntervalStat(const StockInfo* stock, const BarRecord* bars, int count, int s,
                                      int e, int period,
                                      float (*circulating)(const StockInfo*, LONG date) = nullptr);

// The range [*s, *e] of the bars (oldest first) for a start and end date; the dates the pickers
// are put on come back in *startDate and *endDate.
void SelectIntervalByDates(const BarRecord* bars, int count, LONG* startDate, LONG* endDate, int* s, int* e);

class CIntervalStatDlg : public CDialog {
 public:
  CIntervalStatDlg();

  // Set before DoModal.
  const StockInfo* m_pStock = nullptr;
  const BarRecord* m_pBars = nullptr;
  int m_nCount = 0, m_nStart = 0, m_nEnd = 0;
  int m_nPeriod = 4;

  const IntervalStatTexts& Texts() const { return m_Texts; }
  void Compute();
  // The pickers' dates changed: the range selected again and computed.
  void OnDatesChanged(LONG startDate, LONG endDate);
  LONG StartDate() const { return m_lStartDate; }
  LONG EndDate() const { return m_lEndDate; }
  // The ranking button that ended the dialog ("階段排行" kIdIntervalPeriodRank, "板塊排行" 1859), 0
  // none.
  int m_nRankAsked = 0;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void Show();
  IntervalStatTexts m_Texts;
  LONG m_lStartDate = 0, m_lEndDate = 0;
};

// The period ranking (CPeriodRankDlg, dialog 547) that "階段排行" opens once the dialog ended, with
// the range's dates in the ranking's shared dates; installed by the program.
using IntervalRankRunner = BOOL (*)(CWnd* parent);
void SetIntervalRankRunner(IntervalRankRunner runner);
IntervalRankRunner GetIntervalRankRunner();
