// The user-communication object: a connection of its own to the user host (function 30 with the
// user's proof, then the rights verification 4070), its texts and the login state it fills.
#include "comm/yarrin/yarrin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/commentwire.h"
#include "comm/directhost.h"
#include "comm/hqsocket.h"
#include "comm/hostconnect.h"
#include "comm/hostlist.h"
#include "comm/loginconfig.h"
#include "comm/wire/wirebuf.h"
#include "comm/wire/wirelogin.h"
#include "comm/wire/wireuser.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"

namespace {

constexpr DWORD kCommentTimeout = 7000;

// The keys of the last verified login of this process, for the file service's own logins.
struct KeptLogin {
  std::string user, realm;
  wire::LoginKeys keys{};
  bool set = false;
};
std::mutex g_keptLock;
KeptLogin g_kept;

void KeepLogin(const char* user, const char* realm, const wire::LoginKeys& keys) {
  std::lock_guard<std::mutex> hold(g_keptLock);
  g_kept.user = user;
  g_kept.realm = realm;
  g_kept.keys = keys;
  g_kept.set = true;
}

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
    if (!accepted) {
      wire::WipeBytes(&keys, sizeof keys);
      Close();
      Error("用户名或密码错误");
      return TRUE;
    }
    const std::string realm = hello.realm;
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
      wire::WipeBytes(&keys, sizeof keys);
      Close();
      Error("用户主站应答错误");
      return FALSE;
    }
    Close();
    if (a.result != 1) {
      wire::WipeBytes(&keys, sizeof keys);
      Error(a.message[0] ? a.message : "用户验证失败");
      return TRUE;
    }
    KeepLogin(user, realm.c_str(), keys);
    wire::WipeBytes(&keys, sizeof keys);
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

  BOOL ConnectHost() override {
    Disconnect();
    KeptLogin kept;
    {
      std::lock_guard<std::mutex> hold(g_keptLock);
      kept = g_kept;
    }
    if (!kept.set) {
      Error("用户未登录验证");
      return FALSE;
    }
    std::string address;
    int port = 0;
    if (!UserHost(&address, &port)) {
      wire::WipeBytes(&kept.keys, sizeof kept.keys);
      Error("没有可用的用户主站");
      return FALSE;
    }
    m_files = std::make_unique<CDirectHost>();
    DWORD timeout = (DWORD)(g_LoginCfg.nLogoTimeOut > 0 ? g_LoginCfg.nLogoTimeOut : 8) * 1000;
    BOOL ok = m_files->Connect(address.c_str(), port, timeout, nullptr) == 0 &&
              kept.realm == m_files->Hello().realm && m_files->Login(kept.user.c_str(), kept.realm.c_str(), kept.keys);
    wire::WipeBytes(&kept.keys, sizeof kept.keys);
    if (!ok) {
      Disconnect();
      Error("连接用户主站失败");
      return FALSE;
    }
    return TRUE;
  }

  void Disconnect() override {
    m_files.reset();
    m_putData.clear();
  }

  int ListUserFiles(char* out, size_t outSize) override {
    if (out && outSize) out[0] = 0;
    std::vector<BYTE> body, answer;
    wire::Writer(&body).U16(wire::kFuncUserFileList);
    std::vector<wire::UserFileEntry> files;
    if (!m_files || !m_files->Ask(body, 0, &answer) ||
        wire::DecodeUserFileList(answer.data(), answer.size(), &files) != wire::Fault::None) {
      Error("获取数据列表失败");
      return -1;
    }
    std::string text;
    int n = 0;
    for (const wire::UserFileEntry& f : files) {
      char entry[256];
      std::snprintf(entry, sizeof entry, "%s$$%s$$%lu$#$", f.label, f.file, (unsigned long)f.size);
      if (text.size() + std::strlen(entry) + 1 > outSize) break;
      text += entry;
      ++n;
    }
    if (out && outSize) std::snprintf(out, outSize, "%s", text.c_str());
    return n;
  }

  int PutFileFirst(const char* file, const char* localPath, const char* name) override {
    m_putData.clear();
    if (!wire::ValidUserFileName(file)) {
      Error("文件名不合法");
      return 0;
    }
    FILE* f = localPath ? std::fopen(QelOsPath(localPath).c_str(), "rb") : nullptr;
    if (!f) {
      Error("文件无法打开");
      return 0;
    }
    std::vector<BYTE> data(wire::kMaxUserFileSize + 1);
    const size_t n = std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
    if (n == 0 || n > wire::kMaxUserFileSize) {
      Error("文件大小不合法");
      return 0;
    }
    data.resize(n);
    m_putData = std::move(data);
    return PutFileNext(file, name, 0);
  }

  int PutFileNext(const char* file, const char* name, DWORD offset) override {
    if (m_putData.empty() || offset >= m_putData.size() || !wire::ValidUserFileName(file)) {
      Error("上传数据不正确");
      return 0;
    }
    wire::UserFilePut q;
    std::snprintf(q.file, sizeof q.file, "%s", file);
    std::snprintf(q.label, sizeof q.label, "%s", name ? name : "");
    q.offset = offset;
    q.total = (DWORD)m_putData.size();
    const size_t len = std::min<size_t>(wire::kUserFilePiece, m_putData.size() - offset);
    q.data.assign(m_putData.begin() + offset, m_putData.begin() + offset + len);
    std::vector<BYTE> body, answer;
    wire::EncodeUserFilePut(q, &body);
    if (!m_files || !m_files->Ask(body, 0, &answer)) {
      Error("上传数据失败");
      return 0;
    }
    wire::Reader a(answer.data(), answer.size());
    if (a.U32() != offset + len || !a.ok()) {
      Error("上传数据失败");
      return 0;
    }
    return (int)len;
  }

  int GetFilePart(const char* file, const char* localPath, DWORD offset, DWORD* total) override {
    if (total) *total = 0;
    if (!wire::ValidUserFileName(file) || !localPath || !*localPath) {
      Error("文件名不合法");
      return 0;
    }
    wire::UserFileGet q;
    std::snprintf(q.file, sizeof q.file, "%s", file);
    q.offset = offset;
    std::vector<BYTE> body, answer;
    wire::EncodeUserFileGet(q, &body);
    wire::UserFilePiece a;
    if (!m_files || !m_files->Ask(body, 0, &answer) ||
        wire::DecodeUserFilePiece(answer.data(), answer.size(), &a) != wire::Fault::None || a.data.empty() ||
        offset + a.data.size() > a.total) {
      Error("下载数据失败");
      return 0;
    }
    const std::string path = QelOsPath(localPath), part = path + ".part";
    FILE* f = std::fopen(part.c_str(), offset == 0 ? "wb" : "r+b");
    bool ok = f && std::fseek(f, (long)offset, SEEK_SET) == 0 &&
              std::fwrite(a.data.data(), 1, a.data.size(), f) == a.data.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (ok && offset + a.data.size() == a.total) ok = std::rename(part.c_str(), path.c_str()) == 0;
    if (!ok) {
      std::remove(part.c_str());
      Error("写入文件失败");
      return 0;
    }
    if (total) *total = a.total;
    return (int)a.data.size();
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
  std::unique_ptr<CDirectHost> m_files;
  std::vector<BYTE> m_putData;
};

}  // namespace

IUserComm* GenUserCommModule() { return new CUserComm; }

void DelUserCommModule(IUserComm* module) { delete module; }
