// Automatic selection plans: the fields of a plan of fastxginfo.dat, when a plan is due, and the
// run of one plan's formula over its securities on five workers. No window and no store here.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/settings/smallfiles.h"
#include "datastore/classify/categorylist.h"
#include "extlibs/vandel/vandel.h"
#include "formula/condselect.h"

constexpr int kPlanWorkers = 5;
constexpr int kPlanMaxGroups = 100;
constexpr int kPlanMaxStocks = 100000;
constexpr int kPlanFormulaSize = 14;   // at most 13 characters and the zero
constexpr int kPlanSectorSize = 50;    // at most 49 characters and the zero
constexpr int kPlanMaxBars = 10000;
constexpr int kPlanMaxInterval = 1440;

// One plan as the dialogs and the runner see it.
struct SelectPlanInfo {
  std::string formula;
  int period = 4;          // the day
  BOOL adjust = TRUE;      // forward-adjusted bars
  std::vector<GroupRecord> groups;
  int bars = 500;          // 0: all bars
  std::string sector;
  LONG lastRun = 0;        // seconds since local midnight; -60 x interval: due
  LONG interval = 10;      // minutes
};

// The plan's fields; texts end at their zero or field end, the group count at 0..100.
SelectPlanInfo ReadSelectPlan(const FastXgPlan& plan);
// The plan's 5764 bytes (the rest zero); texts cut to their fields, counts to their ranges.
void WriteSelectPlan(const SelectPlanInfo& info, FastXgPlan* plan);

// Due when the last run lies in the future, at least interval x 60 seconds back, or on another
// day (lastDate, yyyymmdd, 0 when not known): a run yesterday at 10:00 is due today at 10:05.
BOOL IsSelectPlanDue(LONG lastRun, LONG interval, LONG now, LONG lastDate = 0, LONG today = 0);

// The five contiguous parts of a list of count securities: chunk = count / 5 + 1.
struct SelectPlanSlot {
  int first = 0, end = 0;
};
void SplitSelectPlanSlots(int count, SelectPlanSlot out[kPlanWorkers]);

// The kind-1 formula of that name, ignoring case; the last when several match; -1 when none.
int FindPlanFormula(CMainCalcInterface* engine, const std::string& name);

// One plan's run: five workers, each with its own calculation object, over contiguous parts of
// the targets; a security is a hit when the formula's last value is true (CondValueTrue). The
// order of the hits follows the workers' timing.
class CSelectPlanRun {
 public:
  ~CSelectPlanRun();
  // FALSE when a calculation object cannot be made. A plan whose formula is not found starts no
  // worker and selects nothing.
  BOOL Start(CMainCalcInterface* engine, const SelectPlanInfo& plan, std::vector<CondTarget> targets,
             int workers = kPlanWorkers);
  BOOL Running() const;
  int Processed() const;
  int HitCount() const;
  void Stop() { m_stop = true; }
  BOOL Stopped() const { return m_stop.load(); }
  void Join();
  std::vector<int> Hits() const;

 private:
  struct Worker {
    SelectPlanSlot slot;
    std::atomic<int> processed{0};
    std::atomic<bool> running{false};
  };
  void Work(Worker* w, CCalcBase* calc);

  CMainCalcInterface* m_engine = nullptr;
  SelectPlanInfo m_plan;
  int m_number = -1;
  std::vector<CondTarget> m_targets;
  std::vector<std::unique_ptr<Worker>> m_workers;
  std::vector<std::thread> m_threads;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_mu;   // guards m_hits
  std::vector<int> m_hits;
};
