// The configuration readers beside the host lists: the program caption and About address (read
// by the login window), and at start the after-close download switch, the order programs and the
// security web links; the paths of the user's communication settings files.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

// The paths of usercomm.ini and syscomm.ini in the user folder.
void GetUserCommIni(char* out, size_t size);
void GetSysCommIni(char* out, size_t size);

constexpr int kMaxWtPrograms = 10;
constexpr int kMaxWebLinks = 20;

// Connect.cfg [Other] AboutURL (250 characters; the About command opens it when not empty).
extern char g_szAboutURL[251];
// The caption: PreName followed by "证券分析交易系统", or [Other] TitleName (78 characters) when
// that key is present. GB, converted when shown.
extern char g_szCaption[260];
void ReadCaptionConfig();

// Connect.cfg [Other] CanDown (default 1; 0 hides the after-close download options).
extern int g_bCanDown;
// Connect.cfg [EXTERN] WTPATH and the pairs WTNAME1/WTPATH1 .. WTNAME10/WTPATH10 up to the first
// empty name.
struct WtProgram {
  char name[64];
  char path[MAX_PATH];
};
extern char g_szWtPath[MAX_PATH];
extern WtProgram g_WtPrograms[kMaxWtPrograms];
extern int g_nWtPrograms;
#pragma pack(push, 1)
// One security web link of the live link table.
struct WebLink {
  char url[260];   // at most 259 characters
  char name[64];   // at most 63
};
#pragma pack(pop)
static_assert(sizeof(WebLink) == 324, "web links are 324-byte records");
extern WebLink g_WebLinks[kMaxWebLinks];
extern int g_nWebLinks;
// CanDown, the order programs and the web links: [EXTERN] WebPageURL%d and WebPageName%d for
// 0 to 19 of user.ini when it holds WebPageURL0, else of Connect.cfg; stops at the first empty
// URL or name; a name shorter than 5 bytes gets one blank appended.
void ReadStartConfig();
