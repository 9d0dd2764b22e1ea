// The version notice: the targeting of an optional notice (APP:, TIME:, HINTVER lines), the
// week silence, the notice time windows and the notice dialog 7016 that offers the upgrade.
#pragma once

#include <ctime>
#include <string>

#include "comm/hqprotocol.h"
#include "platform/ctl/dialog.h"
#include "platform/win/wintypes.h"

constexpr UINT kCmdUpgrade = 33296;
constexpr int kMaxNoticeWindows = 3;

// The notice state: the time windows (minutes of the day), the notice-shown flag that the
// minute timer looks at, and the notice-in-progress flag.
struct NoticeState {
  int windowCount = 0;
  int start[kMaxNoticeWindows] = {};
  int end[kMaxNoticeWindows] = {};
  BOOL shown = FALSE;
  BOOL inProgress = FALSE;
};
extern NoticeState g_NoticeState;
// Set when a mandatory upgrade closes the main window.
extern int g_bUpgradeExit;

// "h:mm" into minutes of the day: the first ":" read as a decimal point, hhmm rounded.
int ParseHhMm(const char* text);
// 1 on Saturday and Sunday; else 1 when the minute lies strictly inside one of the windows.
BOOL IsInUpgradeWindowAt(const NoticeState& s, const std::tm& local);
BOOL IsInUpgradeWindow();

// What ShowUpdateNotice does with a notice.
enum class NoticeAction { None, Dialog, OutsideWindow, SilentUpgrade };

// The targeting and the week silence: the state (windows, flags) is reset and filled for an
// optional notice; *weekSilence and its start date (user.ini AWeekNoHint, NoHintStartDate) are
// cleared where the notice clears them. `running` is the program's version, `today` yyyymmdd.
NoticeAction DecideUpdateNotice(const UpdateInfo& info, double running, LONG today,
                                const std::tm& now, int* weekSilence, int silenceStart,
                                NoticeState* state);
// The text the dialog shows: without the APP: line and, after it, the TIME: line.
std::string NoticeBodyText(const std::string& notice);

// Message 2186: the notice of the quote host's version answer. 1 when the dialog was shown.
int ShowUpdateNotice();

class CNewVersionDlg : public CDialog {
 public:
  enum { IDD = 7016 };
  static constexpr int kIdcText = 1474;
  static constexpr int kIdcTitle = 7015;
  static constexpr int kIdcNoHint = 7014;
  static constexpr int kIdcUpgrade = 4420;

  CNewVersionDlg(const UpdateInfo& info, CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  void OnCancel() override;

 protected:
  afx_msg void OnUpgrade();
  DECLARE_MESSAGE_MAP()

 private:
  void StoreSilenceChoice();
  const UpdateInfo& m_info;
};
