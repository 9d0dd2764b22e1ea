// The program's end of the local link: a QLocalServer in the user's private folder, its clients
// checked by their user id, their frames turned into window messages.
#include "platform/wnd/outsidelink.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <list>
#include <map>
#include <vector>

#include "platform/net/outsidewire.h"
#include "platform/wnd/winapi.h"

namespace {

constexpr char kProxyClass[] = "QelOutsideClient";

// The client's user: -1 when the socket does not say.
long PeerUid(QLocalSocket* s) {
  ucred cred{};
  socklen_t len = sizeof cred;
  const int fd = static_cast<int>(s->socketDescriptor());
  if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return -1;
  return static_cast<long>(cred.uid);
}

struct Client;
std::map<HWND, Client*>& Proxies() {
  static std::map<HWND, Client*> m;
  return m;
}

struct Client {
  QPointer<QLocalSocket> sock;
  HWND proxy = nullptr;
  std::vector<uint8_t> in;
};

void SendToClient(HWND proxy, const OutsideFrame& f) {
  auto it = Proxies().find(proxy);
  if (it == Proxies().end() || !it->second->sock) return;
  const std::vector<uint8_t> bytes = EncodeOutsideFrame(f);
  if (bytes.empty()) return;
  it->second->sock->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  it->second->sock->flush();
}

LRESULT CALLBACK ProxyProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg >= 0xC000 && msg <= 0xFFFF) {
    char name[kOutsideMaxName + 1];
    if (GetWindowMessageName(msg, name, sizeof name) > 0) {
      OutsideFrame f;
      f.kind = kOutsideReply;
      f.wparam = static_cast<int64_t>(w);
      f.lparam = static_cast<int64_t>(l);
      f.name = name;
      SendToClient(h, f);
    }
    return 0;
  }
  // A block for the client goes whole or not at all.
  if (msg == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
    if (!cds || cds->cbData > kOutsideMaxBlock || (cds->cbData && !cds->lpData)) return FALSE;
    OutsideFrame f;
    f.kind = kOutsideReplyData;
    f.wparam = static_cast<int64_t>(cds->dwData);
    const auto* p = static_cast<const uint8_t*>(cds->lpData);
    if (cds->cbData) f.data.assign(p, p + cds->cbData);
    SendToClient(h, f);
    return TRUE;
  }
  return DefWindowProc(h, msg, w, l);
}

}  // namespace

struct COutsideLink::Impl {
  QLocalServer server;
  HWND target = nullptr;
  std::string path;
  std::list<Client> clients;
  int refused = 0;

  void Accept() {
    while (QLocalSocket* s = server.nextPendingConnection()) {
      if (PeerUid(s) != static_cast<long>(geteuid())) {
        ++refused;
        s->abort();
        s->deleteLater();
        continue;
      }
      static bool registered = false;
      if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = &ProxyProc;
        wc.lpszClassName = kProxyClass;
        RegisterClass(&wc);
        registered = true;
      }
      clients.emplace_back();
      Client* c = &clients.back();
      c->sock = s;
      c->proxy = CreateWindowEx(0, kProxyClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
      if (c->proxy) Proxies()[c->proxy] = c;
      QObject::connect(s, &QLocalSocket::readyRead, &server, [this, c] { Read(c); });
      QObject::connect(s, &QLocalSocket::disconnected, &server, [this, c] {
        // What came just before the end is still delivered.
        Read(c);
        if (IsClient(c)) Drop(c);
      });
    }
  }

  void Drop(Client* c) {
    for (auto it = clients.begin(); it != clients.end(); ++it) {
      if (&*it != c) continue;
      if (c->proxy) {
        Proxies().erase(c->proxy);
        DestroyWindow(c->proxy);
      }
      if (c->sock) {
        c->sock->disconnect(&server);
        c->sock->abort();
        c->sock->deleteLater();
      }
      clients.erase(it);
      return;
    }
  }

  void Read(Client* c) {
    if (!c->sock) return;
    const QByteArray got = c->sock->readAll();
    c->in.insert(c->in.end(), got.begin(), got.end());
    for (;;) {
      OutsideFrame f;
      size_t used = 0;
      const OutsideDecode d = DecodeOutsideFrame(c->in.data(), c->in.size(), &f, &used);
      if (d == OutsideDecode::kNeedMore) return;
      if (d == OutsideDecode::kBad || f.kind == kOutsideReply || f.kind == kOutsideReplyData) {
        ++refused;
        Drop(c);
        return;
      }
      c->in.erase(c->in.begin(), c->in.begin() + static_cast<std::ptrdiff_t>(used));
      const HWND proxy = c->proxy;
      const QPointer<QLocalSocket> alive = c->sock;
      Deliver(f, proxy);
      // The message may have ended the link or this client.
      if (!alive || !IsClient(c)) return;
    }
  }

  bool IsClient(const Client* c) const {
    for (const Client& k : clients)
      if (&k == c) return true;
    return false;
  }

  void Deliver(const OutsideFrame& f, HWND proxy) {
    if (!target || !IsWindow(target)) return;
    if (f.kind == kOutsideCopyData) {
      COPYDATASTRUCT cds{};
      cds.dwData = static_cast<ULONG_PTR>(f.wparam);
      cds.cbData = static_cast<DWORD>(f.data.size());
      cds.lpData = f.data.empty() ? nullptr : const_cast<uint8_t*>(f.data.data());
      SendMessage(target, WM_COPYDATA, reinterpret_cast<WPARAM>(proxy), reinterpret_cast<LPARAM>(&cds));
      return;
    }
    const UINT id = FindWindowMessage(f.name.c_str());
    if (!id) {
      ++refused;
      return;
    }
    const LPARAM l = (f.flags & kOutsideAskerFlag) ? reinterpret_cast<LPARAM>(proxy) : static_cast<LPARAM>(f.lparam);
    SendMessage(target, id, static_cast<WPARAM>(f.wparam), l);
  }
};

COutsideLink::COutsideLink() : m_impl(std::make_unique<Impl>()) {
  QObject::connect(&m_impl->server, &QLocalServer::newConnection, [impl = m_impl.get()] { impl->Accept(); });
}

COutsideLink::~COutsideLink() { Stop(); }

bool COutsideLink::Start(HWND target, const std::string& folder, std::string* why) {
  Stop();
  if (!EnsurePrivateFolder(folder, why)) return false;
  const std::string path = OutsideSocketPath(folder);
  {
    COutsideClient probe;
    if (probe.Connect(path)) {
      if (why) *why = "another run of the program answers on the socket";
      return false;
    }
  }
  QLocalServer::removeServer(QString::fromStdString(path));
  m_impl->server.setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_impl->server.listen(QString::fromStdString(path))) {
    if (why) *why = m_impl->server.errorString().toStdString();
    return false;
  }
  m_impl->target = target;
  m_impl->path = path;
  return true;
}

void COutsideLink::Stop() {
  while (!m_impl->clients.empty()) m_impl->Drop(&m_impl->clients.front());
  if (m_impl->server.isListening()) {
    m_impl->server.close();
    QLocalServer::removeServer(QString::fromStdString(m_impl->path));
  }
  m_impl->target = nullptr;
}

bool COutsideLink::IsListening() const { return m_impl->server.isListening(); }
std::string COutsideLink::SocketPath() const { return m_impl->path; }
int COutsideLink::ClientCount() const { return static_cast<int>(m_impl->clients.size()); }
int COutsideLink::RefusedCount() const { return m_impl->refused; }
