// Fixture of the cache tests: the store fixture with the cache folders of the data folder, a
// vipdoc folder, a bar-page size of 4 and the caches in memory emptied.
#pragma once

#include <string>
#include <vector>

#include "../datastore/datastore_fixture.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"

// The OS path of a GB path (a cache file's path from its path helper).
std::string Os(const char* gbPath);

class CacheTest : public DataStoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A day bar whose close tells it apart.
  static BarRecord Bar(long date, float close);
  static std::vector<BarRecord> Bars(long firstDate, int n);
  // The OS path of a file of the data folder or of the vipdoc folder.
  std::string VipdocPath(const std::string& name) const;
  // A file's bytes as a string ("" when missing).
  std::string Bytes(const std::string& osPath) const { return ReadBytes(osPath); }
  static constexpr int kPage = 4;
};
