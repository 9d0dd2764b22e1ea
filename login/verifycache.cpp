// jyverify.dat, the machine stamp and the remote user check through libcurl.
#include "login/verifycache.h"

#include <json/json.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/applogs.h"
#include "app/editions.h"
#include "app/net/httphelpers.h"
#include "comm/hostlist.h"
#include "comm/loginconfig.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"
#include "login/checkuserjson.h"
#include "login/loginfiles.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"
#include "trade/modulehost.h"

// Checks a user over HTTP and keeps an enciphered record of a verification in jyverify.dat.
// CheckUserViaUrl fetches the page and hands the body to ParseCheckUserAnswer, which picks the
// answer format by g_LoginCfg.bPersonal and stores what it finds in the shared g_CheckUser.
// Neither of them touches the file: writing the record is a separate call for the caller to make.
// WriteJyVerifyCache and CheckJyVerifyCache mirror each other, so record layout, key and machine
// stamp have to change in both together.
CheckUserRecord g_CheckUser;

namespace {

const char kFileName[] = "jyverify.dat";
const char* const kMachineFiles[] = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
constexpr size_t kMaxAnswer = 1024;
constexpr long kHttpTimeoutSeconds = 30;

void SetMessage(char* message, size_t size, const char* text) {
  // Longer texts are cut to the buffer; a null buffer or zero size means the caller wants no
  // message.
  if (message && size) std::snprintf(message, size, "%s", text);
}

int JsonInt(const Json::Value& obj, const char* name) {
  // Stricter than JsonAnswerNumber: a number sent as a string, such as "1", gives 0 here.
  if (!obj.isMember(name) || !obj[name].isIntegral()) return 0;
  return obj[name].asInt();
}

bool ParseJson(const char* text, Json::Value* root) {
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errors;
  size_t n = std::strlen(text);
  // Arrays and bare values are refused too, because the member lookups that follow need an object.
  return r->parse(text, text + n, root, &errors) && root->isObject();
}

}  // namespace

std::string JsonAnswerText(const Json::Value& obj, const char* name) {
  if (!obj.isMember(name)) return std::string();
  const Json::Value& v = obj[name];
  std::string s = v.isString() ? v.asString() : v.isNumeric() ? v.asString() : std::string();
  std::string gb = QelFromUtf8(s, CP_GB);
  // When the conversion yields nothing for a non-empty text, the unconverted text is returned
  // rather than losing it.
  return gb.empty() && !s.empty() ? s : gb;
}

int JsonAnswerNumber(const Json::Value& obj, const char* name) {
  if (!obj.isMember(name)) return 0;
  const Json::Value& v = obj[name];
  if (v.isString()) return std::atoi(v.asString().c_str());
  if (v.isIntegral()) return v.asInt();
  return 0;
}

void TakeCheckUserFields(const Json::Value& root) {
  CheckUserRecord& u = g_CheckUser;
  u.nUserType = JsonAnswerNumber(root, "UserType");
  std::snprintf(u.szName, sizeof u.szName, "%s", JsonAnswerText(root, "name").c_str());
  std::snprintf(u.szSignOnId, sizeof u.szSignOnId, "%s", JsonAnswerText(root, "sessionid").c_str());
  std::snprintf(u.szUserId, sizeof u.szUserId, "%s", JsonAnswerText(root, "userID").c_str());
  std::string priv = JsonAnswerText(root, "privilege");
  u.nPrivilegeCount = 0;
  for (char c : priv) {
    if (u.nPrivilegeCount >= kMaxPrivilegeDigits) break;
    // Digits are stored as their value and other characters as their byte: "1A" becomes 1 and 65.
    // Characters beyond kMaxPrivilegeDigits are dropped.
    u.Privilege[u.nPrivilegeCount++] = c >= '0' && c <= '9' ? c - '0' : (BYTE)c;
  }
}

LONG GetMachineStamp() {
  for (const char* path : kMachineFiles) {
    struct stat st;
    if (stat(path, &st) != 0) continue;
    struct tm local;
    time_t t = st.st_mtime;
    if (!localtime_r(&t, &local)) return 0;
    // The file's modification day as one decimal number: tm_year counts from 1900 and tm_mon from
    // 0, so month index 2 and day 5 end in 0305. The first file that exists decides.
    return (local.tm_year + 1900) * 10000L + (local.tm_mon + 1) * 100L + local.tm_mday;
  }
  return 0;
}

BOOL CheckJyVerifyCache() {
  if (g_CTPWTVersion && g_ModuleEntry.hTc) return 1;
  std::vector<BYTE> data;
  if (!ReadLoginFile(UserFilePath(kFileName), &data, kJyVerifySize) || data.size() < kJyVerifySize)
    return 0;
  CipherLoginBuffer(kKeyJyVerify, data.data(), kJyVerifySize, false);
  JyVerifyRecord r;
  std::memcpy(&r, data.data(), sizeof r);
  WipeBuffer(data.data(), data.size());
  r.zero1 = 0;
  r.zero3 = 0;
  LONG stored = r.lServerDate, stamp = r.lMachineStamp;
  // A negative GetWeek marks a date as unusable, so both dates are tested before their difference
  // is taken.
  if (GetWeek(stored) < 0 || GetWeek(ServerDate) < 0) return 0;
  LONG days = SubLongTime(ServerDate, stored);
  // The writer stores no terminator when the path fills the field, so the bytes go through a
  // zeroed array before the string comparison.
  char dir[99] = {};
  std::memcpy(dir, r.szProgramDir, sizeof r.szProgramDir);
  // The span is exclusive: with nReVerifySpan 3, a difference of 2 days still passes and 3 does
  // not. The folder is compared without regard to case.
  return stamp == GetMachineStamp() && days < g_LoginCfg.nReVerifySpan &&
         strcasecmp(dir, g_ProgramDir) == 0;
}

BOOL WriteJyVerifyCache(const char* branch) {
  JyVerifyRecord r;
  // Zeroing first leaves the unused tails of the text fields, and the branch when it is null, as
  // zero bytes.
  std::memset(&r, 0, sizeof r);
  r.lMachineStamp = GetMachineStamp();
  std::memcpy(r.szProgramDir, g_ProgramDir, strnlen(g_ProgramDir, sizeof r.szProgramDir));
  if (branch) std::memcpy(r.szBranch, branch, strnlen(branch, sizeof r.szBranch));
  r.lServerDate = ServerDate;
  // One byte holds the low part of the count: 300 hosts would be stored as 44.
  r.byHostCount = (BYTE)(g_HostLists[kListHq].nCount & 0xFF);
  BYTE buf[kJyVerifySize];
  std::memcpy(buf, &r, sizeof buf);
  CipherLoginBuffer(kKeyJyVerify, buf, sizeof buf, true);
  return WriteLoginFile(UserFilePath(kFileName), buf, sizeof buf) ? 1 : 0;
}

// The result is 1 or 0 for the text formats, but the JSON formats return the server's own number.
// The message stays as the caller set it when JSON cannot be parsed or no complete error text is
// found; parsed JSON replaces it, even with an empty text.
int ParseCheckUserAnswer(const char* text, int personal, char* message, size_t size) {
  std::string s = text ? text : "";
  switch (personal) {
    case 10:
    case 11:
    case 12: {
      size_t ok = s.find("ok = ");
      if (ok != std::string::npos) {
        // The 5 skips "ok = "; the 8 used below skips "error = ", so "error = bad</p>" yields
        // "bad".
        g_CheckUser.nUserType = std::atoi(s.c_str() + ok + 5);
        return 1;
      }
      size_t err = s.find("error = ");
      if (err != std::string::npos) {
        size_t end = s.find("</", err + 8);
        if (end != std::string::npos) SetMessage(message, size, s.substr(err + 8, end - err - 8).c_str());
      }
      return 0;
    }
    case 13: {
      Json::Value root;
      if (!ParseJson(s.c_str(), &root)) return 0;
      int result = JsonAnswerNumber(root, "Status");
      SetMessage(message, size, JsonAnswerText(root, "Msg").c_str());
      // Any non-zero Status fills the user record, not just 1; with 0 the previous record stays.
      if (result != 0) TakeCheckUserFields(root);
      return result;
    }
    case 15: {
      Json::Value root;
      if (!ParseJson(s.c_str(), &root)) return 0;
      int result = JsonInt(root, "ok");
      SetMessage(message, size, JsonAnswerText(root, "message").c_str());
      if (result == 1) g_CheckUser.nUserType = JsonInt(root, "rank");
      return result;
    }
    default:
      return s.find("<result>1</result>") != std::string::npos ? 1 : 0;
  }
}

int CheckUserViaUrl(const char* url, char* message, size_t size, int mode) {
  g_DebugLog.WriteLog("用户校验(模式%d)", mode);
  // Set before the request because several later paths return 0 without writing a message of their
  // own.
  SetMessage(message, size, "验证失败,请确认您的用户名和密码!");
  std::string answer;
  HttpOptions options;
  options.timeoutMs = kHttpTimeoutSeconds * 1000;
  options.maxBody = kMaxAnswer;
  HttpResult got = HttpGet(url, &answer, options);
  bool haveStatus = got.fault == HttpFault::None && got.status > 0;
  long status = got.status;
  if (got.fault == HttpFault::BadUrl || got.fault == HttpFault::Connect ||
      got.fault == HttpFault::Timeout) {
    SetMessage(message, size, "验证失败!不能打开验证页");
    return 0;
  }
  // Mode 0 asks whether the server replied at all: a status of 500 still counts as success and the
  // body is not read. Other modes need a 2xx status and an answer that parses.
  if (mode == 0) {
    if (!haveStatus) return 0;
    SetMessage(message, size, "提交功能!");
    return 1;
  }
  if (!haveStatus || status < 200 || status > 299) {
    char text[96];
    std::snprintf(text, sizeof text, "验证失败!打开验证页出错,错误码:%d", (int)status);
    SetMessage(message, size, text);
    return 0;
  }
  return ParseCheckUserAnswer(answer.c_str(), g_LoginCfg.bPersonal, message, size);
}
