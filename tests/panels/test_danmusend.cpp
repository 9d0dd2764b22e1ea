// Sending one's own comment: the send button's count, the record's check characters, the
// refusals that send nothing, and a comment sent through the user-communication module to the
// demo's comment host, which numbers it and serves it in its next answer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "comm/hostlist.h"
#include "comm/yarrin/yarrin.h"
#include "extlibs/umbrel/umbrel.h"
#include "panels/bulletfetch.h"
#include "panels/danmusend.h"
#include "quotehost/bullethost.h"
#include "records/stockrecs.h"

namespace {

// Takes a viewer's comment from button label to host and back. The first two tests call plain
// helpers, the refusal test hands SendBulletText a counting module, and the last runs the real
// module and a fetcher against an in-process CBulletHost. What joins them is the 240-byte record:
// SendBulletText fills it, and after a successful send its first four bytes carry the id that came
// back. The last test replaces an entry of the global host list and puts it back on its final
// line.
TEST(DanmuSend, TheButtonCountsTheShownSecuritysComments) {
  // Totals are in bytes at 240 per comment, so 2400 reads as 10. From 100 upwards the space before
  // the number goes, 239760 / 240 = 999 is the last exact figure, and zero or a negative total
  // leaves the bare label.
  const struct {
    LONG total;
    const char* text;
  } cases[] = {{0, "发射弹幕"},     {240, "发射弹幕 1"},    {2400, "发射弹幕 10"},
               {23760, "发射弹幕 99"}, {24000, "发射弹幕100"}, {239760, "发射弹幕999"},
               {240000, "发射弹幕999+"}, {-240, "发射弹幕"}};
  for (const auto& c : cases) EXPECT_EQ(c.text, BulletSendButtonText(BulletCountOfTotal(c.total))) << c.total;
}

TEST(DanmuSend, TheCheckCharactersAreMiddleDigitsOfTheRecordsDigest) {
  // The digest itself against RFC 1321's vectors.
  const struct {
    const char* in;
    const char* md5;
  } vectors[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
                 {"a", "0cc175b9c0f1b6a831c399e269772661"},
                 {"abc", "900150983cd24fb0d6963f7d28e17f72"},
                 {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                 {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                  "57edf4a22be3c955ac49da2e2107b67a"}};
  for (const auto& v : vectors) {
    // 32 hex digits and the terminator.
    char out[33] = {};
    EXPECT_STREQ(v.md5, MD5_Buffer(v.in, (int)std::strlen(v.in), out)) << v.in;
  }
  BYTE rec[240];
  BuildBulletComment(rec, 1, "600000", "tester", "hello", 3, 2, 0x1FF);
  // The id bytes are still zero here, and the digest below is taken over them in that state.
  EXPECT_EQ(0, rec[0] | rec[1] | rec[2] | rec[3]);
  EXPECT_EQ(1, rec[4]);
  EXPECT_STREQ("600000", reinterpret_cast<char*>(rec + 6));
  EXPECT_STREQ("tester", reinterpret_cast<char*>(rec + 37));
  EXPECT_STREQ("hello", reinterpret_cast<char*>(rec + 87));
  EXPECT_EQ(3, rec[228]);
  EXPECT_EQ(2, rec[229]);
  // Byte 232 shows the low eight bits of the 0x1FF passed in.
  EXPECT_EQ(0xFF, rec[232]);
  char digest[33] = {};
  // The digest covers bytes 0 to 235 and stops just before the check characters, so they never
  // enter their own input. Digits 14 to 17 of 32 have 14 digits on either side.
  MD5_Buffer(rec, 236, digest);
  // The four characters run to the end of the record with no terminator, hence the explicit
  // length.
  EXPECT_EQ(std::string(digest + 14, 4), std::string(reinterpret_cast<char*>(rec + 236), 4));
  // Over-long fields are cut to their widths.
  const std::string longText(300, 'x');
  BuildBulletComment(rec, 0, "000001", std::string(80, 'u').c_str(), longText.c_str(), 0, 0, 0);
  // The user field spans bytes 37 to 86, so 80 letters shrink to 49 and a terminator. Bounding
  // strnlen at 50 makes a lost terminator fail the check instead of reading into the text at 87.
  EXPECT_EQ(49u, strnlen(reinterpret_cast<char*>(rec + 37), 50));
  EXPECT_EQ(0, rec[86]);
  EXPECT_EQ(0, rec[227]);
}

// Counts sends and reports success with id 77; the other methods are inert, so no connection is
// opened.
class RecordingModule : public IUserComm {
 public:
  BOOL Init(const char*, const UserCommLoginState*, int) override { return TRUE; }
  void Close() override {}
  void SetProxy(int, int, int, int) override {}
  void SetProduct(const char*, int, int) override {}
  BOOL VerifyUser(const char*, const char*, const char*, int*, char*, size_t, int, int) override { return FALSE; }
  int SendBulletComment(const BYTE*, const char*, LONG* id, int) override {
    ++sent;
    if (id) *id = 77;
    return 1;
  }
  BOOL ConnectHost() override { return FALSE; }
  void Disconnect() override {}
  int ListUserFiles(char*, size_t) override { return -1; }
  int PutFileFirst(const char*, const char*, const char*) override { return 0; }
  int PutFileNext(const char*, const char*, DWORD) override { return 0; }
  int GetFilePart(const char*, const char*, DWORD, DWORD*) override { return 0; }
  const char* GetLastErrorText() override { return ""; }
  int sent = 0;
};

// Each step clears one obstacle and meets the next: login, then the text, then the class of
// security. The last call passes them all.
TEST(DanmuSend, RefusalsSendNothing) {
  StockInfo share{}, index{};
  std::snprintf(share.Code, sizeof share.Code, "600000");
  share.nMarket = 1;
  std::snprintf(index.Code, sizeof index.Code, "000001");
  index.nMarket = 1;
  index.nType = 11;   // an index class
  RecordingModule m;
  BulletSendContext ctx;
  ctx.stock = &share;
  ctx.module = &m;
  ctx.prompt = kBulletPrompt;
  BYTE rec[240];
  BOOL error = FALSE;
  EXPECT_STREQ("请先登录交易,再进行相关操作", SendBulletText(ctx, "hi", rec, &error));
  ctx.tradeLogin = TRUE;
  EXPECT_STREQ("请说点什么呗...", SendBulletText(ctx, "   ", rec, &error));
  // The prompt shown in the empty box counts as no text, just like blanks.
  EXPECT_STREQ("请说点什么呗...", SendBulletText(ctx, kBulletPrompt, rec, &error));
  ctx.breedType = 1;
  ctx.stock = &index;
  EXPECT_STREQ("您已经设置成只显示沪深个股弹幕,故不能发射", SendBulletText(ctx, "hi", rec, &error));
  EXPECT_EQ(0, m.sent);
  // breedType is still 1, so the share passes the same setting that turned the index away.
  ctx.stock = &share;
  EXPECT_EQ(nullptr, SendBulletText(ctx, "  hi  ", rec, &error));
  EXPECT_EQ(1, m.sent);
  LONG id;
  // Copied out because the record is a plain byte buffer with no alignment promise for a LONG.
  std::memcpy(&id, rec, 4);
  EXPECT_EQ(77, id);
  EXPECT_STREQ("hi", reinterpret_cast<char*>(rec + 87));
}

TEST(DanmuSend, ASentCommentComesBackInTheNextPoll) {
  // The host reads this variable through the lambda, so the test moves time on without sleeping.
  long long clock = 1000;
  CBulletHost host(7, [&] { return clock; });
  std::string error;
  // Port 0 lets the system pick a free one; host.Port() then gives the real number for the list
  // entry.
  ASSERT_TRUE(host.Start("127.0.0.1", 0, &error)) << error;
  HostList& coo = g_HostLists[kListCoo];
  const HostList saved = coo;
  coo = HostList{};
  std::snprintf(coo.Hosts[0].Address, sizeof coo.Hosts[0].Address, "127.0.0.1");
  coo.Hosts[0].nPort = static_cast<WORD>(host.Port());
  coo.nCount = 1;

  IUserComm* module = GenUserCommModule();
  StockInfo share{};
  std::snprintf(share.Code, sizeof share.Code, "600000");
  share.nMarket = 1;
  BulletSendContext ctx;
  ctx.stock = &share;
  ctx.tradeLogin = TRUE;
  ctx.module = module;
  ctx.user = "tester";
  ctx.broker = "QEL";
  BYTE rec[240];
  BOOL isError = FALSE;
  ASSERT_EQ(nullptr, SendBulletText(ctx, "我的弹幕", rec, &isError)) << module->GetLastErrorText();
  LONG id;
  std::memcpy(&id, rec, 4);
  EXPECT_EQ(CBulletHost::kAtStart + 1, id);   // after the six seeded ones

  // The next poll holds it, under its id, after the seeded ones.
  BulletCommentList list;
  CBulletFetcher::Hooks hooks;
  hooks.target = [] {
    BulletTarget t;
    t.index = 3;
    t.market = 1;
    std::snprintf(t.code, sizeof t.code, "600000");
    return t;
  };
  hooks.enabled = [] { return TRUE; };
  hooks.hostOnline = [] { return TRUE; };
  hooks.hostChosen = [](int) {};
  hooks.notify = [] {};
  CBulletFetcher f(coo, hooks);
  f.list = &list;
  f.broker = "QEL";
  f.Turn(500000);
  ASSERT_EQ(CBulletHost::kAtStart + 1, list.count);
  // Skips the seeded records, 240 bytes each, to reach the one sent above.
  const char* last = list.comments.data() + (size_t)CBulletHost::kAtStart * kBulletCommentSize;
  LONG got;
  std::memcpy(&got, last, 4);
  EXPECT_EQ(id, got);
  EXPECT_STREQ("我的弹幕", last + 87);
  EXPECT_STREQ("tester", last + 37);
  // The total is in bytes: (6 + 1) * 240 = 1680.
  EXPECT_EQ((CBulletHost::kAtStart + 1) * 240, list.total);
  // A later seeded one follows it.
  clock += CBulletHost::kEverySeconds;
  f.Turn(500000 + 16000);
  // The list holds the newest answer alone, so the count is 1 and not 8.
  ASSERT_EQ(1, list.count);
  std::memcpy(&got, list.comments.data(), 4);
  EXPECT_EQ(id + 1, got);

  // A host that is not there: the module's error, nothing sent.
  host.Stop();
  // The returned text alone does not tell the cases apart, since refusals return text too; isError
  // marks the failure of the module.
  EXPECT_NE(nullptr, SendBulletText(ctx, "again", rec, &isError));
  EXPECT_TRUE(isError);
  DelUserCommModule(module);
  coo = saved;
}

}  // namespace
