/*
 * Runs three modal dialogs that work on program-wide chart settings. Two of them edit copies held
 * in members: the adjustment dialog writes its date and direction to the globals only after its
 * range check passes, and the marks dialog writes its flags to the settings and the ini file only
 * on OK, so Cancel leaves both unchanged. The time-point dialog edits nothing row by row; it shows
 * rows decoded from packed times, and its OK asks before it clears the list. Texts that go into
 * list controls pass through ToTradStr first.
 */
#include "kline/fxtsmalldlgs.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/predicates.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/classify/sessions.h"
#include "extlibs/umbrel/umbrel.h"
#include "formula/datetool.h"
#include "platform/ctl/commonctl.h"
#include "platform/sys/profile.h"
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

// Both globals are written only once the date has passed, so a refused date leaves the previous
// pair whole. The bounds are inclusive: 19800101 and today are accepted. A direction other than 1
// is stored as 0.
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
    // Dates are decimal yyyymmdd, so division and remainder split them: 20060101 gives 20060101 /
    // 10000 = 2006, 200601 % 100 = 1 and 20060101 % 100 = 1.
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
  // A direction that is not 1 selects the forward button, so one of the two is checked when the
  // dialog opens.
  CheckRadioButton(kIdForward, kIdBackward, m_nDirection == 1 ? kIdBackward : kIdForward);
  return TRUE;
}

void CFixedAdjustDlg::OnOK() {
  // Zero stands for no date. It stays if the control is missing or reports no valid time, and
  // Accept then refuses it as earlier than 1980.
  LONG date = 0;
  if (auto* pick = static_cast<CDateTimeCtrl*>(GetDlgItem(kIdDate))) {
    SYSTEMTIME st = {};
    if (pick->GetTime(&st) == GDT_VALID) date = st.wYear * 10000L + st.wMonth * 100 + st.wDay;
  }
  const int direction = IsDlgButtonChecked(kIdBackward) == BST_CHECKED ? 1 : 0;
  // Returning before the base OnOK keeps the dialog open after a refusal, so the user can pick
  // again; the members still hold the values from opening.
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
    // A point that can't be read is skipped, so a row's index in the result may be lower than the
    // point's index in the store.
    if (!GetTimePoint(i, &time, &period)) continue;
    char text[51] = {};
    if (IsMinutePeriod(period)) {
      // Minute points pack the date in the low 16 bits as (year - 2004) * 2048 + month * 100 +
      // day, and the minutes since midnight in the high 16. For 2024/03/15 09:35 the low half is
      // 20 * 2048 + 315 = 41275 and the high half is 575, which is 9 * 60 + 35.
      const int date = (int)(time & 0xFFFF), minutes = (int)((DWORD)time >> 16);
      std::snprintf(text, sizeof text, "%04d/%02d/%02d/%02d:%02d", date / 2048 + 2004, date % 2048 / 100,
                    date % 2048 % 100, minutes / 60, minutes % 60);
    } else if (IsDayPeriod(period)) {
      // Day points are plain yyyymmdd. The weekday indexes kDays, which starts at Sunday; a result
      // outside 0 to 6 prints no weekday.
      const int week = GetWeek(time);
      std::snprintf(text, sizeof text, "%04d/%02d/%02d/%s", (int)(time / 10000), (int)(time / 100 % 100),
                    (int)(time % 100), week >= 0 && week < 7 ? kDays[week] : "");
    } else if (IsSecondPeriod(period)) {
      // Second points are unpacked into a date and a second of the day, and the year is not
      // printed. A second of 34230 shows as 09:30:30.
      LONG date = 0, second = 0;
      CDateTool::LongTimeToDate((DWORD)time, &date, &second);
      std::snprintf(text, sizeof text, "%02d/%02d/%02d:%02d:%02d", (int)(date / 100 % 100), (int)(date % 100),
                    (int)(second / 3600), (int)(second / 60 % 60), (int)(second % 60));
    }
    const char* name = GetPeriodName(period);
    // A point whose period fits none of the three branches still gets a row, with an empty time
    // text.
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
    // The text of the second column goes to the index InsertItem returns, which is where the
    // control really placed the row.
    const int row = list->InsertItem((int)i, rows[i].period.c_str(), 0);
    list->SetItemText(row, 1, rows[i].time.c_str());
  }
  return TRUE;
}

void CTimePointDlg::OnOK() {
  // Anything but OK in the question returns early, with the points untouched and the dialog still
  // open.
  if (Confirm("您确认清空吗?") != IDOK) return;
  AnalysisTimePoints(GetSafeHwnd(), 3, 0, 0);
  CDialog::OnOK();
}

// ---- Marks shown ------------------------------------------------------------------------------------

namespace {
constexpr UINT kIdTokenList = 2048, kIdAllOn = 1408, kIdAllOff = 43, kIdDefaults = 6011;
// The position is the link: text i describes m_Flags[i], which is saved under key number i + 1.
// The three decision signals must stay last, because RowCount hides them by cutting the table at
// 17.
const char* const kTokenTexts[kTokenKinds] = {
    "分析图的信息地雷标识", "分时图的信息地雷标识", "行情表的信息地雷标识", "行情表的条件预警标识",
    "行情表的融资融券标识", "除权除息标识", "证券更名标识", "分析图中的最高最低值",
    "分析图中的交易记录标识", "分析图主图指标输出自动折行", "定制版面中主图指标输出自动折行",
    "分析图轴上显示交易日和价格标线", "分析图纵轴显示买卖盘行情", "分时图纵轴显示买卖盘行情",
    "分析图显示条件预警上破下破线", "日线图显示最近财报上榜等标识", "日线图显示加入自选标识",
    "1号决策信号", "2号决策信号", "3号决策信号"};
}  // namespace

CTokenShowDlg::CTokenShowDlg(CWnd* parent) : CDialog(kTokenShowTemplate, parent) {
  std::memcpy(m_Flags, UserSettings.IsTokenShow, sizeof m_Flags);
}

// The three decision signals are listed only with the strategy signals.
int CTokenShowDlg::RowCount() const { return g_bStrategySignals ? kTokenKinds : 17; }

void CTokenShowDlg::Toggle(int row) {
  if (row < 0 || row >= RowCount()) return;
  m_Flags[row] = m_Flags[row] ? 0 : 1;
  ShowRow(row);
}

void CTokenShowDlg::SetAll(BYTE on) {
  // Only listed rows change; with 17 rows, the flags of the three hidden signals keep their
  // values.
  for (int i = 0; i < RowCount(); ++i) {
    m_Flags[i] = on;
    ShowRow(i);
  }
}

void CTokenShowDlg::SetDefaults() {
  // Rows not listed keep what they hold.
  for (int n = 1; n <= RowCount(); ++n) {
    // n counts from 1 like the ini keys, so n = 4 is m_Flags[3], the condition alert mark of the
    // quote table. With 17 rows, 1 to 3 and 6 to 9 come on, 16 depends on the edition and the rest
    // go off.
    BYTE on = 1;
    if (n == 4 || n == 5 || (n >= 10 && n <= 15) || n == 17) on = 0;
    if (n == 16) on = IsQsEdition20() ? 1 : 0;
    m_Flags[n - 1] = on;
  }
  for (int i = 0; i < RowCount(); ++i) ShowRow(i);
}

void CTokenShowDlg::Store() const {
  std::memcpy(UserSettings.IsTokenShow, m_Flags, sizeof m_Flags);
  const std::string ini = std::string(g_UserDir) + "user.ini";
  // All 20 flags are written, hidden ones included, so their loaded values survive a save made
  // while the signals are not listed.
  for (int n = 1; n <= kTokenKinds; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "IsTokenShow%d", n);
    WritePrivateProfileString("TokenShow", key, m_Flags[n - 1] ? "1" : "0", ini.c_str());
  }
}

void CTokenShowDlg::ShowRow(int row) {
  // Without a window the flags can still be changed; only the redraw is skipped. The item count
  // check also covers a list that is not yet filled.
  auto* list = GetSafeHwnd() ? static_cast<CListCtrl*>(GetDlgItem(kIdTokenList)) : nullptr;
  if (!list || row >= list->GetItemCount()) return;
  LVITEMA item = {};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = m_Flags[row] ? 1 : 0;
  list->SetItem(&item);
}

BOOL CTokenShowDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdTokenList));
  if (!list) return TRUE;
  HICON off = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(9165));
  HICON on = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(9166));
  if (off && on && m_Images.Create(16, 16, ILC_COLOR8 | ILC_MASK, 3, 1)) {
    // The order of adding fixes the image indexes: off becomes 0 and on becomes 1, as ShowRow and
    // the row insertion below expect.
    m_Images.Add(off);
    m_Images.Add(on);
    list->SetImageList(&m_Images, LVSIL_SMALL);
  }
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  list->InsertColumn(0, "", LVCFMT_LEFT, 205);
  for (int i = 0; i < RowCount(); ++i) list->InsertItem(i, ToTradStr(kTokenTexts[i]), m_Flags[i] ? 1 : 0);
  return TRUE;
}

void CTokenShowDlg::OnOK() {
  Store();
  CDialog::OnOK();
}

BOOL CTokenShowDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    // The three buttons change only the dialog's copy and its icons; nothing is saved until OK.
    case kIdAllOn: SetAll(1); return TRUE;
    case kIdAllOff: SetAll(0); return TRUE;
    case kIdDefaults: SetDefaults(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CTokenShowDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* nm = reinterpret_cast<const NMHDR*>(lParam);
  if (nm && nm->idFrom == kIdTokenList && nm->code == NM_CLICK) {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdTokenList));
    // The row toggled is the selected one, so a click that leaves nothing selected yields -1 and
    // changes no flag.
    const int row = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
    if (row >= 0) Toggle(row);
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}
