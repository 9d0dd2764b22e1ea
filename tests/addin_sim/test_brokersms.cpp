// The simulator's SMS unlock: the failure that locks an account says so and, with a bound phone,
// carries the phone's ticket; codes go to the outbox, expire, are limited in tries and sends, and
// the right one clears the lock.
#include <gtest/gtest.h>

#include <json/json.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <regex>

#include "tests/addin_sim/simhosts.h"

namespace {

class BrokerSmsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosts.policy.failureDelayMs = 0;
    hosts.policy.maxFailures = 3;
    hosts.policy.lockSeconds = 86400;
    hosts.limits.fillMs = 3600000;
    hosts.clock = [this] { return now.load(); };
    hosts.Start("brokersms");
    ASSERT_TRUE(hosts.store->BindPhone("880001", "13812345678"));
    hosts.service->SetSmsOutbox([this](const std::string& masked, const std::string& text) {
      std::lock_guard<std::mutex> hold(lock);
      phones.push_back(masked);
      texts.push_back(text);
    });
  }
  void TearDown() override { hosts.Stop(); }

  jobwire::Answer Login(const std::string& account, const std::string& password) {
    JobClient c(hosts.BrokerPort());
    jobwire::Answer a;
    c.Login(account, password, &a);
    return a;
  }
  // Three wrong passwords: the ticket of the lock.
  std::string Lock(const std::string& account) {
    EXPECT_EQ("账号或密码错误", Login(account, "guess").errorText);
    EXPECT_EQ("账号或密码错误", Login(account, "guess").errorText);
    jobwire::Answer a = Login(account, "guess");
    EXPECT_EQ("登录失败次数过多，账号已暂时锁定，请稍后再试", a.errorText);
    return a.rows.empty() ? std::string() : a.Get(0, jobwire::kFieldPhoneTicket);
  }
  // One service request on a connection of its own: the status of its result.
  int Call(const std::string& category, const std::string& params, std::string* result = nullptr) {
    JobClient c(hosts.BrokerPort());
    jobwire::Request r;
    r.function = jobwire::kFnPreLoginService;
    r.seq = 7;
    r.fields = {{jobwire::kFieldServiceCategory, category, false}, {jobwire::kFieldServiceParams, params, true}};
    jobwire::Answer a;
    if (!c.Call(r, &a) || a.error || a.rows.empty()) return -100;
    std::string text = a.Get(0, jobwire::kFieldServiceResult);
    if (result) *result = text;
    Json::Value root;
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isArray() || !root[0].isArray() || !root[0][0].isInt()) return -200;
    // The result is ASCII whatever its text.
    for (unsigned char ch : text) EXPECT_LT(ch, 0x80);
    return root[0][0].asInt();
  }
  int Send(const std::string& ticket) {
    return Call("SMS:SendYZM", "[{\"type\":\"def\",\"phoneid\":\"" + ticket +
                                   "\",\"yzm_len\":\"5\",\"yzm_content\":\"\\u89e3\\u9501[%s]\",\"remark\":\"qel\"}]");
  }
  int Check(const std::string& ticket, const std::string& code, const char* expire = "300") {
    Json::Value o;
    o["type"] = "def";
    o["phoneid"] = ticket;
    o["yzm"] = code;
    o["expire"] = expire;
    Json::Value root(Json::arrayValue);
    root.append(o);
    return Call("SMS:CheckYZM", Json::writeString(Json::StreamWriterBuilder(), root));
  }
  // The code of the last message.
  std::string LastCode() {
    std::lock_guard<std::mutex> hold(lock);
    std::smatch m;
    if (texts.empty() || !std::regex_search(texts.back(), m, std::regex("\\[([0-9]+)\\]"))) return "";
    return m[1];
  }

  SimHosts hosts;
  std::atomic<std::time_t> now{1700000000};
  std::mutex lock;
  std::vector<std::string> phones, texts;
};

// The main road: the third wrong password locks and hands out the ticket with the masked phone;
// the code sent to the phone unlocks the account, which then logs in.
TEST_F(BrokerSmsTest, TheCodeSentToTheBoundPhoneUnlocksTheAccount) {
  std::string ticket = Lock("880001");
  ASSERT_EQ(32u, ticket.size());
  EXPECT_EQ("138****5678", Login("880001", "login-pw").Get(0, jobwire::kFieldMaskedPhone));
  EXPECT_EQ(ticket, Login("880001", "login-pw").Get(0, jobwire::kFieldPhoneTicket));   // kept while locked
  EXPECT_EQ(0, Send(ticket));
  ASSERT_EQ(1u, texts.size());
  EXPECT_EQ("138****5678", phones[0]);
  std::string code = LastCode();
  ASSERT_EQ(5u, code.size()) << texts[0];
  EXPECT_EQ(std::string("解锁[") + code + "]", texts[0]);
  std::string wrong = code;
  wrong[0] = wrong[0] == '9' ? '0' : (char)(wrong[0] + 1);
  EXPECT_EQ(4, Check(ticket, wrong));
  EXPECT_TRUE(Login("880001", "login-pw").error);
  EXPECT_EQ(0, Check(ticket, code));
  EXPECT_FALSE(Login("880001", "login-pw").error);
  // The ticket is spent.
  EXPECT_EQ(1, Check(ticket, code));
}

// What is refused: an unknown ticket, a request that is not the JSON asked for, a second send
// too soon and a sixth in the hour, a code past its time, wrong codes beyond the limit (the right
// one no longer counts), an account without a phone (no ticket), and jobs other than the service
// before a login.
TEST_F(BrokerSmsTest, RequestsOutsideTheRulesAreRefused) {
  std::string ticket = Lock("880001");
  EXPECT_EQ(1, Send("00000000000000000000000000000000"));
  for (const char* bad : {"", "not json", "{}", "[1]", "[{\"phoneid\":1}]", "[{\"phoneid\":\"x\",\"yzm_content\":\"no place\"}]"})
    EXPECT_EQ(3, Call("SMS:SendYZM", bad)) << bad;
  EXPECT_EQ(3, Call("SMS:SendYZM", "[{\"phoneid\":\"" + ticket + "\",\"yzm_content\":\"%s%s\"}]"));
  EXPECT_EQ(9, Call("SMS:Other", "[{}]"));
  EXPECT_EQ(5, Check(ticket, "12345"));   // nothing sent yet
  EXPECT_EQ(0, Send(ticket));
  EXPECT_EQ(2, Send(ticket));             // within 30 s
  now += 31;
  EXPECT_EQ(0, Send(ticket));
  for (int i = 0; i < 3; ++i) {
    now += 31;
    EXPECT_EQ(0, Send(ticket));
  }
  now += 31;
  EXPECT_EQ(2, Send(ticket));             // a sixth within the hour
  EXPECT_EQ(5u, texts.size());
  std::string code = LastCode();
  // A shorter life asked by the check counts; a longer one does not.
  now += 61;
  EXPECT_EQ(5, Check(ticket, code, "60"));
  now += 3600;
  ASSERT_EQ(0, Send(ticket));
  code = LastCode();
  now += 301;
  EXPECT_EQ(5, Check(ticket, code, "9999"));
  now += 30;
  ASSERT_EQ(0, Send(ticket));
  code = LastCode();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(4, Check(ticket, "000000"));
  EXPECT_EQ(5, Check(ticket, code));   // void after five wrong codes
  EXPECT_TRUE(Login("880001", "login-pw").error);

  ASSERT_TRUE(hosts.store->AddAccount("880002", "x", "pw", "tpw", 0));
  EXPECT_TRUE(Lock("880002").empty());
  JobClient c(hosts.BrokerPort());
  EXPECT_EQ("未登录", c.Job(1302, {}).errorText);
}

}  // namespace
