// The F10 page server against the demo market: the three pages of a security over a socket, the
// paths and methods it refuses, HEAD and keep-alive, pages served beside many idle and slow
// connections, and the escaping of page text.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/tcp.h"
#include "platform/sys/htmltext.h"
#include "quotehost/f10pages.h"
#include "quotehost/f10server.h"
#include "quotehost/livefiles.h"
#include "quotehost/livesim.h"
#include "quotehost/marketfolder.h"
#include "tests/common/testfolders.h"

namespace {

class F10Server : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string tmpl = MakeTestRoot("f10");
    ASSERT_FALSE(tmpl.empty());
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
    return Ask("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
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
    EXPECT_EQ(a.compare(0, 15, "HTTP/1.1 200 OK"), 0) << c.path;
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
    EXPECT_EQ(a.compare(0, 12, "HTTP/1.1 404"), 0) << path << ": " << a.substr(0, 40);
  }
  EXPECT_EQ(Ask("POST /f10/1/600000/index.html HTTP/1.1\r\nContent-Length: 0\r\n"
                "Connection: close\r\n\r\n")
                .compare(0, 12, "HTTP/1.1 405"),
            0);
  EXPECT_EQ(Ask("garbage\r\n\r\n").compare(0, 12, "HTTP/1.1 400"), 0);
  // A head answers without its body, with the body's length.
  const std::string head = Ask("HEAD /f10/1/600000/index.html HTTP/1.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(head.compare(0, 15, "HTTP/1.1 200 OK"), 0);
  EXPECT_EQ(head.find("<html>"), std::string::npos);
  EXPECT_NE(head.find("Content-Length: "), std::string::npos);
  // A path too long is refused; a request head beyond 16 KiB is cut off at once; the server
  // goes on serving.
  EXPECT_EQ(Ask("GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nConnection: close\r\n\r\n")
                .compare(0, 12, "HTTP/1.1 414"),
            0);
  EXPECT_EQ(Ask("GET /" + std::string(20000, 'a')), "");
  EXPECT_EQ(Get("/f10/1/600000/index.html").compare(0, 15, "HTTP/1.1 200 OK"), 0);
}

// Keep-alive: two pages over one connection, the second asking to close it.
TEST_F(F10Server, KeepsAConnectionForItsNextRequest) {
  int err = 0;
  SOCKET s = QelConnectTcp("127.0.0.1", m_server->Port(), 3000, nullptr, &err);
  ASSERT_NE(s, INVALID_SOCKET);
  const std::string first = "GET /f10/1/600000/index.html HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_EQ(QelSendAll(s, first.data(), first.size(), 3000), 0);
  // The first answer whole, by its length: the connection stays open.
  std::string a;
  char buf[4096];
  size_t end = std::string::npos;
  while (end == std::string::npos || a.size() < end) {
    int n = QelRecvSome(s, buf, sizeof buf, 5000);
    ASSERT_GT(n, 0) << "closed after the first answer";
    a.append(buf, static_cast<size_t>(n));
    const size_t body = a.find("\r\n\r\n"), cl = a.find("Content-Length: ");
    if (body != std::string::npos && cl != std::string::npos)
      end = body + 4 + std::stoul(a.substr(cl + 16));
  }
  EXPECT_EQ(a.compare(0, 15, "HTTP/1.1 200 OK"), 0);
  EXPECT_NE(a.find("Keep-Alive"), std::string::npos);
  EXPECT_EQ(a.size(), end);
  const std::string second =
      "GET /f10/0/000001/holders.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  ASSERT_EQ(QelSendAll(s, second.data(), second.size(), 3000), 0);
  std::string b;
  for (;;) {
    int n = QelRecvSome(s, buf, sizeof buf, 5000);
    if (n <= 0) break;
    b.append(buf, static_cast<size_t>(n));
  }
  closesocket(s);
  EXPECT_EQ(b.compare(0, 15, "HTTP/1.1 200 OK"), 0);
  EXPECT_NE(b.find("000001"), std::string::npos);
}

// 50 connections that send a byte of a request a second and 20 that send nothing, all open:
// a page still answers within 100 ms. The goal is the issue's: a page takes about a millisecond
// here, so the median of ten holds it with a margin of a hundred for the load of a shared
// machine; the slowest is printed.
TEST_F(F10Server, APageAnswersWithin100msBesideSlowAndIdleConnections) {
  std::vector<SOCKET> slow, idle;
  for (int i = 0; i < 50; ++i) {
    int err = 0;
    slow.push_back(QelConnectTcp("127.0.0.1", m_server->Port(), 3000, nullptr, &err));
    ASSERT_NE(slow.back(), INVALID_SOCKET);
  }
  for (int i = 0; i < 20; ++i) {
    int err = 0;
    idle.push_back(QelConnectTcp("127.0.0.1", m_server->Port(), 3000, nullptr, &err));
    ASSERT_NE(idle.back(), INVALID_SOCKET);
  }
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    const std::string line = "GET /f10/1/600000/index.html HTTP/1.1\r\n";
    for (size_t k = 0; !stop; ++k) {
      for (SOCKET s : slow) send(s, &line[k % line.size()], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      for (int t = 0; t < 20 && !stop; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));   // the slow ones under way
  std::vector<double> ms;
  for (int i = 0; i < 10; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::string a = Get(i % 2 ? "/f10/1/600000/finance.html" : "/f10/0/000001/index.html");
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count());
    EXPECT_EQ(a.compare(0, 15, "HTTP/1.1 200 OK"), 0) << i;
  }
  stop = true;
  trickle.join();
  for (SOCKET s : slow) closesocket(s);
  for (SOCKET s : idle) closesocket(s);
  std::sort(ms.begin(), ms.end());
  std::printf("F10 pages beside 50 slow and 20 idle connections: median %.2f ms, slowest %.2f ms\n",
              ms[ms.size() / 2], ms.back());
  EXPECT_LE(ms[ms.size() / 2], 100.0);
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

// The index's interval page: the day bar's figures of a day without minute history, and the
// queries it refuses.
TEST_F(F10Server, IntervalPageOfAnIndex) {
  std::vector<BarRecord> recs;
  std::string error;
  ASSERT_TRUE(livefiles::ReadBarFile(livefiles::BarFilePath(s_dir, 1, "999999", 0), true, &recs,
                                     &error))
      << error;
  ASSERT_GE(recs.size(), 2u);
  const MarketSecurity* s = s_market->Find(1, "999999");
  ASSERT_NE(s, nullptr);
  const BarRecord day = livefiles::FromFileRecord(recs[recs.size() - 2], true, s->rec.decimals,
                                                  livesim::ClassOf(1, "999999"), s->rec.volUnit);
  const std::string d = std::to_string(day.lDate);
  char close[32];
  std::snprintf(close, sizeof close, "%.2f", day.fClose);
  const std::string a = Get("/site/ab_gxd.html?code=999999&market=1&begindate=" + d +
                            "&begintime=093000&enddate=" + d + "&endtime=150000");
  EXPECT_EQ(a.compare(0, 15, "HTTP/1.1 200 OK"), 0) << a.substr(0, 200);
  EXPECT_NE(a.find("charset=gb18030"), std::string::npos);
  EXPECT_NE(a.find(std::string("<th>") + HtmlEscape("收盘") + "</th><td>" + close + "</td>"),
            std::string::npos)
      << a;
  // A day without bars answers the page without figures.
  EXPECT_NE(Get("/site/ab_gxd.html?code=999999&market=1&begindate=19990104&begintime=093000"
                "&enddate=19990104&endtime=150000")
                .find(HtmlEscape("暂无数据")),
            std::string::npos);

  const std::string good = "code=999999&market=1&begindate=" + d + "&begintime=093000&enddate=" +
                           d + "&endtime=150000";
  for (const std::string& q : {
           std::string("code=999999&market=1"),                       // keys missing
           "code=999998&market=1&begindate=" + d + "&begintime=093000&enddate=" + d +
               "&endtime=150000",                                     // no such security
           "code=999999&market=2&begindate=" + d + "&begintime=093000&enddate=" + d +
               "&endtime=150000",                                     // market
           "code=99999%3C&market=1&begindate=" + d + "&begintime=093000&enddate=" + d +
               "&endtime=150000",                                     // code not alphanumeric
           "code=999999&market=1&begindate=20261345&begintime=093000&enddate=" + d +
               "&endtime=150000",                                     // month 13
           "code=999999&market=1&begindate=" + d + "&begintime=096000&enddate=" + d +
               "&endtime=150000",                                     // minute 60
           good + "&code=000001",                                     // a key twice
       })
    EXPECT_EQ(Get("/site/ab_gxd.html?" + q).compare(0, 12, "HTTP/1.1 404"), 0) << q;
  EXPECT_EQ(Get("/site/ab_gxd.htm?" + good).compare(0, 12, "HTTP/1.1 404"), 0);
}
