// The custom T-quote columns dialog: two single-selection lists with one column, the editing
// rules of CTGridDiyEdit behind the buttons and double clicks, the save on OK.
#include "options/columns/tgriddiydlg.h"

#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/ctl/ddx.h"

// Lets the user pick and order the custom columns by editing a working copy. Each button or double
// click takes the selected line, applies a CTGridDiyEdit rule to m_edit and rebuilds the right
// list through ShowChosen. The process-wide list changes only in OnOK, so leaving the dialog
// another way discards the edits.
BEGIN_MESSAGE_MAP(CTGridDiyDlg, CDialog)
  ON_BN_CLICKED(CTGridDiyDlg::kIdcAdd, OnAdd)
  ON_BN_CLICKED(CTGridDiyDlg::kIdcRemove, OnRemove)
  ON_BN_CLICKED(CTGridDiyDlg::kIdcUp, OnUp)
  ON_BN_CLICKED(CTGridDiyDlg::kIdcDown, OnDown)
  ON_NOTIFY(NM_DBLCLK, CTGridDiyDlg::kIdcCatalogue, OnCatalogueDblClk)
  ON_NOTIFY(NM_DBLCLK, CTGridDiyDlg::kIdcChosen, OnChosenDblClk)
END_MESSAGE_MAP()

CTGridDiyDlg::CTGridDiyDlg(CWnd* pParent) : CDialog(IDD, pParent), m_edit(g_TGridDiyList) {}

void CTGridDiyDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdcCatalogue, m_catalogue);
  DDX_Control(pDX, kIdcChosen, m_chosen);
}

void CTGridDiyDlg::SetUpList(CListCtrl& list) {
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  // m_images must already be created here; the 0 passed with every inserted line is its first
  // picture.
  list.SetImageList(&m_images, LVSIL_SMALL);
  list.InsertColumn(0, "item", LVCFMT_LEFT, 100);
}

BOOL CTGridDiyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Taken again when the dialog opens, as the process-wide list may have changed since
  // construction.
  m_edit = CTGridDiyEdit(g_TGridDiyList);
  m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  // The item picture of every line.
  if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kIconItem)))
    m_images.Add(icon);
  SetUpList(m_catalogue);
  SetUpList(m_chosen);
  // Lines go in by catalogue order, and OnAdd uses the line number as the item number, so this
  // list must not be sorted or filtered.
  for (int i = 0; i < kTGridDiyCatalogue; ++i)
    m_catalogue.InsertItem(i, ToTradStr(TGridDiyShownName(i).c_str()), 0);
  ShowChosen(-1);
  return TRUE;
}

int CTGridDiyDlg::Selected(const CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

// Rebuilds all lines, which drops the old selection; an out-of-range select, such as -1, leaves
// none.
void CTGridDiyDlg::ShowChosen(int select) {
  m_chosen.DeleteAllItems();
  const TGridDiyList& l = m_edit.List();
  for (int i = 0; i < l.count; ++i)
    m_chosen.InsertItem(i, ToTradStr(TGridDiyShownName(l.items[i]).c_str()), 0);
  if (select >= 0 && select < l.count) {
    m_chosen.SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_chosen.EnsureVisible(select, FALSE);
  }
}

void CTGridDiyDlg::OnAdd() {
  int item = Selected(m_catalogue);
  if (item < 0) return;
  std::string refused = m_edit.Add(item);
  if (!refused.empty()) {
    AppMessageBox(m_hWnd, refused.c_str(), MB_ICONERROR);
    return;
  }
  // Add appends, so the new item is the last line.
  ShowChosen(m_edit.List().count - 1);
}

void CTGridDiyDlg::OnRemove() {
  int pos = Selected(m_chosen);
  if (pos < 0) return;
  m_edit.Remove(pos);
  // The same position now holds the following item, so repeated removal works downwards. After
  // removing the last line, say position 2 of 3, select equals the new count and nothing is
  // selected.
  ShowChosen(pos);
}

void CTGridDiyDlg::OnUp() {
  int pos = Selected(m_chosen);
  // The selection follows the moved item, so it can be moved again at once.
  if (m_edit.MoveUp(pos)) ShowChosen(pos - 1);
}

void CTGridDiyDlg::OnDown() {
  int pos = Selected(m_chosen);
  if (m_edit.MoveDown(pos)) ShowChosen(pos + 1);
}

void CTGridDiyDlg::OnCatalogueDblClk(NMHDR*, LRESULT* pResult) {
  OnAdd();
  *pResult = 0;
}

void CTGridDiyDlg::OnChosenDblClk(NMHDR*, LRESULT* pResult) {
  OnRemove();
  *pResult = 0;
}

void CTGridDiyDlg::OnOK() {
  std::string refused = m_edit.CheckOk();
  if (!refused.empty()) {
    AppMessageBox(m_hWnd, refused.c_str(), MB_ICONERROR);
    return;
  }
  // Set before saving, so the new columns hold for the running program whatever the write returns.
  g_TGridDiyList = m_edit.List();
  SaveTGridDiyList(g_TGridDiyList);
  EndDialog(IDOK);
}
