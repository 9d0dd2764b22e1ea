// The history indicator sort without a window: the row of figures, the choice of the bar of a
// day, one security's figures through a calculation object of the formula engine, and the run
// over a list on worker threads, each with its own calculation object.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "extlibs/vandel/vandel.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"

constexpr int kHisSortIndicators = 4;
constexpr int kHisSortOutputsEach = 32;
constexpr int kHisSortParams = 16;
constexpr float kHisNoValue = 7654321.0f;

#pragma pack(push, 1)
// One list position: change percent, close, volume, amount, then 4 indicators x 32 outputs.
struct HisSortRow {
  float change;
  float close;
  float volume;
  float amount;
  float out[kHisSortIndicators * kHisSortOutputsEach];
};
// One chosen indicator: its technical-indicator number, the period (4, day) and its parameters.
struct SortIndexItem {
  int32_t number;
  int32_t period;
  int32_t params[kHisSortParams];
};
#pragma pack(pop)
static_assert(sizeof(HisSortRow) == 528);
static_assert(sizeof(SortIndexItem) == 72);

inline bool IsHisNoValue(float v) { return v == kHisNoValue; }
void SetHisRowNoValue(HisSortRow* r);

// What a calculation takes of each indicator: its number, whether it runs bar by bar, and the
// output lines whose values fill the next output slots of a row (at most 32).
struct HisSortPlan {
  struct Indicator {
    int number = -1;
    BOOL barByBar = FALSE;
    int lineCount = 0;          // output lines of the formula
    std::vector<int> lines;     // lines taken, in order
  };
  std::vector<Indicator> indicators;
  // Output slots the plan fills (the data columns after the four base ones).
  int OutputCount() const;
};

// The indicators that have a record in the engine, in order, up to the first without one; lines
// without a name are skipped when onlyNamed is set. *needsStat: one of them needs statistics
// data. The output titles go to titles (one per slot) when given.
HisSortPlan MakeHisSortPlan(CMainCalcInterface* engine, const SortIndexItem* items, int count,
                            BOOL onlyNamed, BOOL* needsStat, std::vector<std::string>* titles);

// The bar standing for `day` among n bars in date order: an equal date (exact), else the bar
// before the first one dated after the day, the first when the day precedes all and the last when
// it follows all. -1 without bars, and with a single bar not dated on the day.
int LocateHisSortBar(const BarRecord* bars, int n, LONG day, bool* exact);

// Bars to read of `local` bars when the limit is set (dataNum > 0) and the day is not in the
// future: min(local, max(dataNum + daysBack, 20)).
int HisSortBarLimit(int local, int dataNum, int daysBack);

// One security's row from its bars (oldest first, already adjusted): the four base figures on an
// exact match, the outputs at the located bar; no bar, no value anywhere. calc null: outputs have
// no value.
void ComputeHisSortRow(CCalcBase* calc, const StockInfo& s, const BarRecord* bars, int n, LONG day,
                       const HisSortPlan& plan, int fqMode, HisSortRow* out);

// One list position of a run, copied on the UI thread so that workers read no shared record.
struct HisSortJob {
  int listPos = 0;
  BOOL known = FALSE;       // the store holds the security
  StockInfo info = {};
  CurrQuote quote = {};
  ExtQuoteInfo ext = {};
  BOOL haveQuote = FALSE;
};

// Reads a job's bars (oldest first, adjusted as the run asks) into *bars; the count, 0 for none.
// Called on the workers' threads.
using HisSortBarReader = std::function<int(const HisSortJob& job, std::vector<BarRecord>* bars)>;

// The run: positions split into parts of rows / workers + 1, one thread each with its own
// calculation object; the threads write only the rows of their own positions.
class CHisSortRun {
 public:
  struct Worker {
    int first = 0, end = 0;
    std::atomic<int> done{0};
    std::atomic<bool> running{false};
  };

  CHisSortRun() = default;
  ~CHisSortRun();
  CHisSortRun(const CHisSortRun&) = delete;
  CHisSortRun& operator=(const CHisSortRun&) = delete;

  // FALSE when the engine gives no calculation object (nothing runs then); without an engine
  // only the base figures are computed. rows has a row for
  // every job's listPos; jobs and rows must outlive the run.
  BOOL Start(CMainCalcInterface* engine, const HisSortPlan& plan, LONG day, int fqMode,
             const std::vector<HisSortJob>* jobs, HisSortBarReader reader, HisSortRow* rows,
             int workers = 3);
  int Done() const;
  BOOL Running() const;
  // Workers stop between positions.
  void Stop() { m_stop = true; }
  BOOL Stopped() const { return m_stop.load(); }
  // Joins every thread.
  void Join();
  // After Join: the positions no worker reached get the no-value marker; their count.
  int MarkNotReached();
  int WorkerCount() const { return static_cast<int>(m_workers.size()); }
  const Worker& WorkerAt(int i) const { return *m_workers[static_cast<size_t>(i)]; }

 private:
  void Work(Worker* w, CCalcBase* calc);

  CMainCalcInterface* m_engine = nullptr;
  HisSortPlan m_plan;
  LONG m_day = 0;
  int m_fqMode = 0;
  const std::vector<HisSortJob>* m_jobs = nullptr;
  HisSortBarReader m_reader;
  HisSortRow* m_rows = nullptr;
  std::vector<std::unique_ptr<Worker>> m_workers;
  std::vector<std::thread> m_threads;
  std::atomic<bool> m_stop{false};
};
