// Condition stock selection (see condselect.h): the condition list, the .cos reader and writer,
// the evaluation of one security and the run on worker threads.
#include "formula/condselect.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/util/numfmt.h"
#include "datastore/hisperiod.h"
#include "records/barrecord.h"

BOOL CondList::Add(const CondSelItem& c) {
  if (count >= kMaxCondItems) return FALSE;
  item[count++] = c;
  return TRUE;
}

void CondList::Remove(int i) {
  if (i < 0 || i >= count) return;
  for (int k = i; k + 1 < count; ++k) item[k] = item[k + 1];
  item[--count] = CondSelItem{};
}

int CondDataKind(const CondList& list) {
  int kind = hisperiod::kDay;
  for (int i = 0; i < list.count; ++i) {
    const int p = list.item[i].nPeriod;
    if (!hisperiod::IsMinute(p)) continue;
    if (p >= hisperiod::kMin5 && p <= hisperiod::kMin60) {
      if (kind == hisperiod::kDay) kind = hisperiod::kMin5;
    } else {
      kind = hisperiod::kMin1;
    }
  }
  return kind;
}

// ---- .cos files -------------------------------------------------------------------------------

namespace {

constexpr size_t kCosHeader = 8;
constexpr BYTE kCosVersion = 2;

int32_t ReadI32(const BYTE* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
float ReadF32(const BYTE* p) {
  const uint32_t u = static_cast<uint32_t>(ReadI32(p));
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
void PutI32(std::vector<BYTE>* out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<BYTE>(u >> (8 * i)));
}
void PutF32(std::vector<BYTE>* out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  PutI32(out, static_cast<int32_t>(u));
}

// One record read field by field; false when it fails a check.
bool ReadCondRecord(const BYTE* p, bool version1, CondSelItem* c) {
  *c = CondSelItem{};
  const void* nul = std::memchr(p, 0, sizeof c->acName);
  if (!nul || p[0] == 0) return false;
  std::memcpy(c->acName, p, sizeof c->acName);
  const int32_t n = ReadI32(p + 14);
  if (n < 0 || n > kCondParams) return false;
  c->nParamNum = n;
  for (int k = 0; k < n; ++k) {
    const float v = ReadF32(p + 18 + 4 * k);
    if (!std::isfinite(v)) return false;
    c->afParam[k] = v;
  }
  const int32_t period = ReadI32(p + 82);
  if (version1) {
    c->nPeriod = kCondDayPeriod;
  } else {
    if (period < 0 || period >= VANDEL_PERIODS) return false;
    c->nPeriod = period;
  }
  return true;
}

}  // namespace

int ParseCosBytes(const BYTE* data, size_t size, CondList* out, int* dropped) {
  if (dropped) *dropped = 0;
  *out = CondList{};
  if (!data || size < kCosHeader) return -1;
  const int32_t announced = ReadI32(data + 4);
  if (announced < 0) return -1;
  out->join = data[0] ? 1 : 0;
  const bool version1 = data[1] == 1;
  const size_t present = (size - kCosHeader) / sizeof(CondSelItem);
  const size_t n = std::min<size_t>(static_cast<size_t>(announced), present);
  for (size_t i = 0; i < n && out->count < kMaxCondItems; ++i) {
    CondSelItem c;
    if (ReadCondRecord(data + kCosHeader + i * sizeof(CondSelItem), version1, &c)) out->Add(c);
    else if (dropped) ++*dropped;
  }
  return out->count;
}

void EncodeCosBytes(const CondList& list, std::vector<BYTE>* out) {
  out->clear();
  const int n = std::clamp(list.count, 0, kMaxCondItems);
  out->push_back(list.join ? 1 : 0);
  out->push_back(kCosVersion);
  out->push_back(0);
  out->push_back(0);
  PutI32(out, n);
  for (int i = 0; i < n; ++i) {
    const CondSelItem& c = list.item[i];
    char name[14] = {};
    std::memcpy(name, c.acName, sizeof name - 1);
    out->insert(out->end(), name, name + sizeof name);
    const int32_t count = std::clamp<int32_t>(+c.nParamNum, 0, kCondParams);
    PutI32(out, count);
    for (int k = 0; k < kCondParams; ++k) PutF32(out, k < count ? c.afParam[k] : 0.0f);
    PutI32(out, c.nPeriod);
  }
}

int LoadCosFile(const char* path, CondList* out, int* dropped) {
  *out = CondList{};
  if (dropped) *dropped = 0;
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return -2;
  std::vector<BYTE> bytes;
  // The header and at most the records that can be taken.
  const size_t cap = kCosHeader + (kMaxCondItems + 64) * sizeof(CondSelItem);
  bytes.resize(cap);
  const size_t got = std::fread(bytes.data(), 1, cap, f);
  std::fclose(f);
  return ParseCosBytes(bytes.data(), got, out, dropped);
}

BOOL SaveCosFile(const char* path, const CondList& list, std::string* reason) {
  std::vector<BYTE> bytes;
  EncodeCosBytes(list, &bytes);
  FILE* f = path ? std::fopen(path, "wb") : nullptr;
  if (!f) {
    if (reason) *reason = std::strerror(errno);
    return FALSE;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int closed = std::fclose(f);
  if (!ok || closed != 0) {
    if (reason) *reason = std::strerror(errno);
    return FALSE;
  }
  return TRUE;
}

std::string CondLineText(const CondSelItem& c, const char* periodName) {
  char name[15] = {};
  std::memcpy(name, c.acName, 14);
  std::string s = name;
  s += ' ';
  const int n = std::clamp<int>(+c.nParamNum, 0, kCondParams);
  if (n > 0) {
    s += '(';
    for (int k = 0; k < n; ++k) {
      if (k) s += ',';
      s += static_cast<const char*>(SmartFloatToStr(c.afParam[k], 2));
    }
    s += ") ";
  }
  s += periodName ? periodName : "";
  return s;
}

// ---- Evaluation ---------------------------------------------------------------------------------

namespace {

int FindKind1Exact(CMainCalcInterface* engine, const char* name) {
  const int n = engine->GetIndexNum(1);
  for (int i = 0; i < n; ++i) {
    const tag_INDEXINFO* info = engine->GetIndexInfo(1, i);
    if (info && !(info->dwFlags & IOF_DELETED) && std::strncmp(info->acName, name, 14) == 0) return i;
  }
  return -1;
}

LONG DateOfBar(tag_NTime t) {
  return static_cast<LONG>(t.year) * 10000 + t.month * 100 + t.day;
}

}  // namespace

BOOL PrepareConditions(CMainCalcInterface* engine, const CondList& list, std::vector<int>* numbers,
                       BOOL* needsStat) {
  numbers->assign(static_cast<size_t>(std::max(list.count, 0)), -1);
  if (needsStat) *needsStat = FALSE;
  if (!engine) return FALSE;
  for (int i = 0; i < list.count; ++i) {
    char name[15] = {};
    std::memcpy(name, list.item[i].acName, 14);
    (*numbers)[i] = FindKind1Exact(engine, name);
    if ((*numbers)[i] < 0) return FALSE;
  }
  for (int i = 0; i < list.count; ++i) {
    const CondSelItem& c = list.item[i];
    tag_INDEXINFO* info = engine->GetIndexInfo(1, (*numbers)[i]);
    if (!info) return FALSE;
    const int n = std::min<int>(std::clamp<int>(+c.nParamNum, 0, kCondParams), info->nParamNum);
    for (int k = 0; k < n; ++k) VandelSetParamValue(info, k, c.nPeriod, c.afParam[k]);
    if (needsStat && (info->dwFlags & IOF_STATDATA)) *needsStat = TRUE;
  }
  return TRUE;
}

bool EvaluateCondTarget(CCalcBase* calc, const CondTarget& t, const CondList& list,
                        const std::vector<int>& numbers, const CondRunOptions& opt,
                        std::vector<float>* scratch) {
  const bool orMode = opt.join != 0;
  const BYTE flags = static_cast<BYTE>((opt.upDownPeriod ? 100 : 0) + (opt.forwardAdjust ? 1 : 0));
  int evaluated = 0;
  for (int g = 0; g < list.count;) {
    const int period = list.item[g].nPeriod;
    int end = g;
    while (end < list.count && list.item[end].nPeriod == period) ++end;
    const int bars = calc->ReadBarsByCount(t.code, t.market, static_cast<short>(period), -1, flags, 0);
    if (bars <= 0) return false;
    const CalcBarRecord* barRecs = calc->GetBars();
    scratch->assign(static_cast<size_t>(6 * bars + 1), VandelInvalid());
    for (int i = g; i < end; ++i) {
      float* outs[100] = {};
      outs[0] = scratch->data();
      if (calc->Calc(1, numbers[static_cast<size_t>(i)], outs, 0, nullptr, nullptr) != bars)
        continue;   // a failed calculation skips the condition
      ++evaluated;
      bool truth = false;
      if (!opt.dateWindow) {
        truth = CondValueTrue((*scratch)[static_cast<size_t>(bars - 1)]);
      } else if (barRecs) {
        for (int b = 0; b < bars && !truth; ++b) {
          const LONG d = DateOfBar(barRecs[b].time);
          truth = d >= opt.fromDate && d <= opt.toDate && CondValueTrue((*scratch)[static_cast<size_t>(b)]);
        }
      }
      if (orMode && truth) return true;
      if (!orMode && !truth) return false;
    }
    g = end;
  }
  return !orMode && evaluated == list.count && list.count > 0;
}

// ---- The run on workers -------------------------------------------------------------------------

CCondSelectRun::~CCondSelectRun() {
  m_stop = true;
  Join();
}

int CCondSelectRun::Start(CMainCalcInterface* engine, const CondList& list,
                          std::vector<CondTarget> targets, const CondRunOptions& opt) {
  Join();
  m_engine = engine;
  m_list = list;
  m_opt = opt;
  if (!PrepareConditions(engine, list, &m_numbers, &m_needsStat)) return kCondRunMissingFormula;
  m_targets = std::move(targets);
  m_selected.assign(m_targets.size(), 0);
  m_next = 0;
  m_done = 0;
  m_hits = 0;
  m_stop = false;
  m_failed = false;
  const int workers = std::clamp(opt.workers, 1, 16);
  for (int i = 0; i < workers; ++i) {
    CCalcBase* calc = engine->NewOneCalc(0, 0);
    if (!calc) break;
    m_calcs.push_back(calc);
  }
  if (m_calcs.empty()) return kCondRunNoCalc;
  m_running = static_cast<int>(m_calcs.size());
  for (CCalcBase* calc : m_calcs) m_threads.emplace_back(&CCondSelectRun::Worker, this, calc);
  return kCondRunDone;
}

void CCondSelectRun::Worker(CCalcBase* calc) {
  std::vector<float> scratch;
  try {
    for (;;) {
      if (m_stop || m_failed) break;
      const int i = m_next.fetch_add(1);
      if (i >= static_cast<int>(m_targets.size())) break;
      if (EvaluateCondTarget(calc, m_targets[static_cast<size_t>(i)], m_list, m_numbers, m_opt,
                             &scratch)) {
        m_selected[static_cast<size_t>(i)] = 1;
        ++m_hits;
      }
      ++m_done;
    }
  } catch (...) {
    m_failed = true;
  }
  std::lock_guard<std::mutex> lock(m_mu);
  --m_running;
  m_cv.notify_all();
}

BOOL CCondSelectRun::Wait(int ms) {
  std::unique_lock<std::mutex> lock(m_mu);
  m_cv.wait_for(lock, std::chrono::milliseconds(std::max(ms, 0)), [this] { return m_running == 0; });
  return m_running == 0;
}

void CCondSelectRun::Join() {
  for (std::thread& t : m_threads)
    if (t.joinable()) t.join();
  m_threads.clear();
  for (CCalcBase* c : m_calcs)
    if (m_engine) m_engine->DelOneCalc(c);
  m_calcs.clear();
}

int CCondSelectRun::Status() const {
  if (m_failed) return kCondRunError;
  if (m_stop && m_done.load() < static_cast<int>(m_targets.size())) return kCondRunStopped;
  return kCondRunDone;
}

std::vector<int> CCondSelectRun::Result() const {
  std::vector<int> hits;
  if (Status() != kCondRunDone) return hits;
  for (size_t i = 0; i < m_targets.size(); ++i)
    if (m_selected[i]) hits.push_back(m_targets[i].index);
  return hits;
}

int CCondSelectRun::RunBlocking(CMainCalcInterface* engine, const CondList& list,
                                std::vector<CondTarget> targets, const CondRunOptions& opt,
                                std::vector<int>* hits) {
  CCondSelectRun run;
  const int started = run.Start(engine, list, std::move(targets), opt);
  if (started != kCondRunDone) return started;
  while (!run.Wait(100)) {
  }
  run.Join();
  *hits = run.Result();
  return run.Status();
}
