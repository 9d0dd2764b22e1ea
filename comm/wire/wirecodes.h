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
constexpr WORD kFuncRemoteMsgCfg = 2;    // remote message configuration
constexpr WORD kFuncNoticeOld = 5;       // notice (the older code; served as 10)
constexpr WORD kFuncNotice = 10;         // notice of the host
constexpr WORD kFuncLoginInfo = 13;      // post-login information
constexpr WORD kFuncExRights = 15;       // ex-rights events of up to 200 securities
constexpr WORD kFuncBaseData = 16;       // base (finance) data of up to 100 securities
constexpr WORD kFuncFileInfo = 709;      // length and MD5 of a file of the host
constexpr WORD kFuncCodeTableInfo = 1102;  // number of securities of a market
constexpr WORD kFuncCodeTable = 1104;    // a page of 29-byte code-table records
constexpr WORD kFuncCodeTableSlow = 1105;  // the same in small pages (slow-link level-2 mode)
constexpr WORD kFuncFileChunk = 1721;    // a chunk of a file of the host
constexpr WORD kFuncHostStat = 4051;     // host statistics
constexpr WORD kFuncUserVerify = 4059;   // user verification and version answer
constexpr WORD kFuncSessionInfo = 4062;  // session information

// Fixed answer kinds (below 256; larger kinds name a unit, see MakeUnitAnswerKind).
constexpr WORD kKindGridPage = 10;       // quote host sorted page / quotes, latest-wins
constexpr WORD kKindDsGridPage = 11;     // extended host sorted page, latest-wins
constexpr WORD kKindServerDate = 40;     // server date (quote) / server information (extended)
constexpr WORD kKindPush = 41;
constexpr WORD kKindFileInfo = 105;
constexpr WORD kKindFileChunk = 106;
constexpr WORD kKindCodeInfoSz = 107;    // code-table information Shenzhen; 108 Shanghai
constexpr WORD kKindCodeInfoSh = 108;
constexpr WORD kKindCodePageSz = 109;    // code-table pages Shenzhen; 110 Shanghai
constexpr WORD kKindCodePageSh = 110;
constexpr WORD kKindSessionInfo = 111;
constexpr WORD kKindCheckUser = 116;
constexpr WORD kKindBaseData = 117;
constexpr WORD kKindExRights = 118;
constexpr WORD kKindLogin = 123;
constexpr WORD kKindHostStat = 140;      // the online-statistics dialog's kind
constexpr WORD kKindNotice = 147;
constexpr WORD kKindLoginInfo = 148;
constexpr WORD kKindRemoteMsgCfg = 149;
constexpr WORD kKindUserVerify = 153;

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
