// The user-rights verification of the user-communication module (function 4070): the verified
// user's rights letters and type, asked on a logged-in connection of its own.
#pragma once

#include <vector>

#include "comm/wire/wireformat.h"

namespace wire {

constexpr WORD kFuncUserRights = 4070;
constexpr size_t kProductField = 32;
constexpr size_t kRightsField = 33;       // at most 32 letters
constexpr size_t kRightsMessageField = 50;

struct UserRightsRequest {
  float clientVersion = 0;
  char product[kProductField] = {};       // the level-2 product name
  BYTE advanced = 0;                      // 1: advanced-quote product
  BYTE hongKong = 0;                      // 1: Hong Kong product
  BYTE mode = 0;                          // 1: the account is the trade account
  BYTE option = 0;                        // the configured verification option
};
void EncodeUserRightsRequest(const UserRightsRequest& r, std::vector<BYTE>* body);
Fault DecodeUserRightsRequest(const BYTE* p, size_t n, UserRightsRequest* out);

struct UserRightsAnswer {
  BYTE result = 0;                        // 1 verified, 0 refused
  LONG userType = 0;
  char rights[kRightsField] = {};         // capital letters A..Z
  char message[kRightsMessageField] = {};
};
void EncodeUserRightsAnswer(const UserRightsAnswer& a, std::vector<BYTE>* body);
// Refuses a result above 1 and rights that are not capital letters.
Fault DecodeUserRightsAnswer(const BYTE* p, size_t n, UserRightsAnswer* out);
// True for a text of at most 32 capital letters A..Z.
bool ValidRightsLetters(const char* s);

}  // namespace wire
