// InitGlobalData: the free-space limit, the reset and defaults it sets, the start-up stamps and
// the registered messages named after the program folder.
#include <cstring>
#include <limits>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/globalstate.h"
#include "app/settings/globalobjects.h"
#include "app/settings/usersettings.h"
#include "appcore_fixture.h"
#include "app/rightsrecord.h"
#include "platform/ctl/imagelist.h"
#include "platform/wnd/winapi.h"

#include <QImage>

namespace {

class GlobalStateTest : public AppCoreTest {};

TEST_F(GlobalStateTest, FreeSpaceLimitIs200MB) {
  // 512-byte sectors, 8 sectors a cluster: 4096-byte clusters, 256 clusters a MB.
  EXPECT_TRUE(FreeSpaceEnough(512, 8, 200 * 256));
  EXPECT_FALSE(FreeSpaceEnough(512, 8, 200 * 256 - 26));   // about 199.9 MB
  EXPECT_TRUE(FreeSpaceEnough(4096, 1, 0xFFFFFFFFu));      // large disks do not overflow
  EXPECT_FALSE(FreeSpaceEnough(512, 8, 0));
}

TEST_F(GlobalStateTest, ClockCheck) {
  EXPECT_TRUE(LocalTimeUsable(time(nullptr)));
  EXPECT_TRUE(LocalTimeUsable(0));
  // Beyond any year the local time can hold.
  EXPECT_FALSE(LocalTimeUsable(std::numeric_limits<time_t>::max()));
  EXPECT_FALSE(LocalTimeUsable(std::numeric_limits<time_t>::min()));
}

TEST_F(GlobalStateTest, InitialisesTheGlobalState) {
  g_HKVersion = 1;
  UserSettings.AutoPageTime = 77;
  EmbUiSettings.NoJY = 1;
  g_UserRight.bHKExtraRight = g_UserRight.bFeatureE = 1;
  ASSERT_EQ(InitGlobalData(), 1);
  EXPECT_EQ(g_HKVersion, 0);
  EXPECT_EQ(g_UserRight.bHKExtraRight, 0);   // the rights record starts zeroed
  EXPECT_EQ(g_UserRight.bFeatureE, 0);
  EXPECT_EQ(UserSettings.AutoPageTime, 0);
  EXPECT_EQ(EmbUiSettings.NoJY, 0);
  EXPECT_STREQ(EmbUiSettings.Sel1Caption, "行情+交易");
  EXPECT_STREQ(EmbUiSettings.FarnoqDllName, "Orvak.dll");
  EXPECT_STREQ(g_Level2_SepcComte, "zdcomte.dat");
  EXPECT_STREQ(g_szVerifyKindName[10], "新OTP验证");
  EXPECT_STREQ(g_szTradTitle, Trad("Qel集成版").c_str());
  EXPECT_GT(g_lOpenDate, 20000101);
  EXPECT_EQ(g_lCurrDate, g_lOpenDate);
  EXPECT_LT(g_lOpenTime, 240000);
  ASSERT_NE(g_pInfoTitleTable1, nullptr);
  EXPECT_EQ(g_pInfoTitleTable1[kInfoTitleTableSize - 1], 0);
  EXPECT_EQ(g_pInfoBuf[kInfoBufSize - 1], 0);
  FreeGlobalData();
  EXPECT_EQ(g_pInfoTitleTable1, nullptr);
  FreeGlobalData();
}

// The image lists hold their images at their sizes, and every cursor and icon is loaded from
// the program's own resources; all of them are freed.
TEST_F(GlobalStateTest, ThePicturesOfTheProgramsResources) {
  struct Case {
    UINT bitmap;
    int cx, cy, count;
  } lists[] = {{242, 12, 12, 11}, {243, 12, 12, 6}, {244, 16, 16, 13}, {250, 64, 70, 7},
               {251, 7, 21, 9},   {252, 20, 20, 4}, {253, 30, 15, 4},  {269, 6, 7, 6},
               {270, 16, 16, 36}, {271, 12, 12, 12}, {272, 60, 18, 3}};
  ASSERT_EQ(InitGlobalData(), 1);
  for (const Case& c : lists) {
    HIMAGELIST h = GetGlobalImageList(c.bitmap);
    ASSERT_NE(h, nullptr) << c.bitmap;
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(h, &cx, &cy)) << c.bitmap;
    EXPECT_EQ(cx, c.cx) << c.bitmap;
    EXPECT_EQ(cy, c.cy) << c.bitmap;
    EXPECT_EQ(ImageList_GetImageCount(h), c.count) << c.bitmap;
  }
  // The 242 strip is masked by pure green: its corners are transparent, its middles are not.
  QImage first = QelImageListImage(GetGlobalImageList(242), 0);
  EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(first.pixel(6, 6)), 255);
  const UINT cursors[] = {134, 361, 471, 362, 451, 453, 819, 463,
                          470, 4004, 407, 473, 474, 493, 516, 517};
  for (UINT id : cursors) EXPECT_NE(GetGlobalCursor(id), nullptr) << id;
  const UINT icons[] = {475, 476, 480, 481, 477, 478, 482, 483, 485, 486, 487, 488, 479, 484,
                        536, 537, 576, 577, 578, 579, 639, 652, 9108, 9158, 9159, 9160, 666,
                        9106, 9107, 9105, 730, 9112, 731, 9113, 9114, 9115, 9116, 9117, 9162,
                        9167, 9168, 1024};
  for (UINT id : icons) EXPECT_NE(GetGlobalIcon(id), nullptr) << id;
  EXPECT_EQ(GetGlobalCursor(128), nullptr);   // not one of the program's cursors
  HICON icon = GetGlobalIcon(475);
  FreeGlobalData();
  EXPECT_EQ(GetGlobalImageList(242), nullptr);
  EXPECT_EQ(GetGlobalIcon(475), nullptr);
  EXPECT_FALSE(DestroyIcon(icon));   // already destroyed
}

TEST_F(GlobalStateTest, FolderMessagesBelongToTheirFolder) {
  char name[300];
  BuildFolderMessageName("C:\\A\\", "Query_Account", name, sizeof name);
  EXPECT_STREQ(name, "C: A Query_Account");

  RegisterProgramMessages("C:\\A\\");
  UINT first = g_uQueryAccountMsg;
  EXPECT_GE(first, 0xC000u);
  EXPECT_EQ(first, RegisterWindowMessageA("C: A Query_Account"));
  RegisterProgramMessages("C:\\A\\");
  EXPECT_EQ(g_uQueryAccountMsg, first);
  RegisterProgramMessages("C:\\B\\");
  EXPECT_NE(g_uQueryAccountMsg, first);
  EXPECT_NE(g_uCloseClientMsg, g_uCloseAllClientMsg);
  EXPECT_EQ(g_uCloseAllClientMsg, RegisterWindowMessageA("_CLOSECLIENT"));
  // The five of the program's load are registered before any code runs.
  EXPECT_EQ(g_uSendMineMsg, RegisterWindowMessageA("SendMineMessage"));
  EXPECT_NE(g_uGGCjzxTitleOKMsg, 0u);
}

TEST_F(GlobalStateTest, GlobalTextsHoldTheirInitialValues) {
  EXPECT_STREQ(g_strJcbName, "Qel集成版");
  EXPECT_STREQ(g_strTitle, "Qel证券分析交易系统");
  EXPECT_STREQ(g_strF11GgPage, "gg_zxts_sql");
  EXPECT_STREQ(g_strComViewCode, "601398");
  EXPECT_STREQ(g_strWebViewCode, "");
}

}  // namespace
