// The options test fixture (see options_fixture.h).
#include "options_fixture.h"

#include <cstdio>
#include <cstring>

#include "app/settings/usersettings.h"
#include "datastore/basedata/extralists.h"
#include "datastore/marketclock.h"
#include "options/columns/tgriddiy.h"
#include "options/contracts/customvol.h"
#include "etfterms.h"

void OptionsTest::SetUp() {
  Store2Test::SetUp();
  g_pExtraDataLists = new CExtraDataLists;
  g_pfnOptionProductsBuilt = nullptr;
  g_QQBdlSet.clear();
  g_bOptionMode = FALSE;
  g_TGridDiyList = TGridDiyList();
  UserSettings.NORISK_RATE = 0.04f;
  UserSettings.CalcGreeksType = 0;
  ServerDate = 20250602;
}

void OptionsTest::TearDown() {
  delete g_pExtraDataLists;
  g_pExtraDataLists = nullptr;
  g_pfnOptionProductsBuilt = nullptr;
  Store2Test::TearDown();
}

void OptionsTest::LoadMarket(const std::vector<ExtDef>& ext) {
  LoadStore({Stock("000001", "平安银行", 0, 10.0f)},
            {Stock("510050", "50ETF", 1, 2.5f), Stock("600000", "浦发银行", 1, 8.0f)});
  LoadExtended(ext);
}

int OptionsTest::Ext(int market, const char* code) const {
  const StockInfo* s = g_pHqDataMgr->FindExtStock(market, code);
  return s ? s->nRow : -1;
}

StockInfo* OptionsTest::Sec(int index) const { return g_pHqDataMgr->GetStockByIndex(index); }

OptionContractTerms OptionsTest::EtfTerms(char callPut, float strike, int yymm, char series) {
  return MakeEtfOptionTerms(callPut, strike, yymm, series);
}

void OptionsTest::SetTerms(int index, const OptionContractTerms& t) {
  ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(index);
  ASSERT_NE(x, nullptr) << index;
  SetOptionContractTerms(x, t);
}

void OptionsTest::SetQuote(int index, float last, float prevClose, DWORD volume,
                           const ExtQuoteInfo* ext) {
  StockInfo* s = Sec(index);
  ASSERT_NE(s, nullptr) << index;
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  q.fNow = last;
  q.fPrevClose = prevClose;
  q.dwVolume = volume;
  if (index >= kExtIndexBase) {
    g_pHqDataMgr->SetExtQuote(s, &q, nullptr, ext);
  } else {
    g_pHqDataMgr->SetCurrQuote(s->nMarket, s->nRow, &q, nullptr);
  }
}

void OptionsTest::LoadEtfContracts(const std::vector<EtfContract>& contracts,
                                   const std::vector<ExtDef>& more) {
  std::vector<ExtDef> defs = more;
  for (const EtfContract& c : contracts) defs.push_back({12, 8, c.code, "opt"});
  ASSERT_NO_FATAL_FAILURE(LoadMarket(defs));
  for (const EtfContract& c : contracts) {
    const int i = Ext(8, c.code);
    ASSERT_NO_FATAL_FAILURE(SetTerms(i, EtfTerms(c.cp, c.strike, c.yymm, c.series)));
    ASSERT_NO_FATAL_FAILURE(SetQuote(i, c.last, c.prevClose, 100));
  }
}
