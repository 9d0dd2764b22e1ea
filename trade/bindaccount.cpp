// Binding a trade account: the record from the JSON account, the broker's trading host, the
// login window that adds the account, and the trading page afterwards.
#include "trade/bindaccount.h"

#include <json/json.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "platform/win/winuser.h"
#include "trade/tcdll.h"

namespace {

BindLoginRunner g_runner = nullptr;
TradePageOpener g_pageOpener = nullptr;

std::string Member(const Json::Value& v, const char* key) {
  const Json::Value& m = v[key];
  if (m.isString()) return m.asString();
  if (m.isIntegral()) return std::to_string(m.asInt64());
  return std::string();
}

int Number(const Json::Value& v, const char* key) {
  const Json::Value& m = v[key];
  if (m.isInt()) return m.asInt();
  if (m.isString()) return std::atoi(m.asCString());
  return 0;
}

void Put(BYTE* record, size_t offset, const std::string& text, size_t chars) {
  std::memcpy(record + offset, text.data(), std::min(text.size(), chars));
}

void PutInt16(BYTE* record, size_t offset, int v) {
  const int16_t w = static_cast<int16_t>(v);
  std::memcpy(record + offset, &w, sizeof w);
}

}  // namespace

bool ParseBindAccount(const std::string& account, const char* defaultBroker, BindAccount* out) {
  Json::Value root;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errs;
  if (!r->parse(account.data(), account.data() + account.size(), &root, &errs) ||
      !root.isObject())
    return false;
  BindAccount a;
  a.brokerId = Member(root, "szQSID");
  if (a.brokerId.empty() && defaultBroker) a.brokerId = defaultBroker;
  a.branchId = Member(root, "szYYBID");
  a.hostType = Number(root, "nYYB_HostType");
  a.kind = Number(root, "nSCType");
  a.account = Member(root, "szZhInfo");
  // The fields hold 10, 5 and 30 characters: a longer text is refused, not cut into another.
  if (a.account.empty() || a.brokerId.empty() || a.account.size() > 30 ||
      a.brokerId.size() > 10 || a.branchId.size() > 5)
    return false;
  *out = a;
  return true;
}

void MakeBindRecord(const BindAccount& a, BYTE record[kJelkSubAccountSize]) {
  std::memset(record, 0, kJelkSubAccountSize);
  Put(record, 0, a.brokerId, 10);
  Put(record, 11, a.branchId, 5);
  PutInt16(record, 17, a.hostType);
  PutInt16(record, 19, a.kind);
  Put(record, 21, a.account, 30);
}

void SetBindLoginRunner(BindLoginRunner runner) { g_runner = runner; }
void SetTradePageOpener(TradePageOpener opener) { g_pageOpener = opener; }

BOOL BindTradeAccount(HWND owner, const std::string& account) {
  BindAccount a;
  if (!ParseBindAccount(account, g_szJyQSID, &a)) return FALSE;
  BYTE record[kJelkSubAccountSize];
  MakeBindRecord(a, record);
  if (!g_ModuleEntry.pJelk_Init && !LoadTcDll()) return FALSE;
  if (!InitTcDll(a.brokerId.c_str(), g_ProgramDir, g_UserDir, g_ConnectCfg, g_ResDllName))
    return FALSE;
  // The program's runner is the unified login window (its add-account entry with the re-login
  // flag); without one the binding is refused.
  if (!g_runner || g_runner(owner, record) != IDOK) return FALSE;
  if (g_pageOpener) g_pageOpener();
  return TRUE;
}
