// Readers of Connect.cfg and user.ini for the caption, the About address, CanDown, the order
// programs and the web links; the paths of the user's communication settings.
#include "comm/configreaders.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/editions.h"
#include "platform/sys/profile.h"

// Loads the caption, About address, download switch, order programs and web links from ini files
// into globals that each call overwrites. ReadCaptionConfig and ReadStartConfig do not depend on
// each other, but both need g_ConnectCfg set first, and the path builders and the link reader need
// g_UserDir. Both lists are filled from the front, and their counters say how many entries are
// valid.
char g_szAboutURL[251];
char g_szCaption[260];
int g_bCanDown = 1;
char g_szWtPath[MAX_PATH];
WtProgram g_WtPrograms[kMaxWtPrograms];
int g_nWtPrograms = 0;
WebLink g_WebLinks[kMaxWebLinks];
int g_nWebLinks = 0;

void GetUserCommIni(char* out, size_t size) { std::snprintf(out, size, "%susercomm.ini", g_UserDir); }

void GetSysCommIni(char* out, size_t size) { std::snprintf(out, size, "%ssyscomm.ini", g_UserDir); }

namespace {

constexpr char kAbsent[] = "\x01";   // a default no file holds: the key is missing

}  // namespace

void ReadCaptionConfig() {
  GetPrivateProfileStringA("Other", "AboutURL", "", g_szAboutURL, sizeof g_szAboutURL,
                           g_ConnectCfg);
  char title[79];
  GetPrivateProfileStringA("Other", "TitleName", kAbsent, title, sizeof title, g_ConnectCfg);
  // A present but empty TitleName differs from the marker and so gives an empty caption, not the
  // default one.
  if (std::strcmp(title, kAbsent) != 0) {
    std::snprintf(g_szCaption, sizeof g_szCaption, "%s", title);
  } else {
    std::snprintf(g_szCaption, sizeof g_szCaption, "%s证券分析交易系统", g_PreName);
  }
}

void ReadStartConfig() {
  g_bCanDown = GetPrivateProfileIntA("Other", "CanDown", 1, g_ConnectCfg) ? 1 : 0;
  GetPrivateProfileStringA("EXTERN", "WTPATH", "", g_szWtPath, sizeof g_szWtPath, g_ConnectCfg);
  g_nWtPrograms = 0;
  std::memset(g_WtPrograms, 0, sizeof g_WtPrograms);
  for (int i = 1; i <= kMaxWtPrograms; ++i) {
    char key[16];
    WtProgram& p = g_WtPrograms[g_nWtPrograms];
    std::snprintf(key, sizeof key, "WTNAME%d", i);
    GetPrivateProfileStringA("EXTERN", key, "", p.name, sizeof p.name, g_ConnectCfg);
    // A gap ends the list: without WTNAME3, WTNAME4 is not read.
    if (!p.name[0]) break;
    std::snprintf(key, sizeof key, "WTPATH%d", i);
    GetPrivateProfileStringA("EXTERN", key, "", p.path, sizeof p.path, g_ConnectCfg);
    ++g_nWtPrograms;
  }

  char userIni[MAX_PATH * 2];
  std::snprintf(userIni, sizeof userIni, "%suser.ini", g_UserDir);
  char probe[8];
  // Only the key's presence matters, so cutting the URL to 7 characters does no harm; a present
  // but empty key still picks user.ini.
  GetPrivateProfileStringA("EXTERN", "WebPageURL0", kAbsent, probe, sizeof probe, userIni);
  const char* from = std::strcmp(probe, kAbsent) != 0 ? userIni : g_ConnectCfg;
  g_nWebLinks = 0;
  std::memset(g_WebLinks, 0, sizeof g_WebLinks);
  for (int i = 0; i < kMaxWebLinks; ++i) {
    char key[24];
    WebLink& w = g_WebLinks[g_nWebLinks];
    std::snprintf(key, sizeof key, "WebPageURL%d", i);
    GetPrivateProfileStringA("EXTERN", key, "", w.url, sizeof w.url, from);
    std::snprintf(key, sizeof key, "WebPageName%d", i);
    GetPrivateProfileStringA("EXTERN", key, "", w.name, sizeof w.name, from);
    if (!w.url[0] || !w.name[0]) {
      // A half-read pair is wiped so that the slot after the last link stays zero.
      std::memset(&w, 0, sizeof w);
      break;
    }
    size_t n = std::strlen(w.name);
    // The blank overwrites the terminator; the zeros from the memset end the name again, so "F10"
    // becomes "F10 ".
    if (n < 5) w.name[n] = ' ';
    ++g_nWebLinks;
  }
}
