// The radar and condition-alert lists: row texts and images, the progress marks and captions,
// hidden big-volume hits that still count, newest first, clear, save-as-sector's distinct list,
// the export and the saved position.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "formula/alerts/warngpdlg.h"
#include "formula/alerts/warnmanager.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "store2_fixture.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// The time is given in seconds since midnight, and members not set here stay 0.
WarnHit Hit(int security, short kind, float price, float prev, long seconds, short status = 0) {
  WarnHit h = {};
  h.nSecurity = security;
  h.nKind = kind;
  h.fPrice = price;
  h.fPrevClose = prev;
  h.lSeconds = seconds;
  h.nStatus = status;
  return h;
}

// Covers the functions behind the lists that need no window: row building, progress marks,
// captions, distinct securities and the position check.
TEST(WarnListTexts, RowsMarksAndCaptions) {
  WarnSettings s = {};
  WarnListRow row;
  // Kind 5 is hidden while big volume is off.
  EXPECT_FALSE(MakeWarnListRow(Hit(1, 5, 10, 10, 0), 0, s, 2, "x", false, &row));
  s.nBigVol = 1;
  // 34559 seconds show as 09:35, the 59 seconds being cut off rather than rounded up. The change
  // is (10.5 - 10) / 10, padded on the left. The flag before the row adds the my-stocks mark.
  ASSERT_TRUE(MakeWarnListRow(Hit(70000, 5, 10.5f, 10, 9 * 3600 + 35 * 60 + 59), 0, s, 2, "大单", true, &row));
  EXPECT_EQ(70000, row.security);   // indices above 65535 stay whole
  EXPECT_EQ("09:35", row.time);
  EXPECT_EQ("10.50", row.price);
  EXPECT_EQ(" 5.00%", row.change);
  EXPECT_EQ("大单-自", row.desc);
  // A previous close of 0 leaves the change empty, as there is nothing to divide by. Three
  // decimals turn 1.2341 into 1.234.
  ASSERT_TRUE(MakeWarnListRow(Hit(1, 13, 1.2341f, 0, 0), 0, s, 3, "x", false, &row));
  EXPECT_EQ("1.234", row.price);
  EXPECT_EQ("", row.change);   // no previous close
  EXPECT_EQ("x", row.desc);
  ASSERT_TRUE(MakeWarnListRow(Hit(1, 13, 1.2345f, 1, 0), 1, s, 4, "x", true, &row));
  EXPECT_EQ("1.2345", row.price);
  EXPECT_EQ("x", row.desc);   // the my-stocks mark is the radar's

  // Kind 13 takes its image from the status; the other two kinds are tried with status 0 only.
  struct Image {
    short kind, status;
    int image;
  } images[] = {{13, 2, 4}, {13, 5, 5}, {13, 0, 0}, {43, 0, 1}, {3, 0, 3}};
  for (const Image& i : images) {
    ASSERT_TRUE(MakeWarnListRow(Hit(1, i.kind, 1, 1, 0, i.status), 1, s, 2, "", false, &row));
    EXPECT_EQ(i.image, row.image) << i.kind << "/" << i.status;
  }

  // The size is cut into five equal parts and the mark grows by one in each: at size 200 a part is
  // 40, so 39 gives one mark, 40 two and 199 five. Sizes below 160 and positions outside 0 to size
  // - 1 give a blank.
  struct Marks {
    int pos, size;
    const char* text;
  } marks[] = {{0, 159, " "}, {0, 160, ">"}, {39, 200, ">"}, {40, 200, ">>"},
               {120, 200, ">>>>"}, {199, 200, ">>>>>"}, {200, 200, " "}, {-50, 200, " "}};
  for (const Marks& m : marks) EXPECT_STREQ(m.text, GetWarnProgressText(m.pos, m.size)) << m.pos << "/" << m.size;
  EXPECT_EQ("市场雷达[运行中] 品种数:3 预警条数:7  >>>", WarnListCaption(0, true, 3, 7, ">>>"));
  EXPECT_EQ("条件预警[运行中] 品种数:1 预警条数:0   ", WarnListCaption(1, true, 1, 0, " "));
  // The closed caption drops both counts and the mark, even though they are passed.
  EXPECT_EQ("市场雷达[已关闭]", WarnListCaption(0, false, 3, 7, ">"));

  const std::vector<WarnHit> hits = {Hit(4, 1, 1, 1, 0), Hit(2, 1, 1, 1, 0), Hit(4, 3, 1, 1, 0), Hit(9, 1, 1, 1, 0)};
  // Order is that of first appearance, so the second hit of 4 adds nothing. The optional limit
  // counts distinct securities, not hits.
  EXPECT_EQ((std::vector<int>{4, 2, 9}), DistinctHitStocks(hits));
  EXPECT_EQ((std::vector<int>{4, 2}), DistinctHitStocks(hits, 2));

  const RECT work = {0, 0, 1280, 1000};
  EXPECT_TRUE(WarnDlgPositionUsable(100, 100, work));
  // Just inside the limits on the left and top; one pixel further left, at -180, is refused. On
  // the other sides, a corner only 30 pixels from the right or bottom edge is refused too.
  EXPECT_TRUE(WarnDlgPositionUsable(-179, -79, work));
  EXPECT_FALSE(WarnDlgPositionUsable(-180, 100, work));
  EXPECT_FALSE(WarnDlgPositionUsable(1250, 100, work));
  EXPECT_FALSE(WarnDlgPositionUsable(100, 970, work));
}

class WarnListDlgTest : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());
    LoadStore({Stock("000001", "平安银行", 0, 10), Stock("000002", "万科A", 0, 20)},
              {Stock("600000", "浦发银行", 1, 10)});
    SetWarnDefaults(g_Warn, false);
    g_Warn.radarHits.clear();
    g_Warn.condHits.clear();
    // The radar starts switched on, which the running caption and the later OnSwitch to 0 both
    // rely on.
    UserSettings.WarnSwitch = 1;
  }
  void TearDown() override {
    g_Warn.radarHits.clear();
    g_Warn.condHits.clear();
    UserSettings.WarnSwitch = 0;
    Store2Test::TearDown();
  }
};

TEST_F(WarnListDlgTest, NewestFirstHiddenBigVolumeCountedAndExported) {
  QelCtlTest::Scope scope;
  g_Warn.settings.nBigVol = 0;
  // Hits are stored oldest first, and their first argument is a store index. The middle one is of
  // kind 5, hidden because nBigVol is 0.
  g_Warn.radarHits = {Hit(0, 13, 10.2f, 10, 9 * 3600 + 31 * 60), Hit(1, 5, 20.5f, 20, 9 * 3600 + 32 * 60),
                      Hit(2, 14, 9.8f, 10, 9 * 3600 + 33 * 60)};
  // Declared before the dialog, so it is destroyed after the dialog that was given its address.
  CWarnManager manager;
  CWarnGPDlg dlg(&manager, 0, nullptr);
  ASSERT_TRUE(dlg.Create(CWarnGPDlg::IDD, nullptr));
  auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(CWarnGPDlg::kList));
  ASSERT_EQ(2, list->GetItemCount());
  // Row numbers are not hit positions: row 0 is the third hit and row 1 the first, with the hidden
  // one skipped. RowSecurity does the mapping.
  EXPECT_EQ(2, dlg.RowSecurity(0));   // the newest first
  EXPECT_EQ(0, dlg.RowSecurity(1));
  EXPECT_STREQ("09:33", static_cast<const char*>(list->GetItemText(0, 1)));
  // The hidden hit counts in the caption.
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_STREQ(ToTradStr(WarnListCaption(0, true, 0, 3, " ").c_str()), static_cast<const char*>(caption));

  // Message 2176 marks the list; the timer refills it.
  g_Warn.radarHits.push_back(Hit(1, 13, 20.2f, 20, 9 * 3600 + 40 * 60));
  // SendMessage returns after the handler has run, so the flag can be checked at once. OnTimer is
  // called directly to avoid waiting for a real timer.
  dlg.SendMessage(kMsgWarnUpdate, 0, 0);
  EXPECT_TRUE(dlg.IsDirty());
  dlg.OnTimer(CWarnGPDlg::kTimer);
  EXPECT_FALSE(dlg.IsDirty());
  ASSERT_EQ(3, list->GetItemCount());
  EXPECT_EQ(1, dlg.RowSecurity(0));

  const std::string path = UserPath("radar.txt");
  ASSERT_TRUE(dlg.ExportTo(path.c_str()));
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  int lines = 0;
  for (char c : text.str()) lines += c == '\n';
  // Four hits are stored by now, but the hidden one is not exported.
  EXPECT_EQ(4, lines);   // the titles and three rows

  // The switch turns the radar off; clearing empties the list; an empty list saves nothing.
  dlg.OnSwitch();
  EXPECT_EQ(0, UserSettings.WarnSwitch);
  dlg.GetWindowText(caption);
  EXPECT_STREQ(ToTradStr("市场雷达[已关闭]"), static_cast<const char*>(caption));
  dlg.OnClear();
  EXPECT_TRUE(g_Warn.radarHits.empty());
  EXPECT_EQ(0, list->GetItemCount());
  // With no rows this must return without asking for a sector. The empty log also shows that no
  // earlier step of the test raised a box.
  dlg.SaveToSector();
  EXPECT_TRUE(scope.Log().empty());
  dlg.DestroyWindow();
}

}  // namespace
