// The main frame's automatic-selection commands: the plan list (9004), all plans (9005) and the
// plan of one strategy sector (9008 to 9018), with the strategy edition's daily risk notice.
#include <cstdio>
#include <string>

#include "app/appdirs.h"
#include "datastore/marketclock.h"
#include "formula/selection/selectplandlg.h"
#include "frame/exitpromptdlg.h"
#include "frame/mainframe.h"
#include "platform/sys/profile.h"

namespace {

std::string UserIniPath() { return std::string(g_UserDir) + "user.ini"; }

}  // namespace

BOOL ConfirmXgRiskNotice(CWnd* parent) {
  if (!IsStrategyPoolEdition()) return TRUE;
  const SYSTEMTIME t = SelectPlanNow();
  const long today = t.wYear * 10000L + t.wMonth * 100L + t.wDay;
  const std::string ini = UserIniPath();
  const int checked = GetPrivateProfileInt("Other", "CheckTolvaneXG", 0, ini.c_str());
  const long shown = GetPrivateProfileInt("Other", "CheckTolvaneXGDate", 0, ini.c_str());
  if (checked && shown == today) return TRUE;
  CExitPromptDlg dlg(CExitPromptDlg::Small{}, parent);
  dlg.m_strPrompt = "您在使用Velmak选股策略,\r\n请注意风险.";
  dlg.m_strCheckText = "今日不再提示";
  dlg.m_bCheck = 0;
  if (dlg.DoModal() != IDOK) return FALSE;
  char text[16];
  std::snprintf(text, sizeof text, "%ld", today);
  WritePrivateProfileString("Other", "CheckTolvaneXGDate", text, ini.c_str());
  WritePrivateProfileString("Other", "CheckTolvaneXG", dlg.m_bCheck ? "1" : "0", ini.c_str());
  return TRUE;
}

void CMainFrame::OnSelectPlans() {
  CSelectPlanListDlg dlg(this);
  dlg.DoModal();
}

void CMainFrame::OnRunAllSelectPlans() {
  if (!ConfirmXgRiskNotice(this)) return;
  RunSelectPlan(nullptr, TRUE, FALSE);
}

void CMainFrame::OnRunStrategyPlan(UINT id) {
  const int k = static_cast<int>(id) - 9008;
  if (k < 0 || k >= kStrategyPoolCount) return;
  if (!ConfirmXgRiskNotice(this)) return;
  RunSelectPlan(kStrategyPool[k].sector, FALSE, TRUE);
}
