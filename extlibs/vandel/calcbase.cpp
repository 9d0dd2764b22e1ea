// The calculation object: holds one security's bars as the engine's records and as lazily built
// double columns, runs a formula's program and writes the output buffers the renderers read.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "extlibs/vandel/engine.h"
#include "extlibs/vandel/executor.h"
#include "extlibs/vandel/pointwise.h"

namespace vandel {

namespace {

double FromFloat(float f) {
  if (VandelIsInvalid(f) || !std::isfinite(f)) return kNaN;
  return f;
}

// NaN and values beyond the float range become the invalid value (branch-free for the loops).
inline float ToFloat(double v) {
  constexpr float invalid = std::bit_cast<float>(VANDEL_INVALID_BITS);
  float f = static_cast<float>(v);
  return std::fabs(v) <= FLT_MAX ? f : invalid;
}

// Day of the week, 0 = Sunday.
int Weekday(int y, int m, int d) {
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[(m - 1) % 12] + d) % 7;
}

// One array of an output line: a column, or a number spread over every bar.
struct Array {
  const double* p = nullptr;
  double s = kNaN;
  double At(int i) const { return p ? p[i] : s; }
};

class CalcObject final : public CCalcBase, private DataSource {
 public:
  explicit CalcObject(CMainCalcInterface::Impl* e) : engine_(e) {}

  int SetData(const char* code, short market, short period, const CalcBarRecord* bars, int count,
              BYTE adjust, DWORD reserved) override {
    if (count < 0 || (count > 0 && !bars)) return -1;
    try {
      bars_.assign(bars, bars + count);
    } catch (const std::bad_alloc&) {
      bars_.clear();
      hasBars_ = false;
      return -1;
    }
    code_ = code ? std::string(code, strnlen(code, 31)) : std::string();
    market_ = market;
    period_ = period;
    adjust_ = adjust;
    hasBars_ = true;
    for (auto& c : columns_) c.clear();
    std::fill(std::begin(built_), std::end(built_), false);
    return count;
  }

  int SetBarData(const char* code, short market, short period, const CalcBarRecord* bars, int count,
                 BYTE adjust, DWORD reserved) override {
    return SetData(code, market, period, bars, count, adjust, reserved);
  }

  int ReadBarsByDate(const char* code, short market, short period, tag_NTime start, tag_NTime end,
                     BYTE adjust, DWORD reserved) override {
    // Waits for the host data path: CalcDataCallBack (bars of data type = period, from start to
    // end, flag = adjust), second engine issue.
    return -1;
  }

  int ReadBarsByCount(const char* code, short market, short period, int count, BYTE adjust,
                      DWORD reserved) override {
    // Waits for the host data path: CalcDataCallBack (size query, then the last count bars).
    return -1;
  }

  const CalcBarRecord* GetBars() override {
    return hasBars_ && !bars_.empty() ? bars_.data() : nullptr;
  }

  float* AllocBuf(int n) override {
    if (n < 0) return nullptr;
    size_t size = 6 * static_cast<size_t>(n) + 1;
    float* b = new (std::nothrow) float[size];
    if (b) std::fill(b, b + size, VandelInvalid());
    return b;
  }
  void FreeBuf(float* buf) override { delete[] buf; }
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
    const uint32_t epoch = engine_->stopEpoch.load(std::memory_order_relaxed);
    const Program& pg = *prog;
    try {
      std::vector<std::vector<Array>> lines(pg.outputs.size(), std::vector<Array>(6));
      if (mode != 0 && pg.nonCausal) {
        if (!RunBarByBar(pg, n, params, epoch)) return -1;
        for (size_t k = 0; k < pg.outputs.size(); ++k)
          for (int j = 0; j < 6; ++j)
            if (pg.outputs[k].arrays[j] >= 0) lines[k][j].p = prefix_[k * 6 + j].data();
      } else {
        if (!Execute(pg, n, params, period_, *this, ws_, &engine_->stopEpoch, epoch)) return -1;
        for (size_t k = 0; k < pg.outputs.size(); ++k)
          for (int j = 0; j < 6; ++j) {
            int s = pg.outputs[k].arrays[j];
            if (s < 0) continue;
            if (pg.shapes[s] == Shape::Column) lines[k][j].p = ws_.cp[s];
            else lines[k][j].s = ws_.sv[s];
          }
      }
      Write(pg, lines, n, outs);
      if (extra) WriteSignals(pg, lines, n, static_cast<unsigned char*>(extra));
    } catch (const std::bad_alloc&) {
      return -1;
    }
    return n;
  }

 private:
  // Each bar as the last bar of its own run, for programs that look ahead.
  bool RunBarByBar(const Program& pg, int n, const double* params, uint32_t epoch) {
    prefix_.resize(pg.outputs.size() * 6);
    for (auto& v : prefix_) v.assign(n, kNaN);
    for (int i = 0; i < n; ++i) {
      if (!Execute(pg, i + 1, params, period_, *this, ws_, &engine_->stopEpoch, epoch)) return false;
      for (size_t k = 0; k < pg.outputs.size(); ++k)
        for (int j = 0; j < 6; ++j) {
          int s = pg.outputs[k].arrays[j];
          if (s >= 0) prefix_[k * 6 + j][i] = SlotValue(pg, ws_, s, i);
        }
    }
    return true;
  }

  static void Write(const Program& pg, const std::vector<std::vector<Array>>& lines, int n,
                    float** outs) {
    const float invalid = VandelInvalid();
    for (size_t k = 0; k < pg.outputs.size() && k < static_cast<size_t>(VANDEL_MAX_OUTPUTS); ++k) {
      float* b = outs[k];
      if (!b) continue;
      const OutputLine& o = pg.outputs[k];
      int arrays = o.drawCode ? 6 : 1;
      for (int j = 0; j < arrays; ++j) {
        float* dst = b + static_cast<size_t>(j) * n;
        if (o.arrays[j] < 0) {
          std::fill(dst, dst + n, invalid);
          continue;
        }
        const Array& a = lines[k][j];
        if (a.p) {
          for (int i = 0; i < n; ++i) dst[i] = ToFloat(a.p[i]);
        } else {
          std::fill(dst, dst + n, ToFloat(a.s));
        }
      }
      b[static_cast<size_t>(6) * n] = static_cast<float>(o.drawCode);
    }
  }

  // extra: per bar a u32 of the signal bits that hold (codes 12..19: 0x1 << 4 (code - 12)) and
  // the f32 price of the last of them.
  static void WriteSignals(const Program& pg, const std::vector<std::vector<Array>>& lines, int n,
                           unsigned char* extra) {
    for (int i = 0; i < n; ++i) {
      uint32_t bits = 0;
      float price = 0;
      for (size_t k = 0; k < pg.outputs.size(); ++k) {
        int code = pg.outputs[k].drawCode;
        if (code < VANDEL_DRAW_SIGNAL1 || code > VANDEL_DRAW_SIGNAL1 + 7) continue;
        double c = lines[k][0].At(i);
        if (!(std::fabs(c - 1.0) < 1e-4)) continue;
        bits |= 1u << (4 * (code - VANDEL_DRAW_SIGNAL1));
        price = ToFloat(lines[k][1].At(i));
      }
      std::memcpy(extra + 8 * static_cast<size_t>(i), &bits, 4);
      std::memcpy(extra + 8 * static_cast<size_t>(i) + 4, &price, 4);
    }
  }

  const double* Column(DataId id) override {
    int k = static_cast<int>(id);
    if (built_[k]) return columns_[k].data();
    const int n = static_cast<int>(bars_.size());
    std::vector<double>& c = columns_[k];
    c.resize(n);
    for (int i = 0; i < n; ++i) {
      const CalcBarRecord& b = bars_[i];
      const tag_NTime& t = b.time;
      bool dated = t.year != 0;
      double v = kNaN;
      switch (id) {
        case DataId::Open: v = FromFloat(b.fOpen); break;
        case DataId::High: v = FromFloat(b.fHigh); break;
        case DataId::Low: v = FromFloat(b.fLow); break;
        case DataId::Close: v = FromFloat(b.fClose); break;
        case DataId::Amount: v = FromFloat(b.fAmount); break;
        case DataId::Volume: v = FromFloat(b.fVolume); break;
        case DataId::Advance: v = static_cast<int16_t>(b.dwExtra & 0xFFFF); break;
        case DataId::Decline: v = static_cast<int16_t>(b.dwExtra >> 16); break;
        case DataId::Opi: v = static_cast<int32_t>(b.dwExtra); break;
        case DataId::Date:
          if (dated) v = (t.year - 1900) * 10000.0 + t.month * 100 + t.day;
          break;
        case DataId::Time: v = t.hour * 10000.0 + t.minute * 100 + t.second; break;
        case DataId::Year: if (dated) v = t.year; break;
        case DataId::Month: if (dated) v = t.month; break;
        case DataId::Day: if (dated) v = t.day; break;
        case DataId::Hour: v = t.hour; break;
        case DataId::Minute: v = t.minute; break;
        case DataId::Weekday:
          if (dated && t.month >= 1 && t.month <= 12) v = Weekday(t.year, t.month, t.day);
          break;
        case DataId::BarPos: v = i + 1; break;
        case DataId::Count: break;
      }
      c[i] = v;
    }
    built_[k] = true;
    return c.data();
  }

  CMainCalcInterface::Impl* engine_;
  std::string code_;
  short market_ = 0;
  short period_ = 0;
  BYTE adjust_ = 0;
  std::vector<CalcBarRecord> bars_;
  bool hasBars_ = false;
  std::vector<double> columns_[static_cast<int>(DataId::Count)];
  bool built_[static_cast<int>(DataId::Count)] = {};
  Workspace ws_;
  std::vector<std::vector<double>> prefix_;
};

}  // namespace

CCalcBase* NewCalcObject(CMainCalcInterface::Impl* engine) {
  return new (std::nothrow) CalcObject(engine);
}

}  // namespace vandel
