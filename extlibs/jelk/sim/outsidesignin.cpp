// Outside-account sign-in: salted password check with the login guard, session tokens, the
// bound trade accounts and the cloud flags of a signed-in unified account.
#include "extlibs/jelk/sim/outsidesignin.h"

#include <json/json.h>

#include <cstdio>
#include <memory>

#include "extlibs/jelk/jobwire.h"
#include "extlibs/jelk/sim/brokerservice.h"
#include "platform/sys/codepage.h"

namespace {

constexpr size_t kMaxParams = 4096;

std::string Write(const Json::Value& v) {
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return Json::writeString(w, v);
}

std::string Result(int status, const char* gbText) {
  Json::Value row(Json::arrayValue);
  row.append(status);
  row.append(QelToUtf8(gbText, CP_GB));
  Json::Value root(Json::arrayValue);
  root.append(row);
  return Write(root);
}

bool Parse(const std::string& text, Json::Value* out) {
  if (text.size() > kMaxParams) return false;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errors;
  return r->parse(text.data(), text.data() + text.size(), out, &errors);
}

std::string Text(const Json::Value& o, const char* name) {
  return o.isObject() && o[name].isString() ? o[name].asString() : std::string();
}

// A kind given as a number or digits; -1 otherwise.
int Kind(const Json::Value& o) {
  if (!o.isObject()) return -1;
  const Json::Value& k = o["kind"];
  if (k.isIntegral()) return k.asInt64() >= 0 && k.asInt64() <= 65535 ? k.asInt() : -1;
  if (!k.isString()) return -1;
  const std::string s = k.asString();
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return -1;
  const int n = std::atoi(s.c_str());
  return n <= 65535 ? n : -1;
}

std::string NewToken() {
  uint8_t bytes[16];
  jobwire::RandomFill(bytes, sizeof bytes);
  char hex[33];
  for (size_t i = 0; i < sizeof bytes; ++i) std::snprintf(hex + 2 * i, 3, "%02x", bytes[i]);
  return hex;
}

}  // namespace

bool COutsideSignIn::Serves(const std::string& category) {
  return category == "TP:SignIn" || category == "TP:Check" || category == "ZXG.CLOUD_MESSAGE_QUERY";
}

std::string COutsideSignIn::Call(const std::string& category, const std::string& params) {
  Json::Value o;
  if (!Parse(params, &o) || !o.isObject()) return Result(3, "请求格式错误");
  if (category == "TP:SignIn") {
    std::string password = Text(o, "password");
    o["password"] = "";
    return SignIn(Kind(o), Text(o, "login"), std::move(password));
  }
  if (category == "TP:Check") return Check(Kind(o), Text(o, "token"));
  if (category == "ZXG.CLOUD_MESSAGE_QUERY") return Cloud(Text(o, "token"), Text(o, "query"));
  return Result(9, "不支持的服务");
}

const COutsideSignIn::Session* COutsideSignIn::Find(const std::string& token, std::time_t now) {
  auto it = m_sessions.find(token);
  if (it == m_sessions.end()) return nullptr;
  if (it->second.until <= now) {
    m_sessions.erase(it);
    return nullptr;
  }
  return &it->second;
}

std::string COutsideSignIn::SignIn(int kind, const std::string& login, std::string password) {
  if (kind < 0 || login.empty() || login.size() > 64) {
    jobwire::Wipe(&password);
    return Result(3, "请求格式错误");
  }
  const std::time_t now = m_clock();
  // Failures count by kind and name, known or not.
  const std::string guardKey = "outside:" + std::to_string(kind) + ":" + login;
  if (m_guard->Locked(guardKey, now)) {
    jobwire::Wipe(&password);
    return Result(2, "登录失败次数过多，账号已暂时锁定，请稍后再试");
  }
  StoredSecret secret;
  std::string unifiedId;
  bool known;
  {
    std::lock_guard<std::mutex> hold(*m_storeLock);
    known = m_store->LoadOutsideSecret(kind, login, &secret, &unifiedId);
  }
  const bool ok = CBrokerStore::Verify(secret, password) && known;
  jobwire::Wipe(&password);
  if (!ok) {
    m_guard->Failed(guardKey, now);
    return Result(1, "账号或密码错误");
  }
  m_guard->Succeeded(guardKey);
  std::string userId;
  {
    std::lock_guard<std::mutex> hold(*m_storeLock);
    m_store->Exec("SELECT user_id FROM unified_accounts WHERE unified_id=?", {unifiedId},
                  [&](const std::vector<std::string>& r) { userId = r[0]; });
  }
  const std::string token = NewToken();
  {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto it = m_sessions.begin(); it != m_sessions.end();)
      it = it->second.until <= now ? m_sessions.erase(it) : std::next(it);
    if (m_sessions.size() >= kMaxSessions) return Result(4, "连接数已达上限，请稍后再试");
    m_sessions[token] = Session{unifiedId, kind, now + kSessionSeconds};
  }
  Json::Value root(Json::arrayValue);
  Json::Value head(Json::arrayValue);
  head.append(0);
  head.append("");
  root.append(head);
  Json::Value row(Json::arrayValue);
  row.append(unifiedId);
  row.append(userId);
  row.append(token);
  root.append(row);
  return Write(root);
}

std::string COutsideSignIn::Check(int kind, const std::string& token) {
  std::string unifiedId;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    const Session* s = Find(token, m_clock());
    // A token checks only the kind it was signed in with.
    if (!s || s->kind != kind) return Result(5, "登录已失效，请重新登录");
    unifiedId = s->unifiedId;
  }
  Json::Value root(Json::arrayValue);
  Json::Value head(Json::arrayValue);
  head.append(0);
  head.append("");
  root.append(head);
  std::lock_guard<std::mutex> hold(*m_storeLock);
  m_store->Exec("SELECT unified_id, user_id FROM unified_accounts WHERE unified_id=?", {unifiedId},
                [&](const std::vector<std::string>& r) {
                  Json::Value row(Json::arrayValue);
                  row.append(r[0]);
                  row.append(r[1]);
                  root.append(row);
                });
  if (root.size() < 2) return Result(5, "登录已失效，请重新登录");
  m_store->Exec("SELECT account, kind, host_type FROM unified_bindings WHERE unified_id=? ORDER BY rowid",
                {unifiedId}, [&](const std::vector<std::string>& r) {
                  Json::Value row(Json::arrayValue);
                  row.append(r[0]);
                  row.append(std::atoi(r[1].c_str()));
                  row.append(std::atoi(r[2].c_str()));
                  root.append(row);
                });
  return Write(root);
}

std::string COutsideSignIn::Cloud(const std::string& token, const std::string& query) {
  Json::Value q;
  if (!Parse(query, &q) || !q.isArray() || q.size() != 1 || !q[0].isObject()) return Result(3, "请求格式错误");
  const std::string id = Text(q[0], "QELID"), group = Text(q[0], "GroupName"), key = Text(q[0], "KeyName");
  {
    std::lock_guard<std::mutex> hold(m_lock);
    const Session* s = Find(token, m_clock());
    // The flags of the signed-in unified account only.
    if (!s || s->unifiedId != id) return Result(5, "登录已失效，请重新登录");
  }
  const char* column = group == "aldroskR" && key == "realFlag"       ? "real_flag"
                       : group == "aldroskS" && key == "simulateFlag" ? "simulate_flag"
                                                                       : nullptr;
  if (!column) return Result(6, "没有该项设置");
  std::string value;
  {
    std::lock_guard<std::mutex> hold(*m_storeLock);
    m_store->Exec(std::string("SELECT ") + column + " FROM unified_accounts WHERE unified_id=?", {id},
                  [&](const std::vector<std::string>& r) { value = r[0]; });
  }
  if (value.empty()) return Result(6, "没有该项设置");
  Json::Value root(Json::arrayValue);
  Json::Value head(Json::arrayValue);
  head.append(0);
  head.append("");
  root.append(head);
  for (const std::string& cell : {group, key, value}) {
    Json::Value row(Json::arrayValue);
    row.append(cell);
    root.append(row);
  }
  return Write(root);
}
