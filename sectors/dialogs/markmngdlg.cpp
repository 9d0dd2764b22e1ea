// The marks manager: the list by the filters, the mark commands over the ticked rows, the
// sector chooser and the export and merging import of mark.dat.
#include "sectors/dialogs/markmngdlg.h"

#include <cstring>
#include <string>

#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "commdlg/blockdlgs.h"
#include "datastore/classify/stockmarks.h"
#include "datastore/hqdatamgr.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/menu.h"
#include "platform/docview/view.h"
#include "platform/ctl/commdlg.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "toolkit/marktextdlg.h"
#include "units/frameservices.h"
#include "units/viewmanager.h"

namespace {

// Slot value - 1 holds the check box of a mark. The ids have gaps, so an id can't be worked out
// from a value: mark 3 has box 1899 and mark 12 has box 1909. The column and menu texts below keep
// the same order, and a change to one table has to be made in the other two.
constexpr int kBoxIds[16] = {1895, 1896, 1899, 1900, 1901, 1902, 1903, 1904,
                             1905, 1906, 1907, 1909, 1910, 1911, 1912, 1913};
// The digits run out of step with the values from 7 on, because value 7 is the text mark: value 8
// shows "(7)" and value 11 shows "A".
const char* const kColumnTexts[16] = {"(1)", "(2)", "(3)", "(4)", "(5)", "(6)", "T", "(7)",
                                      "(8)", "(9)", "A", "B", "D", "S", "V", "Z"};
const char* const kMenuTexts[16] = {"标记1", "标记2", "标记3", "标记4", "标记5", "标记6",
                                    "标记文字", "标记7", "标记8", "标记9", "标记A", "标记B",
                                    "标记D", "标记S", "标记V", "标记Z"};
constexpr char kMarkFilter[] = "标记文件(*.dat)|*.dat||";

CListCtrl* ListOf(CWnd* d) { return static_cast<CListCtrl*>(d->GetDlgItem(CMarkMngDlg::kList)); }

// The length is bounded by the array, so a code or name that fills its field without a terminating
// zero is still read correctly.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

// The message is posted and not sent, so the view handles it after the current command has
// returned. Without an active view, or before that view has a window, nothing happens.
void RepaintActiveView() {
  if (CView* v = g_ViewManager.m_pActiveView)
    if (v->GetSafeHwnd()) v->PostMessage(WM_PAINT, 0, 0);
}

int MarkFilterBoxId(int value) { return value >= 1 && value <= 16 ? kBoxIds[value - 1] : 0; }
const char* MarkColumnText(int value) {
  return value >= 1 && value <= 16 ? kColumnTexts[value - 1] : nullptr;
}

void AppendMarkMenuItems(HMENU menu) {
  ::AppendMenu(menu, MF_STRING, 33781, ToTradStr("取消标记"));
  ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenu(menu, MF_STRING, 33781 + 7, ToTradStr(kMenuTexts[6]));
  // The text mark (7) was put in above the loop and is skipped here, or it would appear twice. The
  // other commands keep the gap: value 8 is command 33789.
  for (int v = 1; v <= 16; ++v)
    if (v != 7) ::AppendMenu(menu, MF_STRING, static_cast<UINT_PTR>(33781 + v), ToTradStr(kMenuTexts[v - 1]));
}

// One flag for the class, so an import running in one instance also blocks closing and importing
// in another.
BOOL CMarkMngDlg::s_bImporting = FALSE;

BEGIN_MESSAGE_MAP(CMarkMngDlg, CDialog)
  ON_COMMAND_RANGE(1895, 1913, OnFilter)
  ON_BN_CLICKED(CMarkMngDlg::kAll, OnAll)
  ON_BN_CLICKED(CMarkMngDlg::kNone, OnNone)
  ON_BN_CLICKED(CMarkMngDlg::kToBlock, OnToBlock)
  ON_BN_CLICKED(CMarkMngDlg::kChange, OnChangeMenu)
  ON_BN_CLICKED(CMarkMngDlg::kImport, OnImport)
  ON_BN_CLICKED(CMarkMngDlg::kExport, OnExport)
  ON_COMMAND_RANGE(CMarkMngDlg::kCmdFirst, CMarkMngDlg::kCmdLast, OnMarkCommand)
  ON_NOTIFY(NM_DBLCLK, CMarkMngDlg::kList, OnListDblClk)
END_MESSAGE_MAP()

CMarkMngDlg::CMarkMngDlg(CWnd* parent) : CDialog(IDD, parent) {
  // Set here and not in OnInitDialog, so a caller can change m_bFilter between construction and
  // DoModal; OnInitDialog then copies the array to the boxes.
  for (BOOL& f : m_bFilter) f = TRUE;
}

BOOL CMarkMngDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CListCtrl* list = ListOf(this)) {
    list->SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, ToTradStr("品种代码"), LVCFMT_LEFT, 66);
    list->InsertColumn(1, ToTradStr("品种名称"), LVCFMT_LEFT, 108);
    list->InsertColumn(2, ToTradStr("标记"), LVCFMT_LEFT, 38);
  }
  for (int v = 1; v <= 16; ++v) CheckDlgButton(kBoxIds[v - 1], m_bFilter[v - 1] ? BST_CHECKED : BST_UNCHECKED);
  FillList();
  return TRUE;
}

// OnImport opens a file dialog and message boxes that pump messages, so a cancel can arrive in the
// middle of it. Ending the dialog then would leave OnImport working on a window that is gone.
void CMarkMngDlg::OnCancel() {
  if (s_bImporting) return;
  CDialog::OnCancel();
}

// Rebuilds the rows with one pass over the securities for each ticked mark, so they come out
// grouped by mark and, within a mark, in index order. The limit kMaxRows counts over the marks
// together. Deleting the items also drops the ticks, so callers read CheckedRows first.
void CMarkMngDlg::FillList() {
  m_rows.clear();
  CListCtrl* list = ListOf(this);
  if (list) list->DeleteAllItems();
  if (!g_pHqDataMgr) return;
  const int domestic = g_pHqDataMgr->GetStockCount(10);
  const int extended = g_pHqDataMgr->GetStockCount(11);
  for (int v = 1; v <= 16; ++v) {
    if (!m_bFilter[v - 1]) continue;
    for (int n = 0; n < domestic + extended && m_rows.size() < kMaxRows; ++n) {
      // One counter runs over both index ranges: with 5000 domestic securities, n = 5002 becomes
      // kExtIndexBase + 2.
      const int index = n < domestic ? n : kExtIndexBase + (n - domestic);
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
      if (!s || s->nMark != v) continue;
      if (list) {
        const int r = list->InsertItem(static_cast<int>(m_rows.size()),
                                       Field(s->Code, sizeof s->Code).c_str());
        list->SetItemText(r, 1, Field(s->Name, sizeof s->Name).c_str());
        list->SetItemText(r, 2, kColumnTexts[v - 1]);
        // The security index travels with the row; CheckedRows and OnListDblClk get the security
        // from here and not from the row number.
        list->SetItemData(r, static_cast<DWORD_PTR>(index));
      }
      m_rows.push_back(index);
    }
  }
}

// The clicked id is looked up in the table because the ids have gaps. The box has already changed
// when this runs, so its new state is read back.
void CMarkMngDlg::OnFilter(UINT id) {
  for (int v = 1; v <= 16; ++v)
    if (kBoxIds[v - 1] == static_cast<int>(id)) m_bFilter[v - 1] = IsDlgButtonChecked(id) == BST_CHECKED;
  FillList();
}

void CMarkMngDlg::OnAll() {
  if (CListCtrl* list = ListOf(this))
    for (int i = 0; i < list->GetItemCount(); ++i) list->SetCheck(i, TRUE);
}

void CMarkMngDlg::OnNone() {
  if (CListCtrl* list = ListOf(this))
    for (int i = 0; i < list->GetItemCount(); ++i) list->SetCheck(i, FALSE);
}

// Returns security indices, not row numbers. The result is a copy and stays valid when FillList
// rebuilds the list.
std::vector<int> CMarkMngDlg::CheckedRows() const {
  std::vector<int> out;
  CListCtrl* list = ListOf(const_cast<CMarkMngDlg*>(this));
  if (!list) return out;
  for (int i = 0; i < list->GetItemCount() && out.size() < kMaxRows; ++i)
    if (list->GetCheck(i)) out.push_back(static_cast<int>(list->GetItemData(i)));
  return out;
}

void CMarkMngDlg::OnToBlock() {
  const std::vector<int> checked = CheckedRows();
  if (checked.empty()) {
    AppMessageBox(m_hWnd, "请在左边勾选需要加入板块的证券.", MB_ICONINFORMATION);
    return;
  }
  CAddToBlockDlg dlg(this);
  dlg.SetStocks(checked.data(), static_cast<int>(checked.size()));
  if (dlg.DoModal() == IDOK) RaiseBlockChanged();
}

// The chosen item comes back to this window as a command from kCmdFirst to kCmdLast and ends in
// OnMarkCommand.
void CMarkMngDlg::OnChangeMenu() {
  HMENU menu = ::CreatePopupMenu();
  AppendMarkMenuItems(menu);
  CRect r;
  // The rectangle is in screen coordinates, as TrackPopupMenu expects, and puts the menu under the
  // button's lower left corner.
  if (CWnd* b = GetDlgItem(kChange)) b->GetWindowRect(&r);
  ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, r.left, r.bottom, 0, m_hWnd, nullptr);
  ::DestroyMenu(menu);
}

// The distance from kCmdFirst is the mark: 33781 gives 0, which removes the mark, and 33788 gives
// 7, the text mark, which goes through EditGpMarkText once for each ticked security.
void CMarkMngDlg::OnMarkCommand(UINT id) {
  const int value = static_cast<int>(id) - kCmdFirst;
  const std::vector<int> checked = CheckedRows();
  if (checked.empty()) {
    AppMessageBox(m_hWnd, value == 0 ? "请在左边勾选需要取消标记的证券." : "请在左边勾选需要标记的证券.",
                  MB_ICONINFORMATION);
    if (CWnd* list = GetDlgItem(kList)) list->SetFocus();
    return;
  }
  for (int index : checked) {
    StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) return;
    if (value == kMarkTypeText)
      EditGpMarkText(this, s);
    else
      SetGpMark(s, value);
  }
  // A new mark can move a row to another group or out of the filters, so the list is built again
  // once, after the loop.
  FillList();
  RepaintActiveView();
}

void CMarkMngDlg::OnExport() {
  CFileDialog dlg(FALSE, "*.dat", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  ToTradStr(kMarkFilter), this);
  if (dlg.DoModal() != IDOK) return;
  const std::string path(dlg.GetPathName().GetString());
  AppMessageBox(m_hWnd, ExportMarkFile(path.c_str()) ? "导出所有标记成功!" : "导出失败!请检查文件路径",
                MB_ICONINFORMATION);
}

// The import runs on the window's thread: the file dialog and the boxes are windows of this
// thread, and the flag keeps the dialog open meanwhile.
void CMarkMngDlg::OnImport() {
  if (s_bImporting) return;
  s_bImporting = TRUE;
  CFileDialog dlg(TRUE, "*.dat", nullptr, OFN_HIDEREADONLY, ToTradStr(kMarkFilter), this);
  if (dlg.DoModal() == IDOK) {
    const std::string path(dlg.GetPathName().GetString());
    // Only a negative result is a failure; zero counts as a successful merge.
    if (MergeMarkFile(path.c_str()) < 0) {
      AppMessageBox(m_hWnd, "导入失败!请检查文件路径", MB_ICONINFORMATION);
    } else {
      AppMessageBox(m_hWnd, "导入标记,合并成功!", MB_ICONINFORMATION);
      if (g_pHqDataMgr) {
        // FillList reads the marks from the securities in memory, so these are loaded again first;
        // the other way round the list would show the marks from before the merge.
        g_pHqDataMgr->LoadStockMarks();
        g_pHqDataMgr->LoadExtStockMarks();
      }
      LoadBlockCache();
      RaiseBlockChanged();
      FillList();
    }
  }
  // Success, failure and a cancelled file dialog all come through here. A return added above
  // without clearing the flag would leave the dialog impossible to close.
  s_bImporting = FALSE;
}

void CMarkMngDlg::OnListDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  // Takes the first selected row, ticked or not; with no selection nothing is shown.
  CListCtrl* list = ListOf(this);
  const int r = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  const StockInfo* s = r >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(static_cast<int>(list->GetItemData(r))) : nullptr;
  if (s) ShowGpInActiveView(Field(s->Code, sizeof s->Code).c_str(), s->nMarket);
}
