// The strategy signal list: the 16-byte entries read field by field, refreshed before each read.
#include "trade/strategysignals.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/util/gbfile.h"
#include "platform/sys/files.h"

CStrategySignals g_StrategySignals;

namespace {

template <typename T>
T Le(const BYTE* p) {
  uint32_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<T>(v);
}

// The code's number ("600000" -> 600000); -1 for a code that is not all digits.
int32_t CodeNumber(const char* code) {
  if (code == nullptr || *code == 0) return -1;
  for (const char* p = code; *p; ++p)
    if (*p < '0' || *p > '9') return -1;
  return static_cast<int32_t>(std::strtol(code, nullptr, 10));
}

}  // namespace

void CStrategySignals::SetUserDir(const char* userDir) {
  std::string dir = userDir != nullptr ? userDir : "";
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  m_path = dir.empty() ? std::string() : dir + STRATEGY_SIGNAL_FILE;
  m_size = m_time = -1;
  m_entries.clear();
}

void CStrategySignals::Refresh() {
  if (m_path.empty()) return;
  // Size and the write time to the platform's precision: a rewrite within a second is seen.
  const long long size = QelGetFileSize(m_path.c_str());
  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(QelOsPath(m_path.c_str()), ec);
  const long long time = ec ? -1 : static_cast<long long>(stamp.time_since_epoch().count());
  if (size == m_size && time == m_time) return;
  m_size = size;
  m_time = time;
  m_entries.clear();
  FILE* f = size > 0 ? GbFileOpen(m_path.c_str(), "rb") : nullptr;
  if (f == nullptr) return;
  BYTE raw[kStrategySignalEntrySize];
  while (std::fread(raw, sizeof raw, 1, f) == 1) {
    StrategySignal s;
    s.market = raw[0];
    s.code = Le<int32_t>(raw + 1);
    s.strategy = Le<int16_t>(raw + 5);
    s.date = Le<int32_t>(raw + 7);
    s.flag = raw[11];
    s.value = Le<int32_t>(raw + 12);
    m_entries.push_back(s);
  }
  std::fclose(f);
}

const std::vector<StrategySignal>& CStrategySignals::Entries() {
  Refresh();
  return m_entries;
}

bool CStrategySignals::Matches(const StrategySignal& s, BYTE market, int32_t code,
                               int strategy) const {
  if (s.flag != 0 || s.strategy != strategy) return false;
  return s.code == 0 || (code >= 0 && s.code == code && s.market == market);
}

int CStrategySignals::GetSignals(BYTE market, const char* code, int strategy, int32_t first,
                                 int32_t last, SignalPoint* out, int capacity) {
  if (out == nullptr || capacity <= 0) return 0;
  Refresh();
  const int32_t number = CodeNumber(code);
  int n = 0;
  for (const StrategySignal& s : m_entries) {
    if (n >= capacity) break;
    if (!Matches(s, market, number, strategy) || s.date < first || s.date > last) continue;
    out[n++] = {s.date, s.value};
  }
  return n;
}

const char* CStrategySignals::GetSignalText(BYTE market, const char* code, int strategy, int kind,
                                            int* buy) {
  Refresh();
  const int32_t number = CodeNumber(code);
  const StrategySignal* latest = nullptr;
  for (const StrategySignal& s : m_entries)
    if (Matches(s, market, number, strategy) && s.value != 0 &&
        (latest == nullptr || s.date >= latest->date))
      latest = &s;
  const bool isBuy = latest != nullptr && latest->value > 0;
  if (kind == 1 && buy != nullptr) *buy = isBuy ? 1 : 0;
  if (latest == nullptr) return "";
  return isBuy ? "买入" : "卖出";
}
