// The F10 page server against the demo market: the three pages of a security over a socket, the
// paths and methods it refuses, and the escaping of page text.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/net/tcp.h"
#include "platform/sys/htmltext.h"
#include "quotehost/f10pages.h"
#include "quotehost/f10server.h"
#include "quotehost/marketfolder.h"

namespace {

class F10Server : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/qel-f10-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    s_dir = tmpl;
    std::string error;
    s_market = new CMarketFolder;
    ASSERT_TRUE(BuildDemoMarket(s_dir, &error)) << error;
    ASSERT_TRUE(s_market->Load(s_dir, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete s_market;
    std::filesystem::remove_all(s_dir);
  }
  void SetUp() override {
    m_server = std::make_unique<CF10Server>(*s_market);
    std::string error;
    ASSERT_TRUE(m_server->Start("127.0.0.1", 0, &error)) << error;
  }
  // The whole answer to a raw request.
  std::string Ask(const std::string& request) {
    int err = 0;
    SOCKET s = QelConnectTcp("127.0.0.1", m_server->Port(), 3000, nullptr, &err);
    EXPECT_NE(s, INVALID_SOCKET);
    if (s == INVALID_SOCKET) return {};
    EXPECT_EQ(QelSendAll(s, request.data(), request.size(), 3000), 0);
    std::string answer;
    char buf[4096];
    for (;;) {
      int n = QelRecvSome(s, buf, sizeof buf, 5000);
      if (n <= 0) break;
      answer.append(buf, static_cast<size_t>(n));
    }
    closesocket(s);
    return answer;
  }
  std::string Get(const std::string& path) {
    return Ask("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  }

  static std::string s_dir;
  static CMarketFolder* s_market;
  std::unique_ptr<CF10Server> m_server;
};
std::string F10Server::s_dir;
CMarketFolder* F10Server::s_market = nullptr;

TEST_F(F10Server, ServesTheThreePagesOfADemoSecurity) {
  const MarketSecurity* s = s_market->Find(1, "600000");
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->hasBase);
  // The net assets per share is a per-share figure, not one in 10 000 yuan like the others.
  EXPECT_GT(s->base.figures[28], 0.5f);
  EXPECT_LT(s->base.figures[28], 10.0f);
  char perShare[32], totalShares[32];
  std::snprintf(perShare, sizeof perShare, "%.3f", s->base.figures[28]);
  std::snprintf(totalShares, sizeof totalShares, "%.2f", s->base.figures[0]);

  const struct {
    const char* path;
    std::string wanted;
  } cases[] = {
      {"/f10/1/600000/index.html", "浦江银行"},
      {"/f10/1/600000/index.html", "上海"},
      {"/f10/1/600000/holders.html", totalShares},
      {"/f10/1/600000/finance.html", perShare},
      {"/f10/1/600000/finance.html?ispc=1", "每股净资产"},
  };
  for (const auto& c : cases) {
    const std::string a = Get(c.path);
    EXPECT_EQ(a.compare(0, 15, "HTTP/1.0 200 OK"), 0) << c.path;
    EXPECT_NE(a.find("charset=gb18030"), std::string::npos) << c.path;
    EXPECT_NE(a.find("600000"), std::string::npos) << c.path;
    EXPECT_NE(a.find(c.wanted), std::string::npos) << c.path << " lacks " << c.wanted;
  }
  // The body is as long as the header says.
  const std::string a = Get("/f10/0/000001/index.html");
  const size_t body = a.find("\r\n\r\n");
  ASSERT_NE(body, std::string::npos);
  const size_t cl = a.find("Content-Length: ");
  ASSERT_NE(cl, std::string::npos);
  EXPECT_EQ(std::stoul(a.substr(cl + 16)), a.size() - body - 4);
  EXPECT_NE(a.find("和信银行"), std::string::npos);
}

TEST_F(F10Server, RefusesEveryOtherPath) {
  ASSERT_EQ(s_market->Find(1, "600999"), nullptr);
  for (const char* path : {"/", "/f10/", "/f10/1/600999/index.html", "/f10/2/600000/index.html",
                           "/f10/1/60000/index.html", "/f10/1/6000000/index.html",
                           "/f10/1/600000/other.html", "/f10/1/600000/index.htm",
                           "/f10/1/600000/index.html/x", "/f10/1/../../../etc/passwd",
                           "/f10/1/600000/../index.html", "/f10/1/..%2F..%2F/index.html",
                           "/f10/1/market.ini/index.html", "//f10/1/600000/index.html",
                           "/f10/1/60000%00/index.html"}) {
    const std::string a = Get(path);
    EXPECT_EQ(a.compare(0, 12, "HTTP/1.0 404"), 0) << path << ": " << a.substr(0, 40);
  }
  EXPECT_EQ(Ask("POST /f10/1/600000/index.html HTTP/1.1\r\n\r\n").compare(0, 12, "HTTP/1.0 405"), 0);
  EXPECT_EQ(Ask("garbage\r\n\r\n").compare(0, 12, "HTTP/1.0 400"), 0);
  // A head answers without its body.
  const std::string head = Ask("HEAD /f10/1/600000/index.html HTTP/1.1\r\n\r\n");
  EXPECT_EQ(head.compare(0, 15, "HTTP/1.0 200 OK"), 0);
  EXPECT_EQ(head.find("<html>"), std::string::npos);
  // A head that never ends is cut off, and the server goes on serving.
  EXPECT_EQ(Ask("GET /" + std::string(9000, 'a')).compare(0, 12, "HTTP/1.0 431"), 0);
  EXPECT_EQ(Get("/f10/1/600000/index.html").compare(0, 15, "HTTP/1.0 200 OK"), 0);
}

TEST(F10Pages, EscapesTextAndParsesOnlyValidPaths) {
  EXPECT_EQ(HtmlEscape("<b>A&B \"x\" 'y'</b>"),
            "&lt;b&gt;A&amp;B &quot;x&quot; &#39;y&#39;&lt;/b&gt;");
  int set = -1;
  std::string code;
  F10Page page{};
  ASSERT_TRUE(ParseF10Path("/f10/0/A00001/holders.html#top", &set, &code, &page));
  EXPECT_EQ(set, 0);
  EXPECT_EQ(code, "A00001");
  EXPECT_EQ(page, F10Page::Holders);
  EXPECT_FALSE(ParseF10Path("/f10/0/A0000./holders.html", &set, &code, &page));
}

}  // namespace
