#include "kline/fxtsmalldlgs.h"

#include <cstdio>

#include "app/settings/periodtable.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/classify/sessions.h"
#include "extlibs/umbrel/umbrel.h"
#include "formula/datetool.h"
#include "platform/ctl/commonctl.h"
#include "platform/sys/resource.h"

LONG g_lFixedAdjustDate = 20060101;
int g_nFixedAdjustDir = 0;

namespace {
constexpr UINT kIdDate = 1865, kIdForward = 1869, kIdBackward = 1870, kIdList = 1398;
constexpr LONG kEarliestDate = 19800101;
}  // namespace

// ---- Fixed-date adjustment ----------------------------------------------------------------------

CFixedAdjustDlg::CFixedAdjustDlg(CWnd* parent) : CDialog(kFixedAdjustTemplate, parent) {}

void CFixedAdjustDlg::ShowMessage(const char* gbText) {
  AppMessageBox(GetSafeHwnd(), gbText, MB_OK | MB_ICONWARNING);
}

BOOL CFixedAdjustDlg::Accept(LONG date, int direction) {
  if (date < kEarliestDate || date > GetTodayDate()) {
    ShowMessage("时间设置不合理!必要时请确认您本机的时间是否正确!");
    return FALSE;
  }
  g_nFixedAdjustDir = direction == 1 ? 1 : 0;
  g_lFixedAdjustDate = date;
  return TRUE;
}

BOOL CFixedAdjustDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_lDate = g_lFixedAdjustDate;
  m_nDirection = g_nFixedAdjustDir;
  if (auto* pick = static_cast<CDateTimeCtrl*>(GetDlgItem(kIdDate))) {
    SYSTEMTIME lo = {}, hi = {}, now = {};
    lo.wYear = 1980;
    lo.wMonth = lo.wDay = 1;
    GetLocalTime(&now);
    // The picker offers up to 720 days ahead; OK refuses what lies after today.
    const LONG ahead = CDateTool::AddDays(now.wYear * 10000L + now.wMonth * 100 + now.wDay, 720, FALSE);
    hi.wYear = (WORD)(ahead / 10000);
    hi.wMonth = (WORD)(ahead / 100 % 100);
    hi.wDay = (WORD)(ahead % 100);
    SYSTEMTIME range[2] = {lo, hi};
    pick->SetRange(&range[0], &range[1]);
    SYSTEMTIME st = {};
    st.wYear = (WORD)(m_lDate / 10000);
    st.wMonth = (WORD)(m_lDate / 100 % 100);
    st.wDay = (WORD)(m_lDate % 100);
    pick->SetTime(&st);
  }
  CheckRadioButton(kIdForward, kIdBackward, m_nDirection == 1 ? kIdBackward : kIdForward);
  return TRUE;
}

void CFixedAdjustDlg::OnOK() {
  LONG date = 0;
  if (auto* pick = static_cast<CDateTimeCtrl*>(GetDlgItem(kIdDate))) {
    SYSTEMTIME st = {};
    if (pick->GetTime(&st) == GDT_VALID) date = st.wYear * 10000L + st.wMonth * 100 + st.wDay;
  }
  const int direction = IsDlgButtonChecked(kIdBackward) == BST_CHECKED ? 1 : 0;
  if (!Accept(date, direction)) return;
  m_lDate = date;
  m_nDirection = direction;
  CDialog::OnOK();
}

// ---- Time points ----------------------------------------------------------------------------------

std::vector<TimePointRow> TimePointRows() {
  static const char* const kDays[7] = {"日", "一", "二", "三", "四", "五", "六"};
  std::vector<TimePointRow> rows;
  for (int i = 0, n = GetTimePointCount(); i < n; ++i) {
    LONG time = 0;
    short period = 0;
    if (!GetTimePoint(i, &time, &period)) continue;
    char text[51] = {};
    if (IsMinutePeriod(period)) {
      const int date = (int)(time & 0xFFFF), minutes = (int)((DWORD)time >> 16);
      std::snprintf(text, sizeof text, "%04d/%02d/%02d/%02d:%02d", date / 2048 + 2004, date % 2048 / 100,
                    date % 2048 % 100, minutes / 60, minutes % 60);
    } else if (IsDayPeriod(period)) {
      const int week = GetWeek(time);
      std::snprintf(text, sizeof text, "%04d/%02d/%02d/%s", (int)(time / 10000), (int)(time / 100 % 100),
                    (int)(time % 100), week >= 0 && week < 7 ? kDays[week] : "");
    } else if (IsSecondPeriod(period)) {
      LONG date = 0, second = 0;
      CDateTool::LongTimeToDate((DWORD)time, &date, &second);
      std::snprintf(text, sizeof text, "%02d/%02d/%02d:%02d:%02d", (int)(date / 100 % 100), (int)(date % 100),
                    (int)(second / 3600), (int)(second / 60 % 60), (int)(second % 60));
    }
    const char* name = GetPeriodName(period);
    rows.push_back({ToTradStr(name ? name : ""), ToTradStr(text)});
  }
  return rows;
}

CTimePointDlg::CTimePointDlg(CWnd* parent) : CDialog(kTimePointTemplate, parent) {}

int CTimePointDlg::Confirm(const char* gbText) {
  return AppMessageBox(GetSafeHwnd(), gbText, MB_OKCANCEL | MB_ICONWARNING);
}

BOOL CTimePointDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdList));
  if (!list) return TRUE;
  if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(381));
      icon && m_Images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1)) {
    m_Images.Add(icon);
    list->SetImageList(&m_Images, LVSIL_SMALL);
  }
  list->InsertColumn(0, ToTradStr("周期"), LVCFMT_LEFT, 70);
  list->InsertColumn(1, ToTradStr("时间"), LVCFMT_LEFT, 110);
  const std::vector<TimePointRow> rows = TimePointRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = list->InsertItem((int)i, rows[i].period.c_str(), 0);
    list->SetItemText(row, 1, rows[i].time.c_str());
  }
  return TRUE;
}

void CTimePointDlg::OnOK() {
  if (Confirm("您确认清空吗?") != IDOK) return;
  AnalysisTimePoints(GetSafeHwnd(), 3, 0, 0);
  CDialog::OnOK();
}
