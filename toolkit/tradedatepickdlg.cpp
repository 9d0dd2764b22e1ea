// CTradeDatePickDlg: the dates shown in the pickers, the single-day form, and the check on OK.
#include "toolkit/tradedatepickdlg.h"

#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "platform/ctl/commonctl.h"
#include "platform/sys/clock.h"

namespace {

// Converts between yyyymmdd numbers and the pickers' SYSTEMTIME, and checks them on the way in and
// out. FromDate only splits the digits, 20240229 into 2024, 2 and 29, so ShowDate tests the number
// with IsCalendarDay first. OnInitDialog fills the pickers from the members; OnOK reads them back
// and stores the result only once both dates are accepted.
SYSTEMTIME FromDate(LONG date) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(date / 10000);
  st.wMonth = static_cast<WORD>(date / 100 % 100);
  st.wDay = static_cast<WORD>(date % 100);
  return st;
}

// A calendar day between the years 1601 and 9999.
bool IsCalendarDay(LONG date) {
  const int y = date / 10000, m = date / 100 % 100, d = date % 100;
  // The month must be checked before it indexes days below. Zero and negative numbers fail on the
  // year.
  if (y < 1601 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 19000229 is refused, since 1900 divides by 100 but not by 400; 20000229 passes.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

}  // namespace

CTradeDatePickDlg::CTradeDatePickDlg(CWnd* parent) : CDialog(kTradeDatePickDlgId, parent) {}

LONG CTradeDatePickDlg::Today() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return st.wYear * 10000L + st.wMonth * 100L + st.wDay;
}

BOOL CTradeDatePickDlg::IsAcceptedDate(LONG date, LONG today) {
  // Plain comparison works because yyyymmdd numbers sort in date order. The 0 that ReadDate
  // returns for no date falls below the lower limit.
  return date >= 19800101 && date <= today;
}

void CTradeDatePickDlg::ShowDate(int id, LONG date) {
  auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(id));
  if (!picker) return;
  const SYSTEMTIME st = FromDate(IsCalendarDay(date) ? date : Today());
  picker->SetTime(&st);
}

LONG CTradeDatePickDlg::ReadDate(int id) const {
  auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(id));
  SYSTEMTIME st{};
  if (!picker || picker->GetTime(&st) != GDT_VALID) return 0;
  return st.wYear * 10000L + st.wMonth * 100L + st.wDay;
}

BOOL CTradeDatePickDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_strCaption.IsEmpty()) SetWindowText(ToTradStr(m_strCaption));
  ShowDate(kDate1Id, m_lDate1);
  ShowDate(kDate2Id, m_lDate2);
  if (m_bSingleDay) {
    SetDlgItemText(kLabel1Id, ToTradStr("交易日:"));
    for (int id : {kLabel2Id, kDate2Id})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CTradeDatePickDlg::OnOK() {
  const LONG today = Today();
  const LONG first = ReadDate(kDate1Id);
  // The hidden second picker isn't read: the first date stands in for it, so the check below
  // serves both forms.
  const LONG second = m_bSingleDay ? first : ReadDate(kDate2Id);
  if (!IsAcceptedDate(first, today) || !IsAcceptedDate(second, today)) {
    AppMessageBox(m_hWnd, "日期输入不合理,必要时请确认您本机的时间是否正确!",
                  MB_OK | MB_ICONEXCLAMATION);
    // Leaves the dialog open and the members untouched.
    return;
  }
  m_lDate1 = first;
  if (!m_bSingleDay) m_lDate2 = second;
  EndDialog(IDOK);
}
