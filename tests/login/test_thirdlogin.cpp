// The outside-account sign-in against an engine double: the request kinds, the head's clamps,
// the platform kinds dropped and the cloud flags' answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "login/thirdlogin.h"

namespace {

// What the fakes below answer with and what they recorded. The defaults give a successful sign-in
// with three bound accounts, one of them of a kind over 300, so two survive the filter.
struct FakeEngine {
  std::vector<BYTE> request;
  std::string callName;
  WORD status = 1;
  short count = 3;
  short index = 0;
  std::vector<WORD> kinds{3, 311, 5};
  int checkAnswer = 0;
  bool withResult = true;
};
// The fakes take no context argument, so the tests reach them through this one object.
FakeEngine g_engine;

// Fills the caller's head in place. The request is copied out so that a test can read it after the
// call has returned. The 7 bytes of the user id include its terminating zero.
int FakeSynCall(const char* name, int, const void* request, int requestLen, void* answer, int* answerLen, int) {
  g_engine.callName = name;
  g_engine.request.assign(static_cast<const BYTE*>(request), static_cast<const BYTE*>(request) + requestLen);
  auto* head = static_cast<UnifiedAccountHead*>(answer);
  EXPECT_EQ(static_cast<int>(kUnifiedHeadSize), *answerLen);
  head->wStatus = g_engine.status;
  std::memcpy(reinterpret_cast<BYTE*>(head) + kHeadUserIdOffset, "user-7", 7);
  std::snprintf(head->szUnifiedId, sizeof head->szUnifiedId, "UID-9");
  return 0;
}

// The image is the head followed directly by the records, headLen bytes in. Count and index go in
// unclamped, so any limit the tests see comes from RunThirdLogin. Writing stops at 100 records
// even if more kinds are set.
int FakeCheckResult(int, int, int, void* image, int headLen) {
  auto* head = static_cast<UnifiedAccountHead*>(image);
  SetHeadWord(head, 1470, static_cast<WORD>(g_engine.count));
  SetHeadWord(head, 1467, static_cast<WORD>(g_engine.index));
  // Overwrites the id that FakeSynCall delivered, so a test that still finds "user-7" proves it
  // was put back after this call.
  std::memset(reinterpret_cast<BYTE*>(head) + kHeadUserIdOffset, 'x', kHeadUserIdSize);
  auto* records = reinterpret_cast<SubAccountRecord*>(static_cast<BYTE*>(image) + headLen);
  for (size_t i = 0; i < g_engine.kinds.size() && i < 100; ++i) records[i].wKind = g_engine.kinds[i];
  return 0;
}

int FakeCheck(HWND, int, const char*) { return g_engine.checkAnswer; }

class ThirdLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    g_engine = FakeEngine{};
    g_ThirdLoginEntries.synCall = FakeSynCall;
    g_ThirdLoginEntries.getCheckResult = FakeCheckResult;
    g_ThirdLoginEntries.checkLogin = FakeCheck;
  }
  void TearDown() override {
    // The entry table is global; left filled, it would route later tests into these fakes.
    g_ThirdLoginEntries = {};
    OneAccountRelease();
  }
};

TEST(ThirdLoginRequest, KindsByNumber) {
  const struct {
    int number;
    WORD kind;
  } kCases[] = {{1, 311}, {2, 320}, {3, 0}, {0, 0}, {-1, 0}};
  for (const auto& c : kCases) {
    const std::vector<BYTE> r = BuildThirdLoginRequest(c.number);
    ASSERT_EQ(kThirdLoginRequestSize, r.size());
    // Both words are little-endian: kind 320 is 0x0140, so byte 2 is 0x40 and byte 3 is 0x01.
    // Number -1 travels as 0xFFFF.
    EXPECT_EQ(c.kind, static_cast<WORD>(r[2] | r[3] << 8)) << c.number;
    EXPECT_EQ(static_cast<WORD>(c.number & 0xFFFF), static_cast<WORD>(r[0] | r[1] << 8)) << c.number;
  }
}

// Kinds of 300 and above are dropped; the user id and the number are written back; the count
// and the index are clamped.
TEST_F(ThirdLogin, SignInKeepsTheTradeAccounts) {
  EXPECT_EQ(1, RunThirdLogin(nullptr, 2));
  EXPECT_EQ("TPAddinLoginQEL", g_engine.callName);
  EXPECT_EQ(320, g_engine.request[2] | g_engine.request[3] << 8);
  EXPECT_EQ(2, HeadWord(g_OneAccountHead, 1470));
  ASSERT_EQ(2u, OneAccountRecords().size());
  // The unary plus passes a promoted copy, so EXPECT_EQ binds no reference to the record's own
  // field.
  EXPECT_EQ(3, +OneAccountRecords()[0].wKind);
  EXPECT_EQ(5, +OneAccountRecords()[1].wKind);
  EXPECT_STREQ("user-7", reinterpret_cast<const char*>(&g_OneAccountHead) + kHeadUserIdOffset);
  EXPECT_EQ(2, HeadWord(g_OneAccountHead, 257));
  for (size_t at : {size_t{324}, size_t{836}, size_t{868}, size_t{932}}) EXPECT_EQ(0, HeadByte(g_OneAccountHead, at));

  // The count is held to 0..100 and an index outside 0..99 becomes 0. The index is not compared
  // with the count: 5 stays 5 with two records.
  const struct {
    short count, index;
    WORD records, indexAfter;
  } kClamps[] = {{150, 100, 100, 0}, {-4, -1, 0, 0}, {100, 99, 100, 99}, {2, 5, 2, 5}};
  for (const auto& c : kClamps) {
    g_engine.count = c.count;
    g_engine.index = c.index;
    // Kind 7 passes the filter, so the number of records shows the clamp alone.
    g_engine.kinds.assign(120, 7);
    RunThirdLogin(nullptr, 1);
    EXPECT_EQ(c.records, HeadWord(g_OneAccountHead, 1470)) << c.count;
    EXPECT_EQ(c.records, OneAccountRecords().size()) << c.count;
    EXPECT_EQ(c.indexAfter, HeadWord(g_OneAccountHead, 1467)) << c.index;
  }
}

// A refused check keeps the head as signed in and skips the filter; status 0 is nothing.
TEST_F(ThirdLogin, RefusedCheckAndNoAccount) {
  g_engine.checkAnswer = 5;
  EXPECT_EQ(1, RunThirdLogin(nullptr, 1));
  // The fake had a count of 3 ready; 0 shows that its result was not taken.
  EXPECT_EQ(0, HeadWord(g_OneAccountHead, 1470));
  EXPECT_EQ(0, HeadWord(g_OneAccountHead, 257));
  g_engine.status = 0;
  EXPECT_EQ(0, RunThirdLogin(nullptr, 1));
  g_ThirdLoginEntries.synCall = nullptr;
  // With the status back at 1, the 0 returned can only come from the absent entry.
  g_engine.status = 1;
  EXPECT_EQ(0, RunThirdLogin(nullptr, 1));
}

TEST(AldroskFlags, RequestsAndAnswers) {
  EXPECT_EQ(R"([{"GroupName":"aldroskR","KeyName":"realFlag","QELID":"U\"1"}])",
            AldroskFlagRequest("U\"1", "aldroskR", "realFlag"));
  // A good answer has four rows: a zero status first and the flag last, each as a number or as
  // text.
  const struct {
    const char* answer;
    BOOL ok;
    int flag;
  } kCases[] = {
      {R"([[0],["a"],["b"],["1"]])", TRUE, 1},
      {R"([["0"],[""],[""],[2]])", TRUE, 2},
      {R"([[1],["a"],["b"],["1"]])", FALSE, 0},
      {R"([[0],["a"],["b"]])", FALSE, 0},
      {R"([[0],["a"],["b"],["x"]])", FALSE, 0},
      {"not json", FALSE, 0},
      {"", FALSE, 0},
      {R"({"a":1})", FALSE, 0},
  };
  for (const auto& c : kCases) {
    BYTE flag = 0;
    EXPECT_EQ(c.ok, ParseAldroskFlag(c.answer, &flag)) << c.answer;
    EXPECT_EQ(c.flag, flag) << c.answer;
  }
}

}  // namespace
