// The calculation object: holds one security's bars as the engine's records and as lazily built
// double columns, fetches bars and host data through the data callback, runs a formula's program
// and writes the output buffers the renderers read (put back as they were when a run stops).
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "extlibs/vandel/bigalloc.h"
#include "extlibs/vandel/engine.h"
#include "extlibs/vandel/executor.h"
#include "extlibs/vandel/outbuf.h"
#include "extlibs/vandel/pointwise.h"

namespace vandel {

namespace {

double FromFloat(float f) {
  if (VandelIsInvalid(f) || !std::isfinite(f)) return kNaN;
  return f;
}

// NaN and values beyond the float range become the invalid value (a select, for the loops).
inline float ToFloat(double v) {
  constexpr float invalid = std::bit_cast<float>(VANDEL_INVALID_BITS);
  return std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : invalid;
}

// The figure number a DYNAINFO or FINANCE argument names; -1 for none (far out of range or not a
// number).
int FigureNumber(double v) { return v >= 0 && v < 1000 ? static_cast<int>(v) : -1; }

// Day of the week, 0 = Sunday.
int Weekday(int y, int m, int d) {
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[(m - 1) % 12] + d) % 7;
}

// Bars one fetch takes at most (a size query answering more is cut to it).
constexpr int kMaxFetch = 4000000;

// The time of a bar as one ordered key.
uint64_t TimeKey(const tag_NTime& t) {
  return (static_cast<uint64_t>(t.year) << 40) | (static_cast<uint64_t>(t.month) << 32) |
         (static_cast<uint64_t>(t.day) << 24) | (static_cast<uint64_t>(t.hour) << 16) |
         (static_cast<uint64_t>(t.minute) << 8) | t.second;
}

// The market index whose bars INDEXC and the other index series read: the Shanghai composite for
// Shanghai securities, the Shenzhen component for Shenzhen ones; none for the other markets.
bool MarketIndex(short market, const char*& code) {
  if (market == 1) code = "000001";
  else if (market == 0) code = "399001";
  else return false;
  return true;
}

// DYNAINFO(n): the snapshot figures by number (docs/formulas.md).
double DynaInfo(const CalcHqRecord& q, int n) {
  auto ratio = [](double a, double b) { return b != 0 ? a / b : kNaN; };
  switch (n) {
    case 3: return q.fPrevClose;
    case 4: return q.fOpen;
    case 5: return q.fHigh;
    case 6: return q.fLow;
    case 7: return q.fNow;
    case 8: return q.dwVolume;
    case 9: return q.lNowVol;
    case 10: return q.fAmount;
    case 11: return q.fAvgPrice;
    case 12: return q.fNow > 0 ? q.fNow - q.fPrevClose : kNaN;
    case 13: return q.fNow > 0 ? ratio(100.0 * (q.fNow - q.fPrevClose), q.fPrevClose) : kNaN;
    case 14: return q.fHigh > 0 ? ratio(100.0 * (q.fHigh - q.fLow), q.fPrevClose) : kNaN;
    case 15: return q.lInside;
    case 16: return q.lOutside;
    default: break;
  }
  if (n >= 20 && n <= 24) return q.afBuyPrice[n - 20];
  if (n >= 25 && n <= 29) return q.adwBuyVol[n - 25];
  if (n >= 30 && n <= 34) return q.afSellPrice[n - 30];
  if (n >= 35 && n <= 39) return q.adwSellVol[n - 35];
  return kNaN;
}

// FINANCE(n): the security record's figures by number (docs/formulas.md).
double Finance(const CalcStockRecord& r, int n) {
  if (n >= 10 && n <= 24) return r.afFinance[n - 10];
  switch (n) {
    case 1: return r.fTotal;
    case 2: return r.fCirculating;
    case 3: return r.fBShares;
    case 4: return r.fHShares;
    case 5: case 6: case 7: case 8: return r.afAssets[n - 5];
    case 9: return r.fLongInvest;
    case 25: return r.fUndistributed;
    case 26: return r.fAdjNetPerShare;
    case 27: return r.fNetPerShare;
    case 28: return r.fEquityRatio;
    case 29: return r.lListDate;
    case 30: return r.nRegion;
    case 31: return r.nIndustry;
    case 32: return r.nLotSize;
    default: return kNaN;
  }
}

// One array of an output line over a range of bars: a column from the range's first bar, or a
// number spread over every bar.
struct Array {
  const double* p = nullptr;
  double s = kNaN;
  double At(int i) const { return p ? p[i] : s; }
};

// Copies bytes that are not read again soon, past the cache where the processor can (the
// destination 16-byte aligned).
void StreamCopy(void* dst, const void* src, size_t bytes) {
#if defined(__SSE2__)
  auto* d = static_cast<__m128i*>(dst);
  auto* p = static_cast<const unsigned char*>(src);
  size_t i = 0;
  for (; i + 16 <= bytes; i += 16)
    _mm_stream_si128(d++, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
  std::memcpy(d, p + i, bytes - i);
  _mm_sfence();
#else
  std::memcpy(dst, src, bytes);
#endif
}

// len values into dst as floats (invalid beyond the float range), what dst held into keep. keep is
// read again only when a run is stopped: it is streamed past the cache where the processor can.
void KeepAndWrite(const double* __restrict src, float* __restrict dst, float* __restrict keep,
                  int len) {
  int i = 0;
#if defined(__SSE2__)
  for (; i < len && (reinterpret_cast<uintptr_t>(keep + i) & 15) != 0; ++i) {
    keep[i] = dst[i];
    dst[i] = ToFloat(src[i]);
  }
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
  const __m128d limit = _mm_set1_pd(FLT_MAX);
  const __m128 invalid = _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(VANDEL_INVALID_BITS)));
  for (; i + 4 <= len; i += 4) {
    _mm_stream_ps(keep + i, _mm_loadu_ps(dst + i));
    const __m128d a = _mm_loadu_pd(src + i), b = _mm_loadu_pd(src + i + 2);
    // Within the float range (false for NaN), per double, narrowed to one mask per float.
    const __m128i okA = _mm_castpd_si128(_mm_cmple_pd(_mm_and_pd(a, magnitude), limit));
    const __m128i okB = _mm_castpd_si128(_mm_cmple_pd(_mm_and_pd(b, magnitude), limit));
    const __m128 ok = _mm_castsi128_ps(_mm_unpacklo_epi64(_mm_shuffle_epi32(okA, _MM_SHUFFLE(2, 0, 2, 0)),
                                                          _mm_shuffle_epi32(okB, _MM_SHUFFLE(2, 0, 2, 0))));
    const __m128 f = _mm_movelh_ps(_mm_cvtpd_ps(a), _mm_cvtpd_ps(b));
    _mm_storeu_ps(dst + i, _mm_or_ps(_mm_and_ps(ok, f), _mm_andnot_ps(ok, invalid)));
  }
#endif
  for (; i < len; ++i) {
    keep[i] = dst[i];
    dst[i] = ToFloat(src[i]);
  }
}

// Builds one data column from the bars.
template <class F>
void BuildColumn(const CalcBarRecord* bars, int n, double* out, F value) {
  for (int i = 0; i < n; ++i) out[i] = value(bars[i]);
}

class CalcObject final : public CCalcBase, private DataSource {
 public:
  explicit CalcObject(CMainCalcInterface::Impl* e) : engine_(e) {}
  ~CalcObject() override {
    for (float* b : spare_) DropOutBuffer(b);
  }

  // The columns the previous bars' calculations read are built with the copy, block by block
  // while the block is in the cache: the next security is mostly computed alike.
  int SetData(const char* code, short market, short period, const CalcBarRecord* bars, int count,
              BYTE adjust, DWORD reserved) override {
    if (count < 0 || (count > 0 && !bars)) return -1;
    bool ahead[kDataColumns];
    std::copy(std::begin(built_), std::end(built_), ahead);
    try {
      Regrow(bars_, count);
      for (int k = 0; k < kDataColumns; ++k)
        if (ahead[k]) Regrow(columns_[k], count);
    } catch (const std::bad_alloc&) {
      Clear();
      return -1;
    }
    constexpr int kBlock = 4096;
    for (int s = 0; s < count; s += kBlock) {
      const int e = std::min(count, s + kBlock);
      StreamCopy(bars_.data() + s, bars + s, (e - s) * sizeof(CalcBarRecord));
      for (int k = 0; k < kDataColumns; ++k)
        if (ahead[k]) FillColumn(bars, static_cast<DataId>(k), s, e, columns_[k].data());
    }
    Held(code, market, period, adjust);
    std::copy(ahead, ahead + kDataColumns, built_);
    return count;
  }

  int SetBarData(const char* code, short market, short period, const CalcBarRecord* bars, int count,
                 BYTE adjust, DWORD reserved) override {
    return SetData(code, market, period, bars, count, adjust, reserved);
  }

  int ReadBarsByDate(const char* code, short market, short period, tag_NTime start, tag_NTime end,
                     BYTE adjust, DWORD reserved) override {
    return Fetch(code, market, period, -1, start, end, adjust);
  }

  int ReadBarsByCount(const char* code, short market, short period, int count, BYTE adjust,
                      DWORD reserved) override {
    if (count < -1) return Fail();
    return Fetch(code, market, period, count, tag_NTime{}, tag_NTime{}, adjust);
  }

  const CalcBarRecord* GetBars() override {
    return hasBars_ && !bars_.empty() ? bars_.data() : nullptr;
  }

  // A buffer given back is kept for the next one of the same length (made, or reset, all invalid);
  // the oldest of too many goes.
  float* AllocBuf(int n) override {
    if (n < 0) return nullptr;
    for (size_t k = spare_.size(); k-- > 0;)
      if (OutBufferBars(spare_[k]) == n) {
        float* b = spare_[k];
        spare_.erase(spare_.begin() + k);
        return b;
      }
    return MakeOutBuffer(n);
  }
  void FreeBuf(float* buf) override {
    if (!buf) return;
    ResetOutBuffer(buf);
    spare_.push_back(buf);
    if (spare_.size() > kSpareBuffers) {
      DropOutBuffer(spare_.front());
      spare_.erase(spare_.begin());
    }
  }
  float* NewOutBuf(int n) override { return AllocBuf(n); }
  void DelOutBuf(float* buf) override { FreeBuf(buf); }

  int Calc(BYTE kind, int number, float** outs, int mode, void* extra, void* context) override {
    tag_INDEXINFO* rec = nullptr;
    std::shared_ptr<const Program> prog;
    if (!outs || !hasBars_ || !engine_->Lookup(kind, number, rec, prog) || !prog) return -1;
    if (rec->dwFlags & (IOF_DELETED | IOF_COMPILEFAIL)) return -1;
    const int n = static_cast<int>(bars_.size());
    if (n == 0) return 0;

    double params[VANDEL_MAX_PARAMS];
    for (int k = 0; k < prog->paramNum; ++k) {
      float v = VandelGetParamValue(rec, k, period_);
      params[k] = std::isfinite(v) ? v : rec->aParam[k].fDefault;
    }
    const Stop stop{&engine_->stopEpoch, engine_->stopEpoch.load(std::memory_order_relaxed)};
    const Program& pg = *prog;
    unsigned char* signals = static_cast<unsigned char*>(extra);
    try {
      PrepareWrite(pg, n, outs, signals);
      lines_.assign(pg.outputs.size() * 6, Array{});
      Array* const lines = lines_.data();
      bool done = false;
      if (mode != 0 && pg.nonCausal) {
        if (RunBarByBar(pg, n, params, stop) && !stop.Hit()) {
          for (size_t k = 0; k < pg.outputs.size(); ++k)
            for (int j = 0; j < 6; ++j)
              if (pg.outputs[k].arrays[j] >= 0) lines[k * 6 + j].p = prefix_[k * 6 + j].data();
          WriteRange(pg, lines, 0, n, n, outs, signals);
          done = true;
        }
      } else {
        auto range = [&](int s, int e) {
          for (size_t k = 0; k < pg.outputs.size(); ++k)
            for (int j = 0; j < 6; ++j) {
              int slot = pg.outputs[k].arrays[j];
              if (slot < 0) continue;
              if (pg.shapes[slot] == Shape::Column) lines[k * 6 + j].p = ws_.cp[slot];
              else lines[k * 6 + j].s = ws_.sv[slot];
            }
          WriteRange(pg, lines, s, e, n, outs, signals);
        };
        done = Execute(pg, n, params, period_, *this, ws_, stop, range);
      }
      if (!done || stop.Hit()) {
        Restore(pg, n, outs, signals);
        return -1;
      }
      for (size_t k = 0; k < keptLines_; ++k)
        if (outs[k])
          outs[k][static_cast<size_t>(6) * n] = static_cast<float>(pg.outputs[k].drawCode);
    } catch (const std::bad_alloc&) {
      Restore(pg, n, outs, signals);
      return -1;
    }
    return n;
  }

 private:
  void Clear() {
    bars_.clear();
    hasBars_ = false;
    ResetColumns();
  }
  int Fail() {
    Clear();
    return -1;
  }
  // The columns keep their storage for the next security (of the same length, mostly).
  void ResetColumns() {
    std::fill(std::begin(built_), std::end(built_), false);
    std::fill(std::begin(hostBuilt_), std::end(hostBuilt_), false);
    snapState_ = stockState_ = 0;
  }
  void Held(const char* code, short market, short period, BYTE adjust) {
    code_ = code ? std::string(code, strnlen(code, 31)) : std::string();
    market_ = market;
    period_ = period;
    adjust_ = adjust;
    hasBars_ = true;
    ResetColumns();
  }

  // The callback's code argument (it takes a writable text).
  struct CodeArg {
    char text[32] = {};
    explicit CodeArg(const std::string& s) { std::memcpy(text, s.data(), std::min<size_t>(s.size(), 31)); }
  };

  // Bars of one period through the data callback: a size query when count is -1, then one fetch
  // of at most that many bars. The callback's count is 16-bit: a larger capacity travels in
  // `reserved`, which it takes before the count.
  int Fetch(const char* code, short market, short period, int count, tag_NTime from, tag_NTime to,
            BYTE adjust) {
    CalcDataCallBackFunc data = engine_->dataFunc.load(std::memory_order_acquire);
    if (!data || !code || period < 0 || period >= VANDEL_PERIODS) return Fail();
    CodeArg arg{std::string(code, strnlen(code, 31))};
    int capacity = count;
    if (count < 0) {
      capacity = data(arg.text, market, period, nullptr, -1, from, to, adjust, 0);
      if (capacity < 0) return Fail();
      capacity = std::min(capacity, kMaxFetch);
    }
    BigVector<CalcBarRecord> got;
    int r = 0;
    if (capacity > 0) {
      try {
        Regrow(got, capacity);
      } catch (const std::bad_alloc&) {
        return Fail();
      }
      std::memset(got.data(), 0, got.size() * sizeof(CalcBarRecord));
      short c16 = static_cast<short>(std::min(capacity, 32767));
      DWORD_PTR wide = capacity > 32767 ? static_cast<DWORD_PTR>(capacity) : 0;
      r = data(arg.text, market, period, got.data(), c16, from, to, adjust, wide);
      if (r < 0) return Fail();
      r = std::min(r, capacity);
    }
    got.resize(r);
    bars_ = std::move(got);
    Held(code, market, period, adjust);
    return r;
  }

  // Share capital at each bar's date (data type 103 with the dates' array), in lots.
  void BuildCapital(CalcDataCallBackFunc data) {
    const int n = static_cast<int>(bars_.size());
    BigVector<double>& circ = hostCols_[static_cast<int>(HostId::Capital)];
    BigVector<double>& total = hostCols_[static_cast<int>(HostId::TotalCapital)];
    circ.assign(n, kNaN);
    total.assign(n, kNaN);
    hostBuilt_[static_cast<int>(HostId::Capital)] = hostBuilt_[static_cast<int>(HostId::TotalCapital)] = true;
    if (!data || code_.empty() || n == 0) return;
    std::vector<int32_t> dates(n);
    for (int i = 0; i < n; ++i) {
      const tag_NTime& t = bars_[i].time;
      dates[i] = t.year * 10000 + t.month * 100 + t.day;
    }
    CodeArg arg(code_);
    std::vector<float> out;
    for (int s = 0; s < n; s += 32767) {
      int m = std::min(32767, n - s);
      out.assign(2 * static_cast<size_t>(m), 0.0f);
      int r = data(arg.text, market_, VANDEL_DATA_CAPITAL, out.data(), static_cast<short>(m),
                   tag_NTime{}, tag_NTime{}, 0, reinterpret_cast<DWORD_PTR>(dates.data() + s));
      if (r < 1) continue;
      for (int i = 0; i < m; ++i) {
        total[s + i] = FromFloat(out[2 * i]) / 100;
        circ[s + i] = FromFloat(out[2 * i + 1]) / 100;
      }
    }
  }

  // The market index's bars of the same period over the bars' time span, matched by time.
  void BuildIndex(CalcDataCallBackFunc data) {
    const int n = static_cast<int>(bars_.size());
    for (int k = static_cast<int>(HostId::IndexOpen); k <= static_cast<int>(HostId::IndexDecline); ++k) {
      hostCols_[k].assign(n, kNaN);
      hostBuilt_[k] = true;
    }
    const char* code = nullptr;
    if (!data || n == 0 || !MarketIndex(market_, code) || period_ < 0 || period_ >= VANDEL_PERIODS)
      return;
    CodeArg arg{std::string(code)};
    tag_NTime from = bars_.front().time, to = bars_.back().time;
    int cap = data(arg.text, market_, period_, nullptr, -1, from, to, 0, 0);
    if (cap <= 0) return;
    cap = std::min(cap, 4 * n + 1024);  // the span of the bars holds no more index bars than that
    BigVector<CalcBarRecord> idx(cap);
    std::memset(idx.data(), 0, idx.size() * sizeof(CalcBarRecord));
    int r = data(arg.text, market_, period_, idx.data(), static_cast<short>(std::min(cap, 32767)),
                 from, to, 0, cap > 32767 ? static_cast<DWORD_PTR>(cap) : 0);
    if (r <= 0) return;
    r = std::min(r, cap);
    int j = 0;
    for (int i = 0; i < n; ++i) {
      uint64_t key = TimeKey(bars_[i].time);
      while (j < r && TimeKey(idx[j].time) < key) ++j;
      if (j >= r || TimeKey(idx[j].time) != key) continue;
      const CalcBarRecord& b = idx[j];
      hostCols_[static_cast<int>(HostId::IndexOpen)][i] = FromFloat(b.fOpen);
      hostCols_[static_cast<int>(HostId::IndexHigh)][i] = FromFloat(b.fHigh);
      hostCols_[static_cast<int>(HostId::IndexLow)][i] = FromFloat(b.fLow);
      hostCols_[static_cast<int>(HostId::IndexClose)][i] = FromFloat(b.fClose);
      hostCols_[static_cast<int>(HostId::IndexVolume)][i] = FromFloat(b.fVolume);
      hostCols_[static_cast<int>(HostId::IndexAmount)][i] = FromFloat(b.fAmount);
      hostCols_[static_cast<int>(HostId::IndexAdvance)][i] = static_cast<int16_t>(b.dwExtra & 0xFFFF);
      hostCols_[static_cast<int>(HostId::IndexDecline)][i] = static_cast<int16_t>(b.dwExtra >> 16);
    }
  }

  const double* HostColumn(HostId id) override {
    int k = static_cast<int>(id);
    if (!hostBuilt_[k]) {
      CalcDataCallBackFunc data = engine_->dataFunc.load(std::memory_order_acquire);
      if (id == HostId::Capital || id == HostId::TotalCapital) BuildCapital(data);
      else BuildIndex(data);
    }
    return hostCols_[k].data();
  }

  double HostValue(HostValueKind kind, double number) override {
    const int n = FigureNumber(number);
    if (n < 0) return kNaN;
    CalcDataCallBackFunc data = engine_->dataFunc.load(std::memory_order_acquire);
    auto fetch = [&](short type, void* rec, int& state) {
      if (state == 0) {
        CodeArg arg(code_);
        state = data && !code_.empty() &&
                        data(arg.text, market_, type, rec, 1, tag_NTime{}, tag_NTime{}, 0, 0) > 0
                    ? 1
                    : 2;
      }
      return state == 1;
    };
    double v = kNaN;
    if (kind == HostValueKind::DynaInfo) {
      if (fetch(VANDEL_DATA_SNAPSHOT, &snap_, snapState_)) v = DynaInfo(snap_, n);
    } else if (fetch(VANDEL_DATA_STOCK, &stock_, stockState_)) {
      v = Finance(stock_, n);
    }
    return std::isfinite(v) ? v : kNaN;
  }

  // Each bar as the last bar of its own run, for programs that look ahead.
  bool RunBarByBar(const Program& pg, int n, const double* params, const Stop& stop) {
    prefix_.resize(pg.outputs.size() * 6);
    for (auto& v : prefix_) v.assign(n, kNaN);
    for (int i = 0; i < n; ++i) {
      auto done = [&](int s, int e) {
        if (e != i + 1) return;
        for (size_t k = 0; k < pg.outputs.size(); ++k)
          for (int j = 0; j < 6; ++j) {
            int slot = pg.outputs[k].arrays[j];
            if (slot < 0) continue;
            prefix_[k * 6 + j][i] =
                pg.shapes[slot] == Shape::Column ? ws_.cp[slot][i - s] : ws_.sv[slot];
          }
      };
      if (!Execute(pg, i + 1, params, period_, *this, ws_, stop, done)) return false;
    }
    return true;
  }

  // Writing into the caller's buffers keeps what they held for the bars written so far, so that a
  // stopped run can put it back: per line its arrays (one for a plain line, six for a drawing),
  // and the signal bytes. Kept between calls by capacity (a formula of fewer lines, or a shorter
  // security, in between costs no new storage).
  void PrepareWrite(const Program& pg, int n, float** outs, unsigned char* extra) {
    keptLines_ = std::min(pg.outputs.size(), static_cast<size_t>(VANDEL_MAX_OUTPUTS));
    if (kept_.size() < keptLines_) kept_.resize(keptLines_);
    for (size_t k = 0; k < keptLines_; ++k) {
      size_t size = outs[k] ? static_cast<size_t>(pg.outputs[k].drawCode ? 6 : 1) * n : 0;
      if (kept_[k].size() < size) Regrow(kept_[k], size);
    }
    if (extra && keptSignals_.size() < 8 * static_cast<size_t>(n))
      Regrow(keptSignals_, 8 * static_cast<size_t>(n));
    written_ = 0;
  }

  // Bars s..e-1 of the lines' arrays (given from bar s) into the caller's buffers; what they held
  // there is kept aside in the same pass.
  void WriteRange(const Program& pg, const Array* lines, int s, int e, int n, float** outs,
                  unsigned char* extra) {
    const float invalid = VandelInvalid();
    const int len = e - s;
    for (size_t k = 0; k < keptLines_; ++k) {
      if (!outs[k]) continue;
      const OutputLine& o = pg.outputs[k];
      const int arrays = o.drawCode ? 6 : 1;
      for (int j = 0; j < arrays; ++j) {
        const size_t at = static_cast<size_t>(j) * n + s;
        float* dst = outs[k] + at;
        float* keep = kept_[k].data() + at;
        const Array& a = lines[k * 6 + j];
        if (o.arrays[j] >= 0 && a.p) {
          KeepAndWrite(a.p, dst, keep, len);
        } else {
          const float v = o.arrays[j] >= 0 ? ToFloat(a.s) : invalid;
          for (int i = 0; i < len; ++i) {
            keep[i] = dst[i];
            dst[i] = v;
          }
        }
      }
    }
#if defined(__SSE2__)
    _mm_sfence();  // the streamed copies are done
#endif
    if (extra) {
      const size_t at = 8 * static_cast<size_t>(s);
      std::memcpy(keptSignals_.data() + at, extra + at, 8 * static_cast<size_t>(len));
      WriteSignals(pg, lines, s, e, extra);
    }
    written_ = e;
  }

  // Per bar a u32 of the signal bits that hold (codes 12..19: 0x1 << 4 (code - 12)) and the f32
  // price of the last of them.
  static void WriteSignals(const Program& pg, const Array* lines, int s, int e,
                           unsigned char* extra) {
    for (int i = s; i < e; ++i) {
      uint32_t bits = 0;
      float price = 0;
      for (size_t k = 0; k < pg.outputs.size(); ++k) {
        int code = pg.outputs[k].drawCode;
        if (code < VANDEL_DRAW_SIGNAL1 || code > VANDEL_DRAW_SIGNAL1 + 7) continue;
        double c = lines[k * 6].At(i - s);
        if (!(std::fabs(c - 1.0) < 1e-4)) continue;
        bits |= 1u << (4 * (code - VANDEL_DRAW_SIGNAL1));
        price = ToFloat(lines[k * 6 + 1].At(i - s));
      }
      std::memcpy(extra + 8 * static_cast<size_t>(i), &bits, 4);
      std::memcpy(extra + 8 * static_cast<size_t>(i) + 4, &price, 4);
    }
  }

  // A run that did not finish: the caller's buffers get back what they held.
  void Restore(const Program& pg, int n, float** outs, unsigned char* extra) {
    for (size_t k = 0; k < keptLines_; ++k) {
      if (!outs[k]) continue;
      const int arrays = pg.outputs[k].drawCode ? 6 : 1;
      for (int j = 0; j < arrays; ++j) {
        const size_t at = static_cast<size_t>(j) * n;
        std::memcpy(outs[k] + at, kept_[k].data() + at, written_ * sizeof(float));
      }
    }
    if (extra) std::memcpy(extra, keptSignals_.data(), 8 * static_cast<size_t>(written_));
    written_ = 0;
  }

  const double* Column(DataId id) override {
    const int k = static_cast<int>(id);
    BigVector<double>& c = columns_[k];
    if (built_[k]) return c.data();
    const int n = static_cast<int>(bars_.size());
    Regrow(c, n);
    FillColumn(bars_.data(), id, 0, n, c.data());
    built_[k] = true;
    return c.data();
  }

  // Bars s..e-1 of one data column, from the bars given.
  static void FillColumn(const CalcBarRecord* bars, DataId id, int s, int e, double* column) {
    const CalcBarRecord* b = bars + s;
    const int n = e - s;
    double* out = column + s;
    auto dated = [](const CalcBarRecord& r) { return r.time.year != 0; };
    using R = const CalcBarRecord&;
    switch (id) {
      case DataId::Open: BuildColumn(b, n, out, [](R r) { return FromFloat(r.fOpen); }); break;
      case DataId::High: BuildColumn(b, n, out, [](R r) { return FromFloat(r.fHigh); }); break;
      case DataId::Low: BuildColumn(b, n, out, [](R r) { return FromFloat(r.fLow); }); break;
      case DataId::Close: BuildColumn(b, n, out, [](R r) { return FromFloat(r.fClose); }); break;
      case DataId::Amount: BuildColumn(b, n, out, [](R r) { return FromFloat(r.fAmount); }); break;
      case DataId::Volume: BuildColumn(b, n, out, [](R r) { return FromFloat(r.fVolume); }); break;
      case DataId::Advance:
        BuildColumn(b, n, out, [](R r) { return double(static_cast<int16_t>(r.dwExtra)); });
        break;
      case DataId::Decline:
        BuildColumn(b, n, out, [](R r) { return double(static_cast<int16_t>(r.dwExtra >> 16)); });
        break;
      case DataId::Opi:
        BuildColumn(b, n, out, [](R r) { return double(static_cast<int32_t>(r.dwExtra)); });
        break;
      case DataId::Date:
        BuildColumn(b, n, out, [&](R r) {
          return dated(r) ? (r.time.year - 1900) * 10000.0 + r.time.month * 100 + r.time.day : kNaN;
        });
        break;
      case DataId::Time:
        BuildColumn(b, n, out, [](R r) {
          return r.time.hour * 10000.0 + r.time.minute * 100 + r.time.second;
        });
        break;
      case DataId::Year:
        BuildColumn(b, n, out, [&](R r) { return dated(r) ? double(r.time.year) : kNaN; });
        break;
      case DataId::Month:
        BuildColumn(b, n, out, [&](R r) { return dated(r) ? double(r.time.month) : kNaN; });
        break;
      case DataId::Day:
        BuildColumn(b, n, out, [&](R r) { return dated(r) ? double(r.time.day) : kNaN; });
        break;
      case DataId::Hour: BuildColumn(b, n, out, [](R r) { return double(r.time.hour); }); break;
      case DataId::Minute: BuildColumn(b, n, out, [](R r) { return double(r.time.minute); }); break;
      case DataId::Weekday:
        BuildColumn(b, n, out, [&](R r) {
          const tag_NTime& t = r.time;
          return dated(r) && t.month >= 1 && t.month <= 12 ? double(Weekday(t.year, t.month, t.day))
                                                           : kNaN;
        });
        break;
      case DataId::BarPos:
        for (int i = 0; i < n; ++i) out[i] = s + i + 1;
        break;
      case DataId::Count: std::fill(out, out + n, kNaN); break;
    }
  }

  CMainCalcInterface::Impl* engine_;
  std::string code_;
  short market_ = 0;
  short period_ = 0;
  BYTE adjust_ = 0;
  BigVector<CalcBarRecord> bars_;
  bool hasBars_ = false;
  static constexpr int kDataColumns = static_cast<int>(DataId::Count);
  BigVector<double> columns_[kDataColumns];
  bool built_[kDataColumns] = {};
  BigVector<double> hostCols_[static_cast<int>(HostId::Count)];
  bool hostBuilt_[static_cast<int>(HostId::Count)] = {};
  CalcHqRecord snap_{};
  CalcStockRecord stock_{};
  int snapState_ = 0;   // 0 not asked, 1 held, 2 none
  int stockState_ = 0;
  Workspace ws_;
  std::vector<BigVector<double>> prefix_;
  std::vector<Array> lines_;             // per output line its six arrays over the range written
  std::vector<BigVector<float>> kept_;   // what the caller's buffers held before this run
  size_t keptLines_ = 0;                 // lines of this run in kept_
  BigVector<unsigned char> keptSignals_;
  int written_ = 0;                      // bars written into them so far
  static constexpr size_t kSpareBuffers = 16;
  std::vector<float*> spare_;            // output buffers given back, all invalid
};

}  // namespace

CCalcBase* NewCalcObject(CMainCalcInterface::Impl* engine) {
  return new (std::nothrow) CalcObject(engine);
}

}  // namespace vandel
