// The trading host's login: the records deciphered with the login-info key of Connect.cfg, each
// account checked by the broker of [BROKER] (its link kept for the books), else with a login
// proof (function 30) on a connection of its own to the trade centre ([JYHOST], else [HQHOST]).
#include "extlibs/jelk/jelklogin.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "comm/wire/wirebodies.h"
#include "comm/wire/wirecodes.h"
#include "comm/wire/wireformat.h"
#include "comm/wire/wirelogin.h"
#include "extlibs/jelk/jelk.h"
#include "extlibs/jelk/jelkstate.h"
#include "platform/net/tcp.h"
#include "platform/sys/blowfish.h"
#include "platform/sys/profile.h"

namespace {

constexpr char kDefaultLoginKey[] = "pox_vrlm_sesa_!%&";
constexpr DWORD kConnectTimeoutMs = 8000;
constexpr DWORD kReadTimeoutMs = 8000;
constexpr size_t kAccountField = 256;

struct LoginState {
  bool loggedIn = false;
  std::string account;
  short kind = 0;
  std::string host;                      // the broker or trade centre of the login
  int port = 0;
  std::string lastRet;
  std::string phoneTicket, maskedPhone;   // of the last refusal of a locked account
};
std::mutex g_lock;
LoginState g_login;

struct Account {
  short kind = 0;
  std::string account;
  std::string password;
};

void Wipe(std::string& s) {
  wire::WipeBytes(s.data(), s.size());
  s.clear();
}

std::string Field(const BYTE* p, size_t n) {
  size_t len = strnlen(reinterpret_cast<const char*>(p), n);
  return std::string(reinterpret_cast<const char*>(p), len);
}

// The trade centre: the current host of [JYHOST], else of [HQHOST].
bool TradeCentre(const std::string& cfg, std::string* address, int* port) {
  for (const char* section : {"JYHOST", "HQHOST"}) {
    int count = (int)GetPrivateProfileIntA(section, "HostNum", 0, cfg.c_str());
    if (count <= 0) continue;
    int cur = (int)GetPrivateProfileIntA(section, "PrimaryHost", 0, cfg.c_str());
    if (cur < 0 || cur >= count) cur = 0;
    char key[32], addr[64] = {};
    std::snprintf(key, sizeof key, "IPAddress%02d", cur + 1);
    GetPrivateProfileStringA(section, key, "", addr, sizeof addr, cfg.c_str());
    if (!addr[0]) continue;
    std::snprintf(key, sizeof key, "Port%02d", cur + 1);
    int p = (int)GetPrivateProfileIntA(section, key, 7709, cfg.c_str());
    *address = addr;
    *port = p > 0 && p < 65536 ? p : 7709;
    return true;
  }
  return false;
}

bool ReadFrame(SOCKET s, wire::AnswerHead* h, std::vector<BYTE>* body) {
  BYTE raw[wire::kAnswerHeadSize];
  if (QelRecvAll(s, raw, sizeof raw, kReadTimeoutMs) != 0) return false;
  if (wire::DecodeAnswerHead(raw, sizeof raw, h) != wire::Fault::None) return false;
  std::vector<BYTE> wireBody(h->wireLen);
  if (h->wireLen && QelRecvAll(s, wireBody.data(), h->wireLen, kReadTimeoutMs) != 0) return false;
  return wire::InflateAnswerBody(*h, wireBody.data(), h->wireLen, body) == wire::Fault::None;
}

// Checks one account with the trade centre; "" when accepted, else the refusal text.
std::string VerifyAccount(const std::string& address, int port, const Account& a) {
  if (a.account.empty() || a.account.size() > wire::kMaxLoginUser) return "交易帐号不正确";
  int err = 0;
  SOCKET s = QelConnectTcp(address.c_str(), port, kConnectTimeoutMs, nullptr, &err);
  if (s == INVALID_SOCKET) return "连接交易中心失败";
  std::string result = "交易中心应答错误";
  wire::AnswerHead h;
  std::vector<BYTE> body;
  wire::HelloBody hello;
  if (ReadFrame(s, &h, &body) && h.IsHello() &&
      wire::DecodeHello(body.data(), body.size(), &hello) == wire::Fault::None) {
    wire::LoginKeys keys;
    wire::LoginRequest q;
    q.function = wire::kFuncLoginAlt;
    std::snprintf(q.user, sizeof q.user, "%s", a.account.c_str());
    if (wire::DeriveLoginKeys(hello.realm, q.user, a.password.c_str(), hello.iterations, &keys) &&
        wire::RandomBytes(q.clientNonce, sizeof q.clientNonce)) {
      wire::MakeLoginProof(keys, q.function, hello.realm, q.user, hello.nonce, q.clientNonce,
                           q.proof);
      std::vector<BYTE> req, frame;
      wire::EncodeLoginRequest(q, &req);
      wire::WipeBytes(q.proof, sizeof q.proof);
      wire::LoginAnswer ans;
      if (wire::BuildRequest(&frame, 1, wire::kKindLogin, 1, req.data(), req.size()) &&
          QelSendAll(s, frame.data(), frame.size(), kReadTimeoutMs) == 0 && ReadFrame(s, &h, &body) &&
          !h.IsError() && h.function == wire::kFuncLoginAlt &&
          wire::DecodeLoginAnswer(body.data(), body.size(), &ans) == wire::Fault::None) {
        bool signedAnswer = false;
        for (BYTE b : ans.serverSignature) signedAnswer |= b != 0;
        if (ans.result != 1) {
          result = ans.message[0] ? ans.message : "交易帐号或密码错误";
        } else if (signedAnswer &&
                   !wire::CheckServerSignature(keys.serverKey, q.function, hello.realm, q.user,
                                               hello.nonce, q.clientNonce, ans.serverSignature)) {
          result = "交易中心身份验证失败";
        } else {
          result.clear();
        }
      }
    }
    wire::WipeBytes(&keys, sizeof keys);
  }
  QelShutdownSocket(s);
  closesocket(s);
  return result;
}

// Deciphers the records and verifies each account; nonzero when all were accepted.
int LoginRecords(int count, const BYTE* records, int recordSize) {
  std::string cfg;
  if (!JelkInitialisedWith(&cfg)) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_login.lastRet = "交易模块未初始化";
    return 0;
  }
  if (!records || count < 1 || count > kJelkMaxLoginRecords) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_login.lastRet = "交易登录信息不正确";
    return 0;
  }
  char keyText[64] = {};
  GetPrivateProfileStringA("Other", "LoginInfoKey", kDefaultLoginKey, keyText, sizeof keyText,
                           cfg.c_str());
  if (!keyText[0]) std::snprintf(keyText, sizeof keyText, "%s", kDefaultLoginKey);
  std::vector<BYTE> plain(records, records + (size_t)count * (size_t)recordSize);
  CBlowfish bf(reinterpret_cast<const BYTE*>(keyText), (WORD)std::strlen(keyText));
  wire::WipeBytes(keyText, sizeof keyText);
  bf.Decrypt(plain.data(), (DWORD)plain.size());
  std::vector<Account> accounts((size_t)count);
  size_t passOffset = 258, passLen = recordSize == kJelkLoginRecordSize ? 1024 : 256;
  for (int i = 0; i < count; ++i) {
    const BYTE* r = plain.data() + (size_t)i * (size_t)recordSize;
    accounts[(size_t)i].kind = (short)(r[0] | r[1] << 8);
    accounts[(size_t)i].account = Field(r + 2, kAccountField);
    accounts[(size_t)i].password = Field(r + passOffset, passLen);
  }
  wire::WipeBytes(plain.data(), plain.size());
  std::string address;
  int port = 0;
  std::string refusal, ticket, masked;
  if (JelkBrokerOf(cfg, &address, &port)) {
    // The broker checks each account; the first one's link stays open for the books.
    for (size_t i = 0; i < accounts.size() && refusal.empty(); ++i)
      refusal = JelkBrokerLogin(address, port, accounts[i].account, accounts[i].password, i == 0,
                                &ticket, &masked);
    if (!refusal.empty()) JelkCloseBroker();
  } else if (!TradeCentre(cfg, &address, &port)) {
    refusal = "没有配置交易中心";
  } else {
    for (const Account& a : accounts) {
      refusal = VerifyAccount(address, port, a);
      if (!refusal.empty()) break;
    }
  }
  std::lock_guard<std::mutex> hold(g_lock);
  g_login.phoneTicket = refusal.empty() ? std::string() : ticket;
  g_login.maskedPhone = refusal.empty() ? std::string() : masked;
  if (refusal.empty()) {
    g_login.loggedIn = true;
    g_login.account = accounts[0].account;
    g_login.kind = accounts[0].kind;
    g_login.host = address;
    g_login.port = port;
    g_login.lastRet.clear();
  } else {
    g_login.lastRet = refusal;
  }
  for (Account& a : accounts) Wipe(a.password);
  return refusal.empty() ? 1 : 0;
}

}  // namespace

int JelkLoginStatusBits() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_login.loggedIn ? JELK_STATUS_LOGGED_IN : 0;
}

void JelkForgetLogin() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_login = LoginState{};
}

QEL_EXPORT int Jelk_Login(int reserved, int count, const BYTE* records, int kind27Flag) {
  (void)reserved;
  (void)kind27Flag;
  return LoginRecords(count, records, kJelkLoginRecordOldSize);
}

QEL_EXPORT int Jelk_Login2(int reserved, int count, const BYTE* records, int flag) {
  (void)reserved;
  (void)flag;
  return LoginRecords(count, records, kJelkLoginRecordSize);
}

QEL_EXPORT void Jelk_GetLoginRet(char* buffer) {
  if (!buffer) return;
  std::lock_guard<std::mutex> hold(g_lock);
  std::snprintf(buffer, kJelkLoginRetSize, "%s", g_login.lastRet.c_str());
}

QEL_EXPORT void Jelk_GetRightInfo(void* rights, void* accountInfo, char* userText) {
  (void)rights;
  (void)accountInfo;
  if (!userText) return;
  std::lock_guard<std::mutex> hold(g_lock);
  std::snprintf(userText, kJelkUserTextSize, "%s", g_login.loggedIn ? g_login.account.c_str() : "");
}

QEL_EXPORT int Jelk_GetJyLink(char* host, int hostSize, int* port) {
  std::lock_guard<std::mutex> hold(g_lock);
  const bool on = g_login.loggedIn;
  if (host && hostSize > 0) std::snprintf(host, (size_t)hostSize, "%s", on ? g_login.host.c_str() : "");
  if (port) *port = on ? g_login.port : 0;
  return on ? 1 : 0;
}

QEL_EXPORT int Jelk_GetLockInfo(char* phoneId, int phoneIdSize, char* maskedPhone, int maskedSize) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (phoneId && phoneIdSize > 0) std::snprintf(phoneId, (size_t)phoneIdSize, "%s", g_login.phoneTicket.c_str());
  if (maskedPhone && maskedSize > 0)
    std::snprintf(maskedPhone, (size_t)maskedSize, "%s", g_login.maskedPhone.c_str());
  return g_login.phoneTicket.empty() ? 0 : 1;
}
