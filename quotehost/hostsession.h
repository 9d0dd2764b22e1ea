// CHostSession: the quote host's side of one client connection, apart from the socket: the
// greeting, request framing, dispatch by function code, the login and the documented answers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "comm/wire/wirebodies.h"
#include "comm/wire/wireformat.h"

class CHostStats;
class CLiveMarket;
class CMarketFolder;
class CUserStore;
struct ExtHostMode;

struct QuoteHostConfig {
  // The user store; without one, logins are anonymous when openLogins is set and refused
  // otherwise. With a store, its realm and iteration count are the host's.
  const CUserStore* users = nullptr;
  bool openLogins = false;
  // The rights letters of anonymous logins (user-rights verification, function 4070).
  std::string openRights;
  std::string realm = "qelw";
  DWORD iterations = wire::kDefaultLoginIterations;
  size_t compressAbove = wire::kDefaultCompressAbove;
  int compressLevel = wire::kDefaultCompressLevel;
  // Not an option of the program: the benchmarks serve the former zlib way beside it.
  wire::Compressor compressor = wire::Compressor::Libdeflate;
  // The market served; without one only the logins and the server date are served.
  const CMarketFolder* market = nullptr;
  // The live market built from it (snapshots, ticks, minute lines, books); none: the market-data
  // services answer error 1.
  CLiveMarket* live = nullptr;
  // The online statistics shared by the sessions; none: they are not kept.
  CHostStats* stats = nullptr;
  // The market clock (yyyymmdd, hhmmss); default China Standard Time (UTC+8).
  std::function<void(LONG* date, LONG* time)> clock;
  // One log line; default none.
  std::function<void(const std::string&)> log;
  // The load the status probe reports: clients served now and at most. CQuoteHost sets it when
  // it is not given; none: the probe answers error 1.
  std::function<void(LONG* load, LONG* capacity)> status;
  // The extended mode (quotehost/extmarket.h): the host greets as an extended host and serves
  // the extended login and functions; none: the domestic host.
  const ExtHostMode* ext = nullptr;
  // The folder of the users' personal data files (4072-4074: one folder a user of the store);
  // empty: those functions answer error 1.
  std::string userFilesDir;
};

class CHostSession {
 public:
  CHostSession(const QuoteHostConfig& config, std::string peer);
  ~CHostSession();
  CHostSession(const CHostSession&) = delete;
  CHostSession& operator=(const CHostSession&) = delete;

  // Asked before a login is accepted, with the account of the user store it logs in as ("" for
  // an anonymous login): false when the host takes no more logged-in clients, or none more from
  // this address or account. The login is then answered with error 6 and the connection closed.
  void SetLoginGate(std::function<bool(const std::string& account)> gate) {
    m_loginGate = std::move(gate);
  }
  // The greeting frame; false when the system gives no random challenge.
  bool Greeting(std::vector<BYTE>* out);
  // Takes bytes from the client and appends the answers of its whole requests to *out, in
  // order. Once *out holds maxOut bytes or more it stops: the requests left wait in the session
  // (HasWaiting) for the next call, which may bring no bytes. False when the connection must be
  // closed (CloseReason says why).
  bool Feed(const BYTE* data, size_t len, std::vector<BYTE>* out, size_t maxOut = (size_t)-1);
  // Whether a whole request waits to be answered (or waiting bytes are no request: the next
  // Feed closes the connection).
  bool HasWaiting() const;
  // Requests answered since the connection began.
  size_t Answered() const { return m_answered; }
  const std::string& CloseReason() const { return m_closeReason; }
  bool LoggedIn() const { return m_bLoggedIn; }
  // Every function code a port routes (the session's own and the services), ascending; the
  // rest get error 1 there.
  static std::vector<WORD> RoutedFunctions(bool extPort);

 private:
  using Handler = void (CHostSession::*)(const wire::RequestHead& h, WORD function,
                                         const BYTE* body, size_t len, std::vector<BYTE>* out);
  struct Route {
    WORD function;
    BYTE ports;                // HostPort bits
    bool needsLogin;
    bool needsMarket;
    Handler handler;
  };
  static const Route kRoutes[];

  void HandleRequest(const wire::RequestHead& h, const BYTE* body, size_t len,
                     std::vector<BYTE>* out);
  void Answer(const wire::RequestHead& h, WORD function, const std::vector<BYTE>& body,
              std::vector<BYTE>* out);
  void Error(const wire::RequestHead& h, WORD function, WORD code, std::vector<BYTE>* out);
  void OnServerDate(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
                    std::vector<BYTE>* out);
  void OnLogin(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
               std::vector<BYTE>* out);
  void OnLoginInfo(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
                   std::vector<BYTE>* out);
  void OnUserVerify(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
                    std::vector<BYTE>* out);
  void OnRemoteMsgCfg(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
                      std::vector<BYTE>* out);
  void OnNotice(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
                std::vector<BYTE>* out);
  void OnSessionInfo(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
                     std::vector<BYTE>* out);
  void OnCodeTableInfo(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
                       std::vector<BYTE>* out);
  void OnCodeTable(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
                   std::vector<BYTE>* out);
  void OnBaseData(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
                  std::vector<BYTE>* out);
  void OnExRights(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
                  std::vector<BYTE>* out);
  void OnFileInfo(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
                  std::vector<BYTE>* out);
  void OnFileChunk(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
                   std::vector<BYTE>* out);
  void OnHostStat(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
                  std::vector<BYTE>* out);
  // The extended login (quotehost/extlogin.cpp).
  void OnDsLogin(const wire::RequestHead& h, WORD function, const BYTE* body, size_t len,
                 std::vector<BYTE>* out);
  // The connection's one login attempt: the proof of `function` checked against the user store
  // (without one, open logins accept anyone unsigned); an accepted login marks the session and
  // is counted. A good proof the login gate turns away sets m_bRefusedFull. `message` is the answer's text; `signature` is written only for a stored user.
  bool TryLogin(WORD function, const char* user, const BYTE* clientNonce, const BYTE* proof,
                BYTE* signature, const char** message, LONG* date, LONG* time);
  // After TryLogin: when the host was full, the error answer and the close; true then.
  bool RefuseFull(const wire::RequestHead& h, WORD function, std::vector<BYTE>* out);
  // The code-table date stamp of a market: the folder's, or the host's date when it gives 0.
  LONG CodeDate(int market) const;
  void Clock(LONG* date, LONG* time) const;
  void Log(const std::string& line) const;

  const QuoteHostConfig& m_config;
  std::string m_peer;
  std::vector<BYTE> m_in;        // bytes received and not yet answered, from m_inAt on
  size_t m_inAt = 0;
  std::vector<BYTE> m_answer;    // the answer body being built, kept from one request to the next
  size_t m_answered = 0;
  BYTE m_nonce[wire::kNonceSize] = {};
  bool m_bGreeted = false;
  bool m_bLoginTried = false;
  bool m_bLoggedIn = false;
  std::string m_user;
  std::string m_closeReason;
  std::function<bool(const std::string&)> m_loginGate;
  bool m_bRefusedFull = false;   // the last login's proof was good but the host is full
};

// Error texts of the host by error code (GB-coded).
const char* HostErrorText(WORD code);
