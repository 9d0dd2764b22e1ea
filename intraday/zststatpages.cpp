// CZstIntervalStatDlg's window: set-up, the three pages, the big-order list with its sorting and
// text export, the threshold edit and the answers of message 4045.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <cctype>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/gbfile.h"
#include "app/util/tradstr.h"
#include "comm/commmsg.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockclass.h"
#include "datastore/sync/dstables.h"
#include "intraday/tickunit.h"
#include "intraday/zststatdlg.h"
#include "info/shellopen.h"
#include "info/views/mywebbrowser.h"
#include "platform/ctl/commonctl.h"
#include "platform/gdi/gdi.h"
#include "platform/wnd/windc.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/exportdlg.h"
#include "app/util/numfmt.h"
#include "platform/sys/files.h"
#include "units/hisdlgslot.h"

namespace {

constexpr UINT kIdTab = 1855, kIdThreshold = 1890, kIdChange = 1891, kIdList = 1856, kIdListNote = 1211;
constexpr UINT kIdPie = 572, kIdBrowser = 2225, kIdTotalLabel = 1202, kIdLine = 1858;

// The 34 controls of the statistics page.
const UINT kStatFields[] = {4830, 4831, 4824, 4826, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 1207,
                            1208, 1209, 1210, 1857, 1858, 572,  1367, 1356, 1357, 1358, 1359, 1815,
                            1360, 1284, 1362, 1363, 1810, 1811, 1366, 1287, 1288, 1289};
// Hidden for an index: the threshold and the big-order texts.
const UINT kIndexHidden[] = {2223, 1890, 1891, 1209, 1287, 1210, 1288, 1857, 1289};

std::string Display(const char* gb) { return ToTradStr(gb); }

const char* SideText(int side) { return side == 0 ? "主买" : side == 1 ? "主卖" : "中性"; }

}  // namespace

int CZstIntervalStatDlg::PageOfTab(int tab) const {
  // A tab control without a selection reports -1, which lands on the statistics page. An index has
  // no big-order tab, so its tab 1 is page 2; for other securities tab and page numbers agree.
  if (tab <= 0) return 0;
  return m_bIndex ? 2 : std::min(tab, 2);
}

int CZstIntervalStatDlg::CurrentPage() const {
  // Without a window or a tab control the statistics page counts as current, so the painting and
  // click tests can ask at any time.
  const int tab = m_pTab && m_pTab->GetSafeHwnd() ? m_pTab->GetCurSel() : 0;
  return PageOfTab(tab);
}

std::string ZstWidePageUrl(const char* host, const char* code, int market, const std::string& beginDate,
                           const std::string& beginTime, const std::string& endDate,
                           const std::string& endTime) {
  std::string h = host ? host : "";
  for (const char* scheme : {"https://", "http://"}) {
    const size_t n = std::strlen(scheme);
    if (h.size() >= n && strncasecmp(h.c_str(), scheme, n) == 0) {
      h.erase(0, n);
      break;
    }
  }
  // One slash is dropped. In "myhost//" the second one stays and the character check below turns
  // the address down.
  if (!h.empty() && h.back() == '/') h.pop_back();
  if (h.empty()) return "";
  // A bare name and port: nothing that moves the path, the query or the user part.
  for (char c : h) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '.' && c != '-' && c != ':') return "";
  }
  // The port plays no part in the choice of scheme: "localhost:8080" gives the name "localhost"
  // and so plain http. Without a colon find returns npos and substr takes the whole string.
  const std::string name = h.substr(0, h.find(':'));
  const bool local = strcasecmp(name.c_str(), "127.0.0.1") == 0 || strcasecmp(name.c_str(), "localhost") == 0;
  auto enc = [](const std::string& v) {
    std::string out;
    for (char c : v) {
      // The unsigned copy matters for bytes above 127: a negative char is outside what isalnum
      // accepts, and %02X would print it sign-extended to eight digits.
      const unsigned char u = static_cast<unsigned char>(c);
      if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
        out += c;
      } else {
        // Room for the percent sign, two hex digits and the terminator: a blank becomes "%20".
        char buf[4];
        std::snprintf(buf, sizeof buf, "%%%02X", u);
        out += buf;
      }
    }
    return out;
  };
  return std::string(local ? "http://" : "https://") + h + "/site/ab_gxd.html?code=" +
         enc(code ? code : "") + "&market=" + std::to_string(market) + "&begindate=" + enc(beginDate) +
         "&begintime=" + enc(beginTime) + "&enddate=" + enc(endDate) + "&endtime=" + enc(endTime);
}

BOOL CZstIntervalStatDlg::WantsWideLayout() const {
  if (!m_bIndex || !m_pStock || m_nStartBack != m_nEndBack) return FALSE;
  if (std::strcmp(m_pStock->Code, "999999") != 0 && std::strcmp(m_pStock->Code, "399001") != 0)
    return FALSE;
  return !WidePageUrl().empty();
}

std::string CZstIntervalStatDlg::WidePageUrl() const {
  if (!m_pStock) return "";
  return ZstWidePageUrl(g_QelCloudAddress_Calc, m_pStock->Code, m_pStock->nMarket,
                        FormatSlotDateYmd(m_nStartBack), FormatClockHms(m_nStartMinute),
                        FormatSlotDateYmd(m_nEndBack), FormatClockHms(m_nEndMinute));
}

void CZstIntervalStatDlg::ShowWidePage() {
  if (!m_bWide || !m_pBrowser || !m_pBrowser->Browser()) return;
  const std::string url = WidePageUrl();
  // An unchanged address is not loaded again, so the method can be called after every refresh
  // without restarting the page. The browser moves on once the interval yields another address.
  if (url.empty() || url == m_strWideUrl) return;
  m_strWideUrl = url;
  m_pBrowser->Browser()->Navigate(url);
}

BOOL CZstIntervalStatDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Prepare has to come first: the layout test, the tabs and the hidden controls below depend on
  // m_bIndex and m_pStock. When it fails, nothing further is set up and m_pTab stays null.
  if (!Prepare()) return FALSE;
  if (WantsWideLayout()) {
    m_bWide = TRUE;
    MoveWindow(0, 0, 604, 384);
    if (CWnd* w = GetDlgItem(kIdBrowser)) w->ShowWindow(SW_HIDE);
    m_pBrowser = std::make_unique<CMyWebBrowser>();
    // The browser gets its own id, 12225, because the template's control 2225 still exists, merely
    // hidden, and GetDlgItem must keep finding that one.
    if (m_pBrowser->Create(this, CRect(181, 58, 181 + 413, 58 + 296), kIdBrowser + 10000) &&
        m_pBrowser->Browser()) {
      // The page is the host's: no program object, and no internal commands of its own.
      m_pBrowser->Browser()->SetExternal(nullptr);
      m_pBrowser->Browser()->pageCommands = false;
    }
    CenterWindow();
  }
  if (m_bIndex) SetDlgItemText(kIdTotalLabel, Display("成交额").c_str());
  m_PieCtrl.SubclassDlgItem(kIdPie, this);
  m_PieCtrl.SetTitle(Display("龙虎统计:").c_str());
  m_PieCtrl.RemoveAllSlices();
  m_PieCtrl.ShowWindow(SW_HIDE);
  m_pTab = static_cast<CTabCtrl*>(GetDlgItem(kIdTab));
  m_nTabCount = 0;
  if (m_pTab) {
    // The insertion order is what PageOfTab relies on; a new tab or another order needs a change
    // there too.
    m_pTab->InsertItem(m_nTabCount++, Display("统计信息").c_str());
    if (!m_bIndex) m_pTab->InsertItem(m_nTabCount++, Display("大单成交").c_str());
    m_pTab->InsertItem(m_nTabCount++, Display("价量分布").c_str());
    // The remembered number is a tab index and may exceed this security's tabs: a saved 2 becomes
    // 1 for an index with two tabs, which is again its price-volume page.
    m_pTab->SetCurSel(std::min(g_nZstStatPage, m_nTabCount - 1));
  }
  if (m_bIndex) {
    for (UINT id : kIndexHidden)
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  }
  m_List.SubclassDlgItem(kIdList, this);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_List.ShowWindow(SW_HIDE);
  if (CWnd* w = GetDlgItem(kIdListNote)) w->ShowWindow(SW_HIDE);
  if (CWnd* w = GetDlgItem(kIdBrowser)) w->ShowWindow(SW_HIDE);
  // The page: the list's place, wider beside the wide layout's browser.
  CRect list;
  // GetWindowRect gives screen coordinates, while the painting in WindowProc needs client ones.
  // The list is already hidden here, but a hidden window keeps its rectangle.
  m_List.GetWindowRect(&list);
  ScreenToClient(&list);
  m_rcPage = list;
  if (m_bWide) m_rcPage.right += 220;
  // The pie's place, widened for the open-interest panel.
  CRect pie;
  m_PieCtrl.GetWindowRect(&pie);
  ScreenToClient(&pie);
  m_rcPie = RECT{pie.left - 25, pie.top, pie.right + 35, pie.bottom + 3};
  m_nSortColumn = 4;
  m_bAscending = TRUE;
  // Loading starts at the interval's end, the day with the smallest number of days back.
  // UpdateStats then fills the figures even when the remembered tab is not the statistics page.
  LoadDay(m_nEndBack);
  UpdateStats();
  ShowPage(m_pTab ? m_pTab->GetCurSel() : 0);
  return TRUE;
}

void CZstIntervalStatDlg::OnCancel() {
  // Swapping with an empty temporary releases the memory of the ticks; clear() would keep the
  // vectors' capacity.
  for (DaySlot& d : m_Slot) std::vector<TickRec>().swap(d.ticks);
  // The selection is read before the base class ends the dialog, as the tab control has to exist
  // for it.
  if (m_pTab && m_pTab->GetSafeHwnd()) g_nZstStatPage = m_pTab->GetCurSel();
  CDialog::OnCancel();
}

void CZstIntervalStatDlg::ShowStatFields(BOOL hide) {
  if (!GetSafeHwnd()) return;
  // Redrawing is off while dozens of controls change, which avoids flicker. It must be switched on
  // again at the end, followed by Invalidate, because changes made meanwhile are not painted by
  // themselves.
  SetRedraw(FALSE);
  for (UINT id : kStatFields) {
    CWnd* w = GetDlgItem(id);
    if (!w) continue;
    bool show = !hide;
    if (show && m_bIndex && (id == 1209 || id == 1210 || id == 1857 || id == kIdLine ||
                             (id >= 1287 && id <= 1289)))
      show = false;
    // The pie and the open-interest panel use the same place: with open interest the panel is
    // painted there by WindowProc, and a visible pie control would cover it.
    if (id == kIdPie) show = show && m_bPieShown && !m_bOpenInterest;
    w->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
  if (m_pBrowser && m_pBrowser->GetSafeHwnd()) {
    // Away from the statistics page the browser is shrunk to zero size instead of being hidden.
    // SWP_NOMOVE makes the zero position there meaningless; coming back sets both place and size.
    if (!hide && m_bWide) m_pBrowser->SetWindowPos(nullptr, 181, 56, 413, 298, SWP_NOZORDER | SWP_SHOWWINDOW);
    else m_pBrowser->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_SHOWWINDOW);
  }
  SetRedraw(TRUE);
  Invalidate(TRUE);
}

// The argument is a tab index, not a page number. Page 2 has no step of its own: the Invalidate in
// ShowStatFields causes a WM_PAINT, and WindowProc then draws the price buckets.
void CZstIntervalStatDlg::ShowPage(int tab) {
  const int page = PageOfTab(tab);
  ShowStatFields(page != 0);
  const bool list = page == 1;
  if (GetSafeHwnd()) {
    m_List.ShowWindow(list ? SW_SHOW : SW_HIDE);
    if (CWnd* w = GetDlgItem(kIdListNote)) w->ShowWindow(list ? SW_SHOW : SW_HIDE);
  }
  if (page == 0) UpdateStats();
  else if (list) FillBigOrderList();
}

void CZstIntervalStatDlg::LoadControls() {
  if (!GetSafeHwnd()) return;
  // kZstStatTextIds and m_Text are both indexed by ZstStatText, so a new text needs its enumerator
  // and its control id at the same position.
  for (int i = 0; i < kStTextCount; ++i) SetDlgItemText(kZstStatTextIds[i], m_Text[i].c_str());
}

// ---- The big-order list ----------------------------------------------------------------------------

void CZstIntervalStatDlg::FillBigOrderList() {
  m_Rows.clear();
  const BOOL both = m_pStock && IsMarketKind80(m_pStock->nMarket);
  // Prices are written with one to four decimals: 2 to 4 are taken as they are, larger values
  // become 4, and 0 or 1 both give one decimal.
  const int prec = m_nDecimals >= 4 ? 4 : m_nDecimals == 3 ? 3 : m_nDecimals == 2 ? 2 : 1;
  for (size_t i = 0; i < m_BigOrders.size(); ++i) {
    const TickRec& t = m_BigOrders[i];
    // m_BigDates runs parallel to m_BigOrders, as a tick carries its minute but its day is kept
    // apart. Both must grow, shrink and be reordered together.
    const LONG date = m_BigDates[i];
    ZstBigOrderRow r;
    const int side = GetTickSide(m_pStock, t);
    r.image = side == 0 ? 0 : side == 1 ? 1 : 2;
    // With open interest the text names the nature of the trade, but the image still follows the
    // side.
    r.text[0] = m_bOpenInterest ? std::string(GetTradeNature(both, t)) : Display(SideText(side));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%-5.*f", prec, m_pStock ? IntToPrice(m_pStock, t.lPrice) : 0.f);
    r.text[1] = buf;
    std::snprintf(buf, sizeof buf, "%d", (int)t.dwVolume);
    r.text[2] = buf;
    // The date is a decimal yyyymmdd number: 20240315 / 100 % 100 is 3 and 20240315 % 100 is 15,
    // giving "03/15". The minute counts from midnight: 575 gives "09:35".
    std::snprintf(buf, sizeof buf, "%02d/%02d", (int)(date / 100 % 100), (int)(date % 100));
    r.text[3] = buf;
    std::snprintf(buf, sizeof buf, "%02d:%02d", t.nMinute / 60, t.nMinute % 60);
    r.text[4] = buf;
    m_Rows.push_back(std::move(r));
  }
  ShowRows();
}

void CZstIntervalStatDlg::ShowRows() {
  // The rows are complete in m_Rows by now, so filling and sorting also work without a window.
  if (!m_List.GetSafeHwnd()) return;
  static const char* const kTitles[5] = {"方向", "成交价", "成交量", "日期", "时间"};
  static const int kWidths[5] = {55, 70, 70, 50, 50};
  m_List.SetRedraw(FALSE);
  m_List.DeleteAllItems();
  // Deleting column 0 moves the others down; the loop ends when the call fails because none is
  // left. Without it each refill would add five more columns.
  while (m_List.DeleteColumn(0)) {
  }
  for (int c = 0; c < 5; ++c) m_List.InsertColumn(c, Display(kTitles[c]).c_str(), LVCFMT_LEFT, kWidths[c]);
  for (size_t i = 0; i < m_Rows.size(); ++i) {
    const int row = m_List.InsertItem((int)i, m_Rows[i].text[0].c_str(), m_Rows[i].image);
    for (int c = 1; c < 5; ++c) m_List.SetItemText(row, c, m_Rows[i].text[c].c_str());
    m_List.SetItemData(row, (DWORD_PTR)i);
  }
  m_List.SetRedraw(TRUE);
}

void CZstIntervalStatDlg::OnColumnClick(int column) {
  if (column < 0 || column >= 5) return;
  if (column == m_nSortColumn) {
    m_bAscending = !m_bAscending;
  } else {
    m_nSortColumn = column;
    m_bAscending = TRUE;
  }
  // Sorting touches m_Rows alone. m_BigOrders keeps its order, so the export does not follow the
  // order chosen on screen.
  SortRows();
  ShowRows();
}

void CZstIntervalStatDlg::SortRows() {
  const int c = m_nSortColumn;
  // Price and volume are compared as numbers, since as text "10.50" would come before "9.80". The
  // time is zero-padded, so text order is clock order: "09:35" before "10:05".
  const bool numeric = c == 1 || c == 2;
  // The sort is stable: rows equal in the new column keep their previous order, so sorting by time
  // and then by side leaves each side in time order.
  std::stable_sort(m_Rows.begin(), m_Rows.end(), [&](const ZstBigOrderRow& a, const ZstBigOrderRow& b) {
    int cmp;
    if (numeric) {
      const double x = std::atof(a.text[c].c_str()), y = std::atof(b.text[c].c_str());
      cmp = x < y ? -1 : x > y ? 1 : 0;
    } else {
      cmp = std::strcmp(a.text[c].c_str(), b.text[c].c_str());
    }
    // Descending order tests cmp > 0 instead of negating the ascending test. The negation would be
    // true for equal rows, and std::stable_sort requires a strict ordering.
    return m_bAscending ? cmp < 0 : cmp > 0;
  });
}

// ---- Threshold --------------------------------------------------------------------------------------

void CZstIntervalStatDlg::SetThresholdText(const char* text) {
  // The text must not be null, because std::string reads it straight away. The member keeps the
  // value for the time without a window.
  m_strThreshold = text;
  if (GetSafeHwnd()) SetDlgItemText(kIdThreshold, text);
}

std::string CZstIntervalStatDlg::ThresholdText() const {
  // While the window exists the control is the source, because typing does not update
  // m_strThreshold. At most 31 characters are read.
  if (!GetSafeHwnd()) return m_strThreshold;
  char buf[32] = {};
  GetDlgItemText(kIdThreshold, buf, sizeof buf);
  return buf;
}

BOOL CZstIntervalStatDlg::OnThresholdChange() {
  // Empty or non-numeric text converts to 0 and so is refused like any value below 5, while
  // "12abc" counts as 12.
  const long value = std::strtol(ThresholdText().c_str(), nullptr, 10);
  if (value < kZstStatMinThreshold) {
    // The edit is put back to 5, but the stored threshold and the big orders stay as they were;
    // the 5 applies once it is confirmed by another change.
    ShowMessage("门限值不能小于5!", MB_OK | MB_ICONERROR);
    SetThresholdText("5");
    return FALSE;
  }
  // An unchanged value costs no recount and still returns TRUE. The range test protects the index
  // into BigVol, which holds one threshold per security group, so a new value applies to the whole
  // group and not to this security alone.
  if (value != Threshold() && m_nBigClass >= 0 && m_nBigClass < kSecurityGroups) {
    UserSettings.BigVol[m_nBigClass] = (int)value;
    RecountBigOrders();
    UpdateStats();
  }
  return TRUE;
}

int CZstIntervalStatDlg::ShowMessage(const char* gbText, UINT type) {
  return AppMessageBox(GetSafeHwnd(), gbText, type);
}

void CZstIntervalStatDlg::OpenWithShell(const char* path) {
  char quoted[600];
  // The quotes keep a path with blanks together as one argument.
  std::snprintf(quoted, sizeof quoted, "\"%s\"", path);
  ShellOpenURL(GetSafeHwnd(), "open", quoted, SW_SHOWNORMAL);
}

// ---- Export -----------------------------------------------------------------------------------------

BOOL CZstIntervalStatDlg::ExportList(const char* path, int kind) {
  if (!m_pStock) return FALSE;
  if (kind == 2) {
    ShowMessage("此数据不可导出为图像文件!", MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  FILE* f = GbFileOpen(path, "wb");
  if (!f) {
    // The reason is copied before the message box opens, since later library calls may change
    // errno and the buffer strerror returns.
    const std::string reason = std::strerror(errno);
    ShowMessage(("文件创建错误!\n" + reason).c_str(), MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  char name[64] = {}, code[32] = {};
  GetStockName(name, sizeof name, m_pStock);
  GetStockCodeText(code, sizeof code, m_pStock);
  std::fprintf(f, "                  %s (%s)\r\n", name, code);
  char head[128];
  std::snprintf(head, sizeof head, "%8s\t%6s\t%8s\t%15s\t%8s\t", "日期", "时间", "价格", "数量", "方向");
  std::fputs(ToTradStr(head), f);
  std::fputs("\r\n", f);
  const BOOL both = IsMarketKind80(m_pStock->nMarket);
  const int prec = m_nDecimals >= 4 ? 4 : m_nDecimals == 3 ? 3 : m_nDecimals == 2 ? 2 : 1;
  // The orders are written from last to first. The test decrements after comparing, so three
  // orders give k = 2, 1, 0 and an empty list gives no pass; a test k >= 0 would not end with an
  // unsigned index.
  for (size_t k = m_BigOrders.size(); k-- > 0;) {
    const TickRec& t = m_BigOrders[k];
    const LONG date = m_BigDates[k];
    char md[16], line[160];
    std::snprintf(md, sizeof md, "%02d/%02d", (int)(date / 100 % 100), (int)(date % 100));
    std::snprintf(line, sizeof line, "%8s\t% 02d:%02d\t", md, t.nMinute / 60, t.nMinute % 60);
    std::string out = line;
    std::snprintf(line, sizeof line, "%-8.*f\t", prec, IntToPrice(m_pStock, t.lPrice));
    out += line;
    std::snprintf(line, sizeof line, "%15u\t", (unsigned)t.dwVolume);
    out += line;
    if (m_bOpenInterest) {
      out += GetTradeNature(both, t);
    } else {
      std::snprintf(line, sizeof line, "%8s", Display(SideText(GetTickSide(m_pStock, t))).c_str());
      out += line;
    }
    out += "\n";
    std::fputs(out.c_str(), f);
  }
  // The error flag has to be read before fclose, after which the stream is invalid. fclose stands
  // first in the condition so that the file is closed even after a failed write, and its own
  // result counts because buffered data may be written only then.
  const bool ok = std::ferror(f) == 0;
  if (std::fclose(f) != 0 || !ok) {
    ShowMessage("文件创建错误!\n", MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  return TRUE;
}

void CZstIntervalStatDlg::OnExportList() {
  if (!m_pStock) return;
  CExportDlg dlg(this);
  char code[32] = {};
  GetStockCodeText(code, sizeof code, m_pStock);
  dlg.m_strDefaultName = code;
  if (dlg.DoModal() != IDOK) return;
  // The failures still possible here have already been reported by ExportList, so there is no
  // second message.
  if (!ExportList(dlg.m_strPath.c_str(), dlg.m_nKind)) return;
  if (ShowMessage("导出成功,是否打开此文件?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
    OpenWithShell(dlg.m_strPath.c_str());
}

// ---- Messages -----------------------------------------------------------------------------------------

BOOL CZstIntervalStatDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    // The threshold is taken when this command arrives, not while typing; the edit's own
    // notifications go to the base class.
    case kIdChange:
      OnThresholdChange();
      return TRUE;
    case kZstStatCmdExport:
      OnExportList();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CZstIntervalStatDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* nm = reinterpret_cast<const NMHDR*>(lParam);
  if (nm && nm->idFrom == kIdTab && nm->code == TCN_SELCHANGE) {
    ShowPage(m_pTab ? m_pTab->GetCurSel() : 0);
    return TRUE;
  }
  if (nm && nm->idFrom == kIdList && nm->code == LVN_COLUMNCLICK) {
    // The cast is valid because LVN_COLUMNCLICK sends an NMLISTVIEW, which begins with the NMHDR
    // tested above; iSubItem is the column.
    OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

RECT CZstIntervalStatDlg::LimitBarHeight(RECT bar) {
  // An empty bar is made one pixel high first, so that a price stays visible when rows are thinner
  // than a pixel. A bar from 0 to 50 has its middle at 25 and becomes 15 to 35.
  if (bar.bottom <= bar.top) bar.bottom = bar.top + 1;
  const int h = bar.bottom - bar.top;
  if (h > 20) {
    const int mid = (bar.top + bar.bottom) / 2;
    bar.top = mid - 10;
    bar.bottom = mid + 10;
  }
  return bar;
}

void CZstIntervalStatDlg::PaintPriceBuckets(CDC* dc, const RECT& page) const {
  if (!dc || !m_pStock || m_Buckets.empty()) return;
  const int width = page.right - page.left, height = page.bottom - page.top;
  // The margins and the frame take exactly 60 pixels of the width (48 + 10 + 2) and 10 of the
  // height (4 + 4 + 2), so anything larger leaves a plot of at least one pixel.
  if (width <= 60 || height <= 10) return;
  DWORD vmax = 0, bmax = 0, smax = 0;
  for (const auto& [price, b] : m_Buckets) {
    // The unary plus makes a copy of the field. IntervalPriceBucket is packed, and std::max takes
    // references, which must not be bound to a packed member.
    vmax = std::max<DWORD>(vmax, +b.dwVolume);
    bmax = std::max<DWORD>(bmax, +b.dwBuyVolume);
    smax = std::max<DWORD>(smax, +b.dwSellVolume);
  }
  const int n = (int)m_Buckets.size();
  dc->FillSolidRect(&page, RGB(240, 240, 240));
  RECT plot = {page.left + 48, page.top + 4, page.left + width - 10, page.top + height - 4};
  CBrush frame(RGB(200, 200, 200));
  dc->FrameRect(&plot, &frame);
  InflateRect(&plot, -1, -1);
  const double w = plot.right - plot.left;
  // Both sides share one scale, so the longest buy bar and the longest sell bar together fill the
  // width even when they belong to different prices. With w = 300, bmax = 100 and smax = 50 the
  // scale is 2 and the centre line lies 200 pixels from the left. Without volume the scale is 0,
  // which avoids a division by zero.
  const double scale = m_bIndex ? (vmax ? w / vmax : 0) : (bmax + smax ? w / (bmax + smax) : 0);
  const int centre = plot.left + (int)(bmax * scale);
  const double rowHeight = (double)(plot.bottom - plot.top) / n;
  CFont font;
  font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, "MingLiU");
  CFont* oldFont = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(0, 0, 0));
  const int prec = m_nDecimals >= 4 ? 4 : m_nDecimals == 3 ? 3 : m_nDecimals == 2 ? 2 : 1;
  // Starting from the bottom edge also keeps the lowest label more than 10 pixels above it. With
  // rows 4 pixels high the tops lie 4, 8, 12 and so on above the edge, so the third row gets the
  // first label and then every third one.
  int lastLabel = plot.bottom;
  int u = 0;
  for (const auto& [price, b] : m_Buckets) {
    // The map runs from the lowest price up, so u counts rows from the bottom. Both edges are
    // rounded from the running product, so neighbouring rows meet and rounding does not add up: at
    // 2.5 pixels a row, row 0 covers 0 to 3 and row 1 covers 3 to 5.
    const int top = plot.bottom - (int)std::lround((u + 1) * rowHeight);
    const int bottom = plot.bottom - (int)std::lround(u * rowHeight);
    if (m_bIndex) {
      RECT bar = LimitBarHeight({plot.left, top, plot.left + (int)(b.dwVolume * scale), bottom});
      CDrawModule::GradientRect(dc, &bar, RGB(0, 0, 255), RGB(0, 0, 180), 1);
    } else {
      RECT buy = LimitBarHeight({centre - (int)(b.dwBuyVolume * scale), top, centre, bottom});
      RECT sell = LimitBarHeight({centre, top, centre + (int)(b.dwSellVolume * scale), bottom});
      if (buy.right > buy.left) CDrawModule::GradientRect(dc, &buy, RGB(255, 40, 40), RGB(210, 0, 0), 1);
      if (sell.right > sell.left) CDrawModule::GradientRect(dc, &sell, RGB(0, 255, 0), RGB(0, 180, 0), 1);
    }
    if (top < lastLabel - 10) {
      char text[32];
      std::snprintf(text, sizeof text, "%5.*f", prec, IntToPrice(m_pStock, price));
      dc->TextOut(page.left + 3, top, text, (int)std::strlen(text));
      lastLabel = top;
    }
    ++u;
  }
  // The old font goes back before the local one is destroyed, as a GDI object must not be deleted
  // while selected into a device context.
  dc->SelectObject(oldFont);
}

namespace {
// Fixed client coordinates of the dialog, whereas PaintOpenInterest places the check box relative
// to its rectangle. Whoever moves the panel or the box has to adapt this rectangle as well.
constexpr RECT kCheckHot = {290, 325, 370, 340};
}  // namespace

void CZstIntervalStatDlg::PaintOpenInterest(CDC* dc, const RECT& rect) const {
  if (!dc || !m_pStock) return;
  const int ox = rect.left, oy = rect.top;
  dc->FillSolidRect(&rect, RGB(240, 240, 240));
  CBrush frame(RGB(200, 200, 200));
  dc->FrameRect(&rect, &frame);
  CFont font;
  font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, "MingLiU");
  CFont* oldFont = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(0, 0, 0));
  const double maxSide = std::max(m_fSellVol, m_fBuyVol);
  // The larger of the two active totals becomes 50 pixels long and everything else follows: buys
  // of 200 and sells of 100 give a scale of 0.25 and bars of 50 and 25. The rows of natures use
  // the same scale, so their bars compare with the upper ones.
  const double scale = maxSide > 0 ? 50.0 / maxSide : 0;
  const double total = m_dVolume;
  // The share refers to the whole volume of the interval, not to one side: 50 of 200 gives
  // "25.0%". A total of practically zero gives "0" instead of a division.
  auto percent = [&](double v) {
    char t[32];
    if (total <= 0.0001) std::snprintf(t, sizeof t, "0");
    else std::snprintf(t, sizeof t, "%.1f%%", v * 100 / total);
    return std::string(t);
  };
  auto text = [&](int l, int t, int r, int b, const std::string& s, UINT align) {
    RECT rc = {ox + l, oy + t, ox + r, oy + b};
    dc->DrawText(s.c_str(), (int)s.size(), &rc, DT_SINGLELINE | align);
  };
  // The left bar grows leftwards from leftEnd and the right one rightwards from rightStart.
  // Lengths are cut to whole pixels, and a bar shorter than one pixel is left out.
  auto bars = [&](int y, double left, double right, int leftEnd, int rightStart) {
    if (scale <= 0) return;
    RECT buy = {ox + leftEnd - (int)(left * scale), oy + y, ox + leftEnd, oy + y + 12};
    RECT sell = {ox + rightStart, oy + y, ox + rightStart + (int)(right * scale), oy + y + 12};
    if (buy.right > buy.left) CDrawModule::GradientRect(dc, &buy, RGB(255, 40, 40), RGB(210, 0, 0), 1);
    if (sell.right > sell.left) CDrawModule::GradientRect(dc, &sell, RGB(0, 255, 0), RGB(0, 180, 0), 1);
  };
  const char* const kRows[3] = {"大单", "散单", "合计"};
  // The middle row is not accumulated separately: it is the side's total less its big orders, so
  // the first two rows add up to the third.
  const double rowLeft[3] = {m_fBigBuyVol, m_fBuyVol - m_fBigBuyVol, m_fBuyVol};
  const double rowRight[3] = {m_fBigSellVol, m_fSellVol - m_fBigSellVol, m_fSellVol};
  for (int i = 0; i < 3; ++i) {
    const int y = 5 + 20 * i;
    text(95, y, 200, y + 25, ToTradStr(kRows[i]), DT_LEFT);
    text(5, y, 40, y + 25, percent(rowLeft[i]), DT_LEFT);
    text(150, y, 205, y + 25, percent(rowRight[i]), DT_RIGHT);
    bars(y, rowLeft[i], rowRight[i], 90, 122);
  }
  // The average is weighted by volume: amounts of 1000 and 2200 over volumes of 100 and 200 give
  // 3200 / 300, about 10.67. Without volume it is 0.
  auto average = [&](std::initializer_list<int> natures) {
    double amount = 0, volume = 0;
    for (int c : natures) {
      amount += m_fNatureAmount[c];
      volume += m_fNatureVol[c];
    }
    return volume > 0 ? amount / volume : 0.0;
  };
  const int d = std::clamp(m_nDecimals, 0, 4);
  // The even natures are those in the left column of kPairs below and the odd ones those in the
  // right, so each average covers exactly the natures listed under its side.
  text(5, 65, 100, 85, ToTradStr("多方均价 ") + std::string(FloatToStr((float)average({0, 2, 4, 6}), d)), DT_LEFT);
  text(100, 65, 205, 90, ToTradStr("空方均价 ") + std::string(FloatToStr((float)average({1, 3, 5, 7}), d)), DT_RIGHT);
  CPen line(PS_SOLID, 1, RGB(200, 200, 200));
  CPen* oldPen = dc->SelectObject(&line);
  dc->MoveTo(rect.left, oy + 85);
  dc->LineTo(rect.right, oy + 85);
  dc->SelectObject(oldPen);
  static const char* const kNames[8] = {"双开", "双平", "多换", "空换", "多开", "空开", "空平", "多平"};
  static const int kPairs[4][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}};
  // The switch affects the four pairs alone. The upper rows and the averages stay, and the
  // percentages still refer to the whole volume.
  const float* source = g_bZstStatBigOnly ? m_fNatureBigVol : m_fNatureVol;
  for (int i = 0; i < 4; ++i) {
    const int y = 95 + 25 * i, a = kPairs[i][0], b = kPairs[i][1];
    text(5, y, 200, y + 25, ToTradStr(kNames[a]), DT_LEFT);
    text(30, y, 80, y + 25, percent(source[a]), DT_LEFT);
    text(150, y, 205, y + 25, ToTradStr(kNames[b]), DT_RIGHT);
    text(145, y, 177, y + 25, percent(source[b]), DT_RIGHT);
    bars(y, source[a], source[b], 106, 108);
  }
  g_DrawToolkit.DrawCheckBox(dc, ox + 130, oy + 194, g_bZstStatBigOnly);
  text(145, 195, 210, 220, ToTradStr("只统计大单"), DT_LEFT);
  dc->SelectObject(oldFont);
}

BOOL CZstIntervalStatDlg::ClickOpenInterest(POINT p) {
  if (!m_bOpenInterest || CurrentPage() != 0 || !PtInRect(&kCheckHot, p)) return FALSE;
  g_bZstStatBigOnly = !g_bZstStatBigOnly;
  // Repainting the panel is enough, and no erasing is needed because PaintOpenInterest fills its
  // whole background first.
  if (GetSafeHwnd()) InvalidateRect(&m_rcPie, FALSE);
  return TRUE;
}

LRESULT CZstIntervalStatDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts to short keep the sign of the coordinates. The click is not consumed: the message
  // goes on to the base class whether or not the switch was toggled.
  if (message == WM_LBUTTONDOWN) ClickOpenInterest(POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
  if (message == WM_PAINT && CurrentPage() == 0 && m_bOpenInterest) {
    // The base class paints first, since its background would otherwise cover the panel. The
    // drawing then uses a client device context, because the base class has already dealt with the
    // update region.
    const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
    CClientDC dc(this);
    PaintOpenInterest(&dc, m_rcPie);
    return r;
  }
  if (message == UM_ANSWER_ARRIVED) {
    // The answer is dealt with here in full, wParam being the connection, and does not reach the
    // base class.
    OnAnswer((int)wParam);
    return 0;
  }
  if (message == WM_PAINT && (CurrentPage() == 2 || (CurrentPage() == 1 && m_bIndex))) {
    const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
    CClientDC dc(this);
    PaintPriceBuckets(&dc, m_rcPage);
    return r;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
