// The settings dialogs of the user's own instruments and their checks.
#include "sectors/dialogs/localstkset.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/appdirs.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storefile.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/commonctl.h"
#include "toolkit/choice3dlg.h"
#include "toolkit/securitypickdlg.h"

namespace {

constexpr char kCodeTailText[] = "请填写完整品种代码后3位.";
constexpr char kNameText[] = "请填写品种简称,要求不多于8个字符或4个汉字.";
constexpr char kDupText[] = "已经有相同代码的品种,请作修改.";

std::string Trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
  return s.substr(a, b - a);
}

// The control's text as typed, trimmed: names, authors and descriptions are held in display
// form, as the store holds the names of its securities; codes are plain.
std::string ItemText(CWnd* d, int id) {
  CString s;
  d->GetDlgItemText(id, s);
  return Trimmed(s.IsEmpty() ? std::string() : std::string(s.GetString()));
}

void SetItem(CWnd* d, int id, const std::string& text) { d->SetDlgItemText(id, text.c_str()); }

std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

template <size_t N>
void CopyField(char (&out)[N], const std::string& s) {
  std::memset(out, 0, N);
  std::memcpy(out, s.data(), std::min(s.size(), N - 1));
}

// The code tail and the short name: the first refusal or null.
const char* CheckCodeAndName(const std::string& tail, const std::string& name, const char* prefix) {
  if (tail.size() != 3 || !IsValidLocalCode((prefix + tail).c_str(), prefix)) return kCodeTailText;
  if (name.empty() || name.size() > 8) return kNameText;
  return nullptr;
}

long Today() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return (t.tm_year + 1900) * 10000L + (t.tm_mon + 1) * 100L + t.tm_mday;
}

void FillCombo(CWnd* d, int id, const std::vector<const char*>& names, int select) {
  auto* c = static_cast<CComboBox*>(d->GetDlgItem(id));
  if (!c) return;
  c->ResetContent();
  for (const char* n : names) c->AddString(ToTradStr(n));
  c->SetCurSel(select >= 0 && select < static_cast<int>(names.size()) ? select : 0);
}

int ComboSel(CWnd* d, int id) {
  auto* c = static_cast<CComboBox*>(d->GetDlgItem(id));
  return c ? std::max(c->GetCurSel(), 0) : 0;
}

// The name of a member's security as the store holds it; the code when it is not there.
std::string MemberName(const LocalIndexMember& m) {
  const std::string code = Field(m.Code, sizeof m.Code);
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->FindStockByCodeInMarket(code.c_str(), m.nMarket) : nullptr;
  return s ? Field(s->Name, sizeof s->Name) : code;
}

}  // namespace

const char* CheckLocalIndexDraft(const LocalIndexDraft& d, long today, int skip) {
  if (const char* r = CheckCodeAndName(d.codeTail, d.name, "393")) return r;
  if (d.baseDate < 19801219) return "基准时间太早,请作调节.";
  if (d.baseDate > today) return "基准时间不得为未来时间,请作调节.";
  if (d.baseValue < 1) return "基准数值至少应为1,请作调节.";
  if (d.baseValue > 100000.0001) return "基准数值不得大于100000,请作调节.";
  if (d.newStockDays < 0) return "新股剔除交易日数不得为负,请作调节.";
  if (d.newStockDays > 100) return "新股剔除交易日数不得大于100,请作调节.";
  if (d.members <= 0) return "无样本股,请作调节.";
  if (g_pLocalStkMng && g_pLocalStkMng->IsIndexCodeUsed(("393" + d.codeTail).c_str(), skip)) return kDupText;
  return nullptr;
}

const char* CheckLocalExternDraft(const std::string& codeTail, const std::string& name, int skip) {
  if (const char* r = CheckCodeAndName(codeTail, name, "397")) return r;
  if (g_pLocalStkMng && g_pLocalStkMng->IsExternCodeUsed(("397" + codeTail).c_str(), skip)) return kDupText;
  return nullptr;
}

const char* CheckLocalPtStkDraft(const std::string& codeTail, const std::string& name,
                                 const std::string& orgCode, int skip) {
  if (const char* r = CheckCodeAndName(codeTail, name, "394")) return r;
  if (orgCode.size() != 6) return "请填写完整6位品种代码.";
  if (g_pLocalStkMng && g_pLocalStkMng->IsPtStkCodeUsed(("394" + codeTail).c_str(), skip)) return kDupText;
  return nullptr;
}

double ShownBaseValue(float stored) {
  return static_cast<double>(static_cast<long long>(stored * 1000.0 + 0.503)) / 1000.0;
}

const std::vector<const char*>& LocalWeightNames() {
  static const std::vector<const char*> v = {"流通股本加权", "流通股本分级靠档", "总股本加权",
                                             "价格权重(不复权)", "价格权重(等比前复权)",
                                             "价格权重(等比后复权)", "同等权重"};
  return v;
}
const std::vector<const char*>& LocalDateFormatNames() {
  static const std::vector<const char*> v = {"MM/DD/YYYY", "DD/MM/YYYY", "YYYY/MM/DD", "MM-DD-YYYY",
                                             "DD-MM-YYYY", "YYYY-MM-DD", "YYYYMMDD"};
  return v;
}
const std::vector<const char*>& LocalSeparatorNames() {
  static const std::vector<const char*> v = {"逗号(,)", "分号(;)", "制表符Tab", "空格( )"};
  return v;
}
const std::vector<const char*>& LocalVolScaleNames() {
  static const std::vector<const char*> v = {"原始比例", "1/10", "1/100", "1/1000", "1/10000"};
  return v;
}
const std::vector<const char*>& LocalColumnNames() {
  static const std::vector<const char*> v = {"无效跳过", "数据日期", "开盘价格", "最高价格",
                                             "最低价格", "收盘价格", "成交数量", "成交金额"};
  return v;
}

bool ParsePtTabLine(const char* line, PtTabEntry* out) {
  char buf[80] = {};
  std::strncpy(buf, line ? line : "", 79);
  const std::string text = Trimmed(buf);
  if (text.empty()) return false;
  char market[80], code[80], name[80];
  if (!ParseMessageStr(text.c_str(), market, sizeof market, ",", 1) || !market[0]) return false;
  ParseMessageStr(text.c_str(), code, sizeof code, ",", 2);
  ParseMessageStr(text.c_str(), name, sizeof name, ",", 3);
  const int m = std::atoi(market);
  if (m != 0 && m != 1) return false;
  if (!code[0] || !name[0]) return false;
  out->market = m;
  out->code = std::string(code).substr(0, 6);
  out->name = std::string(name).substr(0, 8);
  return true;
}

std::vector<PtTabEntry> LoadPtTab(const char* path) {
  std::vector<PtTabEntry> out;
  FILE* f = path ? StoreFileOpen(path, "rb") : nullptr;
  if (!f) return out;
  char line[4096];
  while (std::fgets(line, sizeof line, f)) {
    line[std::min<size_t>(std::strlen(line), 79)] = 0;
    PtTabEntry e;
    if (ParsePtTabLine(line, &e)) out.push_back(e);
  }
  std::fclose(f);
  return out;
}

// ---- Composite ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLocalIndexSetDlg, CDialog)
  ON_BN_CLICKED(CLocalIndexSetDlg::kAdd, OnAddMembers)
  ON_BN_CLICKED(CLocalIndexSetDlg::kDelete, OnDeleteMember)
  ON_BN_CLICKED(CLocalIndexSetDlg::kClear, OnClearMembers)
  ON_BN_CLICKED(CLocalIndexSetDlg::kSort, OnSortMembers)
END_MESSAGE_MAP()

CLocalIndexSetDlg::CLocalIndexSetDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CLocalIndexSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const bool isNew = m_nIndex < 0;
  const std::string code = Field(m_Info.Code, sizeof m_Info.Code);
  SetItem(this, kCode, code.size() > 3 ? code.substr(3) : "");
  SetItem(this, kName, Field(m_Info.Name, sizeof m_Info.Name));
  long date = isNew ? 20080808 : m_Info.lBaseDate;
  if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kDate))) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(date / 10000);
    t.wMonth = static_cast<WORD>(date / 100 % 100);
    t.wDay = static_cast<WORD>(date % 100);
    picker->SetTime(&t);
  }
  CheckRadioButton(kModeStart, kModeLatest, !isNew && m_Info.byBaseMode == 1 ? kModeLatest : kModeStart);
  char base[32];
  std::snprintf(base, sizeof base, "%g", isNew ? 1000.0 : ShownBaseValue(m_Info.fBaseValue));
  SetDlgItemText(kBase, base);
  FillCombo(this, kWeight, LocalWeightNames(), isNew ? 0 : m_Info.nWeightType);
  SetDlgItemInt(kNewDays, isNew ? 0 : static_cast<UINT>(m_Info.lNewStockDays));
  SetItem(this, kAuthor, Field(m_Info.Author, sizeof m_Info.Author));
  if (CWnd* author = GetDlgItem(kAuthor)) author->EnableWindow(isNew);
  SetItem(this, kDesc, Field(m_Info.Desc, sizeof m_Info.Desc));
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kMembers))) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, ToTradStr("品种代码"), LVCFMT_LEFT, 70);
    list->InsertColumn(1, ToTradStr("品种名称"), LVCFMT_LEFT, 110);
  }
  FillMembers();
  return TRUE;
}

void CLocalIndexSetDlg::FillMembers() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kMembers));
  if (!list) return;
  list->DeleteAllItems();
  for (size_t i = 0; i < m_Members.size(); ++i) {
    const int r = list->InsertItem(static_cast<int>(i), Field(m_Members[i].Code, sizeof m_Members[i].Code).c_str());
    list->SetItemText(r, 1, MemberName(m_Members[i]).c_str());
  }
}

void CLocalIndexSetDlg::OnAddMembers() {
  CSecurityPickDlg pick(this);
  pick.m_bSingle = FALSE;
  if (pick.DoModal() != IDOK || !g_pHqDataMgr) return;
  bool anyIndex = false;
  for (int i = 0; i < pick.m_nSelCount && i < static_cast<int>(pick.m_SelIndex.size()); ++i) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(pick.m_SelIndex[static_cast<size_t>(i)]);
    if (!s) continue;
    if (IsIndexStock(s)) anyIndex = true;
    const std::string code = Field(s->Code, sizeof s->Code);
    if (g_pLocalStkMng && g_pLocalStkMng->IsIndexCodeUsed(code.c_str(), -1)) continue;
    const bool listed = std::any_of(m_Members.begin(), m_Members.end(), [&](const LocalIndexMember& m) {
      return m.nMarket == s->nMarket && Field(m.Code, sizeof m.Code) == code;
    });
    if (listed) continue;
    LocalIndexMember m{};
    m.nMarket = s->nMarket;
    std::memcpy(m.Code, code.data(), std::min<size_t>(code.size(), 8));
    m_Members.push_back(m);
  }
  FillMembers();
  if (anyIndex)
    AppMessageBox(m_hWnd, "注意:样本股中包含指数!有些指数没有股本类数据,股本类加权时可能无法计算",
                  MB_ICONWARNING);
}

void CLocalIndexSetDlg::OnDeleteMember() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kMembers));
  const int r = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (r < 0 || r >= static_cast<int>(m_Members.size())) return;
  m_Members.erase(m_Members.begin() + r);
  FillMembers();
  const int sel = std::min(r, static_cast<int>(m_Members.size()) - 1);
  if (sel >= 0) list->SetItemState(sel, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CLocalIndexSetDlg::OnClearMembers() {
  m_Members.clear();
  FillMembers();
}

void CLocalIndexSetDlg::OnSortMembers() {
  CChoice3Dlg choice(this);
  choice.m_strTitle = "品种排序";
  choice.m_strMessage = "请您选择排序方式:";
  choice.m_strButton1 = "按品种代码";
  choice.m_strButton2 = "按品种名称";
  const INT_PTR how = choice.DoModal();
  if (how != 1 && how != 2) return;
  // Members whose security is not in the store compare equal to any other.
  auto key = [how](const LocalIndexMember& m, std::string* out) {
    const std::string code = Field(m.Code, sizeof m.Code);
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->FindStockByCodeInMarket(code.c_str(), m.nMarket) : nullptr;
    if (!s) return false;
    *out = how == 1 ? Field(s->Code, sizeof s->Code) : Field(s->Name, sizeof s->Name);
    return true;
  };
  std::stable_sort(m_Members.begin(), m_Members.end(), [&](const LocalIndexMember& a, const LocalIndexMember& b) {
    std::string ka, kb;
    if (!key(a, &ka) || !key(b, &kb)) return false;
    return std::memcmp(ka.data(), kb.data(), std::min(ka.size(), kb.size())) < 0 ||
           (ka.compare(0, kb.size(), kb) == 0 && ka.size() < kb.size());
  });
  FillMembers();
}

void CLocalIndexSetDlg::OnOK() {
  LocalIndexDraft d;
  d.codeTail = ItemText(this, kCode);
  d.name = ItemText(this, kName);
  SYSTEMTIME t{};
  if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kDate))) picker->GetTime(&t);
  d.baseDate = t.wYear * 10000L + t.wMonth * 100L + t.wDay;
  d.baseValue = std::atof(ItemText(this, kBase).c_str());
  d.newStockDays = std::atoi(ItemText(this, kNewDays).c_str());
  d.members = static_cast<int>(m_Members.size());
  if (const char* refusal = CheckLocalIndexDraft(d, Today(), m_nIndex)) {
    SetDlgItemText(kStatus, ToTradStr(refusal));
    return;
  }
  CopyField(m_Info.Code, "393" + d.codeTail);
  CopyField(m_Info.Name, d.name);
  if (m_nIndex < 0) CopyField(m_Info.Author, ItemText(this, kAuthor).substr(0, 31));
  m_Info.nMembers = static_cast<short>(std::min<size_t>(m_Members.size(), 32767));
  m_Info.nWeightType = static_cast<short>(ComboSel(this, kWeight));
  m_Info.lBaseDate = d.baseDate;
  m_Info.fBaseValue = static_cast<float>(d.baseValue);
  m_Info.lNewStockDays = d.newStockDays;
  CopyField(m_Info.Desc, ItemText(this, kDesc).substr(0, 200));
  m_Info.byBaseMode = IsDlgButtonChecked(kModeLatest) == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}

// ---- External ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLocalExternSetDlg, CDialog)
  ON_BN_CLICKED(CLocalExternSetDlg::kBrowse, OnBrowse)
END_MESSAGE_MAP()

CLocalExternSetDlg::CLocalExternSetDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CLocalExternSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const bool isNew = m_nIndex < 0;
  const std::string code = Field(m_Info.Code, sizeof m_Info.Code);
  SetItem(this, kCode, code.size() > 3 ? code.substr(3) : "");
  SetItem(this, kName, Field(m_Info.Name, sizeof m_Info.Name));
  SetDlgItemText(kPath, Field(m_Info.Path, sizeof m_Info.Path).c_str());
  FillCombo(this, kDateFormat, LocalDateFormatNames(), isNew ? 2 : m_Info.nDateFormat);
  FillCombo(this, kVolScale, LocalVolScaleNames(), isNew ? 0 : m_Info.nVolScale);
  FillCombo(this, kSeparator, LocalSeparatorNames(), isNew ? 2 : m_Info.nSeparator);
  SetDlgItemInt(kSkip, isNew ? 0 : static_cast<UINT>(m_Info.lSkipLines));
  for (int c = 0; c < 10; ++c)
    FillCombo(this, kColumnIds[c], LocalColumnNames(), isNew ? (c < 7 ? c + 1 : 0) : m_Info.nColKind[c]);
  return TRUE;
}

void CLocalExternSetDlg::OnBrowse() {
  CString current;
  GetDlgItemText(kPath, current);
  CFileDialog dlg(TRUE, nullptr, current, OFN_HIDEREADONLY, ToTradStr("文本文件(*.txt)|*.txt||"), this);
  if (dlg.DoModal() == IDOK) SetDlgItemText(kPath, dlg.GetPathName());
}

void CLocalExternSetDlg::OnOK() {
  const std::string tail = ItemText(this, kCode), name = ItemText(this, kName);
  if (const char* refusal = CheckLocalExternDraft(tail, name, m_nIndex)) {
    SetDlgItemText(kStatus, ToTradStr(refusal));
    return;
  }
  CString path;
  GetDlgItemText(kPath, path);
  CopyField(m_Info.Code, "397" + tail);
  CopyField(m_Info.Name, name);
  CopyField(m_Info.Path, std::string(path.GetString()));
  m_Info.lSkipLines = std::max(0, std::atoi(ItemText(this, kSkip).c_str()));
  m_Info.nDateFormat = static_cast<short>(ComboSel(this, kDateFormat));
  m_Info.nSeparator = static_cast<short>(ComboSel(this, kSeparator));
  for (int c = 0; c < 10; ++c) m_Info.nColKind[c] = static_cast<short>(ComboSel(this, kColumnIds[c]));
  m_Info.nVolScale = static_cast<short>(ComboSel(this, kVolScale));
  EndDialog(IDOK);
}

// ---- Delisted ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLocalPtStkSetDlg, CDialog)
  ON_CONTROL(LBN_DBLCLK, CLocalPtStkSetDlg::kRefList, OnRefDblClk)
END_MESSAGE_MAP()

CLocalPtStkSetDlg::CLocalPtStkSetDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CLocalPtStkSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const std::string code = Field(m_Info.Code, sizeof m_Info.Code);
  SetItem(this, kCode, code.size() > 3 ? code.substr(3) : "");
  SetItem(this, kName, Field(m_Info.Name, sizeof m_Info.Name));
  CheckRadioButton(kShenzhen, kShanghai, m_nIndex >= 0 && m_Info.nMarket == 1 ? kShanghai : kShenzhen);
  SetItem(this, kOrgCode, Field(m_Info.OrgCode, sizeof m_Info.OrgCode));
  if (auto* list = static_cast<CListBox*>(GetDlgItem(kRefList))) {
    list->SetColumnWidth(120);
    list->SetItemHeight(0, 18);
    const std::string path = std::string(g_UserDir) + "hq_cache\\pttab.dat";
    for (const PtTabEntry& e : LoadPtTab(path.c_str())) {
      const std::string text = std::string(e.market ? "沪" : "深") + "," + e.code + "," + e.name;
      list->AddString(ToTradStr(text.c_str()));
    }
  }
  return TRUE;
}

void CLocalPtStkSetDlg::OnRefDblClk() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kRefList));
  const int r = list ? list->GetCurSel() : -1;
  if (r < 0) return;
  CString shown;
  list->GetText(r, shown);
  const std::string text(shown.GetString());
  char market[32], code[32], name[32];
  ParseMessageStr(text.c_str(), market, sizeof market, ",", 1);
  ParseMessageStr(text.c_str(), code, sizeof code, ",", 2);
  ParseMessageStr(text.c_str(), name, sizeof name, ",", 3);
  CheckRadioButton(kShenzhen, kShanghai, std::string(market) == std::string(ToTradStr("沪")) ? kShanghai : kShenzhen);
  SetItem(this, kOrgCode, code);
  SetItem(this, kName, name);
}

void CLocalPtStkSetDlg::OnOK() {
  const std::string tail = ItemText(this, kCode), name = ItemText(this, kName), org = ItemText(this, kOrgCode);
  if (const char* refusal = CheckLocalPtStkDraft(tail, name, org, m_nIndex)) {
    SetDlgItemText(kStatus, ToTradStr(refusal));
    return;
  }
  CopyField(m_Info.Code, "394" + tail);
  CopyField(m_Info.Name, name);
  m_Info.nMarket = IsDlgButtonChecked(kShanghai) == BST_CHECKED ? 1 : 0;
  CopyField(m_Info.OrgCode, org);
  EndDialog(IDOK);
}
