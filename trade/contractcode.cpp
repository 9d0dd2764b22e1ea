// The exchanges' trading-code rules and the code rewriting: "<product><yymm>" for a future,
// "<product><yymm><C|P><strike>" (with or without "-") for an option.
#include "trade/contractcode.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct ExchangeRule {
  int market;
  bool upper;         // product letters in capitals
  bool threeDigits;   // the year written with its last digit only (2601 -> 601)
  bool dashes;        // options as "IO2601-C-3500"
};

const ExchangeRule kRules[] = {
    {47, true, false, true},    // financial futures
    {7, true, false, true},     // index options
    {28, true, true, false},    // Zhengzhou
    {29, false, false, true},   // Dalian
    {30, false, false, false},  // Shanghai
};

const ExchangeRule* RuleOf(int market) {
  for (const ExchangeRule& r : kRules)
    if (r.market == market) return &r;
  return nullptr;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Rewrites by the rule; false when the text is not a contract code of that form.
bool Rewrite(const ExchangeRule& r, const std::string& in, std::string* out) {
  size_t i = 0;
  std::string product;
  while (i < in.size() && Letter(in[i])) product += in[i++];
  size_t digits = i;
  while (i < in.size() && Digit(in[i])) ++i;
  std::string month = in.substr(digits, i - digits);
  if (product.empty() || (month.size() != 3 && month.size() != 4)) return false;
  for (char& c : product)
    c = static_cast<char>(r.upper ? std::toupper(static_cast<unsigned char>(c))
                                  : std::tolower(static_cast<unsigned char>(c)));
  if (r.threeDigits && month.size() == 4) month.erase(0, 1);
  // A 3-digit month elsewhere is taken as it stands: the decade is not known here.
  std::string result = product + month;
  if (i < in.size()) {
    if (in[i] == '-') ++i;
    if (i >= in.size()) return false;
    const char side = static_cast<char>(std::toupper(static_cast<unsigned char>(in[i])));
    if (side != 'C' && side != 'P') return false;
    ++i;
    if (i < in.size() && in[i] == '-') ++i;
    const size_t strike = i;
    while (i < in.size() && Digit(in[i])) ++i;
    if (i == strike || i != in.size()) return false;
    result += r.dashes ? std::string("-") + side + "-" : std::string(1, side);
    result += in.substr(strike);
  }
  *out = result;
  return true;
}

int Format(char* out, size_t size, int market, const char* code) {
  if (out == nullptr || size == 0) return 0;
  out[0] = 0;
  if (code == nullptr || *code == 0) return 0;
  std::string text = code;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::string result = text;
  if (const ExchangeRule* r = RuleOf(market)) {
    std::string rewritten;
    if (Rewrite(*r, text, &rewritten)) result = rewritten;
  }
  if (result.empty() || result.size() >= size) return 0;
  std::memcpy(out, result.c_str(), result.size() + 1);
  return static_cast<int>(result.size());
}

}  // namespace

int FormatContractCodeByMarket(char* out, size_t size, int market, const char* code) {
  return Format(out, size, market, code);
}

int FormatContractCodeByExch(char* out, size_t size, int exchange, const char* codeOrName) {
  return Format(out, size, exchange, codeOrName);
}
