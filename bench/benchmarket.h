// The demo market the host benchmarks work on: written once into a temporary folder (seed 1, day
// 20261228, 400 securities, or a larger table when asked), its live market on a clock the
// benchmark moves, and snapshot answers built from it as the host builds them.
#pragma once

#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchtemp.h"
#include "comm/wire/wirequotes.h"
#include "quotehost/livemarket.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotesdata.h"

class CBenchMarket {
 public:
  // perMarket 0: the demo's own 200 a market.
  explicit CBenchMarket(int perMarket = 0) {
    m_dir = MakeBenchTemp("qel_bench_market");
    std::string error;
    bool built = perMarket ? BuildDemoMarket(m_dir, &error, 1, 20261228, perMarket)
                           : BuildDemoMarket(m_dir, &error);
    if (!built || !m_folder.Load(m_dir, &error) || !m_live.Build(m_folder, 1, &error)) {
      std::fprintf(stderr, "bench: %s\n", error.c_str());
      std::exit(1);
    }
    m_live.SetClock([this](LONG* d, LONG* t) {
      *d = 20261228;
      *t = m_time.load();
    });
    m_live.Advance();
  }
  ~CBenchMarket() { std::filesystem::remove_all(m_dir); }
  CBenchMarket(const CBenchMarket&) = delete;
  CBenchMarket& operator=(const CBenchMarket&) = delete;

  // The demo market at 10:00 of its trading day, shared by a benchmark program (its folder is
  // removed at exit; the market itself stays for threads still reading it).
  static CBenchMarket& Shared() {
    static CBenchMarket* m = [] {
      auto* made = new CBenchMarket;
      static std::string dir = made->Dir();
      std::atexit([] { std::filesystem::remove_all(dir); });
      return made;
    }();
    return *m;
  }
  const std::string& Dir() const { return m_dir; }
  const CMarketFolder& Folder() const { return m_folder; }
  CLiveMarket& Live() { return m_live; }
  // Moves the market to hhmmss of its day.
  void At(LONG hhmmss) {
    m_time = hhmmss;
    m_live.Advance();
  }

  // Snapshot answer bodies as the host sends them: `count` answers of `batch` securities in the
  // layout, at times spread over the morning session, each batch starting further along the
  // code tables.
  std::vector<std::vector<BYTE>> Answers(BYTE layout, int count, size_t batch) {
    std::vector<const LiveSecurity*> all;
    std::vector<std::vector<BYTE>> out;
    for (int i = 0; i < count; ++i) {
      At(93000 + (i * 2 / 60) * 100 + (i * 2) % 60);   // two seconds apart from 09:30
      auto lk = m_live.ReadLock();
      all.clear();
      for (int m = 0; m < 2; ++m)
        for (const LiveSecurity& s : m_live.Securities(m)) all.push_back(&s);
      std::vector<BYTE> body;
      wire::QuotesAnswerBuilder b(layout, &body, batch);
      wire::QuoteWire e;
      for (size_t k = 0; k < batch; ++k) {
        MakeQuoteWire(*all[(i * 13 + k) % all.size()], &m_folder, layout, &e);
        b.Add(e);
      }
      b.Finish();
      out.push_back(std::move(body));
    }
    At(100000);
    return out;
  }

 private:
  std::string m_dir;
  CMarketFolder m_folder;
  CLiveMarket m_live;
  std::atomic<LONG> m_time{100000};
};
