// The simulator's outside-account sign-in: wrong passwords refused and counted towards a lock,
// the session token checks only its own kind and expires, the bound trade accounts, and the cloud
// flags answered only for the unified account the token signed in.
#include <gtest/gtest.h>

#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "extlibs/jelk/sim/brokerservice.h"
#include "extlibs/jelk/sim/outsidesignin.h"

namespace {

Json::Value Parse(const std::string& text) {
  Json::Value root;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errors;
  reader->parse(text.data(), text.data() + text.size(), &root, &errors);
  return root;
}

std::string Write(const Json::Value& v) {
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return Json::writeString(w, v);
}

class OutsideSignIn : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/brokeroutside.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    m_dir = dir;
    std::string error;
    ASSERT_TRUE(m_store.Open(m_dir + "/broker.db", &error)) << error;
    ASSERT_TRUE(m_store.AddAccount("660001", "x", "pw", "tpw", 0));
    ASSERT_TRUE(m_store.AddAccount("660002", "y", "pw", "tpw", 0));
    ASSERT_TRUE(m_store.AddOutsideAccount(311, "wx-amy", "outside-pw", "UID-1", "amy"));
    ASSERT_TRUE(m_store.AddOutsideAccount(320, "qq-bob", "bob-pw", "UID-2", "bob"));
    ASSERT_TRUE(m_store.BindUnified("UID-1", "660001", 5, 5));
    ASSERT_TRUE(m_store.BindUnified("UID-1", "660002", 310, 310));
    ASSERT_TRUE(m_store.SetAldroskFlags("UID-1", 1, 2));
    m_policy.maxFailures = 3;
    m_guard = std::make_unique<CLoginGuard>(m_policy);
    m_service = std::make_unique<COutsideSignIn>(&m_store, &m_lock, m_guard.get(), [this] { return m_now; });
  }
  void TearDown() override {
    m_store.Close();
    std::filesystem::remove_all(m_dir);
  }
  Json::Value SignIn(int kind, const char* login, const char* password) {
    Json::Value o;
    o["kind"] = kind;
    o["login"] = login;
    o["password"] = password;
    return Parse(m_service->Call("TP:SignIn", Write(o)));
  }
  Json::Value Check(int kind, const std::string& token) {
    Json::Value o;
    o["kind"] = kind;
    o["token"] = token;
    return Parse(m_service->Call("TP:Check", Write(o)));
  }
  Json::Value Cloud(const std::string& token, const char* id, const char* group, const char* key) {
    Json::Value q;
    q["QELID"] = id;
    q["GroupName"] = group;
    q["KeyName"] = key;
    Json::Value list(Json::arrayValue);
    list.append(q);
    Json::Value o;
    o["token"] = token;
    o["query"] = Write(list);
    return Parse(m_service->Call("ZXG.CLOUD_MESSAGE_QUERY", Write(o)));
  }

  std::string m_dir;
  CBrokerStore m_store;
  std::mutex m_lock;
  LoginPolicy m_policy;
  std::unique_ptr<CLoginGuard> m_guard;
  std::unique_ptr<COutsideSignIn> m_service;
  std::time_t m_now = 1700000000;
};

TEST_F(OutsideSignIn, SignsInChecksAndAnswersTheFlagsOfItsOwnAccount) {
  Json::Value s = SignIn(311, "wx-amy", "outside-pw");
  ASSERT_EQ(0, s[0][0].asInt()) << Write(s);
  EXPECT_EQ("UID-1", s[1][0].asString());
  EXPECT_EQ("amy", s[1][1].asString());
  const std::string token = s[1][2].asString();
  EXPECT_EQ(32u, token.size());

  // The token checks the kind it signed in with only; the bound accounts in order.
  EXPECT_EQ(5, Check(320, token)[0][0].asInt());
  Json::Value c = Check(311, token);
  ASSERT_EQ(0, c[0][0].asInt()) << Write(c);
  ASSERT_EQ(4u, c.size());
  EXPECT_EQ("UID-1", c[1][0].asString());
  EXPECT_EQ("660001", c[2][0].asString());
  EXPECT_EQ(5, c[2][1].asInt());
  EXPECT_EQ(310, c[3][1].asInt());

  // Four rows: status, group, key, the value as text.
  Json::Value real = Cloud(token, "UID-1", "aldroskR", "realFlag");
  ASSERT_EQ(4u, real.size()) << Write(real);
  EXPECT_EQ(0, real[0][0].asInt());
  EXPECT_EQ("1", real[3][0].asString());
  EXPECT_EQ("2", Cloud(token, "UID-1", "aldroskS", "simulateFlag")[3][0].asString());
  // Another unified account, an unknown key or a forged token: refused.
  EXPECT_NE(0, Cloud(token, "UID-2", "aldroskR", "realFlag")[0][0].asInt());
  EXPECT_NE(0, Cloud(token, "UID-1", "aldroskR", "other")[0][0].asInt());
  EXPECT_NE(0, Cloud(std::string(32, '0'), "UID-1", "aldroskR", "realFlag")[0][0].asInt());

  // The session lasts its time.
  m_now += COutsideSignIn::kSessionSeconds;
  EXPECT_EQ(5, Check(311, token)[0][0].asInt());
  EXPECT_NE(0, Cloud(token, "UID-1", "aldroskR", "realFlag")[0][0].asInt());
}

TEST_F(OutsideSignIn, RefusesWrongAccountsAndLocksAfterRepeatedFailures) {
  const struct {
    int kind;
    const char* login;
    const char* password;
  } kRefused[] = {
      {311, "wx-amy", "wrong"},      // wrong password
      {320, "wx-amy", "outside-pw"}, // the name under another kind
      {311, "nobody", "outside-pw"}, // unknown
  };
  for (const auto& r : kRefused) EXPECT_EQ(1, SignIn(r.kind, r.login, r.password)[0][0].asInt()) << r.login;
  // Malformed requests.
  EXPECT_EQ(3, Parse(m_service->Call("TP:SignIn", "not json"))[0][0].asInt());
  EXPECT_EQ(3, SignIn(-1, "wx-amy", "outside-pw")[0][0].asInt());

  // Two more failures lock the account, the right password included, until the lock ends.
  EXPECT_EQ(1, SignIn(311, "wx-amy", "wrong")[0][0].asInt());
  EXPECT_EQ(1, SignIn(311, "wx-amy", "wrong")[0][0].asInt());
  EXPECT_EQ(2, SignIn(311, "wx-amy", "outside-pw")[0][0].asInt());
  m_now += m_policy.lockSeconds + 1;
  EXPECT_EQ(0, SignIn(311, "wx-amy", "outside-pw")[0][0].asInt());
}

TEST_F(OutsideSignIn, StoreRefusesBindingsOfUnknownAccounts) {
  EXPECT_FALSE(m_store.BindUnified("UID-9", "660001", 5, 5));
  EXPECT_FALSE(m_store.BindUnified("UID-1", "999999", 5, 5));
  EXPECT_FALSE(m_store.AddOutsideAccount(311, "wx-amy", "again", "UID-1", "amy"));
  EXPECT_FALSE(m_store.AddOutsideAccount(311, "long-id", "pw", std::string(32, 'u'), "u"));
}

}  // namespace
