// The login and communication settings: ReadLoginConfig, SaveLoginHostSettings and
// ReadCommSettings over Connect.cfg, usercomm.ini and syscomm.ini, the special-network switch and
// the account that the quote login sends (GetHqLoginUser).
#pragma once

#include "platform/win/wintypes.h"

struct LoginConfig {
  int nLogoTimeOut = 8;            // Connect.cfg [Other] LogoTimeOut, seconds; below 1: 8
  int nReConnectNum = 0;           // [Other] ReConnectNum: same-host retries of a login
  int bHintSwitch = 1;             // [Other] HintSwitch (usercomm.ini over Connect.cfg)
  int nReVerifySpan = 80;          // [UserHost] ReVerifySpan, kept within 1..100
  char szCheckUserURL[199] = {};   // [Other] CheckUserURL
  char szQuitCheckUserURL[199] = {};
  int bPersonal = 0;               // [Other] Personal
  int bEveryFirstHost = 0;         // [Other] EveryFirstHost
  int bHasUserHost = 0;            // [Other] HasUserHost
  int bAlongJy = 0;                // [EXTERN] AlongJy
  int bAlongOpenHXInfo = 0;        // [EXTERN] AlongOpenHXInfo
  int bNLB = 0;                    // syscomm.ini [Other] NLB: fastest-host search at login
  int nVipLevel = 0;               // usercomm.ini [Other] VipLevel: 1 or 2 choose a VIP list
  int bNormalHosts = 0;            // usercomm.ini [Other] NormalHosts: the VIP lists are not used
  int bUseProxy = 0;               // usercomm.ini [PROXY] UseProxy
  int bGreenChannel = 0;           // usercomm.ini [Other] GreenChannel
  int bUseDs = 0;                  // usercomm.ini [Other] UseDS: the extended host is wanted
  int bMarketUse[3] = {};          // the three market-use flags (1: wanted; no key sets them)
  char szUserHostAddr[100] = {};   // Connect.cfg [UserHost] RegisterAddr
  int nWtUserVerifyStyle = 1;      // always 1
  char szUserName[64] = {};        // usercomm.ini [USER] UserName
  int bSavePass = 0;               // usercomm.ini [USER] SavePass
};
extern LoginConfig g_LoginCfg;

// Communication switches of ReadCommSettings (usercomm.ini over syscomm.ini, [Other]).
extern int g_bNoUrgent;
extern int UseSpecNet;             // special network: smaller batches and file chunks
extern int g_bNoAutoup;
extern char g_szBackGetZipName[39];    // Connect.cfg [Other] BackGetZipName
extern char g_szBackGetZipName2[39];   // Connect.cfg [Other] BackGetZipName2
// Set by the login when a data request timed out: file chunks shrink as on a special network.
extern int g_bDataReqTimedOut;
// The advanced-quote (level-2) login mode (SetBuiltinL2User).
extern int g_bL2LoginMode;

// Reads g_LoginCfg and the host lists (as the start-up reader does, without the extended-market
// settings) and clamps the current hosts.
void ReadLoginConfig();
// Writes [USER] UserName and SavePass of usercomm.ini, the current host of every list to
// Connect.cfg and the fastest-host switch (syscomm.ini [Other] NLB).
void SaveLoginHostSettings();
void ReadCommSettings();
// Reads the proxy settings into g_ProxySettings and g_LoginCfg.bUseProxy.
void LoadProxySettings();
// The chunk size of file transfers: 6000 on a special network or after a timed-out login data
// request, else 30000.
LONG FileChunkSize();

// The account of the quote login: the one the login window handed over (SetHqLoginAccount), or
// "newjy" with an empty password when none was. The extended login (bExtended) takes the
// configured login name (usercomm.ini [USER] UserName) when set.
void SetHqLoginAccount(const char* user, const char* password);
// Wipes the password that was handed over.
void ClearHqLoginAccount();
void GetHqLoginUser(char* user, size_t userSize, char* password, size_t passwordSize,
                    BOOL bExtended);
// Switches the advanced-quote login mode.
void SetBuiltinL2User(BOOL bOn);
