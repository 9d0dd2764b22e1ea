// Account kinds and saved accounts: the fixed names, the list built from the trading definition
// and the fixed kinds, the saved-account list and jyzhinfo.dat byte for byte.
#include <cstring>

#include "app/globalstate.h"
#include "login/accountkinds.h"
#include "login/savedaccounts.h"
#include "tests/login/loginfixture.h"

namespace {

const char kJyzhKey[] = "wexa_plondi8gravy";

class Accounts : public LoginFilesTest {
 protected:
  void ETrade(const std::string& body) {
    Write(Prog("eTrade.xml"),
          "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<eTrade broker=\"演示证券\">" + body +
              "</eTrade>");
  }
  // One plain record of jyzhinfo.dat.
  static std::string Record(const char* account, const char* branch, short kind, short branchNo,
                            short secure) {
    std::string r(80, '\0');
    std::memcpy(&r[0], account, std::strlen(account));
    std::memcpy(&r[31], branch, std::strlen(branch));
    std::memcpy(&r[37], &kind, 2);
    std::memcpy(&r[39], &branchNo, 2);
    std::memcpy(&r[41], &secure, 2);
    return r;
  }
  void Login(const char* account, const char* branch, short kind, short branchNo, short secure) {
    std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "%s", account);
    SaveLoginAccount(nullptr, branch, kind, branchNo, secure);
  }
};

TEST_F(Accounts, FixedNamesAndKindPredicates) {
  EXPECT_STREQ("深Ａ股东", GetAccountTypeName(0));
  EXPECT_STREQ("资金帐号", GetAccountTypeName(8));
  EXPECT_STREQ("身份证", GetAccountTypeName(33));
  EXPECT_STREQ("统一账户", GetAccountTypeName(999));
  EXPECT_STREQ("", GetAccountTypeName(7));
  for (short c : {27, 29, 32, 35, 37, 99, 101, 300, 341, 999}) EXPECT_TRUE(IsUserAccountType(c)) << c;
  for (short c : {0, 8, 9, 24, 36, 98, 102}) EXPECT_FALSE(IsUserAccountType(c)) << c;
  for (short c : {37, 101, 300, 310, 311, 320, 330, 331, 340, 341, 999})
    EXPECT_TRUE(IsPlatformAccountType(c)) << c;
  for (short c : {27, 29, 32, 99}) EXPECT_FALSE(IsPlatformAccountType(c)) << c;
}

TEST_F(Accounts, ListFromTheDefinitionWithTheExtraAndFuturesKinds) {
  ETrade("<Kind code=\"9\" name=\"\" branch=\"1\"/><Kind code=\"8\" name=\"资金账户\" branch=\"1\"/>"
         "<Branch id=\"00001\" name=\"总部\" branch=\"1\"/><Branch id=\"00002\" name=\"上海营业部\" branch=\"1\"/>"
         "<Secure index=\"1\" enable=\"1\" name=\"认证密码\"/>");
  EmbUiSettings.CanKHHServiceUser = 1;
  EmbUiSettings.CanServiceUser = 1;
  g_CTPWTVersion = 1;
  g_CTPWTFirst = 1;
  std::snprintf(g_QHShortName, sizeof g_QHShortName, "%s", "期货交易");
  UserSettings.Embed_ScSel = 1;
  BuildAccountTypeList(1);
  const WtDefInfo& d = g_WtDef;
  ASSERT_EQ(5, d.nKindCount);
  struct {
    short code;
    const char* name;
  } want[] = {{98, "期货交易"}, {9, "客户号"}, {8, "资金账户"}, {27, "客户号(行情)"}, {29, "用户名"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(want[i].code, d.Kinds[i].nCode) << i;
    EXPECT_STREQ(want[i].name, d.Kinds[i].szName) << i;
  }
  EXPECT_EQ(5, d.Kinds[0].nBranchNo);
  // The selected index keeps its position, not its entry.
  EXPECT_EQ(1, UserSettings.Embed_ScSel);
  EXPECT_EQ(9, GetCurAccountType());
  EXPECT_STREQ("演示证券", g_szBrokerName);
  EXPECT_STREQ("认证密码", g_szVerifyKindName[1]);
  EXPECT_EQ(1, d.bExtraSecure);
  EXPECT_EQ(1, FindAccountType(9));
  EXPECT_EQ(2, FindAccountTypeByNo(8, 1));
  EXPECT_EQ(-1, FindAccountTypeByNo(8, 2));
  EXPECT_EQ(1, FindDefaultAccountType());
  g_NewJy = 7;
  EXPECT_EQ(2, FindDefaultAccountType());
  EXPECT_EQ(1, FindYybById("00002"));
  EXPECT_EQ(0, FindYybById("99999"));
  EXPECT_STREQ("上海营业部", GetYybNameById("00002"));

  // Without eTrade.xml only the futures kind is added; a selection beyond the list goes to 0.
  std::filesystem::remove(Prog("eTrade.xml"));
  g_CTPWTFirst = 0;
  UserSettings.Embed_ScSel = 3;
  BuildAccountTypeList(1);
  ASSERT_EQ(1, g_WtDef.nKindCount);
  EXPECT_EQ(98, g_WtDef.Kinds[0].nCode);
  EXPECT_EQ(0, UserSettings.Embed_ScSel);
  EXPECT_EQ(0, g_WtDef.bExtraSecure);
}

// The program folder ships the definition the login window's method list is built from: the
// funds account and the customer number of the trading host, at the head office.
TEST_F(Accounts, TheShippedDefinitionGivesTheLoginMethods) {
  std::filesystem::copy_file(QEL_PROGRAM_DIR "/eTrade.xml", Prog("eTrade.xml"),
                             std::filesystem::copy_options::overwrite_existing);
  BuildAccountTypeList(0);
  ASSERT_EQ(2, g_WtDef.nKindCount);
  EXPECT_EQ(8, g_WtDef.Kinds[0].nCode);
  EXPECT_STREQ("资金帐号", g_WtDef.Kinds[0].szName);
  EXPECT_EQ(9, g_WtDef.Kinds[1].nCode);
  EXPECT_STREQ("客户号", g_WtDef.Kinds[1].szName);
  EXPECT_STREQ("总部", GetYybNameById("00001"));
}

TEST_F(Accounts, SavedListKeepsSixtyNewestFirstAndUpdatesInPlace) {
  BuildAccountTypeList(0);
  for (int i = 0; i < 61; ++i) {
    char account[16];
    std::snprintf(account, sizeof account, "acc%02d", i);
    Login(account, "00001", 8, 1, 0);
  }
  ASSERT_EQ(60, g_nSavedZhCount);
  EXPECT_STREQ("acc60", g_SavedZh[0].szAccount);
  EXPECT_STREQ("acc01", g_SavedZh[59].szAccount);   // acc00 dropped out
  // The same account and branch again: updated where it stands.
  Login("acc30", "00001", 9, 2, 3);
  EXPECT_EQ(60, g_nSavedZhCount);
  EXPECT_STREQ("acc30", g_SavedZh[30].szAccount);
  EXPECT_EQ(9, (int)g_SavedZh[30].nKind);
  EXPECT_EQ(3, (int)g_SavedZh[30].nSecureIdx);
  EXPECT_EQ(30, UserSettings.Embed_SaveZhPos);
  // The futures kind keeps no branch; an account of 30 characters stays whole, a longer one is cut.
  Login("012345678901234567890123456789", "00001", 98, 5, 0);
  EXPECT_STREQ("012345678901234567890123456789", g_SavedZh[0].szAccount);
  EXPECT_STREQ("", g_SavedZh[0].szYybId);
  std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "%s", "0123456789012345678901234567890123");
  EXPECT_STREQ("012345678901234567890123456789", g_szCurAccount);
}

TEST_F(Accounts, FileIsTheEnciphered80ByteRecordsAndReadsBack) {
  ETrade("<Kind code=\"8\" name=\"资金帐号\" branch=\"1\"/>");
  BuildAccountTypeList(0);
  Login("10001", "00001", 8, 1, 2);
  Login("10002", "00002", 8, 1, -1);
  ASSERT_TRUE(WriteJyzhInfo());
  std::string file = Read(User("jyzhinfo.dat"));
  ASSERT_EQ(160u, file.size());
  std::string plain = Cipher(file, kJyzhKey, false);
  EXPECT_EQ(Record("10002", "00002", 8, 1, -1), plain.substr(0, 80));
  EXPECT_EQ(Record("10001", "00001", 8, 1, 2), plain.substr(80, 80));
  std::memset(g_SavedZh, 0, sizeof g_SavedZh);
  g_nSavedZhCount = 0;
  EXPECT_EQ(2, ReadJyzhInfo());
  EXPECT_STREQ("10002", g_SavedZh[0].szAccount);
  EXPECT_STREQ("10002(资金帐号)", FormatSavedAccount(0));
  // An empty list leaves an empty file.
  g_nSavedZhCount = 0;
  ASSERT_TRUE(WriteJyzhInfo());
  EXPECT_EQ(0u, Read(User("jyzhinfo.dat")).size());
}

TEST_F(Accounts, ReadingTakesSixtyRecordsAndClearsADamagedFile) {
  std::string plain;
  for (int i = 0; i < 61; ++i) plain += Record(("a" + std::to_string(i)).c_str(), "00001", 8, 1, 0);
  Write(User("jyzhinfo.dat"), Cipher(plain, kJyzhKey, true));
  EXPECT_EQ(60, ReadJyzhInfo());
  EXPECT_STREQ("a59", g_SavedZh[59].szAccount);
  EXPECT_TRUE(m_boxes.empty());
  // A security-method index of 101 makes the whole file damaged.
  plain = Record("a0", "00001", 8, 1, 0) + Record("a1", "00001", 8, 1, 101);
  Write(User("jyzhinfo.dat"), Cipher(plain, kJyzhKey, true));
  std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "%s", "a0");
  EXPECT_EQ(0, ReadJyzhInfo());
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ("帐号存盘文件损坏,系统自动清理!", m_boxes[0]);
  EXPECT_EQ(0, g_nSavedZhCount);
  EXPECT_STREQ("", g_szCurAccount);
  EXPECT_FALSE(std::filesystem::exists(User("jyzhinfo.dat")));
  // A first record of kind 0 without branch that a later one repeats is dropped.
  plain = Record("a5", "", 0, 0, 0) + Record("b", "00001", 8, 1, 0) + Record("a5", "00002", 8, 1, 0);
  Write(User("jyzhinfo.dat"), Cipher(plain, kJyzhKey, true));
  EXPECT_EQ(2, ReadJyzhInfo());
  EXPECT_STREQ("b", g_SavedZh[0].szAccount);
  EXPECT_EQ(1, UserSettings.Embed_SaveZhPos);
}

}  // namespace
