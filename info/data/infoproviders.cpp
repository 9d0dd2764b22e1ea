// The information-provider list, the information library's registered notices and its
// behaviour log.
#include "info/data/infoproviders.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/editions.h"
#include "extlibs/ostrid/ostrid.h"
#include "platform/sys/profile.h"
#include "app/util/appmsgbox.h"
#include "app/util/gbtext.h"
#include "platform/wnd/winapi.h"

// Reads the information providers and the status-bar address from an ini file, and links the
// program to the information library's notices and behaviour log. LoadInfoProviders fills the
// shared g_InfoProviders through ReadInfoProviders, which can also read another file into another
// list. The notice ids are 0 until RegisterInfoMessages has run, so handlers that compare against
// them depend on that call.
InfoProviderList g_InfoProviders;
UINT g_uInfoDisconnectMsg = 0, g_uFirstStepFailMsg = 0, g_uCleanCacheMineTitleMsg = 0,
     g_uRollInfoTitleOKMsg = 0, g_uTopInfoTitleOKMsg = 0;

namespace {
// The library's behaviour-log function.
constexpr int kInfoFuncBehaviourLog = 611;
}  // namespace

int ReadInfoProviders(const char* file, InfoProviderList* list) {
  *list = InfoProviderList{};
  int n = static_cast<int>(GetPrivateProfileInt("company", "company_num", 0, file));
  // The count comes from the file, so it is held to 0..30 before it indexes the fixed array.
  if (n < 0) n = 0;
  if (n > kMaxInfoProviders) n = kMaxInfoProviders;
  for (int i = 0; i < n; ++i) {
    char key[32];
    InfoProvider& p = list->entries[i];
    // Keys are numbered from 01 while entries start at 0: entry 0 is read from companyid_01, entry
    // 9 from companyid_10.
    std::snprintf(key, sizeof key, "companyid_%02d", i + 1);
    p.id = static_cast<int>(GetPrivateProfileInt("company", key, 0, file));
    std::snprintf(key, sizeof key, "companystr_%02d", i + 1);
    GetPrivateProfileString("company", key, "***", p.name, sizeof p.name, file);
    std::snprintf(key, sizeof key, "ismeta_%02d", i + 1);
    p.isMeta = static_cast<int>(GetPrivateProfileInt("company", key, 0, file));
  }
  list->count = n;
  return n;
}

int LoadInfoProviders() {
  char path[MAX_PATH * 2];
  // The two parts are joined without a separator, so g_UserDir must end with its own.
  std::snprintf(path, sizeof path, "%s%s", g_UserDir, g_QelInfoIniName);
  return ReadInfoProviders(path, &g_InfoProviders);
}

std::string ReadStatusBarShowUrl(const char* file) {
  char buf[1024] = {};
  GetPrivateProfileString("gn", "statusbar_show", "", buf, sizeof buf, file);
  // The cut falls at the end of a whole character, so a two-byte character across the limit is
  // dropped entirely.
  buf[WholeCharBytes(buf, kMaxStatusBarShowUrl)] = 0;
  return buf;
}

void RegisterInfoMessages() {
  g_uInfoDisconnectMsg = RegisterWindowMessageA("InfoDisconnect");
  g_uFirstStepFailMsg = RegisterWindowMessageA("FirstStepFail");
  g_uCleanCacheMineTitleMsg = RegisterWindowMessageA("CleanCacheMineTitle");
  g_uRollInfoTitleOKMsg = RegisterWindowMessageA("RollInfoTitleOK");
  g_uTopInfoTitleOKMsg = RegisterWindowMessageA("TopInfoTitleOK");
}

int InfoBehaviourLog(HWND owner, char* text, int size) {
  if (text && size > 0) text[0] = 0;
  // len carries the room in and the length out. One byte is held back for the closing zero: a size
  // of 1024 offers 1023.
  int len = text && size > 1 ? size - 1 : 0;
  if (text && INFO_CarryoutFunc(kInfoFuncBehaviourLog, nullptr, 0, text, &len) && len > 0) {
    text[len < size ? len : size - 1] = 0;
    return len;
  }
  AppMessageBox(owner, "当日没有资讯行为数据!", MB_OK | MB_ICONINFORMATION);
  return 0;
}
