// Automatic selection plans: the plan record's fields, the due rule and the five-worker run.
#include "formula/selection/selectplan.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/sys/cstring.h"

namespace {

constexpr int kFormulaAt = 0, kPeriodAt = 14, kAdjustAt = 18, kGroupsAt = 19, kGroupCountAt = 5519,
              kBarsAt = 5523, kSectorAt = 5527, kLastRunAt = 5577, kIntervalAt = 5581;
static_assert(kGroupsAt + kPlanMaxGroups * static_cast<int>(sizeof(GroupRecord)) == kGroupCountAt);
static_assert(kLastRunAt == kFastXgCountdownAt && kIntervalAt == kFastXgRepeatAt);

LONG GetI32(const BYTE* p) {
  return static_cast<LONG>(static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 |
                           static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[3]) << 24);
}

void SetI32(BYTE* p, LONG v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(static_cast<DWORD>(v) >> (8 * i));
}

std::string Text(const BYTE* p, size_t size) {
  const char* s = reinterpret_cast<const char*>(p);
  return std::string(s, strnlen(s, size));
}

// The text cut to size - 1 bytes, never inside a double-byte character.
void PutText(BYTE* p, size_t size, const std::string& s) {
  size_t n = 0;
  while (n < s.size()) {
    const size_t step = QelIsLeadByte(static_cast<unsigned char>(s[n])) && n + 1 < s.size() ? 2 : 1;
    if (n + step > size - 1) break;
    n += step;
  }
  std::memset(p, 0, size);
  std::memcpy(p, s.data(), n);
}

}  // namespace

SelectPlanInfo ReadSelectPlan(const FastXgPlan& plan) {
  const BYTE* b = plan.bytes;
  SelectPlanInfo info;
  info.formula = Text(b + kFormulaAt, kPlanFormulaSize - 1);
  info.period = GetI32(b + kPeriodAt);
  info.adjust = b[kAdjustAt] ? TRUE : FALSE;
  const int groups = std::clamp<int>(GetI32(b + kGroupCountAt), 0, kPlanMaxGroups);
  info.groups.resize(static_cast<size_t>(groups));
  for (int i = 0; i < groups; ++i) {
    std::memcpy(&info.groups[static_cast<size_t>(i)], b + kGroupsAt + i * sizeof(GroupRecord),
                sizeof(GroupRecord));
    info.groups[static_cast<size_t>(i)].Caller[sizeof(GroupRecord::Caller) - 1] = 0;
  }
  info.bars = std::clamp<int>(GetI32(b + kBarsAt), 0, kPlanMaxBars);
  info.sector = Text(b + kSectorAt, kPlanSectorSize - 1);
  info.lastRun = GetI32(b + kLastRunAt);
  info.interval = std::clamp<LONG>(GetI32(b + kIntervalAt), 1, kPlanMaxInterval);
  return info;
}

void WriteSelectPlan(const SelectPlanInfo& info, FastXgPlan* plan) {
  BYTE* b = plan->bytes;
  std::memset(b, 0, kFastXgPlanSize);
  PutText(b + kFormulaAt, kPlanFormulaSize, info.formula);
  SetI32(b + kPeriodAt, info.period);
  b[kAdjustAt] = info.adjust ? 1 : 0;
  const int groups = std::min<int>(static_cast<int>(info.groups.size()), kPlanMaxGroups);
  for (int i = 0; i < groups; ++i)
    std::memcpy(b + kGroupsAt + i * sizeof(GroupRecord), &info.groups[static_cast<size_t>(i)],
                sizeof(GroupRecord));
  SetI32(b + kGroupCountAt, groups);
  SetI32(b + kBarsAt, std::clamp(info.bars, 0, kPlanMaxBars));
  PutText(b + kSectorAt, kPlanSectorSize, info.sector);
  SetI32(b + kLastRunAt, info.lastRun);
  SetI32(b + kIntervalAt, std::clamp<LONG>(info.interval, 1, kPlanMaxInterval));
}

BOOL IsSelectPlanDue(LONG lastRun, LONG interval, LONG now, LONG lastDate, LONG today) {
  if (lastDate != 0 && today != 0 && lastDate != today) return TRUE;
  const LONG since = now - lastRun;
  return since >= 0 && since < interval * 60 ? FALSE : TRUE;
}

void SplitSelectPlanSlots(int count, SelectPlanSlot out[kPlanWorkers]) {
  count = std::max(count, 0);
  const int chunk = count / kPlanWorkers + 1;
  for (int k = 0; k < kPlanWorkers; ++k) {
    out[k].first = std::min(count, k * chunk);
    out[k].end = std::min(count, (k + 1) * chunk);
  }
}

int FindPlanFormula(CMainCalcInterface* engine, const std::string& name) {
  if (!engine || name.empty()) return -1;
  int found = -1;
  const int n = engine->GetIndexNum(1);
  for (int i = 0; i < n; ++i) {
    const tag_INDEXINFO* info = engine->GetIndexInfo(1, i);
    if (!info || (info->dwFlags & IOF_DELETED)) continue;
    const std::string own(info->acName, strnlen(info->acName, sizeof info->acName));
    if (strcasecmp(own.c_str(), name.c_str()) == 0) found = i;
  }
  return found;
}

CSelectPlanRun::~CSelectPlanRun() {
  m_stop = true;
  Join();
}

BOOL CSelectPlanRun::Start(CMainCalcInterface* engine, const SelectPlanInfo& plan,
                           std::vector<CondTarget> targets, int workers) {
  Join();
  m_engine = engine;
  m_plan = plan;
  m_targets = std::move(targets);
  m_stop = false;
  {
    std::lock_guard<std::mutex> lock(m_mu);
    m_hits.clear();
  }
  m_workers.clear();
  m_number = FindPlanFormula(engine, plan.formula);
  if (m_number < 0) return TRUE;   // nothing to compute: no hits
  workers = std::clamp(workers, 1, kPlanWorkers);
  SelectPlanSlot slots[kPlanWorkers];
  if (workers == kPlanWorkers) {
    SplitSelectPlanSlots(static_cast<int>(m_targets.size()), slots);
  } else {
    const int count = static_cast<int>(m_targets.size());
    const int chunk = count / workers + 1;
    for (int k = 0; k < workers; ++k) slots[k] = {std::min(count, k * chunk), std::min(count, (k + 1) * chunk)};
  }
  std::vector<CCalcBase*> calcs;
  for (int k = 0; k < workers; ++k) {
    CCalcBase* c = engine->NewOneCalc(1, 0);
    if (!c) {
      for (CCalcBase* made : calcs) engine->DelOneCalc(made);
      return FALSE;
    }
    calcs.push_back(c);
    auto w = std::make_unique<Worker>();
    w->slot = slots[k];
    w->running = true;
    m_workers.push_back(std::move(w));
  }
  for (int k = 0; k < workers; ++k)
    m_threads.emplace_back(&CSelectPlanRun::Work, this, m_workers[static_cast<size_t>(k)].get(),
                           calcs[static_cast<size_t>(k)]);
  return TRUE;
}

void CSelectPlanRun::Work(Worker* w, CCalcBase* calc) {
  // The engine counts all bars as -1.
  const int count = m_plan.bars > 0 ? m_plan.bars : -1;
  const BYTE adjust = m_plan.adjust ? 1 : 0;
  std::vector<float> out;
  for (int pos = w->slot.first; pos < w->slot.end && !m_stop; ++pos) {
    w->processed.fetch_add(1);
    const CondTarget& t = m_targets[static_cast<size_t>(pos)];
    const int bars = calc->ReadBarsByCount(t.code, t.market, static_cast<short>(m_plan.period), count,
                                           adjust, 0);
    if (bars <= 0) continue;
    out.assign(static_cast<size_t>(6 * bars + 1), VandelInvalid());
    float* outs[100] = {};
    outs[0] = out.data();
    if (calc->Calc(1, m_number, outs, 0, nullptr, nullptr) != bars) continue;
    if (!CondValueTrue(out[static_cast<size_t>(bars - 1)])) continue;
    std::lock_guard<std::mutex> lock(m_mu);
    m_hits.push_back(t.index);
  }
  if (m_engine) m_engine->DelOneCalc(calc);
  w->running = false;
}

BOOL CSelectPlanRun::Running() const {
  for (const auto& w : m_workers)
    if (w->running.load()) return TRUE;
  return FALSE;
}

int CSelectPlanRun::Processed() const {
  int n = 0;
  for (const auto& w : m_workers) n += w->processed.load();
  return n;
}

int CSelectPlanRun::HitCount() const {
  std::lock_guard<std::mutex> lock(m_mu);
  return static_cast<int>(m_hits.size());
}

void CSelectPlanRun::Join() {
  for (std::thread& t : m_threads)
    if (t.joinable()) t.join();
  m_threads.clear();
}

std::vector<int> CSelectPlanRun::Hits() const {
  std::lock_guard<std::mutex> lock(m_mu);
  return m_hits;
}
