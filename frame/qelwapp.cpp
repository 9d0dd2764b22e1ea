// CQelWApp: the start-up sequence in its fixed order, ExitInstance's release in its fixed order,
// restart after a re-login, and the pre-translation of messages.
#include "frame/qelwapp.h"
#include "intraday/hisdlg.h"
#include "kline/hisday.h"
#include "panels/bulletfetch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <strings.h>

#include "app/appdirs.h"
#include "drawing/selfline.h"
#include "app/appflags.h"
#include "app/applogs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/rightsrecord.h"
#include "app/folders.h"
#include "app/globalstate.h"
#include "app/predicates.h"
#include "app/settings/brokerpages.h"
#include "app/settings/columnfiles.h"
#include "app/settings/colorscheme.h"
#include "app/settings/globalobjects.h"
#include "app/settings/sectorlist.h"
#include "app/settings/smallfiles.h"
#include "app/settings/usersettings.h"
#include "app/features/aboutdlg.h"
#include "app/features/logopop.h"
#include "app/notefile.h"
#include "app/features/progresspopupwnd.h"
#include "app/features/splash.h"
#include "app/features/sysstatus.h"
#include "app/util/appmsgbox.h"
#include "app/util/numfmt.h"
#include "app/util/registry.h"
#include "app/util/tradstr.h"
#include "datastore/datacache.h"
#include "datastore/basedata/extralists.h"
#include "datastore/basedata/baseloaders.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storenotify.h"
#include "comm/configreaders.h"
#include "comm/dsconnect.h"
#include "comm/hostconnect.h"
#include "comm/hostlist.h"
#include "comm/hostwndsink.h"
#include "comm/hqprotocol.h"
#include "extlibs/glimra/glimra.h"
#include "extlibs/umbrel/umbrel.h"
#include "formula/formulaglue.h"
#include "formula/hostcallbacks.h"
#include "frame/keyguymatch.h"
#include "formula/selectindexdlg.h"
#include "kline/fxttemplates.h"
#include "frame/childframe.h"
#include "frame/frameclose.h"
#include "frame/innerurl.h"
#include "frame/keyguydlg.h"
#include "formula/selection/selectplandlg.h"
#include "frame/mainframe.h"
#include "frame/wtchoice.h"
#include "frame/poststart.h"
#include "frame/viewhelpers.h"
#include "frame/webcmds.h"
#include "grid/columns/colcatalog.h"
#include "info/data/infoitems.h"
#include "info/data/infoproviders.h"
#include "info/openers/urlopen.h"
#include "info/browser/webexternal.h"
#include "info/shellopen.h"
#include "info/units/webunits.h"
#include "info/views/f10view.h"
#include "info/views/webview.h"
#include "app/options/blocksheet.h"
#include "app/options/warnpages.h"
#include "app/options/syssheet.h"
#include "intraday/chartunits.h"
#include "intraday/zstunit.h"
#include "kline/fxtintervaldlg.h"
#include "kline/fxtlayoutkeys.h"
#include "kline/fxtshared.h"
#include "login/accountcaches.h"
#include "login/accountkinds.h"
#include "login/declaredlg.h"
#include "login/l2account.h"
#include "login/loginstate.h"
#include "login/logodlgclassic.h"
#include "login/savedaccounts.h"
#include "login/usercomm.h"
#include "login/userrights.h"
#include "options/contracts/optionsetup.h"
#include "platform/ctl/menu.h"
#include "platform/docview/doctemplate.h"
#include "platform/docview/stdids.h"
#include "platform/gdi/gdiplus.h"
#include "platform/net/outsidewire.h"
#include "platform/sys/files.h"
#include "platform/sys/module.h"
#include "platform/sys/mutex.h"
#include "platform/sys/profile.h"
#include "platform/sys/resource.h"
#include "platform/sys/sync.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/outsidelink.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/exportdlg.h"
#include "toolkit/fontfacemap.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "trade/tcdll.h"
#include "trade/tradecallbacks.h"
#include "trade/strategyrunwnd.h"
#include "trade/strategysignals.h"
#include "trade/strategystore.h"
#include "trade/temodulemgr.h"
#include "grid/engine/gridpresets.h"
#include "grid/engine/gridtabs.h"
#include "sectors/dialogs/advexportdlg.h"
#include "sectors/dialogs/blocknamedlg.h"
#include "panels/fundflowblocks.h"
#include "commdlg/blockdlgs.h"
#include "grid/engine/gridview.h"
#include "grid/engine/xmlgridlib.h"
#include "frame/frameutil.h"
#include "grid/report/periodrankdlg.h"
#include "grid/fund/jjview.h"
#include "grid/hk/qzview.h"
#include "grid/units/hisview.h"
#include "comm/blockwait.h"
#include "datastore/hisfiledates.h"
#include "sectors/blocks/belongblocks.h"
#include "options/tquote/tgridview.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/hkusblocks.h"
#include "sectors/blocks/serverblocks.h"
#include "sectors/blocks/systemsectors.h"
#include "toolkit/menustyle.h"
#include "toolkit/newdoctemplate.h"
#include "toolkit/newmenuwnd.h"
#include "units/comview.h"
#include "units/comview2.h"
#include "units/frameservices.h"
#include "units/padlist.h"
#include "units/viewmanager.h"
#include "units/shortcutfile.h"

BEGIN_MESSAGE_MAP(CQelWApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

const DocTemplateEntry g_DocTemplateTable[CQelWApp::kDocTemplateCount] = {
    {132, "HomePage", "CHomePageView"}, {130, "Grid", "CGridView"},
    {179, "News", "CNewsView"},         {178, "Txt", "CTxtView"},
    {177, "F11Txt", "CF11View"},        {332, "His", "CHisView"},
    {449, "Com", "CComView"},           {448, "Com2", "CComView2"},
    {450, "WebInfo", "CIEBrowserView"}, {497, "Cjzx", "CCjzxView"},
    {498, "Cjzx2", "CCjzx2View"},       {796, "Jj", "CJJView"},
    {797, "TopFunc", "CTopFuncView"},   {494, "Pool", "CPoolView"},
    {793, "TGrid", "CTGridView"},       {349, "HkQz", "CQzView"},
    {333, "Topic", "CTopicView"},       {338, "F9", "CF9View"},
    {499, "Cwzb", "CCwzbView"},         {331, "BKCwzb", "CBKCwzbView"},
    {339, "BKHqxl", "CBKHqxlView"},     {495, "Py", "CPyView"},
    {334, "DBAdv", "CDBAdvView"},       {335, "HKAdv", "CHKAdvView"},
    {330, "BKAdv", "CBKAdvView"},       {343, "HGAdv", "CHGAdvView"},
    {344, "LLAdv", "CLLAdvView"},       {345, "CDBAdv", "CCDBAdvView"},
    {336, "JJAdv", "CJJAdvView"},       {346, "LCAdv", "CLCAdvView"},
    {347, "ZQAdv", "CZQAdvView"},       {348, "QHAdv", "CQHAdvView"},
    {337, "HomeJs", "CHomeJsView"},     {350, "OtherJs", "COtherJsView"},
    {176, "Chrome", "CChromeView"},     {351, "CloudCalc", "CCloudCalcView"},
    {352, "ZCAnaly", "CZCAnalyView"},
};

namespace {

// The view classes of the program's own libraries, named here so that the linker keeps them.
CRuntimeClass* const kLinkedViews[] = {
    RUNTIME_CLASS(CGridView),   RUNTIME_CLASS(CComView),     RUNTIME_CLASS(CTGridView),
    RUNTIME_CLASS(CChromeView), RUNTIME_CLASS(COtherJsView), RUNTIME_CLASS(CTxtView),
    RUNTIME_CLASS(CF11View),    RUNTIME_CLASS(CF9View),      RUNTIME_CLASS(CHisView),
    RUNTIME_CLASS(CQzView),     RUNTIME_CLASS(CJJView)};

CRuntimeClass* FindViewClass(const char* name) {
  for (CRuntimeClass* c : kLinkedViews)
    if (std::strcmp(c->m_lpszClassName, name) == 0) return c;
  return CRuntimeClass::FromName(name);
}

using Step = CQelWApp::StepResult (CQelWApp::*)();

// The start-up order. Each step either goes on, ends the start-up, or posts the quit message.
const Step kStartSteps[] = {
    &CQelWApp::FindProgramDir,        &CQelWApp::OpenDebugLog,
    &CQelWApp::GuardSingleInstance,   &CQelWApp::InitPlatform,
    &CQelWApp::PostUpdateActions,     &CQelWApp::InitGlobalState,
    &CQelWApp::ReadEditionSwitches,   &CQelWApp::SetupFolders,
    &CQelWApp::RestoreSettingsArchive, &CQelWApp::LoadUserSettings,
    &CQelWApp::ReadUpdateChannel,     &CQelWApp::CloseOlderInstance,
    &CQelWApp::ReadVersionFile,       &CQelWApp::CheckStrategyTrading,
    &CQelWApp::ReadFuturesSettings,   &CQelWApp::ChooseTradingMode,
    &CQelWApp::ReadLevel2Settings,    &CQelWApp::ClearCaches,
    &CQelWApp::LoadResourceLibrary,   &CQelWApp::ReadBulletSettings,
    &CQelWApp::LoadFirstModules,      &CQelWApp::CheckVersionFilesStep,
    &CQelWApp::ApplyCustomSwitches,   &CQelWApp::LoadSettingsFiles,
    &CQelWApp::CreateConnections,     &CQelWApp::ReadHostLists,
    &CQelWApp::LoadTradingHost,       &CQelWApp::LoadOptionalModules,
    &CQelWApp::AdjustLoginMode,       &CQelWApp::ShowDisclaimer,
    &CQelWApp::ShowStartupPopups,     &CQelWApp::LoadNetworkAreas,
    &CQelWApp::StartChromeCore,       &CQelWApp::StartEmbeddedTerminal,
    &CQelWApp::RunLogin,              &CQelWApp::ShowSplashWindow,
    &CQelWApp::LoadMarketData,        &CQelWApp::StartTradingFrame,
    &CQelWApp::StartFormulaEngine,    &CQelWApp::StartHomeModules,
    &CQelWApp::ReadStatusRoll,        &CQelWApp::LoadMoreStartupData,
    &CQelWApp::ChooseHomePage,        &CQelWApp::LoadSectorCaches,
    &CQelWApp::RegisterDocTemplates,  &CQelWApp::CreateMainFrame,
    &CQelWApp::PlaceMainWindow,       &CQelWApp::RunShellCommand,
    &CQelWApp::OpenFirstView,         &CQelWApp::FinishFirstView,
    &CQelWApp::SetMenuStyle,
};
static_assert(sizeof kStartSteps / sizeof kStartSteps[0] == 51, "one entry per start-up step");

const char* CmdLine(const CWinApp* app) { return app->m_lpCmdLine ? app->m_lpCmdLine : ""; }

bool CmdIs(const char* cmd, const char* word) { return std::strcmp(cmd, word) == 0; }
bool CmdStarts(const char* cmd, const char* word) {
  return strncasecmp(cmd, word, std::strlen(word)) == 0;
}

// A name that Connect.cfg hands to the post-update actions: a plain file name, never a path.
bool IsPlainFileName(const char* name) {
  if (!name[0] || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "\\/:") == nullptr;
}

void ProgramFile(char* out, size_t size, const char* name) {
  std::snprintf(out, size, "%s%s", g_ProgramDir, name);
}

}  // namespace

CQelWApp::CQelWApp() = default;

BOOL CQelWApp::InitInstance() {
  // Popup menu windows are taken over from the first one on.
  if (!InstallMenuHook()) return FALSE;
  QelSetStopRequestHandler(&RequestCloseFromOutside);
  for (Step step : kStartSteps) {
    switch ((this->*step)()) {
      case StepResult::Next: break;
      case StepResult::End: return FALSE;
      case StepResult::Quit: PostQuitMessage(0); return FALSE;
    }
  }
  return TRUE;
}

// 1. The current folder, or the executable's when Connect.cfg is not there.
CQelWApp::StepResult CQelWApp::FindProgramDir() {
  char dir[MAX_PATH] = {};
  DWORD n = GetCurrentDirectoryA(256, dir);
  if (n > 0 && n < 256) {
    if (dir[n - 1] != '\\') std::strcat(dir, "\\");
    std::snprintf(g_ProgramDir, sizeof g_ProgramDir, "%s", dir);
  }
  ProgramFile(g_ConnectCfg, sizeof g_ConnectCfg, "Connect.cfg");
  if (!g_ProgramDir[0] || !TestFileExist(g_ConnectCfg)) {
    GetModuleDir(g_ProgramDir, sizeof g_ProgramDir);
    ProgramFile(g_ConnectCfg, sizeof g_ConnectCfg, "Connect.cfg");
  }
  return StepResult::Next;
}

// 2. The debug log, when Connect.cfg asks for it.
CQelWApp::StepResult CQelWApp::OpenDebugLog() {
  g_HasLog = GetPrivateProfileInt("Other", "HasLog", 0, g_ConnectCfg);
  g_DebugMode = GetPrivateProfileInt("Other", "DebugMode", 0, g_ConnectCfg);
  if (g_DebugMode) g_HasLog = 1;
  if (g_HasLog) g_DebugLog.Open(1, g_ProgramDir, "qelw");
  return StepResult::Next;
}

void BuildInstanceMutexName(const char* programDir, char* out, size_t size) {
  std::snprintf(out, size, "%sQelw Mutex", programDir);
  for (char* p = out; *p; ++p) {
    if (*p == '\\') *p = ' ';
    else if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  }
}

// 3. One instance per program folder.
CQelWApp::StepResult CQelWApp::GuardSingleInstance() {
  g_OnlyOne = GetPrivateProfileInt("Other", "OnlyOne", 0, g_ConnectCfg);
  char name[MAX_PATH + 16];
  BuildInstanceMutexName(g_ProgramDir, name, sizeof name);
  m_hInstanceMutex = CreateMutexA(nullptr, FALSE, name);
  DWORD err = GetLastError();
  const char* cmd = CmdLine(this);
  if (CmdIs(cmd, "nodetect") || CmdStarts(cmd, "/hq") || CmdStarts(cmd, "/wt"))
    return StepResult::Next;
  if (m_hInstanceMutex == nullptr || err == ERROR_ALREADY_EXISTS) {
    if (g_OnlyOne) {
      AppMessageBox(nullptr, "一个目录下只能运行一个本系统!", MB_ICONERROR);
      m_bQuit = 1;
      return StepResult::End;
    }
    if (AppMessageBox(nullptr,
                      "您已经在同一目录下运行了相同类型的本系统,继续运行可能会造成冲突.\n"
                      "是否继续?(强烈建议不要继续这样运行)",
                      MB_ICONWARNING | MB_OKCANCEL) == IDCANCEL) {
      m_bQuit = 1;
      return StepResult::End;
    }
  }
  return StepResult::Next;
}

// 4. Platform initialisation and GDI+.
CQelWApp::StepResult CQelWApp::InitPlatform() {
  // OLE, rich edit, control containers, COM and 3D controls need no set-up on this platform.
  // The script-bridge object, kept to the end.
  if (!GetWebExternal()) SetWebExternal(new CWebExternal);
  SetRegistryKey("Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr) != Gdiplus::Ok) {
    MessageBoxA(nullptr, "Initialize GDI+ library failed", "Error", MB_ICONERROR);
    return StepResult::End;
  }
  return StepResult::Next;
}

// 5. The updater's post-update actions (command line "connect").
CQelWApp::StepResult CQelWApp::PostUpdateActions() {
  if (!CmdIs(CmdLine(this), "connect")) return StepResult::Next;
  // The names stay GB: the layer's file calls take GB names.
  auto read = [](const char* key, char* out, DWORD size) {
    GetPrivateProfileString("Other", key, "", out, size, g_ConnectCfg);
    AllTrim(out);
    return out[0] != 0;
  };
  char value[260], path[MAX_PATH * 2];
  if (read("AutoupMakeLinkName", value, sizeof value)) MakeDesktopShortcutToProgram(value);
  for (const char* key : {"AutoupDeleteLinkName1", "AutoupDeleteLinkName2"})
    if (read(key, value, sizeof value)) DeleteDesktopShortcut(value);
  for (const char* key : {"AutoupDeleteFile1", "AutoupDeleteFile2"}) {
    if (read(key, value, sizeof value) && IsPlainFileName(value)) {
      ProgramFile(path, sizeof path, value);
      DeleteFileA(path);
    }
  }
  for (const char* key : {"AutoupRunFile1", "AutoupRunFile2"}) {
    if (read(key, value, sizeof value) && IsPlainFileName(value)) {
      ProgramFile(path, sizeof path, value);
      RunExternProgram(path, g_ProgramDir, "", 0);
    }
  }
  return StepResult::Next;
}

// 6. Global state and the user-rights record.
CQelWApp::StepResult CQelWApp::InitGlobalState() {
  if (!InitGlobalData()) return StepResult::End;
  ResetUserRights();
  ResetLoginRunState();
  return StepResult::Next;
}

// 7. The edition switches of Connect.cfg.
CQelWApp::StepResult CQelWApp::ReadEditionSwitches() {
  ReadConnectSwitches();
  return StepResult::Next;
}

// 8. User and data folders, the K0001, figs and files folders, the system log.
CQelWApp::StepResult CQelWApp::SetupFolders() {
  SetupUserDirs();
  std::snprintf(g_K0001Dir, sizeof g_K0001Dir, "%sK0001\\", g_ProgramDir);
  std::snprintf(g_FigsDir, sizeof g_FigsDir, "%sfigs\\", g_ProgramDir);
  std::snprintf(g_FilesDir, sizeof g_FilesDir, "%sfiles\\", g_ProgramDir);
  g_SysLog.Open(0, g_K0001Dir, "qelsys");
  LogFontStandIns(g_SysLog);
  CreateDataDirs();
  MakeUserDirs();
  return StepResult::Next;
}

// 9. A settings archive left by the personal-data download.
CQelWApp::StepResult CQelWApp::RestoreSettingsArchive() {
  if (!g_UserDir[0]) return StepResult::Next;
  char zip[MAX_PATH * 2];
  std::snprintf(zip, sizeof zip, "%sdiydata.zip", g_UserDir);
  if (TestFileExist(zip)) {
    g_SysLog.WriteLog("解压diydata.zip到%s", g_UserDir);
    int f[9];
    UnZipSomeFile_Detect(zip, g_UserDir, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
    DeleteFileA(zip);
  }
  return StepResult::Next;
}

// 10. Pending updaters and the user settings.
CQelWApp::StepResult CQelWApp::LoadUserSettings() {
  InstallPendingUpdaters();
  if (!LoadSettingsAll()) return StepResult::Quit;
  LoadSavedAccountsAtStartup();
  return StepResult::Next;
}

// 11. Message-box switch, custom resource library, update channel.
CQelWApp::StepResult CQelWApp::ReadUpdateChannel() {
  g_ForbidMsgBox = GetPrivateProfileInt("Version", "ForbidMsgBox", 0, g_ConnectCfg);
  g_CustomJCB = GetPrivateProfileInt("Version", "CustomJCB", 0, g_ConnectCfg);
  if (g_CustomJCB)
    GetPrivateProfileString("Version", "ResDllName", "Quorvel.dll", g_ResDllName,
                            sizeof g_ResDllName, g_ConnectCfg);
  g_WhichAutoUpInfo = GetPrivateProfileInt("Other", "WhichAutoUpInfo", 2, g_ConnectCfg);
  if (g_WhichAutoUpInfo < 1 || g_WhichAutoUpInfo > 125)
    AppMessageBox(nullptr, "升级标识设置不合法(1-125)", MB_ICONERROR);
  return StepResult::Next;
}

// 12. Started by a companion program: the older instance is asked to close.
CQelWApp::StepResult CQelWApp::CloseOlderInstance() {
  const char* cmd = CmdLine(this);
  bool hq = CmdStarts(cmd, "/hq"), wt = CmdStarts(cmd, "/wt");
  if (!hq && !wt) return StepResult::Next;
  if (wt) g_nLoginMode = 0;
  SendMessageA(HWND_BROADCAST, g_uCloseClientMsg, 0, 0);
  // The older instance runs in a process of its own: its local link carries the message there.
  char name[MAX_PATH + 32];
  if (GetWindowMessageName(g_uCloseClientMsg, name, sizeof name) > 0) {
    COutsideClient link;
    if (link.Connect()) link.PostMessage(name, 0, 0);
  }
  if (hq) g_bAutoConnect = 1;
  if (wt) g_bStartedByTradeProg = 1;
  return StepResult::Next;
}

// 13. The protected version file.
CQelWApp::StepResult CQelWApp::ReadVersionFile() {
  char path[MAX_PATH * 2], pass[128];
  ProgramFile(path, sizeof path, "qelw.daq");
  BuildVersionPassPhrase(pass, sizeof pass);
  HQELINI ini = OpenQelIni(path, pass);
  std::memset(pass, 0, sizeof pass);
  if (!ini) {
    AppMessageBox(nullptr, "版本解析出错！", MB_ICONERROR);
    return StepResult::End;
  }
  ReadVersionFileSwitches(ini);
  g_SysLog.WriteLog("版本:V%s", g_MAINVERSION);
  if (g_SupportCloudHQ && !g_CloudQSID[0]) {
    CloseQelIni(ini);
    AppMessageBox(nullptr, "支持云行情的话,需要设置qelw.daq的CloudQSID", MB_ICONERROR);
    return StepResult::End;
  }
  CloseQelIni(ini);
  return StepResult::Next;
}

// 14. Strategy trading needs futures trading.
CQelWApp::StepResult CQelWApp::CheckStrategyTrading() {
  if (g_HasCL && !g_CTPWTVersion) {
    AppMessageBox(nullptr, "策略交易功能需要CTP交易模式！", MB_ICONERROR);
    return StepResult::End;
  }
  return StepResult::Next;
}

// 15. Futures plug-in settings, the traditional edition, Version_SpecInfo.
CQelWApp::StepResult CQelWApp::ReadFuturesSettings() {
  ReadFuturesPluginSettings();
  return StepResult::Next;
}

// 16. The trading mode and the interface-customisation file.
CQelWApp::StepResult CQelWApp::ChooseTradingMode() {
  g_NewJy = GetPrivateProfileInt("Version", "NewJy", 1, g_ConnectCfg);
  g_nJyMode = (g_NewJy >= 1 && g_NewJy <= 13) ? g_NewJy : 6;
  if (g_nJyMode == 9) g_bJyMode9 = 1;
  ApplyTradingModeCustomisation(g_nJyMode);
  return StepResult::Next;
}

int ParseExternZhCommand(const char* cmdLine, char* name, char* password) {
  name[0] = password[0] = 0;
  if (!cmdLine || strncasecmp(cmdLine, "externzh", 8) != 0) return 0;
  char fields[3][50] = {};
  int n = 0;
  const char* p = cmdLine;
  while (n < 3) {
    const char* comma = std::strchr(p, ',');
    size_t len = comma ? static_cast<size_t>(comma - p) : std::strlen(p);
    std::snprintf(fields[n], sizeof fields[n], "%.*s", static_cast<int>(len < 49 ? len : 49), p);
    ++n;
    if (!comma) break;
    p = comma + 1;
  }
  if (n < 3) return 0;
  std::memcpy(name, fields[1], 50);
  std::memcpy(password, fields[2], 50);
  std::memset(fields, 0, sizeof fields);
  return name[0] && password[0];
}

// 17. Level-2.
CQelWApp::StepResult CQelWApp::ReadLevel2Settings() {
  if (ReadLevel2PluginSettings())
    ParseExternZhCommand(CmdLine(this), g_szExternL2User, g_szExternL2Pass);
  InstallL2AccountLookup();
  return StepResult::Next;
}

// 18. Caches the customisation forbids, appcache.dat, urgent updates.
CQelWApp::StepResult CQelWApp::ClearCaches() {
  if (g_UserDir[0]) {
    char path[MAX_PATH * 2];
    // The saved login caches, when the customisation forbids keeping them.
    static const char* const kLoginCaches[] = {"clcache.dat", "zxcache.dat", "cccache.dat",
                                               "info_cache\\zjzh.dat"};
    if (EmbUiSettings.NoCacheRight) {
      for (const char* name : kLoginCaches) {
        std::snprintf(path, sizeof path, "%s%s", g_UserDir, name);
        DeleteFileA(path);
      }
    }
    std::snprintf(path, sizeof path, "%sappcache.dat", g_UserDir);
    DeleteFileA(path);
  }
  ForceUrgentUpdateNotices();
  return StepResult::Next;
}

// 19. The resource library.
CQelWApp::StepResult CQelWApp::LoadResourceLibrary() {
  TakeEmbUiResDllName(g_ResDllName, sizeof g_ResDllName);
  char path[MAX_PATH * 2];
  if (strcasecmp(g_ResDllName, "Quorvel.dll") == 0) {
    ProgramFile(path, sizeof path, g_ResDllName);
    if (!TestFileExist(path)) std::snprintf(g_ResDllName, sizeof g_ResDllName, "Quorvel2.dll");
  }
  InstallPendingResDll();
  ProgramFile(path, sizeof path, g_ResDllName);
  m_hResDll = LoadLibraryA(path);
  if (!m_hResDll) {
    AppMessageBox(nullptr, "加载资源文件失败!", MB_ICONWARNING);
    return StepResult::End;
  }
  AfxSetResourceHandle(m_hResDll);
  struct LoginRes {
    int wanted;
    const char* file;
    const char* failure;
    HINSTANCE* handle;
  };
  const LoginRes kLoginRes[] = {
      {EmbUiSettings.HQPopRuvekLogin, "res_ruveklogin.dll", "加载弹出Ruvek登录资源文件失败!",
       &m_hRuvekLoginRes},
      {EmbUiSettings.AldroskForJYLogin, "res_aldrosklogin.dll", "加载绑定Jelk资源文件失败!",
       &m_hAldroskLoginRes}};
  for (const LoginRes& r : kLoginRes) {
    if (!r.wanted) continue;
    ProgramFile(path, sizeof path, r.file);
    *r.handle = LoadLibraryA(path);
    if (!*r.handle) {
      AppMessageBox(nullptr, r.failure, MB_ICONWARNING);
      return StepResult::End;
    }
  }
  g_hCompanionLoginRes = m_hRuvekLoginRes;
  return StepResult::Next;
}

// 20. Bullet-comment settings.
CQelWApp::StepResult CQelWApp::ReadBulletSettings() {
  if (g_SupportPopScreen) LoadBulletSettings();
  return StepResult::Next;
}

// 21. The URL-parameter, encryption and image modules.
CQelWApp::StepResult CQelWApp::LoadFirstModules() {
  SetModuleHostDirs(g_ProgramDir, g_UserDir);
  LoadPreskinDll();  // failure ignored
  BOOL encrypt = LoadEncryptDll();
  BOOL image = LoadImageDll();
  if (!encrypt || !image) {
    AppMessageBox(nullptr, "Gosmer或QelImage.dll模块加载文件失败!", MB_ICONWARNING);
    return StepResult::End;
  }
  // Waits for the broker run module started with [EMBUI] QSRun (not present).
  return StepResult::Next;
}

int CheckVersionFiles(char* reason, size_t size) {
  reason[0] = 0;
  char path[MAX_PATH * 2];
  // The Level-2 host file matters only while the Level-2 engine is on (l2plugin.cfg).
  if (g_HKVersion && g_bLevel2) {
    if (!std::strstr(g_Level2_SepcComte, "sscomte.dat")) {
      std::snprintf(reason, size, "Level2主站文件应为sscomte.dat");
      return 0;
    }
    ProgramFile(path, sizeof path, g_Level2_SepcComte);
    if (!TestFileExist(path)) {
      std::snprintf(reason, size, "缺少%s文件", g_Level2_SepcComte);
      return 0;
    }
  }
  if (g_nJyMode == 1 && std::strcmp(g_QSID, "Domrik证券") != 0) {
    std::snprintf(reason, size, "版本设置不一致");
    return 0;
  }
  ProgramFile(path, sizeof path, "Sorvane.exe");
  if (!TestFileExist(path)) {
    std::snprintf(reason, size, "缺少Sorvane.exe文件");
    return 0;
  }
  return 1;
}

// 22. The installation is consistent.
CQelWApp::StepResult CQelWApp::CheckVersionFilesStep() {
  char reason[128], text[256];
  if (!CheckVersionFiles(reason, sizeof reason)) {
    std::snprintf(text, sizeof text, "版本文件不匹配!%s", reason);
    AppMessageBox(nullptr, text, MB_ICONWARNING);
    return StepResult::End;
  }
  return StepResult::Next;
}

int g_bNoAdvert = 0;

// 23. Customisation switches on the settings.
CQelWApp::StepResult CQelWApp::ApplyCustomSwitches() {
  if (EmbUiSettings.UpDownZXGInJy || !EmbUiSettings.CanUpDownZXG) UserSettings.AutoCloud = 0;
  if (EmbUiSettings.ZXGUseZjzh) g_HasBroadHQ = 0;
  g_bNoAdvert = EmbUiSettings.NoAdvert;
  return StepResult::Next;
}

// 24. The settings files.
CQelWApp::StepResult CQelWApp::LoadSettingsFiles() {
  LoadColumnConfig();
  InitGridColumnLists();
  LoadColorSchemes();
  if (g_EnableClassXP) ClassXP(0, TRUE);
  LoadBlockCfg();
  LoadBlockColors(g_BlockColors);
  LoadFontFaceMap();
  g_DrawToolkit.CreateSchemeObjects();
  if (!g_pSelfLineMgr) g_pSelfLineMgr = new CSelfLineMgr;
  g_pSelfLineMgr->Load();
  LoadOverlapSettings();
  LoadInfoProviders();
  RegisterInfoMessages();
  return StepResult::Next;
}

// 25. The two host connections, the user-communication module, the protocol object.
CQelWApp::StepResult CQelWApp::CreateConnections() {
  g_pHostConnect[kQuoteHost] = new CHostConnect(FALSE, &g_HostWndSink);
  g_pHostConnect[kExtHost] = new CHostConnect(TRUE, &g_HostWndSink);
  if (!CreateUserComm()) return StepResult::Quit;
  g_pHqProtocol = new CHqProtocol;
  if (!g_pHqProtocol->Init()) return StepResult::Quit;
  return StepResult::Next;
}

// 26. The trading broker id and the host lists.
CQelWApp::StepResult CQelWApp::ReadHostLists() {
  std::snprintf(g_szJyQSID, sizeof g_szJyQSID, "%s", g_QSID);
  // TolvaneXG's login flag is not kept: no step of the login reads it.
  ReadAllHostLists();
  LoadBrokerFile(EmbUiSettings.SpecialCfgFileName);
  // The order program of F12, asked once when the broker file adds programs.
  if (EmbUiSettings.F12SelectWT && (g_BrokerPages.addedWt1Name[0] || g_BrokerPages.addedWt2Name[0]) &&
      UserSettings.CurAddedWT < 0)
    ChooseWtProgram(nullptr, UserSettings.CurAddedWT);
  return StepResult::Next;
}

namespace {
// The trade page of the assistant bar brought into view for an order the charts hand over.
void ShowTradePage() {
  if (g_pMainFrame) g_pMainFrame->ShowAssistBarPage(2);
}
// The intraday chart asks the trading module's chart state.
int ChartTradeState(const StockInfo*) { return g_TradeCallbacks.chartState ? g_TradeCallbacks.chartState() : 0; }
}  // namespace

// 27. The trading host.
CQelWApp::StepResult CQelWApp::LoadTradingHost() {
  SetModuleHostDirs(g_ProgramDir, g_UserDir);
  if (!LoadTcDll()) {
    AppMessageBox(nullptr, "交易模块装载失败!请检查运行环境是否完整.", MB_ICONERROR);
    return StepResult::Quit;
  }
  char path[MAX_PATH * 2];
  ProgramFile(path, sizeof path, "JelkPlugins\\Telmoro.dll");
  g_bTelmoro = TestFileExist(path) ? 1 : 0;
  HandCallbacksToTradingHost();  // the program callbacks InitTcDll hands over
  if (!InitTcDll(g_szJyQSID, g_ProgramDir, g_UserDir, g_ConnectCfg, g_ResDllName)) {
    AppMessageBox(nullptr, "交易模块初始化失败装载失败!请检查运行环境是否完整.", MB_ICONERROR);
    return StepResult::Quit;
  }
  InstallTradeCallbacks(&ShowTradePage);
  g_pfnChartTradeState = &ChartTradeState;
  // The broker name of the trading definition handed to the trading host.
  BuildAccountTypeList(1);
  PassBrokerNameToJy();
  if (g_QSQYB) {
    // The broker-extension window: trading-host function 25 with the broker id.
    int outLen = 0;
    g_ModuleEntry.pJelk_DoBrannokGN(25, g_szJyQSID, static_cast<int>(std::strlen(g_szJyQSID)),
                                    nullptr, &outLen, 0);
  }
  float version = 0;
  char build[64] = {};
  if (g_MAINTC > 0.0001 && g_ModuleEntry.pJelk_GetVersion &&
      g_ModuleEntry.pJelk_GetVersion(&version, build)) {
    double diff = static_cast<double>(version) - g_MAINTC;
    if (diff > 0.0001 || diff < -0.0001) {
      AppMessageBox(nullptr, "版本配置出错！", MB_ICONERROR);
      return StepResult::End;
    }
  }
  return StepResult::Next;
}

// 28. Optional modules.
CQelWApp::StepResult CQelWApp::LoadOptionalModules() {
  SetOptModuleCallbacks({&CalcDataCallBack, &CalcCmdCallBack, &CalcInfoCallBack});
  if (g_bBigData && !StartOptModule(kOptBigData, g_bNewTrading)) {
    AppMessageBox(nullptr, "BigData模块加载文件失败!", MB_ICONWARNING);
    g_bBigData = 0;
  }
  if (g_CTPWTVersion && !StartOptModule(kOptFutures, 0)) {
    AppMessageBox(nullptr, "CTP模块加载文件失败!", MB_ICONWARNING);
    g_CTPWTVersion = 0;
  }
  if (g_HasPool) {
    char path[MAX_PATH * 2];
    ProgramFile(path, sizeof path, "Harvol.dll");
    if (TestFileExist(path)) g_UserRight.bStockPoolRight = 1;
  }
  return StepResult::Next;
}

// 29. Login-mode adjustments.
CQelWApp::StepResult CQelWApp::AdjustLoginMode() {
  EmbUiSettingsRec& e = EmbUiSettings;
  auto clearCaptions = [&e] { e.Sel1Caption[0] = e.Sel2Caption[0] = e.Sel3Caption[0] = 0; };
  if (e.RuvekBrokerVersion || e.FCLogoVersion) {
    g_nLoginMode = 0;
    clearCaptions();
  }
  if (e.NoJY) {
    clearCaptions();
    g_nLoginMode = e.FCLogoVersion ? 0 : 1;
  }
  g_bNoTrading = e.NoJY ? 1 : 0;
  // A start that logs in by itself (the companion's "/hq", AutoLogo) logs in for quotes only.
  if (e.Sel2Caption[0]) {
    if (g_bAutoConnect || UserSettings.AutoLogo) {
      g_nLoginMode = 1;
      g_SaveEmbedTabSel = 0;
    }
  } else {
    g_bAutoConnect = 0;
    UserSettings.AutoLogo = 0;
  }
  return StepResult::Next;
}

// 30. The risk disclosure on the first start.
CQelWApp::StepResult CQelWApp::ShowDisclaimer() {
  if (UserSettings.QelUseCount == 1 && EmbUiSettings.FirstUseShowDeclare == 1 && DeclareFileShown()) {
    CDeclareDlg dlg;
    if (dlg.DoModal() != IDOK) return StepResult::Quit;
    g_bDeclareAccepted = 1;
  }
  return StepResult::Next;
}

// 31. Start-up notice file and logo pop-up.
CQelWApp::StepResult CQelWApp::ShowStartupPopups() {
  ReadNoteLogoUrl();
  ShowLogoGif();
  return StepResult::Next;
}

// 32. Network areas.
CQelWApp::StepResult CQelWApp::LoadNetworkAreas() {
  delete g_pExtraDataLists;
  g_pExtraDataLists = new (std::nothrow) CExtraDataLists;
  if (!g_pExtraDataLists || !g_pExtraDataLists->LoadAreas(g_HasAreas)) {
    AppMessageBox(nullptr, "模块配置装载失败!请检查运行环境是否正确.", MB_ICONERROR);
    return StepResult::Quit;
  }
  // Waits for the connection dialogs: the area chooser CNetAreaDlg, run modally when
  // userareas.ini [Other] CurArea is below 0 and the area list is not empty.
  return StepResult::Next;
}

// 33. The Chrome-core browser module.
CQelWApp::StepResult CQelWApp::StartChromeCore() {
  if (g_UseChromeCore && !StartOptModule(kOptChromeCore, 0)) g_UseChromeCore = 0;
  return StepResult::Next;
}

// 34. The broker's embedded trading terminal.
CQelWApp::StepResult CQelWApp::StartEmbeddedTerminal() {
  // Waits for the embedded broker terminal module: with QSWTVersion and the broker id "Vorb" it
  // starts and logs in before the login window (InitEmbWt, ParseEmbWtLoginAns).
  return StepResult::Next;
}

// 35. The modal login.
CQelWApp::StepResult CQelWApp::RunLogin() {
  // The caption and About address of the configuration readers the login window runs, and the
  // start readers: the after-close download switch, the order programs, the security web links.
  ReadCaptionConfig();
  ReadStartConfig();
  INT_PTR result = IDCANCEL;
  bool failed = false;
  {
    CLogoDlgClassic dlg(nullptr, 0);
    g_pCurLoginWnd = &dlg;
    try {
      result = dlg.DoModal();
    } catch (...) {
      failed = true;
    }
    g_pCurLoginWnd = nullptr;
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
  if (failed) {
    AppMessageBox(nullptr, "登录过程中出现未知错误，请重新运行本程序!", MB_ICONWARNING);
    return StepResult::Quit;
  }
  return result == IDOK ? StepResult::Next : StepResult::Quit;
}

// 36. The splash window and the online flag.
CQelWApp::StepResult CQelWApp::ShowSplashWindow() {
  ShowSplash(nullptr);
  g_bOnline = g_bOfflineLogin || g_nLoginMode == 2 ? 0 : 1;
  return StepResult::Next;
}

// 37. The market data store.
CQelWApp::StepResult CQelWApp::LoadMarketData() {
  // The options analysis follows the store's option product table from its first build on.
  InstallOptionsAnalysis();
  CreateDataObjects();
  g_StrategySignals = CStrategySignals();
  if (g_pHqDataMgr) {
    g_pHqDataMgr->SaveAndFree();
    delete g_pHqDataMgr;
    g_pHqDataMgr = nullptr;
  }
  // The sector lists and the server sector loader are in place before the code tables load, as
  // the base-data reload that follows reads the sector files.
  InstallCustomBlockLists();
  InstallSelectPlanRunner();
  SetBlockCacheLoader(&LoadBlockCache);
  SetComViewSecurityReset([] { g_PendingShow = PendingShowRequest(); });
  InstallSystemSectorLists();
  InstallFundFlowLists();
  SetHkUsSectorWait(&WaitBlockDataReady);
  SetExtSectorDataWait(&WaitBlockDataReady);
  SetHkBlockFileReader(&GetBlockFileGp);
  SetStoreNoticeHandler(&ShowTradingFrameNotice);
  SetDsHostConnector([] {
    int result = 0;
    return ConnectDsHost(0, &result, 0);
  });
  InstallProgressPopupWindow();
  SetOneMinuteDataQuery([] { return g_bOneMinuteData; });
  InstallServerSectorLoader();
  SetBelongRowTest(&BelongRowOffered);
  SetXmlGridLoader(&LoadXmlGridLibrary);
  SetReportViewShowHook(&HisViewShowSecurity);
  SetPositionCacheReader(&ReadCcCache);
  g_pHqDataMgr = new CHqDataMgr;
  if (!g_pHqDataMgr->LoadCodeTables(!g_bOnline)) return StepResult::Quit;
  return StepResult::Next;
}

// 38. The programmatic-trading frame.
CQelWApp::StepResult CQelWApp::StartTradingFrame() {
  if (!InitYeltor()) {
    AppMessageBox(nullptr, "Yeltor模块装载失败!请检查运行环境是否完整.", MB_ICONERROR);
    return StepResult::Quit;
  }
  ApplyStartupOptionFixes();
  LoadCategoryData();
  return StepResult::Next;
}

// 39. The formula engine.
CQelWApp::StepResult CQelWApp::StartFormulaEngine() {
  if (!InitCalcInterface()) return StepResult::Quit;
  // The indicator templates check their names against the engine's indicators.
  LoadIndexTemplates();
  LoadTemplateBindings();
  return StepResult::Next;
}

// 40. Home-page run and deep-data modules, sector map, cloud calculation, asset analysis.
CQelWApp::StepResult CQelWApp::StartHomeModules() {
  if (!InitHomeRun() || !InitDeepData()) {
    AppMessageBox(nullptr, "QelRun和QelDeep模块装载失败!请检查运行环境是否完整.", MB_ICONERROR);
    return StepResult::Quit;
  }
  if (g_QelCloudAddress_Calc[0]) StartOptModule(kOptSectorMap, 0);   // failure ignored
  if (g_HasCloudCalc && !StartOptModule(kOptCloudCalc, 0)) {
    AppMessageBox(nullptr, "CloudCalc模块装载失败!请检查运行环境是否完整.", MB_ICONERROR);
    return StepResult::Quit;
  }
  if (g_HasZCAnaly && !StartOptModule(kOptAssetAnalysis, 0)) {
    AppMessageBox(nullptr, "Lombrec模块装载失败!请检查运行环境是否完整.", MB_ICONERROR);
    return StepResult::Quit;
  }
  return StepResult::Next;
}

// 41. Status-bar roll.
CQelWApp::StepResult CQelWApp::ReadStatusRoll() {
  // The status-roll right of the login answer turns the rolls on as HKVersion does.
  if (!g_HKVersion && !g_UserRight.bStatusRollRight) return StepResult::Next;
  g_SupportStatusRoll = g_SupportFadeStatusRoll = 1;
  char ini[MAX_PATH * 2];
  std::snprintf(ini, sizeof ini, "%suser.ini", g_UserDir);
  // The fading row opens with the first row: both follow RollOpen.
  UserSettings.RollOpen = static_cast<int>(GetPrivateProfileInt("Roll", "RollOpen", 1, ini));
  UserSettings.bSomeRollOpen = UserSettings.RollOpen || UserSettings.RollOpen_Slow ? 1 : 0;
  return StepResult::Next;
}

// 42. Indicator templates, trading-extension plug-ins, grid tabs, layouts, start-up notices.
CQelWApp::StepResult CQelWApp::LoadMoreStartupData() {
  g_TEModuleMgr.LoadAll(&CalcDataCallBack, &CalcCmdCallBack, &CalcInfoCallBack);
  SetPluginUnitNameSource([](int unitType) { return g_TEModuleMgr.FindModuleById(unitType); });
  g_StrategySignals.SetUserDir(g_UserDir);
  g_StrategyStore.SetUserDir(g_UserDir);
  g_StrategyStore.Load();
  SetStrategySlotOpener(&OpenStrategyRunWnd);
  LoadGridTab(TRUE);
  LoadPadList();
  LoadUserShortcuts();
  ReadNoteFile();
  g_pfnOpenGpInSingleView = [](const char* code, int market, const int* list, int count,
                               int position) {
    return OpenGpInView(code, market, 0, list, count, position, 0, -1);
  };
  g_pfnShowGpInPadLayout = &ShowGpInPadLayout;
  g_pfnOpenHisDay = &OpenHisDayDialog;
  SetShowInViewHook([](const char* code, int market) { return ShowGpInCurView(code, market, 0, 0); });
  SetGridViewCommandHook([](UINT command) -> BOOL {
    CView* grid = GetOrOpenView("Grid");
    if (!grid || !grid->GetSafeHwnd()) return FALSE;
    grid->SendMessage(WM_COMMAND, command, 0);
    return TRUE;
  });
  SetFrameFuncHook([](int kind, int value) {
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame ? frame->OpenFuncByKind(kind, value) : 0;
  });
  SetFrameCurFuncHook([](const char* name, const char* title) { NotifyFrameCurGp(name, title, 0); });
  return StepResult::Next;
}

// 43. Home page switches.
CQelWApp::StepResult CQelWApp::ChooseHomePage() {
  UserSettingsRec& u = UserSettings;
  if (g_HasHomePage) {
    if (u.ShowHomePage > 0) u.bTreeShow = 0;
    else if (u.ShowHomePage == 0) g_HasHomePage = 0;
  }
  if (g_nLoginMode == 2) {   // trading only: no home pages and no rolling rows
    g_HasHomePage = g_HasTopHomePage = g_HasJSHomePage = 0;
    g_SupportStatusRoll = g_SupportSlowStatusRoll = 0;
    u.RollOpen = u.RollOpen_Slow = u.bSomeRollOpen = 0;
    u.OutBarIsExpand = 0;
  }
  return StepResult::Next;
}

// 44. Sector caches and the web pages of Connect.cfg.
CQelWApp::StepResult CQelWApp::LoadSectorCaches() {
  SetZxgUser(g_szLoginUser, g_PredInputs.bZxgPerUser != 0);
  LoadBlockCache();
  LoadBrokerWebPages();
  return StepResult::Next;
}

// 45. The document templates of g_DocTemplateTable, in order.
CQelWApp::StepResult CQelWApp::RegisterDocTemplates() {
  InstallChartUnits();
  InstallKlineLayoutHooks();
  // The indicator chooser lists the K-line's special drawing indicators with their texts.
  static SpecialIndexName specialNames[std::size(kSpecialIndicators)];
  for (size_t i = 0; i < std::size(kSpecialIndicators); ++i)
    specialNames[i] = {kSpecialIndicators[i].key, kSpecialIndicators[i].name};
  SetSpecialIndexNames(specialNames, static_cast<int>(std::size(specialNames)));
  SetBackwardAdjustSource([] { return g_nAdjustMode == 2 || (g_nAdjustMode == 3 && g_nAdjustDirection == 1); });
  SetSystemSettingsRunner(&RunSystemSettings);
  SetCustomSectorSheetRunner(&RunCustomSectorSheet);
  SetAlertSheetRunner([](CWnd* parent, int sheet, CWarnManager& warn, bool connected) {
    return sheet == 0 ? RunRadarSettingsSheet(parent, warn, connected) : RunCondWarnSettingsSheet(parent, warn, connected);
  });
  InstallGridViewHooks();
  SetBlockNameAsker(&AskBlockName);
  SetIntervalRankRunner(&RunPeriodRankDlg);
  SetSectorRankRunner(&RunSectorRankOverDates);
  SetAdvancedExportRunner([](CWnd* parent) {
    CAdvancedExportDlg dlg(parent);
    dlg.DoModal();
  });
  SetExportBarHider([] {
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->ShowBar(1, FALSE);
  });
  SetDayDataDownloadRunner([](CWnd* parent, int) { RunDownloadDataDlg(parent, 1); });
  SetBlockListHooks(&RenameGridTabBlock, [] {
    constexpr UINT kMsgBlockListChanged = 6041;
    RefreshGridTabBlocks();
    for (CView* v : g_ViewManager.m_views)
      if (v->IsKindOf(RUNTIME_CLASS(CGridView)) || v->IsKindOf(RUNTIME_CLASS(CComView2)))
        v->SendMessage(kMsgBlockListChanged, 0, 0);
  });
  SetViewCharHook(&KeyGuyOnChar);
  SetInnerLinkDispatcher(&DispatchInnerUrl);
  SetKlineScreenHook([]() -> HWND {
    ShowKlineAnalysis(nullptr);
    CView* v = HasCurrentView() ? g_ViewManager.m_pActiveView : nullptr;
    return v && v->IsKindOf(RUNTIME_CLASS(CComView)) ? v->GetSafeHwnd() : nullptr;
  });
  SetTreeMaximizedQuery([]() -> BOOL {
    return g_pMainFrame && g_pMainFrame->GetTreeBar().GetSafeHwnd() && g_pMainFrame->GetTreeBar().IsMaximized();
  });
  SetInnerUrlHandler([](const std::string& command) { ExecInnerUrlCmd(command.c_str()); });
  SetInfoViewPoster([](const char* view, UINT msg, WPARAM w, LPARAM l) -> BOOL {
    CView* v = GetOrOpenView(view);
    return v && v->PostMessage(msg, w, l) ? TRUE : FALSE;
  });
  InstallWebHooks();
  InstallWebUnits();
  KeyGuyServices keyGuy;
  keyGuy.search = [](char* text, int full, int kind, int max, int* codes) {
    return MatchKeyGuyText(ProgramKeyGuySource(), text, full, kind, max, codes, 0);
  };
  keyGuy.pick = &OpenKeyGuyDlg;
  keyGuy.execute = [](int kind, const char* code) {
    ExecKeyGuyResult(kind, code, 0);
    if (HasCurrentView()) g_ViewManager.m_pActiveView->SetFocus();   // the focus back to the view
    return 0;
  };
  SetKeyGuyServices(keyGuy);
  SetTlProductPicker(&OpenKeyGuyDlg);
  InstallTGridViewHooks();
  InstallFrameViewHooks();
  for (int i = 0; i < kDocTemplateCount; ++i) {
    const DocTemplateEntry& e = g_DocTemplateTable[i];
    // A view class that is not built yet has no template until its subsystem adds it.
    CRuntimeClass* view = FindViewClass(e.viewClass);
    if (!view || !view->m_pfnCreateObject) continue;
    auto* t = new CNewMultiDocTemplate(e.resource, RUNTIME_CLASS(CComDoc),
                                       RUNTIME_CLASS(CChildFrame), view);
    m_pDocTemplates[i] = t;
    AddDocTemplate(t);
  }
  return StepResult::Next;
}

// 46. The main frame, from frame resource 128.
CQelWApp::StepResult CQelWApp::CreateMainFrame() {
  auto* frame = new CMainFrame;
  if (!frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
    delete frame;
    g_DebugLog.WriteLog("主窗口创建失败,程序结束");
    return StepResult::End;
  }
  m_pMainWnd = frame;
  return StepResult::Next;
}

// 47. Main-window placement.
CQelWApp::StepResult CQelWApp::PlaceMainWindow() {
  const UserSettingsRec& u = UserSettings;
  const CRect saved(u.SaveMainRect_Left, u.SaveMainRect_Top, u.SaveMainRect_Right,
                    u.SaveMainRect_Bottom);
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  int show = SW_SHOWMAXIMIZED;
  if (g_nLoginMode != 2) {
    if (saved.Width() > 0 && saved.Height() > 0 && saved.Width() < 2 * sw &&
        saved.Height() < 2 * sh) {
      m_pMainWnd->MoveWindow(&saved);
      show = SW_SHOW;
    }
  } else if (!u.LastIsMaximize) {
    m_pMainWnd->CenterWindow();
    show = SW_SHOW;
  }
  m_pMainWnd->ShowWindow(show);
  m_pMainWnd->UpdateWindow();
  m_pMainWnd->SetForegroundWindow();
  return StepResult::Next;
}

// 48. The platform's shell command with nothing to open.
CQelWApp::StepResult CQelWApp::RunShellCommand() {
  CCommandLineInfo info;
  info.m_nShellCommand = CCommandLineInfo::FileNothing;
  return ProcessShellCommand(info) ? StepResult::Next : StepResult::End;
}

// 49. The first view.
CQelWApp::StepResult CQelWApp::OpenFirstView() {
  // Waits for the home-page views ("HomeJs"/"HomePage" with HasHomePage and ShowHomePage 1) and
  // the custom layout view with the screen-layout list ("Com2" for UserDef_CudPad).
  // The quote grid, or the composite chart view when the grid cannot open.
  if (!OpenViewByName("Grid")) OpenViewByName("Com");
  return StepResult::Next;
}

// 50. The first child frame's Close item and the main window's activation.
CQelWApp::StepResult CQelWApp::FinishFirstView() {
  auto* frame = static_cast<CMDIFrameWnd*>(m_pMainWnd);
  if (CMDIChildWnd* child = frame->MDIGetActive()) {
    if (CMenu* menu = child->GetSystemMenu(FALSE))
      menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    g_hProtectedChildFrame = child->GetSafeHwnd();
  }
  m_pMainWnd->SetActiveWindow();
  return StepResult::Next;
}

// 51. The menu drawing style.
CQelWApp::StepResult CQelWApp::SetMenuStyle() {
  SetMenuDrawMode(UserSettings.MenuMode ? 3 : 1);
  return StepResult::Next;
}

int CQelWApp::ExitInstance() {
  int result = CWinApp::ExitInstance();
  RemoveMenuHook();
  if (m_bQuit) return result;

  if (m_gdiplusToken) {
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
    m_gdiplusToken = 0;
  }
  if (m_hInstanceMutex) {
    ReleaseMutex(m_hInstanceMutex);
    CloseHandle(m_hInstanceMutex);
    m_hInstanceMutex = nullptr;
  }
  FreeIntradayCache();
  FreeGridPresets();
  g_DrawToolkit.DeleteSchemeObjects();
  if (g_CTPWTVersion || g_bNewTrading) DeleteTempHtmlPages();
  delete g_pSelfLineMgr;
  g_pSelfLineMgr = nullptr;
  if (g_pHqDataMgr) {
    g_pHqDataMgr->SaveAndFree();
    delete g_pHqDataMgr;
    g_pHqDataMgr = nullptr;
  }
  delete g_pExtraDataLists;
  g_pExtraDataLists = nullptr;
  DeleteDataObjects();
  delete g_pHqProtocol;
  g_pHqProtocol = nullptr;
  for (int c : {kQuoteHost, kExtHost}) {
    delete g_pHostConnect[c];
    g_pHostConnect[c] = nullptr;
  }
  FreeUserComm();
  ExitCalcInterface();
  // The subsystems' run-time buffers belong to their objects and went with them; the quote-grid
  // switch presets went above.
  ReleaseInfoTitleTables();
  if (m_hResDll) {
    AfxSetResourceHandle(nullptr);
    FreeLibrary(m_hResDll);
    m_hResDll = nullptr;
  }
  g_hCompanionLoginRes = nullptr;
  for (HINSTANCE* h : {&m_hRuvekLoginRes, &m_hAldroskLoginRes}) {
    if (*h) FreeLibrary(*h);
    *h = nullptr;
  }
  DestroyAllStrategyRunWnds();
  g_DebugLog.WriteLog("退出交易模块");
  g_pfnChartTradeState = nullptr;
  FreeTcDll();
  g_DebugLog.WriteLog("退出其它模块");
  FreeOptModule(kOptFutures);
  FreeOptModule(kOptSectorMap);
  FreeOptModule(kOptCloudCalc);
  FreeOptModule(kOptAssetAnalysis);
  // The cooperating-host modules.
  FreeOptModule(kOptTPEngine);
  FreeOptModule(kOptReportLib);
  FreeOptModule(kOptPortfolio);
  // The stock pool: stopped, then released.
  if (auto stop = reinterpret_cast<void (*)()>(OptModuleEntry(kOptStockPool, "Harvol_StopRun")))
    stop();
  FreeOptModule(kOptStockPool);
  FreePreskinDll();
  FreeEncryptDll();
  FreeImageDll();
  FreeOptModule(kOptBrokerRun);
  FreeOptModule(kOptIm);
  FreeHomeRunDll();
  FreeDeepDataDll();
  FreeYeltorDll();
  FreeOptModule(kOptXmlGrid);
  g_TEModuleMgr.Release();
  FreeOptModule(kOptCalculator);
  FreeOptModule(kOptMail);
  FreeOptModule(kOptBigData);
  FreeOptModule(kOptChromeCore);
  FreeOptModule(kOptEmbTerminal);
  FreeGlobalData();
  ResetUserRights();
  if (g_bReLogin) {
    char exe[MAX_PATH * 2] = {};
    if (GetModuleFileNameA(nullptr, exe, sizeof exe) > 0)
      ShellOpenURL(nullptr, nullptr, exe, SW_SHOWNORMAL);
  }
  // The script-bridge object, released last.
  if (CWebExternal* external = GetWebExternal()) {
    external->Reset();
    SetWebExternal(nullptr);
    delete external;
  }
  g_DebugLog.WriteLog("退出程序");
  return result;
}

BOOL CQelWApp::PreTranslateMessage(MSG* pMsg) {
  // The first click or key press closes the splash window and goes no further.
  if (SplashFilterMessage(pMsg)) return TRUE;
  if (g_bMainFrameCreated) {
    if (g_ModuleEntry.pTFrame_DllPreTranslateMessage &&
        g_ModuleEntry.pTFrame_DllPreTranslateMessage(pMsg))
      return TRUE;
    using PoolFilter = int (*)(MSG*);
    if (auto pool = reinterpret_cast<PoolFilter>(OptModuleEntry(kOptStockPool, "Harvol_DllPreTranslateMessage")))
      if (pool(pMsg)) return TRUE;
  }
  return CWinApp::PreTranslateMessage(pMsg);
}

BOOL CQelWApp::OnIdle(LONG lCount) { return CWinApp::OnIdle(lCount) ? TRUE : FALSE; }

void CQelWApp::OnAppAbout() { RunAbout(); }
