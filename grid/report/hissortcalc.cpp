// The history indicator sort's calculation: the plan of outputs, the bar of the day, one row
// through a calculation object, and the workers.
#include "grid/report/hissortcalc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "formula/calcrecords.h"

// A row in this state shows and sorts as having no value. ComputeHisSortRow starts from it, so its
// early returns leave no stale figures, Work sets it for a position without bars, and
// MarkNotReached for positions a cancelled run never came to.
void SetHisRowNoValue(HisSortRow* r) {
  r->change = r->close = r->volume = r->amount = kHisNoValue;
  std::fill(std::begin(r->out), std::end(r->out), kHisNoValue);
}

// Counts the lines taken, not lineCount, so skipped unnamed lines use up no slot.
int HisSortPlan::OutputCount() const {
  int n = 0;
  for (const Indicator& i : indicators) n += static_cast<int>(i.lines.size());
  return n;
}

HisSortPlan MakeHisSortPlan(CMainCalcInterface* engine, const SortIndexItem* items, int count,
                            BOOL onlyNamed, BOOL* needsStat, std::vector<std::string>* titles) {
  // Without an engine the plan stays empty, with the flag and titles already reset, so a caller
  // sees no leftovers from an earlier plan.
  HisSortPlan plan;
  if (needsStat) *needsStat = FALSE;
  if (titles) titles->clear();
  if (!engine) return plan;
  for (int i = 0; i < std::min(count, kHisSortIndicators); ++i) {
    const tag_INDEXINFO* info = engine->GetIndexInfo(VANDEL_KIND_TECH, items[i].number);
    if (!info) break;
    if ((info->dwFlags & IOF_STATDATA) && needsStat) *needsStat = TRUE;
    HisSortPlan::Indicator ind;
    ind.number = items[i].number;
    ind.barByBar = VandelIsBarByBar(info);
    ind.lineCount = std::min<int>(info->nLineNum, VANDEL_MAX_OUTPUTS);
    // The limit of 32 counts lines taken, so skipped unnamed lines do not use it up.
    for (int k = 0; k < ind.lineCount && static_cast<int>(ind.lines.size()) < kHisSortOutputsEach; ++k) {
      // One byte longer than the field and zero-filled, so a name that fills the whole field is
      // still terminated.
      char name[sizeof info->aLine[k].acName + 1] = {};
      std::memcpy(name, info->aLine[k].acName, sizeof info->aLine[k].acName);
      if (onlyNamed && !name[0]) continue;
      ind.lines.push_back(k);
      if (titles) {
        // "  " and the name, cut to fit the 21-byte title without splitting a double-byte character.
        std::string t = "  ";
        if (name[0]) t += name;
        else t += "输出线" + std::to_string(k + 1);
        // A byte of 0x80 or more is taken with its successor. With the two spaces, one ASCII
        // letter and nine double-byte characters, cut goes 3, 5 and so on to 19; the ninth would
        // reach 21, so eight are kept.
        size_t cut = 0;
        while (cut < t.size()) {
          const size_t step = static_cast<unsigned char>(t[cut]) >= 0x80 ? 2 : 1;
          if (cut + step > 20) break;
          cut += step;
        }
        titles->push_back(t.substr(0, cut));
      }
    }
    plan.indicators.push_back(std::move(ind));
  }
  return plan;
}

// With bars dated 4, 5 and 8, day 5 gives index 1 and exact, day 6 gives 1, day 9 gives 2 and day
// 3 gives 0, the last three not exact.
int LocateHisSortBar(const BarRecord* bars, int n, LONG day, bool* exact) {
  *exact = false;
  if (!bars || n <= 0) return -1;
  int i = 0;
  while (i < n && bars[i].lDate < day) ++i;
  if (i < n && bars[i].lDate == day) {
    *exact = true;
    return i;
  }
  if (n == 1) return -1;
  // i is the first bar dated after the day.
  if (i == 0) return 0;
  // This also covers i == n, where every bar precedes the day and the last one stands for it.
  return i - 1;
}

// With 500 local bars, dataNum 100 and daysBack 30, 130 are read; dataNum 5 and daysBack 0 give
// the floor of 20. A negative daysBack switches the limit off.
int HisSortBarLimit(int local, int dataNum, int daysBack) {
  if (dataNum > 0 && daysBack >= 0) return std::min(local, std::max(dataNum + daysBack, 20));
  return local;
}

void ComputeHisSortRow(CCalcBase* calc, const StockInfo& s, const BarRecord* bars, int n, LONG day,
                       const HisSortPlan& plan, int fqMode, HisSortRow* out) {
  SetHisRowNoValue(out);
  bool exact = false;
  const int at = LocateHisSortBar(bars, n, day, &exact);
  if (at < 0) return;
  if (exact) {
    const BarRecord& b = bars[at];
    // The first bar has no predecessor, so its change keeps the no-value marker while the other
    // base figures are filled.
    if (at > 0) {
      const BarRecord& prev = bars[at - 1];
      float ref = prev.fClose;
      // For these two types a usable fExtra of the previous bar replaces its close as the
      // reference. A close of 10.5 against a reference of 10 gives a change of 5.
      if ((s.nType == 3 || s.nType == 12) && prev.fExtra > 0.0001f) ref = prev.fExtra;
      if (ref > 0.0001f && b.fClose > 0.0001f) out->change = (b.fClose - ref) * 100.0f / ref;
    }
    out->close = b.fClose;
    out->volume = static_cast<float>(b.dwVolume);
    out->amount = b.fAmount;
  }
  if (!calc || plan.indicators.empty()) return;
  std::vector<CalcBarRecord> input(static_cast<size_t>(n));
  FillCalcBars(&s, 4, bars, n, input.data());
  char code[sizeof s.Code + 1] = {};
  std::memcpy(code, s.Code, sizeof s.Code);
  const int held = calc->SetData(code, s.nMarket, 4, input.data(), n, static_cast<BYTE>(fqMode), 0);
  // The outputs are read at index at, so the object must hold more than at bars; otherwise just
  // the base figures stand.
  if (held <= at) return;
  int slot = 0;
  float* bufs[VANDEL_MAX_OUTPUTS] = {};
  for (const HisSortPlan::Indicator& ind : plan.indicators) {
    // The formula gets a buffer for each of its output lines, including those the plan does not
    // take.
    for (int k = 0; k < ind.lineCount; ++k) bufs[k] = calc->AllocBuf(held);
    const int r = calc->Calc(VANDEL_KIND_TECH, ind.number, bufs, ind.barByBar ? 1 : 0, nullptr, nullptr);
    for (int line : ind.lines) {
      float v = r < 0 || !bufs[line] ? kHisNoValue : bufs[line][at];
      // The engine's own invalid value becomes the grid's marker, so sorting and painting have a
      // single value to test.
      if (VandelIsInvalid(v)) v = kHisNoValue;
      out->out[slot++] = v;
    }
    for (int k = 0; k < ind.lineCount; ++k) {
      calc->FreeBuf(bufs[k]);
      bufs[k] = nullptr;
    }
  }
}

// ---- The run ----------------------------------------------------------------------------------

CHisSortRun::~CHisSortRun() {
  // Stop comes first so that Join waits for the position in hand and not for the rest of the list.
  Stop();
  Join();
}

BOOL CHisSortRun::Start(CMainCalcInterface* engine, const HisSortPlan& plan, LONG day, int fqMode,
                        const std::vector<HisSortJob>* jobs, HisSortBarReader reader,
                        HisSortRow* rows, int workers) {
  // Threads of an earlier run use the members set below, so they must have ended before these
  // change.
  Join();
  m_engine = engine;
  m_plan = plan;
  m_day = day;
  m_fqMode = fqMode;
  m_jobs = jobs;
  m_reader = std::move(reader);
  m_rows = rows;
  m_stop = false;
  m_workers.clear();
  const int total = static_cast<int>(jobs->size());
  workers = std::max(workers, 1);
  // The extra one makes the parts cover the remainder: 10 positions and 3 workers give parts of 4,
  // namely 0-4, 4-8 and 8-10. With few positions the last parts may be empty.
  const int part = total / workers + 1;
  std::vector<CCalcBase*> calcs;
  for (int k = 0; k < workers; ++k) {
    // Without an engine the workers give the base figures alone.
    CCalcBase* c = engine ? engine->NewOneCalc(1, 0) : nullptr;
    if (engine && !c) {
      // No thread has started yet, so the objects already made can be given back here.
      for (CCalcBase* made : calcs) engine->DelOneCalc(made);
      return FALSE;
    }
    calcs.push_back(c);
    auto w = std::make_unique<Worker>();
    w->first = std::min(k * part, total);
    w->end = k == workers - 1 ? total : std::min((k + 1) * part, total);
    w->running = true;
    m_workers.push_back(std::move(w));
  }
  for (int k = 0; k < workers; ++k)
    m_threads.emplace_back(&CHisSortRun::Work, this, m_workers[static_cast<size_t>(k)].get(), calcs[static_cast<size_t>(k)]);
  return TRUE;
}

void CHisSortRun::Work(Worker* w, CCalcBase* calc) {
  std::vector<BarRecord> bars;
  for (int pos = w->first; pos < w->end; ++pos) {
    if (m_stop) break;
    const HisSortJob& job = (*m_jobs)[static_cast<size_t>(pos)];
    HisSortRow* row = &m_rows[job.listPos];
    const int n = job.known ? m_reader(job, &bars) : 0;
    if (n <= 0) SetHisRowNoValue(row);
    else ComputeHisSortRow(calc, job.info, bars.data(), n, m_day, m_plan, m_fqMode, row);
    // Counted after the row is written, so first + done is the first position not finished, which
    // MarkNotReached relies on.
    w->done.fetch_add(1);
  }
  // The object is given back before running is cleared, so once Running is FALSE no worker still
  // holds one.
  if (m_engine && calc) m_engine->DelOneCalc(calc);
  w->running = false;
}

int CHisSortRun::Done() const {
  int n = 0;
  for (const auto& w : m_workers) n += w->done.load();
  return n;
}

BOOL CHisSortRun::Running() const {
  for (const auto& w : m_workers)
    if (w->running.load()) return TRUE;
  return FALSE;
}

void CHisSortRun::Join() {
  for (std::thread& t : m_threads)
    if (t.joinable()) t.join();
  m_threads.clear();
}

// A worker with positions 4 to 8 and done at 2 leaves 6 and 7 to mark. The counts must be final,
// hence the Join before it.
int CHisSortRun::MarkNotReached() {
  int marked = 0;
  for (const auto& w : m_workers)
    for (int pos = w->first + w->done.load(); pos < w->end; ++pos, ++marked)
      SetHisRowNoValue(&m_rows[(*m_jobs)[static_cast<size_t>(pos)].listPos]);
  return marked;
}
