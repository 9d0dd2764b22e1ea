// The host's broker connection.
#include "extlibs/jelk/brokerlink.h"

#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/tcp.h"

namespace {
constexpr int kAnswerMs = 30000;

jobwire::Answer Lost(const jobwire::Request& r) {
  jobwire::Answer a;
  a.seq = r.seq;
  a.function = r.function;
  a.error = true;
  a.errorText = "与交易服务器的连接已断开";
  return a;
}
}  // namespace

CBrokerLink::~CBrokerLink() { Close(); }

bool CBrokerLink::Open(const std::string& host, int port, const std::string& account,
                       std::string password, jobwire::Answer* login, std::string* error) {
  Close();
  int err = 0;
  SOCKET s = QelConnectTcp(host.c_str(), port, 8000, nullptr, &err);
  if (s == INVALID_SOCKET) {
    if (error) *error = "无法连接交易服务器";
    jobwire::Wipe(&password);
    return false;
  }
  m_fd = (int)s;
  jobwire::Request r;
  r.kind = jobwire::kLogin;
  r.seq = ++m_seq;
  r.fields = {{121, account, false}, {1217, password, true}};
  jobwire::Wipe(&password);
  std::vector<uint8_t> frame = jobwire::EncodeRequest(r);
  jobwire::Wipe(&r.fields[1].text);
  std::vector<uint8_t> body;
  bool ok = jobwire::SendFrame(m_fd, frame) && jobwire::ReadFrame(m_fd, &body, kAnswerMs) &&
            jobwire::DecodeAnswer(body.data(), body.size(), login);
  std::fill(frame.begin(), frame.end(), 0);
  if (!ok || login->error) {
    if (error) *error = ok ? login->errorText : "交易服务器应答有误";
    ::close(m_fd);
    m_fd = -1;
    return false;
  }
  m_stop = false;
  m_worker = std::thread([this] { Run(); });
  return true;
}

void CBrokerLink::Post(jobwire::Request request, Done done) {
  std::lock_guard<std::mutex> hold(m_lock);
  request.seq = ++m_seq;
  m_queue.emplace_back(std::move(request), std::move(done));
  m_wake.notify_one();
}

void CBrokerLink::Run() {
  for (;;) {
    std::pair<jobwire::Request, Done> item;
    {
      std::unique_lock<std::mutex> hold(m_lock);
      m_wake.wait(hold, [this] { return m_stop || !m_queue.empty(); });
      if (m_queue.empty()) return;
      item = std::move(m_queue.front());
      m_queue.pop_front();
    }
    jobwire::Answer a;
    std::vector<uint8_t> frame = jobwire::EncodeRequest(item.first);
    for (auto& f : item.first.fields) if (f.secret) jobwire::Wipe(&f.text);
    std::vector<uint8_t> body;
    bool ok = m_fd >= 0 && jobwire::SendFrame(m_fd, frame) && jobwire::ReadFrame(m_fd, &body, kAnswerMs) &&
              jobwire::DecodeAnswer(body.data(), body.size(), &a) && a.seq == item.first.seq;
    std::fill(frame.begin(), frame.end(), 0);
    if (!ok) {
      a = Lost(item.first);
      if (m_fd >= 0) { ::close(m_fd); m_fd = -1; }
    }
    if (item.second) item.second(a);
  }
}

void CBrokerLink::Close() {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_stop = true;
    m_wake.notify_all();
  }
  if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
  if (m_worker.joinable()) m_worker.join();
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  for (auto& item : m_queue)
    if (item.second) item.second(Lost(item.first));
  m_queue.clear();
}
