// Alert records: defaults, the three alert files read with their counts clamped to the arrays,
// the table of signal kinds, and the lookups and hit lists over the records.
#include "formula/alerts/warnrecords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings/columnfiles.h"
#include "app/util/gbfile.h"
#include "datastore/basedata/baseloaders.h"

WarnRecords g_Warn;

namespace {

struct Kind {
  const char* name;
  int direction;   // 0 rise, 1 fall, 2 neutral, 3 by trade bits
};

const Kind kKinds[kWarnKindCount] = {
    {"大买挂盘", 2},   {"大卖挂盘", 2},   {"", 2},           {"价幅突破", 0},
    {"价幅跌破", 1},   {"大量成交", 3},   {"巨额成交", 3},   {"单笔异涨", 0},
    {"单笔异跌", 1},   {"低开长阳", 0},   {"高开长阴", 1},   {"今日新高", 0},
    {"今日新低", 1},   {"价位上破", 0},   {"价位下破", 1},   {"换手突破", 2},
    {"高折溢率", 2},   {"封涨停板", 0},   {"封跌停板", 1},   {"打开涨停", 1},
    {"打开跌停", 0},   {"涨停至跌停", 1}, {"跌停至涨停", 0}, {"连续大量", 3},
    {"分时线金叉", 0}, {"分时线死叉", 1}, {"价位上破", 0},   {"价位下破", 1},
    {"换手突破", 2},   {"高折溢率", 2},   {"分时线金叉", 0}, {"分时线死叉", 1},
    {"上穿预警线", 0}, {"下破预警线", 1}, {"上穿预警线", 0}, {"下破预警线", 1},
    {"到套利条件", 2}, {"到套利条件", 2}, {"快速上涨", 0},   {"快速下跌", 1},
    {"快速上涨", 0},   {"快速下跌", 1},   {"日涨幅突破", 0}, {"日涨幅跌破", 1},
    {"日涨幅突破", 0}, {"日涨幅跌破", 1},
};

std::string PathOf(const char* folder, const char* name) {
  return std::string(folder ? folder : "") + name;
}

bool ReadAll(const std::string& path, std::string& bytes) {
  bytes.clear();
  FILE* f = GbFileOpen(path.c_str(), "rb");
  if (!f) return false;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return true;
}

int32_t I32At(const std::string& b, size_t at) {
  int32_t v = 0;
  if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
  return v;
}

int Clamp(int32_t v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }

// Up to `count` whole records from `at`; returns the offset after them.
template <class T>
size_t ReadRecords(const std::string& b, size_t at, int count, std::vector<T>& out) {
  out.clear();
  for (int i = 0; i < count && at + sizeof(T) <= b.size(); ++i, at += sizeof(T)) {
    T r;
    std::memcpy(&r, b.data() + at, sizeof r);
    out.push_back(r);
  }
  return at;
}

template <class T>
void Append(std::string& b, const T& v) {
  b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

bool SameCode(const char* a, size_t width, const char* code) {
  return std::strncmp(a, code, width) == 0 && std::strlen(code) < width;
}

}  // namespace

void SetWarnDefaults(WarnRecords& w, bool radarDomainMyStocks) {
  WarnSettings& s = w.settings;
  std::memset(&s, 0, sizeof s);
  s.nFastRiseFall = s.nAvgCross = s.nRiseBreak = s.nFallBreak = 1;
  s.fRiseRatio = s.fFallRatio = 0.05f;
  s.fHugeAmount = 2000000.0f;
  s.nHugeAmount = 1;
  s.fSingleRatio = 0.012f;
  s.nSingleTrade = 1;
  s.fBigVolRatio = 0.0005f;
  s.nBigVol = s.nLowOpenRise = s.nHighOpenFall = 1;
  s.nReserved60 = 1;
  s.nBigBuyOrder = s.nBigSellOrder = s.nRadarPopup = 1;
  s.nContMinutes = 5;
  s.nContHits = 3;
  s.nRadarSound = 1;
  s.nCondPopup = s.nCondSound = 1;
  s.nRadarDomain = radarDomainMyStocks ? 1 : 4;
  w.cond.clear();
  w.pairs.clear();
  w.radarList.clear();
  for (WarnFormulaItem& f : w.formulas) {
    std::memset(&f, 0, sizeof f);
    f.nFormula = -1;
    f.nPeriod = 4;
  }
}

void LoadWarnFiles(WarnRecords& w, const char* folder, bool radarDomainMyStocks) {
  SetWarnDefaults(w, radarDomainMyStocks);
  std::string b;
  if (ReadAll(PathOf(folder, "col_cfgwarn.dat"), b) && b.size() >= sizeof(WarnSettings)) {
    std::memcpy(&w.settings, b.data(), sizeof(WarnSettings));
    WarnSettings& s = w.settings;
    s.RadarWave[79] = s.CondWave[79] = s.HitBlockStem[49] = s.LogPath[79] = 0;
    int nCond = Clamp(I32At(b, 868), kMaxWarnCond);
    int nRadar = Clamp(I32At(b, 872), kMaxRadarGp);
    // The declared count of items is clamped, so the radar list starts after the items the file
    // declares, not after the ones kept.
    int declared = I32At(b, 868) < 0 ? 0 : I32At(b, 868);
    ReadRecords(b, 876, nCond, w.cond);
    size_t radarAt = 876 + (size_t)declared * sizeof(WarnCondItem);
    if (radarAt <= b.size()) ReadRecords(b, radarAt, nRadar, w.radarList);
  }
  if (ReadAll(PathOf(folder, "col_tlwarn.dat"), b) && b.size() >= 4)
    ReadRecords(b, 4, Clamp(I32At(b, 0), kMaxWarnPair), w.pairs);
  if (ReadAll(PathOf(folder, "col_tjwarn.dat"), b)) {
    size_t whole = b.size() / sizeof(WarnFormulaItem);
    for (int i = 0; i < kWarnFormulaCount && (size_t)i < whole; ++i) {
      std::memcpy(&w.formulas[i], b.data() + (size_t)i * sizeof(WarnFormulaItem),
                  sizeof(WarnFormulaItem));
      w.formulas[i].Name[49] = 0;
    }
  }
  PublishWarnMarks(w);
}

bool SaveWarnFiles(const WarnRecords& w, const char* folder) {
  std::string cfg;
  Append(cfg, w.settings);
  Append(cfg, (int32_t)w.cond.size());
  Append(cfg, (int32_t)w.radarList.size());
  for (const WarnCondItem& c : w.cond) Append(cfg, c);
  for (const RadarGpItem& r : w.radarList) Append(cfg, r);
  std::string tl;
  Append(tl, (int32_t)w.pairs.size());
  for (const WarnPairItem& p : w.pairs) Append(tl, p);
  std::string tj(reinterpret_cast<const char*>(w.formulas), sizeof w.formulas);
  bool ok = GbFileReplace(PathOf(folder, "col_cfgwarn.dat").c_str(), cfg.data(), cfg.size());
  ok = GbFileReplace(PathOf(folder, "col_tlwarn.dat").c_str(), tl.data(), tl.size()) && ok;
  ok = GbFileReplace(PathOf(folder, "col_tjwarn.dat").c_str(), tj.data(), tj.size()) && ok;
  return ok;
}

const char* GetWarnKindName(int kind) {
  return kind >= 0 && kind < kWarnKindCount ? kKinds[kind].name : "";
}

int GetWarnKindDirection(int kind, int tradeBits) {
  if (kind < 0 || kind >= kWarnKindCount) return 2;
  int d = kKinds[kind].direction;
  if (d != 3) return d;
  return tradeBits == 0 ? 0 : tradeBits == 1 ? 1 : 2;
}

int FindWarnCondItem(const WarnRecords& w, short market, const char* code) {
  if (!code) return -1;
  for (size_t i = 0; i < w.cond.size(); ++i)
    if (w.cond[i].nMarket == market && SameCode(w.cond[i].Code, sizeof w.cond[i].Code, code))
      return (int)i;
  return -1;
}

int FindWarnPairItem(const WarnRecords& w, short market, const char* code) {
  if (!code) return -1;
  for (size_t i = 0; i < w.pairs.size(); ++i) {
    const WarnPairItem& p = w.pairs[i];
    if ((p.nMarket1 == market && SameCode(p.Code1, sizeof p.Code1, code)) ||
        (p.nMarket2 == market && SameCode(p.Code2, sizeof p.Code2, code)))
      return (int)i;
  }
  return -1;
}

bool HasCondHit(const WarnRecords& w, int security, int kind) {
  for (const WarnHit& h : w.condHits)
    if (h.nSecurity == security && h.nKind == kind) return true;
  return false;
}

bool HasRadarHit(const WarnRecords& w, int security, int kind) {
  for (const WarnHit& h : w.radarHits)
    if (h.nSecurity == security && h.nKind == kind) return true;
  return false;
}

void MarkWarnHitsOfGP(WarnRecords& w, int security) {
  if (security < 0) return;
  for (WarnHit& h : w.condHits)
    if (h.nSecurity == security) h.nKind = 2;
}

bool AddRadarHit(WarnRecords& w, const WarnHit& hit) {
  if ((int)w.radarHits.size() >= kWarnHitCapacity) w.radarHits.erase(w.radarHits.begin());
  w.radarHits.push_back(hit);
  return true;
}

bool AddCondHit(WarnRecords& w, const WarnHit& hit) {
  if ((int)w.condHits.size() >= kWarnHitCapacity - 1) return false;
  w.condHits.push_back(hit);
  return true;
}

bool InsertWarnCondItem(WarnRecords& w, const WarnCondItem& item) {
  if ((int)w.cond.size() >= kMaxWarnCond) return false;
  w.cond.insert(w.cond.begin(), item);
  PublishWarnMarks(w);
  return true;
}

void PublishWarnMarks(const WarnRecords& w) {
  if (&w != &g_Warn) return;
  std::vector<AlertMarkKey> keys;
  for (const WarnCondItem& it : w.cond) {
    const bool limit = it.fUpPrice > 0.0001f || it.fDownPrice > 0.0001f;
    const bool condition = it.bAvgCross || it.wEtfPremium || it.wTurnover || it.wDailyChange;
    if (limit || condition)
      keys.push_back({static_cast<BYTE>(it.nMarket), std::string(it.Code, strnlen(it.Code, sizeof it.Code))});
  }
  PublishAlertMarks(std::move(keys));
  RefreshTfzFlags();
}

void TakeWarnLists(WarnRecords& w, const AlertLists& a) {
  static_assert(sizeof(WarnSettings) == kAlertBlockSize && sizeof(WarnCondItem) == kAlertItemSize &&
                sizeof(RadarGpItem) == kAlertItemSize && sizeof(WarnPairItem) == kArbitrageRecordSize &&
                sizeof(WarnFormulaItem) * kWarnFormulaCount == sizeof a.formulas);
  std::memcpy(&w.settings, a.block, sizeof w.settings);
  int n = std::min<int>(a.nSecurities, std::min<int>((int)a.securities.size(), kMaxWarnCond));
  w.cond.resize((size_t)std::max(n, 0));
  for (int i = 0; i < n; ++i) std::memcpy(&w.cond[(size_t)i], &a.securities[(size_t)i], kAlertItemSize);
  size_t r = std::min<size_t>(a.records.size(), kMaxRadarGp);
  w.radarList.resize(r);
  for (size_t i = 0; i < r; ++i) std::memcpy(&w.radarList[i], &a.records[i], kAlertItemSize);
  int p = std::clamp(a.nArbitrage, 0, std::min(kMaxWarnPair, kMaxArbitrageRecords));
  w.pairs.resize((size_t)p);
  for (int i = 0; i < p; ++i)
    std::memcpy(&w.pairs[(size_t)i], a.arbitrage + (size_t)i * kArbitrageRecordSize,
                kArbitrageRecordSize);
  std::memcpy(w.formulas, a.formulas, sizeof w.formulas);
  PublishWarnMarks(w);
}

void PutWarnLists(const WarnRecords& w, AlertLists& a) {
  std::memcpy(a.block, &w.settings, sizeof a.block);
  int n = std::min<int>((int)w.cond.size(), kMaxAlertSecurities);
  if ((int)a.securities.size() < n) a.securities.resize((size_t)n);
  for (int i = 0; i < n; ++i) std::memcpy(&a.securities[(size_t)i], &w.cond[(size_t)i], kAlertItemSize);
  a.nSecurities = n;
  a.records.resize(w.radarList.size());
  for (size_t i = 0; i < w.radarList.size(); ++i)
    std::memcpy(&a.records[i], &w.radarList[i], kAlertItemSize);
  int p = std::min<int>((int)w.pairs.size(), kMaxArbitrageRecords);
  for (int i = 0; i < p; ++i)
    std::memcpy(a.arbitrage + (size_t)i * kArbitrageRecordSize, &w.pairs[(size_t)i],
                kArbitrageRecordSize);
  a.nArbitrage = p;
  std::memcpy(a.formulas, w.formulas, sizeof a.formulas);
}
