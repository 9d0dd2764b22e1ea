// The simulator's SMS requests: tickets, codes as salted hashes, sends limited, checks counted.
#include "extlibs/jelk/sim/smsservice.h"

#include <json/json.h>
#include <nettle/memops.h>
#include <nettle/sha2.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

#include "extlibs/jelk/jobwire.h"
#include "extlibs/jelk/serviceresult.h"
#include "platform/sys/codepage.h"

namespace {

constexpr size_t kMaxContent = 300;   // bytes of the message template

std::string Hex(const uint8_t* p, size_t n) {
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

std::string CodeHash(const std::string& salt, const std::string& code) {
  sha256_ctx c;
  sha256_init(&c);
  sha256_update(&c, salt.size(), (const uint8_t*)salt.data());
  sha256_update(&c, code.size(), (const uint8_t*)code.data());
  uint8_t out[SHA256_DIGEST_SIZE];
  sha256_digest(&c, sizeof out, out);
  return std::string((const char*)out, sizeof out);
}

std::string Result(int status, const char* gbText) { return jobwire::ServiceResult(status, gbText); }

// The first object of a JSON array text, false for anything else.
bool FirstObject(const std::string& text, Json::Value* out) {
  Json::CharReaderBuilder b;
  b["collectComments"] = false;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  Json::Value root;
  std::string errors;
  if (!r->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isArray() ||
      root.empty() || !root[0].isObject())
    return false;
  *out = root[0];
  return true;
}

std::string Member(const Json::Value& o, const char* key) {
  const Json::Value& v = o[key];
  return v.isString() ? v.asString() : std::string();
}

}  // namespace

std::string CSmsService::MaskPhone(const std::string& phone) {
  // The first three and the last four digits of a mobile number; of a shorter one the last two.
  if (phone.size() >= 11) return phone.substr(0, 3) + std::string(phone.size() - 7, '*') + phone.substr(phone.size() - 4);
  if (phone.size() <= 2) return std::string(phone.size(), '*');
  return std::string(phone.size() - 2, '*') + phone.substr(phone.size() - 2);
}

std::string CSmsService::Ticket(const std::string& account, const std::string& phone,
                                std::time_t lockedUntil, std::string* masked) {
  std::lock_guard<std::mutex> hold(m_lock);
  std::time_t now = m_clock();
  for (auto it = m_tickets.begin(); it != m_tickets.end();) {
    if (it->second.until <= now) it = m_tickets.erase(it);
    else if (it->second.account == account && it->second.phone == phone) {
      it->second.until = lockedUntil;
      if (masked) *masked = MaskPhone(phone);
      return it->first;
    } else {
      ++it;
    }
  }
  uint8_t raw[16];
  jobwire::RandomFill(raw, sizeof raw);
  std::string ticket = Hex(raw, sizeof raw);
  Entry& e = m_tickets[ticket];
  e.account = account;
  e.phone = phone;
  e.until = lockedUntil;
  if (masked) *masked = MaskPhone(phone);
  return ticket;
}

CSmsService::Entry* CSmsService::Find(const std::string& ticket, std::time_t now) {
  auto it = m_tickets.find(ticket);
  if (it == m_tickets.end()) return nullptr;
  if (it->second.until <= now) {
    m_tickets.erase(it);
    return nullptr;
  }
  return &it->second;
}

std::string CSmsService::Call(const std::string& category, const std::string& params) {
  Json::Value o;
  bool parsed = params.size() <= 4096 && FirstObject(params, &o);
  if (category == "SMS:SendYZM")
    return parsed ? Send(Member(o, "phoneid"), Member(o, "yzm_len"), Member(o, "yzm_content"))
                  : Result(3, "请求格式错误");
  if (category == "SMS:CheckYZM")
    return parsed ? Check(Member(o, "phoneid"), Member(o, "yzm"), Member(o, "expire"))
                  : Result(3, "请求格式错误");
  return Result(9, "不支持的服务");
}

std::string CSmsService::Send(const std::string& ticket, const std::string& length,
                              const std::string& content) {
  int digits = length.empty() ? 5 : std::atoi(length.c_str());
  size_t at = content.find("%s");
  if (digits < 4 || digits > 8 || length.find_first_not_of("0123456789") != std::string::npos ||
      content.size() > kMaxContent || at == std::string::npos ||
      content.find('%', at + 2) != std::string::npos || content.find('%') != at)
    return Result(3, "请求格式错误");
  std::string masked, text;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    std::time_t now = m_clock();
    Entry* e = Find(ticket, now);
    if (!e) return Result(1, "您尚未绑定手机号");
    if (e->lastSend && now - e->lastSend < m_policy.resendSeconds)
      return Result(2, "发送过于频繁，请稍后再试");
    if (now - e->hourStart >= 3600) {
      e->hourStart = now;
      e->sendsThisHour = 0;
    }
    if (e->sendsThisHour >= m_policy.sendsPerHour) return Result(2, "发送过于频繁，请稍后再试");
    // Uniform digits: random bytes below 250 (a multiple of 10), the others drawn again.
    std::string code;
    while ((int)code.size() < digits) {
      uint8_t raw[16];
      jobwire::RandomFill(raw, sizeof raw);
      for (uint8_t b : raw)
        if (b < 250 && (int)code.size() < digits) code += (char)('0' + b % 10);
      std::fill(std::begin(raw), std::end(raw), 0);
    }
    uint8_t salt[16];
    jobwire::RandomFill(salt, sizeof salt);
    e->salt.assign((const char*)salt, sizeof salt);
    e->hash = CodeHash(e->salt, code);
    e->codeUntil = now + m_policy.codeSeconds;
    e->wrong = 0;
    e->lastSend = now;
    ++e->sendsThisHour;
    masked = MaskPhone(e->phone);
    text = QelFromUtf8(content, CP_GB);
    size_t gbAt = text.find("%s");
    text.replace(gbAt, 2, code);
    jobwire::Wipe(&code);
  }
  if (m_outbox) m_outbox(masked, text);
  jobwire::Wipe(&text);
  return Result(0, "验证码已发送");
}

std::string CSmsService::Check(const std::string& ticket, const std::string& code,
                               const std::string& expire) {
  std::string account;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    std::time_t now = m_clock();
    Entry* e = Find(ticket, now);
    if (!e) return Result(1, "您尚未绑定手机号");
    if (e->hash.empty()) return Result(5, "请先获取验证码");
    // The client may ask for a shorter life of the code, never a longer one.
    int life = expire.empty() ? m_policy.codeSeconds : std::atoi(expire.c_str());
    std::time_t until = e->codeUntil;
    if (life >= 0 && life < m_policy.codeSeconds) until = std::min(until, e->codeUntil - m_policy.codeSeconds + life);
    if (now >= until) {
      e->hash.clear();
      return Result(5, "验证码已过期");
    }
    std::string h = CodeHash(e->salt, code.size() <= 16 ? code : std::string());
    if (!memeql_sec(h.data(), e->hash.data(), h.size())) {
      if (++e->wrong >= m_policy.maxChecks) e->hash.clear();
      return Result(4, "验证码错误");
    }
    account = e->account;
    m_tickets.erase(ticket);
  }
  m_unlock(account);
  return Result(0, "验证成功");
}
