// The information items parsed and handed on (the library answers "not connected"), the provider
// list, the page writers with their escaping, the text-search history, the report codes and the
// recent-search dialog (its picture and the report search's are left in the build folder).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/util/gbtext.h"
#include "app/util/tradstr.h"
#include "extlibs/ostrid/ostrid.h"
#include "records/stockrecs.h"
#include "info/data/infoitems.h"
#include "info/data/infomine.h"
#include "info/data/infoproviders.h"
#include "info/dialogs/searchdlgs.h"
#include "info/pages/infopages.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/winapi.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for a test, removed afterwards; paths with the trailing "/".
class TempDir {
 public:
  TempDir() {
    // An empty answer from MakeTestRoot must stay empty: with "/" added it would name the root
    // folder, and the destructor would delete from there.
    const std::string t = MakeTestRoot("infodata");
    m_path = t.empty() ? std::string() : t + "/";
  }
  ~TempDir() {
    if (!m_path.empty()) fs::remove_all(m_path);
  }
  const std::string& Path() const { return m_path; }
  std::string Write(const std::string& name, const std::string& text) const {
    // Binary mode keeps the "\r\n" of the test texts as given on each platform. The stream is
    // closed before the path is returned, so the caller can read the file at once.
    std::ofstream(m_path + name, std::ios::binary) << text;
    return m_path + name;
  }

 private:
  std::string m_path;
};

// One call to the view poster, kept so that its arguments can be checked after the openers return.
struct Posted {
  std::string view;
  UINT msg;
  WPARAM w;
  LPARAM l;
};

TEST(InfoItems, ColumnsReachTheirViewsAndTheLibraryShowsNothing) {
  std::vector<Posted> posted;
  // The poster holds a reference to the local vector, so it has to be taken out again before this
  // test ends.
  SetInfoViewPoster([&](const char* v, UINT m, WPARAM w, LPARAM l) -> BOOL {
    posted.push_back({v, m, w, l});
    return TRUE;
  });
  EXPECT_TRUE(OpenInfoColumn(nullptr, "info_3_12_7"));
  EXPECT_TRUE(OpenInfoColumn2(5));
  EXPECT_FALSE(OpenInfoColumn(nullptr, "info_3_12"));   // the item is missing
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].view, "Cjzx");
  EXPECT_EQ(posted[0].msg, 6403u);
  // The first two numbers of the link share one parameter: 3 + 12 * 100 = 1203. The third, 7,
  // travels in the other.
  EXPECT_EQ(posted[0].w, 3u + 12u * 100u);
  EXPECT_EQ(posted[0].l, 7);
  EXPECT_EQ(posted[1].view, "Cjzx2");
  EXPECT_EQ(posted[1].w, 5u);
  SetInfoViewPoster(nullptr);
  // With no poster set the column cannot reach a view, and the opener reports false.
  EXPECT_FALSE(OpenInfoColumn2(5));

  // Not connected: no titles, nothing shown, and no crash on odd input.
  EXPECT_EQ(INFO_IsConnect(), 0);
  EXPECT_EQ(INFO_HasNewMsg(), 0);
  for (const char* c : {"topinfo_0_1", "topinfo_9_1", "topinfo_", "topinfo_x_y"})
    EXPECT_FALSE(ShowTopInfo(c)) << c;
  for (const char* c : {"gpmeta_8_0", "gpmeta_-1_0", "gpmeta"}) EXPECT_FALSE(ShowGpMetaInfo(c)) << c;
  for (const char* c : {"3", "2_4", "", "-1_2"}) EXPECT_FALSE(ShowRollInfo(c)) << c;
  InfoMineMark marks[4];
  EXPECT_EQ(INFO_GetMineMarks(1, "600000", 31, 20260101, 20261231, marks, 4), 0);
  // The mine layer: its kinds, and no marks from a library that is not connected.
  for (int k : {31, 34, 36, 39}) EXPECT_TRUE(CInfoMine::IsMineKind(k)) << k;
  for (int k : {30, 35, 40}) EXPECT_FALSE(CInfoMine::IsMineKind(k)) << k;
  StockInfo si{};
  std::strcpy(si.Code, "600000");
  // The dates are trading days and leave out the weekend of 26 and 27 December.
  const LONG dates[] = {20261224, 20261225, 20261228};
  CInfoMine mine(31, nullptr);
  EXPECT_EQ(mine.BuildMarks(&si, 3, dates), 0);
  EXPECT_EQ(mine.BuildMarks(nullptr, 3, dates), 0);
  const int xs[] = {10, 20, 30};
  char text[64] = "";
  EXPECT_EQ(mine.GetMarkText(20, 2, 0, 0, 2, xs, text, sizeof text), 0);
  EXPECT_FALSE(mine.ShowInfo(nullptr, 1));
  char buf[8] = "x";
  // The length starts at 5 so that the 0 found afterwards must have been written by the call.
  int len = 5;
  EXPECT_EQ(INFO_CarryoutFunc(2, nullptr, 0, buf, &len), 0);
  EXPECT_EQ(len, 0);
}

TEST(InfoItems, ContentTextGivesTheTitleRecord) {
  InfoTitleRec t{};
  // Fields 1-5 and 9 at "|", URL-encoded; the title is GB ("公告" is B9 AB B8 E6).
  ASSERT_TRUE(ParseInfoContent("7|120|20261228|4501|93015|a|b|c|%B9%AB%B8%E6%20x", &t));
  // The unary plus hands EXPECT_EQ a promoted copy instead of a reference to the member, which
  // also works for packed or byte-wide members.
  EXPECT_EQ(+t.source, 7);
  EXPECT_EQ(+t.category, 120);
  EXPECT_EQ(+t.date, 20261228);
  EXPECT_EQ(+t.id, 4501);
  EXPECT_EQ(+t.time, 93015);
  EXPECT_STREQ(t.title, "公告 x");
  // Eight fields leave out the ninth, the title, so the text is refused.
  EXPECT_FALSE(ParseInfoContent("1|2|3|4|5|6|7|8", &t));
  // A title longer than the record is cut and stays terminated.
  ASSERT_TRUE(ParseInfoContent(("1|2|3|4|5|6|7|8|" + std::string(300, 'A')).c_str(), &t));
  EXPECT_EQ(std::strlen(t.title), sizeof t.title - 1);
  EXPECT_FALSE(ShowInfoContent("1|2|3|4|5|6|7|8|t"));   // not connected
}

TEST(InfoProviders, ReadsAtMostThirtyWithDefaults) {
  TempDir d;
  const std::string f = d.Write("qelinfo.ini",
                                "[company]\r\ncompany_num=35\r\ncompanyid_01=11\r\n"
                                "companystr_01=资讯一\r\nismeta_01=1\r\ncompanyid_02=12\r\n");
  InfoProviderList list;
  // The file claims 35 providers but the list stops at 30. Entries without keys still count and
  // take the defaults, as the second one does with "***" for its missing name.
  EXPECT_EQ(ReadInfoProviders(f.c_str(), &list), 30);
  EXPECT_EQ(list.entries[0].id, 11);
  EXPECT_STREQ(list.entries[0].name, "资讯一");
  EXPECT_EQ(list.entries[0].isMeta, 1);
  EXPECT_EQ(list.entries[1].id, 12);
  EXPECT_STREQ(list.entries[1].name, "***");
  EXPECT_EQ(list.entries[1].isMeta, 0);
  EXPECT_EQ(ReadInfoProviders((d.Path() + "none.ini").c_str(), &list), 0);
  // The status icon's address: at most 197 characters, cut at a whole one.
  const std::string gn = d.Write("gn.ini", "[gn]\r\nstatusbar_show=https://i.example/" +
                                               std::string(176, 'a') + "资讯\r\n");
  // The address before the Chinese text is 18 + 176 = 194 bytes. The first character brings it to
  // 196; the second would need 198, and stopping at 197 would split it, so it is dropped whole.
  EXPECT_EQ(ReadStatusBarShowUrl(gn.c_str()), "https://i.example/" + std::string(176, 'a') + "资");
  EXPECT_EQ(ReadStatusBarShowUrl(f.c_str()), "");
  d.Write("neg.ini", "[company]\r\ncompany_num=-3\r\n");
  // A negative count gives an empty list, the same answer as for a file that does not exist.
  EXPECT_EQ(ReadInfoProviders((d.Path() + "neg.ini").c_str(), &list), 0);
}

TEST(InfoPages, EscapeEveryTextAndLinkOnlyWebAddresses) {
  const std::string urgent = UrgentPageHtml("停牌<script>alert(1)</script>\r\nA&B");
  EXPECT_NE(urgent.find("charset=gb18030"), std::string::npos);
  // The text is escaped before the line break is turned into a tag; the other way round the "<br>"
  // would be escaped with it.
  EXPECT_NE(urgent.find("停牌&lt;script&gt;alert(1)&lt;/script&gt;<br>\nA&amp;B"), std::string::npos);
  EXPECT_EQ(urgent.find("<script>"), std::string::npos);

  // Each line holds title, address and date between bars. The lines cover a normal link, an
  // address that is not a web address, an empty line, and quotes in both title and address.
  const std::string page = VardiskPageHtml(
      0, "年报|https://r.example/a?x=1&y=2|2026-12-01\n"
         "坏链|javascript:alert(1)|2026-12-02\n\n"
         "\"引号\"|http://r.example/\"><b>|\n");
  EXPECT_NE(page.find("<a href=\"https://r.example/a?x=1&amp;y=2\">年报</a> 2026-12-01"),
            std::string::npos);
  // An address that is refused costs the entry its link only; title and date still show as plain
  // text.
  EXPECT_NE(page.find("<li>坏链 2026-12-02</li>"), std::string::npos);
  EXPECT_EQ(page.find("javascript"), std::string::npos);
  // The quote in the address has to be escaped, or it would end the href attribute and let the
  // rest through as markup.
  EXPECT_NE(page.find("href=\"http://r.example/&quot;&gt;&lt;b&gt;\""), std::string::npos);
  EXPECT_NE(page.find("研究报告"), std::string::npos);
  EXPECT_NE(VardiskPageHtml(2, "").find("暂无数据"), std::string::npos);
  EXPECT_NE(VardiskPageHtml(2, "").find("公司公告"), std::string::npos);

  TempDir d;
  const char list[] = "标题|https://x.example/|";
  ASSERT_TRUE(BuildVardiskPage(0, list, static_cast<int>(std::strlen(list)), d.Path().c_str()));
  std::ifstream in(d.Path() + "meta_vardisk.htm");
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file must hold exactly what VardiskPageHtml returns, so the checks above apply to the
  // written page too.
  EXPECT_EQ(written, VardiskPageHtml(0, list));
  EXPECT_FALSE(BuildVardiskPage(0, nullptr, 5, d.Path().c_str()));
  // A folder that does not exist makes the writing fail; it is not created on the way.
  EXPECT_FALSE(BuildVardiskPage(0, list, 3, (d.Path() + "missing/").c_str()));
}

TEST(SearchHistory, KeepsTwentyNewestFirstCutOnWholeCharacters) {
  CTxtFindHistory h;
  h.Add("  利润  ");
  h.Add("营收");
  h.Add("利润");   // moves up, not twice
  h.Add("   ");
  // Blanks around a text are trimmed before it is compared, so the second "利润" meets the first and
  // moves to the front. A text of blanks only adds nothing.
  ASSERT_EQ(h.Entries(), (std::vector<std::string>{"利润", "营收"}));
  // 15 GB characters are 30 bytes: an entry holds 29, so 14 whole characters stay.
  const std::string longText = "一二三四五六七八九十百千万亿兆";
  h.Add("a" + longText);   // 31 bytes: "a" and 14 characters
  // The "a" and 14 characters make 1 + 28 = 29 bytes and fill the entry. Without the "a" the next
  // text stops at 28, because the last free byte cannot hold half a character.
  EXPECT_EQ(h.Entries()[0], "a一二三四五六七八九十百千万亿");
  h.Add(longText);
  EXPECT_EQ(h.Entries()[0], "一二三四五六七八九十百千万亿");
  for (int i = 0; i < 30; ++i) h.Add("t" + std::to_string(i));
  // Thirty more texts push out everything older: t29 is in front, and t10 is the twentieth and
  // last.
  ASSERT_EQ(h.Entries().size(), 20u);
  EXPECT_EQ(h.Entries()[0], "t29");
  EXPECT_EQ(h.Entries()[19], "t10");

  TempDir d;
  const std::string ini = d.Path() + "user.ini";
  ASSERT_TRUE(h.Save(ini.c_str()));
  // A fresh object loads the file, so equal entries can only have come from it, with their order
  // kept.
  CTxtFindHistory back;
  back.Load(ini.c_str());
  EXPECT_EQ(back.Entries(), h.Entries());
}

TEST(SearchHistory, ReportCodesAndGbSeparators) {
  // Commas, blanks and semicolons all separate codes, and a repeated code is kept once. In the
  // second row five digits, seven digits, letters and a code with a tail are dropped, which leaves
  // 000002.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"600000,000001 600000;300750", "600000,000001,300750"},
      {"60000, 6000000, abcdef, 600000&x=1, 000002", "000002"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseReportCodes(c.in), c.out) << c.in;
  // "\x81\x7C" is one double-byte character whose second byte is the bar's.
  const char text[] = "\x81\x7C" "ab|cd";
  // The search steps over double-byte characters, so the bar inside the first one is not a match
  // and the real bar is found at index 4. A length of 4 covers indexes 0 to 3 and finds nothing.
  EXPECT_EQ(FindGbChar(text, sizeof text - 1, '|'), text + 4);
  EXPECT_EQ(FindGbChar(text, 4, '|'), nullptr);
}

class SearchDialogs : public ::testing::Test {
 protected:
  // The dialogs need the application object first, and once for the whole suite is enough.
  static void SetUpTestSuite() { EnsureQApp(); }
  void SetUp() override { ASSERT_TRUE(UseTestResourceLibrary()) << QelLastModuleError(); }
};

TEST_F(SearchDialogs, RecentSearchReturnsTheChosenValue) {
  TempDir d;
  // The line without a bar is skipped, which leaves three entries. The one with an empty name is
  // listed by its value, 000001.
  d.Write(CRecentSearchDlg::kFileName, "浦发银行|600000\r\nno value line\r\n|000001\r\n年报|kw:年报\r\n");
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(CRecentSearchDlg::IDD, [&](CWnd* w) {
      auto* list = static_cast<CListBox*>(w->GetDlgItem(CRecentSearchDlg::kList));
      ASSERT_EQ(list->GetCount(), 3);
      CString text;
      list->GetText(1, text);
      EXPECT_STREQ(text, "000001");
      // Index 2 is the third entry, so OK must return the part after its bar, "kw:年报", and not the
      // shown name.
      list->SetCurSel(2);
      QelSaveWindowPicture(w->m_hWnd, QEL_PROGRAM_DIR "/../recent-search.png");
      QelCtlTest::Press(w, IDOK);
    });
    CRecentSearchDlg dlg(d.Path().c_str());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetValue(), "kw:年报");
  }
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(CReportSearchDlg::IDD, [&](CWnd* w) {
      w->SetDlgItemText(CReportSearchDlg::kCodes, "600000, 12, 000001");
      QelSaveWindowPicture(w->m_hWnd, QEL_PROGRAM_DIR "/../report-search.png");
      QelCtlTest::Press(w, IDOK);
    });
    CReportSearchDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The list is cleaned as ParseReportCodes does it: "12" is not six digits long and disappears.
    EXPECT_EQ(dlg.GetCodeList(), "600000,000001");
  }
}

}  // namespace
