// Extended-host decoders against a scripted host: minute bars of a download go to the local
// minute file, and a tick answer never writes more records than the caller's buffer holds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/wire/wireext.h"
#include "platform/sys/files.h"
#include "records/barrecord.h"
#include "records/intradayrecs.h"
#include "records/stockrecs.h"
#include "tests/comm/commtest.h"
#include "tests/comm/fakehost.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

StockInfo Futures() {
  StockInfo s;
  std::memset(&s, 0, sizeof s);
  std::snprintf(s.Code, sizeof s.Code, "IF2601");
  s.nMarket = 47;
  s.nType = 3;
  return s;
}

// An extended connection on a scripted extended host.
struct ExtScripted {
  ExtScripted() {
    g_pHostConnect[kQuoteHost] = &quote;
    g_pHostConnect[kExtHost] = &ext;
  }
  ~ExtScripted() {
    sink.onAnswer = nullptr;
    ext.Close();
    g_pHostConnect[kQuoteHost] = g_pHostConnect[kExtHost] = nullptr;
  }
  void Start() {
    ASSERT_TRUE(protocol.Init());
    ASSERT_EQ(kConnectOk, ConnectAndStart(&ext, &sink, fake.Port()));
  }
  // Sends one request, answers it with body and runs decode on delivery.
  void Exchange(const std::function<BOOL()>& req, const std::vector<BYTE>& body,
                const std::function<void()>& decode) {
    sink.onAnswer = [&](int, const wire::AnswerHead&) { decode(); };
    size_t n = fake.RequestCount(), a = sink.AnswerCount();
    g_CurRequest.answerKind = 0x0164;
    ASSERT_TRUE(req());
    ASSERT_TRUE(fake.WaitRequests(n + 1, 2000));
    fake.Answer(n, body);
    ASSERT_TRUE(sink.WaitAnswers(a + 1, 2000));
    sink.onAnswer = nullptr;
  }

  FakeHost fake{FakeHost::Greeting(1)};
  TestSink sink;
  CHostConnect quote{FALSE, &sink}, ext{TRUE, &sink};
  CHqProtocol protocol;
};

wire::DsKey KeyOf(const StockInfo& s) {
  wire::DsKey k;
  k.market = s.nMarket;
  std::snprintf(k.code, sizeof k.code, "%s", s.Code);
  return k;
}

}  // namespace

// The download's minute periods (5-minute 0, 1-minute 7) are merged like the day bars (4).
TEST(ExtScripted, DownloadOfMinuteBarsMergesTheMinuteFile) {
  std::string root = MakeTestRoot("extscr", {"K0002/hq_cache"});
  ASSERT_FALSE(root.empty());
  SetTestFolders(root, kTestVipdoc);
  StockInfo s = Futures();
  struct Case {
    int period;
    const char* file;   // the local file's name ends so
  } cases[] = {{0, "IF2601.lc5"}, {7, "IF2601.lc1"}, {4, "IF2601.day"}};
  // The security's local file of the period under vipdoc (its folder follows the store).
  auto find = [&](const std::string& tail) {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root + "/vipdoc", ec)) {
      std::string name = e.path().filename().string();
      if (name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
        return e.path().string();
    }
    return std::string();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    ExtScripted x;
    ASSERT_NO_FATAL_FAILURE(x.Start());
    wire::DsList l;
    l.key = KeyOf(s);
    l.value1 = c.period;
    BarRecord b[2];
    std::memset(b, 0, sizeof b);
    for (int i = 0; i < 2; ++i) {
      if (c.period == 4) {
        b[i].lDate = 20240103 + i;
      } else {
        b[i].t.wDate = PackBarDate(20240103);
        b[i].t.wMinutes = (WORD)(575 + 5 * i);
      }
      b[i].fOpen = b[i].fHigh = b[i].fLow = b[i].fClose = 3500.0f + i;
      b[i].dwVolume = 10;
    }
    l.recs.assign(reinterpret_cast<BYTE*>(b), reinterpret_cast<BYTE*>(b) + sizeof b);
    std::vector<BYTE> body;
    ASSERT_TRUE(wire::EncodeDsList(wire::kFuncDsDownload, l, &body));
    int r = -1;
    x.Exchange([&] { return x.protocol.ReqDsDownloadData(&s, 20240103, 20240104, c.period); }, body,
               [&] { r = x.protocol.GetDsDownloadDataAns(&s); });
    EXPECT_EQ(1, r);
    std::string file = find(c.file);
    ASSERT_FALSE(file.empty()) << c.file;
    EXPECT_EQ(sizeof b, fs::file_size(file));
  }
  fs::remove_all(root);
}

// A tick answer of three records into a caller's buffer: nMax records at most, none for nMax 0.
TEST(ExtScripted, TickAnswerWritesNoMoreThanTheBufferHolds) {
  StockInfo s = Futures();
  wire::DsTickAnswer a;
  a.key = KeyOf(s);
  for (int i = 0; i < 3; ++i) {
    wire::WireTick t = {};
    t.minute = (SHORT)(571 + i);
    t.price = 35000 + i;
    t.volume = 1;
    a.ticks.push_back(t);
  }
  std::vector<BYTE> body;
  ASSERT_TRUE(wire::EncodeDsTickAnswer(a, &body));
  for (int nMax : {0, 2, 5}) {
    SCOPED_TRACE(nMax);
    ExtScripted x;
    ASSERT_NO_FATAL_FAILURE(x.Start());
    TickRec buf[6];
    std::memset(buf, 0x5A, sizeof buf);
    int r = -1;
    x.Exchange([&] { return x.protocol.ReqDsTicks(&s, 0, 10); }, body,
               [&] { r = x.protocol.GetDsTicksAns(&s, buf, nMax); });
    int want = nMax < 3 ? nMax : 3;
    EXPECT_EQ(want, r);
    if (want > 0) {
      EXPECT_EQ(571 + 3 - want, buf[0].nMinute);   // the newest ones
    }
    for (int i = want > 0 ? nMax : 0; i < 6; ++i) {
      TickRec probe;
      std::memset(&probe, 0x5A, sizeof probe);
      EXPECT_EQ(0, std::memcmp(&probe, &buf[i], sizeof probe)) << "record " << i << " written";
    }
  }
}
