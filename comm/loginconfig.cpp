// Reading and saving the login and communication settings, and the account of the quote login.
#include "comm/loginconfig.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "comm/configreaders.h"
#include "comm/hostlist.h"
#include "comm/proxy.h"
#include "comm/wire/wiredata.h"
#include "comm/wire/wirelogin.h"
#include "platform/sys/profile.h"

LoginConfig g_LoginCfg;
int g_bNoUrgent = 0;
int UseSpecNet = 0;
int g_bNoAutoup = 0;
char g_szBackGetZipName[39];
char g_szBackGetZipName2[39];
int g_bDataReqTimedOut = 0;
// g_bL2LoginMode is defined with the predicates that read it (app/predicates.cpp).

namespace {

char g_szAccountUser[64];
char g_szAccountPass[64];
bool g_bAccountSet = false;

int ReadInt(const char* section, const char* key, int def, const char* file) {
  return (int)GetPrivateProfileInt(section, key, def, file);
}

}  // namespace

void LoadProxySettings() {
  ReadProxySettings(&g_ProxySettings);
  g_LoginCfg.bUseProxy = g_ProxySettings.bUseProxy;
}

void ReadLoginConfig() {
  char usercomm[MAX_PATH * 2], syscomm[MAX_PATH * 2];
  GetUserCommIni(usercomm, sizeof usercomm);
  GetSysCommIni(syscomm, sizeof syscomm);
  const char* cfg = g_ConnectCfg;
  LoginConfig c;
  c.nLogoTimeOut = ReadInt("Other", "LogoTimeOut", 8, cfg);
  if (c.nLogoTimeOut < 1) c.nLogoTimeOut = 8;
  c.nReConnectNum = ReadInt("Other", "ReConnectNum", 0, cfg);
  if (c.nReConnectNum < 0) c.nReConnectNum = 0;
  c.bHintSwitch = ReadInt("Other", "HintSwitch", ReadInt("Other", "HintSwitch", 1, cfg), usercomm);
  c.nReVerifySpan = ReadInt("UserHost", "ReVerifySpan", 80, cfg);
  if (c.nReVerifySpan < 1) c.nReVerifySpan = 1;
  if (c.nReVerifySpan > 100) c.nReVerifySpan = 100;
  GetPrivateProfileString("Other", "CheckUserURL", "", c.szCheckUserURL, sizeof c.szCheckUserURL,
                          cfg);
  GetPrivateProfileString("Other", "QuitCheckUserURL", "", c.szQuitCheckUserURL,
                          sizeof c.szQuitCheckUserURL, cfg);
  c.bPersonal = ReadInt("Other", "Personal", 0, cfg);
  c.bEveryFirstHost = ReadInt("Other", "EveryFirstHost", 0, cfg);
  c.bHasUserHost = ReadInt("Other", "HasUserHost", 0, cfg);
  c.bAlongJy = ReadInt("EXTERN", "AlongJy", 0, cfg);
  c.bAlongOpenHXInfo = ReadInt("EXTERN", "AlongOpenHXInfo", 0, cfg);
  c.bNLB = ReadInt("Other", "NLB", 0, syscomm);
  c.nVipLevel = ReadInt("Other", "VipLevel", 0, usercomm);
  if (c.nVipLevel < 0 || c.nVipLevel > 2) c.nVipLevel = 0;
  c.bNormalHosts = ReadInt("Other", "NormalHosts", 0, usercomm);
  c.bUseProxy = ReadInt("PROXY", "UseProxy", 0, usercomm);
  c.bGreenChannel = ReadInt("Other", "GreenChannel", 0, usercomm);
  c.bUseDs = ReadInt("Other", "UseDS", 0, usercomm);
  GetPrivateProfileString("UserHost", "RegisterAddr", "", c.szUserHostAddr,
                          sizeof c.szUserHostAddr, cfg);
  c.nWtUserVerifyStyle = 1;
  GetPrivateProfileString("USER", "UserName", "", c.szUserName, sizeof c.szUserName, usercomm);
  c.bSavePass = ReadInt("USER", "SavePass", 0, usercomm);
  g_LoginCfg = c;
  LoadProxySettings();

  ReadHostListFiles();
}

void SaveLoginHostSettings() {
  char usercomm[MAX_PATH * 2], syscomm[MAX_PATH * 2], value[16];
  GetUserCommIni(usercomm, sizeof usercomm);
  GetSysCommIni(syscomm, sizeof syscomm);
  WritePrivateProfileString("USER", "UserName", g_LoginCfg.szUserName, usercomm);
  WritePrivateProfileString("USER", "SavePass", g_LoginCfg.bSavePass ? "1" : "0", usercomm);
  for (int k = 0; k < kHostListKinds; ++k) {
    if (g_HostLists[k].nCount <= 0) continue;
    const HostListDef& def = GetHostListDef(k);
    std::snprintf(value, sizeof value, "%d", g_HostLists[k].nCurrent);
    WritePrivateProfileString(def.currentSection, def.currentKey, value, g_ConnectCfg);
  }
  WritePrivateProfileString("Other", "NLB", g_LoginCfg.bNLB ? "1" : "0", syscomm);
}

void ReadCommSettings() {
  char usercomm[MAX_PATH * 2], syscomm[MAX_PATH * 2];
  GetUserCommIni(usercomm, sizeof usercomm);
  GetSysCommIni(syscomm, sizeof syscomm);
  auto both = [&](const char* key, int def) {
    return ReadInt("Other", key, ReadInt("Other", key, def, syscomm), usercomm);
  };
  g_bNoUrgent = both("NoUrgent", 0);
  UseSpecNet = both("UseSpecNet", 0);
  g_bNoAutoup = both("NoAutoup", 0);
  g_LoginCfg.bHintSwitch = both("HintSwitch", g_LoginCfg.bHintSwitch);
  g_LoginCfg.bAlongJy = ReadInt("EXTERN", "AlongJy", 0, g_ConnectCfg);
  GetPrivateProfileString("Other", "BackGetZipName", "", g_szBackGetZipName,
                          sizeof g_szBackGetZipName, g_ConnectCfg);
  GetPrivateProfileString("Other", "BackGetZipName2", "", g_szBackGetZipName2,
                          sizeof g_szBackGetZipName2, g_ConnectCfg);
}

LONG FileChunkSize() {
  return UseSpecNet || g_bDataReqTimedOut ? wire::kFileChunkSizeSpecNet : wire::kFileChunkSize;
}

void SetHqLoginAccount(const char* user, const char* password) {
  std::snprintf(g_szAccountUser, sizeof g_szAccountUser, "%s", user ? user : "");
  std::snprintf(g_szAccountPass, sizeof g_szAccountPass, "%s", password ? password : "");
  g_bAccountSet = g_szAccountUser[0] != 0;
}

void ClearHqLoginAccount() {
  wire::WipeBytes(g_szAccountPass, sizeof g_szAccountPass);
  std::memset(g_szAccountUser, 0, sizeof g_szAccountUser);
  g_bAccountSet = false;
}

void GetHqLoginUser(char* user, size_t userSize, char* password, size_t passwordSize,
                    BOOL bExtended) {
  const char* u = "newjy";
  const char* p = "";
  if (g_bAccountSet) {
    u = g_szAccountUser;
    p = g_szAccountPass;
  } else if (bExtended && g_LoginCfg.szUserName[0]) {
    u = g_LoginCfg.szUserName;
  }
  if (user && userSize) std::snprintf(user, userSize, "%s", u);
  if (password && passwordSize) std::snprintf(password, passwordSize, "%s", p);
}

void SetBuiltinL2User(BOOL bOn) {
  // Waits for the user-communication module: its built-in user, the level-2 product name, the
  // has-user-host flag and the advanced-quote flags.
  g_bL2LoginMode = bOn ? 1 : 0;
}
