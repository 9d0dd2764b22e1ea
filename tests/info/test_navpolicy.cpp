// The navigation policy's verdicts on addresses (who may load what, who may run internal
// commands) and the external object's dispatch table with its trust check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "info/browser/navpolicy.h"
#include "info/browser/webexternal.h"

namespace {

NavPolicy Policy() {
  NavPolicy p;
  p.quoteHost = "10.1.2.3";
  p.commandHosts = {"pages.example.cn"};
  return p;
}

TEST(NavPolicy, InnerCommandAddressesInEveryForm) {
  std::string rest;
  EXPECT_TRUE(IsInnerCommandUrl("http://treeid/code_1_600000", &rest));
  EXPECT_EQ("code_1_600000", rest);
  EXPECT_TRUE(IsInnerCommandUrl("HTTP://WWW.TreeId/quitall", &rest));
  EXPECT_EQ("quitall", rest);
  // Back slashes are read as slashes by the browser: the same command.
  EXPECT_TRUE(IsInnerCommandUrl("http:\\\\treeid\\quitall", &rest));
  EXPECT_FALSE(IsInnerCommandUrl("http://treeid.example.com/quitall"));
  EXPECT_FALSE(IsInnerCommandUrl("https://treeid/quitall"));
  EXPECT_FALSE(IsInnerCommandUrl("http://treeid"));
}

TEST(NavPolicy, HostsOfAddresses) {
  const struct {
    const char* url;
    const char* host;
  } cases[] = {
      {"https://User:pw@Pages.Example.CN:8443/a?b#c", "pages.example.cn"},
      {"http://127.0.0.1:7719/f10/1/600000/index.html", "127.0.0.1"},
      {"https://evil.example.com@pages.example.cn/", "pages.example.cn"},
      {"https://pages.example.cn./x", "pages.example.cn"},
      {"http://[::1]:80/", "[::1]"},
      {"file:///tmp/a.htm", ""},
      {"about:blank", ""},
      {"no scheme", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.host, UrlHost(c.url)) << c.url;
}

TEST(NavPolicy, VerdictsByAddressAndAsker) {
  const NavPolicy p = Policy();
  const std::string own = "file:///opt/qelw/webs/a.htm";
  const std::string listed = "https://pages.example.cn/home.htm";
  const std::string stranger = "https://news.example.org/";
  const struct {
    const char* url;
    std::string from;
    bool byProgram;
    NavVerdict verdict;
  } cases[] = {
      // Internal commands: the program, its own pages, listed hosts over https.
      {"http://treeid/code_1_600000", "", true, NavVerdict::kInnerCommand},
      {"http://treeid/code_1_600000", own, false, NavVerdict::kInnerCommand},
      {"http://www.treeid/quitall", listed, false, NavVerdict::kInnerCommand},
      {"http://treeid/quitall", stranger, false, NavVerdict::kRefused},
      {"http://treeid/quitall", "http://pages.example.cn/", false, NavVerdict::kRefused},
      {"http://treeid/quitall", "https://pages.example.cn.evil.org/", false, NavVerdict::kRefused},
      // https everywhere; plain http only to the local and the connected quote host.
      {"https://news.example.org/a", stranger, false, NavVerdict::kLoad},
      {"http://news.example.org/a", stranger, false, NavVerdict::kRefused},
      {"http://news.example.org/a", "", true, NavVerdict::kRefused},
      {"http://127.0.0.1:7719/f10/1/600000/index.html", "", true, NavVerdict::kLoad},
      {"http://localhost:7719/", stranger, false, NavVerdict::kLoad},
      {"http://10.1.2.3:7719/f10/0/000001/index.html", "", true, NavVerdict::kLoad},
      // Local files: loaded by the program or from its own pages, never from web content.
      {"file:///opt/qelw/webs/b.htm", "", true, NavVerdict::kLoad},
      {"file:///opt/qelw/webs/b.htm", own, false, NavVerdict::kLoad},
      {"file:///etc/passwd", stranger, false, NavVerdict::kRefused},
      {"about:blank", stranger, false, NavVerdict::kLoad},
      {"javascript:alert(1)", stranger, false, NavVerdict::kRefused},
      {"data:text/html,x", stranger, false, NavVerdict::kRefused},
      {"", "", true, NavVerdict::kRefused},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.verdict, DecideNavigation(c.url, c.from, c.byProgram, p)) << c.url << " from " << c.from;
}

TEST(NavPolicy, LocalPathsBecomeFileAddresses) {
  EXPECT_EQ("file:///opt/qelw/webs/a%20b.htm", BrowserUrl("/opt/qelw/webs/a b.htm"));
  EXPECT_EQ("file:///opt/qelw/webs/web_cache/x.htm", BrowserUrl("C:\\opt\\qelw\\webs\\web_cache\\x.htm"));
  EXPECT_EQ("https://a.cn/x", BrowserUrl("https://a.cn/x"));
  EXPECT_EQ("", BrowserUrl(""));
  // GB text of a path is encoded from its UTF-8 form ("中" is E4 B8 AD).
  EXPECT_EQ("file:///opt/%E4%B8%AD.htm", BrowserUrl("/opt/\xD6\xD0.htm"));
}

struct HookLog {
  std::vector<std::string> logins, commands, binds;
};

class WebExternalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BrowserNavPolicy() = Policy();
    SetWebLoginHook([this](const char* t) -> BOOL {
      log.logins.push_back(t);
      return TRUE;
    });
    SetWebInnerUrlHook([this](const char* u) {
      log.commands.push_back(u);
      return 1;
    });
    SetBindTradeAccountHook([this](HWND, const std::string& t) {
      log.binds.push_back(t);
      return true;
    });
  }
  void TearDown() override {
    SetWebLoginHook(nullptr);
    SetWebInnerUrlHook(nullptr);
    SetBindTradeAccountHook(nullptr);
    BrowserNavPolicy() = NavPolicy{};
  }
  HookLog log;
};

WebCall Call(int id, std::string text, std::string page) {
  WebCall c;
  c.id = id;
  c.text = std::move(text);
  c.pageUrl = std::move(page);
  return c;
}

TEST_F(WebExternalTest, TrustedPagesReachTheTableEntries) {
  CWebExternal ext;
  // Id 50 hands the login text to the login window in GB ("中" UTF-8 -> D6 D0).
  WebCallResult r = ext.Invoke(Call(kWebCallLogin, "{\"uname\":\"\xE4\xB8\xAD\"}", "file:///opt/qelw/login.htm"));
  EXPECT_TRUE(r.handled);
  EXPECT_EQ("1", r.value);
  ASSERT_EQ(1u, log.logins.size());
  EXPECT_EQ("{\"uname\":\"\xD6\xD0\"}", log.logins[0]);
  r = ext.Invoke(Call(kWebCallBindAccount, "acc1", "https://pages.example.cn/bind"));
  EXPECT_TRUE(r.handled);
  EXPECT_EQ(std::vector<std::string>{"acc1"}, log.binds);
  // The internal command call takes the rest or the whole address.
  ext.Invoke(Call(kWebCallInnerCommand, "code_1_600000", "https://pages.example.cn/"));
  ext.Invoke(Call(kWebCallInnerCommand, "http://treeid/quitall", "https://pages.example.cn/"));
  EXPECT_EQ((std::vector<std::string>{"http://www.treeid/code_1_600000", "http://treeid/quitall"}),
            log.commands);
  EXPECT_EQ(0, ext.RefusedCount());
}

TEST_F(WebExternalTest, UntrustedPagesAndUnknownIdsAreRefused) {
  CWebExternal ext;
  for (const char* page : {"https://news.example.org/", "http://pages.example.cn/", ""}) {
    EXPECT_FALSE(ext.Invoke(Call(kWebCallLogin, "x", page)).handled) << page;
    EXPECT_FALSE(ext.Invoke(Call(kWebCallInnerCommand, "quitall", page)).handled) << page;
  }
  EXPECT_TRUE(log.logins.empty());
  EXPECT_TRUE(log.commands.empty());
  EXPECT_EQ(6, ext.RefusedCount());
  EXPECT_FALSE(ext.Invoke(Call(999, "x", "file:///a.htm")).handled);
  // An entry that needs no trust serves any page; a removed one none.
  ext.SetHandler(7, [](const WebCall& c) { return WebCallResult{true, "echo:" + c.text}; }, false);
  EXPECT_EQ("echo:x", ext.Invoke(Call(7, "x", "https://news.example.org/")).value);
  ext.SetHandler(7, nullptr);
  EXPECT_FALSE(ext.Invoke(Call(7, "x", "file:///a.htm")).handled);
}

TEST_F(WebExternalTest, MissingHooksAreNotReportedAsServed) {
  SetWebLoginHook(nullptr);
  SetBindTradeAccountHook(nullptr);
  CWebExternal ext;
  EXPECT_FALSE(ext.Invoke(Call(kWebCallLogin, "x", "file:///a.htm")).handled);
  EXPECT_FALSE(ext.Invoke(Call(kWebCallBindAccount, "x", "file:///a.htm")).handled);
}

}  // namespace
