// The bodies of the host protocol's own frames: the host's greeting, error answers, the server
// date and the login requests and answers. Decoders check every length before they read.
#pragma once

#include <vector>

#include "comm/wire/wirecodes.h"
#include "comm/wire/wireformat.h"
#include "comm/wire/wirelogin.h"

namespace wire {

// The u16 function code at the start of a request body.
bool RequestFunction(const BYTE* body, size_t len, WORD* code);

// ---- The greeting (answer flag kFlagHello, function 0, requester 0, kind 0, mode 0).
constexpr WORD kProtocolRevision = 1;
struct HelloBody {
  WORD revision = kProtocolRevision;
  WORD hostKind = 0;                 // 0 quote host, 1 extended host
  BYTE nonce[kNonceSize] = {};       // the login challenge of this connection
  DWORD iterations = kDefaultLoginIterations;
  char realm[kMaxRealm + 1] = {};    // 1..32 printable ASCII characters
};
void EncodeHello(const HelloBody& h, std::vector<BYTE>* body);
Fault DecodeHello(const BYTE* p, size_t n, HelloBody* out);

// ---- Error answers (answer flag kFlagError; function = the request's, 0 when unreadable).
constexpr size_t kMaxErrorText = 120;
struct ErrorBody {
  WORD code = 0;
  char text[kMaxErrorText + 1] = {};
};
void EncodeError(WORD code, const char* text, std::vector<BYTE>* body);
Fault DecodeError(const BYTE* p, size_t n, ErrorBody* out);

// ---- Server date (function kFuncServerDate; the request body is the code alone).
void EncodeServerDateRequest(std::vector<BYTE>* body);
struct ServerDateBody {
  LONG date = 0;          // yyyymmdd of the host's market clock
  LONG time = 0;          // hhmmss of the host's market clock
  DWORD noticeStamp = 0;  // changes whenever the host's notice changes; 0 without one
};
void EncodeServerDateAnswer(const ServerDateBody& d, std::vector<BYTE>* body);
Fault DecodeServerDateAnswer(const BYTE* p, size_t n, ServerDateBody* out);

// ---- Login requests: functions 11 (280-byte block), 12 and 30 (user, nonce, proof).
constexpr size_t kLoginUserField = 64;
constexpr size_t kLoginEditionField = 32;
constexpr BYTE kLoginFlagNotByTrade = 0x01;   // not logged in by the trade module
struct LoginRequest {
  WORD function = kFuncLoginAlt;
  char edition[kLoginEditionField] = {};      // function 11 only
  char user[kLoginUserField] = {};
  BYTE flags = 0;                             // function 11 only
  BYTE clientNonce[kNonceSize] = {};
  BYTE proof[kLoginKeySize] = {};
};
// False for a function other than 11, 12 and 30.
bool EncodeLoginRequest(const LoginRequest& r, std::vector<BYTE>* body);
Fault DecodeLoginRequest(const BYTE* p, size_t n, LoginRequest* out);

// ---- Login answers: kind 123 for 11 and 30, kind 116 for 12.
constexpr size_t kLoginMessageField = 50;
constexpr size_t kMaxHostEntries = 150;
struct HostEntry {
  char address[20] = {};
  WORD port = 0;
  WORD weight = 0;
  WORD area = 0;
};
static_assert(20 + 2 + 2 + 2 == kHostEntrySize, "host entry is 26 bytes");
// The rights byte of the login answer.
constexpr BYTE kRightStatusRoll = 0x01;     // the status-bar rolls
constexpr BYTE kRightTopic = 0x02;          // the topic information items
constexpr BYTE kRightSignal = 0x04;         // the decision-signal list and its grid tab
constexpr BYTE kRightExtStats = 0x08;       // the extended statistics columns ("附加栏目")
constexpr BYTE kRightHkConnect = 0x10;      // the Hong Kong connect group
constexpr BYTE kRightFundFlowDays = 0x20;   // the multi-day fund flow
// The option byte of the login answer.
constexpr BYTE kOptionShortLowerBar = 0x08;   // the composite view's lower tab bar keeps 2 items
struct LoginAnswer {
  BYTE result = 0;                            // 0 refused, 1 accepted
  char message[kLoginMessageField] = {};      // at most 49 characters
  BYTE authFlag = 0;                          // 1: the host demands an authenticated login
  LONG serverDate = 0;                        // yyyymmdd
  LONG hostSeconds = 0;                       // the host's time of day in seconds
  BYTE codeTableStale = 0;                    // 1: the code tables changed today
  BYTE rights = 0;                            // kRight* bits
  BYTE options = 0;                           // kOption* bits
  BYTE futuresAccount = 0;                    // 1: the user's account is a futures account
  BYTE optionAccount = 0;                     // 1: the user's account is an option account
  BYTE marginAccount = 0;                     // 1: the user's account is a margin account
  BYTE serverSignature[kLoginKeySize] = {};   // zero when refused or without a user store
  std::vector<HostEntry> hosts;               // at most 150
};
bool EncodeLoginAnswer(const LoginAnswer& a, std::vector<BYTE>* body);
Fault DecodeLoginAnswer(const BYTE* p, size_t n, LoginAnswer* out);

struct CheckUserAnswer {
  BYTE result = 1;                            // 0 accepted, else refused
  char message[kLoginMessageField] = {};
  BYTE serverSignature[kLoginKeySize] = {};
};
void EncodeCheckUserAnswer(const CheckUserAnswer& a, std::vector<BYTE>* body);
Fault DecodeCheckUserAnswer(const BYTE* p, size_t n, CheckUserAnswer* out);

}  // namespace wire
