// ShowUpdateNotice and CNewVersionDlg: the notice of the quote host's version answer, its
// targeting lines, its time windows and the week silence.
#include "app/features/versionnotice.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/appflags.h"
#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"

NoticeState g_NoticeState;
int g_bUpgradeExit = 0;

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

bool StartsNoCase(const std::string& s, const char* p) {
  return strncasecmp(s.c_str(), p, std::strlen(p)) == 0;
}

// The first line and what follows its line end.
void SplitFirstLine(const std::string& s, std::string* line, std::string* rest) {
  size_t e = s.find_first_of("\r\n");
  *line = s.substr(0, e);
  if (e == std::string::npos) {
    rest->clear();
    return;
  }
  if (s[e] == '\r' && e + 1 < s.size() && s[e + 1] == '\n') ++e;
  *rest = s.substr(e + 1);
}

LONG TodayDate(const std::tm& t) {
  return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

std::tm LocalNow() {
  std::time_t t = std::time(nullptr);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

}  // namespace

int ParseHhMm(const char* text) {
  std::string s = text ? text : "";
  size_t colon = s.find(':');
  if (colon != std::string::npos) s[colon] = '.';
  int hhmm = (int)(std::atof(s.c_str()) * 100 + 0.5);
  return hhmm / 100 * 60 + hhmm % 100;
}

BOOL IsInUpgradeWindowAt(const NoticeState& s, const std::tm& local) {
  if (local.tm_wday == 0 || local.tm_wday == 6) return TRUE;
  int minute = local.tm_hour * 60 + local.tm_min;
  for (int i = 0; i < s.windowCount && i < kMaxNoticeWindows; ++i)
    if (minute > s.start[i] && minute < s.end[i]) return TRUE;
  return FALSE;
}

BOOL IsInUpgradeWindow() { return IsInUpgradeWindowAt(g_NoticeState, LocalNow()); }

NoticeAction DecideUpdateNotice(const UpdateInfo& info, double running, LONG today,
                                const std::tm& now, int* weekSilence, int silenceStart,
                                NoticeState* state) {
  if (info.level >= 2) {
    *weekSilence = 0;
    return NoticeAction::Dialog;
  }
  if (info.level != 1) return NoticeAction::None;
  std::string text = Trim(info.notice);
  if (text.empty()) return NoticeAction::None;
  *state = NoticeState{};
  if (StartsNoCase(text, "APP:")) {
    std::string target, rest;
    SplitFirstLine(text.substr(4), &target, &rest);
    if (target.size() > 2047) target.resize(2047);
    rest = Trim(rest);
    if (rest.size() > 5 && rest.compare(0, 5, "TIME:") == 0) {
      std::string line, after;
      SplitFirstLine(rest.substr(5), &line, &after);
      size_t at = 0;
      while (state->windowCount < kMaxNoticeWindows && at <= line.size()) {
        size_t comma = line.find(',', at);
        std::string item = line.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (item.size() < 3) break;
        size_t dash = item.find('-');
        int n = state->windowCount++;
        state->start[n] = ParseHhMm(item.substr(0, dash).c_str());
        state->end[n] = dash == std::string::npos ? 0 : ParseHhMm(item.substr(dash + 1).c_str());
        if (comma == std::string::npos) break;
        at = comma + 1;
      }
    }
    if (target.compare(0, 7, "HINTVER") == 0) {
      if (std::atof(target.c_str() + 7) < running + 0.0001) return NoticeAction::None;
      size_t comma = target.find(',', 7);
      target = comma == std::string::npos ? "" : target.substr(comma + 1);
    }
    if (target.compare(0, 4, "NONE") == 0) return NoticeAction::None;
    // A list of product numbers: the product-rights switch is off in this edition.
    if (target.compare(0, 3, "ALL") != 0) return NoticeAction::None;
  }
  if (*weekSilence) {
    if (!silenceStart || SubLongTime(today, silenceStart) <= 6) return NoticeAction::None;
    *weekSilence = 0;
  }
  state->shown = TRUE;
  if (state->windowCount > 0 && !IsInUpgradeWindowAt(*state, now)) return NoticeAction::OutsideWindow;
  // The silent-upgrade switch would start the upgrade without a word: the dialog asks instead.
  state->inProgress = TRUE;
  return info.silentUpgrade ? NoticeAction::SilentUpgrade : NoticeAction::Dialog;
}

std::string NoticeBodyText(const std::string& notice) {
  std::string text = notice;
  if (!StartsNoCase(text, "APP:")) return text;
  std::string line, rest;
  SplitFirstLine(text, &line, &rest);
  size_t a = rest.find_first_not_of(" \t\r\n");
  rest = a == std::string::npos ? "" : rest.substr(a);
  if (rest.size() > 5 && rest.compare(0, 5, "TIME:") == 0) {
    SplitFirstLine(rest, &line, &text);
    return text;
  }
  return rest;
}

int ShowUpdateNotice() {
  if (!g_pHqProtocol) return 0;
  const UpdateInfo& info = g_pHqProtocol->GetUpdateInfo();
  std::tm now = LocalNow();
  NoticeAction a = DecideUpdateNotice(info, std::atof(g_MAINVERSION), TodayDate(now), now,
                                      &UserSettings.AWeekNoHint, UserSettings.NoHintStartDate,
                                      &g_NoticeState);
  CWnd* main = AfxGetMainWnd();
  if (a == NoticeAction::None || a == NoticeAction::OutsideWindow || !main || !g_bMainFrameCreated)
    return 0;
  CNewVersionDlg dlg(info, main);
  dlg.DoModal();
  return 1;
}

BEGIN_MESSAGE_MAP(CNewVersionDlg, CDialog)
  ON_BN_CLICKED(kIdcUpgrade, OnUpgrade)
END_MESSAGE_MAP()

CNewVersionDlg::CNewVersionDlg(const UpdateInfo& info, CWnd* pParent)
    : CDialog((UINT)IDD, pParent), m_info(info) {}

BOOL CNewVersionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const bool mandatory = m_info.level >= 2;
  char title[400];
  std::snprintf(title, sizeof title, "[%s]新版本V%.4f%s", g_PreName, m_info.newVersion,
                mandatory ? ", 您的版本太低,必须升级!" : "");
  SetDlgItemText(kIdcTitle, ToTradStr(title));
  if (mandatory) {
    if (CWnd* w = GetDlgItem(IDCANCEL)) w->EnableWindow(FALSE);
    if (CWnd* w = GetDlgItem(kIdcNoHint)) w->EnableWindow(FALSE);
  }
  CheckDlgButton(kIdcNoHint, UserSettings.AWeekNoHint ? BST_CHECKED : BST_UNCHECKED);
  if (auto* edit = static_cast<CRichEditCtrl*>(GetDlgItem(kIdcText))) {
    edit->SetEventMask(edit->GetEventMask() | ENM_LINK);
    edit->SetAutoURLDetect(TRUE);
    // What the upgrade will run is said before the user agrees to it.
    std::string body = NoticeBodyText(m_info.notice);
    if (m_info.package[0]) {
      char pkg[sizeof m_info.package + 40];
      std::snprintf(pkg, sizeof pkg, "\r\n\r\n升级将运行: %s", m_info.package);
      body += pkg;
    }
    edit->SetWindowText(ToTradStr(body.c_str()));
  }
  return TRUE;
}

void CNewVersionDlg::StoreSilenceChoice() {
  BOOL ticked = IsDlgButtonChecked(kIdcNoHint) == BST_CHECKED;
  if (ticked) UserSettings.NoHintStartDate = TodayDate(LocalNow());
  UserSettings.AWeekNoHint = ticked ? 1 : 0;
}

void CNewVersionDlg::OnUpgrade() {
  CWnd* main = AfxGetMainWnd();
  if (main) main->SendMessage(WM_COMMAND, kCmdUpgrade, 0);
  if (m_info.level >= 2) {
    g_bUpgradeExit = TRUE;
    if (main) main->PostMessage(WM_CLOSE, 0, 0);
  } else {
    StoreSilenceChoice();
  }
  EndDialog(IDOK);
}

void CNewVersionDlg::OnCancel() {
  if (m_info.level >= 2) return;
  StoreSilenceChoice();
  CDialog::OnCancel();
}
