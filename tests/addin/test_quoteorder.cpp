// The quote panel's order over a recording host: the fields of the order record, the result
// record of an accepted, a refused and an unanswered order, and the feature-name check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "addin/core/addinapp.h"
#include "addin/core/features.h"
#include "addin/pages/pkjy.h"
#include "tests/addin/fakehost.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// Runs the order feature end to end against a fake host. The fixture hands its port to the add-in,
// finds one feature entry by name and keeps the object that entry creates. PlaceOrder is then
// checked from both sides: by the jobs the port recorded, and by the result record and length
// handed back. Answers are keyed by function number and stay in the port for the whole test, so a
// step sees what earlier steps left unless it replaces or clears it.
class LinkPort : public FakePort {
 public:
  struct Link : IQuoteLink {
    FakePort* port;
    IJelkClient* GetClient() override { return port->GetClient(); }
  } link;
  // Setting this to false makes GetQuoteLink return null, which stands for a host without a quote
  // link.
  bool hasLink = true;
  LinkPort() { link.port = this; }
  IQuoteLink* GetQuoteLink() override { return hasLink ? &link : nullptr; }
};

class QuoteOrderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureQApp();
    TheApp().InitInstance();
  }
  void SetUp() override {
    TheAddin()->Initialize(&port);
    IFeatureEntry* entries[80];
    int n = TheAddin()->GetFeatures(entries, 80);
    for (int i = 0; i < n; ++i)
      if (std::string(entries[i]->GetName()) == "BrannokGN.FN401") entry = entries[i];
    // A fatal failure here makes gtest skip the test body but still run TearDown, which is why
    // TearDown checks feature for null.
    ASSERT_NE(entry, nullptr);
    void* out = nullptr;
    ASSERT_EQ(entry->Create(nullptr, nullptr, &out), 1);
    // A cast from void* adjusts nothing, so it holds only if Create stored an IQuoteOrderFeature
    // pointer.
    feature = static_cast<IQuoteOrderFeature*>(out);
    ASSERT_NE(feature, nullptr);
  }
  void TearDown() override {
    if (feature) feature->Destroy();
    // The port is a member and dies with the fixture, so the add-in must let go of it here, after
    // the feature is gone.
    TheAddin()->Initialize(nullptr);
  }
  static QuoteOrderRecord Order(const char* code, int openClose, int kind, float price, int qty,
                                int extra = 0) {
    QuoteOrderRecord r = {};
    std::snprintf(r.code, sizeof r.code, "%s", code);
    r.direction = 1;
    r.openClose = (uint16_t)openClose;
    r.priceKind = (uint16_t)kind;
    r.price = price;
    r.quantity = qty;
    r.extraFlag = (int8_t)extra;
    return r;
  }
  FakeJob* LastJob() { return port.jobs.empty() ? nullptr : port.jobs.back().get(); }
  LinkPort port;
  IFeatureEntry* entry = nullptr;
  IQuoteOrderFeature* feature = nullptr;
};

TEST_F(QuoteOrderTest, OrderRecordBecomesTheFieldsOfTheOrder) {
  EXPECT_EQ(feature->GetInterface(0), feature);
  EXPECT_EQ(feature->GetInterface(1), nullptr);
  EXPECT_EQ(feature->GetEntry(), entry);
  // An openClose of 0 or 1 becomes "1" or "2" in field 113, and 2 leaves the field out. Kinds 1 to
  // 4 become "2", "4", "1" and "3" in field 166, while 0 and 5 give "0". A nonzero extra, negative
  // too, adds field 1217 once.
  struct Case {
    int openClose, kind, extra;
    const char *f113, *f166;
    int n1217;
  } cases[] = {
      {0, 1, 0, "1", "2", 0}, {1, 2, 3, "2", "4", 1}, {2, 3, 0, "", "1", 0},
      {0, 4, -1, "1", "3", 1}, {0, 0, 0, "1", "0", 0}, {0, 5, 0, "1", "0", 0},
  };
  port.answers[1294] = {{{146, "77"}, {149, "委托已提交"}}};
  for (const Case& c : cases) {
    QuoteOrderRecord r = Order("10000001", c.openClose, c.kind, 0.1234f, 3, c.extra);
    QuoteOrderResult out;
    int length = 0;
    EXPECT_EQ(feature->PlaceOrder(&r, nullptr, &out, &length, nullptr), 1);
    FakeJob* job = LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->function, 1294);
    EXPECT_EQ(job->Field(113), c.f113) << c.openClose;
    EXPECT_EQ(job->FieldCount(113), c.f113[0] ? 1 : 0);
    EXPECT_EQ(job->Field(166), c.f166) << c.kind;
    EXPECT_EQ(job->FieldCount(1217), c.n1217) << c.extra;
    EXPECT_EQ(job->Field(391), "10000001");
    EXPECT_EQ(job->Field(144), "3");
    EXPECT_EQ(job->Field(130), "1");
    EXPECT_EQ(job->Field(121), "880001");
    EXPECT_EQ(job->fields.front().first, 121);
  }
}

TEST_F(QuoteOrderTest, ResultRecordTellsTheAnswerCutToItsWidths) {
  QuoteOrderRecord r = Order("10000001", 0, 1, 0.5f, 1);
  QuoteOrderResult out;
  int length = 0;
  // Accepted: the order number and the trimmed message.
  port.answers[1294] = {{{146, "900123"}, {149, "  委托已成交 "}}};
  // The filler bytes make sure that the terminators found below were written by PlaceOrder and
  // were not there before.
  std::memset(&out, 0x55, sizeof out);
  EXPECT_EQ(feature->PlaceOrder(&r, nullptr, &out, &length, nullptr), 1);
  EXPECT_EQ(length, 165);
  EXPECT_EQ(out.status, 1);
  EXPECT_STREQ(out.orderNo, "900123");
  EXPECT_STREQ(out.message, "委托已成交");
  // Long texts: the number is read in 32 bytes at most, the message cut to 99 bytes without
  // splitting a double-byte character.
  std::string longText(60, 'x');
  for (int i = 0; i < 30; ++i) longText += "价";
  port.answers[1294] = {{{146, std::string(80, '9')}, {149, longText}}};
  EXPECT_EQ(feature->PlaceOrder(&r, nullptr, &out, &length, nullptr), 1);
  EXPECT_EQ(std::strlen(out.orderNo), 32u);
  // The 99-byte limit leaves 39 bytes after the 60 x's: 19 whole characters and half of a 20th,
  // which is dropped.
  EXPECT_EQ(std::strlen(out.message), 98u);   // 60 + 19 characters of two bytes
  EXPECT_EQ(std::string(out.message), longText.substr(0, 98));
  // Refused: status 0 and the host's error text.
  port.errorAnswers[1294] = "可用资金不足";
  length = 0;
  EXPECT_EQ(feature->PlaceOrder(&r, nullptr, &out, &length, nullptr), 0);
  EXPECT_EQ(length, 165);
  EXPECT_EQ(out.status, 0);
  EXPECT_STREQ(out.message, "可用资金不足");
  // The call before left 32 nines in this record, so a refusal has to clear the number.
  EXPECT_STREQ(out.orderNo, "");
  // No answer in time: not accepted, and said so.
  port.errorAnswers.clear();
  // Both maps must be empty, or the earlier refusal or acceptance would be answered again instead
  // of the wait running out.
  port.answers.clear();
  length = 0;
  EXPECT_EQ(feature->PlaceOrder(&r, nullptr, &out, &length, nullptr), 0);
  EXPECT_EQ(length, 165);
  EXPECT_EQ(out.status, 0);
  EXPECT_STREQ(out.message, "等待已超时");
}

TEST_F(QuoteOrderTest, NothingIsSentWithoutARecordALinkOrTheRightFeature) {
  QuoteOrderRecord r = Order("10000001", 0, 1, 0.5f, 1);
  QuoteOrderResult out = {};
  int length = 0;
  EXPECT_EQ(feature->PlaceOrder(nullptr, nullptr, &out, &length, nullptr), 0);
  EXPECT_EQ(length, 0);
  port.hasLink = false;
  EXPECT_EQ(feature->PlaceOrder(&r, nullptr, &out, &length, nullptr), 0);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(port.jobs.empty());
  // The link is restored so that the next refusal can only come from the changed entry.
  port.hasLink = true;
  // Bound to another entry: refused with a reason, nothing sent.
  IFeatureEntry* entries[80];
  int n = TheAddin()->GetFeatures(entries, 80);
  ASSERT_GT(n, 0);
  feature->SetEntry(entries[0]);
  EXPECT_EQ(feature->PlaceOrder(&r, nullptr, &out, &length, nullptr), 0);
  EXPECT_EQ(length, 165);
  EXPECT_EQ(out.status, 0);
  EXPECT_NE(out.message[0], 0);
  EXPECT_TRUE(port.jobs.empty());
}

}  // namespace
