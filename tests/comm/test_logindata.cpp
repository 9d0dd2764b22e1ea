// The login's data bodies (round trips and refusals), the quote host's market folder (loading,
// the demo market, file names) and its answers to the data requests, fed to a host session.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/appdirs.h"
#include "comm/gbbqfile.h"
#include "comm/wire/wirebodies.h"
#include "comm/wire/wirecodes.h"
#include "comm/wire/wiredata.h"
#include "comm/wire/wireformat.h"
#include "quotehost/hoststats.h"
#include "quotehost/hostsession.h"
#include "quotehost/marketfolder.h"
#include "platform/sys/files.h"
#include "tests/comm/wiretest.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

using wire::Fault;

// Every strict prefix of a valid body is refused, and so is the body with a byte appended.
template <class Decode>
void ExpectCutsRefused(const std::vector<BYTE>& body, Decode decode) {
  for (size_t n = 0; n < body.size(); ++n) EXPECT_NE(Fault::None, decode(body.data(), n)) << n;
  std::vector<BYTE> longer = body;
  longer.push_back(0);
  EXPECT_NE(Fault::None, decode(longer.data(), longer.size()));
}

TEST(WireData, LoginInformationRoundTripAndChecks) {
  wire::LoginInfoAnswer a;
  a.serverDate = 20240105;
  a.serverTime = 93015;
  a.codeDate[1] = 20240104;
  a.codeTime[1] = 150102;
  a.sessions[0][0] = {570, 690};
  a.sessions[0][1] = {780, 900};
  a.sessions[1][3] = {900, 900};
  a.closedDay = 1;
  a.snapshotTime = 0;
  a.features[2] = wire::kFeat2OneMinute;
  std::vector<BYTE> body;
  wire::EncodeLoginInfoAnswer(a, &body);
  wire::LoginInfoAnswer b;
  ASSERT_EQ(Fault::None, wire::DecodeLoginInfoAnswer(body.data(), body.size(), &b));
  EXPECT_EQ(150102, b.codeTime[1]);
  EXPECT_EQ(780, b.sessions[0][1].open);
  EXPECT_EQ(0, b.snapshotTime);
  EXPECT_EQ(wire::kFeat2OneMinute, b.features[2]);
  ExpectCutsRefused(body, [](const BYTE* p, size_t n) {
    wire::LoginInfoAnswer x;
    return wire::DecodeLoginInfoAnswer(p, n, &x);
  });
  a.sessions[1][0] = {700, 600};   // closes before it opens
  body.clear();
  wire::EncodeLoginInfoAnswer(a, &body);
  EXPECT_NE(Fault::None, wire::DecodeLoginInfoAnswer(body.data(), body.size(), &b));
}

TEST(WireData, TextAnswersRoundTripAndRefuseBadLengths) {
  wire::UserVerifyAnswer v;
  v.level = 2;
  v.newVersion = 6.5f;
  std::snprintf(v.package, sizeof v.package, "update/qelw65.zip");
  v.notice = "新版本";
  std::vector<BYTE> body;
  ASSERT_TRUE(wire::EncodeUserVerifyAnswer(v, &body));
  wire::UserVerifyAnswer v2;
  ASSERT_EQ(Fault::None, wire::DecodeUserVerifyAnswer(body.data(), body.size(), &v2));
  EXPECT_STREQ("update/qelw65.zip", v2.package);
  EXPECT_EQ("新版本", v2.notice);
  ExpectCutsRefused(body, [](const BYTE* p, size_t n) {
    wire::UserVerifyAnswer x;
    return wire::DecodeUserVerifyAnswer(p, n, &x);
  });
  v.notice.assign(wire::kMaxUpdateNotice + 1, 'x');
  EXPECT_FALSE(wire::EncodeUserVerifyAnswer(v, &body));

  std::vector<std::string> msgs = {"a", "", "第三条"};
  body.clear();
  ASSERT_TRUE(wire::EncodeRemoteMsgAnswer(msgs, &body));
  std::vector<std::string> got;
  ASSERT_EQ(Fault::None, wire::DecodeRemoteMsgAnswer(body.data(), body.size(), &got));
  EXPECT_EQ(msgs, got);
  EXPECT_FALSE(wire::EncodeRemoteMsgAnswer(std::vector<std::string>(21, "x"), &body));

  wire::SessionInfoAnswer s;
  std::snprintf(s.hostName, sizeof s.hostName, "主站");
  s.noLimitCodes = "600000,000001";
  body.clear();
  ASSERT_TRUE(wire::EncodeSessionInfoAnswer(s, &body));
  wire::SessionInfoAnswer s2;
  ASSERT_EQ(Fault::None, wire::DecodeSessionInfoAnswer(body.data(), body.size(), &s2));
  EXPECT_EQ("600000,000001", s2.noLimitCodes);
  s.noLimitCodes.assign(101, '1');
  EXPECT_FALSE(wire::EncodeSessionInfoAnswer(s, &body));
  // A list length above 100 on the wire is refused.
  std::vector<BYTE> bad(2 * wire::kHostNameField + 2, 0);
  bad.push_back(101);
  bad.insert(bad.end(), 101, '1');
  bad.push_back(0);
  EXPECT_NE(Fault::None, wire::DecodeSessionInfoAnswer(bad.data(), bad.size(), &s2));
}

TEST(WireData, KeyListsCodePagesBaseAndExRights) {
  std::vector<wire::SecKey> keys(200, Key(1, "600000"));
  std::vector<BYTE> body;
  EXPECT_FALSE(wire::EncodeKeyListRequest(wire::kFuncBaseData, keys.data(), 101, &body));
  ASSERT_TRUE(wire::EncodeKeyListRequest(wire::kFuncExRights, keys.data(), 200, &body));
  EXPECT_EQ(4u + 200 * 7, body.size());
  std::vector<wire::SecKey> got;
  ASSERT_EQ(Fault::None, wire::DecodeKeyListRequest(body.data(), body.size(), wire::kFuncExRights,
                                                    &got));
  EXPECT_STREQ("600000", got[199].code);
  // The same 200 keys are too many for base data; a market above 1 is no key of this host.
  body[0] = (BYTE)wire::kFuncBaseData;
  EXPECT_NE(Fault::None,
            wire::DecodeKeyListRequest(body.data(), body.size(), wire::kFuncBaseData, &got));
  body[0] = (BYTE)wire::kFuncExRights;
  body[4] = 2;
  EXPECT_NE(Fault::None,
            wire::DecodeKeyListRequest(body.data(), body.size(), wire::kFuncExRights, &got));

  wire::CodeTableRec recs[2] = {};
  std::memcpy(recs[1].code, "600000", 6);
  recs[1].gbbqVer = 7;
  body.clear();
  wire::EncodeCodePageAnswer(1, 1000, recs, 2, &body);
  wire::CodePageAnswer page;
  ASSERT_EQ(Fault::None, wire::DecodeCodePageAnswer(body.data(), body.size(), &page));
  EXPECT_EQ(1000u, page.start);
  wire::CodeTableRec second;
  std::memcpy(&second, page.recs + wire::kCodeRecSize, sizeof second);
  EXPECT_EQ(7, (int)second.gbbqVer);
  body.pop_back();
  EXPECT_NE(Fault::None, wire::DecodeCodePageAnswer(body.data(), body.size(), &page));

  wire::BaseRecord b;
  b.key = Key(0, "000001");
  b.version = 3;
  b.figures[28] = 1.5f;
  body.clear();
  ASSERT_TRUE(wire::EncodeBaseAnswer({b, b}, &body));
  EXPECT_EQ(2u + 2 * wire::kBaseRecSize, body.size());
  std::vector<wire::BaseRecord> bases;
  ASSERT_EQ(Fault::None, wire::DecodeBaseAnswer(body.data(), body.size(), &bases));
  EXPECT_FLOAT_EQ(1.5f, bases[1].figures[28]);

  wire::ExRightsEntry e;
  e.key = Key(1, "600010");
  e.events.resize(3);
  e.events[2].date = 20230101;
  e.events[2].f[3] = 2.5f;
  body.clear();
  ASSERT_TRUE(wire::EncodeExRightsAnswer({e}, &body));
  std::vector<wire::ExRightsEntry> ex;
  ASSERT_EQ(Fault::None, wire::DecodeExRightsAnswer(body.data(), body.size(), &ex));
  EXPECT_FLOAT_EQ(2.5f, ex[0].events[2].f[3]);
  ExpectCutsRefused(body, [](const BYTE* p, size_t n) {
    std::vector<wire::ExRightsEntry> x;
    return wire::DecodeExRightsAnswer(p, n, &x);
  });
  // An event count that the body cannot hold is refused before anything is allocated for it.
  body[11] = 0xFF;
  body[12] = 0xFF;
  EXPECT_NE(Fault::None, wire::DecodeExRightsAnswer(body.data(), body.size(), &ex));
}

TEST(WireData, FileRequestsAndAnswers) {
  std::vector<BYTE> body;
  EXPECT_FALSE(wire::EncodeFileInfoRequest(std::string(40, 'a').c_str(), &body));
  ASSERT_TRUE(wire::EncodeFileInfoRequest(std::string(39, 'a').c_str(), &body));
  EXPECT_EQ(42u, body.size());
  std::string name;
  ASSERT_EQ(Fault::None, wire::DecodeFileInfoRequest(body.data(), body.size(), &name));
  EXPECT_EQ(39u, name.size());
  std::memset(body.data() + 2, 'a', 40);   // no NUL left in the field
  EXPECT_NE(Fault::None, wire::DecodeFileInfoRequest(body.data(), body.size(), &name));

  wire::FileChunkRequest q;
  q.name = "xml/morl_qs.xml";
  q.offset = 60000;
  body.clear();
  ASSERT_TRUE(wire::EncodeFileChunkRequest(q, &body));
  EXPECT_EQ(110u, body.size());
  wire::FileChunkRequest q2;
  ASSERT_EQ(Fault::None, wire::DecodeFileChunkRequest(body.data(), body.size(), &q2));
  EXPECT_EQ(60000, q2.offset);
  EXPECT_EQ(30000, q2.chunkSize);

  wire::FileInfoAnswer fi;
  fi.length = 70000;
  fi.md5Flag = 1;
  std::snprintf(fi.md5, sizeof fi.md5, "%s", "0123456789abcdef0123456789abcdef");
  body.clear();
  wire::EncodeFileInfoAnswer(fi, &body);
  wire::FileInfoAnswer fi2;
  ASSERT_EQ(Fault::None, wire::DecodeFileInfoAnswer(body.data(), body.size(), &fi2));
  EXPECT_STREQ(fi.md5, fi2.md5);
  body[5] = 'G';   // not a hexadecimal digit
  EXPECT_NE(Fault::None, wire::DecodeFileInfoAnswer(body.data(), body.size(), &fi2));

  std::vector<BYTE> chunk(30001, 7);
  body.clear();
  wire::EncodeFileChunkAnswer(0, chunk.data(), chunk.size(), &body);
  LONG offset;
  const BYTE* data;
  size_t len;
  EXPECT_NE(Fault::None, wire::DecodeFileChunkAnswer(body.data(), body.size(), &offset, &data, &len));
  body.clear();
  wire::EncodeFileChunkAnswer(5, chunk.data(), 0, &body);
  ASSERT_EQ(Fault::None, wire::DecodeFileChunkAnswer(body.data(), body.size(), &offset, &data, &len));
  EXPECT_EQ(0u, len);
}

TEST(GbbqFile, AnAnswerReplacesItsSecuritiesAndKeepsTheOthers) {
  const std::string tmpl = MakeTestRoot("gbbq");
  ASSERT_FALSE(tmpl.empty());
  std::string root = tmpl;
  fs::create_directories(root + "/hq_cache");
  std::snprintf(g_UserDir, sizeof g_UserDir, "%s\\", QelSystemPath(root).c_str());
  auto rec = [](BYTE market, const char* code, LONG date, float f1) {
    GbbqRecord r;
    std::memset(&r, 0, sizeof r);
    r.nMarket = market;
    std::memcpy(r.Code, code, 6);
    r.lDate = date;
    r.nCategory = 1;
    r.f1 = f1;
    return r;
  };
  ASSERT_TRUE(WriteGbbqFile({rec(0, "000001", 20200101, 1), rec(1, "600000", 20210101, 2),
                             rec(0, "000001", 20210101, 3)}));
  // On disk the first 24 bytes of a record are not the record.
  std::ifstream raw(root + "/hq_cache/gbbq", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(raw)), {});
  ASSERT_EQ(4u + 3 * 29, bytes.size());
  EXPECT_NE(0, std::memcmp(bytes.data() + 5, "000001", 6));

  wire::ExRightsEntry e;
  e.key = Key(0, "000001");
  e.events.resize(2);
  e.events[0].date = 20230601;
  e.events[0].category = 1;
  e.events[1].date = 20220601;   // out of order on the wire: stored oldest first
  e.events[1].category = 11;
  wire::ExRightsEntry none;
  none.key = Key(1, "600004");   // served with no events
  ASSERT_TRUE(MergeGbbqEvents({e, none}));
  std::vector<GbbqRecord> got;
  ASSERT_TRUE(ReadGbbqFile(&got));
  ASSERT_EQ(3u, got.size());
  EXPECT_STREQ("600000", got[0].Code);
  EXPECT_FLOAT_EQ(2.0f, (float)got[0].f1);   // packed fields are copied before they are compared
  EXPECT_EQ(20220601, (LONG)got[1].lDate);
  EXPECT_EQ(20230601, (LONG)got[2].lDate);
  // A damaged file (wrong length) starts empty instead of being half kept.
  std::ofstream(root + "/hq_cache/gbbq", std::ios::binary | std::ios::app) << "x";
  EXPECT_FALSE(ReadGbbqFile(&got));
  ASSERT_TRUE(MergeGbbqEvents({e}));
  ASSERT_TRUE(ReadGbbqFile(&got));
  EXPECT_EQ(2u, got.size());
  fs::remove_all(root);
}

// ---- The market folder and the host's answers.

class MarketFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string tmpl = MakeTestRoot("market");
    ASSERT_FALSE(tmpl.empty());
    root = tmpl;
    std::string error;
    ASSERT_TRUE(BuildDemoMarket(root + "/m", &error)) << error;
  }
  void TearDown() override { fs::remove_all(root); }
  void Append(const char* file, const std::string& text) {
    std::ofstream(root + "/m/" + file, std::ios::app) << text;
  }
  // A logged-in session of an open host on the folder.
  std::unique_ptr<CHostSession> Session(std::vector<BYTE>* loginAnswer = nullptr) {
    config.openLogins = true;
    config.iterations = wire::kMinLoginIterations;
    config.market = &folder;
    config.stats = &stats;
    auto s = std::make_unique<CHostSession>(config, "test");
    std::vector<BYTE> out;
    s->Greeting(&out);
    wire::LoginRequest q;
    q.function = wire::kFuncLoginAlt;
    std::snprintf(q.user, sizeof q.user, "anyone");
    std::vector<BYTE> body;
    wire::EncodeLoginRequest(q, &body);
    Ask(*s, body, 123, loginAnswer);
    EXPECT_TRUE(s->LoggedIn());
    return s;
  }
  // One request through the session; the answer's header and inflated body.
  static wire::AnswerHead Ask(CHostSession& s, const std::vector<BYTE>& body, WORD kind,
                              std::vector<BYTE>* answer = nullptr) {
    std::vector<BYTE> frame, out;
    wire::BuildRequest(&frame, 0x1801, kind, 1, body.data(), body.size());
    EXPECT_TRUE(s.Feed(frame.data(), frame.size(), &out));
    wire::AnswerHead h;
    wire::Fault f;
    size_t n = wire::SplitAnswer(out.data(), out.size(), &h, &f);
    EXPECT_EQ(out.size(), n);
    std::vector<BYTE> raw;
    wire::InflateAnswerBody(h, out.data() + wire::kAnswerHeadSize, h.wireLen, &raw);
    if (answer) *answer = raw;
    return h;
  }

  std::string root;
  CMarketFolder folder;
  CHostStats stats;
  QuoteHostConfig config;
};

TEST_F(MarketFolderTest, DemoMarketIsDeterministicAndLoads) {
  std::string error;
  ASSERT_TRUE(BuildDemoMarket(root + "/again", &error));
  for (const char* f : {"market.ini", "sz.txt", "sh.txt", "base.txt", "gbbq.txt", "notice.txt"}) {
    std::ifstream a(root + "/m/" + f, std::ios::binary), b(root + "/again/" + f, std::ios::binary);
    std::string sa((std::istreambuf_iterator<char>(a)), {}), sb((std::istreambuf_iterator<char>(b)), {});
    EXPECT_EQ(sa, sb) << f;
  }
  ASSERT_TRUE(folder.Load(root + "/m", &error)) << error;
  EXPECT_GE(folder.Securities(0).size(), 100u);   // the login wants at least 100 a market
  EXPECT_GE(folder.Securities(1).size(), 100u);
  const MarketSecurity* s = folder.Find(1, "600000");
  ASSERT_NE(nullptr, s);
  EXPECT_TRUE(s->hasBase);
  ASSERT_EQ(1u, s->events.size());
  EXPECT_FALSE(folder.Notice().empty());
  EXPECT_NE(0u, folder.NoticeStamp());
}

TEST_F(MarketFolderTest, LoginAnswerCarriesTheFolderRights) {
  auto rightsOf = [&](wire::LoginAnswer* a) {
    std::string error;
    ASSERT_TRUE(folder.Load(root + "/m", &error)) << error;
    std::vector<BYTE> raw;
    auto s = Session(&raw);
    ASSERT_EQ(Fault::None, wire::DecodeLoginAnswer(raw.data(), raw.size(), a));
    EXPECT_EQ(1, a->result);
  };
  auto setRights = [&](const std::string& line) {
    std::ifstream in(root + "/m/market.ini", std::ios::binary);
    std::string ini((std::istreambuf_iterator<char>(in)), {});
    const size_t at = ini.find("LoginRights=");
    ASSERT_NE(std::string::npos, at);
    ini.replace(at, ini.find('\n', at) - at, line);
    std::ofstream(root + "/m/market.ini", std::ios::binary | std::ios::trunc) << ini;
  };
  // The demo grants the six rights and no option bit or account kind.
  wire::LoginAnswer a;
  rightsOf(&a);
  EXPECT_EQ(0x3F, a.rights);
  EXPECT_EQ(0, a.options);
  EXPECT_EQ(0, a.futuresAccount);
  EXPECT_EQ(0, a.optionAccount);
  EXPECT_EQ(0, a.marginAccount);
  setRights("LoginRights=01 08 01 01");
  rightsOf(&a);
  EXPECT_EQ(wire::kRightStatusRoll, a.rights);
  EXPECT_EQ(wire::kOptionShortLowerBar, a.options);
  EXPECT_EQ(1, a.futuresAccount);
  EXPECT_EQ(1, a.optionAccount);
  EXPECT_EQ(0, a.marginAccount);
  setRights("LoginRights=00 00 00 00 01");
  rightsOf(&a);
  EXPECT_EQ(1, a.marginAccount);
  // An account byte is a flag; six bytes are too many.
  for (const char* bad : {"LoginRights=00 00 02 00", "LoginRights=00 00 00 00 02", "LoginRights=00 00 00 00 00 00"}) {
    setRights(bad);
    std::string error;
    EXPECT_FALSE(folder.Load(root + "/m", &error)) << bad;
    EXPECT_NE(std::string::npos, error.find("LoginRights")) << error;
  }
}

TEST_F(MarketFolderTest, BadLinesAreRefusedWithFileAndLine) {
  struct Case {
    const char* file;
    const char* line;
    const char* where;
  } cases[] = {
      {"sz.txt", "000001,重复,2,100,1.0,0,1,1\n", "sz.txt:"},
      {"sh.txt", "600999,名称太长的一个证券,2,100,1.0,0,1,1\n", "sh.txt:"},
      {"gbbq.txt", "0,999999,20200101,1,0,0,0,0\n", "gbbq.txt:"},
      {"base.txt", "1,600000,1\n", "base.txt:"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Append(c.file, c.line);
    std::string error;
    EXPECT_FALSE(folder.Load(root + "/m", &error)) << c.file;
    EXPECT_NE(std::string::npos, error.find(c.where)) << error;
  }
}

TEST_F(MarketFolderTest, FileNamesStayInsideTheFileFolder) {
  fs::create_directories(root + "/m/files/xml");
  std::ofstream(root + "/m/files/xml/morl_qs.xml") << "<x/>";
  std::ofstream(root + "/m/files/plain.cfg") << "1";
  std::ofstream(root + "/m/secret.txt") << "no";
  ::symlink((root + "/m/secret.txt").c_str(), (root + "/m/files/link.txt").c_str());
  std::string error;
  ASSERT_TRUE(folder.Load(root + "/m", &error));
  EXPECT_FALSE(folder.FilePath("plain.cfg").empty());
  EXPECT_FALSE(folder.FilePath("xml/morl_qs.xml").empty());
  for (const char* bad : {"../secret.txt", "xml/../../secret.txt", "/etc/passwd", "xml\\morl_qs.xml",
                          "xml//morl_qs.xml", "./plain.cfg", "link.txt", "xml", "missing.cfg"})
    EXPECT_TRUE(folder.FilePath(bad).empty()) << bad;
}

TEST_F(MarketFolderTest, HostAnswersTheLoginDataRequests) {
  std::vector<BYTE> bytes(70000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (BYTE)(i % 251);
  std::ofstream(root + "/m/files/big.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
  std::string error;
  ASSERT_TRUE(folder.Load(root + "/m", &error));
  auto s = Session();

  std::vector<BYTE> body, answer;
  wire::EncodeFileInfoRequest("big.bin", &body);
  ASSERT_FALSE(Ask(*s, body, 105, &answer).IsError());
  wire::FileInfoAnswer info;
  ASSERT_EQ(Fault::None, wire::DecodeFileInfoAnswer(answer.data(), answer.size(), &info));
  EXPECT_EQ(70000, info.length);
  char md5[33];
  ASSERT_TRUE(FileMd5(root + "/m/files/big.bin", md5, nullptr));
  EXPECT_STREQ(md5, info.md5);
  // A chunk size above 30000 is cut to 30000; past the end the chunk is empty.
  wire::FileChunkRequest q;
  q.name = "big.bin";
  q.offset = 60000;
  q.chunkSize = 50000;
  body.clear();
  wire::EncodeFileChunkRequest(q, &body);
  Ask(*s, body, 106, &answer);
  EXPECT_EQ(4u + 10000, answer.size());
  q.offset = 0;
  body.clear();
  wire::EncodeFileChunkRequest(q, &body);
  Ask(*s, body, 106, &answer);
  EXPECT_EQ(4u + 30000, answer.size());
  q.offset = 80000;
  body.clear();
  wire::EncodeFileChunkRequest(q, &body);
  Ask(*s, body, 106, &answer);
  EXPECT_EQ(4u, answer.size());
  // A refused name gets no length.
  body.clear();
  wire::EncodeFileInfoRequest("../market.ini", &body);
  Ask(*s, body, 105, &answer);
  ASSERT_EQ(Fault::None, wire::DecodeFileInfoAnswer(answer.data(), answer.size(), &info));
  EXPECT_LE(info.length, 0);

  // Code-table pages of at most 1000 (1105: 200) records from the start asked.
  wire::CodePageRequest page;
  page.market = 1;
  page.start = 110;
  body.clear();
  wire::EncodeCodePageRequest(page, &body);
  Ask(*s, body, 110, &answer);
  wire::CodePageAnswer pa;
  ASSERT_EQ(Fault::None, wire::DecodeCodePageAnswer(answer.data(), answer.size(), &pa));
  EXPECT_EQ(folder.Securities(1).size() - 110, pa.count);

  // Base data: every security the host holds, unknown ones left out.
  wire::SecKey keys[3] = {Key(0, "000001"), Key(0, "999999"), Key(1, "600000")};
  body.clear();
  wire::EncodeKeyListRequest(wire::kFuncBaseData, keys, 3, &body);
  Ask(*s, body, 117, &answer);
  std::vector<wire::BaseRecord> bases;
  ASSERT_EQ(Fault::None, wire::DecodeBaseAnswer(answer.data(), answer.size(), &bases));
  ASSERT_EQ(2u, bases.size());
  EXPECT_STREQ("600000", bases[1].key.code);

  // The statistics count the logged-in session and the securities the requests named.
  body.clear();
  wire::EncodeCodeOnly(wire::kFuncHostStat, &body);
  Ask(*s, body, 140, &answer);
  wire::HostStatAnswer st;
  ASSERT_EQ(Fault::None, wire::DecodeHostStatAnswer(answer.data(), answer.size(), &st));
  EXPECT_EQ(1u, st.usersNow);
  ASSERT_EQ(2u, st.lists[0].size());
  EXPECT_EQ(1u, st.lists[0][0].value);
  EXPECT_EQ(wire::kMaxHostStatEntries, st.lists[2].size());
  EXPECT_EQ(0u, st.lists[2][0].value);
  s.reset();
  wire::HostStatAnswer after;
  stats.Fill(folder, 0, ::time(nullptr), &after);
  EXPECT_EQ(0u, after.usersNow);

  // Bodies that do not hold what the function needs get error 4; without a login, error 3.
  auto s2 = Session();
  std::vector<BYTE> shortBody = {0x4E, 0x04, 1};   // 1102 cut short
  EXPECT_TRUE(Ask(*s2, shortBody, 107).IsError());
  CHostSession fresh(config, "x");
  std::vector<BYTE> greet;
  fresh.Greeting(&greet);
  body.clear();
  wire::EncodeCodeOnly(wire::kFuncLoginInfo, &body);
  std::vector<BYTE> err;
  EXPECT_TRUE(Ask(fresh, body, 148, &err).IsError());
  wire::ErrorBody e;
  ASSERT_EQ(Fault::None, wire::DecodeError(err.data(), err.size(), &e));
  EXPECT_EQ(wire::kErrNotLoggedIn, e.code);
}

}  // namespace
