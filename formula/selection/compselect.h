// Comprehensive selection without a window: the plan of conditions over indicators, formulas and
// data items, its evaluation security by security, the ranking picks and the .czs plan archive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "extlibs/vandel/vandel.h"
#include "records/stockrecs.h"

// ---- The fixed data items (ids, names, groups 0 finance, 1 quote, 2 other, units).
struct SelectDataItem {
  int nId;
  const char* pszName;
  int nGroup;
  const char* pszUnit;
};
// The table in stored order; its size through SelectDataItemCount.
const SelectDataItem* GetSelectDataItems();
int SelectDataItemCount();
// The row of an id, null when none.
const SelectDataItem* FindSelectDataItem(int id);

// ---- Plan records.
enum CompSelectSource : int16_t {
  kCompSrcPrice = 0,   // item: 0 high, 1 open, 2 low, 3 close
  kCompSrcLine = 1,    // item: formula output line
  kCompSrcData = 2,
  kCompSrcConst = 3,   // value: the bits of a float
};

struct CompSelectOperand {
  int16_t source = kCompSrcConst;
  int16_t item = 0;
  uint32_t value = 0;
  static CompSelectOperand Const(float v);
  float ConstValue() const;
};

enum CompSelectKind { kCompKindTech = 0, kCompKindCondition = 1, kCompKindData = 2, kCompKindColorK = 3 };

constexpr int kCompOperatorNum = 12;
// The operator texts by number (0 "等于" .. 11 "下拐").
extern const char* const g_CompOperatorText[kCompOperatorNum];
inline bool IsCompRankOperator(int op) { return op >= 3 && op <= 5; }

struct CompSelectCond {
  int32_t kind = 0;
  int32_t number = 0;
  int16_t op = -1;
  CompSelectOperand left;
  std::vector<CompSelectOperand> right;
  int32_t date = 0;   // yyyymmdd of the judged bar
  std::string text;   // "%y-%m-%d " and the description, as displayed
};

// A pending ranking result: neutral when rows are combined.
constexpr int kCompPending = -7777;
// What a formula value that is no integer (the invalid value, out of range) becomes.
constexpr int kCompOther = -8888;

// What the engine needs of the program around it: the security record and snapshot, whether a
// security is an index, minutes elapsed in today's sessions, and today's date.
class CompSelectHost {
 public:
  virtual ~CompSelectHost() = default;
  virtual const StockInfo* Stock(int index) = 0;
  virtual BOOL Quote(const StockInfo* info, CurrQuote* out) = 0;
  virtual BOOL IsIndex(const StockInfo* info) = 0;
  virtual int ElapsedMinutes(const StockInfo* info) = 0;
  virtual LONG Today() = 0;
};
// The host over the market data store and the program's clock.
CompSelectHost* GetStoreSelectHost();

// What a data item reads to give its value.
struct CompDataInput {
  const StockInfo* info = nullptr;
  const CurrQuote* quote = nullptr;
  const CalcBarRecord* bars = nullptr;  // the held bars, oldest first
  int n = 0;                            // bars held
  int d = 0;                            // bars after the date's bar
  bool dated = false;
  bool isIndex = false;
  int elapsedMinutes = 0;
};
// The value of data item id, or the invalid value.
float CompDataItemValue(int id, const CompDataInput& in);

// Whether condition rule op holds at t over the left and right series (t-1, t-2 before the first
// bar give false; an invalid value the rule reads gives false).
bool CompOperatorHolds(int op, const float* L, const float* R, int t);

// The combination of one row value into the combined value.
int CompCombine(int c, int x, bool orMode);

class CCompSelectEngine {
 public:
  // host null: the store's; engine and calc are the formula engine and its calculation object.
  CCompSelectEngine(CMainCalcInterface* engine, CCalcBase* calc, CompSelectHost* host = nullptr);
  ~CCompSelectEngine();
  CCompSelectEngine(const CCompSelectEngine&) = delete;
  CCompSelectEngine& operator=(const CCompSelectEngine&) = delete;

  // ---- The plan.
  void AppendCondition(const CompSelectCond& c) { m_conds.push_back(c); }
  void DeleteCondition(int pos);
  void AddRankCondition(int pos);
  void RemoveRankCondition(int pos);
  BOOL RegisterRankConditions();
  BOOL HasRankConditions() const { return m_hasRanking; }
  int CountPlainConditions() const;
  BOOL HasConditionText(const std::string& text) const;
  int CollectTexts(std::vector<std::string>* list) const;
  void SetCombineMode(int mode) { m_orMode = mode == 1 ? 1 : 0; }
  int CombineMode() const { return m_orMode; }
  void SetAdjust(BOOL on) { m_adjust = on ? TRUE : FALSE; }
  static void FixTextDate(std::string* text, LONG date);
  int ConditionCount() const { return static_cast<int>(m_conds.size()); }
  const CompSelectCond& Condition(int i) const { return m_conds[static_cast<size_t>(i)]; }
  const std::vector<int>& RankPositions() const { return m_rankPos; }
  const std::string& Note() const { return m_note; }

  // ---- The .czs archive. Storing: the plan's bytes (dates -1 with resetDates). Loading: appends
  // the file's conditions (negative dates become today, texts re-dated); a damaged or truncated
  // archive is refused whole and the plan stays as it was.
  void StorePlan(std::vector<BYTE>* out, BOOL resetDates) const;
  BOOL LoadPlan(const BYTE* data, size_t size);
  BOOL SavePlanFile(const char* path, BOOL resetDates, std::string* reason) const;
  // -1 when the file cannot be opened, 0 damaged, 1 loaded.
  int LoadPlanFile(const char* path);

  // ---- A run.
  tag_NTime GetLatestDate() const;
  void SetRunRange(LONG start, LONG end, int period);
  void ReadRefOffset();
  void PrepareRun();
  void MarkKinds();
  void SetStock(int index) { m_stock = index; }
  int LoadStockData();
  int EvaluateStock();
  int ApplyRankings(BOOL andMode, int capacity, int count, int* list);
  void FreeRunBuffers();

  int DateOffset() const { return m_d; }
  int RefOffset() const { return m_refOffset; }
  int Capacity() const { return m_cap; }
  int HeldBars() const { return m_n; }
  // The combined value at the last held bar (for tests and the dialog's count).
  int CombinedLast() const;

 private:
  struct RankEntry {
    float value;
    int index;
  };
  using RankSet = std::vector<RankEntry>;   // largest first; equal values: later first

  void UpdateDateOffset(LONG date);
  void ComputeOperands(const CompSelectCond& c);
  void EvalCondition(const CompSelectCond& c);
  void CombineResults();
  void FillSeries(float* series, const CompSelectOperand& o, float dataValue);
  float* Left() { return m_series.data(); }
  float* Right() { return m_series.data() + m_cap; }

  CMainCalcInterface* m_engine;
  CCalcBase* m_calc;
  CompSelectHost* m_host;

  BOOL m_adjust = TRUE;
  int m_d = 0;
  int m_refOffset = 0;
  BOOL m_hasRanking = FALSE;
  int m_runConds = 0;
  bool m_kinds[4] = {};
  int m_stock = -1;
  int m_period = 4;
  int m_cap = 8000;
  int m_n = 0;
  int m_barOffset = 0;   // bars read beyond the capacity, skipped at the front
  const CalcBarRecord* m_bars = nullptr;
  const StockInfo* m_info = nullptr;
  CurrQuote* m_quote = nullptr;
  tag_NTime m_start = {}, m_end = {};
  std::vector<float> m_series;
  std::vector<std::vector<int>> m_rows;
  std::vector<int> m_work, m_combined;
  std::vector<float*> m_outs;
  bool m_outsValid = false;
  std::vector<CompSelectCond> m_conds;
  int m_orMode = 0;
  std::string m_note;
  std::vector<int> m_rankPos;
  std::vector<RankSet> m_rankSets;
  RankSet* m_curRank = nullptr;
};
