// InitGlobalData: the machine checks of the start-up (clock, free disk space, screen), the global
// state set to zero and to its defaults, the start-up buffers and the program's window messages.
#pragma once

#include <cstddef>
#include <ctime>

#include "platform/win/wintypes.h"

// Start-up date (yyyymmdd, kept twice) and time (hhmmss).
extern long g_lOpenDate;
extern long g_lCurrDate;
extern long g_lOpenTime;
// The program title converted for display, taken before Connect.cfg is read.
extern char g_szTradTitle[64];

// Information title tables (1,000,000 bytes each: 100,000 packed slots) and the 54,600-byte buffer,
// allocated zero-filled by InitGlobalData and freed by FreeGlobalData.
constexpr size_t kInfoTitleTableSize = 1000000;
constexpr size_t kInfoBufSize = 54600;
extern BYTE* g_pInfoTitleTable1;
extern BYTE* g_pInfoTitleTable2;
extern BYTE* g_pInfoBuf;

// Names of the login verification kinds, in their order.
constexpr int kVerifyKindNum = 11;
extern char g_szVerifyKindName[kVerifyKindNum][16];
// The web-site link of the login window.
extern char g_szWebLinkCaption[20];
extern char g_szWebLinkUrl[128];

// 1 when the program may start; 0 after its message when it must end.
int InitGlobalData();
// Releases what InitGlobalData allocated (ExitInstance); each pointer tested and cleared.
void FreeGlobalData();

// The checks of InitGlobalData, also for the tests: the local time of `now` can be computed;
// the free space (bytes per sector x sectors per cluster x free clusters, single precision) is
// at least 200 MB.
bool LocalTimeUsable(time_t now);
bool FreeSpaceEnough(DWORD bytesPerSector, DWORD sectorsPerCluster, DWORD freeClusters);
bool FreeBytesEnough(float freeBytes);
