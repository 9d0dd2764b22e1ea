// The sector chooser and the list of the user sectors holding a security.
#include "commdlg/blockdlgs.h"

#include <algorithm>
#include <cstring>

#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "platform/ctl/commonctl.h"
#include "platform/docview/winapp.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/blocklistedit.h"
#include "sectors/blocks/customblocks.h"

namespace {

// Lets the user put securities into a sector or take one out, through two modal dialogs. The entry
// functions set up a dialog's public members, run DoModal and turn its result into a return value.
// Functions such as GetBlockName take a sector's row number, while those for custom sectors alone
// take row - 2, so row 5 is custom sector 3. The chooser's create, rename and delete call the edit
// functions at once and set a flag, on which OnOK saves the configuration and tells the main
// window and the list hook.
CListCtrl* List(CDialog* d, int id) { return static_cast<CListCtrl*>(d->GetDlgItem(id)); }

// The length is bounded by the array, so a code that fills Code with no terminating zero is still
// read correctly.
std::string CodeOf(const StockInfo* s) { return std::string(s->Code, strnlen(s->Code, sizeof s->Code)); }

// Rows of the user sectors: 0 my-stocks, 1 condition stocks, i + 2 custom sector i.
int UserSectorRows() { return g_nBlockNum + 2; }

}  // namespace

// ---- The sector chooser ------------------------------------------------------------------------

int CAddToBlockDlg::s_nLastAddRow = 0;

namespace {
// The three pointers stay null until the program installs them, so each use tests first. Without
// an asker, create and rename return with nothing done.
BlockNameAsker g_nameAsker = nullptr;
BlockListChangedHook g_listChanged = nullptr;
BlockRenamedHook g_renamed = nullptr;
}  // namespace

void SetBlockNameAsker(BlockNameAsker asker) { g_nameAsker = asker; }
BlockListChangedHook GetBlockListChangedHook() { return g_listChanged; }

void SetBlockListHooks(BlockRenamedHook renamed, BlockListChangedHook changed) {
  g_renamed = renamed;
  g_listChanged = changed;
}

BEGIN_MESSAGE_MAP(CAddToBlockDlg, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CAddToBlockDlg::kList, OnListChanged)
  ON_NOTIFY(NM_DBLCLK, CAddToBlockDlg::kList, OnListDblClk)
  ON_BN_CLICKED(CAddToBlockDlg::kNew, OnNewBlock)
  ON_BN_CLICKED(CAddToBlockDlg::kDelete, OnDeleteBlock)
  ON_BN_CLICKED(CAddToBlockDlg::kRename, OnRenameBlock)
END_MESSAGE_MAP()

CAddToBlockDlg::CAddToBlockDlg(CWnd* parent) : CDialog(IDD, parent) {}

// A negative count is clamped to 0 and leaves the list empty, which AddTo takes as the order to
// add m_strCode instead.
void CAddToBlockDlg::SetStocks(const int* indices, int count) {
  count = std::clamp(count, 0, kMaxBlockGp);
  m_Stocks.assign(indices, indices + count);
}

BOOL CAddToBlockDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CListCtrl* list = List(this, kList);
  if (!list) return TRUE;
  CRect rc;
  list->GetClientRect(&rc);
  list->InsertColumn(0, "", LVCFMT_LEFT, std::max(rc.Width() - 4, 60));
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  FillRows(-1);
  if (!m_bChooseOnly) {
    SetWindowText(ToTradStr("加入到自选股/板块"));
    // The remembered row can lie past the end once sectors have been deleted: with row 6
    // remembered and 5 rows left, row 0 is selected.
    const int row = s_nLastAddRow >= 0 && s_nLastAddRow < list->GetItemCount() ? s_nLastAddRow : 0;
    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list->EnsureVisible(row, FALSE);
    list->SetFocus();
  }
  UpdateButtons();
  // Add mode has put the focus on the list itself and must return FALSE, or the dialog manager
  // would move it. Choose mode returns TRUE and starts with no row selected, so OK is disabled.
  return m_bChooseOnly;
}

// Rebuilds the list from the sector table. A negative select leaves no row selected, so callers
// run UpdateButtons afterwards to bring the buttons into line.
void CAddToBlockDlg::FillRows(int select) {
  CListCtrl* list = List(this, kList);
  if (!list) return;
  list->DeleteAllItems();
  for (int row = 0; row < UserSectorRows(); ++row)
    list->InsertItem(row, ToTradStr(GetBlockName(row).c_str()));
  if (select >= 0 && select < list->GetItemCount()) {
    list->SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list->EnsureVisible(select, FALSE);
    list->SetFocus();
  }
}

void CAddToBlockDlg::UpdateButtons() {
  const int row = ChosenRow();
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(row >= 0);
  // Rows 0 and 1 are fixed sectors, so delete and rename are enabled from row 2 on.
  for (int id : {kDelete, kRename})
    if (CWnd* b = GetDlgItem(id)) b->EnableWindow(row >= 2);
}

void CAddToBlockDlg::OnNewBlock() {
  // A non-null result is the reason no further sector can be created, shown before the user is
  // asked for a name.
  if (const char* full = CanCreateCustomBlock()) {
    AppMessageBox(m_hWnd, full, MB_ICONINFORMATION);
    return;
  }
  std::string name, stem;
  if (!g_nameAsker || !g_nameAsker(this, TRUE, &name, &stem)) return;
  const char* message = nullptr;
  if (!CreateCustomBlock(name, stem, kBlockEditChooser, &message)) {
    if (message) AppMessageBox(m_hWnd, message, MB_ICONWARNING);
    return;
  }
  m_bListChanged = TRUE;
  // The count is read after the creation and the last row is selected as the new sector: with 8
  // rows now, row 7.
  FillRows(UserSectorRows() - 1);
  UpdateButtons();
}

void CAddToBlockDlg::OnRenameBlock() {
  const int row = ChosenRow();
  if (row < 2) return;
  // The present name and stem go in as starting texts, and the asker overwrites them with the
  // user's input.
  std::string name = GetBlockName(row), stem = GetBlockStem(row);
  if (!g_nameAsker || !g_nameAsker(this, FALSE, &name, &stem)) return;
  const char* message = nullptr;
  if (!RenameCustomBlock(row - 2, name, stem, kBlockEditChooser, &message)) {
    if (message) AppMessageBox(m_hWnd, message, MB_ICONWARNING);
    return;
  }
  // Only this row's text changes, so the selection survives. The name is read back from the sector
  // table, not taken from the input.
  if (CListCtrl* list = List(this, kList)) list->SetItemText(row, 0, ToTradStr(GetBlockName(row).c_str()));
  if (g_renamed) g_renamed(row - 2, GetBlockName(row).c_str());
  m_bListChanged = TRUE;
}

void CAddToBlockDlg::OnDeleteBlock() {
  const int row = ChosenRow();
  if (row < 2) return;
  if (AppMessageBox(m_hWnd, DeleteBlockQuestion(row - 2).c_str(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  const char* message = nullptr;
  if (!DeleteCustomBlock(row - 2, &message)) {
    if (message) AppMessageBox(m_hWnd, message, MB_ICONWARNING);
    return;
  }
  m_bListChanged = TRUE;
  // A row number is a position in the sector table, so the whole list is rebuilt after a deletion
  // instead of one row being removed.
  FillRows(-1);
  UpdateButtons();
}

// Gives -1 both when nothing is selected and when the list control is absent; callers treat either
// as no choice.
int CAddToBlockDlg::ChosenRow() const {
  auto* list = static_cast<CListCtrl*>(const_cast<CAddToBlockDlg*>(this)->GetDlgItem(kList));
  return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CAddToBlockDlg::OnListChanged(NMHDR*, LRESULT* result) {
  UpdateButtons();
  *result = 0;
}

void CAddToBlockDlg::OnListDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  if (ChosenRow() >= 0) OnOK();
}

// Adds the pending securities to the sector of this row. An empty m_Stocks means the single
// security of m_strCode and m_nMarket, added with the check flag on.
void CAddToBlockDlg::AddTo(int row) {
  if (m_Stocks.size() > 100)
    AppMessageBox(m_hWnd, "品种数较多,处理可能非常耗时,请点[确定]按钮后耐心等待", MB_ICONINFORMATION);
  if (m_Stocks.empty()) {
    AddGpToBlock(row, m_strCode.c_str(), m_nMarket, TRUE);
    return;
  }
  // One answer, asked before the loop, holds for the whole batch. For rows 0 and 1, or with the
  // prompt setting off, the flag stays FALSE and no question appears.
  BOOL check = FALSE;
  if (UserSettings.AddBlockPrompt && row >= 2)
    check = AppMessageBox(m_hWnd, "每个品种都需要检测并提示此品种是否在其它自定义板块中吗?",
                          MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
  for (int index : m_Stocks) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) continue;
    // A zero result ends the batch, and the securities added before it stay in the sector. An
    // index that no longer resolves is merely skipped above.
    if (!AddGpToBlock(row, CodeOf(s).c_str(), s->nMarket, check)) break;
  }
  // Reloaded once after the batch, also when the loop ended early, because part of the list may
  // have gone in.
  LoadBlockCache();
}

void CAddToBlockDlg::OnOK() {
  const int row = ChosenRow();
  if (row < 0) return;
  if (m_bChooseOnly) {
    // Row 0 gives -2 and row 4 gives 2, so the initial -3 remains distinct as no choice made.
    m_nChosen = row - 2;
  } else {
    AddTo(row);
    s_nLastAddRow = row;
    if (m_bRefreshGrid) RefreshGridBlock(row - 2);
  }
  if (m_bListChanged) {
    // The configuration is saved before the message and the hook, so that whoever reloads the
    // sectors from it finds the new state.
    SaveBlockCfg();
    if (AfxGetMainWnd()) AfxGetMainWnd()->PostMessage(2141, 0, 0);
    if (g_listChanged) g_listChanged();
  }
  EndDialog(IDOK);
}

// m_Stocks is left empty here, which sends AddTo down its single-security path. The change is
// raised only after OK.
int ShowAddToBlockDlg(int securityIndex) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(securityIndex) : nullptr;
  if (!s) return 0;
  CAddToBlockDlg dlg;
  dlg.m_strCode = CodeOf(s);
  dlg.m_nMarket = s->nMarket;
  if (dlg.DoModal() != IDOK) return 0;
  RaiseBlockChanged();
  return 1;
}

// ---- The user sectors holding a security -------------------------------------------------------

BOOL CGpInBlocksDlg::s_bFirstTicked = FALSE;

BEGIN_MESSAGE_MAP(CGpInBlocksDlg, CDialog)
  ON_BN_CLICKED(CGpInBlocksDlg::kDelete, OnDelete)
  ON_BN_CLICKED(CGpInBlocksDlg::kAll, OnAll)
  ON_BN_CLICKED(CGpInBlocksDlg::kNone, OnNone)
END_MESSAGE_MAP()

CGpInBlocksDlg::CGpInBlocksDlg(CWnd* parent) : CDialog(IDD, parent) {}

// Looks the security up from market and code at each call, so OnDelete works with the index valid
// at that moment, not the one from opening. Gives -1 without a data manager or a code.
int CGpInBlocksDlg::FindSecurity() const {
  if (!g_pHqDataMgr || m_strCode.empty()) return -1;
  return g_pHqDataMgr->GetIndexBySetCode(BlockKey(m_nMarket, m_strCode.c_str()).c_str());
}

BOOL CGpInBlocksDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CListCtrl* list = List(this, kList);
  if (!list) return TRUE;
  const int index = FindSecurity();
  const StockInfo* s = index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (s) {
    const std::string name(s->Name, strnlen(s->Name, sizeof s->Name));
    // The stored name is already converted for display: only the rest goes through the conversion.
    SetWindowText((name + ToTradStr("在下列自定义板块中")).c_str());
  }
  list->SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  list->InsertColumn(0, ToTradStr("板块简称"), LVCFMT_LEFT, 75);
  list->InsertColumn(1, ToTradStr("板块名称"), LVCFMT_LEFT, 100);
  m_nRows = 0;
  if (s) {
    std::vector<int> members(kMaxBlockGp);
    for (int i = 0; i < UserSectorRows(); ++i) {
      const int n = GetCustomBlockGp(i, members.data(), kMaxBlockGp, FALSE);
      // The buffer is reused for each sector and only its first n entries belong to the current
      // one. Searching further could match a leftover of the previous sector or an initial 0.
      if (std::find(members.begin(), members.begin() + n, index) == members.begin() + n) continue;
      const std::string shortName = i == 0 ? "ZXG" : i == 1 ? "TJG" : GetBlockStem(i);
      const int row = list->InsertItem(m_nRows, ToTradStr(shortName.c_str()));
      list->SetItemText(row, 1, ToTradStr(GetBlockName(i).c_str()));
      // Sectors without the security get no row, so row and sector number differ: sectors 0 and 4
      // become rows 0 and 1. The item data keeps the number for OnDelete.
      list->SetItemData(row, static_cast<DWORD_PTR>(i));
      ++m_nRows;
    }
  }
  if (m_nRows == 0) {
    AppMessageBox(m_hWnd, "该品种不属于任何自定义板块", MB_ICONINFORMATION);
    // Posted rather than ended directly, so the dialog closes after its initialisation has
    // finished.
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    return TRUE;
  }
  if (m_nRows == 1 || s_bFirstTicked) list->SetCheck(0, TRUE);
  list->SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  list->SetFocus();
  if (CWnd* del = GetDlgItem(kDelete)) del->EnableWindow(TRUE);
  return FALSE;
}

void CGpInBlocksDlg::TickAll(BOOL on) {
  if (CListCtrl* list = List(this, kList))
    for (int i = 0; i < list->GetItemCount(); ++i) list->SetCheck(i, on);
}

void CGpInBlocksDlg::OnAll() { TickAll(TRUE); }
void CGpInBlocksDlg::OnNone() { TickAll(FALSE); }

// With nothing ticked the dialog stays open. Otherwise the security leaves each ticked sector, and
// the change is raised once after the loop.
void CGpInBlocksDlg::OnDelete() {
  CListCtrl* list = List(this, kList);
  if (!list) return;
  bool any = false;
  for (int i = 0; i < list->GetItemCount(); ++i) any = any || list->GetCheck(i);
  if (!any) return;
  s_bFirstTicked = list->GetItemCount() > 0 && list->GetCheck(0);
  const int index = FindSecurity();
  if (index >= 0) {
    for (int i = 0; i < list->GetItemCount(); ++i) {
      if (!list->GetCheck(i)) continue;
      const int sector = static_cast<int>(list->GetItemData(i));
      // The two fixed sectors are addressed by type and custom ones by index: sector 0 gives type
      // 15, sector 1 type 16, and sector 5 type -1 with index 3.
      const int type = sector == 0 ? 15 : sector == 1 ? 16 : -1;
      DelGpFromBlock(type, sector - 2, index, FALSE);
    }
  }
  RaiseBlockChanged();
  EndDialog(IDOK);
}

// Unlike ShowAddToBlockDlg this raises no change itself, since OnDelete has already done so before
// ending with IDOK.
int ShowGpInBlocksDlg(int securityIndex) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(securityIndex) : nullptr;
  if (!s) return 0;
  CGpInBlocksDlg dlg;
  dlg.m_strCode = CodeOf(s);
  dlg.m_nMarket = static_cast<short>(s->nMarket);
  return dlg.DoModal() == IDOK ? 1 : 0;
}

BOOL SaveListToChosenSector(CWnd* parent, const int* list, int count) {
  if (!list || count <= 0) return FALSE;
  CAddToBlockDlg choose(parent);
  choose.m_bChooseOnly = TRUE;
  // -2 and -1 are valid choices, so only a value below -2 counts as none.
  if (choose.DoModal() != IDOK || choose.m_nChosen < -2) return FALSE;
  BOOL clear = FALSE;
  AskClearBlockBeforeAdd(choose.m_nChosen, &clear, FALSE);
  return SaveGpListToBlock(list, count, choose.m_nChosen, TRUE, clear) != 0;
}
