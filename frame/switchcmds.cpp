// The frame's display switches (33089, 33151, 33101, 33100), the grid commands forwarded from the
// function menus (32886-32889), the help book (32964) and the registry-named information program
// (2322).
#include <cstdio>
#include <string>

#include "app/appdirs.h"
#include "app/globalstate.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "info/shellopen.h"
#include "platform/sys/profile.h"
#include "platform/sys/registry.h"
#include "toolkit/drawtoolkit.h"
#include "units/viewmanager.h"

namespace {

CView* CurrentView() { return HasCurrentView() ? g_ViewManager.m_pActiveView : nullptr; }

bool IsViewOfType(const CView* v, const char* name) {
  const char* cls = ViewClassOfTypeName(name);
  return v && cls && IsObjectOfClass(v, cls);
}

std::string ConnectValue(const char* section, const char* key, const char* def) {
  char buf[MAX_PATH * 2] = {};
  GetPrivateProfileString(section, key, def, buf, sizeof buf, g_ConnectCfg);
  return buf;
}

// A string value of a key under the local-machine or the current-user root ("" when absent).
std::string RegistryString(const std::string& path, const std::string& value) {
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) continue;
    char buf[MAX_PATH * 2] = {};
    DWORD type = 0, size = sizeof buf - 1;
    const LSTATUS rc = RegQueryValueExA(key, value.c_str(), nullptr, &type,
                                        reinterpret_cast<LPBYTE>(buf), &size);
    RegCloseKey(key);
    if (rc == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
      buf[size < sizeof buf ? size : sizeof buf - 1] = 0;
      return buf;
    }
  }
  return {};
}

}  // namespace

void CMainFrame::OnBigFontQuotes() {
  UserSettings.BigFontGrid = !UserSettings.BigFontGrid;
  g_DrawToolkit.RebuildFonts();
  CView* v = CurrentView();
  if (IsViewOfType(v, "Grid") || IsViewOfType(v, "TGrid") || IsViewOfType(v, "HkQz"))
    v->Invalidate();
  else
    SendMessage(WM_COMMAND, 33039, 0);
}

void CMainFrame::OnUpdateBigFontQuotes(CCmdUI* ui) { ui->SetCheck(UserSettings.BigFontGrid ? 1 : 0); }

void CMainFrame::OnLockFollowArea() { g_bLockFollowArea = !g_bLockFollowArea; }

void CMainFrame::OnUpdateLockFollowArea(CCmdUI* ui) { ui->SetCheck(g_bLockFollowArea ? 1 : 0); }

void CMainFrame::OnOnlyTodayMinLine() {
  UserSettings.OnlyTodayMinLine = !UserSettings.OnlyTodayMinLine;
  if (CView* v = CurrentView()) v->PostMessage(2248, 0, 0);
}

void CMainFrame::OnUpdateOnlyTodayMinLine(CCmdUI* ui) {
  ui->SetCheck(UserSettings.OnlyTodayMinLine ? 1 : 0);
}

void CMainFrame::OnShowKGap() {
  UserSettings.ShowKGap = !UserSettings.ShowKGap;
  if (CView* v = CurrentView()) v->Invalidate();
}

void CMainFrame::OnUpdateShowKGap(CCmdUI* ui) { ui->SetCheck(UserSettings.ShowKGap ? 1 : 0); }

void CMainFrame::OnFundModelToGrid(UINT id) {
  if (CView* grid = GetOrOpenView("Grid")) grid->PostMessage(WM_COMMAND, id - 18, 0);
}

void CMainFrame::OnHelpBook() { PostMessage(WM_COMMAND, 57667, 0); }

void CMainFrame::OnRegistryInfoProgram() {
  const std::string path = RegistryString(ConnectValue("EXTERN", "HKey_Path", ""),
                                          ConnectValue("EXTERN", "HKey_KeyString", ""));
  const std::string args = ConnectValue("EXTERN", "HKey_RunParam", "");
  if (!path.empty() && RunExternProgram(path.c_str(), nullptr, args.empty() ? nullptr : args.c_str(), 0))
    return;
  const std::string name = ConnectValue("EXTERN", "HKey_MenuName", "F11资讯程序");
  const std::string info = ConnectValue("EXTERN", "HKey_ErrorInfo", "");
  char text[1024];
  std::snprintf(text, sizeof text, "运行[%s]出错,\r\n请先安装此程序模块!\r\n%s", name.c_str(), info.c_str());
  AppMessageBox(m_hWnd, text, MB_OK | MB_ICONWARNING);
}
