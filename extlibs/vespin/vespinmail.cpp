// The mail settings file with the protected password, the MIME message and its SMTP delivery.
#include "extlibs/vespin/vespinmail.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/sys/profile.h"
#include "platform/sys/registry.h"

namespace {

constexpr const char* kSection = "Mail";
constexpr const char* kEntropy = "Vespin.Mail.Password";

std::string Ini(const std::string& userDir) { return userDir + "mail.ini"; }

std::string Read(const char* key, const std::string& file) {
  char buf[1024] = {};
  GetPrivateProfileString(kSection, key, "", buf, sizeof buf, file.c_str());
  return buf;
}

std::string Hex(const BYTE* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += d[p[i] >> 4];
    out += d[p[i] & 15];
  }
  return out;
}

bool Unhex(const std::string& s, std::vector<BYTE>& out) {
  if (s.size() % 2) return false;
  auto v = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < s.size(); i += 2) {
    const int hi = v(s[i]), lo = v(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<BYTE>(hi * 16 + lo));
  }
  return true;
}

DATA_BLOB Entropy() {
  return DATA_BLOB{static_cast<DWORD>(std::strlen(kEntropy)),
                   reinterpret_cast<BYTE*>(const_cast<char*>(kEntropy))};
}

std::string Base64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    out += t[v >> 18];
    out += t[(v >> 12) & 63];
    out += t[(v >> 6) & 63];
    out += t[v & 63];
  }
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += t[v >> 18];
    out += t[(v >> 12) & 63];
    out += i + 1 < in.size() ? t[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// A header value without line breaks (no header can be added through a setting or a subject).
std::string OneLine(const std::string& s) {
  std::string out;
  for (char c : s) out += (c == '\r' || c == '\n') ? ' ' : c;
  return out;
}

std::vector<std::string> Recipients(const std::string& to) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : to + ";") {
    if (c == ';' || c == ',') {
      size_t a = cur.find_first_not_of(" \t"), b = cur.find_last_not_of(" \t");
      if (a != std::string::npos) out.push_back(OneLine(cur.substr(a, b - a + 1)));
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

struct Reader {
  const std::string* text;
  size_t pos = 0;
};

size_t ReadBody(char* buf, size_t size, size_t n, void* user) {
  auto* r = static_cast<Reader*>(user);
  const size_t left = r->text->size() - r->pos;
  const size_t take = left < size * n ? left : size * n;
  std::memcpy(buf, r->text->data() + r->pos, take);
  r->pos += take;
  return take;
}

}  // namespace

MailSettings LoadMailSettings(const std::string& userDir) {
  const std::string file = Ini(userDir);
  MailSettings s;
  s.server = Read("Server", file);
  s.port = static_cast<int>(GetPrivateProfileInt(kSection, "Port", 587, file.c_str()));
  const int sec = static_cast<int>(GetPrivateProfileInt(kSection, "Security", 0, file.c_str()));
  s.security = sec == 1 ? MailSecurity::Tls : sec == 2 ? MailSecurity::LocalPlain : MailSecurity::StartTls;
  s.user = Read("User", file);
  s.from = Read("From", file);
  s.to = Read("To", file);
  std::vector<BYTE> blob;
  if (Unhex(Read("Password", file), blob) && !blob.empty()) {
    DATA_BLOB in{static_cast<DWORD>(blob.size()), blob.data()};
    DATA_BLOB entropy = Entropy();
    DATA_BLOB out{};
    if (CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, 0, &out)) {
      s.password.assign(reinterpret_cast<const char*>(out.pbData), out.cbData);
      QelFreeDataBlob(&out);
    }
  }
  return s;
}

bool SaveMailSettings(const std::string& userDir, const MailSettings& s) {
  const std::string file = Ini(userDir);
  std::string protectedHex;
  if (!s.password.empty()) {
    DATA_BLOB in{static_cast<DWORD>(s.password.size()), reinterpret_cast<BYTE*>(const_cast<char*>(s.password.data()))};
    DATA_BLOB entropy = Entropy();
    DATA_BLOB out{};
    if (!CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, 0, &out)) return false;
    protectedHex = Hex(out.pbData, out.cbData);
    QelFreeDataBlob(&out);
  }
  char num[16];
  bool ok = WritePrivateProfileString(kSection, "Server", OneLine(s.server).c_str(), file.c_str());
  std::snprintf(num, sizeof num, "%d", s.port);
  ok = WritePrivateProfileString(kSection, "Port", num, file.c_str()) && ok;
  std::snprintf(num, sizeof num, "%d", static_cast<int>(s.security));
  ok = WritePrivateProfileString(kSection, "Security", num, file.c_str()) && ok;
  ok = WritePrivateProfileString(kSection, "User", OneLine(s.user).c_str(), file.c_str()) && ok;
  ok = WritePrivateProfileString(kSection, "From", OneLine(s.from).c_str(), file.c_str()) && ok;
  ok = WritePrivateProfileString(kSection, "To", OneLine(s.to).c_str(), file.c_str()) && ok;
  ok = WritePrivateProfileString(kSection, "Password", protectedHex.c_str(), file.c_str()) && ok;
  return ok;
}

bool IsLoopbackServer(const std::string& server) {
  return server == "127.0.0.1" || server == "::1" || server == "[::1]" || server == "localhost";
}

std::string BuildMailMessage(const MailSettings& s, const std::string& gbSubject, const std::string& gbBody) {
  char date[64] = {};
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  std::string to;
  for (const std::string& r : Recipients(s.to)) to += (to.empty() ? "" : ", ") + r;
  std::string m;
  m += "Date: " + std::string(date) + "\r\n";
  m += "From: " + OneLine(s.from) + "\r\n";
  m += "To: " + to + "\r\n";
  m += "Subject: =?GB18030?B?" + Base64(OneLine(gbSubject)) + "?=\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: text/plain; charset=GB18030\r\n";
  m += "Content-Transfer-Encoding: base64\r\n\r\n";
  const std::string body = Base64(gbBody);
  for (size_t i = 0; i < body.size(); i += 76) m += body.substr(i, 76) + "\r\n";
  return m;
}

std::string SendMailMessage(const MailSettings& s, const std::string& gbSubject, const std::string& gbBody) {
  if (s.server.empty()) return "no server";
  const std::vector<std::string> rcpt = Recipients(s.to);
  if (rcpt.empty() || s.from.empty()) return "no addresses";
  if (s.security == MailSecurity::LocalPlain && !IsLoopbackServer(s.server))
    return "a connection without TLS is only made to this machine";
  CURL* curl = curl_easy_init();
  if (!curl) return "no curl";
  const bool implicitTls = s.security == MailSecurity::Tls;
  char url[512];
  std::snprintf(url, sizeof url, "%s://%s:%d", implicitTls ? "smtps" : "smtp", s.server.c_str(), s.port);
  const std::string message = BuildMailMessage(s, gbSubject, gbBody);
  Reader reader{&message};
  curl_slist* list = nullptr;
  for (const std::string& r : rcpt) list = curl_slist_append(list, ("<" + r + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  if (s.security == MailSecurity::StartTls) curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!s.user.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, s.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, s.password.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + OneLine(s.from) + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, list);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadBody);
  curl_easy_setopt(curl, CURLOPT_READDATA, &reader);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(s.timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(s.timeoutSeconds * 2));
  const CURLcode rc = curl_easy_perform(curl);
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  return rc == CURLE_OK ? std::string() : std::string(curl_easy_strerror(rc));
}
