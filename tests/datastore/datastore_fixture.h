// Fixture of the data-store tests: a fresh program and user folder with hq_cache\, message boxes
// recorded, the store's globals reset, and writers for code tables and the extended tables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datastore/hqdatamgr.h"
#include "records/stockrecs.h"

class DataStoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A security record of a code table.
  static StockInfo Stock(const char* code, const char* gbName, int market, float prevClose = 0);
  // Writes "hq_cache\<prefix>m.tnf" with the 50-byte header (date at 42) and the records.
  void WriteCodeTable(int market, const std::vector<StockInfo>& rows, long date = 20150619);
  // n generated rows: Shenzhen "000001".., Shanghai "600000"...
  static std::vector<StockInfo> MakeRows(int market, int n);
  // The OS path of a file of the user folder ("hq_cache\\sz.tcu").
  std::string UserPath(const std::string& name) const;
  static void WriteBytes(const std::string& osPath, const std::string& bytes);
  static std::string ReadBytes(const std::string& osPath);
  static bool Exists(const std::string& osPath);
  // A store with the code tables loaded (the test fails when the load does).
  CHqDataMgr* LoadStore(const std::vector<StockInfo>& sz, const std::vector<StockInfo>& sh);
  // The display form of a GB text, as message boxes show it and names are held.
  static std::string Trad(const char* gb);

  std::string m_root;       // OS path of the program folder, "/" at the end
  std::vector<std::string> m_boxes;
};
