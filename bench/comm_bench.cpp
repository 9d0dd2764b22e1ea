// The codec's costs on answers shaped like the real ones: 1,000 snapshot answers of 80
// securities built from the live demo market as the host builds them (compact layout, 12 KB
// each; level-2 layout, 24 KB).
// - Compression, as the host does it (BuildAnswer: pooled libdeflate compressors) against zlib's
//   deflate with kept states at the same level (what the host did before), and against zlib's
//   compress2 at its default level (the host's first way); every level 1 to 9 with its bytes, to
//   choose the level, and libdeflate's levels 10 to 12, which the host does not offer.
// - Decoding as the program does it (frame split, inflate into the kept buffer, and
//   CHqProtocol::StoreQuotesBody, what GetQuotesAns does: the snapshots decoded into the store
//   holding the demo's code tables and into the 80 records of a grid page) against zlib's
//   uncompress of the same bodies alone; the decoder alone beside it.
// - Encoding an answer's entries against copying the same bytes.
// Prints each figure as a ratio to its alternative.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/benchcodes.h"
#include "bench/benchmarket.h"
#include "bench/ratio_reporter.h"
#include "comm/hqprotocol.h"
#include "comm/wire/wireformat.h"
#include "comm/wire/wirequotes.h"
#include "datastore/hqdatamgr.h"
#include "records/quoterecs.h"

namespace {

constexpr int kAnswers = 1000;
constexpr size_t kBatch = 80;

struct Answers {
  std::vector<std::vector<BYTE>> bodies;
  size_t rawBytes = 0;
};

const Answers& Bodies(BYTE layout) {
  static std::map<BYTE, Answers> cache;
  auto it = cache.find(layout);
  if (it != cache.end()) return it->second;
  Answers a;
  a.bodies = CBenchMarket::Shared().Answers(layout, kAnswers, kBatch);
  for (const auto& b : a.bodies) a.rawBytes += b.size();
  return cache.emplace(layout, std::move(a)).first->second;
}

wire::AnswerHead Head(int i) {
  wire::AnswerHead h;
  h.requesterId = (WORD)(0x0800 + i % 1023 + 1);
  h.answerKind = 44;
  h.mode = 1;
  h.function = wire::kFuncQuotes;
  return h;
}

// ---- Compression.

void BM_HostCompress(benchmark::State& state) {
  const Answers& a = Bodies((BYTE)state.range(0));
  const int level = (int)state.range(1);
  std::vector<BYTE> frame;
  size_t wireBytes = 0;
  for (auto _ : state) {
    wireBytes = 0;
    for (int i = 0; i < kAnswers; ++i) {
      frame.clear();
      wire::BuildAnswer(&frame, Head(i), a.bodies[i].data(), a.bodies[i].size(),
                        wire::kDefaultCompressAbove, level);
      wireBytes += frame.size() - wire::kAnswerHeadSize;
      benchmark::DoNotOptimize(frame.data());
    }
  }
  state.counters["bytes_per_answer"] = (double)wireBytes / kAnswers;
  state.counters["of_raw"] = (double)wireBytes / (double)a.rawBytes;
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)a.rawBytes);
}

// zlib's one-call compress2, a new deflate state for every answer.
void BM_Compress2(benchmark::State& state) {
  const Answers& a = Bodies((BYTE)state.range(0));
  const int level = (int)state.range(1);
  std::vector<BYTE> out(compressBound(64 * 1024));
  size_t wireBytes = 0;
  for (auto _ : state) {
    wireBytes = 0;
    for (int i = 0; i < kAnswers; ++i) {
      uLongf n = out.size();
      if (compress2(out.data(), &n, a.bodies[i].data(), a.bodies[i].size(), level) != Z_OK) {
        state.SkipWithError("compress2 failed");
        return;
      }
      wireBytes += n;
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["bytes_per_answer"] = (double)wireBytes / kAnswers;
  state.counters["of_raw"] = (double)wireBytes / (double)a.rawBytes;
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)a.rawBytes);
}

// zlib's deflate with kept states reset between answers, into room one byte shorter than the
// body: what the host did before it compressed with libdeflate.
void BM_ZlibKeptState(benchmark::State& state) {
  const Answers& a = Bodies((BYTE)state.range(0));
  const int level = (int)state.range(1);
  z_stream z{};
  if (deflateInit(&z, level) != Z_OK) {
    state.SkipWithError("deflateInit failed");
    return;
  }
  std::vector<BYTE> out(64 * 1024);
  size_t wireBytes = 0;
  for (auto _ : state) {
    wireBytes = 0;
    for (int i = 0; i < kAnswers; ++i) {
      const std::vector<BYTE>& body = a.bodies[i];
      z.next_in = const_cast<Bytef*>(body.data());
      z.avail_in = (uInt)body.size();
      z.next_out = out.data();
      z.avail_out = (uInt)body.size() - 1;
      if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
        state.SkipWithError("deflate did not finish");
        break;
      }
      wireBytes += body.size() - 1 - z.avail_out;
      deflateReset(&z);
      benchmark::DoNotOptimize(out.data());
    }
  }
  deflateEnd(&z);
  state.counters["bytes_per_answer"] = (double)wireBytes / kAnswers;
  state.counters["of_raw"] = (double)wireBytes / (double)a.rawBytes;
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)a.rawBytes);
}

// libdeflate's levels above the host's range, with one kept compressor.
void BM_LibdeflateLevel(benchmark::State& state) {
  const Answers& a = Bodies((BYTE)state.range(0));
  libdeflate_compressor* c = libdeflate_alloc_compressor((int)state.range(1));
  std::vector<BYTE> out(64 * 1024);
  size_t wireBytes = 0;
  for (auto _ : state) {
    wireBytes = 0;
    for (int i = 0; i < kAnswers; ++i) {
      wireBytes += libdeflate_zlib_compress(c, a.bodies[i].data(), a.bodies[i].size(), out.data(),
                                            a.bodies[i].size() - 1);
      benchmark::DoNotOptimize(out.data());
    }
  }
  libdeflate_free_compressor(c);
  state.counters["bytes_per_answer"] = (double)wireBytes / kAnswers;
  state.counters["of_raw"] = (double)wireBytes / (double)a.rawBytes;
}

// ---- Decoding.

struct Stream {
  std::vector<BYTE> bytes;          // every answer frame, one after another
  std::vector<size_t> bodyAt;       // each body: offset into bytes
  std::vector<DWORD> wireLen, rawLen;
};

const Stream& Frames(BYTE layout) {
  static std::map<BYTE, Stream> cache;
  auto it = cache.find(layout);
  if (it != cache.end()) return it->second;
  const Answers& a = Bodies(layout);
  Stream s;
  for (int i = 0; i < kAnswers; ++i) {
    size_t at = s.bytes.size();
    wire::BuildAnswer(&s.bytes, Head(i), a.bodies[i].data(), a.bodies[i].size());
    wire::AnswerHead got;
    wire::DecodeAnswerHead(s.bytes.data() + at, wire::kAnswerHeadSize, &got);
    s.bodyAt.push_back(at + wire::kAnswerHeadSize);
    s.wireLen.push_back(got.wireLen);
    s.rawLen.push_back(got.rawLen);
  }
  return cache.emplace(layout, std::move(s)).first->second;
}

// The store the program decodes into: the demo market's code tables, loaded once.
void EnsureStore() {
  static bool loaded = [] {
    static std::string dir = MakeBenchUserDir("qel_comm_bench");
    std::atexit([] { std::filesystem::remove_all(dir); });
    const CMarketFolder& folder = CBenchMarket::Shared().Folder();
    for (int m = 0; m < 2; ++m) {
      std::vector<StockInfo> records;
      for (const MarketSecurity& ms : folder.Securities(m)) {
        StockInfo si;
        ConvertCodeTableRecord(reinterpret_cast<const BYTE*>(&ms.rec), &si);
        si.nMarket = (BYTE)m;
        records.push_back(si);
      }
      WriteBenchCodeTable(dir, m, records);
    }
    g_pHqDataMgr = new CHqDataMgr;
    return g_pHqDataMgr->LoadCodeTables(false) != 0;
  }();
  if (!loaded) {
    std::fprintf(stderr, "bench_comm: the code tables did not load\n");
    std::exit(1);
  }
}

// Each answer frame of the stream split off and inflated into the kept buffer, then handed to
// decode; false when a frame is refused or decode refuses its body.
template <class Decode>
bool EachAnswer(const Stream& s, std::vector<BYTE>* raw, Decode decode) {
  size_t at = 0;
  while (at < s.bytes.size()) {
    wire::AnswerHead h;
    wire::Fault f;
    size_t size = wire::SplitAnswer(s.bytes.data() + at, s.bytes.size() - at, &h, &f);
    if (size == 0 ||
        wire::InflateAnswerBody(h, s.bytes.data() + at + wire::kAnswerHeadSize, h.wireLen, raw) !=
            wire::Fault::None ||
        !decode(*raw))
      return false;
    at += size;
  }
  return true;
}

// The program's receive path: what GetQuotesAns does with each inflated body, the snapshots into
// the store and into a grid page's records.
void BM_DecodeStoreAnswers(benchmark::State& state) {
  EnsureStore();
  const BYTE layout = (BYTE)state.range(0);
  const Stream& s = Frames(layout);
  std::vector<BYTE> raw;
  std::vector<QuoteAnsRec> recs(kBatch);
  for (auto _ : state) {
    if (!EachAnswer(s, &raw, [&](const std::vector<BYTE>& body) {
          benchmark::DoNotOptimize(recs.data());
          return CHqProtocol::StoreQuotesBody(body.data(), (int)body.size(), recs.data(),
                                              (int)kBatch) == (int)kBatch;
        })) {
      state.SkipWithError("stream refused");
      return;
    }
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)Bodies(layout).rawBytes);
}

// The decoder alone: each inflated body's snapshots into the kept entries.
void BM_DecodeAnswers(benchmark::State& state) {
  const BYTE layout = (BYTE)state.range(0);
  const Stream& s = Frames(layout);
  std::vector<BYTE> raw;
  std::vector<wire::QuoteWire> entries;
  for (auto _ : state) {
    if (!EachAnswer(s, &raw, [&](const std::vector<BYTE>& body) {
          benchmark::DoNotOptimize(entries.data());
          return wire::DecodeQuotesAnswer(body.data(), body.size(), &entries) ==
                     wire::Fault::None &&
                 entries.size() == kBatch;
        })) {
      state.SkipWithError("stream refused");
      return;
    }
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)Bodies(layout).rawBytes);
}

void BM_UncompressOnly(benchmark::State& state) {
  const BYTE layout = (BYTE)state.range(0);
  const Stream& s = Frames(layout);
  std::vector<BYTE> out(64 * 1024);
  for (auto _ : state) {
    for (int i = 0; i < kAnswers; ++i) {
      uLongf destLen = s.rawLen[i];
      if (uncompress(out.data(), &destLen, s.bytes.data() + s.bodyAt[i], s.wireLen[i]) != Z_OK) {
        state.SkipWithError("uncompress failed");
        return;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)Bodies(layout).rawBytes);
}

// ---- Encoding.

std::vector<std::vector<wire::QuoteWire>> Entries(BYTE layout) {
  std::vector<std::vector<wire::QuoteWire>> all;
  for (const auto& body : Bodies(layout).bodies) {
    all.emplace_back();
    wire::DecodeQuotesAnswer(body.data(), body.size(), &all.back());
  }
  return all;
}

void BM_EncodeAnswers(benchmark::State& state) {
  const BYTE layout = (BYTE)state.range(0);
  static std::map<BYTE, std::vector<std::vector<wire::QuoteWire>>> cache;
  if (!cache.count(layout)) cache[layout] = Entries(layout);
  const auto& all = cache[layout];
  std::vector<BYTE> body;
  for (auto _ : state) {
    for (const auto& entries : all) {
      body.clear();
      wire::QuotesAnswerBuilder b(layout, &body, entries.size());
      for (const wire::QuoteWire& e : entries) b.Add(e);
      b.Finish();
      benchmark::DoNotOptimize(body.data());
    }
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)Bodies(layout).rawBytes);
}

void BM_CopyBodies(benchmark::State& state) {
  const Answers& a = Bodies((BYTE)state.range(0));
  std::vector<BYTE> body;
  for (auto _ : state) {
    for (const auto& src : a.bodies) {
      body.clear();
      body.insert(body.end(), src.begin(), src.end());
      benchmark::DoNotOptimize(body.data());
    }
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)a.rawBytes);
}

void LevelArgs(benchmark::internal::Benchmark* b) {
  for (int layout : {0, 1})
    for (int level = 1; level <= 9; ++level) b->Args({layout, level});
}

}  // namespace

BENCHMARK(BM_HostCompress)->Apply(LevelArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibKeptState)->Apply(LevelArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibdeflateLevel)->ArgsProduct({{0, 1}, {10, 11, 12}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compress2)->Args({0, 1})->Args({0, Z_DEFAULT_COMPRESSION})->Args({1, 1})
    ->Args({1, Z_DEFAULT_COMPRESSION})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeStoreAnswers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAnswers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UncompressOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeAnswers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyBodies)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* layout : {"0", "1"}) {
    std::string l = layout;
    std::string what = std::string("1,000 answers of 80 snapshots, ") +
                       (l == "0" ? "compact layout" : "level-2 layout");
    const std::string host = "BM_HostCompress/" + l + "/", zlib = "BM_ZlibKeptState/" + l + "/";
    for (const char* level : {"1", "2", "6", "9"}) {
      std::string at = what + ", level " + level + ": host (libdeflate) against zlib's deflate";
      reporter.Ratio(at.c_str(), "time", (host + level).c_str(), (zlib + level).c_str());
      reporter.CounterRatio(at.c_str(), "bytes_per_answer", (host + level).c_str(),
                            (zlib + level).c_str());
    }
    std::string first = what + ": host at level 1 against compress2 at zlib's default level";
    const std::string compress2 = "BM_Compress2/" + l + "/-1";
    reporter.Ratio(first.c_str(), "time", (host + "1").c_str(), compress2.c_str());
    reporter.CounterRatio(first.c_str(), "bytes_per_answer", (host + "1").c_str(),
                          compress2.c_str());
    reporter.Ratio((what + ": host, level 1 against level 6").c_str(), "time", (host + "1").c_str(),
                   (host + "6").c_str());
    reporter.Ratio((what + ": decoding into the store against zlib's uncompress alone (goal "
                    "<= 1.2)").c_str(),
                   "time", ("BM_DecodeStoreAnswers/" + l).c_str(),
                   ("BM_UncompressOnly/" + l).c_str());
    reporter.Ratio((what + ": the decoder alone against zlib's uncompress alone").c_str(), "time",
                   ("BM_DecodeAnswers/" + l).c_str(), ("BM_UncompressOnly/" + l).c_str());
    reporter.Ratio((what + ": encoding the entries against copying their bytes").c_str(), "time",
                   ("BM_EncodeAnswers/" + l).c_str(), ("BM_CopyBodies/" + l).c_str());
  }
  benchmark::Shutdown();
  return 0;
}
