// The exchanges' trading codes of futures and options, from the quote codes and option names.
#include <gtest/gtest.h>

#include <cstring>

#include "trade/contractcode.h"

namespace {

TEST(ContractCode, EachExchangeWritesItsOwnForm) {
  // The year shortens only for market 28, where SR2601 loses its first digit and becomes SR601,
  // while sr601 already has three digits and only changes case. A code that fits no form keeps
  // even its letter case, so M2601X3000 is not lowered for market 29.
  struct Case {
    int market;
    const char* code;
    const char* want;
  } cases[] = {
      {47, "IF2601", "IF2601"},             {47, "if2601", "IF2601"},
      {28, "SR2601", "SR601"},              {28, "sr601", "SR601"},
      {29, "M2601", "m2601"},               {30, "RB2605", "rb2605"},
      {7, "IO2601-C-3500", "IO2601-C-3500"}, {7, "IO2601P3500", "IO2601-P-3500"},
      {28, "SR2601C5000", "SR601C5000"},    {29, "M2601-P-3000", "m2601-P-3000"},
      {30, "CU2601C60000", "cu2601C60000"},
      // Not of the form, or a market without a rule: as it is.
      {30, "IFL8", "IFL8"},                 {29, "M2601X3000", "M2601X3000"},
      {31, "00700", "00700"},               {47, "IF2601 ", "IF2601"},
  };
  for (const Case& c : cases) {
    char out[32];
    // The result is the length written, without the terminating null.
    EXPECT_EQ(FormatContractCodeByMarket(out, sizeof out, c.market, c.code),
              static_cast<int>(std::strlen(c.want)))
        << c.code;
    EXPECT_STREQ(out, c.want) << c.code;
  }
  char out[32];
  // The two added dashes turn 11 characters into 13.
  EXPECT_EQ(FormatContractCodeByExch(out, sizeof out, 7, "IO2601C3500"), 13);
  EXPECT_STREQ(out, "IO2601-C-3500");
}

TEST(ContractCode, NothingIsWrittenThatDoesNotFit) {
  // IF2601 needs seven bytes with its terminator, one more than this buffer has. The x filling
  // shows that a failed call empties the buffer and leaves no cut-off code.
  char small[6] = "xxxxx";
  EXPECT_EQ(FormatContractCodeByMarket(small, sizeof small, 47, "IF2601"), 0);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(FormatContractCodeByMarket(small, sizeof small, 47, ""), 0);
  EXPECT_EQ(FormatContractCodeByMarket(small, sizeof small, 47, nullptr), 0);
  // A null buffer of size zero also yields 0.
  EXPECT_EQ(FormatContractCodeByMarket(nullptr, 0, 47, "IF2601"), 0);
}

}  // namespace
