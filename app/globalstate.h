// InitGlobalData: the machine checks of the start-up (clock, free disk space, screen), the global
// state set to zero and to its defaults, the start-up buffers, the shared image lists, cursors and
// icons of the program's own resources, and the program's window messages.
#pragma once

#include <cstddef>
#include <ctime>

#include "platform/win/wintypes.h"

// Start-up date (yyyymmdd, kept twice) and time (hhmmss).
// The follow-up analysis area lock (main frame command 33151): while set, the layouts' group
// signals 5 and 6 reach no unit. Not saved.
extern BOOL g_bLockFollowArea;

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

// The shared image lists, one per bitmap of the program's resources, in this order (cells of the
// list's size, 24-bit colour masked by the list's colour); an empty list when its bitmap is missing.
struct GlobalImageListDef {
  UINT bitmap;
  int cx, cy;
  int count;
  COLORREF mask;
};
constexpr int kGlobalImageListNum = 11;
extern const GlobalImageListDef kGlobalImageLists[kGlobalImageListNum];
extern HIMAGELIST g_hGlobalImageLists[kGlobalImageListNum];
// The list of that bitmap number, or NULL.
HIMAGELIST GetGlobalImageList(UINT bitmap);
// Image `index` of that list drawn masked with its top-left corner at (x, y); FALSE without it.
BOOL DrawGlobalImage(UINT bitmap, int index, HDC dc, int x, int y);
// The small image list (16 x 16) and its help icon, also the Hong Kong tick mark.
constexpr UINT kSmallImageList = 270;
constexpr int kSmallImageHelp = 21;

// The program's cursors and icons (32 x 32), loaded in this order; a missing one stays NULL.
constexpr int kGlobalCursorNum = 16;
constexpr int kGlobalIconNum = 42;
extern const UINT kGlobalCursorIds[kGlobalCursorNum];
extern const UINT kGlobalIconIds[kGlobalIconNum];
// The loaded cursor or icon of that resource number; NULL when it is not among them or failed.
HCURSOR GetGlobalCursor(UINT id);
HICON GetGlobalIcon(UINT id);

// 1 when the program may start; 0 after its message when it must end.
int InitGlobalData();
// Releases what InitGlobalData allocated or loaded (ExitInstance); each handle tested and cleared.
void FreeGlobalData();

// The checks of InitGlobalData, also for the tests: the local time of `now` can be computed;
// the free space (bytes per sector x sectors per cluster x free clusters, single precision) is
// at least 200 MB.
bool LocalTimeUsable(time_t now);
bool FreeSpaceEnough(DWORD bytesPerSector, DWORD sectorsPerCluster, DWORD freeClusters);
bool FreeBytesEnough(float freeBytes);
