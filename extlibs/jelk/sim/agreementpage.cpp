// The agreement page on the loopback.
#include "extlibs/jelk/sim/agreementpage.h"

#include <httplib.h>

#include <chrono>

#include "platform/sys/codepage.h"

namespace {

// UTF-8: the page is sent as such.
const char kPage[] =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>自动行权协议书</title></head>"
    "<body><h3>自动行权协议书</h3>"
    "<p>一、投资者委托期权经营机构在合约到期日对其持有的实值期权合约按约定的策略自动提交行权申报。</p>"
    "<p>二、自动行权以投资者账户中的可用资金和合约标的为限，不足部分不予申报。</p>"
    "<p>三、投资者可随时取消本协议，取消前已提交的申报仍然有效。</p>"
    "</body></html>";

}  // namespace

CAgreementPageServer::CAgreementPageServer() = default;
CAgreementPageServer::~CAgreementPageServer() { Stop(); }

bool CAgreementPageServer::Start(int port) {
  if (m_http) return true;
  auto http = std::make_unique<httplib::Server>();
  // The sources are GB-coded: the page goes out in UTF-8.
  std::string page = QelToUtf8(kPage, CP_GB);
  http->Get("/agreement", [page](const httplib::Request&, httplib::Response& res) {
    res.set_content(page, "text/html; charset=utf-8");
  });
  int bound = port > 0 ? (http->bind_to_port("127.0.0.1", port) ? port : -1) : http->bind_to_any_port("127.0.0.1");
  if (bound <= 0) return false;
  m_port = bound;
  m_http = std::move(http);
  m_thread = std::thread([this] { m_http->listen_after_bind(); });
  // Ready once listening (the socket is bound already: connections wait in its backlog).
  for (int i = 0; i < 2000 && !m_http->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void CAgreementPageServer::Stop() {
  if (!m_http) return;
  m_http->stop();
  if (m_thread.joinable()) m_thread.join();
  m_http.reset();
  m_port = 0;
}

std::string CAgreementPageServer::Url() const {
  return m_port ? "http://127.0.0.1:" + std::to_string(m_port) + "/agreement" : "";
}
