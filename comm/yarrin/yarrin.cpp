// The user-communication object: a connection of its own to the user host (function 30 with the
// user's proof, then the rights verification 4070), its texts and the login state it fills.
#include "comm/yarrin/yarrin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comm/commentwire.h"
#include "comm/directhost.h"
#include "comm/hqsocket.h"
#include "comm/hostconnect.h"
#include "comm/hostlist.h"
#include "comm/loginconfig.h"
#include "comm/wire/wirelogin.h"
#include "comm/wire/wireuser.h"
#include "platform/sys/profile.h"

namespace {

constexpr DWORD kCommentTimeout = 7000;

class CUserComm : public IUserComm {
 public:
  BOOL Init(const char* programDir, const UserCommLoginState* state, int newTrading) override {
    if (!programDir || !*programDir || !state) return FALSE;
    m_programDir = programDir;
    m_state = *state;
    m_newTrading = newTrading;
    return TRUE;
  }

  void Close() override { m_host.reset(); }

  void SetProxy(int useProxy, int backupPort1, int backupPort2, int reserved) override {
    // The connection follows the program's proxy settings (CDirectHost); the switch is kept.
    m_useProxy = useProxy;
    (void)backupPort1;
    (void)backupPort2;
    (void)reserved;
  }

  void SetProduct(const char* productName, int advanced, int hongKong) override {
    std::snprintf(m_product, sizeof m_product, "%s", productName ? productName : "");
    m_advanced = advanced ? 1 : 0;
    m_hongKong = hongKong ? 1 : 0;
  }

  BOOL VerifyUser(const char* user, const char* password, const char* clientVersion, int* result,
                  char* rights, size_t rightsSize, int mode, int option) override {
    if (result) *result = 0;
    if (rights && rightsSize) rights[0] = 0;
    if (!user || !*user || std::strlen(user) > wire::kMaxLoginUser) {
      Error("用户名不正确");
      return TRUE;
    }
    std::string address;
    int port = 0;
    if (!UserHost(&address, &port)) {
      Error("没有可用的用户主站");
      return FALSE;
    }
    Close();
    m_host = std::make_unique<CDirectHost>();
    DWORD timeout = (DWORD)(g_LoginCfg.nLogoTimeOut > 0 ? g_LoginCfg.nLogoTimeOut : 8) * 1000;
    if (m_host->Connect(address.c_str(), port, timeout, nullptr) != 0) {
      Close();
      Error("连接用户主站失败");
      return FALSE;
    }
    const wire::HelloBody& hello = m_host->Hello();
    wire::LoginKeys keys;
    if (!wire::DeriveLoginKeys(hello.realm, user, password ? password : "", hello.iterations,
                               &keys)) {
      Close();
      Error("用户名不正确");
      return TRUE;
    }
    BOOL accepted = m_host->Login(user, hello.realm, keys);
    wire::WipeBytes(&keys, sizeof keys);
    if (!accepted) {
      Close();
      Error("用户名或密码错误");
      return TRUE;
    }
    wire::UserRightsRequest q;
    q.clientVersion = clientVersion ? (float)std::atof(clientVersion) : 0.0f;
    std::snprintf(q.product, sizeof q.product, "%s", m_product);
    q.advanced = (BYTE)m_advanced;
    q.hongKong = (BYTE)m_hongKong;
    q.mode = (BYTE)(mode ? 1 : 0);
    q.option = (BYTE)option;
    std::vector<BYTE> body, answer;
    wire::EncodeUserRightsRequest(q, &body);
    wire::UserRightsAnswer a;
    if (!m_host->Ask(body, 0, &answer) ||
        wire::DecodeUserRightsAnswer(answer.data(), answer.size(), &a) != wire::Fault::None) {
      Close();
      Error("用户主站应答错误");
      return FALSE;
    }
    Close();
    if (a.result != 1) {
      Error(a.message[0] ? a.message : "用户验证失败");
      return TRUE;
    }
    if (result) *result = 1;
    if (rights && rightsSize) std::snprintf(rights, rightsSize, "%s", a.rights);
    if (m_state.rightLetters && m_state.rightLettersSize)
      std::snprintf(m_state.rightLetters, m_state.rightLettersSize, "%s", a.rights);
    if (m_state.userType) *m_state.userType = (int)a.userType;
    if (m_state.userName && m_state.userNameSize)
      std::snprintf(m_state.userName, m_state.userNameSize, "%s", user);
    m_error.clear();
    return TRUE;
  }

  int SendBulletComment(const BYTE* record, const char* broker, LONG* newId, int reserved) override {
    (void)reserved;
    if (newId) *newId = 0;
    if (!record) {
      Error("弹幕内容不正确");
      return 0;
    }
    const HostList& l = g_HostLists[kListCoo];
    if (l.nCount <= 0) {
      Error("没有可用的弹幕主站");
      return 0;
    }
    const HostInfo& h = l.Hosts[l.nCurrent >= 0 && l.nCurrent < l.nCount ? l.nCurrent : 0];
    CHqSocket sock;
    if (sock.Connect(h.Address, h.nPort, kCommentTimeout, nullptr) != 0) {
      Error("连接弹幕主站失败");
      return 0;
    }
    BYTE frame[kCommentPostSize];
    BuildCommentPost(frame, record, broker);
    std::vector<BYTE> body;
    const bool sent = sock.SendAll(frame, sizeof frame, kCommentTimeout) == 0;
    const int n = sent ? ReadCommentAnswer(sock, &body, 64, kCommentTimeout) : -1;
    sock.Close();
    if (n < 4) {
      Error("弹幕主站应答错误");
      return 0;
    }
    LONG id = 0;
    std::memcpy(&id, body.data(), 4);
    if (id <= 0) {
      Error("弹幕发送失败");
      return 0;
    }
    if (newId) *newId = id;
    m_error.clear();
    return 1;
  }

  const char* GetLastErrorText() override { return m_error.c_str(); }

 private:
  void Error(const char* text) { m_error = text; }

  bool UserHost(std::string* address, int* port) {
    std::string cfg = m_programDir + "Connect.cfg";
    char addr[64] = {};
    GetPrivateProfileStringA("UserHost", "UserHostAddr", "", addr, sizeof addr, cfg.c_str());
    if (addr[0]) {
      *address = addr;
      *port = (int)GetPrivateProfileIntA("UserHost", "UserHostPort", kDefaultHostPort, cfg.c_str());
      return *port > 0 && *port < 65536;
    }
    const HostList& l = g_HostLists[kListHq];
    if (l.nCount <= 0) return false;
    int cur = l.nCurrent >= 0 && l.nCurrent < l.nCount ? l.nCurrent : 0;
    *address = l.Hosts[cur].Address;
    *port = l.Hosts[cur].nPort;
    return true;
  }

  std::string m_programDir;
  UserCommLoginState m_state;
  int m_newTrading = 0;
  int m_useProxy = 0;
  char m_product[wire::kProductField] = {};
  int m_advanced = 0;
  int m_hongKong = 0;
  std::string m_error;
  std::unique_ptr<CDirectHost> m_host;
};

}  // namespace

IUserComm* GenUserCommModule() { return new CUserComm; }

void DelUserCommModule(IUserComm* module) { delete module; }
