// The formula manager, the formula editor and the parameter dialog of one period, editing through
// the engine's calls (AddFormula, ModifyFormula, DeleteFormula, the .tni import and export) and
// the parameter cells.
#include "formula/formuladlgs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/sys/files.h"

namespace {

// Indexed by the engine's kind number: the editor's combo box and the manager's tree both rely on
// this order, so an entry's position is its kind.
const char* const kKindNames[VANDEL_KINDS] = {"技术指标", "条件选股", "专家系统", "五彩K线"};
const char kLimited[] = "公式系统受限,不能修改公式";

enum : UINT {
  kIdTree = 2451, kIdFind = 2452, kIdFindBtn = 2453, kIdNew = 2454, kIdEdit = 2455,
  kIdDelete = 2456, kIdImport = 2457, kIdExport = 2458, kIdInfo = 2459,
  kIdName = 2461, kIdDesc = 2462, kIdKind = 2463, kIdParams = 2464, kIdPName = 2465,
  kIdPMin = 2466, kIdPMax = 2467, kIdPDef = 2468, kIdPSet = 2469, kIdPDel = 2470, kIdBody = 2471,
  kIdNote = 2472, kIdMsg = 2473, kIdTest = 2474,
  kIdValues = 2481, kIdValue = 2482, kIdValueSet = 2483, kIdValueDef = 2484, kIdRange = 2485,
};

// Tree item data: kind + 1 for a kind, 0x100 | id for a group, else formula (kind, number).
constexpr DWORD_PTR kFormulaMark = 0x1000000;
// Kind 1, number 5 becomes 0x1010005. The mark lies above the kind's byte, so formula data cannot
// be mistaken for a kind or group value. Selected() takes the number back from the low 16 bits, so
// a number has to stay below 0x10000 or it would spill into the kind.
DWORD_PTR FormulaData(BYTE kind, int number) {
  return kFormulaMark | (static_cast<DWORD_PTR>(kind) << 16) | static_cast<DWORD_PTR>(number);
}

// A missing control reads as empty text, the same as an empty one.
std::string Text(const CWnd* dlg, UINT id) {
  CString s;
  if (CWnd* w = dlg->GetDlgItem(id)) w->GetWindowText(s);
  return std::string(static_cast<LPCSTR>(s));
}

// A control's text in GB: the loaded GB text when the shown text was not changed (no round trip
// through the display code page), else the display text converted back.
std::string Gb(const std::string& now, const std::string& shown, const std::string& orig) {
  // The comparison needs the exact text that was put into the control, line ends included; any
  // difference sends the whole field through the conversion.
  if (now == shown) return orig;
  return now.empty() ? std::string() : std::string(ToSimpStr(now.c_str()));
}

std::string Shown(const std::string& gb) { return gb.empty() ? std::string() : ToTradStr(gb.c_str()); }

// "\n" of the engine's texts to the edit controls' "\r\n" and back.
std::string ToCrLf(const std::string& s) {
  // Expects bare "\n" line ends: text already holding "\r\n" would come out with a doubled "\r".
  std::string o;
  for (char c : s) {
    if (c == '\n') o += '\r';
    o += c;
  }
  return o;
}
std::string FromCrLf(const std::string& s) {
  std::string o;
  for (char c : s)
    if (c != '\r') o += c;
  return o;
}

bool ParseNumber(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  // The whole string has to be a number: "12x" stops at the x and fails, and so do infinity and
  // NaN. The output may be written even when the result is false, so callers pass a local they can
  // throw away.
  v = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v);
}

std::string Num(double v) {
  char b[32];
  // Six significant digits without trailing zeros: 5.0 shows as 5 and 0.25 as 0.25.
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

}  // namespace

// ---- The editor ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFormulaEditDlg, CDialog)
  ON_BN_CLICKED(kIdTest, OnTest)
  ON_EN_CHANGE(kIdBody, OnBodyChange)
  ON_BN_CLICKED(kIdPSet, OnSetParam)
  ON_BN_CLICKED(kIdPDel, OnDeleteParam)
  ON_NOTIFY(LVN_ITEMCHANGED, kIdParams, OnParamChanged)
END_MESSAGE_MAP()

CFormulaEditDlg::CFormulaEditDlg(CMainCalcInterface* engine, BYTE kind, int number, CWnd* parent)
    : CDialog(static_cast<UINT>(IDD), parent), m_engine(engine), m_kind(kind), m_number(number) {}

BOOL CFormulaEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_number >= 0) {
    // Two calls: the first, without a buffer, asks for the size, and the second fills a block of
    // that size. The block is then cut at its first zero byte, so padding does not reach the
    // split.
    int need = m_engine->GetFormulaText(m_kind, m_number, nullptr, 0);
    std::string block(static_cast<size_t>(need > 0 ? need : 1), '\0');
    if (need > 0) m_engine->GetFormulaText(m_kind, m_number, block.data(), need);
    block.resize(std::strlen(block.c_str()));
    SplitFormulaBlock(block, m_orig);
    // The note comes from its own call after the split, replacing whatever the split left in that
    // field.
    m_orig.note = m_engine->GetIndexNote(m_kind, m_number);
  } else {
    m_orig.kind = m_kind;
  }
  // From here m_fields is the working copy that the parameter buttons change, while m_orig stays
  // as loaded, because Gb() returns its texts for fields the user did not touch.
  m_fields = m_orig;
  // These four strings are the reference for "unchanged" in Collect() and Colour(), so they must
  // be the very strings set into the controls, with "\r\n" line ends in the multi-line ones.
  m_shownName = Shown(m_orig.name);
  m_shownDesc = Shown(m_orig.desc);
  m_shownNote = ToCrLf(Shown(m_orig.note));
  m_shownBody = ToCrLf(Shown(m_orig.body));
  SetDlgItemText(kIdName, m_shownName.c_str());
  SetDlgItemText(kIdDesc, m_shownDesc.c_str());
  SetDlgItemText(kIdNote, m_shownNote.c_str());
  SetDlgItemText(kIdBody, m_shownBody.c_str());
  // A field whose GB text has characters the display code page cannot hold is read-only: an edit
  // of it would lose them. Left alone, it keeps its GB text.
  bool lossy = false;
  const std::pair<UINT, const std::string*> fields[] = {
      {kIdName, &m_orig.name}, {kIdDesc, &m_orig.desc}, {kIdNote, &m_orig.note}, {kIdBody, &m_orig.body}};
  for (const auto& [id, gb] : fields) {
    // Tests the round trip: GB to display text and back. The empty second and third arguments
    // force Gb() to convert instead of returning a stored text, and "\r" is dropped on both sides
    // so that line ends alone do not count as a loss.
    if (gb->empty() || FromCrLf(Gb(Shown(*gb), "", "")) == FromCrLf(*gb)) continue;
    lossy = true;
    if (CWnd* w = GetDlgItem(id)) w->SendMessage(EM_SETREADONLY, TRUE, 0);
  }
  if (lossy) SetDlgItemText(kIdMsg, ToTradStr("公式中有不能显示的字符,含有它们的栏目不能修改"));
  if (auto* kinds = static_cast<CComboBox*>(GetDlgItem(kIdKind))) {
    for (const char* k : kKindNames) kinds->AddString(ToTradStr(k));
    kinds->SetCurSel(m_kind);
    kinds->EnableWindow(m_number < 0);  // an edit keeps the formula's kind
  }
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdParams))) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const char* heads[] = {"参数", "最小", "最大", "缺省"};
    for (int c = 0; c < 4; ++c) list->InsertColumn(c, ToTradStr(heads[c]), LVCFMT_LEFT, c ? 55 : 80);
  }
  // Nothing is selected at first, so the parameter fields start empty.
  FillParams(-1);
  Colour();
  // A rich edit reports EN_CHANGE only with this mask bit. It is added to the bits already set,
  // and last, after the text has been loaded and coloured.
  if (auto* body = static_cast<CRichEditCtrl*>(GetDlgItem(kIdBody)))
    body->SetEventMask(body->GetEventMask() | ENM_CHANGE);  // colours follow the typing
  return TRUE;
}

// Rebuilds the list so that row k is m_fields.params[k]; the selection handlers index the vector
// by row and depend on this. Selecting a row makes the list notify OnParamChanged(), which copies
// that parameter into the fields; with -1 the fields keep what they show.
void CFormulaEditDlg::FillParams(int select) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdParams));
  if (!list) return;
  list->DeleteAllItems();
  for (size_t k = 0; k < m_fields.params.size(); ++k) {
    const FormulaParamRow& p = m_fields.params[k];
    int row = list->InsertItem(static_cast<int>(k), ToTradStr(p.name.c_str()));
    list->SetItemText(row, 1, Num(p.min).c_str());
    list->SetItemText(row, 2, Num(p.max).c_str());
    list->SetItemText(row, 3, Num(p.def).c_str());
  }
  if (select >= 0 && select < list->GetItemCount())
    list->SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CFormulaEditDlg::OnParamChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdParams));
  // The notification also comes when a row loses its selection or the list is being rebuilt. No
  // selected row means the typed fields are left alone.
  int k = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (k < 0 || k >= static_cast<int>(m_fields.params.size())) return;
  const FormulaParamRow& p = m_fields.params[static_cast<size_t>(k)];
  SetDlgItemText(kIdPName, ToTradStr(p.name.c_str()));
  SetDlgItemText(kIdPMin, Num(p.min).c_str());
  SetDlgItemText(kIdPMax, Num(p.max).c_str());
  SetDlgItemText(kIdPDef, Num(p.def).c_str());
}

// Sets the parameter named in the fields (a new one when the name is new).
void CFormulaEditDlg::OnSetParam() {
  // Everything is gathered and checked in a local row first, so a rejected entry leaves m_fields
  // as it was.
  FormulaParamRow p;
  std::string name = Text(this, kIdPName);
  p.name = name.empty() ? std::string() : std::string(ToSimpStr(name.c_str()));
  // The 15 is counted in GB bytes after conversion, so seven double-byte characters and one
  // single-byte one just fit. The three numbers are compared only once they have all parsed,
  // because the tests stop at the first failure.
  if (p.name.empty() || p.name.size() > 15 || p.name.find(' ') != std::string::npos ||
      !ParseNumber(Text(this, kIdPMin), p.min) || !ParseNumber(Text(this, kIdPMax), p.max) ||
      !ParseNumber(Text(this, kIdPDef), p.def) || !(p.min <= p.def && p.def <= p.max)) {
    SetDlgItemText(kIdMsg, ToTradStr("参数需要名称(最多15字节)与最小值<=缺省值<=最大值"));
    return;
  }
  int at = -1;
  for (size_t k = 0; k < m_fields.params.size(); ++k)
    if (m_fields.params[k].name == p.name) at = static_cast<int>(k);
  if (at >= 0) {
    // The dialog has no field for the step, so a replaced parameter keeps the one it had.
    p.step = m_fields.params[static_cast<size_t>(at)].step;
    m_fields.params[static_cast<size_t>(at)] = p;
  } else if (m_fields.params.size() < static_cast<size_t>(VANDEL_MAX_PARAMS)) {
    m_fields.params.push_back(p);
    at = static_cast<int>(m_fields.params.size()) - 1;
  } else {
    SetDlgItemText(kIdMsg, ToTradStr("参数最多16个"));
    return;
  }
  // Clears an earlier complaint, which would otherwise stay beside a successful change.
  SetDlgItemText(kIdMsg, "");
  FillParams(at);
}

void CFormulaEditDlg::OnDeleteParam() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdParams));
  int k = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (k < 0 || k >= static_cast<int>(m_fields.params.size())) return;
  // Takes the parameter out of the working copy only; the engine learns of it in OnOK(). The typed
  // fields stay filled, so Set can bring the parameter back, at the end of the list.
  m_fields.params.erase(m_fields.params.begin() + k);
  FillParams(-1);
}

bool CFormulaEditDlg::Collect(FormulaFields& out) {
  // Starting from the working copy carries over the parameters and whatever else has no control
  // here; the text fields are then laid over it. An untouched field returns its original GB text,
  // so opening and accepting a formula does not convert its name or description.
  out = m_fields;
  out.name = Gb(Text(this, kIdName), m_shownName, m_orig.name);
  out.desc = Gb(Text(this, kIdDesc), m_shownDesc, m_orig.desc);
  out.note = FromCrLf(Gb(Text(this, kIdNote), m_shownNote, m_orig.note));
  out.body = FromCrLf(Gb(Text(this, kIdBody), m_shownBody, m_orig.body));
  // Only a new formula takes its kind from the combo box; with no choice there, the kind given to
  // the constructor stands.
  if (m_number < 0)
    if (auto* kinds = static_cast<CComboBox*>(GetDlgItem(kIdKind)))
      if (kinds->GetCurSel() >= 0) out.kind = kinds->GetCurSel();
  if (out.name.empty()) {
    SetDlgItemText(kIdMsg, ToTradStr("请输入公式名称"));
    return false;
  }
  return true;
}

void CFormulaEditDlg::ShowError(const VandelCompileError& err) {
  char line[200];
  if (err.nLine > 0)
    std::snprintf(line, sizeof line, "第%d行第%d列: %s", err.nLine, err.nColumn, err.acMessage);
  else
    std::snprintf(line, sizeof line, "%s", err.acMessage);
  SetDlgItemText(kIdMsg, ToTradStr(line));
  // The caret to the fault: lines and columns count characters, as the edit's positions do.
  auto* body = static_cast<CRichEditCtrl*>(GetDlgItem(kIdBody));
  if (body && err.nLine > 0) {
    long at = body->LineIndex(err.nLine - 1);
    if (at >= 0) {
      at += err.nColumn > 0 ? err.nColumn - 1 : 0;
      body->SetSel(at, at);
      GotoDlgCtrl(body);
    }
  }
}

// The language's names in colour: functions blue, data purple, attributes brown, operators red.
void CFormulaEditDlg::OnBodyChange() { Colour(); }

// Recolours the whole body on each call: it saves the selection, paints everything black, paints
// the words found, then puts the selection back.
void CFormulaEditDlg::Colour() {
  auto* body = static_cast<CRichEditCtrl*>(GetDlgItem(kIdBody));
  if (!body || m_colouring) return;
  m_colouring = true;  // the format changes below report changes of their own
  // The "\r" is removed because a rich edit counts a line break as one position; with "\r\n" each
  // line would push the spans one further off. The spans go straight to SetSel(), so they have to
  // count characters, not GB bytes.
  std::string gb = FromCrLf(Gb(Text(this, kIdBody), m_shownBody, m_orig.body));
  long s0, s1;
  body->GetSel(s0, s1);
  CHARFORMAT cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_COLOR;
  // Black over everything first, so that a word that has just stopped being a known name loses its
  // old colour.
  body->SetSel(0, -1);
  cf.crTextColor = RGB(0, 0, 0);
  body->SetSelectionCharFormat(cf);
  static const COLORREF kColours[] = {RGB(0, 0, 0), RGB(0, 0, 224), RGB(128, 0, 128),
                                      RGB(128, 64, 0), RGB(192, 0, 0)};
  for (const FormulaWordSpan& w : FindFormulaWords(gb)) {
    body->SetSel(w.start, w.start + w.length);
    // A name class of 5 or more falls back to black instead of reading past the table.
    cf.crTextColor = kColours[w.nameClass < 5 ? w.nameClass : 0];
    body->SetSelectionCharFormat(cf);
  }
  // Without this the caret would jump to the last coloured word at each keystroke. The flag is
  // cleared after it, so the guard covers the selection changes too.
  body->SetSel(s0, s1);
  m_colouring = false;
}

void CFormulaEditDlg::OnTest() {
  FormulaFields f;
  if (!Collect(f)) return;
  Colour();
  VandelCompileError err{};
  // The block is built the same way as in OnOK(), so the test sees the text that OK would hand
  // over. The dialog stays open whatever the result.
  std::string block = JoinFormulaBlock(f);
  if (m_engine->CheckFormula(block.c_str(), &err)) SetDlgItemText(kIdMsg, ToTradStr("测试通过"));
  else ShowError(err);
}

void CFormulaEditDlg::OnOK() {
  FormulaFields f;
  if (!Collect(f)) return;
  std::string block = JoinFormulaBlock(f);
  VandelCompileError err{};
  if (m_number < 0) {
    // A negative result means the engine refused the formula. The dialog then stays open with the
    // error shown and the typed text intact, so the user can correct it.
    int n = m_engine->AddFormula(block.c_str(), &err);
    if (n < 0) {
      ShowError(err);
      return;
    }
    // The new formula's kind and number are kept for the caller: the manager selects it in the
    // tree after the dialog closes.
    m_kind = static_cast<BYTE>(f.kind);
    m_number = n;
  } else if (!m_engine->ModifyFormula(m_kind, m_number, block.c_str(), &err)) {
    ShowError(err);
    return;
  }
  EndDialog(IDOK);
}

// ---- The manager -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFormulaManagerDlg, CDialog)
  ON_BN_CLICKED(kIdNew, OnNew)
  ON_BN_CLICKED(kIdEdit, OnEdit)
  ON_BN_CLICKED(kIdDelete, OnDelete)
  ON_BN_CLICKED(kIdImport, OnImport)
  ON_BN_CLICKED(kIdExport, OnExport)
  ON_BN_CLICKED(kIdFindBtn, OnFind)
  ON_NOTIFY(TVN_SELCHANGED, kIdTree, OnSelChanged)
  ON_NOTIFY(NM_DBLCLK, kIdTree, OnDblClk)
END_MESSAGE_MAP()

CFormulaManagerDlg::CFormulaManagerDlg(CMainCalcInterface* engine, CWnd* parent)
    : CDialog(static_cast<UINT>(IDD), parent), m_engine(engine) {}

void CFormulaManagerDlg::Message(const char* gb, UINT icon) { AppMessageBox(GetSafeHwnd(), gb, icon); }

BOOL CFormulaManagerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  Fill();
  // A limited formula set turns off the five buttons below; browsing the tree and finding still
  // work.
  const BOOL editable = !m_engine->IsSysLimited();
  for (UINT id : {kIdNew, kIdEdit, kIdDelete, kIdImport, kIdExport})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(editable);
  return TRUE;
}

// Kinds, their groups (nested as the engine lists them) and the live formulas in their groups.
void CFormulaManagerDlg::Fill() {
  auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(kIdTree));
  if (!tree) return;
  tree->DeleteAllItems();
  std::vector<VandelTreeInfo> groups(VANDEL_MAX_TREE);
  for (BYTE k = 0; k < VANDEL_KINDS; ++k) {
    HTREEITEM kindItem = tree->InsertItem(ToTradStr(kKindNames[k]));
    // The data is the kind plus 1, so a kind item never carries 0, the value that SelectedKind()
    // treats as no item.
    tree->SetItemData(kindItem, k + 1);
    // The count is capped at the buffer's size, so the loop below stays inside groups even if the
    // call reports more.
    int count = std::min(m_engine->GetTreeInfo(groups.data(), k, VANDEL_MAX_TREE), VANDEL_MAX_TREE);
    // Group ids are looked up per kind, so the table starts empty for each one.
    std::vector<HTREEITEM> byId(256, nullptr);
    for (int g = 0; g < count; ++g) {
      const VandelTreeInfo& t = groups[static_cast<size_t>(g)];
      // A nested group is found only if its parent was listed before it; a group with an unknown
      // or later parent hangs directly under the kind.
      HTREEITEM parent = t.nParent == k ? kindItem
                         : (t.nParent > 0 && t.nParent < 256 && byId[static_cast<size_t>(t.nParent)])
                             ? byId[static_cast<size_t>(t.nParent)]
                             : kindItem;
      char name[sizeof t.acName + 1] = {};
      std::memcpy(name, t.acName, sizeof t.acName);
      byId[t.nId] = tree->InsertItem(ToTradStr(name), parent);
      tree->SetItemData(byId[t.nId], 0x100 | t.nId);
    }
    for (int n = 0; n < m_engine->GetIndexNum(k); ++n) {
      const tag_INDEXINFO* r = m_engine->GetIndexInfo(k, n);
      // Deleted records are skipped but still use up their number, so n remains the engine's
      // number and not a position in the tree.
      if (!r || (r->dwFlags & IOF_DELETED)) continue;
      char text[160];
      std::snprintf(text, sizeof text, "%s %s%s", r->acName, r->acDesc,
                    (r->dwFlags & IOF_COMPILEFAIL) ? " (本指标编译未通过)" : "");
      BYTE group = r->nGroup;
      // A formula whose group is not in the table is still shown, directly under its kind.
      HTREEITEM parent = byId[group] ? byId[group] : kindItem;
      HTREEITEM item = tree->InsertItem(ToTradStr(text), parent);
      tree->SetItemData(item, FormulaData(k, n));
    }
    tree->Expand(kindItem, TVE_EXPAND);  // the kinds open on their groups
  }
}

// Undoes FormulaData(): 0x1010005 gives kind 1, number 5. For a kind, a group or no selection it
// returns false and leaves both outputs unwritten, so callers test the result before using them.
bool CFormulaManagerDlg::Selected(BYTE& kind, int& number) const {
  auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(kIdTree));
  HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
  if (!item) return false;
  DWORD_PTR d = tree->GetItemData(item);
  if (!(d & kFormulaMark)) return false;
  kind = static_cast<BYTE>((d >> 16) & 0xFF);
  number = static_cast<int>(d & 0xFFFF);
  return true;
}

bool CFormulaManagerDlg::Select(BYTE kind, int number) {
  auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(kIdTree));
  if (!tree) return false;
  const DWORD_PTR want = FormulaData(kind, number);
  // Depth-first over every item.
  std::vector<HTREEITEM> stack;
  // The stack visits later siblings first, which does not matter, since a formula's data is unique
  // in the tree. Callers run Fill() first when the set has changed, because it replaces the items.
  for (HTREEITEM i = tree->GetRootItem(); i; i = tree->GetNextSiblingItem(i)) stack.push_back(i);
  while (!stack.empty()) {
    HTREEITEM i = stack.back();
    stack.pop_back();
    if (tree->GetItemData(i) == want) {
      tree->EnsureVisible(i);
      return tree->SelectItem(i) != FALSE;
    }
    for (HTREEITEM c = tree->GetChildItem(i); c; c = tree->GetNextSiblingItem(c)) stack.push_back(c);
  }
  return false;
}

// The kind of the selected item (a kind, a group or a formula); 0 when nothing is selected.
BYTE CFormulaManagerDlg::SelectedKind() const {
  auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(kIdTree));
  HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
  while (item && tree->GetParentItem(item)) item = tree->GetParentItem(item);
  DWORD_PTR d = item ? tree->GetItemData(item) : 0;
  // Climbing to the root leads to a kind item, whose data is the kind plus 1.
  return d >= 1 && d <= VANDEL_KINDS ? static_cast<BYTE>(d - 1) : 0;
}

void CFormulaManagerDlg::OnSelChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  BYTE kind;
  int number;
  std::string info;
  // A kind or a group leaves the info empty, which clears the previous formula's text.
  if (Selected(kind, number)) {
    const tag_INDEXINFO* r = m_engine->GetIndexInfo(kind, number);
    if (r) {
      info = std::string(r->acName) + "\n" + r->acDesc;
      if (r->dwFlags & IOF_SYSTEM) info += "\n系统公式";
      if (r->dwFlags & IOF_FUTURE) info += "\n用到未来数据";
      if (r->dwFlags & IOF_COMPILEFAIL) info += "\n本指标编译未通过";
    }
  }
  SetDlgItemText(kIdInfo, info.empty() ? "" : ToTradStr(info.c_str()));
}

// A double click on a formula edits it (nothing while the set is limited).
void CFormulaManagerDlg::OnDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  // Disabling the Edit button does not stop a double click on the tree, so the limit is checked
  // again here.
  if (!m_engine->IsSysLimited()) OnEdit();
}

void CFormulaManagerDlg::OnNew() {
  // Number -1 opens the editor for a new formula, with the selected item's kind preset.
  CFormulaEditDlg dlg(m_engine, SelectedKind(), -1, this);
  if (dlg.DoModal() != IDOK) return;
  m_changed = true;
  Fill();
  // Asks the dialog for the kind, since the user may have picked another one in the combo box.
  Select(dlg.Kind(), dlg.Number());
}

void CFormulaManagerDlg::OnEdit() {
  BYTE kind;
  int number;
  if (!Selected(kind, number)) return;
  CFormulaEditDlg dlg(m_engine, kind, number, this);
  if (dlg.DoModal() != IDOK) return;
  m_changed = true;
  Fill();
  // An edit keeps both kind and number, so the old pair still finds the formula in the rebuilt
  // tree.
  Select(kind, number);
}

void CFormulaManagerDlg::OnDelete() {
  BYTE kind;
  int number;
  if (!Selected(kind, number)) return;
  const tag_INDEXINFO* r = m_engine->GetIndexInfo(kind, number);
  if (!r) return;
  // System formulas are refused before the question is asked, so the user is not asked to confirm
  // something that will not happen.
  if (r->dwFlags & IOF_SYSTEM) {
    Message("系统公式不能删除", MB_ICONINFORMATION);
    return;
  }
  char ask[120];
  std::snprintf(ask, sizeof ask, "确实要删除公式 %s 吗?", r->acName);
  if (AppMessageBox(GetSafeHwnd(), ask, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (!m_engine->DeleteFormula(kind, number)) {
    Message("不能删除这个公式", MB_ICONERROR);
    return;
  }
  m_changed = true;
  Fill();
}

void CFormulaManagerDlg::OnImport() {
  CFileDialog dlg(TRUE, "tni", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                  ToTradStr("公式文件(*.tni)|*.tni||"), this);
  if (dlg.DoModal() != IDOK) return;
  std::string path = QelOsPath(static_cast<LPCSTR>(dlg.GetPathName()));
  BYTE kind = 0;
  int number = -1;
  VandelCompileError err{};
  // On success the call has to fill in kind and number, as they are what selects the imported
  // formula below. On failure the tree and m_changed are left alone.
  if (!m_engine->ImportFormula(path.c_str(), kind, number, &err)) {
    std::string why = std::string("导入公式失败: ") + err.acMessage;
    Message(why.c_str(), MB_ICONERROR);
    return;
  }
  m_changed = true;
  Fill();
  Select(kind, number);
}

void CFormulaManagerDlg::OnExport() {
  BYTE kind;
  int number;
  if (!Selected(kind, number)) return;
  const tag_INDEXINFO* r = m_engine->GetIndexInfo(kind, number);
  if (!r) return;
  std::string file = std::string(r->acName) + ".tni";
  CFileDialog dlg(FALSE, "tni", file.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  ToTradStr("公式文件(*.tni)|*.tni||"), this);
  if (dlg.DoModal() != IDOK) return;
  std::string path = QelOsPath(static_cast<LPCSTR>(dlg.GetPathName()));
  // Exporting leaves m_changed alone, since only a file is written.
  if (!m_engine->AutoImportExport(1, "", path.c_str(), kind, number))
    Message("导出公式失败", MB_ICONERROR);
  else
    Message("导出公式成功", MB_ICONINFORMATION);
}

// The next formula after the selection whose name or description holds the text.
void CFormulaManagerDlg::OnFind() {
  std::string want = Text(this, kIdFind);
  if (want.empty()) return;
  // The records hold GB text, so the typed text is converted before it is compared.
  want = ToSimpStr(want.c_str());
  BYTE sk = 0;
  int sn = -1;
  // With a kind or group selected, the search begins at the first formula of that kind: sn + 1 is
  // then 0.
  if (!Selected(sk, sn)) sk = SelectedKind(), sn = -1;
  // The one extra step returns to the starting kind from its beginning, which closes the circle.
  // With 4 kinds and formula 7 of kind 2 selected, it goes through kind 2 from 8, then kinds 3, 0
  // and 1, then kind 2 from 0. If the selected formula is the only match, it is found again and no
  // message appears.
  for (int step = 0; step < VANDEL_KINDS + 1; ++step) {
    BYTE k = static_cast<BYTE>((sk + step) % VANDEL_KINDS);
    int from = step == 0 ? sn + 1 : 0;
    for (int n = from; n < m_engine->GetIndexNum(k); ++n) {
      const tag_INDEXINFO* r = m_engine->GetIndexInfo(k, n);
      if (!r || (r->dwFlags & IOF_DELETED)) continue;
      // The match must also be selectable in the tree; otherwise the search goes on.
      if ((FormulaTextContains(r->acName, want) || FormulaTextContains(r->acDesc, want)) &&
          Select(k, n))
        return;
    }
  }
  Message("没有找到符合条件的公式", MB_ICONINFORMATION);
}

// ---- Parameters of one period ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFormulaParamDlg, CDialog)
  ON_BN_CLICKED(kIdValueSet, OnSet)
  ON_BN_CLICKED(kIdValueDef, OnDefault)
END_MESSAGE_MAP()

CFormulaParamDlg::CFormulaParamDlg(tag_INDEXINFO* record, int period, CWnd* parent)
    : CDialog(static_cast<UINT>(IDD), parent), m_record(record), m_period(period) {}

BOOL CFormulaParamDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  char caption[80];
  std::snprintf(caption, sizeof caption, "%s 指标参数", m_record->acName);
  SetWindowText(ToTradStr(caption));
  // The dialog works on m_values, a copy for this one period; the record is not written before
  // OnOK(), so Cancel needs no undo.
  for (int k = 0; k < m_record->nParamNum && k < VANDEL_MAX_PARAMS; ++k)
    m_values[k] = VandelGetParamValue(m_record, k, m_period);
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdValues))) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const char* heads[] = {"参数", "数值", "最小", "最大"};
    for (int c = 0; c < 4; ++c) list->InsertColumn(c, ToTradStr(heads[c]), LVCFMT_LEFT, c ? 50 : 80);
  }
  Fill(0);
  return TRUE;
}

void CFormulaParamDlg::Fill(int select) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdValues));
  if (!list) return;
  list->DeleteAllItems();
  for (int k = 0; k < m_record->nParamNum && k < VANDEL_MAX_PARAMS; ++k) {
    // One byte longer than the field and zeroed, so a name that fills the field is still
    // terminated.
    char name[sizeof m_record->aParam[0].acName + 1] = {};
    std::memcpy(name, m_record->aParam[k].acName, sizeof m_record->aParam[0].acName);
    int row = list->InsertItem(k, ToTradStr(name));
    list->SetItemText(row, 1, Num(m_values[k]).c_str());
    list->SetItemText(row, 2, Num(m_record->aParam[k].fMin).c_str());
    list->SetItemText(row, 3, Num(m_record->aParam[k].fMax).c_str());
  }
  if (select >= 0 && select < list->GetItemCount())
    list->SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The selected parameter takes the typed value, held within its minimum and maximum.
void CFormulaParamDlg::OnSet() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdValues));
  int k = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  double v;
  if (k < 0 || k >= m_record->nParamNum || !ParseNumber(Text(this, kIdValue), v)) return;
  float lo = m_record->aParam[k].fMin, hi = m_record->aParam[k].fMax;
  // With a range of 1 to 100, a typed 250 is stored as 100 and the range is shown; a typed 50 is
  // stored as it is.
  float f = static_cast<float>(v < lo ? lo : v > hi ? hi : v);
  if (v < lo || v > hi) {
    char range[80];
    std::snprintf(range, sizeof range, "范围 %g - %g", lo, hi);
    SetDlgItemText(kIdRange, ToTradStr(range));
  }
  m_values[k] = f;
  // Refilling with k keeps the same row selected, so another value can be set for it at once.
  Fill(k);
}

// Puts the defaults into the copy only; like typed values, they take effect with OK.
void CFormulaParamDlg::OnDefault() {
  for (int k = 0; k < m_record->nParamNum && k < VANDEL_MAX_PARAMS; ++k)
    m_values[k] = m_record->aParam[k].fDefault;
  Fill(0);
}

void CFormulaParamDlg::OnOK() {
  // Writes only the values that differ from the record, so pressing OK without a change, or after
  // setting a value back to what it was, leaves m_changed false and the host reports no change.
  for (int k = 0; k < m_record->nParamNum && k < VANDEL_MAX_PARAMS; ++k)
    if (VandelGetParamValue(m_record, k, m_period) != m_values[k]) {
      VandelSetParamValue(m_record, k, m_period, m_values[k]);
      m_changed = true;
    }
  EndDialog(IDOK);
}

// ---- The host ---------------------------------------------------------------------------------------

int g_bFormulaDlgOpen = 0;

namespace {

BOOL RunFormulaDlg(CMainCalcInterface* engine, const VandelDlgRequest* request);

}  // namespace

BOOL FormulaDlgHost(CMainCalcInterface* engine, const VandelDlgRequest* request) {
  if (!engine || !request) return FALSE;
  // The flag is raised for as long as the modal dialog runs. RunFormulaDlg() returns from several
  // places, so setting and clearing it around the one call covers them all. It is a plain 0 or 1,
  // not a count: a nested call would clear it on return.
  g_bFormulaDlgOpen = 1;
  BOOL changed = RunFormulaDlg(engine, request);
  g_bFormulaDlgOpen = 0;
  return changed;
}

namespace {

BOOL RunFormulaDlg(CMainCalcInterface* engine, const VandelDlgRequest* request) {
  CWnd* owner = request->hOwner ? CWnd::FromHandle(request->hOwner) : nullptr;
  // The manager works on the whole set, so it comes before the record lookup and needs no valid
  // kind or number in the request.
  if (request->nForm == VANDEL_DLG_MANAGER) {
    CFormulaManagerDlg dlg(engine, owner);
    dlg.DoModal();
    return dlg.Changed() ? TRUE : FALSE;
  }
  tag_INDEXINFO* r = engine->GetIndexInfo(request->nKind, request->nNumber);
  if (!r) return FALSE;
  // Parameters are handled before the limit is tested: a limited set still allows parameter values
  // to be changed, just not the formulas.
  if (request->nForm == VANDEL_DLG_PARAM) {
    CFormulaParamDlg dlg(r, request->nPeriod, owner);
    dlg.DoModal();
    return dlg.Changed() ? TRUE : FALSE;
  }
  // If the formula is deleted and the set is limited as well, the message about the deletion is
  // the one shown.
  if (engine->IsSysLimited() || (r->dwFlags & IOF_DELETED)) {
    AppMessageBox(request->hOwner, (r->dwFlags & IOF_DELETED) ? "本指标已被删除" : kLimited,
                  MB_ICONINFORMATION);
    return FALSE;
  }
  // Any other form value opens the editor on the existing formula. The result is TRUE only after
  // OK, which closes the dialog only when the engine has accepted the text.
  CFormulaEditDlg dlg(engine, request->nKind, request->nNumber, owner);
  return dlg.DoModal() == IDOK ? TRUE : FALSE;
}

}  // namespace
