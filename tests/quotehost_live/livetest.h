// Shared pieces of the live-market tests: a demo market folder made once per test program and
// live markets on a clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "quotehost/livemarket.h"
#include "quotehost/marketfolder.h"
#include "tests/common/testfolders.h"

// The demo market of seed 1 and day 20261228, written once into a temporary folder.
class DemoFolder {
 public:
  static const CMarketFolder& Get() {
    static DemoFolder d;
    return d.m_folder;
  }
  static const std::string& Path() {
    Get();
    return s_path;
  }

 private:
  DemoFolder() {
    const std::string tmpl = MakeTestRoot("live");
    s_path = tmpl;
    std::string error;
    EXPECT_TRUE(BuildDemoMarket(s_path + "/m", &error)) << error;
    EXPECT_TRUE(m_folder.Load(s_path + "/m", &error)) << error;
    std::atexit([] { std::filesystem::remove_all(s_path); });
  }
  CMarketFolder m_folder;
  static inline std::string s_path;
};

// A live market of the demo folder on a clock the test moves.
struct TestMarket {
  explicit TestMarket(unsigned long long seed = 1, const CMarketFolder& folder = DemoFolder::Get()) {
    std::string error;
    EXPECT_TRUE(live.Build(folder, seed, &error)) << error;
    live.SetClock([this](LONG* d, LONG* t) {
      *d = date.load();
      *t = time.load();
    });
  }
  void At(LONG d, LONG t) {
    date = d;
    time = t;
    live.Advance();
  }
  CLiveMarket live;
  std::atomic<LONG> date{20261228};
  std::atomic<LONG> time{93000};
};
