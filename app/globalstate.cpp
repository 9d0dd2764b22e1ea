// InitGlobalData (see globalstate.h): clock and disk checks, the reset of the global state, the
// start-up stamps, default texts and buffers, and the registration of the program's messages.
#include "app/globalstate.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/features/embui.h"
#include "app/settings/globalobjects.h"
#include "app/settings/smallfiles.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "platform/sys/files.h"
#include "platform/wnd/winapi.h"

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

namespace {

const char* const kVerifyKindNames[kVerifyKindNum] = {
    "QelSSL", "认证口令", "数字证书", "OTP验证", "UKEY验证", "矩阵卡",
    "手机OTP验证", "短信口令", "UKEY验证", "终端特征", "新OTP验证"};
const char kWebLinkUrl[] = "http://www.qelw.net/";
constexpr float kMinFreeMB = 200.0f;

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
  // Waits for the login: the user-rights record UserRightState, allocated and zeroed here.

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

  // Waits for the units that draw them (charts, panels, grids, trees): the eleven image lists of
  // bitmaps 242 to 272; the main frame's own pictures (tool bar 128, bar images 240, icon 128)
  // are its.
  RegisterProgramMessages(g_ProgramDir);
  // Waits for the units and dialogs that use them: the cursors and icons of the program's
  // resources; the composite view's cursors (463, 470, 475 to 477) are the toolkit's.
  return 1;
}

void FreeGlobalData() {
  for (BYTE** p : {&g_pInfoTitleTable1, &g_pInfoTitleTable2, &g_pInfoBuf}) {
    if (*p) {
      delete[] *p;
      *p = nullptr;
    }
  }
}
