// The comment strip under the chart and the comment settings: the strip's layout, its send
// button's count, Enter with blanks and a send that empties the edit; the settings' labels and
// the six Connect.cfg [Trans] keys written on OK, none on Cancel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/util/tradstr.h"
#include "comm/yarrin/yarrin.h"
#include "panels/bulletfetch.h"
#include "panels/danmupanel.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/profile.h"
#include "platform/win/commctrl.h"
#include "platform/wnd/msgbox.h"
#include "records/stockrecs.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"
#include "toolkit/drawtoolkit.h"
#include "tests/toolkit/toolkit_canvas.h"

namespace {

// Stands in for the comm module. Only SendBulletComment does more than return a fixed value: it
// keeps the text it was given, so a test can tell whether a send got this far and with what words.
class CountingModule : public IUserComm {
 public:
  BOOL Init(const char*, const UserCommLoginState*, int) override { return TRUE; }
  void Close() override {}
  void SetProxy(int, int, int, int) override {}
  void SetProduct(const char*, int, int) override {}
  BOOL VerifyUser(const char*, const char*, const char*, int*, char*, size_t, int, int) override { return FALSE; }
  int SendBulletComment(const BYTE* rec, const char*, LONG* id, int) override {
    // The text is read from byte 87 up to its first NUL, so the record must hold a terminated
    // string there.
    last.assign(reinterpret_cast<const char*>(rec + 87));
    *id = 9;
    return 1;
  }
  BOOL ConnectHost() override { return FALSE; }
  void Disconnect() override {}
  int ListUserFiles(char*, size_t) override { return -1; }
  int PutFileFirst(const char*, const char*, const char*) override { return 0; }
  int PutFileNext(const char*, const char*, DWORD) override { return 0; }
  int GetFilePart(const char*, const char*, DWORD, DWORD*) override { return 0; }
  const char* GetLastErrorText() override { return ""; }
  // Stays empty until the first send, which is how a refused send is recognised.
  std::string last;
};

// Gives the panel a fixed security and login in place of the running program's. The context
// returned points into this object's own stock and module, so it must not outlive the panel.
class TestPanel : public CDanmuPanel {
 public:
  using CDanmuPanel::CDanmuPanel;
  BulletSendContext SendContext() override {
    BulletSendContext ctx;
    ctx.stock = &stock;
    ctx.tradeLogin = TRUE;
    ctx.prompt = kBulletPrompt;
    ctx.module = &module;
    return ctx;
  }
  // The strip shows a count only while g_BulletComments.security equals this number.
  int ActiveSecurity() override { return 12; }
  CWnd* ActiveView() override { return nullptr; }
  StockInfo stock{};
  CountingModule module;
};

// Filled by the message box hook and shared by the tests of this file, so SetUp empties it.
std::vector<std::string> g_boxes;

class DanmuPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTestRoot("danmu", {"K0002"});
    SetTestFolders(root_, kTestConnectCfg);
    ASSERT_TRUE(UseTestResourceLibrary());
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    g_boxes.clear();
    // Answers IDOK at once, so no box waits for a user. The text is turned back to simplified
    // characters to compare with the literals below; a null text is kept as an empty string.
    QelSetMessageBoxHook([](HWND, LPCSTR text, LPCSTR, UINT) {
      g_boxes.emplace_back(text ? ToSimpStr(text) : "");
      return IDOK;
    });
    ASSERT_TRUE(view_.CreateEx(0, AfxRegisterWndClass(0), "view", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300,
                               nullptr, nullptr));
  }
  // The hook and g_BulletSettings are global and would otherwise carry over into later tests.
  void TearDown() override {
    QelSetMessageBoxHook(nullptr);
    view_.DestroyWindow();
    g_BulletSettings = BulletSettings{};
    std::filesystem::remove_all(root_);
  }
  std::string root_;
  CWnd view_;
};

TEST_F(DanmuPanelTest, TheStripCountsAndSendsWhatIsTyped) {
  TestPanel panel(&view_);
  ASSERT_TRUE(panel.CreateStrip(&view_));
  std::snprintf(panel.stock.Code, sizeof panel.stock.Code, "600000");
  panel.stock.nMarket = 1;
  panel.SetWindowPos(nullptr, 0, 250, 600, 26, SWP_NOZORDER | SWP_SHOWWINDOW);
  // Edit and buttons along the strip.
  CRect r;
  panel.m_Edit.GetWindowRect(&r);
  panel.ScreenToClient(&r);
  // Strip coordinates at a width of 600: the edit ends at 465, the send button spans 472 to 552,
  // and the off button ends at 598, 2 short of the right edge.
  EXPECT_EQ(CRect(7, 5, 7 + 458, 22), r);
  panel.m_SendButton.GetWindowRect(&r);
  panel.ScreenToClient(&r);
  EXPECT_EQ(CRect(472, 2, 552, 23), r);
  panel.m_OffButton.GetWindowRect(&r);
  panel.ScreenToClient(&r);
  EXPECT_EQ(CRect(578, 2, 598, 23), r);

  // The count of the shown security's comments on the send button.
  {
    // The inner scope releases the lock before RefreshCount reads the same list; a std::mutex must
    // not be locked twice by one thread.
    std::lock_guard<std::mutex> hold(g_BulletComments.lock);
    g_BulletComments.security = 12;
    // A size in bytes, not a number of comments: 2400 bytes of 240-byte records give the 10 on the
    // button.
    g_BulletComments.total = 2400;
  }
  panel.RefreshCount();
  char text[64] = {};
  panel.m_SendButton.GetWindowText(text, sizeof text);
  EXPECT_STREQ("发射弹幕 10", ToSimpStr(text));
  {
    std::lock_guard<std::mutex> hold(g_BulletComments.lock);
    // The total stays at 2400, so only the differing security can make the number disappear.
    g_BulletComments.security = 13;   // another security's list
  }
  panel.RefreshCount();
  panel.m_SendButton.GetWindowText(text, sizeof text);
  EXPECT_STREQ("发射弹幕", ToSimpStr(text));

  // Blanks only: the prompt's message, the text stays, nothing sent.
  panel.m_Edit.SetWindowText("   ");
  panel.Send();
  ASSERT_EQ(1u, g_boxes.size());
  EXPECT_EQ("请说点什么呗...", g_boxes[0]);
  EXPECT_TRUE(panel.module.last.empty());
  // A comment: sent as typed (GB) and the edit emptied.
  panel.m_Edit.SetWindowText(ToTradStr("好股票"));
  panel.Send();
  // The edit held the traditional form; the module receives the simplified one.
  EXPECT_EQ("好股票", panel.module.last);
  panel.m_Edit.GetWindowText(text, sizeof text);
  EXPECT_STREQ("", text);
  // Still the one box from the blank text: the successful send shows none.
  EXPECT_EQ(1u, g_boxes.size());
  // TearDown does not reset this list. Declared after the panel, the guard is released before the
  // panel is destroyed.
  std::lock_guard<std::mutex> hold(g_BulletComments.lock);
  g_BulletComments.security = -1;
  g_BulletComments.total = 0;
}

TEST_F(DanmuPanelTest, TheSettingsShowTheirLabelsAndWriteTheSixKeysOnOk) {
  EXPECT_EQ("自动", CDanmuSetDlg::SpeedText(0));
  EXPECT_EQ("速度:4", CDanmuSetDlg::SpeedText(4));
  EXPECT_EQ("前景色", CDanmuSetDlg::ColourText(3));
  g_BulletSettings.speedStyle = 2;
  // No control for this is touched below, so the 1 has to pass through the dialog to
  // PsShow_Instant unchanged.
  g_BulletSettings.instant = 1;
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(kDanmuSetTemplate, [](CWnd* d) {
      auto* speed = static_cast<CSliderCtrl*>(d->GetDlgItem(2228));
      ASSERT_NE(nullptr, speed);
      EXPECT_EQ(2, speed->GetPos());
      char label[32] = {};
      d->GetDlgItemText(4830, label, sizeof label);
      EXPECT_STREQ("速度:2", ToSimpStr(label));
      speed->SetPos(0);
      // Setting the position from code sends no scroll message, so the one a drag would end with
      // is sent by hand to refresh the label.
      d->SendMessage(WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(speed->GetSafeHwnd()));
      d->GetDlgItemText(4830, label, sizeof label);
      EXPECT_STREQ("自动", ToSimpStr(label));
      // The second button of each pair stands for 1, the first for 0.
      d->CheckRadioButton(1375, 1376, 1376);
      d->CheckRadioButton(1377, 1378, 1378);
      QelCtlTest::Press(d, IDOK);
    });
    CDanmuSetDlg dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
  }
  EXPECT_EQ(0, g_BulletSettings.speedStyle);
  EXPECT_EQ(1, g_BulletSettings.breedType);
  EXPECT_EQ(1, g_BulletSettings.contentType);
  const struct {
    const char* key;
    int value;
  } keys[] = {{"speedstyle", 0}, {"colorstyle", 0}, {"PsShow_OnlyZst", 0},
              {"PsShow_BreedType", 1}, {"PsShow_Instant", 1}, {"PsShow_ContentType", 1}};
  for (const auto& k : keys)
    EXPECT_EQ(k.value, (int)GetPrivateProfileInt("Trans", k.key, -1, g_ConnectCfg)) << k.key;

  // Cancel changes nothing.
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(kDanmuSetTemplate, [](CWnd* d) {
      // Would turn breedType from 1 to 0 if Cancel stored it; both the setting in memory and the
      // file are checked afterwards.
      d->CheckRadioButton(1375, 1376, 1375);
      QelCtlTest::Press(d, IDCANCEL);
    });
    CDanmuSetDlg dlg;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
  }
  EXPECT_EQ(1, g_BulletSettings.breedType);
  EXPECT_EQ(1, (int)GetPrivateProfileInt("Trans", "PsShow_BreedType", -1, g_ConnectCfg));
}

}  // namespace
