// The advanced export: file names, dates and lines of the export files, and the dialog that
// reads the local history and writes them.
#include "sectors/dialogs/advexportdlg.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/marks.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localdates.h"
#include "datastore/storefile.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/shell.h"
#include "platform/sys/files.h"
#include "platform/sys/process.h"
#include "platform/sys/profile.h"
#include "toolkit/securitypickdlg.h"

namespace {

constexpr char kSection[] = "Export";
const char* const kDateFormats[9] = {"MM/DD/YYYY", "YYYY/MM/DD", "DD/MM/YYYY", "MM-DD-YYYY", "YYYY-MM-DD",
                                     "DD-MM-YYYY", "MMDDYYYY",   "YYYYMMDD",   "DDMMYYYY"};
const char* const kSeparatorNames[4] = {"逗号(,)", "分号(;)", "TAB(\\t)", "空格( )"};
const char* const kAdjustNames[3] = {"不复权", "前复权", "后复权"};

// The closing line, kept scrambled so that it is no plain string of the program.
std::string ClosingLine() {
  static const unsigned char kScrambled[] = {'Q' ^ 0x33, 'e' ^ 0x33, 'l' ^ 0x33, 'W' ^ 0x33, ' ' ^ 0x33,
                                             'e' ^ 0x33, 'x' ^ 0x33, 'p' ^ 0x33, 'o' ^ 0x33, 'r' ^ 0x33,
                                             't' ^ 0x33};
  std::string s;
  for (unsigned char c : kScrambled) s.push_back(static_cast<char>(c ^ 0x33));
  return s + "\n";
}

std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

std::string Price(double v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string UserIni() { return std::string(g_UserDir) + "user.ini"; }

std::string Trimmed(const CString& s) {
  CString t(s);
  TrimString(t);
  return t.IsEmpty() ? std::string() : std::string(t.GetString());
}

}  // namespace

std::string FormatExportDate(long date, int format) {
  const int y = static_cast<int>(date / 10000), m = static_cast<int>(date / 100 % 100), d = static_cast<int>(date % 100);
  char buf[32];
  switch (format) {
    case 0: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, d, y); break;
    case 1: std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", y, m, d); break;
    case 2: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y); break;
    case 3: std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", m, d, y); break;
    case 4: std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d); break;
    case 5: std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d, m, y); break;
    case 6: std::snprintf(buf, sizeof buf, "%02d%02d%04d", m, d, y); break;
    case 7: std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d); break;
    case 8: std::snprintf(buf, sizeof buf, "%02d%02d%04d", d, m, y); break;
    default: return {};
  }
  return buf;
}

std::string MakeExportFileName(const std::string& rule, int market, const std::string& code) {
  // A code that could leave the folder never reaches a name.
  if (code.empty() || !IsValidFileName(code.c_str()) || code.find("..") != std::string::npos) return {};
  std::string name = rule;
  for (size_t p = name.find("XXXXXX"); p != std::string::npos; p = name.find("XXXXXX", p + code.size()))
    name.replace(p, 6, code);
  const std::string mk = market == 0 ? "SZ" : market == 1 ? "SH" : std::to_string(market);
  for (size_t p = name.find("YY"); p != std::string::npos; p = name.find("YY", p + mk.size()))
    name.replace(p, 2, mk);
  if (!IsValidFileName(name.c_str()) || name.find("..") != std::string::npos) return {};
  return name;
}

const char* ExportSeparator(int index) {
  switch (index) {
    case 0: return ",";
    case 1: return ";";
    case 3: return " ";
    default: return "\t";
  }
}

std::string FormatExportFile(const StockInfo& s, const BarRecord* bars, int count, const ExportOptions& o,
                             int decimals, bool holdsInterest) {
  decimals = std::clamp(decimals, 0, 4);
  const bool minute = o.kind != kExportDay;
  const char* sep = ExportSeparator(o.separator);
  std::string out;
  if (o.title) {
    const char* kinds[3] = {"日线", "5分钟线", "1分钟线"};
    char line[160];
    std::snprintf(line, sizeof line, "%s %s %s %s\n", Field(s.Code, sizeof s.Code).c_str(),
                  Field(s.Name, sizeof s.Name).c_str(), kinds[std::clamp(o.kind, 0, 2)],
                  kAdjustNames[std::clamp(o.adjust, 0, 2)]);
    out += line;
    std::vector<std::string> t;   // the titles, each converted for display
    for (const char* g : {"日期", "时间", "开盘", "最高", "最低", "收盘", "成交量", "成交额", "持仓量", "结算价"})
      t.push_back(ToTradStr(g));
    char titles[256];
    if (!minute && !holdsInterest)
      std::snprintf(titles, sizeof titles, "%10s\t%8s\t%8s\t%8s\t%8s\t%10s\t%10s\n", t[0].c_str(), t[2].c_str(),
                    t[3].c_str(), t[4].c_str(), t[5].c_str(), t[6].c_str(), t[7].c_str());
    else if (!minute)
      std::snprintf(titles, sizeof titles, "%10s\t%8s\t%8s\t%8s\t%8s\t%10s\t%10s\t%10s\n", t[0].c_str(),
                    t[2].c_str(), t[3].c_str(), t[4].c_str(), t[5].c_str(), t[6].c_str(), t[8].c_str(), t[9].c_str());
    else if (!holdsInterest)
      std::snprintf(titles, sizeof titles, "%10s\t%8s\t%8s\t%8s\t%8s\t%8s\t%10s\t%10s\n", t[0].c_str(),
                    t[1].c_str(), t[2].c_str(), t[3].c_str(), t[4].c_str(), t[5].c_str(), t[6].c_str(), t[7].c_str());
    else
      std::snprintf(titles, sizeof titles, "%10s\t%8s\t%8s\t%8s\t%8s\t%8s\t%10s\t%10s\t%10s\n", t[0].c_str(),
                    t[1].c_str(), t[2].c_str(), t[3].c_str(), t[4].c_str(), t[5].c_str(), t[6].c_str(),
                    t[8].c_str(), t[9].c_str());
    out += titles;
  }
  for (int i = 0; i < count; ++i) {
    const BarRecord& b = bars[i];
    const long date = minute ? UnpackBarDate(b.t.wDate) : b.lDate;
    if (!minute && (date <= 18000100 || date > 22000101)) continue;
    std::string line = FormatExportDate(date, o.dateFormat);
    if (minute) {
      char hm[16];
      std::snprintf(hm, sizeof hm, "%04d", b.t.wMinutes / 60 * 100 + b.t.wMinutes % 60);
      line += sep;
      line += hm;
    }
    for (float v : {b.fOpen, b.fHigh, b.fLow, b.fClose}) line += sep + Price(v, decimals);
    char vol[32];
    std::snprintf(vol, sizeof vol, "%.f", static_cast<double>(b.dwVolume));
    line += sep;
    line += vol;
    if (holdsInterest) {
      line += sep + std::to_string(b.lOpenInterest);
      line += sep + Price(b.fAmount, decimals);   // the bars of these keep the settlement there
    } else {
      line += sep + Price(b.fAmount, 2);
    }
    out += line + "\n";
  }
  out += ClosingLine();
  return out;
}

// ---- The dialog --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAdvancedExportDlg, CDialog)
  ON_BN_CLICKED(CAdvancedExportDlg::kAdd, OnAddStocks)
  ON_BN_CLICKED(CAdvancedExportDlg::kRemove, OnRemoveStocks)
  ON_BN_CLICKED(CAdvancedExportDlg::kBrowse, OnBrowseFolder)
END_MESSAGE_MAP()

CAdvancedExportDlg::CAdvancedExportDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CAdvancedExportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const StockInfo* sh = g_pHqDataMgr ? g_pHqDataMgr->FindStockByCodeInMarket("000001", 1) : nullptr;
  struct Range {
    int id;
    const char* label;
    int kind;
  } ranges[3] = {{kDayRange, "沪深市场本地日线", 0}, {kMin5Range, "沪深市场本地5分钟线", 1}, {kMin1Range, "沪深市场本地1分钟线", 2}};
  for (const Range& r : ranges) {
    LONG first = 0, last = 0;
    if (sh) last = r.kind == 0 ? GetDayFileDateRange(sh, &first) : GetMinuteFileDateRange(sh, &first, r.kind == 1);
    char text[96];
    if (first == 0 && last == 0)
      std::snprintf(text, sizeof text, "%s:不完整", r.label);
    else
      std::snprintf(text, sizeof text, "%s:%ld-%ld", r.label, static_cast<long>(first), static_cast<long>(last));
    SetDlgItemText(r.id, ToTradStr(text));
  }
  const std::string ini = UserIni();
  char folder[MAX_PATH * 2], rule[MAX_PATH];
  GetPrivateProfileString(kSection, "ExportPath", (std::string(g_UserDir) + "export").c_str(), folder,
                          sizeof folder, ini.c_str());
  GetPrivateProfileString(kSection, "FileNameRule", "YY#XXXXXX.txt", rule, sizeof rule, ini.c_str());
  SetDlgItemText(kFolder, folder);
  SetDlgItemText(kRule, rule);
  auto fill = [this](int id, const char* const* names, int n, int sel) {
    auto* c = static_cast<CComboBox*>(GetDlgItem(id));
    if (!c) return;
    for (int i = 0; i < n; ++i) c->AddString(ToTradStr(names[i]));
    c->SetCurSel(sel >= 0 && sel < n ? sel : 0);
  };
  fill(kDateFormat, kDateFormats, 9, static_cast<int>(GetPrivateProfileInt(kSection, "WhichDataRule", 1, ini.c_str())));
  fill(kSeparator, kSeparatorNames, 4, static_cast<int>(GetPrivateProfileInt(kSection, "WhichSeparator", 2, ini.c_str())));
  fill(kAdjust, kAdjustNames, 3, static_cast<int>(GetPrivateProfileInt(kSection, "TQ", 1, ini.c_str())));
  CheckDlgButton(kTitle, GetPrivateProfileInt(kSection, "MakeTitle", 1, ini.c_str()) ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(kDay, kMin1, kDay);
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, ToTradStr("品种代码"), LVCFMT_LEFT, 75);
    list->InsertColumn(1, ToTradStr("品种名称"), LVCFMT_LEFT, 110);
  }
  FillList();
  return TRUE;
}

void CAdvancedExportDlg::FillList() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  list->DeleteAllItems();
  int row = 0;
  for (int index : m_Stocks) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) continue;
    const int r = list->InsertItem(row++, Field(s->Code, sizeof s->Code).c_str());
    list->SetItemText(r, 1, Field(s->Name, sizeof s->Name).c_str());
    list->SetItemData(r, static_cast<DWORD_PTR>(index));
  }
}

void CAdvancedExportDlg::OnAddStocks() {
  CSecurityPickDlg pick(this);
  pick.m_bSingle = FALSE;
  if (pick.DoModal() != IDOK) return;
  for (int i = 0; i < pick.m_nSelCount && i < static_cast<int>(pick.m_SelIndex.size()); ++i) {
    const int index = pick.m_SelIndex[static_cast<size_t>(i)];
    if (m_Stocks.size() >= kMaxStocks) break;
    if (std::find(m_Stocks.begin(), m_Stocks.end(), index) == m_Stocks.end()) m_Stocks.push_back(index);
  }
  FillList();
}

void CAdvancedExportDlg::OnRemoveStocks() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  std::vector<int> keep;
  for (int i = 0; i < list->GetItemCount(); ++i)
    if (!(list->GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)) keep.push_back(static_cast<int>(list->GetItemData(i)));
  m_Stocks = keep;
  FillList();
}

void CAdvancedExportDlg::OnBrowseFolder() {
  char display[MAX_PATH] = {};
  BROWSEINFO bi{};
  bi.hwndOwner = GetSafeHwnd();
  bi.pszDisplayName = display;
  bi.lpszTitle = ToTradStr("选择导出目录");
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST chosen = SHBrowseForFolder(&bi);
  if (!chosen) return;
  char folder[MAX_PATH * 2] = {};
  const BOOL got = SHGetPathFromIDList(chosen, folder);
  CoTaskMemFree(chosen);
  if (got && folder[0]) SetDlgItemText(kFolder, folder);
}

void CAdvancedExportDlg::OnOK() {
  CString text;
  GetDlgItemText(kFolder, text);
  std::string folder = Trimmed(text);
  GetDlgItemText(kRule, text);
  const std::string rule = Trimmed(text);
  if (folder.empty()) {
    AppMessageBox(m_hWnd, "请输入导出目录!", MB_ICONWARNING);
    GotoDlgCtrl(GetDlgItem(kFolder));
    return;
  }
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  if (rule.empty()) {
    AppMessageBox(m_hWnd, "请输入文件名规则!", MB_ICONWARNING);
    GotoDlgCtrl(GetDlgItem(kRule));
    return;
  }
  if (m_Stocks.empty()) {
    AppMessageBox(m_hWnd, "请添加品种!", MB_ICONWARNING);
    return;
  }
  ExportOptions o;
  o.kind = IsDlgButtonChecked(kMin5) == BST_CHECKED ? kExportMin5 : IsDlgButtonChecked(kMin1) == BST_CHECKED ? kExportMin1 : kExportDay;
  auto sel = [this](int id) {
    auto* c = static_cast<CComboBox*>(GetDlgItem(id));
    return c ? c->GetCurSel() : -1;
  };
  o.dateFormat = sel(kDateFormat);
  o.separator = sel(kSeparator);
  o.adjust = std::max(sel(kAdjust), 0);
  o.title = IsDlgButtonChecked(kTitle) == BST_CHECKED;
  const int period = o.kind == kExportDay ? 4 : o.kind == kExportMin5 ? 0 : 7;
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(kProgress));
  if (progress) {
    progress->SetRange32(0, static_cast<int>(m_Stocks.size()));
    progress->SetPos(0);
  }
  CreateDirectoryA(folder.c_str(), nullptr);
  m_bStopped = FALSE;
  m_nWritten = 0;
  const std::vector<int> stocks = m_Stocks;
  for (size_t i = 0; i < stocks.size(); ++i) {
    PumpMessages(0);
    if (m_bStopped) break;
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(stocks[i]) : nullptr;
    if (s) {
      const int room = g_pHqDataMgr->GetLocalBarCount(s, period, 1) + 1;
      std::vector<BarRecord> bars(static_cast<size_t>(std::max(room, 1)));
      int n = g_pHqDataMgr->ReadBarsWithToday(s, bars.data(), room, period, nullptr, 1);
      n = std::max(n, 0);
      if (o.adjust != 0 && n > 0) g_pHqDataMgr->AdjustBarsForRights(s, bars.data(), 0, n - 1, n, o.adjust, period, TRUE);
      const std::string name = MakeExportFileName(rule, s->nMarket, Field(s->Code, sizeof s->Code));
      FILE* f = name.empty() ? nullptr : StoreFileOpen((folder + name).c_str(), "wb");
      if (!f) {
        std::string ask = "文件创建错误:\n";
        ask += name.empty() ? std::strerror(EINVAL) : std::strerror(errno);
        ask += "\n确定继续吗?";
        if (AppMessageBox(m_hWnd, ask.c_str(), MB_OKCANCEL | MB_ICONWARNING) != IDOK) break;
      } else {
        const bool interest = stocks[i] >= kExtIndexBase && (s->nType == 3 || s->nType == 12);
        const std::string body = FormatExportFile(*s, bars.data(), n, o, GetPriceDecimals(s), interest);
        const bool ok = std::fwrite(body.data(), 1, body.size(), f) == body.size();
        if (std::fclose(f) == 0 && ok) ++m_nWritten;
      }
    }
    if (progress) progress->SetPos(static_cast<int>(i + 1));
  }
  if (progress) progress->SetPos(0);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(TRUE);
  m_bStopped = TRUE;
  char done[64];
  std::snprintf(done, sizeof done, "共导出成功%d个文件.请检查", m_nWritten);
  AppMessageBox(m_hWnd, done, MB_ICONWARNING);
  ShellExecute(m_hWnd, "open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CAdvancedExportDlg::SaveSettings() {
  auto sel = [this](int id) {
    auto* c = static_cast<CComboBox*>(GetDlgItem(id));
    return c ? c->GetCurSel() : -1;
  };
  const int date = sel(kDateFormat), separator = sel(kSeparator), adjust = sel(kAdjust);
  if (date < 0 || separator < 0 || adjust < 0) return;
  const std::string ini = UserIni();
  CString text;
  GetDlgItemText(kFolder, text);
  WritePrivateProfileString(kSection, "ExportPath", Trimmed(text).c_str(), ini.c_str());
  GetDlgItemText(kRule, text);
  WritePrivateProfileString(kSection, "FileNameRule", Trimmed(text).c_str(), ini.c_str());
  WritePrivateProfileString(kSection, "WhichDataRule", std::to_string(date).c_str(), ini.c_str());
  WritePrivateProfileString(kSection, "WhichSeparator", std::to_string(separator).c_str(), ini.c_str());
  WritePrivateProfileString(kSection, "MakeTitle", IsDlgButtonChecked(kTitle) == BST_CHECKED ? "1" : "0", ini.c_str());
  WritePrivateProfileString(kSection, "TQ", std::to_string(adjust).c_str(), ini.c_str());
}

void CAdvancedExportDlg::OnCancel() {
  if (!m_bStopped) {
    m_bStopped = TRUE;
    return;
  }
  SaveSettings();
  CDialog::OnCancel();
}
