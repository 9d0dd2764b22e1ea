// Function codes, fixed answer kinds, error codes and record sizes of the host protocol that
// the codec and the quote host use; docs/protocol.md lists every code of the protocol.
#pragma once

#include "platform/win/wintypes.h"

namespace wire {

// Function codes (the u16 at the start of every request body).
constexpr WORD kFuncServerDate = 3;      // server date and notice stamp (keep-alive)
constexpr WORD kFuncLogin = 11;          // login with the 280-byte login block
constexpr WORD kFuncCheckUser = 12;      // login of a user the trade module has verified
constexpr WORD kFuncLoginAlt = 30;       // login with user and proof
constexpr WORD kFuncStatusProbe = 21;    // 12-byte status probe of the fastest-host search

// Fixed answer kinds (below 256; larger kinds name a unit, see MakeUnitAnswerKind).
constexpr WORD kKindGridPage = 10;       // quote host sorted page / quotes, latest-wins
constexpr WORD kKindDsGridPage = 11;     // extended host sorted page, latest-wins
constexpr WORD kKindServerDate = 40;     // server date (quote) / server information (extended)
constexpr WORD kKindPush = 41;
constexpr WORD kKindCheckUser = 116;
constexpr WORD kKindLogin = 123;

// Error codes of an error answer.
enum ErrorCode : WORD {
  kErrNotServed = 1,        // the function is unknown or this host does not serve it
  kErrUnknownSecurity = 2,  // the request names a security the host does not hold
  kErrNotLoggedIn = 3,      // the function needs a login first
  kErrBadRequest = 4,       // the body does not hold what the function needs
  kErrInitialising = 5,     // the host initialises the day's data; it closes the connection
  kErrBusy = 6,             // the host serves no more clients; it closes the connection
};

// Record sizes on the wire.
constexpr size_t kKeySize7 = 7;          // market byte + code[6]
constexpr size_t kKeySize10 = 10;        // market byte + code[9]
constexpr size_t kKeyStampSize = 11;     // 7-byte key + i32 update stamp
constexpr size_t kLoginBlockSize = 280;  // the block of function 11 (282 bytes with the code)
constexpr size_t kHostEntrySize = 26;    // host entry of the login answer

}  // namespace wire
