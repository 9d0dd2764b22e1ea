// The advanced-quote account's settings and its lookup.
#include "login/l2account.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/util/registry.h"
#include "extlibs/umbrel/umbrel.h"
#include "login/accountkinds.h"
#include "login/loginfiles.h"
#include "platform/sys/profile.h"
#include "trade/modulehost.h"

// Settles which advanced-quote account is in use and keeps its stored settings. GetL2Account goes
// through the sources in order and falls back on ReadL2Settings, which itself prefers the account
// built into the interface file. The user name and type are kept in user.ini and the password in
// the registry store, so SaveL2Settings writes to both. InstallL2AccountLookup hands the
// predicates an adapter with plain buffers.
const char kL2PasswordValue[] = "XGttoqmA1";

namespace {

std::string UserIni() { return UserFilePath("user.ini"); }

int LookupForPredicates(char* name, size_t nameSize, char* pass, size_t passSize) {
  CString user, password;
  int type = 0;
  GetL2Account(user, password, type);
  std::snprintf(name, nameSize, "%s", user.GetString());
  std::snprintf(pass, passSize, "%s", password.GetString());
  std::string wipe = password.Str();
  WipeText(wipe);
  return type;
}

}  // namespace

void ReadL2Settings(CString& user, CString& password, int& type) {
  const char* builtIn = EmbUiSettings.SpecUserPassword;
  if (builtIn[0]) {
    char u[100] = {}, p[100] = {};
    ParseMessageStr(builtIn, u, sizeof u, "|", 1);
    ParseMessageStr(builtIn, p, sizeof p, "|", 2);
    user = u;
    password = p;
    WipeBuffer(p, sizeof p);
    type = kL2TypeTyped;
    return;
  }
  std::string ini = UserIni();
  // Room for 20 characters here and 19 for the password below; a longer stored name is cut.
  char u[21] = {};
  GetPrivateProfileStringA("L2", "L2UserName", "", u, sizeof u, ini.c_str());
  user = u;
  char p[20] = {};
  RegLoadShifted(kL2PasswordValue, p, sizeof p);
  password = p;
  WipeBuffer(p, sizeof p);
  type = (int)GetPrivateProfileIntA("L2", "L2Type", 0, ini.c_str());
}

bool SaveL2Settings(const char* user, const char* password, int type) {
  std::string ini = UserIni();
  char t[16];
  std::snprintf(t, sizeof t, "%d", type);
  bool ok = WritePrivateProfileStringA("L2", "L2Type", t, ini.c_str()) != 0;
  // The call stands before && ok, so each value is still written when an earlier write failed.
  ok = WritePrivateProfileStringA("L2", "L2UserName", user ? user : "", ini.c_str()) != 0 && ok;
  ok = RegSaveShifted(kL2PasswordValue, password ? password : "") != 0 && ok;
  return ok;
}

void GetL2Account(CString& user, CString& password, int& type) {
  // Both parts must be given; a user name without a password falls through to the settings.
  if (g_szExternL2User[0] && g_szExternL2Pass[0]) {
    user = g_szExternL2User;
    password = g_szExternL2Pass;
    type = kL2TypeTyped;
    return;
  }
  ReadL2Settings(user, password, type);
  if (g_MustQelLevel2) {
    type = kL2TypeTyped;
    return;
  }
  if (type == kL2TypeAuto && IsJyLogin() && g_ModuleEntry.pJelk_GetL2Info) {
    char u[256] = {}, p[256] = {};
    g_ModuleEntry.pJelk_GetL2Info(u, p);
    u[255] = p[255] = 0;
    // Without a user name from the module, the stored values and type 0 stay as they were read.
    if (u[0]) {
      user = u;
      password = p;
      type = kL2TypeTyped;
    }
    WipeBuffer(p, sizeof p);
  }
}

void InstallL2AccountLookup() { g_PredInputs.pGetL2Account = &LookupForPredicates; }
