// The link openers: the address macros with their percent-encoding, OpenURL's routing (internal
// links, the trading host's notes, the browser view and pop-up hooks), RunExternProgram's internal
// links and FetchUrlToBuffer's allowed hosts and download.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editions.h"
#include "info/helplaunch.h"
#include "info/openers/fetchurl.h"
#include "info/openers/urlmacro.h"
#include "info/openers/urlopen.h"
#include "info/shellopen.h"
#include "quotehost/f10server.h"
#include "quotehost/marketfolder.h"
#include "records/stockrecs.h"
#include "tests/common/testfolders.h"
#include "trade/modulehost.h"

namespace {

StockInfo Security(const char* code, int market, const char* name) {
  // The record starts zeroed and each copy stops one byte short of its field, so code and name
  // stay terminated even when a text is too long.
  StockInfo s{};
  std::strncpy(s.Code, code, sizeof s.Code - 1);
  std::strncpy(s.Name, name, sizeof s.Name - 1);
  s.nMarket = static_cast<BYTE>(market);
  return s;
}

TEST(UrlMacros, FillTheSecurityDateAndCloudAddress) {
  // The cloud address is a global that other tests read as well, so it is emptied again at the
  // end.
  std::strcpy(g_szCloudTpAddress, "10.1.2.3:7615");
  const StockInfo si = Security("600000", 1, "浦发银行");
  // The name goes into the address as its GB bytes in percent form. Macro names match in either
  // case, but the bare code mark only in lower case, so "XXXXXX" stays, as does an unknown name.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"http://h/f10/##SETCODE##/##SC##/index.html", "http://h/f10/1/600000/index.html"},
      {"http://h/q?c=xxxxxx&n=##STOCKNAME##",
       "http://h/q?c=600000&n=%C6%D6%B7%A2%D2%F8%D0%D0"},
      {"d=#YYYYMMDD#&m=#MMDD#&y=#YYMMDD#&i=#YYYY-MM-DD#", "d=20260105&m=0105&y=260105&i=2026-01-05"},
      {"d=##YYYYMMDD##&m=##MMDD##&y=##YYMMDD##&i=##YYYY-MM-DD##",
       "d=20260105&m=0105&y=260105&i=2026-01-05"},
      {"http://##qelcloudaddress_tp##/site/a.htm?s=##sc##", "http://10.1.2.3:7615/site/a.htm?s=600000"},
      {"XXXXXX ##NOSUCH## #", "XXXXXX ##NOSUCH## #"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string url = c.in;
    ExpandUrlMacros(url, &si, 20260105);
    EXPECT_EQ(url, c.out) << c.in;
  }
  // Values holding "&", "#" and blanks are encoded; without a security its macros stay.
  const StockInfo odd = Security("A&B#1", 0, "A&B #1");
  std::string url = "http://h/?c=##SC##&n=##STOCKNAME##";
  ExpandUrlMacros(url, &odd, 20260105);
  EXPECT_EQ(url, "http://h/?c=A%26B%231&n=A%26B%20%231");
  url = "http://h/?c=##SC##&d=#MMDD#";
  // With no security given only the date is filled, here 20261231 to 1231; ##SC## is left in place
  // and not replaced by nothing.
  ExpandUrlMacros(url, nullptr, 20261231);
  EXPECT_EQ(url, "http://h/?c=##SC##&d=1231");
  g_szCloudTpAddress[0] = 0;
}

// A link naming the cloud host fills the address from the configuration when none is current.
TEST(UrlMacros, TheCloudAddressIsTakenWhenALinkFirstNeedsIt) {
  char saved[sizeof g_QelCloudAddress_TP];
  // The whole buffer is kept and put back, so later tests see the configured address unchanged.
  std::memcpy(saved, g_QelCloudAddress_TP, sizeof saved);
  g_szCloudTpAddress[0] = 0;
  std::strcpy(g_QelCloudAddress_TP, "10.4.5.6:7615");
  std::string url = "http://h/none";
  ExpandUrlMacros(url, nullptr, 20260105);
  // Expanding a link without the macro must leave the current address empty; only the second link
  // below takes it from the configuration.
  EXPECT_EQ(g_szCloudTpAddress[0], 0) << "no link asked for it";
  url = "http://##QelCloudAddress_TP##/site/zx/zx_jhzx.htm?ispc=1";
  ExpandUrlMacros(url, nullptr, 20260105);
  EXPECT_EQ(url, "http://10.4.5.6:7615/site/zx/zx_jhzx.htm?ispc=1");
  std::memcpy(g_QelCloudAddress_TP, saved, sizeof saved);
  g_szCloudTpAddress[0] = 0;
}

// The hooks and the trading host's entry as a test records them.
struct Calls {
  std::vector<std::string> inner, notes, views;
  struct Popup {
    std::string url, title;
    int w, h;
  };
  std::vector<Popup> popups;
};
// The trading host's entry is a plain function pointer and can capture nothing, so its recorder
// finds the running test's lists through this global.
Calls* g_calls = nullptr;
int RecordNote(const char* url) {
  g_calls->notes.push_back(url);
  return 1;
}

// The fixture puts recorders into the openers' global hooks, and each test compares what arrived
// where. Every hook is taken out in TearDown, because the lists they write to end with the
// fixture.
class OpenUrl : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls = &m_calls;
    SetInnerUrlHandler([](const std::string& c) { g_calls->inner.push_back(c); });
    SetBrowserOpeners(
        [](HWND, const std::string& u) {
          g_calls->views.push_back(u);
          return true;
        },
        [](HWND, const std::string& u, const std::string& t, int w, int h) {
          g_calls->popups.push_back({u, t, w, h});
          return true;
        });
    g_ModuleEntry.pJelk_CallExtrenURL = RecordNote;
  }
  void TearDown() override {
    SetInnerUrlHandler(nullptr);
    SetBrowserOpeners(nullptr, nullptr);
    g_ModuleEntry.pJelk_CallExtrenURL = nullptr;
    g_calls = nullptr;
  }
  Calls m_calls;
};

TEST_F(OpenUrl, RoutesByFormAndMode) {
  EXPECT_FALSE(OpenURL(nullptr, "", 1));
  EXPECT_FALSE(OpenURL(nullptr, nullptr, 1));
  EXPECT_TRUE(OpenURL(nullptr, "http://treeid/syspadcode_MYZXG", 1));
  EXPECT_TRUE(OpenURL(nullptr, "HTTP://WWW.TREEID/inhttp://x/y", 0));
  EXPECT_TRUE(OpenURL(nullptr, "http://notesystem.qelv6/note?id=3", 1));
  std::strcpy(g_szCloudTpAddress, "cloud.example");
  EXPECT_TRUE(OpenURL(nullptr, "https://##qelcloudaddress_tp##/zx.htm?ispc=1", 1));
  g_szCloudTpAddress[0] = 0;
  // Each list is compared as a whole, which also shows that no link went to two places.
  EXPECT_EQ(m_calls.inner, (std::vector<std::string>{"syspadcode_MYZXG", "inhttp://x/y"}));
  EXPECT_EQ(m_calls.notes, std::vector<std::string>{"http://notesystem.qelv6/note?id=3"});
  EXPECT_EQ(m_calls.views, std::vector<std::string>{"https://cloud.example/zx.htm?ispc=1"});
  EXPECT_TRUE(m_calls.popups.empty());
  // A host that does not take the link, or no entry at all: the link is not taken.
  g_ModuleEntry.pJelk_CallExtrenURL = [](const char*) { return 0; };
  EXPECT_FALSE(OpenURL(nullptr, "http://notesystem.qelv6/x", 0));
  g_ModuleEntry.pJelk_CallExtrenURL = nullptr;
  EXPECT_FALSE(OpenURL(nullptr, "http://notesystem.qelv6/x", 0));
  // Internal links given to the program starter go to the internal handler too.
  EXPECT_TRUE(RunExternProgram("http://www.treeid/quitall", nullptr, nullptr, 0));
  EXPECT_EQ(m_calls.inner.back(), "quitall");
}

TEST_F(OpenUrl, PopupTakesTitleAndSizeFromTheAddress) {
  const std::string url =
      "https://h/site/f11/zs_bkhy.html?name=x&flag=1&ispc=1&qelmyietitle="
      "%B8%C5%C4%EE%20%B0%E5%BF%E9&qelmyiewidth=1020&qelmyieheight=700";
  // The call gives no size, so width 1020 and height 700 must come from the address. The address
  // itself reaches the pop-up whole, with these parameters still in it.
  EXPECT_TRUE(OpenURL(nullptr, url.c_str(), 2, 0, 0));
  // Without size parameters the caller's values are handed on as they are, here 0 and 1.
  EXPECT_TRUE(OpenURL(nullptr, "https://h/help.htm", 2, 0, 1));
  EXPECT_TRUE(OpenURL(nullptr, "https://h/a?qelmyietitle=Plain&x=1", 2, 640, 480));
  ASSERT_EQ(m_calls.popups.size(), 3u);
  EXPECT_EQ(m_calls.popups[0].url, url);
  // The title is decoded from percent form to GB bytes, with %20 as the blank between the two
  // words.
  EXPECT_EQ(m_calls.popups[0].title, "概念 板块");
  EXPECT_EQ(m_calls.popups[0].w, 1020);
  EXPECT_EQ(m_calls.popups[0].h, 700);
  EXPECT_EQ(m_calls.popups[1].title, "");
  EXPECT_EQ(m_calls.popups[1].w, 0);
  EXPECT_EQ(m_calls.popups[1].h, 1);
  EXPECT_EQ(m_calls.popups[2].title, "Plain");
  EXPECT_EQ(m_calls.popups[2].w, 640);
  EXPECT_EQ(m_calls.popups[2].h, 480);
  // A parameter whose name only ends in the marker is not it.
  EXPECT_EQ(ParsePopupTitle("https://h/?xqelmyietitle=No", 5, 6).title, "");
}

TEST(FetchUrl, AllowsHttpsAndOnlyLocalHttp) {
  const struct {
    const char* url;
    const char* local;
    bool allowed;
  } cases[] = {
      {"https://example.com/a", "", true},
      {"HTTPS://example.com", "", true},
      {"http://127.0.0.1:7719/f10/1/600000/index.html", "", true},
      {"http://localhost/x", "", true},
      {"http://10.0.0.5:7719/f10", "10.0.0.5", true},
      {"http://10.0.0.5:7719/f10", "10.0.0.6", false},
      {"http://example.com/a", "", false},
      {"http://127.0.0.1.example.com/a", "", false},
      {"ftp://127.0.0.1/a", "", false},
      {"file:///etc/passwd", "", false},
      {"https://", "", false},
      {"http://", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FetchUrlAllowed(c.url, c.local), c.allowed) << c.url;
}

TEST(FetchUrl, DownloadsAPageOfTheLocalHost) {
  const std::string tmpl = MakeTestRoot("fetch");
  ASSERT_FALSE(tmpl.empty());
  std::string error;
  CMarketFolder market;
  ASSERT_TRUE(BuildDemoMarket(tmpl, &error)) << error;
  ASSERT_TRUE(market.Load(tmpl, &error)) << error;
  CF10Server server(market);
  // Port 0 asks the system for a free port, so the base address can be built only after the start.
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
  const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());

  char* buf = nullptr;
  int len = -1;
  ASSERT_EQ(FetchUrlToBuffer((base + "/f10/1/600000/index.html").c_str(), &buf, &len), 1);
  ASSERT_NE(buf, nullptr);
  // Equal lengths show that the buffer ends in a zero byte and that len does not count it.
  EXPECT_EQ(static_cast<int>(std::strlen(buf)), len);
  EXPECT_NE(std::string(buf, len).find("600000"), std::string::npos);
  // The buffer belongs to the caller and must be released with delete[].
  delete[] buf;
  // A 404, a refused host: 0 with nothing allocated.
  buf = reinterpret_cast<char*>(1);
  EXPECT_EQ(FetchUrlToBuffer((base + "/f10/1/600999/index.html").c_str(), &buf, &len), 0);
  EXPECT_EQ(buf, nullptr);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(FetchUrlToBuffer("http://192.0.2.1/", &buf, &len), 0);
  // The server stops before the folder it serves from is removed.
  server.Stop();
  std::filesystem::remove_all(tmpl);
}

}  // namespace
