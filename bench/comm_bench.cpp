// A stream of 10,000 compressed snapshot answers decoded as the receive thread does (header
// checked, frame split, body inflated into the reused answer buffer), beside zlib's uncompress of
// the same bodies alone. The ratio of the two times is the codec's overhead.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "comm/wire/wireformat.h"

namespace {

constexpr int kAnswers = 10000;
constexpr size_t kSnapshotSize = 204;

// Snapshot-like records: market and code, then prices near a base and growing volumes.
std::vector<BYTE> SnapshotBody(int entries, std::mt19937* rng) {
  std::vector<BYTE> body(entries * kSnapshotSize);
  for (int e = 0; e < entries; ++e) {
    BYTE* r = body.data() + e * kSnapshotSize;
    r[0] = (BYTE)(e & 1);
    char code[16];
    std::snprintf(code, sizeof code, "%06d", (600000 + e * 3) % 1000000);
    std::memcpy(r + 1, code, 6);
    float base = 5.0f + (float)(e % 40);
    for (size_t off = 8; off + 4 <= kSnapshotSize; off += 4) {
      float v = off < 100 ? base * (1.0f + (float)((*rng)() % 200) / 10000.0f)
                          : (float)((*rng)() % 100000) * 100.0f;
      std::memcpy(r + off, &v, 4);
    }
  }
  return body;
}

struct Stream {
  std::vector<BYTE> bytes;          // every answer frame, one after another
  std::vector<size_t> bodyAt;       // each compressed body: offset into bytes
  std::vector<DWORD> wireLen, rawLen;
  size_t rawTotal = 0;
};

const Stream& GetStream(int entries) {
  static std::vector<std::pair<int, Stream>> cache;
  for (auto& c : cache) {
    if (c.first == entries) return c.second;
  }
  std::mt19937 rng(42);
  Stream s;
  for (int i = 0; i < kAnswers; ++i) {
    std::vector<BYTE> body = SnapshotBody(entries, &rng);
    wire::AnswerHead h;
    h.requesterId = (WORD)(0x0800 + i % 1023 + 1);
    h.answerKind = 41;
    h.mode = 1;
    h.function = 1342;
    size_t at = s.bytes.size();
    wire::BuildAnswer(&s.bytes, h, body.data(), body.size(), 0);
    wire::AnswerHead got;
    wire::DecodeAnswerHead(s.bytes.data() + at, wire::kAnswerHeadSize, &got);
    s.bodyAt.push_back(at + wire::kAnswerHeadSize);
    s.wireLen.push_back(got.wireLen);
    s.rawLen.push_back(got.rawLen);
    s.rawTotal += got.rawLen;
  }
  cache.emplace_back(entries, std::move(s));
  return cache.back().second;
}

void BM_DecodeAnswerStream(benchmark::State& state) {
  const Stream& s = GetStream((int)state.range(0));
  std::vector<BYTE> answer;
  answer.reserve(state.range(0) * kSnapshotSize);
  for (auto _ : state) {
    size_t at = 0;
    int n = 0;
    while (at < s.bytes.size()) {
      wire::AnswerHead h;
      wire::Fault f;
      size_t size = wire::SplitAnswer(s.bytes.data() + at, s.bytes.size() - at, &h, &f);
      if (size == 0 ||
          wire::InflateAnswerBody(h, s.bytes.data() + at + wire::kAnswerHeadSize, h.wireLen,
                                  &answer) != wire::Fault::None) {
        state.SkipWithError("stream refused");
        return;
      }
      benchmark::DoNotOptimize(answer.data());
      at += size;
      ++n;
    }
    if (n != kAnswers) state.SkipWithError("wrong answer count");
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)s.rawTotal);
}

void BM_UncompressOnly(benchmark::State& state) {
  const Stream& s = GetStream((int)state.range(0));
  std::vector<BYTE> out(state.range(0) * kSnapshotSize);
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
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)s.rawTotal);
}

}  // namespace

// Answers of 20 and of 80 snapshot records (80 is a full batch).
BENCHMARK(BM_DecodeAnswerStream)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UncompressOnly)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
