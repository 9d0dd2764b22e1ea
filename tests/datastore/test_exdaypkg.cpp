// The day-statistics packages: a new package's size, a first batch, a batch from the last stored
// date replacing it and an earlier one merging by date, the 6000-security limit, damaged files
// and entries, and reads while another thread merges.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "datastore/exdaypkg.h"
#include "platform/sys/files.h"
#include "store2_fixture.h"

namespace {

EdayPackRec Rec(LONG date, LONG code, float a) {
  EdayPackRec r = {};
  r.lDate = date;
  r.fScaleA = a;
  std::memcpy(r.Reserved, &code, 4);
  return r;
}

// One blob of records of one date.
struct Batch {
  std::vector<std::vector<EdayPackRec>> blobs;
  std::vector<LONG> dates;
  void Add(LONG date, std::vector<EdayPackRec> recs) {
    dates.push_back(date);
    blobs.push_back(std::move(recs));
  }
  int Into(CExdayPkg& pkg, int market) {
    std::vector<const BYTE*> p;
    std::vector<int> sizes;
    for (auto& b : blobs) {
      p.push_back(reinterpret_cast<const BYTE*>(b.data()));
      sizes.push_back(static_cast<int>(b.size() * sizeof(EdayPackRec)));
    }
    return pkg.AddDayStatistics(market, p.data(), sizes.data(), dates.data(), static_cast<int>(dates.size()));
  }
};

class ExdayPkgTest : public Store2Test {
 protected:
  std::vector<LONG> Dates(CExdayPkg& pkg, const char* code) {
    EdayPackRec out[64];
    const int n = pkg.ReadRecords(out, 0, code, 64, 0);
    std::vector<LONG> d;
    for (int i = 0; i < n; ++i) d.push_back(+out[i].lDate);
    return d;
  }
  std::string OsPath(CExdayPkg& pkg, int m) { return QelOsPath(pkg.PathOf(m).c_str()); }
};

TEST_F(ExdayPkgTest, NewPackagesFirstBatchReplaceAndMerge) {
  CExdayPkg pkg;
  ASSERT_EQ(1, pkg.Open());
  EXPECT_EQ(18435072u, std::filesystem::file_size(OsPath(pkg, 0)));
  EXPECT_EQ(18435072u, std::filesystem::file_size(OsPath(pkg, 1)));

  Batch first;
  first.Add(20240102, {Rec(20240102, 1, 1), Rec(20240102, 2, 1)});
  first.Add(20240103, {Rec(20240103, 2, 2), Rec(20240103, 1, 2), Rec(20240103, 5, 2)});
  ASSERT_EQ(1, first.Into(pkg, 0));
  EXPECT_EQ(3, pkg.SecurityCount(0));
  EXPECT_EQ((std::vector<LONG>{20240102, 20240103}), Dates(pkg, "000001"));
  EXPECT_EQ((std::vector<LONG>{20240103}), Dates(pkg, "000005"));

  // From the last stored date: that record is replaced, the new one appended.
  Batch again;
  again.Add(20240103, {Rec(20240103, 1, 9)});
  again.Add(20240104, {Rec(20240104, 1, 4)});
  ASSERT_EQ(1, again.Into(pkg, 0));
  EdayPackRec out[8];
  ASSERT_EQ(3, pkg.ReadRecords(out, 0, "000001", 8, 0));
  EXPECT_EQ(9.0f, +out[1].fScaleA);
  EXPECT_EQ(20240104, +out[2].lDate);
  EXPECT_EQ(1, reinterpret_cast<BYTE*>(&out[2])[116]);

  // An earlier batch merges by date; a security absent on the first date keeps its last record.
  Batch earlier;
  earlier.Add(20231229, {Rec(20231229, 1, 7), Rec(20231229, 2, 7)});
  earlier.Add(20240102, {Rec(20240102, 1, 8)});
  ASSERT_EQ(1, earlier.Into(pkg, 0));
  EXPECT_EQ((std::vector<LONG>{20231229, 20240102, 20240103, 20240104}), Dates(pkg, "000001"));
  ASSERT_EQ(4, pkg.ReadRecords(out, 0, "000001", 8, 0));
  EXPECT_EQ(8.0f, +out[1].fScaleA);
  EXPECT_EQ((std::vector<LONG>{20231229, 20240102, 20240103}), Dates(pkg, "000002"));
  Batch later;
  later.Add(20240105, {Rec(20240105, 7, 1)});
  later.Add(20240108, {Rec(20240108, 5, 1)});
  ASSERT_EQ(1, later.Into(pkg, 0));
  EXPECT_EQ((std::vector<LONG>{20240103, 20240108}), Dates(pkg, "000005"));

  // Reads: from an index at or past the end nothing; a null buffer counts; unknown code 0.
  EXPECT_EQ(0, pkg.ReadRecords(out, 0, "000001", 8, 4));
  EXPECT_EQ(2, pkg.ReadRecords(nullptr, 0, "000001", 0, 2));
  EXPECT_EQ(0, pkg.ReadRecords(out, 0, "000009", 8, 0));
  EXPECT_EQ(0, pkg.ReadRecords(out, 2, "000001", 8, 0));

  // Many records spill over blocks and read back whole.
  std::vector<EdayPackRec> many;
  for (int i = 0; i < 60; ++i) many.push_back(Rec(20200101 + i, 1, static_cast<float>(i)));
  ASSERT_EQ(1, pkg.WriteRecords(0, 0, many.data(), 60));
  std::vector<EdayPackRec> back(60);
  ASSERT_EQ(60, pkg.ReadRecords(back.data(), 0, "000001", 60, 0));
  EXPECT_EQ(59.0f, +back[59].fScaleA);
}

TEST_F(ExdayPkgTest, DamagedFilesAreRecreatedAndTheLimitHolds) {
  {
    CExdayPkg pkg;
    ASSERT_EQ(1, pkg.Open());
    Batch b;
    std::vector<EdayPackRec> recs;
    for (int i = 0; i < kPkgEntries + 5; ++i) recs.push_back(Rec(20240102, i + 1, 1));
    b.Add(20240102, recs);
    ASSERT_EQ(1, b.Into(pkg, 1));
    EXPECT_EQ(kPkgEntries, pkg.SecurityCount(1));
    // Full: later batches still merge into its entries.
    Batch c;
    c.Add(20240103, {Rec(20240103, 1, 2), Rec(20240103, 999999, 2)});
    ASSERT_EQ(1, c.Into(pkg, 1));
    EXPECT_EQ(2, pkg.ReadRecords(nullptr, 1, "000001", 0, 0));
    EXPECT_EQ(0, pkg.ReadRecords(nullptr, 1, "999999", 0, 0));
    EXPECT_EQ(0, pkg.BadEntries(1));
  }
  // A file of the wrong length is recreated empty.
  CExdayPkg probe;
  const std::string sh = QelOsPath(probe.PathOf(1).c_str());
  std::filesystem::resize_file(sh, std::filesystem::file_size(sh) + 5);
  CExdayPkg pkg;
  ASSERT_EQ(1, pkg.Open());
  EXPECT_EQ(0, pkg.SecurityCount(1));
  EXPECT_EQ(18435072u, std::filesystem::file_size(sh));
}

TEST_F(ExdayPkgTest, ReadsWhileAnotherThreadMerges) {
  CExdayPkg pkg;
  ASSERT_EQ(1, pkg.Open());
  Batch seed;
  seed.Add(20240101, {Rec(20240101, 1, 1)});
  ASSERT_EQ(1, seed.Into(pkg, 0));
  std::atomic<bool> done{false};
  std::thread merger([&] {
    for (int d = 2; d <= 40; ++d) {
      Batch b;
      b.Add(20240100 + d, {Rec(20240100 + d, 1, static_cast<float>(d)), Rec(20240100 + d, d + 100, 1)});
      b.Into(pkg, 0);
    }
    done = true;
  });
  EdayPackRec out[64];
  int reads = 0;
  bool ordered = true;
  while (!done || reads == 0) {
    const int n = pkg.ReadRecords(out, 0, "000001", 64, 0);
    for (int i = 1; i < n; ++i) ordered = ordered && out[i - 1].lDate < out[i].lDate;
    ++reads;
  }
  merger.join();
  EXPECT_TRUE(ordered);
  EXPECT_EQ(40, pkg.ReadRecords(nullptr, 0, "000001", 0, 0));
  EXPECT_EQ(40, pkg.SecurityCount(0));
}

}  // namespace
