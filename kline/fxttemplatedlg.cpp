// CIndexTemplateDlg: the two tabs and their rows, the buttons of each mode, and the handlers on
// the dialog's copies of the template and binding tables.
#include "kline/fxttemplatedlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings/periodtable.h"
#include "app/util/appmsgbox.h"
#include "app/util/gbtext.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "kline/fxtband.h"
#include "kline/fxttemplates.h"
#include "platform/ctl/commonctl.h"
#include "platform/win/commctrl.h"
#include "records/stockrecs.h"

namespace {

constexpr int kTemplateIcon = 806, kBindingIcon = 324;

// Reads a fixed-size field that may be full and have no closing NUL; strnlen keeps the read inside
// it.
std::string Field(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// A name field set whole: at most 31 bytes cut on a character, the rest cleared.
template <size_t N>
void SetField(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  CopyText(field, text.c_str());
}

}  // namespace

CIndexTemplateDlg::CIndexTemplateDlg(CWnd* parent)
    : CDialog(kIndexTemplateTemplate, parent), m_Templates(g_FxtTemplates), m_Bindings(g_TemplateBindings) {
  if (m_Templates.size() > static_cast<size_t>(kMaxIndexTemplates)) m_Templates.resize(kMaxIndexTemplates);
  m_Bindings.count = std::clamp(m_Bindings.count, 0, kMaxTemplateBindings);
}

// Save-as wins when both flags are set; with neither, the dialog manages the tables.
void CIndexTemplateDlg::SetCurInfo(BOOL saveAs, BOOL bind) { m_nMode = saveAs ? kSaveAs : bind ? kBind : kManage; }

// Takes the layout to be saved but clears its name. The name comes later, from the edit field or
// from the template being replaced.
void CIndexTemplateDlg::SetNewTemplate(const FxtLayoutRecord& rec) {
  m_New = rec;
  std::memset(m_New.head, 0, sizeof m_New.head);
}

// Only the pointer is kept, so the record must stay valid while the dialog is open.
void CIndexTemplateDlg::SetCurStock(const StockInfo* stock) { m_pStock = stock; }

int CIndexTemplateDlg::Ask(const char* gbText, UINT type) { return AppMessageBox(GetSafeHwnd(), gbText, type); }

// Builds the text of the content column. Three windows named MA, VOL and MACD with no period give
// "周期:未绑定 主:MA 副:VOL,MACD,": each sub window's name is followed by a comma, the last one too. A
// period outside 0 to 24, such as -1, reads as unbound.
std::string CIndexTemplateDlg::TemplateContent(const FxtLayoutRecord& rec) {
  const int period = rec.period;
  const char* name = period < 0 || period > 24 ? "未绑定" : GetPeriodNameDef(period, "未绑定");
  std::string out = std::string("周期:") + (name ? name : "未绑定") + " 主:";
  const std::string main = rec.windows > 0 ? Field(rec.names[0], sizeof rec.names[0]) : "";
  out += main.empty() ? "无" : main;
  out += " 副:";
  if (rec.windows <= 1) return out + "无";
  for (int w = 1; w < rec.windows && w < kFxtLayoutWindows; ++w) out += Field(rec.names[w], sizeof rec.names[w]) + ",";
  return out;
}

// Gives the name with the code in brackets, or the word for empty when the store is absent or does
// not know the security. The result is ready for display, so FillList does not convert it again.
std::string CIndexTemplateDlg::BindingTitle(const TemplateBinding& b) {
  const std::string code = Field(b.code, sizeof b.code);
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->FindStockByCodeInMarket(code.c_str(), b.nMarket) : nullptr;
  if (!s) return ToTradStr("空");
  // The store keeps names converted for display.
  return Field(s->Name, sizeof s->Name) + "(" + code + ")";
}

BOOL CIndexTemplateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_nMode == kBind) SetWindowText(ToTradStr("当前品种绑定到指标模板"));
  if (m_nMode == kSaveAs) {
    SetWindowText(ToTradStr("另存为指标模板"));
    // Saving under a new name reuses the rename button and replacing reuses OK, so in this mode
    // the two handlers do different work than in the manage mode.
    if (CWnd* b = GetDlgItem(kIdRename)) b->SetWindowText(ToTradStr("保存"));
    if (CWnd* b = GetDlgItem(IDOK)) b->SetWindowText(ToTradStr("替换"));
  }
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdList))) {
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    HICON t = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kTemplateIcon));
    HICON b = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kBindingIcon));
    if (t && b && m_Images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1)) {
      // The order of adding sets the image numbers: FillList uses 0 for template rows and 1 for
      // binding rows.
      m_Images.Add(t);
      m_Images.Add(b);
      list->SetImageList(&m_Images, LVSIL_SMALL);
    }
  }
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kIdTabs))) {
    tabs->InsertItem(0, ToTradStr("指标模板信息"));
    if (m_nMode == kManage) tabs->InsertItem(1, ToTradStr("品种绑定信息"));
  }
  // Comes last because it needs the tabs and the image list in place.
  ShowTab(0);
  return TRUE;
}

// The second tab is accepted only in the manage mode; other values fall back to the first. Setting
// the selection from code sends no TCN_SELCHANGE, so this does not call itself through OnNotify.
void CIndexTemplateDlg::ShowTab(int tab) {
  m_nTab = m_nMode == kManage && tab == 1 ? 1 : 0;
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kIdTabs))) tabs->SetCurSel(m_nTab);
  FillList(0);
  ShowButtons();
}

// Rebuilds columns and rows from the dialog's copies. Rows go in by table order, and the handlers
// use the selected row directly as a table index, so each change to a table must be followed by a
// refill.
void CIndexTemplateDlg::FillList(int select) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdList));
  if (!list) return;
  list->DeleteAllItems();
  while (list->DeleteColumn(0)) {
  }
  if (m_nTab == 0) {
    list->InsertColumn(0, ToTradStr("模板名称"), LVCFMT_LEFT, 100);
    list->InsertColumn(1, ToTradStr("组成内容"), LVCFMT_LEFT, 270);
    for (size_t i = 0; i < m_Templates.size(); ++i) {
      const FxtLayoutRecord& r = m_Templates[i];
      const int row = list->InsertItem(static_cast<int>(i), ToTradStr(Field(r.head, sizeof r.head).c_str()), 0);
      list->SetItemText(row, 1, ToTradStr(TemplateContent(r).c_str()));
    }
  } else {
    list->InsertColumn(0, ToTradStr("品种名称"), LVCFMT_LEFT, 130);
    list->InsertColumn(1, ToTradStr("绑定模板"), LVCFMT_LEFT, 230);
    for (int i = 0; i < m_Bindings.count; ++i) {
      const TemplateBinding& b = m_Bindings.entry[i];
      const int row = list->InsertItem(i, BindingTitle(b).c_str(), 1);
      list->SetItemText(row, 1, ToTradStr(Field(b.templateName, sizeof b.templateName).c_str()));
    }
  }
  const int n = list->GetItemCount();
  // The wanted row is clamped to the list: after the last of five rows is deleted, 4 becomes 3,
  // and the user can go on deleting.
  if (n > 0) Select(std::clamp(select, 0, n - 1));
}

void CIndexTemplateDlg::ShowButtons() {
  auto show = [this](UINT id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
  };
  const bool manage = m_nMode == kManage, templates = m_nTab == 0;
  show(kIdDelete, manage);
  show(kIdUp, manage && templates);
  show(kIdDown, manage && templates);
  show(kIdName, m_nMode == kSaveAs || (manage && templates));
  show(kIdRename, m_nMode == kSaveAs || (manage && templates));
  show(kIdPeriod, m_nMode == kSaveAs);
}

int CIndexTemplateDlg::Selected() const {
  auto* list = static_cast<CListCtrl*>(const_cast<CIndexTemplateDlg*>(this)->GetDlgItem(kIdList));
  return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CIndexTemplateDlg::Select(int row) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdList));
  if (!list || row < 0 || row >= list->GetItemCount()) return;
  list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list->EnsureVisible(row, FALSE);
}

// Returns the typed name in simplified characters, the form the tables keep, with the blanks
// trimmed. A name of blanks alone therefore counts as empty.
std::string CIndexTemplateDlg::EditName() {
  CString text;
  if (CWnd* e = GetDlgItem(kIdName)) e->GetWindowText(text);
  const char* gb = text.IsEmpty() ? "" : ToSimpStr(text);
  return TrimBlanks(gb ? gb : "");
}

// Deletes the selected row of the open tab from the dialog's copies. Deleting a template also
// drops the bindings that name it, since bindings refer to templates by name and not by index.
void CIndexTemplateDlg::OnDelete() {
  if (m_nMode != kManage) return;
  const int sel = Selected();
  if (sel < 0) {
    Ask("请在列表中进行选择!", MB_ICONWARNING);
    return;
  }
  if (m_nTab == 0) {
    if (sel >= static_cast<int>(m_Templates.size())) return;
    // The name is copied before the erase because the bindings are compared with it afterwards.
    const std::string name = Field(m_Templates[static_cast<size_t>(sel)].head, sizeof m_Templates[0].head);
    m_Templates.erase(m_Templates.begin() + sel);
    int kept = 0;
    for (int i = 0; i < m_Bindings.count; ++i) {
      const std::string bound = Field(m_Bindings.entry[i].templateName, sizeof m_Bindings.entry[i].templateName);
      // Kept entries move forward over dropped ones. With five bindings of which two match, three
      // remain in front and the loop below clears entries 3 and 4.
      if (GbCaseCompare(bound.c_str(), name.c_str()) != 0) m_Bindings.entry[kept++] = m_Bindings.entry[i];
    }
    for (int i = kept; i < m_Bindings.count; ++i) m_Bindings.entry[i] = TemplateBinding{};
    m_Bindings.count = kept;
  } else {
    if (sel >= m_Bindings.count) return;
    // Closes the gap by moving later bindings down one place; the freed last entry is then cleared
    // and the count lowered.
    for (int i = sel; i + 1 < m_Bindings.count; ++i) m_Bindings.entry[i] = m_Bindings.entry[i + 1];
    m_Bindings.entry[--m_Bindings.count] = TemplateBinding{};
  }
  FillList(sel);
}

// One button, two jobs: in the save-as mode it stores the new layout under the typed name, and on
// the template tab of the manage mode it renames the selected template.
void CIndexTemplateDlg::OnSaveOrRename() {
  const std::string name = EditName();
  if (m_nMode == kSaveAs) {
    if (name.empty()) {
      Ask("请输入新增的模板名称!", MB_ICONWARNING);
      return;
    }
    SetField(m_New.head, name);
    // -1 marks a template without a period; it is set unless the user ticked the box.
    if (!IsDlgButtonChecked(kIdPeriod)) m_New.period = -1;
    for (size_t i = 0; i < m_Templates.size(); ++i)
      if (GbCaseCompare(Field(m_Templates[i].head, sizeof m_Templates[i].head).c_str(), name.c_str()) == 0) {
        // OnOK works on the selected row, so the match is selected first. OnOK then asks for
        // confirmation and keeps the existing template's spelling of the name. This search comes
        // before the limit check, so replacing still works with a full table.
        Select(static_cast<int>(i));
        OnOK();   // a template of that name: replaced
        return;
      }
    if (m_Templates.size() >= static_cast<size_t>(kMaxIndexTemplates)) {
      char text[120];
      std::snprintf(text, sizeof text, "最多允许建立%d个模板!\r\n请使用模板管理功能整理!", kMaxIndexTemplates);
      Ask(text, MB_ICONWARNING);
      return;
    }
    m_Templates.push_back(m_New);
    // A new template goes straight into the global table and is saved here without Commit, as the
    // bindings have not changed.
    g_FxtTemplates.push_back(m_New);
    SaveIndexTemplates();
    EndDialog(IDOK);
    return;
  }
  if (m_nMode != kManage || m_nTab != 0) return;
  const int sel = Selected();
  if (sel < 0 || sel >= static_cast<int>(m_Templates.size())) {
    Ask("请在列表中进行选择!", MB_ICONWARNING);
    return;
  }
  if (name.empty()) {
    Ask("请输入新的模板名称!", MB_ICONWARNING);
    return;
  }
  FxtLayoutRecord& t = m_Templates[static_cast<size_t>(sel)];
  // A copy, because the bindings must still be matched by the old name while t is given the new
  // one.
  const std::string old = Field(t.head, sizeof t.head);
  // Another template of the new name would drop one of the two at the next start.
  for (size_t i = 0; i < m_Templates.size(); ++i)
    if (static_cast<int>(i) != sel &&
        GbCaseCompare(Field(m_Templates[i].head, sizeof m_Templates[i].head).c_str(), name.c_str()) == 0) {
      Ask("已有同名的模板!", MB_ICONWARNING);
      return;
    }
  for (int i = 0; i < m_Bindings.count; ++i) {
    TemplateBinding& b = m_Bindings.entry[i];
    // Bindings that name the template get the new name as well; otherwise the link between them
    // would be lost.
    if (GbCaseCompare(Field(b.templateName, sizeof b.templateName).c_str(), old.c_str()) == 0)
      SetField(b.templateName, name);
  }
  SetField(t.head, name);
  FillList(sel);
}

// Swaps the selected template with its neighbour, -1 for up and 1 for down, and keeps the
// selection on the moved one. At either end of the list nothing happens.
void CIndexTemplateDlg::OnMove(int delta) {
  if (m_nMode != kManage || m_nTab != 0) return;
  const int sel = Selected();
  if (sel < 0) {
    Ask("请在列表中进行选择!", MB_ICONWARNING);
    return;
  }
  const int to = sel + delta;
  if (to < 0 || to >= static_cast<int>(m_Templates.size())) return;
  std::swap(m_Templates[static_cast<size_t>(sel)], m_Templates[static_cast<size_t>(to)]);
  FillList(to);
}

// In the save-as and bind modes a double click acts like OK. In the manage mode it copies the
// template's name into the edit field, ready for renaming.
void CIndexTemplateDlg::OnListDoubleClick() {
  if (m_nMode != kManage) {
    OnOK();
    return;
  }
  const int sel = Selected();
  if (m_nTab != 0 || sel < 0 || sel >= static_cast<int>(m_Templates.size())) return;
  const FxtLayoutRecord& t = m_Templates[static_cast<size_t>(sel)];
  if (CWnd* e = GetDlgItem(kIdName)) e->SetWindowText(ToTradStr(Field(t.head, sizeof t.head).c_str()));
}

// Finishes each mode: save-as replaces the selected template, bind adds a binding to it, and
// manage has nothing left to do but Commit. The early returns leave the dialog open.
void CIndexTemplateDlg::OnOK() {
  const int sel = Selected();
  if (m_nMode == kSaveAs) {
    if (sel < 0 || sel >= static_cast<int>(m_Templates.size())) {
      Ask("请在列表中选中要替换的模板!", MB_ICONWARNING);
      return;
    }
    if (Ask("确定要替换吗?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (!IsDlgButtonChecked(kIdPeriod)) m_New.period = -1;
    FxtLayoutRecord& t = m_Templates[static_cast<size_t>(sel)];
    // The selected template's name is put into the new record before the whole record is
    // overwritten, so the bindings to that name stay valid.
    std::memcpy(m_New.head, t.head, sizeof m_New.head);
    t = m_New;
  } else if (m_nMode == kBind) {
    if (sel < 0 || sel >= static_cast<int>(m_Templates.size())) {
      Ask("请在列表中选中要绑定的模板!", MB_ICONWARNING);
      return;
    }
    // With no security set or a full binding table nothing is added, and the dialog stays open.
    if (!m_pStock || m_Bindings.count >= kMaxTemplateBindings) return;
    TemplateBinding& b = m_Bindings.entry[m_Bindings.count++];
    // The entry is cleared first so that nothing from an earlier use stays in it.
    b = TemplateBinding{};
    b.nMarket = m_pStock->nMarket;
    // The code is cut to the field's size less one, which leaves room for the closing NUL.
    SetField(b.code, Field(m_pStock->Code, sizeof m_pStock->Code).substr(0, sizeof b.code - 1));
    std::memcpy(b.templateName, m_Templates[static_cast<size_t>(sel)].head, sizeof b.templateName);
    b.templateName[sizeof b.templateName - 1] = 0;
    // The row is reported to the caller of RunIndexTemplateDlg; Commit keeps the template order,
    // so it is also an index into g_FxtTemplates.
    m_nBoundTemplate = sel;
  }
  Commit();
}

// Both tables replace the global ones whole before they are saved, because the save functions take
// no arguments.
void CIndexTemplateDlg::Commit() {
  g_FxtTemplates = m_Templates;
  g_TemplateBindings = m_Bindings;
  SaveIndexTemplates();
  SaveTemplateBindings();
  EndDialog(IDOK);
}

// Handles the dialog's own buttons; other commands, OK and Cancel among them, go to CDialog.
BOOL CIndexTemplateDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) switch (LOWORD(wParam)) {
      case kIdDelete: OnDelete(); return TRUE;
      case kIdRename: OnSaveOrRename(); return TRUE;
      case kIdUp: OnMove(-1); return TRUE;
      case kIdDown: OnMove(1); return TRUE;
      default: break;
    }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CIndexTemplateDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const NMHDR* nm = reinterpret_cast<const NMHDR*>(lParam);
  if (nm && nm->idFrom == kIdTabs && nm->code == TCN_SELCHANGE) {
    auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kIdTabs));
    ShowTab(tabs ? tabs->GetCurSel() : 0);
    return TRUE;
  }
  if (nm && nm->idFrom == kIdList && nm->code == NM_DBLCLK) {
    OnListDoubleClick();
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// Opens the dialog to manage the tables, or to bind the given security when bind is set. It does
// not offer the save-as mode. The bound row is read after DoModal returns, while the dialog object
// still exists; bound may be null.
INT_PTR RunIndexTemplateDlg(CWnd* parent, BOOL bind, const StockInfo* stock, int* bound) {
  CIndexTemplateDlg dlg(parent);
  dlg.SetCurInfo(FALSE, bind);
  dlg.SetCurStock(stock);
  const INT_PTR r = dlg.DoModal();
  if (bound) *bound = dlg.m_nBoundTemplate;
  return r;
}
