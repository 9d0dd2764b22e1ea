// The bodies of the login's data requests and answers: login information, user verification,
// remote messages, notices, session information, code tables, base data, ex-rights, files and
// host statistics. Shared by the client's decoders and the quote host; decoders check every length.
#pragma once

#include <string>
#include <vector>

#include "comm/wire/wirecodes.h"
#include "comm/wire/wireformat.h"

namespace wire {

// ---- Requests that are the function code alone: 2, 5, 10, 13, 4051, 4062.
void EncodeCodeOnly(WORD function, std::vector<BYTE>* body);
// True when the body is exactly the function code.
bool IsCodeOnly(const BYTE* p, size_t n);

// A security key of the quote host: market byte and six code characters.
struct SecKey {
  BYTE market = 0;
  char code[7] = {};
};
// Keys written as 7 bytes each; false when a code is not 1 to 6 characters.
bool WriteKeys(const SecKey* keys, size_t n, std::vector<BYTE>* body);

// ---- Login information (function 13, kind 148).
constexpr size_t kSessionPairs = 4;
constexpr size_t kFeatureBytes = 8;
// Feature bytes (features[i]) and their bits.
constexpr BYTE kFeat0FundFlowA = 0x10;      // byte 0, the information byte: fund-flow page
constexpr BYTE kFeat0FundFlowB = 0x20;      //   (both bits together)
constexpr BYTE kFeat1Level2 = 0x01;         // byte 1: the host serves level-2 data
constexpr BYTE kFeat2L2Relay = 0x08;        // byte 2: level-2 relay
constexpr BYTE kFeat2OneMinute = 0x40;      // byte 2: one-minute data (minute-period selection)
constexpr BYTE kFeat3QuoteTime = 0x01;      // byte 3: the host supplies the quote time
constexpr BYTE kFeat3SiteAuthorised = 0x02; // byte 3: the site is authorised
constexpr BYTE kFeat3MorningRefresh = 0x04; // byte 3: morning refresh enabled
constexpr BYTE kFeat3DeepBook = 0x08;       // byte 3: deep order-book totals granted
constexpr BYTE kFeat3TickStatA = 0x10;      // byte 3: tick statistics, both bits together
constexpr BYTE kFeat3TickStatB = 0x20;
constexpr BYTE kFeat3HostStat = 0x40;       // byte 3: the host offers its online statistics
// byte 4: the level-2 offer flags, kept whole.
struct SessionPair {
  SHORT open = 0;    // clock minutes
  SHORT close = 0;
};
struct LoginInfoAnswer {
  BYTE served = 1;                // 0: the host refuses to serve this client
  LONG serverDate = 0;            // yyyymmdd
  LONG serverTime = 0;            // hhmmss
  LONG codeDate[2] = {};          // per market (0 Shenzhen, 1 Shanghai): code-table date stamp
  LONG codeTime[2] = {};          //   and time stamp (hhmmss)
  SessionPair sessions[2][kSessionPairs];   // Shenzhen, then Shanghai
  BYTE closedDay = 0;             // 1: today is no trading day
  BYTE snapshotTime = 1;          // 0: the current minute is taken from the snapshot time
  BYTE features[kFeatureBytes] = {};
};
void EncodeLoginInfoAnswer(const LoginInfoAnswer& a, std::vector<BYTE>* body);
Fault DecodeLoginInfoAnswer(const BYTE* p, size_t n, LoginInfoAnswer* out);

// ---- User verification (function 4059, kind 153).
constexpr size_t kVerifyMessageField = 100;
constexpr size_t kPackageField = 119;     // as the update record keeps it
constexpr size_t kMaxUpdateNotice = 2046;
void EncodeUserVerifyRequest(float clientVersion, std::vector<BYTE>* body);
Fault DecodeUserVerifyRequest(const BYTE* p, size_t n, float* clientVersion);
struct UserVerifyAnswer {
  BYTE result = 1;                        // 1 accepted, 0 refused
  char message[kVerifyMessageField] = {};
  BYTE level = 0;                         // 0 no update, 1 optional, 2 or more mandatory
  float newVersion = 0;
  char package[kPackageField] = {};
  BYTE hostPackage = 0;                   // the package comes from the quote host
  BYTE silentUpgrade = 0;
  std::string notice;                     // at most kMaxUpdateNotice bytes
};
bool EncodeUserVerifyAnswer(const UserVerifyAnswer& a, std::vector<BYTE>* body);
Fault DecodeUserVerifyAnswer(const BYTE* p, size_t n, UserVerifyAnswer* out);

// ---- Remote message configuration (function 2, kind 149): at most 20 texts of 255 bytes.
constexpr size_t kMaxRemoteMsgs = 20;
bool EncodeRemoteMsgAnswer(const std::vector<std::string>& msgs, std::vector<BYTE>* body);
Fault DecodeRemoteMsgAnswer(const BYTE* p, size_t n, std::vector<std::string>* out);

// ---- Notice (functions 10 and 5, kind 147).
constexpr size_t kMaxNoticeText = 60000;
struct NoticeAnswer {
  DWORD stamp = 0;        // the stamp of the server-date answer; 0 without a notice
  std::string text;
};
bool EncodeNoticeAnswer(const NoticeAnswer& a, std::vector<BYTE>* body);
Fault DecodeNoticeAnswer(const BYTE* p, size_t n, NoticeAnswer* out);

// ---- Session information (function 4062, kind 111).
constexpr size_t kHostNameField = 50;
constexpr size_t kMaxCodeList = 100;
struct SessionInfoAnswer {
  char hostName[kHostNameField] = {};
  char hostName2[kHostNameField] = {};
  BYTE sessionBytes[2] = {};
  std::string noLimitCodes;        // codes without a price limit, at most 100 bytes
  std::string hiddenFinanceCodes;  // codes that show no finance values, at most 100 bytes
};
bool EncodeSessionInfoAnswer(const SessionInfoAnswer& a, std::vector<BYTE>* body);
Fault DecodeSessionInfoAnswer(const BYTE* p, size_t n, SessionInfoAnswer* out);

// ---- Code tables (1102 information, kinds 107/108; 1104/1105 pages, kinds 109/110).
constexpr size_t kCodeRecSize = 29;
constexpr WORD kCodePageMax = 1000;       // records a page of 1104
constexpr WORD kCodePageSlowMax = 200;    // records a page of 1105
#pragma pack(push, 1)
struct CodeTableRec {
  char code[6];          // 0  NUL-padded
  WORD volUnit;          // 6  shares per lot
  char name[8];          // 8  GB, NUL-padded
  BYTE decimals;         // 16 price decimals
  float prevClose;       // 17
  LONG volBase;          // 21 base of the volume ratio
  SHORT financeVer;      // 25 finance version (base.map)
  SHORT gbbqVer;         // 27 ex-rights version (gbbq.map)
};
#pragma pack(pop)
static_assert(sizeof(CodeTableRec) == kCodeRecSize, "code-table record is 29 bytes");
void EncodeCodeInfoRequest(BYTE market, WORD start, LONG serverDate, std::vector<BYTE>* body);
struct CodeInfoRequest {
  BYTE market = 0;
  WORD start = 0;
  LONG serverDate = 0;
};
Fault DecodeCodeInfoRequest(const BYTE* p, size_t n, CodeInfoRequest* out);
struct CodeInfoAnswer {
  BYTE market = 0;
  LONG count = 0;
  LONG tableDate = 0;
  LONG tableTime = 0;
};
void EncodeCodeInfoAnswer(const CodeInfoAnswer& a, std::vector<BYTE>* body);
Fault DecodeCodeInfoAnswer(const BYTE* p, size_t n, CodeInfoAnswer* out);
struct CodePageRequest {
  WORD function = kFuncCodeTable;
  BYTE market = 0;
  DWORD start = 0;
  WORD count = 0;
};
void EncodeCodePageRequest(const CodePageRequest& q, std::vector<BYTE>* body);
Fault DecodeCodePageRequest(const BYTE* p, size_t n, CodePageRequest* out);
// Answer: u8 market, u32 start, u16 count, count records. `recs` points at the records.
struct CodePageAnswer {
  BYTE market = 0;
  DWORD start = 0;
  WORD count = 0;
  const BYTE* recs = nullptr;
};
void EncodeCodePageAnswer(BYTE market, DWORD start, const CodeTableRec* recs, WORD count,
                          std::vector<BYTE>* body);
Fault DecodeCodePageAnswer(const BYTE* p, size_t n, CodePageAnswer* out);

// ---- Key lists of base data (16, at most 100) and ex-rights (15, at most 200).
constexpr size_t kMaxBaseKeys = 100;
constexpr size_t kMaxExRightsKeys = 200;
bool EncodeKeyListRequest(WORD function, const SecKey* keys, size_t n, std::vector<BYTE>* body);
// The function's limit applies (16: 100, 15: 200); at least one key.
Fault DecodeKeyListRequest(const BYTE* p, size_t n, WORD function, std::vector<SecKey>* out);

// ---- Base data (kind 117): u16 count, count 145-byte records.
constexpr size_t kBaseRecSize = 145;
constexpr size_t kFinanceFigures = 29;
struct BaseRecord {
  SecKey key;
  SHORT version = 0;
  float ltag = 0;
  SHORT region = 0;
  SHORT industry = 0;
  LONG updateDate = 0;
  LONG listDate = 0;
  float reportMonths = 12;
  float figures[kFinanceFigures] = {};
};
bool EncodeBaseAnswer(const std::vector<BaseRecord>& recs, std::vector<BYTE>* body);
Fault DecodeBaseAnswer(const BYTE* p, size_t n, std::vector<BaseRecord>* out);

// ---- Ex-rights (kind 118): u16 securities; each u8 market, code[6], i16 version, u16 events,
// then 21-byte events (i32 date, u8 category, four f32).
constexpr size_t kExEventSize = 21;
constexpr size_t kMaxEventsPerSecurity = 2000;
struct ExRightsEvent {
  LONG date = 0;
  BYTE category = 0;
  float f[4] = {};
};
struct ExRightsEntry {
  SecKey key;
  SHORT version = 0;
  std::vector<ExRightsEvent> events;
};
bool EncodeExRightsAnswer(const std::vector<ExRightsEntry>& entries, std::vector<BYTE>* body);
Fault DecodeExRightsAnswer(const BYTE* p, size_t n, std::vector<ExRightsEntry>* out);

// ---- Files: information (709, kind 105) and chunks (1721, kind 106).
constexpr size_t kFileInfoNameField = 40;    // at most 39 characters
constexpr size_t kFileChunkNameField = 100;  // at most 99 characters
constexpr LONG kFileChunkSize = 30000;
constexpr LONG kFileChunkSizeSpecNet = 6000;
constexpr size_t kMd5TextSize = 32;
// False when the name is empty or too long for the field.
bool EncodeFileInfoRequest(const char* name, std::vector<BYTE>* body);
Fault DecodeFileInfoRequest(const BYTE* p, size_t n, std::string* name);
struct FileInfoAnswer {
  LONG length = -1;                   // 0 or less: no such file
  BYTE md5Flag = 0;                   // 1: md5 holds the MD5 of the whole file
  char md5[kMd5TextSize + 1] = {};    // lower-case hexadecimal
};
void EncodeFileInfoAnswer(const FileInfoAnswer& a, std::vector<BYTE>* body);
Fault DecodeFileInfoAnswer(const BYTE* p, size_t n, FileInfoAnswer* out);
struct FileChunkRequest {
  LONG offset = 0;
  LONG chunkSize = kFileChunkSize;
  std::string name;
};
bool EncodeFileChunkRequest(const FileChunkRequest& q, std::vector<BYTE>* body);
Fault DecodeFileChunkRequest(const BYTE* p, size_t n, FileChunkRequest* out);
// Answer: i32 offset, then the chunk's bytes (at most kFileChunkSize; fewer for the last one).
void EncodeFileChunkAnswer(LONG offset, const BYTE* data, size_t len, std::vector<BYTE>* body);
Fault DecodeFileChunkAnswer(const BYTE* p, size_t n, LONG* offset, const BYTE** data,
                            size_t* len);

// ---- Host statistics (4051): host name, three counts, four lists, a text.
constexpr size_t kHostStatLists = 4;
constexpr size_t kMaxHostStatEntries = 80;
constexpr size_t kMaxHostStatText = 4000;
struct HostStatEntry {
  SecKey key;
  DWORD value = 0;
};
struct HostStatAnswer {
  char hostName[kHostNameField] = {};
  DWORD usersNow = 0;
  DWORD usersToday = 0;
  DWORD loginsTotal = 0;
  std::vector<HostStatEntry> lists[kHostStatLists];
  std::string text;
};
bool EncodeHostStatAnswer(const HostStatAnswer& a, std::vector<BYTE>* body);
Fault DecodeHostStatAnswer(const BYTE* p, size_t n, HostStatAnswer* out);

}  // namespace wire
