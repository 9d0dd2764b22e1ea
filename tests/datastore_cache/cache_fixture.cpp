// The cache test fixture (see cache_fixture.h).
#include "cache_fixture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/appdirs.h"
#include "datastore/datacache.h"
#include "platform/sys/files.h"

namespace fs = std::filesystem;

// Gives each cache test its own folders, four-bar pages and empty in-memory caches. The base SetUp
// runs first and the base TearDown last, because the folders lie below the base fixture's m_root.
// g_VipdocDir ends in a backslash, as VipdocPath appends names directly.
void CacheTest::SetUp() {
  DataStoreTest::SetUp();
  for (const char* d : {"K0002/cache", "K0002/zst_cache", "vipdoc/sz/eday", "vipdoc/sh/eday"})
    fs::create_directories(m_root + d);
  std::string vipdoc = std::string(g_ProgramDir) + "vipdoc\\";
  std::snprintf(g_VipdocDir, sizeof g_VipdocDir, "%s", vipdoc.c_str());
  SetKLinePageSize(kPage);
  ClearRankCache();
  g_wRankStamp = 0;
}

void CacheTest::TearDown() {
  ReleaseInfoTitleTables();
  ClearRankCache();
  SetKLinePageSize(0);
  DataStoreTest::TearDown();
}

BarRecord CacheTest::Bar(long date, float close) {
  BarRecord b;
  std::memset(&b, 0, sizeof b);
  b.lDate = date;
  b.fOpen = b.fHigh = b.fLow = b.fClose = close;
  b.dwVolume = 100;
  return b;
}

std::vector<BarRecord> CacheTest::Bars(long firstDate, int n) {
  std::vector<BarRecord> v;
  // The last three digits of the date become the first close: 20240101 gives 101, 102, 103 and so
  // on.
  for (int i = 0; i < n; ++i) v.push_back(Bar(firstDate + i, static_cast<float>(firstDate % 1000 + i)));
  return v;
}

std::string CacheTest::VipdocPath(const std::string& name) const {
  return QelOsPath((std::string(g_VipdocDir) + name).c_str());
}

std::string Os(const char* gbPath) { return QelOsPath(gbPath); }
