// The quote host's protocol work for one client: framing checks, the routes by function code,
// the login against the user store, the server date and the error answers.
#include "quotehost/hostsession.h"

#include <cstring>
#include <ctime>

#include "comm/wire/wirecodes.h"
#include "comm/wire/wirelogin.h"
#include "quotehost/userstore.h"

namespace {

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

void ChinaClock(LONG* date, LONG* time) {
  time_t now = ::time(nullptr) + 8 * 3600;
  struct tm t;
  gmtime_r(&now, &t);
  *date = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
  *time = t.tm_hour * 10000 + t.tm_min * 100 + t.tm_sec;
}

}  // namespace

const char* HostErrorText(WORD code) {
  for (const ErrorTextEntry& e : kErrorTexts) {
    if (e.code == code) return e.text;
  }
  return "";
}

const CHostSession::Route CHostSession::kRoutes[] = {
    {wire::kFuncServerDate, true, &CHostSession::OnServerDate},
    {wire::kFuncLogin, false, &CHostSession::OnLogin},
    {wire::kFuncCheckUser, false, &CHostSession::OnLogin},
    {wire::kFuncLoginAlt, false, &CHostSession::OnLogin},
};

CHostSession::CHostSession(const QuoteHostConfig& config, std::string peer)
    : m_config(config), m_peer(std::move(peer)) {}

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

bool CHostSession::Greeting(std::vector<BYTE>* out) {
  wire::HelloBody hello;
  hello.hostKind = 0;
  const std::string& realm = m_config.users ? m_config.users->Realm() : m_config.realm;
  std::snprintf(hello.realm, sizeof hello.realm, "%s", realm.c_str());
  hello.iterations = m_config.users ? m_config.users->Iterations() : m_config.iterations;
  if (!wire::RandomBytes(m_nonce, sizeof m_nonce)) {
    m_closeReason = "no random challenge";
    return false;
  }
  std::memcpy(hello.nonce, m_nonce, sizeof m_nonce);
  std::vector<BYTE> body;
  wire::EncodeHello(hello, &body);
  wire::AnswerHead h;
  h.flags = wire::kFlagHello;
  m_bGreeted = wire::BuildAnswer(out, h, body.data(), body.size(), m_config.compressAbove);
  return m_bGreeted;
}

bool CHostSession::Feed(const BYTE* data, size_t len, std::vector<BYTE>* out) {
  if (!m_closeReason.empty()) return false;
  m_in.insert(m_in.end(), data, data + len);
  size_t at = 0;
  for (;;) {
    wire::RequestHead h;
    wire::Fault fault;
    size_t n = wire::SplitRequest(m_in.data() + at, m_in.size() - at, &h, &fault);
    if (fault != wire::Fault::None) {
      m_closeReason = std::string("bad request frame: ") + wire::FaultText(fault);
      Log(m_closeReason);
      m_in.clear();
      return false;
    }
    if (n == 0) break;
    HandleRequest(h, m_in.data() + at + wire::kRequestHeadSize, h.bodyLen, out);
    at += n;
  }
  m_in.erase(m_in.begin(), m_in.begin() + (ptrdiff_t)at);
  return true;
}

void CHostSession::HandleRequest(const wire::RequestHead& h, const BYTE* body, size_t len,
                                 std::vector<BYTE>* out) {
  WORD function = 0;
  wire::RequestFunction(body, len, &function);   // the frame check ensured the two bytes
  for (const Route& r : kRoutes) {
    if (r.function != function) continue;
    if (r.needsLogin && !m_bLoggedIn) {
      Error(h, function, wire::kErrNotLoggedIn, out);
      return;
    }
    (this->*r.handler)(h, function, body, len, out);
    return;
  }
  Error(h, function, wire::kErrNotServed, out);
}

void CHostSession::Answer(const wire::RequestHead& h, WORD function, const std::vector<BYTE>& body,
                          std::vector<BYTE>* out) {
  wire::AnswerHead a;
  a.requesterId = h.requesterId;
  a.answerKind = h.answerKind;
  a.mode = h.mode;
  a.function = function;
  wire::BuildAnswer(out, a, body.data(), body.size(), m_config.compressAbove);
}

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
  wire::BuildAnswer(out, a, body.data(), body.size(), m_config.compressAbove);
}

void CHostSession::OnServerDate(const wire::RequestHead& h, WORD function, const BYTE* body,
                                size_t len, std::vector<BYTE>* out) {
  if (len != 2) {
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  wire::ServerDateBody d;
  Clock(&d.date, &d.time);
  // Waits for the host's notices: their stamp; without a notice it is 0.
  std::vector<BYTE> answer;
  wire::EncodeServerDateAnswer(d, &answer);
  Answer(h, function, answer, out);
}

void CHostSession::OnLogin(const wire::RequestHead& h, WORD function, const BYTE* body,
                           size_t len, std::vector<BYTE>* out) {
  wire::LoginRequest q;
  if (wire::DecodeLoginRequest(body, len, &q) != wire::Fault::None) {
    Log("malformed login request");
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  bool accepted = false;
  const char* message = "用户名或密码错误";
  BYTE signature[wire::kLoginKeySize] = {};
  if (m_bLoginTried) {
    message = "每个连接只能登录一次";   // one attempt per connection: a new challenge needs a new one
  } else if (m_config.users) {
    const HostUser* u = m_config.users->Find(q.user);
    const char* realm = m_config.users->Realm().c_str();
    if (u && wire::CheckLoginProof(u->storedKey, function, realm, q.user, m_nonce, q.clientNonce,
                                   q.proof)) {
      accepted = true;
      wire::MakeServerSignature(u->serverKey, function, realm, q.user, m_nonce, q.clientNonce,
                                signature);
    }
  } else if (m_config.openLogins) {
    accepted = true;   // anonymous logins: the host serves anyone and signs nothing
  }
  m_bLoginTried = true;
  if (accepted) {
    m_bLoggedIn = true;
    m_user = q.user;
    message = "登录成功";
  }
  Log(std::string("login of ") + q.user + (accepted ? " accepted" : " refused"));
  std::vector<BYTE> answer;
  if (function == wire::kFuncCheckUser) {
    wire::CheckUserAnswer a;
    a.result = accepted ? 0 : 1;
    std::snprintf(a.message, sizeof a.message, "%s", message);
    std::memcpy(a.serverSignature, signature, sizeof signature);
    wire::EncodeCheckUserAnswer(a, &answer);
  } else {
    wire::LoginAnswer a;
    a.result = accepted ? 1 : 0;
    std::snprintf(a.message, sizeof a.message, "%s", message);
    LONG date = 0, time = 0;
    Clock(&date, &time);
    a.serverDate = date;
    a.hostSeconds = time / 10000 * 3600 + time / 100 % 100 * 60 + time % 100;
    std::memcpy(a.serverSignature, signature, sizeof signature);
    wire::EncodeLoginAnswer(a, &answer);
  }
  Answer(h, function, answer, out);
}
