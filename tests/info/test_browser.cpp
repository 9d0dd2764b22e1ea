// The browser behind its interface, built against either backend: what every caller relies on
// (address and title events, the policy on the program's and the page's navigations, internal
// commands), and with the web engine the page script bridge: window.external reaches the dispatch
// table from a trusted page, and an untrusted page's internal command is refused.
#include <gtest/gtest.h>

#include <QWidget>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "info/browser/navpolicy.h"
#include "info/browser/qelbrowser.h"
#include "info/browser/webexternal.h"
#include "tests/common/testfolders.h"
#include "tests/info/pageserver.h"

namespace {

std::string TempPage(const char* name, const std::string& html) {
  const std::string path = MakeTestRoot("page") + "/" + name;
  std::ofstream(path, std::ios::binary) << html;
  return path;
}

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(0, server.Start());
    BrowserNavPolicy() = NavPolicy{};
    SetWebInnerUrlHook([this](const char* u) {
      commands.push_back(u);
      return 1;
    });
    SetWebLoginHook([this](const char* t) -> BOOL {
      logins.push_back(t);
      return TRUE;
    });
    browser = CreateQelBrowser(nullptr);
    browser->onUrl = [this](const std::string& u) { urls.push_back(u); };
    browser->onTitle = [this](const std::string& t) { title = t; };
    browser->onRefused = [this](const std::string& u) { refused.push_back(u); };
    browser->onLoaded = [this](bool ok) { loaded += ok ? 1 : 0; };
    browser->SetExternal(&external);
    browser->Widget()->resize(480, 320);
    browser->Widget()->show();
  }
  void TearDown() override {
    browser.reset();
    SetWebInnerUrlHook(nullptr);
    SetWebLoginHook(nullptr);
    BrowserNavPolicy() = NavPolicy{};
  }

  TestPageServer server;
  CWebExternal external;
  std::unique_ptr<IQelBrowser> browser;
  std::vector<std::string> urls, refused, commands, logins;
  std::string title;
  int loaded = 0;
};

TEST_F(BrowserTest, ProgramNavigationsFollowThePolicy) {
  // A program page from disk: the address event names it as a file address.
  const std::string page = TempPage("qel_plain.htm", "<html><head><title>Plain</title></head><body>x</body></html>");
  ASSERT_TRUE(browser->Navigate(page));
  ASSERT_TRUE(WaitUntil([&] { return !urls.empty(); }));
  EXPECT_EQ(BrowserUrl(page), urls.back());
  // Plain http off the local hosts is refused before anything loads; an internal command runs.
  EXPECT_FALSE(browser->Navigate("http://news.example.org/"));
  EXPECT_FALSE(browser->Navigate(""));
  EXPECT_TRUE(browser->Navigate("http://treeid/code_1_600000"));
  EXPECT_EQ(std::vector<std::string>{"http://treeid/code_1_600000"}, commands);
  if (!QelBrowserHasScripts()) {
    // The least backend: the address as title, no scripts.
    EXPECT_EQ(BrowserUrl(page), title);
    EXPECT_FALSE(browser->RunScript("document.title='x'"));
    return;
  }
  ASSERT_TRUE(WaitUntil([&] { return title == "Plain"; }));
  EXPECT_TRUE(browser->RunScript("document.title='ran'"));
  EXPECT_TRUE(WaitUntil([&] { return title == "ran"; }));
}

TEST_F(BrowserTest, TheLeastBackendShowsTheLink) {
  if (QelBrowserHasScripts()) GTEST_SKIP() << "the web engine shows the page itself";
  ASSERT_TRUE(browser->Navigate(server.Url("/f10/1/600000/index.html")));
  // The page is not fetched: only its link is shown.
  EXPECT_EQ(0, server.Hits("/f10/1/600000/index.html"));
  EXPECT_EQ(server.Url("/f10/1/600000/index.html"), browser->GetUrl());
  bool shown = false;
  for (QObject* o : browser->Widget()->findChildren<QObject*>())
    if (o->property("text").toString().contains(QStringLiteral("/f10/1/600000/index.html"))) shown = true;
  EXPECT_TRUE(shown);
}

TEST_F(BrowserTest, AProgramPageReachesTheDispatchTable) {
  if (!QelBrowserHasScripts()) GTEST_SKIP() << "the least backend runs no page scripts";
  const std::string page = TempPage("qel_login.htm",
      "<html><head><title>login</title><script>"
      "window.addEventListener('load', function() {"
      "  window.external.Call(50, '{\"uname\":\"\\u4e2d\"}').then(function(r) {"
      "    document.title = 'done:' + r; });"
      "});</script></head><body>login</body></html>");
  ASSERT_TRUE(browser->Navigate(page));
  ASSERT_TRUE(WaitUntil([&] { return title.rfind("done:", 0) == 0; })) << title;
  EXPECT_EQ("done:1", title);
  // The login window gets the text in GB ("中" is D6 D0).
  ASSERT_EQ(1u, logins.size());
  EXPECT_EQ("{\"uname\":\"\xD6\xD0\"}", logins[0]);
  EXPECT_EQ(0, external.RefusedCount());
}

TEST_F(BrowserTest, AnUnlistedHostsCommandsAreRefused) {
  if (!QelBrowserHasScripts()) GTEST_SKIP() << "the least backend runs no page scripts";
  // A page of the local host (loads over http) that is not among the command hosts: its link to
  // an internal command and its bridge call are both refused.
  server.Put("/cmd.htm",
      "<html><head><title>cmd</title><script>"
      "window.addEventListener('load', function() {"
      "  window.external.Call(50, 'x').then(function(r) {"
      "    document.title = 'call:' + r;"
      "    location.href = 'http://treeid/quitall'; });"
      "});</script></head><body>cmd</body></html>");
  ASSERT_TRUE(browser->Navigate(server.Url("/cmd.htm")));
  ASSERT_TRUE(WaitUntil([&] { return !refused.empty(); })) << title;
  EXPECT_EQ("http://treeid/quitall", refused[0]);
  EXPECT_EQ("call:null", title);
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(logins.empty());
  EXPECT_EQ(1, external.RefusedCount());
  // Listed, the same page's command runs.
  BrowserNavPolicy().commandHosts = {"127.0.0.1"};
  refused.clear();
  title.clear();
  browser->Reload();
  ASSERT_TRUE(WaitUntil([&] { return !commands.empty(); })) << title;
  EXPECT_EQ(std::vector<std::string>{"http://treeid/quitall"}, commands);
  EXPECT_EQ(std::vector<std::string>{"x"}, logins);
  EXPECT_TRUE(refused.empty());
  // A browser that takes no page commands refuses the listed host's link too.
  browser->pageCommands = false;
  commands.clear();
  title.clear();
  browser->Reload();
  ASSERT_TRUE(WaitUntil([&] { return !refused.empty(); })) << title;
  EXPECT_EQ("http://treeid/quitall", refused[0]);
  EXPECT_TRUE(commands.empty());
}

TEST_F(BrowserTest, PartsOfAPageComeOverPlainHttpOnlyFromTheLocalHost) {
  if (!QelBrowserHasScripts()) GTEST_SKIP() << "the least backend loads no page";
  // 127.0.0.2 stands for another host: its plain-http image is not fetched, the local one is.
  TestPageServer other;
  if (!other.Start("127.0.0.2")) GTEST_SKIP() << "no second loopback address here";
  other.Put("/far.png", "x", "image/png");
  server.Put("/near.png", "x", "image/png");
  server.Put("/parts.htm", "<html><head><title>parts</title></head><body><img src=\"" +
                               other.Url("/far.png") + "\"><img src=\"" + server.Url("/near.png") +
                               "\"></body></html>");
  ASSERT_TRUE(browser->Navigate(server.Url("/parts.htm")));
  ASSERT_TRUE(WaitUntil([&] { return loaded > 0 && server.Hits("/near.png") > 0; }));
  EXPECT_EQ(0, other.Hits("/far.png"));
}

}  // namespace
