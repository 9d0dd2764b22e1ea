// The broker web pages of Connect.cfg and the broker file: counts held to the table, the second
// menu only behind a usable main menu, display-form names, defaults, the derived flags.
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/brokerpages.h"
#include "app/settings/usersettings.h"
#include "appcore_fixture.h"
#include "platform/sys/profile.h"

namespace {

// Each test writes Connect.cfg or the user folder's stdqs.cfg, runs the loader and looks at the
// global tables it filled.
class BrokerPagesTest : public AppCoreTest {
 protected:
  // The base comes first because it creates the folders. The globals are then cleared, since a
  // loader can keep an earlier value, as LoadBrokerFile does with the caption address.
  void SetUp() override {
    AppCoreTest::SetUp();
    std::memset(&g_WebPageMenu, 0, sizeof g_WebPageMenu);
    std::memset(&g_BrokerPages, 0, sizeof g_BrokerPages);
    UserSettings.RollOpen = UserSettings.RollOpen_Slow = UserSettings.bSomeRollOpen = 0;
  }
  // Replaces the whole file, so nothing from an earlier call in the same test remains. The flush
  // makes the next load read the new text and not cached data.
  void Connect(const std::string& other) {
    WriteFile(ProgramPath("Connect.cfg"), "[Other]\n" + other);
    QelFlushProfileCache();
  }
  // The caller supplies the section headers here; Connect adds its own.
  void Broker(const std::string& text) {
    WriteFile(UserPath("stdqs.cfg"), text);
    QelFlushProfileCache();
  }
  // Numbers run from 01 in two digits, and the suffix stands before them: Entries(3, "2") starts
  // with WebPageStr201.
  static std::string Entries(int n, const char* suffix = "") {
    std::string s;
    for (int i = 1; i <= n; ++i) {
      char line[128];
      std::snprintf(line, sizeof line, "WebPageStr%s%02d=页%d\nWebPageURL%s%02d=http://h/%d\n",
                    suffix, i, i, suffix, i, i);
      s += line;
    }
    return s;
  }
};

TEST_F(BrokerPagesTest, EntryCountsAreHeldToTheTable) {
  struct Case {
    const char* num;
    int count;
  } cases[] = {{"55", 40}, {"40", 40}, {"39", 39}, {"1", 1}, {"0", 0}, {"-3", 0}};
  for (const Case& c : cases) {
    // 45 entries are always written, so a count of 40 comes from the table's size and not from
    // missing entries.
    Connect(std::string("MainWebTitle=资讯\nWebPageNum=") + c.num + "\n" + Entries(45));
    LoadBrokerWebPages();
    EXPECT_EQ(c.count, g_WebPageMenu[0].count) << c.num;
    // The table counts from 0 and the keys from 1, so entry 39 holds address 40.
    if (c.count == 40) EXPECT_STREQ("http://h/40", g_WebPageMenu[0].entry[39].url);
  }
}

TEST_F(BrokerPagesTest, NamesAndTitleInDisplayFormAddressesAsRead) {
  // No title key is written, which differs from the empty title tested further down: a missing one
  // takes the default and the menu stays usable.
  Connect("WebPageNum=2\n" + Entries(2));
  LoadBrokerWebPages();
  EXPECT_EQ(Trad("券商网"), g_WebPageMenu[0].title);   // the default title
  ASSERT_EQ(2, g_WebPageMenu[0].count);
  EXPECT_EQ(Trad("页1"), g_WebPageMenu[0].entry[0].name);
  EXPECT_STREQ("http://h/2", g_WebPageMenu[0].entry[1].url);
  // A name longer than its 47 characters is cut on a character boundary.
  std::string longName(60, 'n');
  Connect("WebPageNum=1\nWebPageStr01=" + longName + "\nWebPageURL01=u\n");
  LoadBrokerWebPages();
  EXPECT_EQ(std::string(47, 'n'), g_WebPageMenu[0].entry[0].name);
}

TEST_F(BrokerPagesTest, TheSecondMenuNeedsAMainMenuWithATitleAndEntries) {
  // The second menu is complete in all three cases, so only the main menu decides whether it is
  // loaded.
  const std::string second = "MainWebTitle2=第二\nWebPageNum2=3\n" + Entries(3, "2");
  // An empty main title empties the main menu and keeps the second one unread.
  Connect("MainWebTitle=\nWebPageNum=5\n" + Entries(5) + second);
  LoadBrokerWebPages();
  EXPECT_EQ(0, g_WebPageMenu[0].count);
  EXPECT_EQ(0, g_WebPageMenu[1].count);
  // A title alone is not enough: with no entries in the main menu the second stays empty.
  Connect("MainWebTitle=主\nWebPageNum=0\n" + second);
  LoadBrokerWebPages();
  EXPECT_EQ(0, g_WebPageMenu[1].count);
  Connect("MainWebTitle=主\nWebPageNum=1\n" + Entries(1) + second);
  LoadBrokerWebPages();
  EXPECT_EQ(3, g_WebPageMenu[1].count);
  EXPECT_EQ(Trad("第二"), g_WebPageMenu[1].title);
  EXPECT_STREQ("http://h/3", g_WebPageMenu[1].entry[2].url);
}

TEST_F(BrokerPagesTest, BrokerFileDefaultsAndDerivedValues) {
  // Without a file the loader still fills in the defaults. The name is compared with the plain
  // literal, as these texts are not converted to display form.
  LoadBrokerFile("stdqs");   // no file
  EXPECT_STREQ("内嵌交易", g_BrokerPages.addedWtName);
  EXPECT_EQ(1, g_BrokerPages.ShowLogoGIF);
  EXPECT_EQ(300, g_BrokerPages.UpDownDetectSecond);
  EXPECT_EQ(28, g_BrokerPages.nTopHomePageHeight);
  EXPECT_EQ(0, g_BrokerPages.bQsRelInfo);

  Broker("[QSRelativeInfo]\nURL=http://qs/rel\n[CaptionWeb]\nURL1=http://cap/1\n"
         "[AddedWT]\nAddedWT1_Name=极速\nAddedWT1_Path=C:\\wt\\a.exe\n"
         "[HomePage]\nnTopHomePageHeight=40\nFAQPopURL=http://faq\n");
  LoadBrokerFile("stdqs");
  EXPECT_STREQ("http://qs/rel", g_BrokerPages.qsRelInfoUrl);
  // The flag needs both the address and the name, and only the address is given here.
  EXPECT_EQ(0, g_BrokerPages.bQsRelInfo) << "a URL without a name";
  EXPECT_STREQ("http://cap/1", g_BrokerPages.captionUrl);
  EXPECT_STREQ("极速", g_BrokerPages.addedWt1Name);
  EXPECT_STREQ("C:\\wt\\a.exe", g_BrokerPages.addedWt1Path);
  EXPECT_EQ(40, g_BrokerPages.nTopHomePageHeight);
  EXPECT_STREQ("http://faq", g_BrokerPages.FAQPopURL);

  // The caption address set before is kept; both related-information texts set the flag.
  Broker("[QSRelativeInfo]\nURL=u\nName=券商资讯\n[CaptionWeb]\nURL1=http://other\n");
  LoadBrokerFile("stdqs");
  EXPECT_STREQ("http://cap/1", g_BrokerPages.captionUrl);
  EXPECT_EQ(1, g_BrokerPages.bQsRelInfo);
}

TEST_F(BrokerPagesTest, AlwaysStatusRollOpensTheNewsLineOnlyWhereTheEditionRollsNews) {
  Broker("[RollInfo]\nAlwaysStatusRoll=1\n");
  // The file asks for rolling throughout; only the edition switches change between the loads.
  g_SupportStatusRoll = 0;
  LoadBrokerFile("stdqs");
  EXPECT_EQ(0, UserSettings.RollOpen);
  EXPECT_EQ(0, UserSettings.bSomeRollOpen);
  g_SupportStatusRoll = 1;
  // The normal line opens without the slow one, which has a switch of its own.
  g_SupportSlowStatusRoll = 0;
  LoadBrokerFile("stdqs");
  EXPECT_EQ(1, UserSettings.RollOpen);
  EXPECT_EQ(0, UserSettings.RollOpen_Slow);
  EXPECT_EQ(1, UserSettings.bSomeRollOpen);
  g_SupportSlowStatusRoll = 1;
  LoadBrokerFile("stdqs");
  EXPECT_EQ(1, UserSettings.RollOpen_Slow);
}

TEST_F(BrokerPagesTest, AStemThatIsNoPlainNameReadsNothing) {
  // Placed in the program folder, one level above the user folder, where "..\stdqs" would find it
  // if the stem were simply joined to the path.
  WriteFile(ProgramPath("stdqs.cfg"), "[HomePage]\nFAQPopURL=http://outside\n");
  // One stem for each refused form: a parent folder, a subfolder with a forward slash, a drive
  // prefix and an empty name.
  for (const char* stem : {"..\\stdqs", "sub/stdqs", "C:stdqs", ""}) {
    LoadBrokerFile(stem);
    EXPECT_STREQ("", g_BrokerPages.FAQPopURL) << stem;
    // The defaults are set even when the stem is refused, so the table is usable afterwards.
    EXPECT_EQ(300, g_BrokerPages.UpDownDetectSecond) << stem;
  }
}

}  // namespace
