// CSelectIndexDlg: the tree of the engine's formulas by kind and mode, the parameter form of the
// selected leaf, and OK on a leaf only.
#include "formula/selectindexdlg.h"

#include <cstdio>
#include <cstring>

#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "formula/formulaglue.h"

namespace {

const SpecialIndexName* g_specialNames = nullptr;
int g_specialCount = 0;


std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

bool MainChart(const tag_INDEXINFO* info) { return (info->dwDrawFlags & (IDF_MAIN | IDF_MAIN2)) != 0; }

std::string LeafText(const tag_INDEXINFO* info, bool product) {
  std::string t = Field(info->acName, sizeof info->acName) + " " + Field(info->acDesc, sizeof info->acDesc);
  if (product) t += info->nProduct == 1 ? " (宽客)" : " ";
  return t;
}

DWORD KindGroup(int kind) { return kind == 2 ? kChoiceExpert : kind == 3 ? kChoiceColorK : kChoiceIndicator; }

}  // namespace

void SetSpecialIndexNames(const SpecialIndexName* table, int count) {
  g_specialNames = table;
  g_specialCount = table ? count : 0;
}

const SpecialIndexName* GetSpecialIndexNames(int* count) {
  if (count) *count = g_specialCount;
  return g_specialNames;
}

std::vector<IndexChoiceGroup> BuildIndexChoiceTree(CMainCalcInterface* e, int kind, int mode,
                                                   const std::vector<std::string>& oftenUsed) {
  std::vector<IndexChoiceGroup> tree;
  if (!e) return tree;
  const BYTE k = static_cast<BYTE>(kind);
  const int n = e->GetIndexNum(k);
  if (mode == 2) {
    IndexChoiceGroup mainGroup{"主图指标", true, {}}, subGroup{"副图指标", true, {}};
    for (int i = 0; i < n; ++i) {
      const tag_INDEXINFO* info = e->GetIndexInfo(k, i);
      if (!info || !(info->dwDrawFlags & IDF_TRADABLE)) continue;
      (MainChart(info) ? mainGroup : subGroup).leaves.push_back({LeafText(info, true), ChoiceData(kChoiceIndicator, i)});
    }
    tree.push_back(mainGroup);
    tree.push_back(subGroup);
    return tree;
  }
  if (mode == 1) {
    IndexChoiceGroup g{kind == 2 ? "专家系统指示" : kind == 3 ? "五彩K线指示" : "主图指标", true, {}};
    for (int i = 0; i < n; ++i) {
      const tag_INDEXINFO* info = e->GetIndexInfo(k, i);
      if (!info || (kind == 0 && !MainChart(info))) continue;
      g.leaves.push_back({LeafText(info, false), ChoiceData(KindGroup(kind), i)});
    }
    tree.push_back(g);
    return tree;
  }
  if (kind == 0) {
    IndexChoiceGroup often{"常用指标", true, {}};
    for (const std::string& name : oftenUsed) {
      const int i = e->GetIndexNo(0, name.c_str());
      if (const tag_INDEXINFO* info = i >= 0 ? e->GetIndexInfo(0, i) : nullptr)
        often.leaves.push_back({LeafText(info, false), ChoiceData(kChoiceIndicator, i)});
    }
    tree.push_back(often);
  }
  for (int type = 0; type < e->GetTypeNum(); ++type) {
    IndexChoiceGroup g{e->GetTypeName(type), false, {}};
    for (int i = 0; i < n; ++i) {
      const tag_INDEXINFO* info = e->GetIndexInfo(k, i);
      if (!info || info->nType != type || (kind == 0 && MainChart(info))) continue;
      g.leaves.push_back({LeafText(info, false), ChoiceData(KindGroup(kind), i)});
    }
    tree.push_back(g);
  }
  IndexChoiceGroup special{"特殊画线指标", false, {}};
  for (int i = 0; i < g_specialCount; ++i)
    special.leaves.push_back({std::string(g_specialNames[i].name) + " " + g_specialNames[i].desc,
                              ChoiceData(kChoiceSpecial, i)});
  tree.push_back(special);
  return tree;
}

BEGIN_MESSAGE_MAP(CSelectIndexDlg, CDialog)
  ON_NOTIFY(TVN_SELCHANGED, CSelectIndexDlg::kIdTree, OnSelChanged)
  ON_NOTIFY(NM_DBLCLK, CSelectIndexDlg::kIdTree, OnDblClk)
  ON_BN_CLICKED(CSelectIndexDlg::kIdNotes, OnNotes)
END_MESSAGE_MAP()

CSelectIndexDlg::CSelectIndexDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CSelectIndexDlg::SetInitInfo(int kind, int period, int mode) {
  m_nKind = kind;
  m_nPeriod = period;
  m_nMode = mode;
}

BOOL CSelectIndexDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_form.CreateOver(this, kIdFrame, nullptr)) m_form.SetIndex(m_nKind, 0, m_nPeriod, TRUE, FALSE, nullptr);
  const char* caption = m_nKind == 2   ? "专家系统指示"
                        : m_nKind == 3 ? "五彩K线指示"
                        : m_nMode == 1 ? "请选择主图的指标"
                        : m_nMode == 2 ? "请选择可交易指标"
                                       : "请选择指标";
  SetWindowText(ToTradStr(caption));
  std::vector<std::string> often;
  for (int i = 0; i < UserSettings.nOftenUseZb && i < kMaxOftenUseZb; ++i)
    often.push_back(Field(UserSettings.OftenUseZb[i], sizeof UserSettings.OftenUseZb[i]));
  if (CTreeCtrl* tree = Tree()) {
    tree->SetRedraw(FALSE);
    tree->DeleteAllItems();
    for (const IndexChoiceGroup& g : BuildIndexChoiceTree(g_pCalcInterface, m_nKind, m_nMode, often)) {
      HTREEITEM group = tree->InsertItem(ToTradStr(g.name.c_str()));
      tree->SetItemData(group, 0);
      for (const auto& [text, data] : g.leaves) {
        HTREEITEM leaf = tree->InsertItem(ToTradStr(text.c_str()), group);
        tree->SetItemData(leaf, data);
      }
      if (g.expanded) tree->Expand(group, TVE_EXPAND);
    }
    tree->SetRedraw(TRUE);
  }
  if (CWnd* notes = GetDlgItem(kIdNotes)) notes->EnableWindow(FALSE);
  if (m_nKind == 0 && m_nMode == 0)
    SetDlgItemText(kIdHint, ToTradStr("请选择指标或直接使用键盘精灵查找指标,可设置参数"));
  return TRUE;
}

DWORD CSelectIndexDlg::SelectedData() {
  CTreeCtrl* tree = Tree();
  HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
  return item ? static_cast<DWORD>(tree->GetItemData(item)) : 0;
}

void CSelectIndexDlg::OnSelChanged(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  const DWORD data = SelectedData();
  CWnd* notes = GetDlgItem(kIdNotes);
  if (!data) {
    if (notes) notes->EnableWindow(FALSE);
    m_form.SetIndex(m_nKind, 0, m_nPeriod, TRUE, FALSE, nullptr);
    return;
  }
  const BOOL special = (data >> 16) == kChoiceSpecial;
  const int number = static_cast<int>(data & 0xFFFF);
  m_form.SetIndex(m_nKind, number, m_nPeriod, TRUE, FALSE, nullptr);
  m_form.SetIndex(m_nKind, number, m_nPeriod, special, FALSE, nullptr);
  if (notes) {
    const tag_INDEXINFO* info =
        special || !g_pCalcInterface ? nullptr : g_pCalcInterface->GetIndexInfo(static_cast<BYTE>(m_nKind), number);
    notes->SetWindowText(ToTradStr(info && info->nProduct == 1 ? "!产品说明" : "用法注释"));
    notes->EnableWindow(TRUE);
  }
}

void CSelectIndexDlg::OnDblClk(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  if (SelectedData()) OnOK();
}

void CSelectIndexDlg::OnOK() {
  const DWORD data = SelectedData();
  if (!data) return;   // a group or nothing: the dialog stays
  m_bSpecial = (data >> 16) == kChoiceSpecial;
  m_nChosen = static_cast<int>(data & 0xFFFF);
  float values[kDescFormParams];
  if (m_form.GetSafeHwnd()) m_form.GetParamValues(values);
  EndDialog(IDOK);
}

void CSelectIndexDlg::OnNotes() {
  const DWORD data = SelectedData();
  if (!data) return;
  // Every formula shows its usage text; product links of the engine's settings file are not
  // followed here.
  CIndexHelpDlg help(this);
  help.SetIndexByNumber(m_nKind, static_cast<int>(data & 0xFFFF), (data >> 16) == kChoiceSpecial);
  help.DoModal();
}
