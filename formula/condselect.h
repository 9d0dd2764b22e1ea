// Condition stock selection without a window: the condition record and its .cos file, the truth
// rule of formula outputs, and the run of a condition list over securities on worker threads,
// each with its own calculation object of the formula engine.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "extlibs/vandel/vandel.h"

constexpr int kMaxCondItems = 30;
constexpr int kCondParams = 16;
constexpr int kCondDayPeriod = 4;

#pragma pack(push, 1)
// One condition: a kind-1 formula, its parameter values and the analysis period.
struct CondSelItem {
  char acName[14];
  int32_t nParamNum;
  float afParam[kCondParams];
  int32_t nPeriod;
};
#pragma pack(pop)
static_assert(sizeof(CondSelItem) == 86, "CondSelItem is 86 bytes");

struct CondList {
  int join = 0;    // 0 all conditions AND, 1 any condition OR
  int count = 0;
  CondSelItem item[kMaxCondItems] = {};
  // FALSE at kMaxCondItems.
  BOOL Add(const CondSelItem& c);
  void Remove(int i);
};

// The local data a run needs, as a period: day (4), five-minute (0) when a condition uses a 5, 15,
// 30 or 60-minute period, one-minute (7) when one uses another minute period (one-minute wins).
int CondDataKind(const CondList& list);

// A formula output counts as true when it is not the invalid value and its magnitude is above
// 0.1 (compared in float, as the value is).
inline bool CondValueTrue(float v) {
  return !VandelIsInvalid(v) && (v > 0.1f || v < -0.1f);
}

// ---- .cos files: 8-byte header (join byte, version byte, two zero bytes, i32 count), then the
// records. Counts, names, parameter counts and periods are checked; a record failing a check is
// dropped (counted in *dropped); at most kMaxCondItems are taken; version 1 records get the day
// period. Returns the number loaded, -1 when the header is short or its count negative.
int ParseCosBytes(const BYTE* data, size_t size, CondList* out, int* dropped);
void EncodeCosBytes(const CondList& list, std::vector<BYTE>* out);
// -2 when the file cannot be opened, else as ParseCosBytes.
int LoadCosFile(const char* path, CondList* out, int* dropped);
// FALSE with the system's reason when the file cannot be created or written.
BOOL SaveCosFile(const char* path, const CondList& list, std::string* reason);

// The list line of a condition: "NAME (v1,v2) period", or "NAME period" without parameters.
std::string CondLineText(const CondSelItem& c, const char* periodName);

// ---- The run.
struct CondTarget {
  int index;        // the caller's security index, returned in the hits
  char code[9];
  short market;
};

struct CondRunOptions {
  int join = 0;
  BOOL forwardAdjust = TRUE;
  BOOL upDownPeriod = FALSE;   // "使用漲跌不定周期": flag 100 to the engine
  BOOL dateWindow = FALSE;
  LONG fromDate = 0, toDate = 0;   // yyyymmdd, both included
  int workers = 5;
};

enum CondRunStatus {
  kCondRunDone = 0,
  kCondRunStopped = 1,
  kCondRunMissingFormula = 2,   // "组合条件中有不存在的条件!"
  kCondRunError = 3,            // "选股过程中出现错误,请检查公式问题"
  kCondRunNoCalc = 4,           // the engine gave no calculation object
};

// Resolves each condition's formula by exact name among the kind-1 formulas into numbers and
// writes its stored values into the formula's cells of its period. FALSE when a formula is
// missing (nothing is written then). *needsStat: a formula uses statistics data.
BOOL PrepareConditions(CMainCalcInterface* engine, const CondList& list, std::vector<int>* numbers,
                       BOOL* needsStat);

// Evaluates one security with one calculation object (the conditions' groups of equal period
// share one loading of the bars). numbers from PrepareConditions.
bool EvaluateCondTarget(CCalcBase* calc, const CondTarget& t, const CondList& list,
                        const std::vector<int>& numbers, const CondRunOptions& opt,
                        std::vector<float>* scratch);

// A run on worker threads. Start returns at once; the caller polls (Wait) and may Stop. The hits
// are in the order of the targets, whatever the number of workers.
class CCondSelectRun {
 public:
  CCondSelectRun() = default;
  ~CCondSelectRun();
  CCondSelectRun(const CCondSelectRun&) = delete;
  CCondSelectRun& operator=(const CCondSelectRun&) = delete;

  // kCondRunDone when started; kCondRunMissingFormula or kCondRunNoCalc when not.
  int Start(CMainCalcInterface* engine, const CondList& list, std::vector<CondTarget> targets,
            const CondRunOptions& opt);
  // TRUE when every worker ended (waits at most ms milliseconds).
  BOOL Wait(int ms);
  void Stop() { m_stop = true; }
  int Done() const { return m_done.load(); }
  int Hits() const { return m_hits.load(); }
  BOOL NeedsStat() const { return m_needsStat; }
  // After Wait gave TRUE: the status and the hits (empty unless kCondRunDone).
  int Status() const;
  std::vector<int> Result() const;

  // Start and wait; the convenience of callers without a message loop.
  static int RunBlocking(CMainCalcInterface* engine, const CondList& list,
                         std::vector<CondTarget> targets, const CondRunOptions& opt,
                         std::vector<int>* hits);

 private:
  void Worker(CCalcBase* calc);
  void Join();

  CMainCalcInterface* m_engine = nullptr;
  CondList m_list;
  CondRunOptions m_opt;
  std::vector<int> m_numbers;
  std::vector<CondTarget> m_targets;
  std::vector<char> m_selected;
  std::vector<std::thread> m_threads;
  std::vector<CCalcBase*> m_calcs;
  std::atomic<int> m_next{0}, m_done{0}, m_hits{0}, m_running{0};
  std::atomic<bool> m_stop{false}, m_failed{false};
  BOOL m_needsStat = FALSE;
  mutable std::mutex m_mu;
  std::condition_variable m_cv;
};
