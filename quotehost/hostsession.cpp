// The quote host's protocol work for one client: framing checks, the routes by function code,
// the login against the user store, the server date and the error answers.
#include "quotehost/hostsession.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "comm/wire/wirecodes.h"
#include "comm/wire/wiredata.h"
#include "comm/wire/wireext.h"
#include "comm/wire/wirelogin.h"
#include "quotehost/hostservices.h"
#include "quotehost/hoststats.h"
#include "quotehost/marketfolder.h"
#include "quotehost/userstore.h"

namespace {

// Turns the bytes of one connection into answers and keeps that client's login state. Greeting
// sends a random challenge and keeps it in m_nonce; Feed gathers input, cuts it into requests and
// gives each one to HandleRequest, which tries the session's routes first and the service tables
// after them. Handlers decode the body, read the market folder and append one framed answer
// through Answer or Error. A non-empty m_closeReason ends the session: Feed returns false from
// then on, though the output may still hold an answer to send. Greeting has to come before any
// login, since TryLogin checks the proof against m_nonce.
struct ErrorTextEntry {
  WORD code;
  const char* text;
};
const ErrorTextEntry kErrorTexts[] = {
    {wire::kErrNotServed, "主站不提供此功能"},
    {wire::kErrUnknownSecurity, "主站没有此证券"},
    {wire::kErrNotLoggedIn, "请先登录主站"},
    {wire::kErrBadRequest, "请求格式错误"},
    {wire::kErrInitialising, "主站正在初始化数据,请稍候再连接"},
    {wire::kErrBusy, "主站连接已满,请稍候再连接"},
};

// The answer body's room kept between requests (a sorted level-2 page is about 24 KB).
constexpr size_t kKeptAnswerRoom = 256 * 1024;

// Gives China time whatever zone the machine is set to: eight hours are added to UTC and gmtime_r
// splits the sum without a local zone. Both results are decimal-packed, so 01:30:15 UTC gives the
// time 93015.
void ChinaClock(LONG* date, LONG* time) {
  time_t now = ::time(nullptr) + 8 * 3600;
  struct tm t;
  gmtime_r(&now, &t);
  *date = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
  *time = t.tm_hour * 10000 + t.tm_min * 100 + t.tm_sec;
}

}  // namespace

// A code without an entry gives an empty text, not NULL, so a service may return a code that is
// not in the table and the error answer is still built.
const char* HostErrorText(WORD code) {
  for (const ErrorTextEntry& e : kErrorTexts) {
    if (e.code == code) return e.text;
  }
  return "";
}

// The two flags are needsLogin and needsMarket, in that order. Handlers with the second flag set
// use m_config.market without testing it, so a new route whose handler does the same must set it
// too. OnServerDate and OnLogin run without a market and test the pointer themselves. The login
// routes must not need a login, or no client could get in.
const CHostSession::Route CHostSession::kRoutes[] = {
    {wire::kFuncServerDate, kQuotePort, true, false, &CHostSession::OnServerDate},
    {wire::kFuncLogin, kQuotePort, false, false, &CHostSession::OnLogin},
    {wire::kFuncCheckUser, kQuotePort, false, false, &CHostSession::OnLogin},
    {wire::kFuncLoginAlt, kQuotePort, false, false, &CHostSession::OnLogin},
    {wire::kFuncRemoteMsgCfg, kQuotePort, true, true, &CHostSession::OnRemoteMsgCfg},
    {wire::kFuncNoticeOld, kQuotePort, true, true, &CHostSession::OnNotice},
    {wire::kFuncNotice, kQuotePort, true, true, &CHostSession::OnNotice},
    {wire::kFuncLoginInfo, kQuotePort, true, true, &CHostSession::OnLoginInfo},
    {wire::kFuncExRights, kQuotePort, true, true, &CHostSession::OnExRights},
    {wire::kFuncBaseData, kQuotePort, true, true, &CHostSession::OnBaseData},
    {wire::kFuncFileInfo, kQuotePort, true, true, &CHostSession::OnFileInfo},
    {wire::kFuncCodeTableInfo, kQuotePort, true, true, &CHostSession::OnCodeTableInfo},
    {wire::kFuncCodeTable, kQuotePort, true, true, &CHostSession::OnCodeTable},
    {wire::kFuncCodeTableSlow, kQuotePort, true, true, &CHostSession::OnCodeTable},
    {wire::kFuncFileChunk, kQuotePort, true, true, &CHostSession::OnFileChunk},
    {wire::kFuncHostStat, kQuotePort, true, true, &CHostSession::OnHostStat},
    {wire::kFuncUserVerify, kQuotePort, true, true, &CHostSession::OnUserVerify},
    {wire::kFuncSessionInfo, kQuotePort, true, true, &CHostSession::OnSessionInfo},
    {wire::kFuncDsLogin, kExtPort, false, false, &CHostSession::OnDsLogin},
};

CHostSession::CHostSession(const QuoteHostConfig& config, std::string peer)
    : m_config(config), m_peer(std::move(peer)) {}

// Balances the LoginAccepted call of TryLogin: a connection that did not log in was not counted
// and so is not taken off.
CHostSession::~CHostSession() {
  if (m_bLoggedIn && m_config.stats) m_config.stats->SessionEnded();
}

// Dates and times told to clients come from here, so a configured clock changes them all together.
// The attention stamps in OnBaseData and OnExRights use the system time instead.
void CHostSession::Clock(LONG* date, LONG* time) const {
  if (m_config.clock) {
    m_config.clock(date, time);
  } else {
    ChinaClock(date, time);
  }
}

void CHostSession::Log(const std::string& line) const {
  if (m_config.log) m_config.log(m_peer + ": " + line);
}

// Writes the hello frame that opens the connection. It tells the client the realm and iteration
// count, taken from the user store when there is one and from the configuration otherwise, and the
// challenge its login proof must answer.
bool CHostSession::Greeting(std::vector<BYTE>* out) {
  wire::HelloBody hello;
  hello.hostKind = m_config.ext ? 1 : 0;
  const std::string& realm = m_config.users ? m_config.users->Realm() : m_config.realm;
  std::snprintf(hello.realm, sizeof hello.realm, "%s", realm.c_str());
  hello.iterations = m_config.users ? m_config.users->Iterations() : m_config.iterations;
  // Without random bytes there is no challenge to offer, so nothing is written and the close
  // reason makes every later Feed return false.
  if (!wire::RandomBytes(m_nonce, sizeof m_nonce)) {
    m_closeReason = "no random challenge";
    return false;
  }
  // The client gets a copy; m_nonce stays as it is for the check in TryLogin.
  std::memcpy(hello.nonce, m_nonce, sizeof m_nonce);
  std::vector<BYTE> body;
  wire::EncodeHello(hello, &body);
  wire::AnswerHead h;
  h.flags = wire::kFlagHello;
  m_bGreeted = wire::BuildAnswer(out, h, body.data(), body.size(), m_config.compressAbove,
                                 m_config.compressLevel, m_config.compressor);
  return m_bGreeted;
}

// Takes any number of bytes, from part of a request to several requests at once, and keeps an
// unfinished rest for the next call. A call with len 0 goes on with requests already held, which
// is how the caller resumes after a stop at maxOut. On false, what was added to out is still valid
// and the connection is to end.
bool CHostSession::Feed(const BYTE* data, size_t len, std::vector<BYTE>* out, size_t maxOut) {
  if (!m_closeReason.empty()) return false;
  // With everything answered the buffer restarts at its front, which costs no move of bytes.
  if (m_inAt > 0 && m_inAt == m_in.size()) {
    m_in.clear();
    m_inAt = 0;
  }
  if (len) m_in.insert(m_in.end(), data, data + len);
  // The limit is tested before a request, not after it, so out may pass maxOut by the size of one
  // answer. Requests left over stay in m_in, and HasWaiting reports them.
  while (out->size() < maxOut) {
    wire::RequestHead h;
    wire::Fault fault;
    size_t n = wire::SplitRequest(m_in.data() + m_inAt, m_in.size() - m_inAt, &h, &fault);
    // After a bad frame the start of the next one cannot be found, so the rest of the input is
    // dropped and the session closes without an error answer.
    if (fault != wire::Fault::None) {
      m_closeReason = std::string("bad request frame: ") + wire::FaultText(fault);
      Log(m_closeReason);
      m_in.clear();
      m_inAt = 0;
      return false;
    }
    // 0 means the request is not complete yet; its bytes wait for more input.
    if (n == 0) break;
    // The body points straight into m_in, so nothing may change that buffer until the handler
    // returns; m_inAt moves on only afterwards.
    HandleRequest(h, m_in.data() + m_inAt + wire::kRequestHeadSize, h.bodyLen, out);
    m_inAt += n;
    ++m_answered;
    // A handler may set the close reason, as RefuseFull does. Its answer is already in out, and
    // requests behind it are not looked at.
    if (!m_closeReason.empty()) return false;   // answered, then closed
  }
  // What is answered goes once it is more than what waits behind it.
  if (m_inAt > 0 && m_inAt >= m_in.size() - m_inAt) {
    // Erasing at this point moves no more bytes than were answered, so long queues are not shifted
    // for every request. With 3000 of 5000 bytes answered, 2000 are moved; with 1000 of 5000,
    // nothing moves and m_inAt marks the place.
    m_in.erase(m_in.begin(), m_in.begin() + (ptrdiff_t)m_inAt);
    m_inAt = 0;
  }
  return true;
}

// Tells the caller whether another Feed without new bytes would get anything done. Part of a
// request does not count, and a closed session has nothing waiting.
bool CHostSession::HasWaiting() const {
  // A whole request, or bytes already known to be no request (Feed then closes).
  wire::Fault fault;
  size_t n = wire::SplitRequest(m_in.data() + m_inAt, m_in.size() - m_inAt, nullptr, &fault);
  return m_closeReason.empty() && (n > 0 || fault != wire::Fault::None);
}

// Lists the codes the tables hold for a port, sorted and each once. It does not look at the
// configuration, so a code listed here can still be answered with kErrNotServed when the host has
// no market or no live data.
std::vector<WORD> CHostSession::RoutedFunctions(bool extPort) {
  const HostPort port = extPort ? kExtPort : kQuotePort;
  std::vector<WORD> codes;
  for (const Route& r : kRoutes)
    if (r.ports & port) codes.push_back(r.function);
  for (size_t g = 0; g < kHostServiceGroupCount; ++g) {
    if (!(kHostServiceGroups[g].ports & port)) continue;
    for (const HostService* s = kHostServiceGroups[g].table; s->function != 0; ++s)
      codes.push_back(s->function);
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

// A session route hides a service with the same code on the same port, because the service tables
// are asked only when no route took the request.
void CHostSession::HandleRequest(const wire::RequestHead& h, const BYTE* body, size_t len,
                                 std::vector<BYTE>* out) {
  WORD function = 0;
  wire::RequestFunction(body, len, &function);   // the frame check ensured the two bytes
  const HostPort port = m_config.ext ? kExtPort : kQuotePort;
  for (const Route& r : kRoutes) {
    if (r.function != function || !(r.ports & port)) continue;
    // Leaves the loop rather than answering, so that a service of the same code may still take the
    // request; if there is none, the client gets kErrNotServed.
    if (r.needsMarket && !m_config.market) break;
    if (r.needsLogin && !m_bLoggedIn) {
      Error(h, function, wire::kErrNotLoggedIn, out);
      return;
    }
    (this->*r.handler)(h, function, body, len, out);
    return;
  }
  const HostService* service = FindHostService(function, port);
  // Tested before the login, so a client that is not logged in learns that the function is not
  // served instead of being asked to log in for it.
  if (!service || (service->needsLive && !m_config.live)) {
    Error(h, function, wire::kErrNotServed, out);
    return;
  }
  if (service->needsLogin && !m_bLoggedIn) {
    Error(h, function, wire::kErrNotLoggedIn, out);
    return;
  }
  // Holds references to the session's own data and a pointer into the input buffer, so a service
  // must not keep any of it after it returns.
  HostRequest req{m_config, h, function, body, len, m_user, m_peer};
  // m_answer is reused from request to request to save allocations; clearing it keeps its room but
  // makes sure a service starts with an empty body.
  m_answer.clear();
  WORD code = service->serve(req, &m_answer);
  if (code != 0) {
    Error(h, function, code, out);
  } else {
    Answer(h, function, m_answer, out);
  }
  // A large answer's room is not kept for the small ones that follow.
  if (m_answer.capacity() > kKeptAnswerRoom) std::vector<BYTE>().swap(m_answer);
}

// The requester id, kind and mode are copied back from the request, so that the client can match
// the answer to what it asked.
void CHostSession::Answer(const wire::RequestHead& h, WORD function, const std::vector<BYTE>& body,
                          std::vector<BYTE>* out) {
  wire::AnswerHead a;
  a.requesterId = h.requesterId;
  a.answerKind = h.answerKind;
  a.mode = h.mode;
  a.function = function;
  wire::BuildAnswer(out, a, body.data(), body.size(), m_config.compressAbove,
                   m_config.compressLevel, m_config.compressor);
}

// Echoes the same request fields as Answer; kFlagError is what tells the client that the body
// holds a code and its text instead of the data it asked for.
void CHostSession::Error(const wire::RequestHead& h, WORD function, WORD code,
                         std::vector<BYTE>* out) {
  std::vector<BYTE> body;
  wire::EncodeError(code, HostErrorText(code), &body);
  wire::AnswerHead a;
  a.requesterId = h.requesterId;
  a.answerKind = h.answerKind;
  a.mode = h.mode;
  a.function = function;
  a.flags = wire::kFlagError;
  wire::BuildAnswer(out, a, body.data(), body.size(), m_config.compressAbove,
                   m_config.compressLevel, m_config.compressor);
}

// The request is the two-byte function code alone; anything longer is refused.
void CHostSession::OnServerDate(const wire::RequestHead& h, WORD function, const BYTE* body,
                                size_t len, std::vector<BYTE>* out) {
  if (len != 2) {
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  wire::ServerDateBody d;
  Clock(&d.date, &d.time);
  // This route runs without a market, and the stamp is then 0. Otherwise it is the stamp OnNotice
  // sends with the text, so a client can see here whether its notice is still current.
  d.noticeStamp = m_config.market ? m_config.market->NoticeStamp() : 0;
  std::vector<BYTE> answer;
  wire::EncodeServerDateAnswer(d, &answer);
  Answer(h, function, answer, out);
}

// Decides one login and fills in the message, date and time whether or not it is accepted. The
// signature is written only when the user store accepts the proof; the caller hands in a zeroed
// buffer, which therefore stays zero for refused and anonymous logins.
bool CHostSession::TryLogin(WORD function, const char* user, const BYTE* clientNonce,
                            const BYTE* proof, BYTE* signature, const char** message, LONG* date,
                            LONG* time) {
  bool accepted = false;
  std::string account;   // the user store's name of the user; anonymous logins have none
  *message = "用户名或密码错误";
  if (m_bLoginTried) {
    // One attempt per connection: a new challenge needs a new one.
    *message = "每个连接只能登录一次";
  } else if (m_config.users) {
    // An unknown user and a wrong proof leave the same message, so the answer does not tell which
    // of the two it was.
    const HostUser* u = m_config.users->Find(user);
    const char* realm = m_config.users->Realm().c_str();
    if (u &&
        wire::CheckLoginProof(u->storedKey, function, realm, user, m_nonce, clientNonce, proof)) {
      accepted = true;
      account = u->name;
      // The login gate gets the store's name in lower case, not the spelling the client sent. The
      // cast is needed because tolower is undefined for negative char values.
      for (char& ch : account) ch = (char)std::tolower((unsigned char)ch);
      wire::MakeServerSignature(u->serverKey, function, realm, user, m_nonce, clientNonce,
                                signature);
    }
  } else if (m_config.openLogins) {
    accepted = true;   // anonymous logins: the host serves anyone and signs nothing
  }
  // Set whatever the outcome, so a refused attempt uses up the connection's challenge as well.
  m_bLoginTried = true;
  Clock(date, time);
  // The gate is asked last and only for a login that would succeed, so wrong passwords do not
  // reach it. Anonymous logins pass it an empty account name.
  if (accepted && m_loginGate && !m_loginGate(account)) {
    accepted = false;
    m_bRefusedFull = true;
    // The signature may have been made already; a client turned away by the gate must not receive
    // it.
    std::memset(signature, 0, wire::kLoginKeySize);
  }
  if (accepted) {
    m_bLoggedIn = true;
    m_user = user;
    *message = "登录成功";
    // Counted once per connection at most, because a second attempt is refused above; the
    // destructor takes it off again.
    if (m_config.stats) m_config.stats->LoginAccepted(*date);
  }
  return accepted;
}

// Called right after TryLogin and before any answer is built, so a client the gate turned away
// reads that the host is full and not that its password is wrong. Setting the close reason makes
// Feed end the session once this answer is written.
bool CHostSession::RefuseFull(const wire::RequestHead& h, WORD function, std::vector<BYTE>* out) {
  if (!m_bRefusedFull) return false;
  Error(h, function, wire::kErrBusy, out);
  m_closeReason = "too many clients";
  Log(m_closeReason);
  return true;
}

// Serves three function codes with the same check; each of them logs the session in. A malformed
// request is refused before TryLogin and so does not use up the connection's one attempt.
void CHostSession::OnLogin(const wire::RequestHead& h, WORD function, const BYTE* body,
                           size_t len, std::vector<BYTE>* out) {
  wire::LoginRequest q;
  if (wire::DecodeLoginRequest(body, len, &q) != wire::Fault::None) {
    Log("malformed login request");
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  const char* message = nullptr;
  BYTE signature[wire::kLoginKeySize] = {};
  LONG date = 0, time = 0;
  bool accepted =
      TryLogin(function, q.user, q.clientNonce, q.proof, signature, &message, &date, &time);
  if (RefuseFull(h, function, out)) return;
  Log(std::string("login of ") + q.user + (accepted ? " accepted" : " refused"));
  std::vector<BYTE> answer;
  if (function == wire::kFuncCheckUser) {
    wire::CheckUserAnswer a;
    // The two answers count the opposite way: here 0 means accepted, while in the login answer
    // below 1 does.
    a.result = accepted ? 0 : 1;
    std::snprintf(a.message, sizeof a.message, "%s", message);
    std::memcpy(a.serverSignature, signature, sizeof signature);
    wire::EncodeCheckUserAnswer(a, &answer);
  } else {
    wire::LoginAnswer a;
    a.result = accepted ? 1 : 0;
    std::snprintf(a.message, sizeof a.message, "%s", message);
    a.serverDate = date;
    // Turns the packed time into seconds since midnight: 93015 gives 9 * 3600 + 30 * 60 + 15 =
    // 34215.
    a.hostSeconds = time / 10000 * 3600 + time / 100 % 100 * 60 + time % 100;
    std::memcpy(a.serverSignature, signature, sizeof signature);
    // The host list and the rights go only to an accepted login; the market is tested because the
    // login routes work without one.
    if (accepted && m_config.market) {
      a.hosts = m_config.market->HostEntries();
      // Set when the code date of either market is the server's date. A market without a date
      // counts as well, since CodeDate then gives the current day.
      a.codeTableStale = CodeDate(0) == date || CodeDate(1) == date ? 1 : 0;
      const BYTE* rights = m_config.market->LoginRights();
      a.rights = rights[0];
      a.options = rights[1];
      a.futuresAccount = rights[2];
      a.optionAccount = rights[3];
      a.marginAccount = rights[4];
    }
    wire::EncodeLoginAnswer(a, &answer);
  }
  Answer(h, function, answer, out);
}

// A market folder without a code date (0) is given the current day, so clients do not see a 0. The
// market must be set: routes that need it ensure this, and OnLogin tests it first.
LONG CHostSession::CodeDate(int market) const {
  LONG d = m_config.market->CodeDate(market);
  if (d == 0) {
    LONG time = 0;
    Clock(&d, &time);
  }
  return d;
}

// Collects the clock and the figures of markets 0 and 1 into one answer.
void CHostSession::OnLoginInfo(const wire::RequestHead& h, WORD function, const BYTE* body,
                               size_t len, std::vector<BYTE>* out) {
  if (!wire::IsCodeOnly(body, len)) {
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  const CMarketFolder& m = *m_config.market;
  wire::LoginInfoAnswer a;
  Clock(&a.serverDate, &a.serverTime);
  for (int k = 0; k < 2; ++k) {
    a.codeDate[k] = CodeDate(k);
    a.codeTime[k] = m.CodeTime(k);
    // The size comes from the answer's field, so Sessions must point to at least that many bytes;
    // the same holds for Features below.
    std::memcpy(a.sessions[k], m.Sessions(k), sizeof a.sessions[k]);
  }
  a.closedDay = m.ClosedDay();
  a.snapshotTime = m.SnapshotTime();
  std::memcpy(a.features, m.Features(), sizeof a.features);
  std::vector<BYTE> answer;
  wire::EncodeLoginInfoAnswer(a, &answer);
  Answer(h, function, answer, out);
}

void CHostSession::OnUserVerify(const wire::RequestHead& h, WORD function, const BYTE* body,
                                size_t len, std::vector<BYTE>* out) {
  float clientVersion = 0;
  if (wire::DecodeUserVerifyRequest(body, len, &clientVersion) != wire::Fault::None) {
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  // The user was verified by the login; the answer tells whether a newer release exists.
  wire::UserVerifyAnswer a = m_config.market->VersionAnswer();
  // The route needs a login, so whoever gets here has passed the check already.
  a.result = 1;
  // The margin keeps float rounding from making equal versions look different: 7.61 against a
  // client's 7.60 keeps the upgrade fields, 7.60 against 7.60 clears them. Written as a negation,
  // it also clears them when the client sends a NaN.
  if (!(a.newVersion > clientVersion + 0.0001f)) {
    a.level = 0;
    a.silentUpgrade = 0;
  }
  std::vector<BYTE> answer;
  wire::EncodeUserVerifyAnswer(a, &answer);
  Answer(h, function, answer, out);
}

void CHostSession::OnRemoteMsgCfg(const wire::RequestHead& h, WORD function, const BYTE* body,
                                  size_t len, std::vector<BYTE>* out) {
  if (!wire::IsCodeOnly(body, len)) {
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  std::vector<BYTE> answer;
  wire::EncodeRemoteMsgAnswer(m_config.market->RemoteMessages(), &answer);
  Answer(h, function, answer, out);
}

void CHostSession::OnNotice(const wire::RequestHead& h, WORD function, const BYTE* body,
                            size_t len, std::vector<BYTE>* out) {
  if (!wire::IsCodeOnly(body, len)) {
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  wire::NoticeAnswer a;
  a.stamp = m_config.market->NoticeStamp();
  a.text = m_config.market->Notice();
  std::vector<BYTE> answer;
  wire::EncodeNoticeAnswer(a, &answer);
  Answer(h, function, answer, out);
}

// Host names longer than their fields are cut and still end in a zero, because snprintf is given
// the field sizes.
void CHostSession::OnSessionInfo(const wire::RequestHead& h, WORD function, const BYTE* body,
                                 size_t len, std::vector<BYTE>* out) {
  if (!wire::IsCodeOnly(body, len)) {
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  const CMarketFolder& m = *m_config.market;
  wire::SessionInfoAnswer a;
  std::snprintf(a.hostName, sizeof a.hostName, "%s", m.HostName().c_str());
  std::snprintf(a.hostName2, sizeof a.hostName2, "%s", m.HostName2().c_str());
  std::memcpy(a.sessionBytes, m.SessionBytes(), 2);
  a.noLimitCodes = m.NoLimitCodes();
  a.hiddenFinanceCodes = m.HiddenFinanceCodes();
  std::vector<BYTE> answer;
  wire::EncodeSessionInfoAnswer(a, &answer);
  Answer(h, function, answer, out);
}

void CHostSession::OnCodeTableInfo(const wire::RequestHead& h, WORD function, const BYTE* body,
                                   size_t len, std::vector<BYTE>* out) {
  wire::CodeInfoRequest q;
  if (wire::DecodeCodeInfoRequest(body, len, &q) != wire::Fault::None) {
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  wire::CodeInfoAnswer a;
  a.market = q.market;
  // The size of the whole list, which tells the client how far to page with OnCodeTable.
  a.count = (LONG)m_config.market->Securities(q.market).size();
  a.tableDate = CodeDate(q.market);
  a.tableTime = m_config.market->CodeTime(q.market);
  std::vector<BYTE> answer;
  wire::EncodeCodeInfoAnswer(a, &answer);
  Answer(h, function, answer, out);
}

// Sends one page of a market's list. Both codes share the format and differ only in the largest
// page they allow.
void CHostSession::OnCodeTable(const wire::RequestHead& h, WORD function, const BYTE* body,
                               size_t len, std::vector<BYTE>* out) {
  wire::CodePageRequest q;
  if (wire::DecodeCodePageRequest(body, len, &q) != wire::Fault::None) {
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  const auto& list = m_config.market->Securities(q.market);
  size_t limit = function == wire::kFuncCodeTableSlow ? wire::kCodePageSlowMax : wire::kCodePageMax;
  // A count of 0 asks for the largest page, and a larger count is cut down to it.
  size_t count = q.count == 0 || q.count > limit ? limit : q.count;
  // Clamped to the list's size so that the subtraction below cannot wrap around. With 1200
  // securities, start 1100 and an allowed count of 500, the page holds 100 records; start 1300
  // becomes 1200 and gives an empty page, not an error.
  size_t start = q.start < list.size() ? q.start : list.size();
  if (count > list.size() - start) count = list.size() - start;
  std::vector<wire::CodeTableRec> recs(count);
  for (size_t i = 0; i < count; ++i) recs[i] = list[start + i].rec;
  std::vector<BYTE> answer;
  // The start is sent back as the client asked for it, not as clamped.
  wire::EncodeCodePageAnswer(q.market, q.start, recs.data(), (WORD)count, &answer);
  Answer(h, function, answer, out);
}

void CHostSession::OnBaseData(const wire::RequestHead& h, WORD function, const BYTE* body,
                              size_t len, std::vector<BYTE>* out) {
  std::vector<wire::SecKey> keys;
  if (wire::DecodeKeyListRequest(body, len, function, &keys) != wire::Fault::None) {
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  // Every security the host holds is answered (with zero figures when it has no base data),
  // so that the client can mark each one current; securities it does not hold are left out.
  std::vector<wire::BaseRecord> recs;
  // Taken once, so that all securities of one request carry the same attention time.
  time_t now = ::time(nullptr);
  for (const wire::SecKey& k : keys) {
    const MarketSecurity* s = m_config.market->Find(k.market, k.code);
    if (!s) continue;
    // Follows the lookup, so codes the host does not hold leave no trace in the statistics.
    if (m_config.stats) m_config.stats->NoteAttention(k.market, k.code, now);
    wire::BaseRecord b = s->base;
    // The answer carries the key as the client sent it, so it can be matched to the request.
    b.key = k;
    recs.push_back(b);
  }
  std::vector<BYTE> answer;
  wire::EncodeBaseAnswer(recs, &answer);
  Answer(h, function, answer, out);
}

// Works as OnBaseData does: securities not held are left out, so the answer may be shorter than
// the list of keys, and a client has to go by the keys and not by position.
void CHostSession::OnExRights(const wire::RequestHead& h, WORD function, const BYTE* body,
                              size_t len, std::vector<BYTE>* out) {
  std::vector<wire::SecKey> keys;
  if (wire::DecodeKeyListRequest(body, len, function, &keys) != wire::Fault::None) {
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  std::vector<wire::ExRightsEntry> entries;
  time_t now = ::time(nullptr);
  for (const wire::SecKey& k : keys) {
    const MarketSecurity* s = m_config.market->Find(k.market, k.code);
    if (!s) continue;
    if (m_config.stats) m_config.stats->NoteAttention(k.market, k.code, now);
    wire::ExRightsEntry e;
    e.key = k;
    // Comes from the same record that OnCodeTable sends, so the version here and the one in the
    // client's code table agree.
    e.version = s->rec.gbbqVer;
    e.events = s->events;
    entries.push_back(std::move(e));
  }
  std::vector<BYTE> answer;
  wire::EncodeExRightsAnswer(entries, &answer);
  Answer(h, function, answer, out);
}

// Tells a client the length and MD5 of a file before it fetches the chunks. A file that is missing
// or cannot be read is logged and gets a normal answer without md5Flag, not an error.
void CHostSession::OnFileInfo(const wire::RequestHead& h, WORD function, const BYTE* body,
                              size_t len, std::vector<BYTE>* out) {
  std::string name;
  if (wire::DecodeFileInfoRequest(body, len, &name) != wire::Fault::None) {
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  wire::FileInfoAnswer a;
  // Has to run before the path is looked up and the file is hashed, so that both see the file just
  // written. Its result is not needed: false only means that the name is no such file.
  RefreshLiveSwnFile(m_config, name);   // the main-force day files follow the live events
  std::string path = m_config.market->FilePath(name);
  long long length = 0;
  if (path.empty()) {
    Log("file information: no file " + name);
  } else if (!FileMd5(path, a.md5, &length) || length > 0x7FFFFFFF) {
    Log("file information: cannot read " + name);
    // FileMd5 may have filled in the text before the length was found too large.
    a.md5[0] = 0;
  } else {
    a.length = (LONG)length;
    a.md5Flag = 1;
  }
  std::vector<BYTE> answer;
  wire::EncodeFileInfoAnswer(a, &answer);
  Answer(h, function, answer, out);
}

// Each chunk opens the file anew and nothing is kept between requests, so a client may ask for
// offsets in any order. No live file is refreshed here; the chunk holds what is on disk at that
// moment.
void CHostSession::OnFileChunk(const wire::RequestHead& h, WORD function, const BYTE* body,
                               size_t len, std::vector<BYTE>* out) {
  wire::FileChunkRequest q;
  if (wire::DecodeFileChunkRequest(body, len, &q) != wire::Fault::None) {
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  // A missing file, or an offset at or past its end, gets an empty chunk: nothing more.
  std::vector<BYTE> data;
  std::string path = m_config.market->FilePath(q.name);
  if (!path.empty()) {
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      // The client's size is capped before the buffer is made, so a request cannot ask for more
      // memory than one chunk.
      size_t want = q.chunkSize < wire::kFileChunkSize ? (size_t)q.chunkSize
                                                       : (size_t)wire::kFileChunkSize;
      data.resize(want);
      size_t got = 0;
      if (fseeko(f, (off_t)q.offset, SEEK_SET) == 0) got = std::fread(data.data(), 1, want, f);
      // Cut to what was really read: short at the end of the file, and empty when the seek fails.
      data.resize(got);
      std::fclose(f);
    }
  }
  std::vector<BYTE> answer;
  wire::EncodeFileChunkAnswer(q.offset, data.data(), data.size(), &answer);
  Answer(h, function, answer, out);
}

void CHostSession::OnHostStat(const wire::RequestHead& h, WORD function, const BYTE* body,
                              size_t len, std::vector<BYTE>* out) {
  if (!wire::IsCodeOnly(body, len) || !m_config.stats) {
    // Without statistics the function is not served, however the request is formed; with them,
    // only a malformed body can lead here.
    Error(h, function, m_config.stats ? wire::kErrBadRequest : wire::kErrNotServed, out);
    return;
  }
  LONG date = 0, time = 0;
  Clock(&date, &time);
  wire::HostStatAnswer a;
  // The date follows the host's clock, which may be configured, while the second time is the
  // system's, the same base as the stamps given to NoteAttention.
  m_config.stats->Fill(*m_config.market, date, ::time(nullptr), &a);
  std::vector<BYTE> answer;
  wire::EncodeHostStatAnswer(a, &answer);
  Answer(h, function, answer, out);
}
