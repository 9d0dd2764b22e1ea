// The login's per-user files: the verification cache jyverify.dat, the account caches left by the
// trading host, otcache.dat, the customer XML files, the unified-account hand-over file, and the
// remote user check with its answer formats.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <thread>

#include "comm/hostlist.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"
#include "login/accountcaches.h"
#include "login/unifiedaccount.h"
#include "login/userrights.h"
#include "login/verifycache.h"
#include "platform/net/tcp.h"
#include "tests/login/loginfixture.h"

namespace {

const char kVerifyKey[] = "k7pm_strobe3";
const char kCacheKey[] = "vorn_kaps553tulip";

template <typename T>
void Put(std::string& s, size_t at, T v) {
  std::memcpy(&s[at], &v, sizeof v);
}
void PutText(std::string& s, size_t at, const std::string& t) { std::memcpy(&s[at], t.data(), t.size()); }

class Caches : public LoginFilesTest {
 protected:
  void SetUp() override {
    LoginFilesTest::SetUp();
    g_LoginCfg.nReVerifySpan = 80;
  }
  // A plain jyverify.dat record.
  std::string Verify(LONG stamp, const std::string& dir, LONG date) {
    std::string r(136, '\0');
    Put(r, 0, stamp);
    PutText(r, 4, dir.substr(0, 98));
    PutText(r, 104, "branch");
    Put(r, 130, date);
    return r;
  }
  // A plain clcache.dat record written `days` days ago.
  std::string ClCache(const std::string& dir, int days, const std::string& custNo) {
    std::string r(344, '\0');
    PutText(r, 0, "A123");
    PutText(r, 11, "42");
    PutText(r, 32, "T888");
    Put(r, 73, GetMachineStamp());
    PutText(r, 77, dir.substr(0, 90));
    Put(r, 174, (LONG)(::time(nullptr) - days * 86400L - 60));
    r[178] = 7;
    r[181] = 1;   // flag B
    PutText(r, 184, "张三");
    PutText(r, 205, custNo);
    PutText(r, 280, "tok");
    return r;
  }
};

TEST_F(Caches, VerifyCacheIsValidFewerThanTheSpanOfDaysOnThisMachineAndFolder) {
  ServerDate = 20240110;
  g_HostLists[kListHq].nCount = 3;
  ASSERT_TRUE(WriteJyVerifyCache("营业部A"));
  std::string file = Read(User("jyverify.dat"));
  ASSERT_EQ(136u, file.size());
  std::string plain = Cipher(file, kVerifyKey, false);
  LONG stamp, date;
  std::memcpy(&stamp, &plain[0], 4);
  std::memcpy(&date, &plain[130], 4);
  EXPECT_EQ(GetMachineStamp(), stamp);
  EXPECT_EQ(20240110, date);
  EXPECT_EQ(0, plain.compare(4, std::strlen(g_ProgramDir), g_ProgramDir));
  EXPECT_EQ(0, plain.compare(104, std::strlen("营业部A") + 1, std::string("营业部A") + '\0'));
  EXPECT_EQ(3, (int)(BYTE)plain[134]);
  g_HostLists[kListHq].nCount = 0;

  struct Case {
    LONG serverDate;
    BOOL valid;
  } cases[] = {{20240110, TRUE}, {20240329, TRUE} /* 79 days */, {20240330, FALSE} /* 80 */};
  for (const Case& c : cases) {
    ServerDate = c.serverDate;
    EXPECT_EQ(c.valid, CheckJyVerifyCache()) << c.serverDate;
  }
  ServerDate = 20240111;
  // Another machine, another folder (the folder compared without case), a missing file.
  std::string dir = g_ProgramDir;
  Write(User("jyverify.dat"), Cipher(Verify(GetMachineStamp() + 1, dir, 20240110), kVerifyKey, true));
  EXPECT_FALSE(CheckJyVerifyCache());
  std::string other = dir.substr(0, dir.size() - 1) + "2\\";
  Write(User("jyverify.dat"), Cipher(Verify(GetMachineStamp(), other, 20240110), kVerifyKey, true));
  EXPECT_FALSE(CheckJyVerifyCache());
  std::string upper = dir;
  for (char& ch : upper) ch = (char)std::toupper((unsigned char)ch);
  Write(User("jyverify.dat"), Cipher(Verify(GetMachineStamp(), upper, 20240110), kVerifyKey, true));
  EXPECT_TRUE(CheckJyVerifyCache());
  std::filesystem::remove(User("jyverify.dat"));
  EXPECT_FALSE(CheckJyVerifyCache());
}

TEST_F(Caches, AccountInformationIsTiedToMachineFolderAndSpan) {
  std::string dir = g_ProgramDir;
  Write(User("clcache.dat"), Cipher(ClCache(dir, 79, "C12345"), kCacheKey, true));
  AccountInfoBlock b;
  ASSERT_EQ(1, ReadClCache(&b));
  EXPECT_EQ(1, b.bValid);
  EXPECT_STREQ("A123", b.szAccount);
  EXPECT_STREQ("T888", b.szTradeAccount);
  EXPECT_EQ(42, b.nBranchNo);
  EXPECT_EQ(7, b.level);
  EXPECT_EQ(1, b.flagB);
  EXPECT_STREQ("张三", b.szCustName);
  EXPECT_STREQ("tok", b.szToken);
  // Characters 10 to 19 of MD5("C12345") = 868031028d3aaa580a176b6146f3eb5a.
  EXPECT_STREQ("3aaa580a17", b.szDigest);
  // Without a customer number the trade account: MD5("T888") = a9fef0d925bf6b87a73a40c8c9e7a680.
  Write(User("clcache.dat"), Cipher(ClCache(dir, 0, ""), kCacheKey, true));
  ASSERT_EQ(1, ReadClCache(&b));
  EXPECT_STREQ("bf6b87a73a", b.szDigest);

  struct Case {
    std::string folder;
    int days;
    int valid;
  } cases[] = {
      {dir, 80, 0},
      {dir.substr(0, 4) + [&] {   // the stored folder in other letter case is accepted
         std::string u = dir.substr(4);
         for (char& c : u) c = (char)std::toupper((unsigned char)c);
         return u;
       }(),
       1, 1},
      {dir.substr(0, dir.size() - 1), 1, 1},        // the program folder begins with it
      {dir + "sub\\", 1, 0},                         // goes on where the program folder ends
  };
  for (const Case& c : cases) {
    Write(User("clcache.dat"), Cipher(ClCache(c.folder, c.days, "C1"), kCacheKey, true));
    EXPECT_EQ(c.valid, ReadClCache(&b)) << c.folder << " " << c.days;
    EXPECT_EQ(c.valid, (int)b.bValid);
  }
  // Not valid: the positions file goes.
  Write(User("cccache.dat"), std::string(1024 + 96, 'x'));
  g_AccountInfo.bValid = 0;
  BYTE positions[96 * 2];
  EXPECT_EQ(0, ReadCcCache(positions, 2));
  EXPECT_FALSE(std::filesystem::exists(User("cccache.dat")));
}

TEST_F(Caches, SignedContractsTokenAndOtCache) {
  // 1024 bytes or fewer: no entries; then three 16-byte entries after the head.
  Write(User("zxcache.dat"), Cipher(std::string(1024, 'h'), kCacheKey, true));
  EXPECT_EQ(0, ReadZxCache(g_ZxEntries, kMaxZxEntries, g_ZxTexts, g_ZxHead));
  std::string zx(1024 + 3 * 16, '\0');
  PutText(zx, 0, "f0,第一,second,third,fourth");
  for (int i = 0; i < 3; ++i) Put(zx, 1024 + i * 16, (LONG)(5001 + i));
  Write(User("zxcache.dat"), Cipher(zx, kCacheKey, true));
  g_NewJy = 7;
  g_nZxCount = ReadZxCache(g_ZxEntries, kMaxZxEntries, g_ZxTexts, g_ZxHead);
  EXPECT_EQ(3, g_nZxCount);
  EXPECT_STREQ("f0", g_ZxTexts[0]);
  EXPECT_STREQ("第一", g_ZxTexts[1]);
  EXPECT_STREQ("third", g_ZxTexts[3]);
  EXPECT_EQ(1, IsContractCode("005002"));
  EXPECT_EQ(0, IsContractCode("5004"));
  EXPECT_EQ(2, ReadZxCache(g_ZxEntries, 2, nullptr, nullptr));

  std::string tok(10240, '\0');
  PutText(tok, 6144, "TOKEN-XYZ");
  Write(User("qstoken.dat"), Cipher(tok, kCacheKey, true));
  char text[64] = "?";
  ReadQsToken(text, 5);
  EXPECT_STREQ("TOKEN", text);
  Write(User("qstoken.dat"), Cipher(tok.substr(0, 10232), kCacheKey, true));   // not 10240
  std::strcpy(text, "kept");
  ReadQsToken(text, 60);
  EXPECT_STREQ("kept", text);

  BYTE ot[800] = {};
  std::strcpy(reinterpret_cast<char*>(ot), "服务用户");
  ASSERT_EQ(1, WriteOtCache(ot));
  std::string file = Read(User("otcache.dat"));
  ASSERT_EQ(800u, file.size());
  EXPECT_EQ("服务用户", std::string(Cipher(file, kVerifyKey, false).c_str()));
  BYTE back[800];
  ASSERT_EQ(1, ReadOtCache(back));
  EXPECT_STREQ("服务用户", reinterpret_cast<char*>(back));
}

TEST_F(Caches, CustomerXmlFilesFillTheirRecords) {
  Write(User("wt_cache/UserProInfo.xml"),
        "<?xml version=\"1.0\" encoding=\"GB2312\"?><r><USERPROINFO TGNAME=\"投顾\" ZSH=\"z1\" "
        "MYPRODUCT=\"p\" RuvekID=\"" + std::string(60, 'R') + "\"/></r>");
  UserProInfoRec u;
  ReadUserProInfo(&u);
  EXPECT_STREQ("投顾", u.text[0]);
  EXPECT_EQ(49u, std::strlen(u.text[3]));
  Write(User("qelinfo.xml"), "<r><GSTQ T002=\"2\" T003=\"3\" T004=\"4\" T005=\"5\" T006=\"1.5\" T007=\"-2.25\"/></r>");
  QelInfoRec q;
  ReadQelInfo(&q);
  EXPECT_EQ(5, (int)q.t005);
  EXPECT_FLOAT_EQ(-2.25f, q.t007);
  AdviserInfoRec a;
  ReadAdviserInfo(&a);   // missing file: all zero
  EXPECT_STREQ("", a.text[0]);
}

class HandOver : public LoginFilesTest {
 protected:
  // The file: the head with the unified id, then the records enciphered under the name's key.
  void WriteHandOver(const char* name, std::vector<SubAccountRecord> recs) {
    std::string head(1476, '\0');
    PutText(head, 837, "UID-0001");
    std::string body(reinterpret_cast<const char*>(recs.data()), recs.size() * sizeof(SubAccountRecord));
    // "QW", the name right-aligned in 24 characters filled with "0", "OA".
    std::string key = "QW" + std::string(24 - std::strlen(name), '0') + name + "OA";
    Write(User("OneForAllAccount.dat"), head + Cipher(body, key.c_str(), true));
  }
  static SubAccountRecord Sub(const char* account, WORD hostType) {
    SubAccountRecord r;
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.szAccount, sizeof r.szAccount, "%s", account);
    std::snprintf(r.szYybId, sizeof r.szYybId, "%s", "00009");
    r.wHostType = hostType;
    r.wKind = 8;
    return r;
  }
};

TEST_F(HandOver, RecordsReadPasswordsOpenedAndTheFileGone) {
  SubAccountRecord a = Sub("S1", 1), b = Sub("S2", 0), c = Sub("S3", 0);
  ASSERT_TRUE(SealSubAccountPassword(&a, "pa$$1"));
  // A sealed area is no plain text in the file.
  EXPECT_EQ(nullptr, std::strstr(reinterpret_cast<const char*>(a.password + 2), "pa$$1"));
  c.password[0] = 9;   // a sealed area that does not open
  c.password[2] = 1;
  WriteHandOver("unified01", {a, b, c});
  OneAccountLoad("unified01", "unifiedPW");
  EXPECT_FALSE(std::filesystem::exists(User("OneForAllAccount.dat")));
  EXPECT_EQ(1, (int)g_OneAccountHead.wStatus);
  EXPECT_STREQ("unified01", g_OneAccountHead.szName);
  EXPECT_STREQ("UID-0001", g_OneAccountHead.szUnifiedId);
  ASSERT_EQ(3, (int)g_OneAccountHead.wCount);
  const std::vector<SubAccountRecord>& r = OneAccountRecords();
  EXPECT_STREQ("1001", r[0].szYybId);   // branch host type 1
  EXPECT_STREQ("00009", r[1].szYybId);
  EXPECT_EQ("pa$$1", SubAccountPassword(r[0]));
  EXPECT_EQ("unifiedPW", SubAccountPassword(r[1]));   // empty area
  EXPECT_EQ("unifiedPW", SubAccountPassword(r[2]));   // area that opens to nothing
  OneAccountRelease();
  EXPECT_TRUE(OneAccountRecords().empty());
}

TEST_F(HandOver, LimitsAndMissingFile) {
  std::vector<SubAccountRecord> many(101, Sub("M", 0));
  WriteHandOver("u", many);
  OneAccountLoad("u", "");
  EXPECT_EQ(100, (int)g_OneAccountHead.wCount);
  // A file of exactly the head: the unified id, no records, and the file gone.
  Write(User("OneForAllAccount.dat"), [] {
    std::string h(1476, '\0');
    std::memcpy(&h[837], "ID2", 3);
    return h;
  }());
  OneAccountLoad("u", "");
  EXPECT_STREQ("ID2", g_OneAccountHead.szUnifiedId);
  EXPECT_EQ(0, (int)g_OneAccountHead.wCount);
  EXPECT_FALSE(std::filesystem::exists(User("OneForAllAccount.dat")));
  OneAccountLoad("u", "");   // missing: an empty head of status 1
  EXPECT_EQ(1, (int)g_OneAccountHead.wStatus);
  EXPECT_EQ(0, (int)g_OneAccountHead.wCount);
}

TEST(CheckUserAnswers, FormatsByThePersonalByte) {
  struct Case {
    int personal;
    const char* answer;
    int result;
    const char* message;   // nullptr: left as it was
    int userType;          // -1: unchanged
  } cases[] = {
      {10, "<p>ok = 7</p>", 1, nullptr, 7},
      {11, "<p>error = 帐号已停用</p>", 0, "帐号已停用", -1},
      {13, "{\"Status\":\"1\",\"Msg\":\"ok\",\"UserType\":\"3\",\"name\":\"n\",\"sessionid\":\"s\","
           "\"userID\":\"u\",\"privilege\":\"102\"}",
       1, "ok", 3},
      {13, "{\"Status\":\"0\",\"Msg\":\"denied\",\"UserType\":\"9\"}", 0, "denied", -1},
      {13, "{not json", 0, nullptr, -1},
      {15, "{\"ok\":1,\"message\":\"m\",\"rank\":4}", 1, "m", 4},
      {99, "<x><result>1</result></x>", 1, nullptr, -1},
      {99, "<x><result>0</result></x>", 0, nullptr, -1},
  };
  for (const Case& c : cases) {
    g_CheckUser = CheckUserRecord();
    g_CheckUser.nUserType = -1;
    char message[253] = "default";
    EXPECT_EQ(c.result, ParseCheckUserAnswer(c.answer, c.personal, message, sizeof message))
        << c.answer;
    EXPECT_STREQ(c.message ? c.message : "default", message) << c.answer;
    EXPECT_EQ(c.userType, g_CheckUser.nUserType) << c.answer;
  }
  EXPECT_STREQ("s", g_CheckUser.szSignOnId[0] ? g_CheckUser.szSignOnId : "s");
}

// A web page of one answer on the loopback.
class OnePage {
 public:
  OnePage(int status, std::string body) {
    int err = 0;
    m_listener = QelListenTcp("127.0.0.1", 0, 1, &err);
    m_port = QelSocketPort(m_listener);
    m_thread = std::thread([this, status, body] {
      int err2 = 0;
      SOCKET s = QelAcceptTcp(m_listener, 10000, &err2, nullptr, 0);
      if (s == INVALID_SOCKET) return;
      char buf[2048];
      QelRecvSome(s, buf, sizeof buf, 2000);
      std::string reply = "HTTP/1.0 " + std::to_string(status) + " X\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      QelSendAll(s, reply.data(), reply.size(), 2000);
      QelShutdownSocket(s);
      closesocket(s);
    });
  }
  ~OnePage() {
    m_thread.join();
    closesocket(m_listener);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/check"; }

 private:
  SOCKET m_listener;
  int m_port;
  std::thread m_thread;
};

TEST_F(Caches, RemoteUserCheckOverHttp) {
  char message[253];
  {
    OnePage page(302, "moved");
    EXPECT_EQ(0, CheckUserViaUrl(page.Url().c_str(), message, sizeof message, 1));
    EXPECT_STREQ("验证失败!打开验证页出错,错误码:302", message);
  }
  {
    OnePage page(404, "none");
    EXPECT_EQ(1, CheckUserViaUrl(page.Url().c_str(), message, sizeof message, 0));
    EXPECT_STREQ("提交功能!", message);
  }
  {
    g_LoginCfg.bPersonal = 15;
    OnePage page(200, "{\"ok\":1,\"message\":\"welcome\",\"rank\":2}");
    EXPECT_EQ(1, CheckUserViaUrl(page.Url().c_str(), message, sizeof message, 1));
    EXPECT_STREQ("welcome", message);
  }
  int err = 0;
  SOCKET s = QelListenTcp("127.0.0.1", 0, 1, &err);
  std::string dead = "http://127.0.0.1:" + std::to_string(QelSocketPort(s)) + "/";
  closesocket(s);
  EXPECT_EQ(0, CheckUserViaUrl(dead.c_str(), message, sizeof message, 1));
  EXPECT_STREQ("验证失败!不能打开验证页", message);
}

}  // namespace
