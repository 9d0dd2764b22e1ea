// The store of the option benchmarks: 000001 and 510050 (market 1) in their code tables, the
// 510050 options of market 8 of the given months (calls and puts at every strike, codes
// 10000001 + 200 x month position + 2 x strike + put), their terms and the product table; freed
// with its folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/editions.h"
#include "bench/benchcodes.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dstables.h"
#include "options/contracts/optionchain.h"
#include "options/contracts/optionterms.h"
#include "tests/options/etfterms.h"

// Builds a complete option market on disk and loads it into the global managers, so that a
// benchmark can look up contracts as the program does. The constructor writes the plain code
// tables and loads them, then writes the extended market, its times and its contracts, loads
// those, and only then sets terms on the loaded records. Contracts are addressed by month
// position, strike position and put flag, which ContractCode and Index turn into a code and a
// security index. The object owns the global managers while it lives, so only one may exist at a
// time.
class COptionBenchMarket {
 public:
  // strike maps a strike position, 0 to strikes - 1, to its price; being a plain function pointer,
  // it takes no lambda with captures. strikes may be at most 100, or the codes of neighbouring
  // months collide.
  COptionBenchMarket(const char* tag, float underlyingClose, const std::vector<int>& months, int strikes,
                     float (*strike)(int))
  {
    dir = MakeBenchUserDir(tag);
    std::filesystem::create_directories(dir + "/K0002/ds_cache");
    // m serves as the market number as well as the choice of security.
    for (int m = 0; m < 2; ++m) {
      std::vector<StockInfo> records(1);
      StockInfo& s = records[0];
      std::memset(&s, 0, sizeof s);
      std::snprintf(s.Code, sizeof s.Code, m == 0 ? "000001" : "510050");
      std::snprintf(s.Name, sizeof s.Name, m == 0 ? "平安银行" : "50ETF");
      s.nMarket = static_cast<BYTE>(m);
      s.fPrevClose = m == 0 ? 10.0f : underlyingClose;
      s.fVolUnit = 100;
      WriteBenchCodeTable(dir, m, records);
    }
    g_pHqDataMgr = new CHqDataMgr;
    if (!g_pHqDataMgr->LoadCodeTables(false)) Fail("the code tables did not load");
    g_pExtraDataLists = new CExtraDataLists;

    g_HasDS = 1;
    DsMarketInfo info;
    std::memset(&info, 0, sizeof info);
    // The same market number stands in the time record, in every contract and in Index(); all four
    // have to agree for a lookup to succeed.
    info.nMarket = 8;
    std::snprintf(info.Name, sizeof info.Name, "M8");
    info.nDefDecimals = 3;
    WriteDsMarkets(&info, 1);
    StockTimeInfo time;
    std::memset(&time, 0, sizeof time);
    time.nMarket = 8;
    time.wOpen[0] = 570;
    time.wClose[0] = 900;
    time.wDayEnd = 900;
    std::ofstream(dir + "/K0002/hq_cache/ds_time.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(&time), sizeof time);
    std::vector<DsCodeRecord> recs;
    for (size_t mo = 0; mo < months.size(); ++mo)
      for (int k = 0; k < strikes; ++k)
        for (int put = 0; put < 2; ++put) {
          DsCodeRecord r;
          std::memset(&r, 0, sizeof r);
          r.nType = 12;
          r.nMarket = 8;
          char code[9];
          ContractCode(static_cast<int>(mo), k, put, code);
          // Copies the eight digits without the terminator.
          std::memcpy(r.Code, code, 8);
          std::memcpy(r.Name, "opt", 3);
          const float unit = 100;
          std::memcpy(r.VolUnit, &unit, 4);
          recs.push_back(r);
        }
    std::memset(&g_DsHostHeader, 0, sizeof g_DsHostHeader);
    std::snprintf(g_DsHostHeader.Text, sizeof g_DsHostHeader.Text, "DS");
    // Set before the header is written, and equal to the number of records appended: 2 months of
    // 10 strikes give 2 x 10 x 2 = 40.
    g_DsHostHeader.lCodeCount = static_cast<LONG>(recs.size());
    g_DsHostHeader.lTimeCount = 1;
    // The || chain fixes the order, header, records, header again, and stops at the first step
    // that does not return 1.
    if (WriteDsCodeHeader(1) != 1 || AppendDsCodeRecords(static_cast<int>(recs.size()), recs.data()) != 1 ||
        WriteDsCodeHeader(0) != 1)
      Fail("the extended code table was not written");
    g_pHqDataMgr->LoadExtMarkets(FALSE);
    if (g_pHqDataMgr->GetExtCount() != static_cast<int>(recs.size())) Fail("the contracts did not load");
    for (size_t mo = 0; mo < months.size(); ++mo)
      for (int k = 0; k < strikes; ++k)
        for (int put = 0; put < 2; ++put) {
          // Looked up by code, not by loop position, so the terms reach the right contract
          // whatever order the loader keeps.
          ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(Index(static_cast<int>(mo), k, put));
          if (!x) Fail("a contract is missing");
          SetOptionContractTerms(x, MakeEtfOptionTerms(put ? 'P' : 'C', strike(k), months[mo]));
        }
    if (CFuturesProducts::Build() != 1) Fail("the product table was not built");
  }
  ~COptionBenchMarket() {
    g_pHqDataMgr->SaveAndFree();
    delete g_pHqDataMgr;
    // The pointers are cleared so that nothing keeps a freed manager and a later store can start
    // afresh.
    g_pHqDataMgr = nullptr;
    delete g_pExtraDataLists;
    g_pExtraDataLists = nullptr;
    std::filesystem::remove_all(dir);
  }
  // A copy would free the same managers and remove the same folder a second time.
  COptionBenchMarket(const COptionBenchMarket&) = delete;
  COptionBenchMarket& operator=(const COptionBenchMarket&) = delete;

  static void ContractCode(int month, int k, int put, char code[9]) {
    // Month 1, strike 3, put gives 10000001 + 200 + 6 + 1 = 10000208. A month has 200 codes, two
    // per strike. The eight digits and the terminator fill code exactly.
    std::snprintf(code, 9, "%08d", 10000001 + 200 * month + 2 * k + put);
  }
  // The security index of a contract (month position, strike position, put 1); -1 when missing.
  int Index(int month, int k, int put) const {
    char code[9];
    ContractCode(month, k, put, code);
    return g_pHqDataMgr->GetIndexByMarketCode(code, 8);
  }
  // Does not return, so the constructor can use a pointer or count straight after its check.
  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "bench: %s\n", what);
    std::exit(1);
  }

  std::string dir;
};
