// InitGlobalData (see globalstate.h): clock and disk checks, the reset of the global state, the
// start-up stamps, default texts and buffers, the shared pictures and the program's messages.
#include "app/globalstate.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/globalobjects.h"
#include "app/settings/smallfiles.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "app/rightsrecord.h"
#include "platform/ctl/imagelist.h"
#include "platform/sys/files.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"

BOOL g_bLockFollowArea = FALSE;
long g_lOpenDate;
long g_lCurrDate;
long g_lOpenTime;
char g_szTradTitle[64];
BYTE* g_pInfoTitleTable1;
BYTE* g_pInfoTitleTable2;
BYTE* g_pInfoBuf;
char g_szVerifyKindName[kVerifyKindNum][16];
char g_szWebLinkCaption[20];
char g_szWebLinkUrl[128];

const GlobalImageListDef kGlobalImageLists[kGlobalImageListNum] = {
    {242, 12, 12, 11, RGB(0, 255, 0)}, {243, 12, 12, 6, RGB(0, 0, 0)},
    {244, 16, 16, 13, RGB(0, 0, 0)},   {250, 64, 70, 7, RGB(0, 255, 0)},
    {251, 7, 21, 9, RGB(0, 0, 0)},     {252, 20, 20, 4, RGB(0, 0, 0)},
    {253, 30, 15, 4, RGB(0, 0, 0)},    {269, 6, 7, 6, RGB(0, 0, 0)},
    {270, 16, 16, 36, RGB(0, 0, 0)},   {271, 12, 12, 12, RGB(0, 0, 0)},
    {272, 60, 18, 3, RGB(0, 0, 0)},
};
HIMAGELIST g_hGlobalImageLists[kGlobalImageListNum];
const UINT kGlobalCursorIds[kGlobalCursorNum] = {134, 361, 471, 362, 451, 453, 819, 463,
                                                 470, 4004, 407, 473, 474, 493, 516, 517};
const UINT kGlobalIconIds[kGlobalIconNum] = {
    475, 476, 480, 481, 477, 478, 482, 483, 485,  486,  487,  488,  479,  484,
    536, 537, 576, 577, 578, 579, 639, 652, 9108, 9158, 9159, 9160, 666,  9106,
    9107, 9105, 730, 9112, 731, 9113, 9114, 9115, 9116, 9117, 9162, 9167, 9168, 1024};

namespace {

const char* const kVerifyKindNames[kVerifyKindNum] = {
    "QelSSL", "认证口令", "数字证书", "OTP验证", "UKEY验证", "矩阵卡",
    "手机OTP验证", "短信口令", "UKEY验证", "终端特征", "新OTP验证"};
const char kWebLinkUrl[] = "http://www.qelw.net/";
constexpr float kMinFreeMB = 200.0f;

HCURSOR g_hCursors[kGlobalCursorNum];
HICON g_hIcons[kGlobalIconNum];

// The pictures come from the program's own resources, not from the resource library.
void LoadGlobalImageLists(HINSTANCE program) {
  for (int i = 0; i < kGlobalImageListNum; ++i) {
    const GlobalImageListDef& d = kGlobalImageLists[i];
    HIMAGELIST h = ImageList_LoadBitmap(program, MAKEINTRESOURCE(d.bitmap), d.cx, 1, d.mask);
    int cx = 0, cy = 0;
    if (h && (!ImageList_GetIconSize(h, &cx, &cy) || cy != d.cy)) {
      ImageList_Destroy(h);   // a picture of another height is not this list's
      h = nullptr;
    }
    g_hGlobalImageLists[i] = h ? h : ImageList_Create(d.cx, d.cy, ILC_COLOR24 | ILC_MASK, d.count, 1);
  }
}

void LoadGlobalCursorsAndIcons(HINSTANCE program) {
  for (int i = 0; i < kGlobalCursorNum; ++i)
    g_hCursors[i] = LoadCursor(program, MAKEINTRESOURCE(kGlobalCursorIds[i]));
  for (int i = 0; i < kGlobalIconNum; ++i)
    g_hIcons[i] = LoadIcon(program, MAKEINTRESOURCE(kGlobalIconIds[i]));
}

BYTE* NewZeroed(size_t size) {
  auto* p = new BYTE[size];
  std::memset(p, 0, size);
  return p;
}

}  // namespace

bool LocalTimeUsable(time_t now) {
  struct tm local {};
  return localtime_r(&now, &local) != nullptr;
}

bool FreeSpaceEnough(DWORD bytesPerSector, DWORD sectorsPerCluster, DWORD freeClusters) {
  return FreeBytesEnough(DiskFreeBytes(bytesPerSector, sectorsPerCluster, freeClusters));
}

bool FreeBytesEnough(float freeBytes) { return freeBytes / 1048576.0f >= kMinFreeMB; }

int InitGlobalData() {
  // The three start-up counters belong to the start-up notices and the connections.
  time_t now = time(nullptr);
  if (!LocalTimeUsable(now)) {
    AppMessageBox(nullptr, "本机时间设置有问题,请检查", MB_ICONERROR);
    return 0;
  }
  float freeBytes = 0;
  int drive = 0;
  if (GetRunDriveFreeSpace(&freeBytes, &drive) && !FreeBytesEnough(freeBytes)) {
    AppMessageBox(nullptr, "运行盘符上硬盘空间不够,请检查", MB_ICONERROR);
    return 0;
  }
  if (GetSystemMetrics(SM_CXSCREEN) < 800)
    AppMessageBox(nullptr,
                  "提示：建议将显示器的屏幕区域设置为800x600象素以上(推荐为1024X768,16位以上增强色)",
                  MB_ICONWARNING);

  std::snprintf(g_szTradTitle, sizeof g_szTradTitle, "%s", ToTradStr("Qel集成版"));
  ResetEditionSwitches();
  UserSettings = UserSettingsRec{};
  EmbUiSettings = EmbUiSettingsRec{};
  g_byAccountMngRight = 0;
  ResetUserRights();

  struct tm local {};
  localtime_r(&now, &local);
  g_lOpenDate = (local.tm_year + 1900) * 10000L + (local.tm_mon + 1) * 100L + local.tm_mday;
  g_lCurrDate = g_lOpenDate;
  g_lOpenTime = local.tm_hour * 10000L + local.tm_min * 100L + local.tm_sec;

  SetEmbUiStartDefaults(EmbUiSettings);
  for (int i = 0; i < kVerifyKindNum; ++i)
    std::snprintf(g_szVerifyKindName[i], sizeof g_szVerifyKindName[i], "%s", kVerifyKindNames[i]);
  std::snprintf(g_szWebLinkCaption, sizeof g_szWebLinkCaption, "%s", "访问网站");
  std::snprintf(g_szWebLinkUrl, sizeof g_szWebLinkUrl, "%s", kWebLinkUrl);
  FreeGlobalData();
  g_pInfoTitleTable1 = NewZeroed(kInfoTitleTableSize);
  g_pInfoTitleTable2 = NewZeroed(kInfoTitleTableSize);
  g_pInfoBuf = NewZeroed(kInfoBufSize);

  HINSTANCE program = GetModuleHandleA(nullptr);
  LoadGlobalImageLists(program);
  RegisterProgramMessages(g_ProgramDir);
  LoadGlobalCursorsAndIcons(program);
  return 1;
}

HIMAGELIST GetGlobalImageList(UINT bitmap) {
  for (int i = 0; i < kGlobalImageListNum; ++i)
    if (kGlobalImageLists[i].bitmap == bitmap) return g_hGlobalImageLists[i];
  return nullptr;
}

BOOL DrawGlobalImage(UINT bitmap, int index, HDC dc, int x, int y) {
  HIMAGELIST list = GetGlobalImageList(bitmap);
  return list && dc ? ImageList_Draw(list, index, dc, x, y, ILD_TRANSPARENT) : FALSE;
}

HCURSOR GetGlobalCursor(UINT id) {
  for (int i = 0; i < kGlobalCursorNum; ++i)
    if (kGlobalCursorIds[i] == id) return g_hCursors[i];
  return nullptr;
}

HICON GetGlobalIcon(UINT id) {
  for (int i = 0; i < kGlobalIconNum; ++i)
    if (kGlobalIconIds[i] == id) return g_hIcons[i];
  return nullptr;
}

void FreeGlobalData() {
  for (HIMAGELIST& h : g_hGlobalImageLists) {
    if (h) ImageList_Destroy(h);
    h = nullptr;
  }
  for (HCURSOR& c : g_hCursors) {
    if (c) DestroyCursor(c);
    c = nullptr;
  }
  for (HICON& i : g_hIcons) {
    if (i) DestroyIcon(i);
    i = nullptr;
  }
  for (BYTE** p : {&g_pInfoTitleTable1, &g_pInfoTitleTable2, &g_pInfoBuf}) {
    if (*p) {
      delete[] *p;
      *p = nullptr;
    }
  }
}
