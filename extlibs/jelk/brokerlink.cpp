// The host's broker connection.
#include "extlibs/jelk/brokerlink.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "extlibs/jelk/jobtls.h"
#include "platform/net/tcp.h"

namespace {
constexpr int kAnswerMs = 30000;
constexpr int kConnectMs = 8000;

jobwire::Answer Failure(const jobwire::Request& r, const char* text) {
  jobwire::Answer a;
  a.seq = r.seq;
  a.function = r.function;
  a.error = true;
  a.errorText = text;
  return a;
}
jobwire::Answer Lost(const jobwire::Request& r) { return Failure(r, "与交易服务器的连接已断开"); }

bool HasField(const jobwire::Request& r, uint32_t id) {
  for (const auto& f : r.fields)
    if (f.id == id) return true;
  return false;
}
std::string FieldOf(const jobwire::Request& r, uint32_t id) {
  for (const auto& f : r.fields)
    if (f.id == id) return f.text;
  return std::string();
}
// An order (not a cancel, which names an order number and no contract).
bool IsOrder(const jobwire::Request& r) { return r.function == 1294 && HasField(r, 391); }

}  // namespace

CBrokerLink::CBrokerLink() {
  jobwire::RandomFill(m_key.data(), m_key.size());
  uint8_t id[4];
  jobwire::RandomFill(id, sizeof id);
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "H%02x%02x%02x%02x-", id[0], id[1], id[2], id[3]);
  m_refPrefix = prefix;
}

CBrokerLink::~CBrokerLink() {
  Close();
  jobwire::Wipe(&m_sealed);
  m_key.fill(0);
}

std::string CBrokerLink::Password() const {
  std::string p = m_sealed;
  jobwire::ChaChaXor(m_key.data(), (uint8_t*)p.data(), p.size());
  return p;
}

bool CBrokerLink::Connect(jobwire::Answer* login, std::string* error) {
  int err = 0;
  SOCKET s = QelConnectTcp(m_host.c_str(), m_port, kConnectMs, nullptr, &err);
  if (s == INVALID_SOCKET) {
    if (error) *error = "无法连接交易服务器";
    return false;
  }
  std::unique_ptr<jobwire::Channel> channel;
  if (m_options.tls || !IsLoopbackHost(m_host)) {
    std::string why;
    channel = TlsConnect((int)s, m_host, m_options.caFile, kConnectMs, &why);
    if (!channel) {
      closesocket(s);
      if (error) *error = "无法与交易服务器建立安全连接: " + why;
      return false;
    }
  } else {
    channel = jobwire::PlainChannel((int)s);
  }
  jobwire::Request r;
  r.kind = jobwire::kLogin;
  r.fields = {{121, m_account, false}, {1217, Password(), true}};
  std::vector<uint8_t> frame = jobwire::EncodeRequest(r);
  jobwire::Wipe(&r.fields[1].text);
  std::vector<uint8_t> body;
  bool ok = jobwire::SendFrame(*channel, frame) && jobwire::ReadFrame(*channel, &body, kAnswerMs) &&
            jobwire::DecodeAnswer(body.data(), body.size(), login);
  std::fill(frame.begin(), frame.end(), 0);
  if (!ok || login->error) {
    if (error) *error = ok ? login->errorText : "交易服务器应答有误";
    return false;
  }
  std::lock_guard<std::mutex> hold(m_channelLock);
  m_channel = std::move(channel);
  return true;
}

bool CBrokerLink::Open(const std::string& host, int port, const std::string& account,
                       std::string password, jobwire::Answer* login, std::string* error) {
  Close();
  m_host = host;
  m_port = port;
  m_account = account;
  jobwire::Wipe(&m_sealed);
  m_sealed = password;
  jobwire::Wipe(&password);
  jobwire::ChaChaXor(m_key.data(), (uint8_t*)m_sealed.data(), m_sealed.size());
  if (!Connect(login, error)) {
    jobwire::Wipe(&m_sealed);
    return false;
  }
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_stop = false;
  }
  m_open = true;
  m_worker = std::thread([this] { Run(); });
  return true;
}

jobwire::Answer CBrokerLink::Await(jobwire::Request request, int waitSeconds, const char* lateText) {
  auto done = std::make_shared<std::promise<jobwire::Answer>>();
  std::future<jobwire::Answer> answer = done->get_future();
  // The link answers every job it runs, with an error when the connection is lost; a job
  // queued while the link was being closed is given up after the wait.
  Post(std::move(request), [done](const jobwire::Answer& x) { done->set_value(x); });
  if (answer.wait_for(std::chrono::seconds(waitSeconds)) == std::future_status::ready) return answer.get();
  jobwire::Answer late;
  late.error = true;
  late.errorText = lateText;
  return late;
}

jobwire::Answer CBrokerLink::AwaitAccountJob(const std::string& account, uint16_t function,
                                             std::vector<jobwire::Field> fields, int waitSeconds,
                                             const char* lateText) {
  jobwire::Request r;
  r.function = function;
  r.fields.reserve(fields.size() + 1);
  r.fields.push_back({121, account, false});
  for (auto& f : fields) r.fields.push_back(std::move(f));
  return Await(std::move(r), waitSeconds, lateText);
}

void CBrokerLink::Post(jobwire::Request request, Done done) {
  std::lock_guard<std::mutex> hold(m_lock);
  request.seq = ++m_seq;
  if (IsOrder(request) && !HasField(request, jobwire::kFieldOrderRef))
    request.fields.push_back({jobwire::kFieldOrderRef, m_refPrefix + std::to_string(++m_nextRef), false});
  m_queue.emplace_back(std::move(request), std::move(done));
  m_wake.notify_one();
}

void CBrokerLink::Notify(State s, const std::string& text) {
  if (m_note) m_note(s, text);
}

void CBrokerLink::DropChannel() {
  std::unique_ptr<jobwire::Channel> old;
  {
    std::lock_guard<std::mutex> hold(m_channelLock);
    old = std::move(m_channel);
  }
}

bool CBrokerLink::Exchange(const jobwire::Request& r, jobwire::Answer* a) {
  jobwire::Channel* c = m_channel.get();   // replaced only by this thread
  if (!c) return false;
  std::vector<uint8_t> frame = jobwire::EncodeRequest(r);
  std::vector<uint8_t> body;
  bool ok = jobwire::SendFrame(*c, frame) && jobwire::ReadFrame(*c, &body, kAnswerMs) &&
            jobwire::DecodeAnswer(body.data(), body.size(), a) && a->seq == r.seq;
  std::fill(frame.begin(), frame.end(), 0);
  return ok;
}

bool CBrokerLink::Reconnect() {
  int delay = m_options.reconnectDelayMs;
  std::string why = "无法连接交易服务器";
  for (int attempt = 0; attempt < m_options.reconnectAttempts; ++attempt) {
    {
      std::unique_lock<std::mutex> hold(m_lock);
      if (m_wake.wait_for(hold, std::chrono::milliseconds(delay), [this] { return m_stop; })) return false;
    }
    delay *= 2;
    jobwire::Answer login;
    if (Connect(&login, &why)) {
      Notify(State::Restored, "已重新连接交易服务器");
      return true;
    }
  }
  Notify(State::Down, "无法重新连接交易服务器: " + why);
  return false;
}

jobwire::Answer CBrokerLink::Recover(const jobwire::Request& order) {
  jobwire::Request ask;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    ask.seq = ++m_seq;
  }
  ask.function = 1312;
  ask.fields = {{121, m_account, false}, {jobwire::kFieldOrderRef, FieldOf(order, jobwire::kFieldOrderRef), false}};
  jobwire::Answer today;
  if (!Exchange(ask, &today) || today.error) {
    DropChannel();
    return Failure(order, "与交易服务器的连接已断开，委托结果未知，请查询当日委托");
  }
  if (today.rows.empty()) return Failure(order, "委托未送达交易服务器，未成交");
  const size_t last = today.rows.size() - 1;   // the newest of the reference
  jobwire::Answer a;
  a.seq = order.seq;
  a.function = order.function;
  int status = std::atoi(today.Get(last, 234).c_str());
  std::string text = status == jobwire::kOrderFilled    ? "委托已成交"
                     : status == jobwire::kOrderPending ? "委托已提交"
                                                        : today.Get(last, 149);
  a.AddRow({{146, today.Get(last, 146)}, {149, text}});
  return a;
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
    const jobwire::Request& r = item.first;
    jobwire::Answer a;
    bool stopping = false;
    {
      std::lock_guard<std::mutex> hold(m_lock);
      stopping = m_stop;
    }
    if (stopping) {
      a = Lost(r);
    } else if (!m_channel && !Reconnect()) {
      a = Lost(r);   // down since an earlier loss: one more round of attempts for each job
    } else if (!Exchange(r, &a)) {
      DropChannel();
      Notify(State::Lost, "与交易服务器的连接已断开，正在重新连接");
      if (!Reconnect()) {
        a = Lost(r);
      } else if (IsOrder(r)) {
        a = Recover(r);
      } else if (r.function == 1294 || !Exchange(r, &a)) {
        // A cancel is not sent twice; a query is, once.
        if (r.function != 1294) DropChannel();
        a = Lost(r);
      }
    }
    for (auto& f : item.first.fields) if (f.secret) jobwire::Wipe(&f.text);
    if (item.second) item.second(a);
  }
}

void CBrokerLink::Close() {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_stop = true;
    m_wake.notify_all();
  }
  {
    std::lock_guard<std::mutex> hold(m_channelLock);
    if (m_channel) m_channel->Shutdown();
  }
  if (m_worker.joinable()) m_worker.join();
  DropChannel();
  m_open = false;
  std::deque<std::pair<jobwire::Request, Done>> left;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    left.swap(m_queue);
  }
  for (auto& item : left)
    if (item.second) item.second(Lost(item.first));
}

std::shared_ptr<CBrokerLink> CAccountLink::Install(std::shared_ptr<CBrokerLink> link, std::string account,
                                                   std::string extra) {
  std::lock_guard<std::mutex> hold(m_lock);
  std::shared_ptr<CBrokerLink> old = std::move(m_link);
  m_link = std::move(link);
  m_account = std::move(account);
  m_extra = std::move(extra);
  return old;
}

std::shared_ptr<CBrokerLink> CAccountLink::Take() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_account.clear();
  m_extra.clear();
  return std::move(m_link);
}

bool CAccountLink::IsOpen() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_link && m_link->IsOpen();
}

std::string CAccountLink::Account() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_account;
}

bool CAccountLink::LoggedIn(std::string* account, std::string* extra) const {
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_link || !m_link->IsOpen()) return false;
  if (account) *account = m_account;
  if (extra) *extra = m_extra;
  return true;
}

jobwire::Answer CAccountLink::Call(uint16_t function, std::vector<jobwire::Field> fields, int waitSeconds,
                                   const char* offlineText, const char* lateText) const {
  std::shared_ptr<CBrokerLink> link;
  std::string account;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    link = m_link;
    account = m_account;
  }
  if (!link || !link->IsOpen()) {
    jobwire::Answer a;
    a.error = true;
    a.errorText = offlineText;
    return a;
  }
  return link->AwaitAccountJob(account, function, std::move(fields), waitSeconds, lateText);
}
