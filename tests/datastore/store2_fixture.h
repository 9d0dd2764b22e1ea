// Fixture of the history, base-data, rules and category-list tests: the store fixture with the
// settings these read reset, a vipdoc folder, and writers for gbbq, bar files, the extended
// tables and enciphered base-data files.
#pragma once

#include <string>
#include <vector>

#include "datastore/basedata/basedatarecs.h"
#include "datastore_fixture.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"

class Store2Test : public DataStoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static GbbqRecord Event(int market, const char* code, long date, int category, float f1,
                          float f2 = 0, float f3 = 0, float f4 = 0);
  // A relation entry of relation.dat, and hq_cache\relation.dat of the groups of the sizes over
  // the entries (cut: bytes left off its end).
  static RelationRecord Relation(int market, const char* code, const char* kind);
  void WriteRelations(const std::vector<short>& sizes, const std::vector<RelationRecord>& recs,
                      size_t cut = 0);
  // hq_cache\gbbq with the records enciphered as the host writes them; `count` overrides the
  // header's record count.
  static constexpr long long kRecordCount = -(1LL << 62);
  void WriteGbbq(const std::vector<GbbqRecord>& recs, long long count = kRecordCount);
  // A day bar with the prices as given (floats, as in memory).
  static BarRecord Day(long date, float o, float h, float l, float c, DWORD vol = 0,
                       float amount = 0);
  // A minute bar at the packed date and the minutes of its end.
  static BarRecord Minute(long date, int minutes, float o, float h, float l, float c,
                          DWORD vol = 0, float amount = 0);
  // vipdoc\<prefix>\lday\<prefix><code>.day with the prices scaled to unsigned integers.
  void WriteDayFile(int market, const char* code, const std::vector<BarRecord>& bars,
                    int scale = 100, const std::string& tail = "");
  // vipdoc\<prefix>\fzline\...lc5 or minline\...lc1 (floats).
  void WriteMinuteFile(int market, const char* code, bool fiveMinutes,
                       const std::vector<BarRecord>& bars, const std::string& tail = "");
  // An enciphered text file of hq_cache\ as the host writes it (whole 8-byte blocks of the first
  // length - 1 bytes enciphered).
  void WriteHkUsText(const char* name, const std::string& text);
  // A record file enciphered in whole 8-byte blocks.
  void WriteCipherRecords(const char* name, const std::string& bytes, const char* key);
  // Loads the extended markets 12, 31, 32, 33, 44, 47 with the given (type, market, code, name).
  struct ExtDef {
    int type, market;
    const char* code;
    const char* name;
  };
  void LoadExtended(const std::vector<ExtDef>& defs);
  // hq_cache\ds_code.dat holding the records under a host header of one time table.
  void WriteExtCodes(const std::vector<DsCodeRecord>& recs);

  std::string m_vipdoc;   // OS path of the vipdoc folder
};
