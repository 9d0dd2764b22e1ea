// CPeriodRankDlg: the lists of its three sources, the date check and the hand-over to "His".
#include "grid/report/periodrankdlg.h"

#include <cstring>

#include "app/editions.h"
#include "app/embui.h"
#include "app/reportstate.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/classify/categorylist.h"
#include "extlibs/umbrel/umbrel.h"
#include "frame/viewhelpers.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/sys/clock.h"
#include "units/frameservices.h"

namespace {

SYSTEMTIME FromDate(long date) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(date / 10000);
  st.wMonth = static_cast<WORD>(date / 100 % 100);
  st.wDay = static_cast<WORD>(date % 100);
  return st;
}

long Today() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return st.wYear * 10000L + st.wMonth * 100L + st.wDay;
}

// The sector groups of source 1 in their order: regions, industries, concepts, styles, index
// sectors, combinations, then the custom sectors.
struct SectorGroup {
  int base, limit;
};
constexpr SectorGroup kSectorGroups[] = {{400, 32}, {500, 100}, {700, 300}, {1000, 300},
                                         {1300, 300}, {1600, 300}, {0, 400}};

}  // namespace

CPeriodRankDlg::CPeriodRankDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL PeriodRankAcceptsRange(long start, long end, long today) {
  return start / 10000 >= 1980 && end / 10000 >= 1980 && start <= today && end <= today &&
         start <= end;
}

void CPeriodRankDlg::ShowDate(int id, long date) {
  auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(id));
  if (!picker) return;
  const SYSTEMTIME st = FromDate(date);
  picker->SetTime(&st);
}

long CPeriodRankDlg::ReadDate(int id) const {
  auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(id));
  SYSTEMTIME st{};
  if (!picker || picker->GetTime(&st) != GDT_VALID) return 0;
  return st.wYear * 10000L + st.wMonth * 100L + st.wDay;
}

void CPeriodRankDlg::FillList() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(kList));
  if (!list) return;
  list->ResetContent();
  m_ItemCodes.clear();
  char name[96];
  auto add = [&](const char* gb, int code) {
    if (!gb || !gb[0]) return false;
    list->AddString(ToTradStr(gb));
    m_ItemCodes.push_back(code);
    return true;
  };
  switch (m_nSource) {
    case 0:
      for (int c = 0; c <= 18; ++c) add(GetCategoryName(name, sizeof name, c, -1), c);
      list->SetCurSel(m_ItemCodes.size() > 6 ? 6 : 0);
      break;
    case 1:
      for (const SectorGroup& g : kSectorGroups)
        for (int i = 0; i < g.limit; ++i)
          if (!add(GetCategoryName(name, sizeof name, -1, g.base + i), g.base + i)) break;
      list->SetCurSel(0);
      break;
    default:
      for (int i = 0; i < g_nGuiMarketNum && i < kMaxGuiMarkets; ++i) {
        const GuiMarketGroup& grp = g_GuiMarkets[i];
        for (int k = 0; k < grp.nMarket && k < kMaxGuiMarkets; ++k) {
          const int m = grp.Market[k];
          if (m == 0 || m == 60) continue;
          char disp[sizeof grp.DispName[k] + 1] = {};
          std::memcpy(disp, grp.DispName[k], sizeof grp.DispName[k]);
          add(disp, 50 + m);
        }
      }
      if (!m_ItemCodes.empty()) list->SetCurSel(0);
      break;
  }
}

BOOL CPeriodRankDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int id : {kList, kFqMode})
    if (auto* c = static_cast<CComboBox*>(GetDlgItem(id))) {
      c->SetItemHeight(-1, 16);
      c->SetItemHeight(0, 16);
    }
  // The note in red.
  if (m_note.SubclassDlgItem(kNote, this)) m_note.SetTextColor(RGB(240, 0, 0));
  if (CWnd* ext = GetDlgItem(kSourceExt)) {
    if (g_HasDS) ext->SetWindowText(ToTradStr("扩展市场分类"));
    else ext->EnableWindow(FALSE);
  }
  m_nFqMode = ReportFqMode();
  if (auto* fq = static_cast<CComboBox*>(GetDlgItem(kFqMode))) {
    for (const char* t : {"不复权", "前复权", "后复权"}) fq->AddString(ToTradStr(t));
    fq->SetCurSel(m_nFqMode >= 0 && m_nFqMode <= 2 ? m_nFqMode : 0);
  }
  m_nKind = 0;
  m_nSource = 0;
  if (IsExtEdition() && (GetCurGpIndex() >= 20000 || g_DZVersion) && g_HasDS) m_nSource = 2;
  m_nEndDate = g_nQjEndDate ? g_nQjEndDate : Today();
  g_nQjEndDate = static_cast<int>(m_nEndDate);
  if (QjBgnDate() == 0) QjBgnDate() = static_cast<int>(AddLongTime(m_nEndDate, -15));
  m_nBgnDate = QjBgnDate();
  ShowDate(kBgnDate, m_nBgnDate);
  ShowDate(kEndDate, m_nEndDate);
  FillList();
  CheckRadioButton(kKindFirst, kKindFirst + 3, kKindFirst + m_nKind);
  CheckRadioButton(kSourceFirst, kSourceFirst + 2, kSourceFirst + m_nSource);
  return TRUE;
}

BOOL CPeriodRankDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id >= kSourceFirst && id <= kSourceFirst + 2 && HIWORD(wParam) == BN_CLICKED) {
    CheckRadioButton(kSourceFirst, kSourceFirst + 2, id);
    m_nSource = id - kSourceFirst;
    FillList();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CPeriodRankDlg::OnOK() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(kList));
  const int item = list ? list->GetCurSel() : -1;
  if (item < 0 || item >= static_cast<int>(m_ItemCodes.size())) return;
  const long start = ReadDate(kBgnDate), end = ReadDate(kEndDate);
  if (!PeriodRankAcceptsRange(start, end, Today())) {
    AppMessageBox(m_hWnd, "日期输入不合理,必要时请确认您本机的时间是否正确!", MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* w = GetDlgItem(kBgnDate)) w->SetFocus();
    return;
  }
  const int kind = GetCheckedRadioButton(kKindFirst, kKindFirst + 3);
  m_nKind = kind >= kKindFirst ? kind - kKindFirst : 0;
  m_nBgnDate = start;
  m_nEndDate = end;
  auto* fq = static_cast<CComboBox*>(GetDlgItem(kFqMode));
  const int fqSel = fq ? fq->GetCurSel() : -1;
  // No adjustment chosen (a stored mode outside 0..2): none.
  m_nFqMode = fqSel >= 0 && fqSel <= 2 ? fqSel : 0;
  m_nItem = item;
  EndDialog(IDOK);
}

BOOL RunPeriodRankDlg(CWnd* parent) {
  CPeriodRankDlg dlg(parent);
  if (dlg.DoModal() != IDOK) return FALSE;
  // The dialog has closed: the view is opened anew on the interval grid of the chosen list.
  CloseViewByName("His");
  ReportFqMode() = dlg.m_nFqMode;
  QjBgnDate() = static_cast<int>(dlg.m_nBgnDate);
  g_nQjEndDate = static_cast<int>(dlg.m_nEndDate);
  g_nReportKind = 3;
  g_nQjKind = dlg.m_nKind;
  g_nReportCategory = -1;
  const int code = dlg.m_ItemCodes[static_cast<size_t>(dlg.m_nItem)];
  if (dlg.m_nSource == 1) g_nReportBlock = code;
  else g_nReportCategory = code;
  // The view opens on the list it finds in the settings.
  UserSettings.FirstHisGPType = g_nReportCategory;
  UserSettings.FirstHisBlockFlag = dlg.m_nSource == 1 ? code : -1;
  OpenViewByName("His");
  return TRUE;
}
