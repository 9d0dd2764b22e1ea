// The futures login through the futures plug-in.
#include "login/futureslogin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/applogs.h"
#include "app/editions.h"
#include "app/util/tradstr.h"
#include "platform/ctl/controls.h"
#include "platform/sys/cstring.h"
#include "trade/optmodules.h"

CtpBrokerLists g_CtpBrokerLists;
char g_szCtpAccountName[kCtpAccountNameSize];
int g_bCtpReLoggedIn;

namespace {

// The bytes of text's first characters within max bytes, a GB character never split.
size_t WholeWithin(const char* text, size_t max) {
  const size_t len = std::strlen(text);
  size_t i = 0;
  while (i < len) {
    const unsigned char c = (unsigned char)text[i];
    size_t step = 1;
    if (QelIsLeadByte(c) && i + 1 < len) {
      const unsigned char d = (unsigned char)text[i + 1];
      step = d >= 0x30 && d <= 0x39 ? 4 : 2;
    }
    if (i + step > max || i + step > len) break;
    i += step;
  }
  return i;
}

void PutText(BYTE* at, const char* text, size_t max) {
  if (text) std::memcpy(at, text, WholeWithin(text, max));
}

std::vector<BYTE> FetchList(int request, int entrySize) {
  int len = 0;
  const int count = CtpMainProcessLogin(request, nullptr, 0, nullptr, &len, 0);
  if (count <= 0) return {};
  std::vector<BYTE> entries((size_t)count * entrySize, 0);
  len = (int)entries.size();
  const int n = CtpMainProcessLogin(request, nullptr, 0, entries.data(), &len, 0);
  // Only the entries the plug-in wrote are kept.
  const int written = n <= 0 ? 0 : std::clamp(len, 0, (int)entries.size()) / entrySize;
  entries.resize((size_t)written * entrySize);
  return entries;
}

std::string EntryText(const BYTE* at, size_t size) {
  return std::string(reinterpret_cast<const char*>(at), strnlen(reinterpret_cast<const char*>(at), size));
}

}  // namespace

int CtpBrokerLists::OptionNumber(int i) const {
  if (i < 0 || i >= OptionCount()) return 0;
  int32_t n = 0;
  std::memcpy(&n, options.data() + (size_t)i * kCtpOptionEntrySize, 4);
  return n;
}

std::string CtpBrokerLists::Name(int i) const {
  if (OptionCount() > 0)
    return i >= 0 && i < OptionCount() ? EntryText(options.data() + (size_t)i * kCtpOptionEntrySize + 4, 50) : "";
  return i >= 0 && i < BrokerCount() ? EntryText(brokers.data() + (size_t)i * kCtpBrokerEntrySize + 100, 100) : "";
}

void LoadCtpBrokerLists() {
  g_CtpBrokerLists.options = FetchList(0, kCtpOptionEntrySize);
  g_CtpBrokerLists.brokers = FetchList(3, kCtpBrokerEntrySize);
}

void FillCtpBrokerChooser(CComboBox* c) {
  if (!c) return;
  c->ResetContent();
  size_t longest = 0;
  for (int i = 0; i < g_CtpBrokerLists.Count(); ++i) {
    const std::string name = g_CtpBrokerLists.Name(i);
    c->AddString(ToTradStr(name.c_str()));
    longest = std::max(longest, name.size());
  }
  c->SetDroppedWidth((UINT)(longest * 8.5));
}

int CtpBrokerNumberAt(int row) {
  if (g_CtpBrokerLists.OptionCount() > 0) return g_CtpBrokerLists.OptionNumber(row);
  return std::max(row, 0);
}

void PrepareCtpBroker(int row) {
  if (g_CtpBrokerLists.OptionCount() > 0 || row < 0 || row >= g_CtpBrokerLists.BrokerCount()) return;
  BYTE entry[kCtpBrokerEntrySize];
  std::memcpy(entry, g_CtpBrokerLists.brokers.data() + (size_t)row * kCtpBrokerEntrySize, sizeof entry);
  int len = 0;
  CtpMainProcessLogin(4, entry, sizeof entry, nullptr, &len, 0);
}

void MakeCtpLoginBlock(BYTE out[kCtpLoginBlockSize], int32_t flag, int32_t broker, const char* account,
                       const char* password, const char* security) {
  std::memset(out, 0, kCtpLoginBlockSize);
  std::memcpy(out, &flag, 4);
  std::memcpy(out + 4, &broker, 4);
  PutText(out + 8, account, 49);
  PutText(out + 58, password, 49);
  PutText(out + 110, security, 47);
}

std::string CtpLoginRefusalText(const char* answer) {
  if (std::strncmp(answer, "0|", 2) == 0) return answer + 2;
  char text[kCtpLoginAnswerSize + 96];
  std::snprintf(text, sizeof text, "登录%s失败![%s]", g_QHPreName[0] ? g_QHPreName : "期货期权交易", answer);
  return text;
}

int LoginCtpAccount(const BYTE block[kCtpLoginBlockSize], int flag, std::string* refusal) {
  char answer[kCtpLoginAnswerSize] = {};
  int len = sizeof answer;
  const int ok = CtpMainProcessLogin(2, block, kCtpLoginBlockSize, answer, &len, flag);
  answer[sizeof answer - 1] = 0;
  if (ok == 0) {
    g_DebugLog.WriteLog("登录Ebraxon交易失败...");
    if (refusal) *refusal = CtpLoginRefusalText(answer);
    return 0;
  }
  std::string name;
  GetCtpJyInfo(nullptr, &name);
  std::snprintf(g_szCtpAccountName, sizeof g_szCtpAccountName, "%.40s", name.c_str());
  return 1;
}
