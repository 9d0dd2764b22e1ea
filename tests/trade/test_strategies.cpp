// The strategy slots, the strategy list with its run states, and the strategy signal list read
// with its matching rule from files written here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "trade/strategysignals.h"
#include "trade/strategystore.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
  TempDir() {
    std::string t = (fs::temp_directory_path() / "qelstratXXXXXX").string();
    if (mkdtemp(t.data()) != nullptr) path = t;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string str() const { return path.string() + "/"; }
  fs::path path;
};

std::vector<std::pair<int, std::string>> g_opened;
bool g_openerAccepts = true;
BOOL RecordOpen(int slot, const char* name, int) {
  if (!g_openerAccepts) return FALSE;
  g_opened.emplace_back(slot, name);
  return TRUE;
}

class StrategySlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < kStrategySlots; ++i) CloseStrategySlot(i);
    g_opened.clear();
    g_openerAccepts = true;
    SetStrategySlotOpener(&RecordOpen);
  }
  void TearDown() override { SetStrategySlotOpener(nullptr); }
};

TEST_F(StrategySlotTest, TheNamesSlotElseTheFirstEmptyElseRefused) {
  ASSERT_TRUE(OpenStrategySlot("A", 1));
  ASSERT_TRUE(OpenStrategySlot("B", 1));
  CloseStrategySlot(0);
  EXPECT_TRUE(OpenStrategySlot("B", 1));   // its own slot again
  EXPECT_TRUE(OpenStrategySlot("C", 1));   // the first empty one: 0
  EXPECT_EQ(g_opened, (std::vector<std::pair<int, std::string>>{{0, "A"}, {1, "B"}, {1, "B"}, {0, "C"}}));
  for (int i = 2; i < kStrategySlots; ++i) ASSERT_TRUE(OpenStrategySlot(std::to_string(i).c_str(), 1));
  EXPECT_FALSE(OpenStrategySlot("full", 1));
  EXPECT_TRUE(OpenStrategySlot("7", 1));   // still found when all are taken
  EXPECT_STREQ(GetStrategySlotName(1), "B");
  EXPECT_STREQ(GetStrategySlotName(8), "");
}

TEST_F(StrategySlotTest, NamesOverFiftyBytesAndFailedOpensTakeNoSlot) {
  const std::string fifty(50, 'x');
  EXPECT_TRUE(OpenStrategySlot(fifty.c_str(), 1));
  EXPECT_FALSE(OpenStrategySlot((fifty + "y").c_str(), 1));
  EXPECT_FALSE(OpenStrategySlot("", 1));
  EXPECT_FALSE(OpenStrategySlot(nullptr, 1));
  g_openerAccepts = false;
  EXPECT_FALSE(OpenStrategySlot("N", 1));
  EXPECT_STREQ(GetStrategySlotName(1), "");   // given back
  SetStrategySlotOpener(nullptr);
  EXPECT_FALSE(OpenStrategySlot("M", 1));     // nobody to open it
  EXPECT_STREQ(GetStrategySlotName(1), "");
}

StrategyStoreEntry Entry(const char* name, BYTE running) {
  StrategyStoreEntry e{};
  std::snprintf(e.szName, sizeof e.szName, "%s", name);
  e.cRunning = running;
  e.cRunMode = running ? 2 : 0;
  return e;
}

TEST_F(StrategySlotTest, TheStoreReportsResumesAndDropsTheStrategiesOfTheLastRun) {
  TempDir user;
  fs::create_directories(user.path / "strategy");
  {
    std::ofstream f(user.path / "strategy" / "strategy.dat", std::ios::binary);
    for (const auto& e : {Entry("均线", 1), Entry("idle", 0), Entry("突破", 1)})
      f.write(reinterpret_cast<const char*>(&e), sizeof e);
    f.write("cut", 3);   // a torn last entry
  }
  CStrategyStore store;
  store.SetUserDir(user.str().c_str());
  EXPECT_FALSE(store.IsLoaded());
  ASSERT_TRUE(store.Load());
  EXPECT_TRUE(store.IsLoaded());
  ASSERT_EQ(store.Entries().size(), 3u);
  char names[64];
  EXPECT_EQ(store.GetRunningNames(names, sizeof names), 2);
  EXPECT_STREQ(names, "均线,突破");
  EXPECT_EQ(store.GetRunningNames(names, 6), 1);   // "均线" is 4 GB bytes: the second does not fit
  EXPECT_STREQ(names, "均线");

  EXPECT_EQ(store.ResumeRunning(FALSE), 2);
  EXPECT_EQ(g_opened, (std::vector<std::pair<int, std::string>>{{0, "均线"}, {1, "突破"}}));
  EXPECT_TRUE(store.RunList().Contains("突破"));
  // A strategy gone from the list is dropped from the run list.
  store.RunList().Add("gone");
  EXPECT_EQ(store.CheckRunning(), 1);
  EXPECT_FALSE(store.RunList().Contains("gone"));

  // Dropping clears the marks in the file too.
  EXPECT_EQ(store.ResumeRunning(TRUE), 0);
  CStrategyStore again;
  again.SetUserDir(user.str().c_str());
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetRunningNames(names, sizeof names), 0);
  EXPECT_STREQ(names, "");
  ASSERT_TRUE(again.SetRunning("idle", TRUE, 1));
  EXPECT_FALSE(again.SetRunning("unknown", TRUE, 1));
  store.Command(1);   // reload
  EXPECT_EQ(store.GetRunningNames(names, sizeof names), 1);
  EXPECT_STREQ(names, "idle");
  EXPECT_EQ(fs::file_size(user.path / "strategy" / "strategy.dat"), 3u * 266u);
}

TEST(StrategyStoreFolder, AMissingListIsEmptyAndTheFolderIsMade) {
  TempDir user;
  CStrategyStore store;
  EXPECT_FALSE(store.Load());   // no user folder set
  store.SetUserDir(user.str().c_str());
  ASSERT_TRUE(store.Load());
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_TRUE(store.EnsureFolder());
  EXPECT_TRUE(fs::is_directory(user.path / "strategy"));
}

void PutSignal(std::string* file, BYTE market, int32_t code, int16_t strategy, int32_t date,
               BYTE flag, int32_t value) {
  char e[16];
  e[0] = static_cast<char>(market);
  std::memcpy(e + 1, &code, 4);
  std::memcpy(e + 5, &strategy, 2);
  std::memcpy(e + 7, &date, 4);
  e[11] = static_cast<char>(flag);
  std::memcpy(e + 12, &value, 4);
  file->append(e, sizeof e);
}

TEST(StrategySignalList, EntriesAreReadWithTheMatchingRuleAndRefreshed) {
  TempDir user;
  fs::create_directories(user.path / "signals");
  const fs::path path = user.path / "signals" / "signals_sys.dat";
  std::string file;
  PutSignal(&file, 1, 600000, 3, 20240102, 0, 11);   // kept
  PutSignal(&file, 0, 600000, 3, 20240103, 0, 12);   // same number, other market
  PutSignal(&file, 9, 0, 3, 20240104, 0, -13);       // code 0: every security
  PutSignal(&file, 1, 600000, 4, 20240105, 0, 14);   // other strategy
  PutSignal(&file, 1, 600000, 3, 20240106, 1, 15);   // flag set
  PutSignal(&file, 1, 600000, 3, 20231231, 0, 16);   // before the range
  PutSignal(&file, 1, 600000, 3, 20240110, 0, 17);   // kept, last day of the range
  PutSignal(&file, 1, 600001, 3, 20240107, 0, 18);   // other security
  std::ofstream(path, std::ios::binary) << file;

  CStrategySignals signals;
  signals.SetUserDir(user.str().c_str());
  SignalPoint out[8];
  ASSERT_EQ(signals.GetSignals(1, "600000", 3, 20240101, 20240110, out, 8), 3);
  EXPECT_EQ(out[0].date, 20240102);
  EXPECT_EQ(out[0].value, 11);
  EXPECT_EQ(out[1].date, 20240104);
  EXPECT_EQ(out[1].value, -13);
  EXPECT_EQ(out[2].date, 20240110);
  EXPECT_EQ(out[2].value, 17);
  EXPECT_EQ(signals.GetSignals(1, "600000", 3, 20240101, 20240110, out, 2), 2);   // capacity
  // A code that is not a number matches only the entries for every security.
  EXPECT_EQ(signals.GetSignals(1, "IF2401", 3, 0, 99991231, out, 8), 1);
  int buy = -1;
  EXPECT_STREQ(signals.GetSignalText(1, "600000", 3, 1, &buy), "买入");   // 20240110: +17
  EXPECT_EQ(buy, 1);
  EXPECT_STREQ(signals.GetSignalText(1, "600000", 7, 1, &buy), "");
  EXPECT_EQ(buy, 0);

  // Rewritten with the same size: read again before the next answer.
  file.clear();
  PutSignal(&file, 1, 600000, 3, 20240102, 0, -5);
  for (int i = 0; i < 7; ++i) PutSignal(&file, 2, 1, 1, 1, 1, 1);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
  ASSERT_EQ(signals.GetSignals(1, "600000", 3, 20240101, 20240110, out, 8), 1);
  EXPECT_EQ(out[0].value, -5);
  EXPECT_STREQ(signals.GetSignalText(1, "600000", 3, 0, nullptr), "卖出");
  fs::remove(path);
  EXPECT_EQ(signals.GetSignals(1, "600000", 3, 0, 99991231, out, 8), 0);
}

}  // namespace
