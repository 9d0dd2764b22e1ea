// The boss key: hot key 1001 from [HOTKEY] VIRTKEY and COMBOKEY hides the program and shows it
// again. Where the platform sees the key only in the program's own windows (no display-wide
// grab), hiding minimises the main window instead: a hidden program could never see the key again.
#include <algorithm>
#include <cstdio>

#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "comm/configreaders.h"
#include "frame/mainframe.h"
#include "platform/wnd/hotkeys.h"
#include "platform/wnd/winapi.h"

namespace {

constexpr size_t kMaxHiddenBefore = 1000;

struct OwnedWindows {
  HWND main;
  std::vector<HWND> found;
};

// Top-level windows whose owner or parent chain reaches the main window.
BOOL CollectOwned(HWND h, LPARAM lp) {
  auto* o = reinterpret_cast<OwnedWindows*>(lp);
  if (h == o->main) return TRUE;
  for (HWND up = GetWindow(h, GW_OWNER); up; up = GetWindow(up, GW_OWNER))
    if (up == o->main) {
      o->found.push_back(h);
      break;
    }
  return TRUE;
}

}  // namespace

UINT BossKeyModifiers(int comboKey) {
  UINT mods = 0;
  if (comboKey & 1) mods |= MOD_SHIFT;
  if (comboKey & 2) mods |= MOD_CONTROL;
  if (comboKey & 4) mods |= MOD_ALT;
  return mods;
}

void CMainFrame::ApplyBossKey() {
  if (!GetSafeHwnd()) return;
  if (m_bBossKeyRegistered) UnregisterHotKey(m_hWnd, kHotKeyBoss);
  m_bBossKeyRegistered = FALSE;
  const UserSettingsRec& u = UserSettings;
  if (u.BOSSKEY)
    m_bBossKeyRegistered = RegisterHotKey(m_hWnd, kHotKeyBoss, BossKeyModifiers(u.COMBOKEY),
                                          static_cast<UINT>(static_cast<unsigned short>(u.VIRTKEY)));
}

void CMainFrame::ReleaseBossKey() {
  if (m_bBossKeyRegistered && GetSafeHwnd()) UnregisterHotKey(m_hWnd, kHotKeyBoss);
  m_bBossKeyRegistered = FALSE;
}

void CMainFrame::OnHotKey(UINT id, UINT, UINT) {
  if (id != kHotKeyBoss || m_bBossAsking) return;
  const bool show = m_bBossHidden;
  if (!show) {
    if (!UserSettings.INFO) {
      char text[400];
      std::snprintf(text, sizeof text, "此操作将隐藏 [%s]  \n再按同样的键恢复\n\n确认隐藏吗?", g_szCaption);
      m_bBossAsking = TRUE;
      const int answer = AppMessageBox(m_hWnd, text, MB_OKCANCEL | MB_ICONQUESTION);
      m_bBossAsking = FALSE;
      if (answer != IDOK) return;
    }
    m_bossHiddenBefore.clear();
  }
  ::ShowWindow(m_hWnd, show ? SW_RESTORE : (QelHotKeysSystemWide(m_hWnd, kHotKeyBoss) ? SW_HIDE : SW_MINIMIZE));
  OwnedWindows owned{m_hWnd, {}};
  EnumWindows(&CollectOwned, reinterpret_cast<LPARAM>(&owned));
  for (HWND h : owned.found) {
    if (show) {
      if (std::find(m_bossHiddenBefore.begin(), m_bossHiddenBefore.end(), h) == m_bossHiddenBefore.end())
        ::ShowWindow(h, SW_SHOW);
    } else if (::IsWindowVisible(h)) {
      ::ShowWindow(h, SW_HIDE);
    } else if (m_bossHiddenBefore.size() < kMaxHiddenBefore) {
      m_bossHiddenBefore.push_back(h);
    }
  }
  if (show) ::SetForegroundWindow(m_hWnd);
  m_bBossHidden = !m_bBossHidden;
}
