// User rights and the small rules of the login: the rights letters, the reconnect burst, the
// denial texts, the security helpers, the advanced-quote account, the account-name kinds, the
// picture code, and the skin layout.
#include <cstring>
#include <set>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/manifest.h"
#include "app/predicates.h"
#include "app/embui.h"
#include "app/rightsrecord.h"
#include "app/util/registry.h"
#include "comm/configreaders.h"
#include "login/l2account.h"
#include "login/logoskin.h"
#include "login/tradelogin.h"
#include "login/userrights.h"
#include "platform/sys/profile.h"
#include "records/stockrecs.h"
#include "tests/login/loginfixture.h"

namespace {

class Rights : public LoginFilesTest {};

TEST_F(Rights, LettersSetTheRightsRecord) {
  struct Case {
    int hkEdition;
    const char* letters;
    int result;
    int a, b, hk, hkExtra, s;
  } cases[] = {
      {0, "C", 1, 1, 1, 0, 0, 0},
      {0, "AS", 1, 1, 0, 0, 0, 1},
      {0, "B", 1, 0, 1, 0, 0, 0},
      {0, "", 0, 0, 0, 0, 0, 0},
      {1, "HP", 1, 0, 0, 1, 1, 0},
      {1, "P", 0, 0, 0, 0, 0, 0},
      {1, "AC", 0, 0, 0, 0, 0, 0},   // a Hong Kong edition answers with the Hong Kong right alone
  };
  for (const Case& c : cases) {
    ResetUserRights();
    g_HKVersion = c.hkEdition;
    std::snprintf(g_szRightLetters, sizeof g_szRightLetters, "%s", c.letters);
    EXPECT_EQ(c.result, ParseRightLetters()) << c.letters;
    const UserRightState& r = g_UserRight;
    EXPECT_EQ(c.a, r.bL2RightA) << c.letters;
    EXPECT_EQ(c.b, r.bL2RightB) << c.letters;
    EXPECT_EQ(c.hk, r.bHKRight) << c.letters;
    EXPECT_EQ(c.hkExtra, r.bHKExtraRight) << c.letters;
    EXPECT_EQ(c.s, r.bRightS) << c.letters;
  }
  // The extra Hong Kong right is not cleared by a later parse; the others are.
  g_HKVersion = 1;
  std::strcpy(g_szRightLetters, "HP");
  ParseRightLetters();
  g_UserRight.bFeatureI = 1;
  std::strcpy(g_szRightLetters, "X");
  ParseRightLetters();
  EXPECT_EQ(1, g_UserRight.bHKExtraRight);
  EXPECT_EQ(0, g_UserRight.bHKRight);
  EXPECT_EQ(0, g_UserRight.bFeatureI);
}

// The topic right of the login answer counts outside the futures edition only.
TEST_F(Rights, TopicRightOutsideTheFuturesEdition) {
  struct Case {
    int right, futures, expected;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {0, 1, 0}};
  for (const Case& c : cases) {
    g_UserRight.bTopicRight = c.right;
    g_QHVersion = c.futures;
    EXPECT_EQ(c.expected, HasTopicRight()) << c.right << c.futures;
  }
  g_UserRight.bTopicRight = 0;
  g_QHVersion = 0;
}

TEST_F(Rights, ReconnectBurstAfterNineWithinTwentySeconds) {
  ResetReconnectBurst();
  for (int i = 0; i < 9; ++i) EXPECT_EQ(0, IsReconnectBurstAt(1000 + i)) << i;
  EXPECT_EQ(1, IsReconnectBurstAt(1009));   // the tenth, 9 s after the first
  EXPECT_EQ(1, IsReconnectBurstAt(1015));
  EXPECT_EQ(0, IsReconnectBurstAt(1030));   // 21 s after the tenth: passes and clears the window
  EXPECT_EQ(0, IsReconnectBurstAt(1031));
}

TEST_F(Rights, AFeatureInUseWithoutItsLetterIsRefused) {
  struct Case {
    int featureE, featureI, switchI;
    const char* letters;
    bool refused;
  } cases[] = {
      {0, 0, 0, "", false},    {1, 0, 0, "ABC", true},  {1, 0, 0, "AE", false},
      {0, 1, 1, "E", true},    {0, 1, 1, "IE", false},  {0, 1, 0, "", false},   // I needs its switch
      {1, 1, 1, "I", true},    {1, 1, 1, "EI", false},
  };
  for (const Case& c : cases) {
    ResetUserRights();
    g_UserRight.bFeatureE = c.featureE;
    g_UserRight.bFeatureI = c.featureI;
    g_bCheckRightI = c.switchI;
    std::snprintf(g_szRightLetters, sizeof g_szRightLetters, "%s", c.letters);
    EXPECT_EQ(c.refused, CheckUserRightLetters()) << c.featureE << c.featureI << c.letters;
  }
  g_bCheckRightI = 0;
  g_szRightLetters[0] = 0;
  ResetUserRights();
}

TEST_F(Rights, DenialTextsHelpersAndPalette) {
  EXPECT_STREQ("版本设置，不支持此功能！", GetRightsDenyText(1003));
  EXPECT_STREQ("您尚未登录交易，请登录交易后查看资讯产品。", GetRightsDenyText(1015));
  EXPECT_STREQ("", GetRightsDenyText(1004));
  EXPECT_EQ(0, std::strncmp(GetRightsDenyText(1023), "登录", 4));

  struct Sec {
    BYTE market;
    const char* code;
    int tick;
    int f10;
  } secs[] = {
      {0, "000001", 1, 1}, {0, "159915", 1, 0}, {1, "600000", 1, 1}, {0, "131810", 0, 0},
      {1, "999999", 0, 0}, {31, "IF2406", 1, 0},
  };
  for (const Sec& s : secs) {
    StockInfo info{};
    info.nMarket = s.market;
    std::snprintf(info.Code, sizeof info.Code, "%s", s.code);
    EXPECT_EQ(s.tick, HasTickDetail(&info)) << s.code;
    EXPECT_EQ(s.f10, HasF10Graph(&info, 0)) << s.code;
  }
  EXPECT_EQ(0, HasTickDetail(nullptr));
  EXPECT_EQ(RGB(96, 96, 96), GetStatusPaletteColor(1));
  EXPECT_EQ(RGB(255, 0, 0), GetStatusPaletteColor(8));
  EXPECT_EQ(RGB(0, 0, 0), GetStatusPaletteColor(9));

  ASSERT_EQ(1, MakeUserDirs());
  for (const char* d : {"adv_user/py", "edb_user/py", "cwzb_user", "ls_user", "excel_user"})
    EXPECT_TRUE(std::filesystem::is_directory(User(d))) << d;
}

// Outside programs: an order program read from Connect.cfg, or the information or investment
// program's path of user.ini ("*****" is the page's unset path).
TEST_F(Rights, ExternProgramsFromTheSettingsThePageWrites) {
  const int saved = g_nWtPrograms;
  g_nWtPrograms = 0;
  const std::string ini = std::string(g_UserDir) + "user.ini";
  EXPECT_EQ(0, HasExternPrograms());
  WritePrivateProfileStringA("Other", "INFOPATH", "*****", ini.c_str());
  EXPECT_EQ(0, HasExternPrograms());
  WritePrivateProfileStringA("Other", "INVESTPATH", "C:\\invest\\run.exe", ini.c_str());
  EXPECT_EQ(1, HasExternPrograms());
  WritePrivateProfileStringA("Other", "INVESTPATH", "", ini.c_str());
  EXPECT_EQ(0, HasExternPrograms());
  g_nWtPrograms = 1;
  EXPECT_EQ(1, HasExternPrograms());
  g_nWtPrograms = saved;
}

TEST_F(Rights, PackageFunctionsFromTheListOnlyWithItsSwitchAndAStore) {
  std::string many = "<Root><Package ID=\"1\" Funcs=\"";
  for (int i = 0; i < 10005; ++i) many += std::to_string(20000 + i) + ",";
  Write(Prog("Packages.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?><Root>"
                              "<Package ID=\"201\" Funcs=\"105, 107\"/><Other Funcs=\"300\"/>"
                              "<Package ID=\"202\" Funcs=\"108;99999999999999999999,109\"/></Root>");
  LoadManifests();
  EXPECT_EQ(0, HasPackageFunc(105)) << "the switch is off";
  WritePrivateProfileStringA("Other", "ProductPackage", "1", g_ConnectCfg);
  LoadManifests();
  EXPECT_EQ(0, HasPackageFunc(105)) << "no store in this edition";
  EmbUiSettings.SupportFuncStore = 1;
  LoadManifests();
  const struct {
    int id, has;
  } cases[] = {{105, 1}, {107, 1}, {108, 1}, {109, 1}, {106, 0}, {300, 0}, {201, 0}, {-1, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(c.has, HasPackageFunc(c.id)) << c.id;
  // At most 10000 ids are kept; a missing list installs nothing.
  Write(Prog("Packages.xml"), many + "\"/></Root>");
  LoadManifests();
  EXPECT_EQ(kMaxPackageFuncs, g_PackageFuncs.size());
  EXPECT_EQ(1, HasPackageFunc(20000 + 9999));
  EXPECT_EQ(0, HasPackageFunc(20000 + 10000));
  std::filesystem::remove(Prog("Packages.xml"));
  LoadManifests();
  EXPECT_EQ(0, HasPackageFunc(20000));
  EmbUiSettings.SupportFuncStore = 0;
  g_bProductListInUse = 0;
}

// The product predicates take their switches alone while the product list is not in use; with
// the product-package switch on they also need the products, which this edition grants none of,
// except that level-2 quotes in level-2 mode need only the host's offer.
TEST_F(Rights, ProductPredicatesNeedTheirProductsOnlyWithTheProductList) {
  const int kept[] = {g_HasQELF11, g_HasQELF11_ZS, g_bL2RightsFlag, g_bL2Server, g_HasRuvek};
  g_HasQELF11 = g_HasQELF11_ZS = g_bL2RightsFlag = g_bL2Server = g_HasRuvek = 1;
  const auto keptSh = g_PredInputs.bShL2Right, keptSz = g_PredInputs.bSzL2Right;
  g_PredInputs.bShL2Right = g_PredInputs.bSzL2Right = 0;
  auto all = [] {
    return std::vector<int>{HasRight104(), HasRight105(), HasRight106(), HasRight107(), HasL2Quote()};
  };
  LoadManifests();
  EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 1}), all());
  WritePrivateProfileStringA("Other", "ProductPackage", "1", g_ConnectCfg);
  LoadManifests();
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0}), all());
  g_PredInputs.bShL2Right = 1;   // level-2 mode
  EXPECT_EQ(1, HasL2Quote());
  g_bL2Server = 0;
  EXPECT_EQ(0, HasL2Quote());
  WritePrivateProfileStringA("Other", "ProductPackage", "0", g_ConnectCfg);
  LoadManifests();
  g_HasQELF11 = g_HasQELF11_ZS = g_bL2RightsFlag = g_HasRuvek = 0;
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0}), all());
  g_HasQELF11 = kept[0];
  g_HasQELF11_ZS = kept[1];
  g_bL2RightsFlag = kept[2];
  g_bL2Server = kept[3];
  g_HasRuvek = kept[4];
  g_PredInputs.bShL2Right = keptSh;
  g_PredInputs.bSzL2Right = keptSz;
}

TEST_F(Rights, AdvancedQuoteAccountFromItsSources) {
  ASSERT_TRUE(SaveL2Settings("l2user", "l2pass", 2));
  std::string ini = Read(User("user.ini"));
  EXPECT_NE(std::string::npos, ini.find("L2UserName=l2user"));
  EXPECT_EQ(std::string::npos, ini.find("l2pass"));   // the password is in the protected store
  CString user, pass;
  int type = -1;
  GetL2Account(user, pass, type);
  EXPECT_STREQ("l2user", user);
  EXPECT_STREQ("l2pass", pass);
  EXPECT_EQ(2, type);
  g_MustQelLevel2 = 1;
  GetL2Account(user, pass, type);
  EXPECT_EQ(1, type);
  g_MustQelLevel2 = 0;
  std::snprintf(EmbUiSettings.SpecUserPassword, sizeof EmbUiSettings.SpecUserPassword, "%s",
                "built|in");
  GetL2Account(user, pass, type);
  EXPECT_STREQ("built", user);
  EXPECT_STREQ("in", pass);
  EXPECT_EQ(1, type);
  std::snprintf(g_szExternL2User, sizeof g_szExternL2User, "%s", "ext");
  std::snprintf(g_szExternL2Pass, sizeof g_szExternL2Pass, "%s", "xp");
  GetL2Account(user, pass, type);
  EXPECT_STREQ("ext", user);
  EXPECT_EQ(1, type);
  g_szExternL2User[0] = g_szExternL2Pass[0] = 0;
  EmbUiSettings.SpecUserPassword[0] = 0;
  // Type 0 without a logged-in trading host keeps type 0.
  ASSERT_TRUE(SaveL2Settings("", "", 0));
  GetL2Account(user, pass, type);
  EXPECT_EQ(0, type);
}

TEST(LoginRules, AccountNameKinds) {
  struct Case {
    const char* text;
    int plain, extended;
  } cases[] = {
      {"13800138000", 34, 340},          {"110101199001011234", 33, 101},
      {"11010119900101123X", 33, 101},   {"110101900101123", 33, 101},
      {"a@b.cn", 32, 341},               {"A10101199001011234", 32, 300},
      {"1380013800", 32, 300},           {"", 32, 300},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.plain, ClassifyAccountText(c.text, FALSE)) << c.text;
    EXPECT_EQ(c.extended, ClassifyAccountText(c.text, TRUE)) << c.text;
  }
}

TEST(LoginRules, PictureCodeHasNoFourAndIsCheckedWhole) {
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    VerifyCode v = MakeVerifyCode();
    for (BYTE d : v.digit) {
      EXPECT_NE(4, d);
      EXPECT_LE(d, 9);
      seen.insert(d);
    }
  }
  // Codes made within the same second differ (no clock seed): every digit but 4 turns up.
  EXPECT_EQ(9u, seen.size());
  VerifyCode v;
  v.digit[0] = 0, v.digit[1] = 1, v.digit[2] = 2, v.digit[3] = 3;
  EXPECT_TRUE(CheckVerifyCode(v, "0123"));
  EXPECT_FALSE(CheckVerifyCode(v, "012"));
  EXPECT_FALSE(CheckVerifyCode(v, "01234"));
  EXPECT_FALSE(CheckVerifyCode(v, "0124"));
}

TEST(LoginRules, SkinLayoutTextAndRectangles) {
  long a[kSkinNumberCount], b[kSkinNumberCount];
  EXPECT_EQ(8, ParseSkinNumbers("1,2,3,4,\r\n 5,\t6, 7 ,8", a));
  EXPECT_EQ(8, ParseSkinNumbers("1,2,3,4,5,6,7,8", b));
  EXPECT_EQ(0, std::memcmp(a, b, sizeof a));
  EXPECT_EQ(0, a[8]);   // missing numbers are 0
  // A layout with rectangles 6 (kind chooser), 7 (branch chooser) and 17 (security field).
  long n[kSkinNumberCount] = {};
  auto set = [&](int no, long l, long t, long w, long h) {
    n[(no - 1) * 4] = l, n[(no - 1) * 4 + 1] = t, n[(no - 1) * 4 + 2] = w, n[(no - 1) * 4 + 3] = h;
  };
  set(6, 10, 20, 100, 22);
  set(7, 120, 20, 80, 22);
  set(17, 60, 200, 100, 20);
  SetEmbUiStartDefaults(EmbUiSettings);
  EmbUiSettings.ProtectZH = 1;
  SkinLayout l;
  BuildSkinLayout(n, false, false, &l);
  EXPECT_EQ(CRect(10, 20, 110, 342), l.rect[kSkinKindChooser]);   // height + 300
  EXPECT_EQ(CRect(10, 20, 200, 342), l.joinedChooser);
  EXPECT_EQ(CRect(61, 201, 159, 219), l.rect[kSkinSecureField]);  // shrunk by 1
  EXPECT_EQ(CRect(163, 201, 219, 219), l.unnamedLabel);           // 4 right, 56 wide
  EXPECT_EQ(CRect(163, 233, 259, 251), l.advancedLink);
  EmbUiSettings.L2Cfg_Shift_left = 10;
  BuildSkinLayout(n, false, false, &l);
  EXPECT_EQ(173, l.advancedLink.left);
  EXPECT_EQ(259, l.advancedLink.right);
  EXPECT_TRUE(l.rect[kSkinOk2].IsRectEmpty());   // no second OK without its switches
  SetEmbUiStartDefaults(EmbUiSettings);
}

}  // namespace
