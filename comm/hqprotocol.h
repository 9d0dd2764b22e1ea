// CHqProtocol: the one protocol object. Request builders write a body into its buffer and send it
// through the host's connection with the next-request owner; decoders read the answer that
// connection is delivering.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "comm/hostconnect.h"
#include "comm/requester.h"
#include "comm/wire/wirebodies.h"
#include "comm/wire/wiredata.h"
#include "comm/wire/wireext.h"
#include "comm/wire/wirelogin.h"
#include "platform/win/wintypes.h"

struct StockInfo;

// ServerDate (yyyymmdd) and the quote host's clock (g_lServerSeconds, g_lLocalSecondsAtLogin)
// are the market clock's (datastore/marketclock.h); the login and server-date answers set them.

// What the post-login answers set for the rest of the program (the session tables, the
// closed-day flag and the snapshot-time switch are the store's, datastore/classify/sessions.h).
extern int g_bClockSkew;           // the host's date and the local date are more than 5 days apart
extern int g_bL2Server;            // the host serves level-2 data (feature byte 1, bit 0)
extern int g_bL2Relay;             // level-2 relay (byte 2, bit 3; taken outside the L2 login mode)
extern int g_bOneMinuteData;       // one-minute data: minute-period selection (byte 2, bit 0x40)
extern int g_bHostQuoteTime;       // the host supplies the quote time
extern int g_bFundFlowPage;        // the fund-flow and level-2 statistics page may be shown
extern int g_bSiteAuthorised;
extern int g_bMorningRefresh;      // the morning refresh is enabled
extern int g_bDeepBookGrant;       // deep order-book totals granted
extern BYTE g_byL2OfferFlags;      // level-2 offer flags (feature byte 4)
extern int g_bTickStatCapable;     // both tick-statistics bits
extern int g_bHostStatOffered;     // the host offers its online statistics (4051)
extern char g_szHqServerName[50];  // session information: the host's names
extern char g_szHqServerName2[50];
extern BYTE g_bySessionBytes[2];
// g_szNoLimitCodes (codes without a price limit) is the price-limit rule's (classify/quotemath.h).
extern char g_szHiddenFinanceCodes[101];   // codes that show no finance values

// The version answer of the user verification, as the update record of the version notice
// takes it (level forced to 0 below version 0.001).
struct UpdateInfo {
  BYTE level = 0;
  float newVersion = 0;
  char package[wire::kPackageField] = {};
  std::string notice;
  BYTE hostPackage = 0;
  BYTE silentUpgrade = 0;     // 0 when the level is 0
};

// The decoded host statistics: entries by security index of the store.
struct HostStatResult {
  char hostName[wire::kHostNameField] = {};
  DWORD usersNow = 0;
  DWORD usersToday = 0;
  DWORD loginsTotal = 0;
  int count[wire::kHostStatLists] = {};
  int index[wire::kHostStatLists][wire::kMaxHostStatEntries] = {};
  DWORD value[wire::kHostStatLists][wire::kMaxHostStatEntries] = {};
  std::string text;
};

class CHqProtocol {
 public:
  CHqProtocol();
  ~CHqProtocol();   // wipes the keys of the last login
  CHqProtocol(const CHqProtocol&) = delete;
  CHqProtocol& operator=(const CHqProtocol&) = delete;
  // Nonzero when both connections exist and the buffers are ready; 0 ends the start-up.
  BOOL Init();

  // ---- The answer being delivered on a connection (valid while its 4045 is handled).
  const wire::AnswerHead* CurAnswerHead(int nConnect) const;
  // The answer body when the answer is for nFunction and not an error answer; else NULL.
  const BYTE* AnswerFor(int nConnect, WORD wFunction, int* pLen) const;
  // The error answer being delivered: TRUE and its code and text.
  BOOL GetErrorAns(int nConnect, wire::ErrorBody* pOut) const;

  // ---- Server date: the quote host's keep-alive (answer kind 40 from the frame's timer 1).
  BOOL ReqServerDate();
  // 2 when the answer's date differs from ServerDate, 1 when only the host's notice stamp is
  // new, else 0 (also for an answer that is not a server-date answer). The first answer after
  // start-up takes the stamp without reporting it. Sets ServerDate and the host clock.
  int GetServerDateAns();

 // ---- The login (requester and answer kind set by the caller; kind 123 for 11 and 30, 116
  // for 12). The proof is made from the host's greeting; the password is not kept.
  // Function 11: the login block with the edition (CloudQSID), user and the flag.
  BOOL ReqLogin(const char* edition, const char* user, const char* password, BOOL notByTrade);
  // Function 12: the user the trade module verified, with its password.
  BOOL ReqCheckUser(const char* user, const char* password);
  // Function 30.
  BOOL ReqLoginAlt(const char* user, const char* password);
  // Function 30 again on a new connection to a host of the same realm, with the keys of the
  // accepted login (after a reconnect); FALSE without them. The answer is GetLoginAltAns's.
  BOOL ReqLoginAgain();
  // The login answer: result (1 accepted), message (49 characters; 48 for GetLoginAltAns) and
  // the authentication flag; 1 when decoded, 0 for another answer. Keeps the host entries, sets
  // ServerDate, the host clock, g_bCodeTableStale and, when accepted, g_bHostOnline of the quote
  // host. An accepted answer whose signature does not come from the user's key is refused
  // (result 0, "主站身份验证失败").
  int GetLoginAns(BYTE* pResult, char* szMessage, BYTE* pAuthFlag);
  int GetLoginAltAns(BYTE* pResult, char* szMessage, BYTE* pAuthFlag);
  // Answer of 12: *pResult 0 when accepted.
  int GetCheckUserAns(BYTE* pResult, char* szMessage);
  int GetHostEntryCount() const { return (int)m_HostEntries.size(); }
  const wire::HostEntry* GetHostEntries() const { return m_HostEntries.data(); }
  // After an accepted login: the keys of that login for another connection to the same host
  // (the start-up fetch); FALSE when there are none. Any thread.
  BOOL GetSessionKeys(char* user, size_t userSize, wire::LoginKeys* keys, char* realm,
                      size_t realmSize) const;
  // TRUE for a signature of another host of the realm that is all zero while the accepted
  // login's answer was unsigned too: a host serving anyone signs nothing, and where the quote
  // host proved no key the realm's other hosts are taken alike. A session the quote host signed
  // takes only a valid signature.
  BOOL IsUnsignedAsSession(const BYTE* signature) const;

  // ---- Post-login requests (function code alone).
  BOOL ReqLoginInfo();                 // 13, kind 148
  BOOL ReqRemoteMsgCfg();              // 2, kind 149
  BOOL ReqNotice();                    // 10, kind 147
  BOOL ReqSessionInfo();               // 4062, kind 111
  BOOL ReqHostStat();                  // 4051
  BOOL ReqUserVerify(float fClientVersion);   // 4059, kind 153
  // The login information: the code-table stamps of both markets into the four date fields;
  // *pRefused TRUE when the host refuses to serve. Nonzero when usable. Sets ServerDate, the host
  // clock, g_bClockSkew, the session tables, the closed-day flag, the snapshot-time switch and
  // the feature flags.
  int GetLoginInfoAns(LONG* pSzDate, LONG* pSzTime, LONG* pShDate, LONG* pShTime, BOOL* pRefused);
  // TRUE when the host accepts the user; the host's text into szMessage (100 bytes). Unless
  // bNoAutoUpdate, fills the update information and writes it as the update record
  // (WriteNeedAutoUpFlag, comm/autoupflag.h).
  BOOL GetUserVerifyAns(char* szMessage, BOOL bNoAutoUpdate);
  const UpdateInfo& GetUpdateInfo() const { return m_Update; }
  // The remote messages into g_strRemoteMsg (the rest emptied).
  BOOL GetRemoteMsgCfgAns();
  // Writes the notice to tmp\urgent.dat of the user folder (removes it for an empty notice).
  BOOL GetNoticeAns();
  BOOL GetSessionInfoAns();
  BOOL GetHostStatAns(HostStatResult* pOut);

  // ---- Code tables. Market 0 Shenzhen (kinds 107, 109), 1 Shanghai (108, 110).
  BOOL ReqCodeTableInfo(int nMarket, int nStart, LONG lServerDate);
  // The number of securities of the market; -1 when the answer is not one.
  int GetCodeTableInfoAns();
  // 1104 (1105 in the slow-link level-2 mode: special network and level-2 login mode).
  BOOL ReqCodeTable(int nMarket, int nStart);
  // Copies the page's 29-byte records, at most nMax; the number copied (-1 for another answer).
  int GetCodeTableAns(BYTE* pDest, int nMax, int* pStart = nullptr);

  // ---- Base data and ex-rights: 7-byte entries (market byte, six code characters).
  BOOL ReqFinanceBase(int nCount, const BYTE* pEntries);   // 16, at most 100, kind 117
  BOOL ReqExRightsBase(int nCount, const BYTE* pEntries);  // 15, at most 200, kind 118
  // Writes the finance fields of the securities found in the arrays and negates their finance
  // versions (current); the number of securities merged.
  int GetBaseListAns(int nSz, int nSh, StockInfo* pSz, StockInfo* pSh);
  // Merges the answer's events into hq_cache\gbbq, negates the ex-rights versions of the
  // securities served; *pServed the number of securities the answer holds. FALSE when the answer
  // is not one or the file cannot be written.
  BOOL GetExRightsAns(int* pServed, int nSz, int nSh, StockInfo* pSz, StockInfo* pSh);

  // ---- Files of the quote host.
  BOOL ReqFileInfo(const char* szName);            // 709, kind 105
  // The remote length (0 or less: no such file); *pFlag 1 with the MD5 text in szMd5 (33 bytes).
  LONG GetFileInfoAns(BYTE* pFlag, char* szMd5);
  // 1721 from the offset, in chunks of FileChunkSize(); kind 106.
  BOOL ReqFileChunk(const char* szName, LONG lOffset, int nReserved = 0);
  // Copies the chunk (at most 30000 bytes) into pDest: its length, -1 for another answer.
  int GetFileChunkAns(BYTE* pDest, LONG* pOffset = nullptr);

  // Members of the market-data requests, one file per group (each may open its own private
  // section; the class goes on public after each).
#include "comm/hqprotocol_quotes.inc"   // snapshots, detail, push, sorted pages, ranking
 public:
#include "comm/hqprotocol_series.inc"   // K-line, minute lines, ticks, level-2, downloads
 public:
#include "comm/hqprotocol_ext.inc"      // the extended host
 public:
#include "comm/hqprotocol_bars.inc"     // extended K-line, day-statistics cache
 public:

 private:
  // Sends the nLen bytes of m_ReqBuf through the connection; FALSE when it is not connected or
  // the send rules dropped the request.
  BOOL SendToHost(int nConnect, size_t nLen);
  BOOL SendQuote();                   // m_ReqBuf to the quote host
  BOOL SendLogin(WORD wFunction, const char* edition, const char* user, const char* password,
                 BYTE flags);
  int DecodeLoginAnswer(BYTE* pResult, char* szMessage, size_t nMessage, BYTE* pAuthFlag);
  void ForgetLoginKeys();
  // A body that does not hold what its function says: log and close the connection.
  void DropBadAnswer(int nConnect, const char* szWhat) const;

  std::vector<BYTE> m_ReqBuf;
  DWORD m_dwNoticeStamp = 0;
  BOOL m_bHaveNoticeStamp = FALSE;

  // The login in progress: the keys and what the proof was made of, wiped after the answer.
  BOOL m_bLoginPending = FALSE;
  WORD m_wLoginFunction = 0;
  wire::LoginKeys m_LoginKeys = {};
  char m_szLoginUser[wire::kLoginUserField] = {};
  char m_szRealm[wire::kMaxRealm + 1] = {};
  BYTE m_ServerNonce[wire::kNonceSize] = {};
  BYTE m_ClientNonce[wire::kNonceSize] = {};
  BOOL m_bSessionKeys = FALSE;   // m_LoginKeys belong to the accepted login
  BOOL m_bSessionSigned = FALSE; // the host proved it holds the user's key (an open host signs nothing)
  mutable std::mutex m_KeyLock;  // the keys as GetSessionKeys hands them to other threads
  std::vector<wire::HostEntry> m_HostEntries;
  UpdateInfo m_Update;
};

extern CHqProtocol* g_pHqProtocol;

// The notice text as tmp\urgent.dat of the user folder (written beside and renamed over it); an
// empty text removes the file. FALSE when it cannot be written.
BOOL WriteUrgentNotice(const std::string& text);

// A 29-byte code-table record into a StockInfo (zeroed first): code, name, price decimals, volume
// unit, volume-ratio base, finance and ex-rights versions, previous close and the pinyin
// initials of the name. The caller sets the market and the type byte.
void ConvertCodeTableRecord(const BYTE* pRec, StockInfo* pOut);
