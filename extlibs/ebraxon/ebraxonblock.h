// The futures plug-in's records: the multi-leg order block it is handed (a name, a count and
// leg records of the option order's layout) and the answer it writes (accepted, the first order
// number, the text), with the text cut at whole GB characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ebraxon {

constexpr int kRequestSize = 35;       // function 12
constexpr int kAnswerSize = 240;
constexpr int kLoginBlockSize = 158;
constexpr int kOrderBlockSize = 670;
constexpr int kLegsAt = 54, kLegSize = 104;
constexpr int kMaxLegs = (kOrderBlockSize - kLegsAt) / kLegSize;
// The login block's fields: a flag at 0 (not read), the broker's number at 4, the account at 8,
// the password at 58 (each at most 49 characters).
constexpr int kLoginBrokerAt = 4, kLoginAccountAt = 8, kLoginPasswordAt = 58, kLoginTextMax = 49;
// A broker of the plug-in's list (CTP_MainProcessLogin function 0): its number at 0 (32 bits)
// and its name from 4 (at most 49 characters).
constexpr int kBrokerEntrySize = 54, kBrokerNameAt = 4;
// CTP_GetJyInfo: the account (at most 49 characters) and the account's name (at most 40).
constexpr int kInfoAccountSize = 50, kInfoNameSize = 41;

struct Leg {
  int market = 0;
  std::string code;
  int side = 0, close = 0, priceType = 0;
  float price = 0;
  int quantity = 0;
};

// The legs of an order block; false with what is wrong (a count outside 1 to kMaxLegs, a leg
// without a code, with a side, open-close flag or quantity out of range).
bool ReadOrderBlock(const void* block, int len, std::vector<Leg>* legs, std::string* bad);

struct LegResult {
  std::string code;
  bool accepted = false;
  std::string text;   // the order number, or the refusal
};
// What became of the legs: each one sent with its order number, the one refused with the
// reason, and whether legs were left unsent.
std::string OrderAnswerText(const std::vector<LegResult>& results, size_t legCount);

// The answer: byte 0 accepted, the order number from 1 (63 at most), the text from 65 (174 at
// most); the answer length set to kAnswerSize.
void WriteOrderAnswer(void* answer, int* answerLen, bool accepted, const std::string& orderNo,
                      const std::string& text);

// The bytes of text's first characters that fit in max bytes (a GB character is not split).
size_t WholeCharsWithin(const std::string& text, size_t max);

}  // namespace ebraxon
