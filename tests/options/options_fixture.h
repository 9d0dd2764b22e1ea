// Fixture of the options tests: the store fixture with Shenzhen and Shanghai loaded (510050
// among them), extended securities of the test's choosing, writers of a contract's terms and of
// quotes, and the option settings reset.
#pragma once

#include <string>
#include <vector>

#include "options/contracts/optionterms.h"
#include "store2_fixture.h"

// A 510050 option of market 8 as a test defines it.
struct EtfContract {
  const char* code;
  char cp;
  float strike;
  int yymm;
  char series;
  float last, prevClose;
};

class OptionsTest : public Store2Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The store with 510050 (Shanghai, previous close 2.5) and the extended securities.
  void LoadMarket(const std::vector<ExtDef>& ext);
  // The extended security's index, or -1.
  int Ext(int market, const char* code) const;
  // A 510050 option's terms: product and underlying 510050 of market 1, ratio 1, unit 10000.
  static OptionContractTerms EtfTerms(char callPut, float strike, int yymm, char series = 'M');
  void SetTerms(int index, const OptionContractTerms& t);
  // The quote of a security (any market): last price, previous close, day volume; for an
  // extended one also the extended quote record.
  void SetQuote(int index, float last, float prevClose, DWORD volume = 0,
                const ExtQuoteInfo* ext = nullptr);
  StockInfo* Sec(int index) const;

  // 510050 options of market 8: the market loaded with them (and the other extended securities
  // given), their terms and quotes set.
  void LoadEtfContracts(const std::vector<EtfContract>& contracts, const std::vector<ExtDef>& more = {});
};
