// CBlockPage: the rows of the sectors, the shown sector's members loaded and saved by row, the
// sector operations, the member edits, export and import of member files, import of the codes of a
// text; CTextImportDlg.
#include "app/options/blockpage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <strings.h>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/options/pagecommon.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "extlibs/ostrid/ostrid.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/codematcher.h"
#include "datastore/hqdatamgr.h"
#include "frame/framewndproc.h"
#include "frame/keyguydlg.h"
#include "frame/viewhelpers.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/sys/files.h"
#include "sectors/blocks/blocklistedit.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/blocknamedlg.h"
#include "toolkit/choice3dlg.h"

namespace {

// Edits the shown sector as a list of security indices in memory, m_members, and writes it to the
// sector's file when another row is chosen or an operation needs the file. Rows below 2 are the
// two fixed sectors; custom sector i of g_BlockCfg is row i + 2. Member edits change m_members,
// refill the list and set m_bMembersChanged, while m_bListChanged marks changes to the sectors
// themselves. Since the file is found by row, pending members must be saved before m_nCurRow or
// the sector order changes, or they would land in another sector's file.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return std::string();
  const size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// A file that cannot be opened and an empty file both give an empty string.
std::string ReadAll(const std::string& gbPath) {
  std::ifstream in(QelOsPath(gbPath.c_str()), std::ios::binary);
  if (!in) return std::string();
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The security indices of a member file's lines (empty lines and unknown keys skipped).
bool ReadMemberFile(const std::string& gbPath, std::vector<int>* out, size_t max) {
  std::ifstream in(QelOsPath(gbPath.c_str()), std::ios::binary);
  if (!in) return false;
  std::string line;
  // The limit counts what *out already holds and is tested first, so no further line is read once
  // the list is full.
  while (out->size() < max && std::getline(in, line)) {
    // The file is opened in binary mode, so a line may still end in a carriage return, which would
    // spoil the key lookup.
    line = Trim(line);
    if (line.empty() || !g_pHqDataMgr) continue;
    const int index = g_pHqDataMgr->GetIndexBySetCode(line.c_str());
    if (index >= 0) out->push_back(index);
  }
  return true;
}

// An empty result means the row has no file path; callers test for it before opening or copying.
std::string SectorFile(int row) {
  char path[MAX_PATH * 2] = {};
  return GetBlockFilePath(row, path, sizeof path) ? std::string(path) : std::string();
}

const StockInfo* Stock(int index) { return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr; }

bool EndsWithEbk(const std::string& s) {
  return s.size() >= 4 && strcasecmp(s.c_str() + s.size() - 4, ".EBK") == 0;
}

}  // namespace

// ---- CTextImportDlg
CTextImportDlg::CTextImportDlg(CWnd* parent) : CDialog(static_cast<UINT>(IDD), parent) {}

BOOL CTextImportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The limit holds for typing and pasting but not for text set by the program, so the file branch
  // of OnCommand cuts its text itself.
  if (auto* e = static_cast<CEdit*>(GetDlgItem(kText))) e->LimitText(kMaxText);
  return TRUE;
}

void CTextImportDlg::OnOK() {
  // The text is copied out while the control still exists; the caller reads m_text after DoModal
  // has returned.
  CString s;
  GetDlgItemText(kText, s);
  m_text = s.GetString();
  CDialog::OnOK();
}

BOOL CTextImportDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kFromFile && HIWORD(wParam) == BN_CLICKED) {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR, ToTradStr("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"),
                    this);
    if (dlg.DoModal() == IDOK) {
      std::string text = ReadAll(dlg.GetPathName().GetString());
      if (text.size() > static_cast<size_t>(kMaxText)) text.resize(kMaxText);
      SetDlgItemText(kText, text.c_str());
    }
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---- CBlockPage
CBlockPage::CBlockPage() : CPropertyPage(IDD) {
  m_bBlockCache = UserSettings.BlockCache;
  m_bBlockToHead = UserSettings.BlockToHead;
}

// The two fixed sectors come before the custom ones: with 5 custom sectors the rows are 0 to 6.
int CBlockPage::RowCount() const { return g_nBlockNum + 2; }

std::string CBlockPage::RowName(int row) const {
  if (row == kZxgBlock) return "自选股";
  if (row == kTjgBlock) return "条件股";
  return GetBlockName(row);
}

BOOL CBlockPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (int id : {kSectors, kMembers}) {
    const int widths[1] = {id == kSectors ? 120 : 160};
    SetupReportList(static_cast<CListCtrl*>(GetDlgItem(id)), widths, 1);
  }
  SetCheck(this, kCache, m_bBlockCache != 0);
  SetCheck(this, kToHead, m_bBlockToHead != 0);
  FillSectors(-1);
  UpdateButtons();
  return TRUE;
}

void CBlockPage::FillSectors(int select) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kSectors));
  if (!list) return;
  list->DeleteAllItems();
  for (int r = 0; r < RowCount(); ++r) list->InsertItem(r, ToTradStr(RowName(r).c_str()));
  // This is the global helper, not the member of the same name. Callers set m_nCurRow to this row
  // beforehand, so a selection notice coming back through OnNotify finds the row already current
  // and neither saves nor reloads.
  if (select >= 0) ::SelectRow(list, select);
}

// List row i must stay m_members[i]: moving, removing and double-clicking use the list row as an
// index into the vector. Each change to the vector is therefore followed by a refill.
void CBlockPage::FillMembers() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kMembers));
  if (list) {
    list->DeleteAllItems();
    for (size_t i = 0; i < m_members.size(); ++i) {
      char name[64] = {};
      GetStockNameByIndex(name, sizeof name, m_members[i]);
      list->InsertItem(static_cast<int>(i), name);
      list->SetItemData(static_cast<int>(i), static_cast<DWORD_PTR>(m_members[i]));
    }
  }
  ShowLabel();
}

// The count comes from memory and includes unsaved edits; 12 members of the sector X show as
// "X(12)".
void CBlockPage::ShowLabel() {
  if (m_nCurRow < 0) {
    SetDlgItemText(kLabel, "");
    return;
  }
  char text[96];
  std::snprintf(text, sizeof text, "%s(%d)", RowName(m_nCurRow).c_str(), static_cast<int>(m_members.size()));
  SetItemTextGb(this, kLabel, text);
}

// The fixed sectors can be neither deleted nor renamed. A sector whose stem is a dot command has
// no editable members, in step with LoadMembers, which leaves its list empty.
void CBlockPage::UpdateButtons() {
  const bool row = m_nCurRow >= 0;
  EnableItem(this, kDelete, m_nCurRow >= 2);
  EnableItem(this, kRename, m_nCurRow >= 2);
  const bool editable = row && !IsDotCommand(GetBlockStem(m_nCurRow).c_str());
  for (int id : {kMembers, kMemberUp, kMemberDown, kAdd, kRemove, kClear, kSort, kExport, kImport, kFromText})
    EnableItem(this, id, editable);
}

// Clearing first means that a negative row, a dot command or an unreadable file ends with an empty
// list and not with the previous sector's members.
void CBlockPage::LoadMembers(int row) {
  m_members.clear();
  if (row < 0 || IsDotCommand(GetBlockStem(row).c_str())) return;
  const std::string file = SectorFile(row);
  if (!file.empty()) ReadMemberFile(file, &m_members, kMaxBlockGp);
}

// Each key is preceded by a line break, so two members give "\r\nK1\r\nK2"; ReadMemberFile skips
// the empty first line. An index without a security record is left out of the file.
BOOL CBlockPage::SaveMembers(int row) {
  const std::string file = SectorFile(row);
  std::string text;
  for (int index : m_members)
    if (const StockInfo* s = Stock(index)) text += "\r\n" + BlockKey(s->nMarket, s->Code);
  std::ofstream out;
  // Opening truncates the file, so an empty member list leaves an empty file.
  if (!file.empty()) out.open(QelOsPath(file.c_str()), std::ios::binary | std::ios::trunc);
  if (!out.is_open()) {
    PageBox(this, "不能打开板块股文件!不能将选股结果存盘!", MB_ICONWARNING);
    return FALSE;
  }
  out << text;
  out.close();
  if (row == kZxgBlock) g_bZxgChanged = 1;
  RaiseBlockChanged();
  return TRUE;
}

void CBlockPage::MigrateZxg() {
  // The library's software manager may have changed the my-stocks file.
  if (!INFO_ShowSoftManager(1, 0)) return;
  // The list in memory is older than the file at this point; without the reload a later save would
  // write the old members over the new ones.
  if (m_nCurRow == kZxgBlock) {
    LoadMembers(m_nCurRow);
    FillMembers();
  }
  m_bMembersChanged = true;
  g_bZxgChanged = 1;
}

// Choosing the current row again must not reload, since that would drop unsaved edits. For another
// row the old one is saved while m_nCurRow still names it.
void CBlockPage::SelectRow(int row) {
  if (row == m_nCurRow) {
    UpdateButtons();
    return;
  }
  if (m_bMembersChanged && m_nCurRow >= 0) SaveMembers(m_nCurRow);
  m_bMembersChanged = false;
  m_nCurRow = row;
  LoadMembers(row);
  FillMembers();
  UpdateButtons();
}

// Refuses an unknown security, a duplicate and a full sector. The check box is read at the moment
// of adding, so ticking it affects the next member without closing the page.
BOOL CBlockPage::AddMember(int index) {
  if (!Stock(index)) return FALSE;
  if (std::find(m_members.begin(), m_members.end(), index) != m_members.end()) return FALSE;
  if (static_cast<int>(m_members.size()) >= kMaxBlockGp) return FALSE;
  m_bBlockToHead = IsChecked(this, kToHead) ? 1 : 0;
  if (m_bBlockToHead) m_members.insert(m_members.begin(), index);
  else m_members.push_back(index);
  FillMembers();
  m_bMembersChanged = true;
  return TRUE;
}

// The first character is 0 from the add button, or the key that PreTranslateMessage caught.
// m_bBusy stays set while the dialog is open, so further typing does not open a second one.
void CBlockPage::OpenWizard(char first) {
  if (m_bBusy || m_nCurRow < 0) return;
  m_bBlockCache = IsChecked(this, kCache) ? 1 : 0;
  m_bBlockToHead = IsChecked(this, kToHead) ? 1 : 0;
  m_bBusy = true;
  CRect r;
  GetWindowRect(&r);
  short market = 0;
  const char* code = OpenKeyGuyDlg(r.right, r.bottom, r.right, r.bottom, 0, first ? 1 : 0, first, &market);
  if (code && *code && g_pHqDataMgr) {
    int index = -1;
    // The code is looked up in the market that the dialog returned, then by code alone when that
    // finds nothing.
    if (const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(code, market)) index = g_pHqDataMgr->GetIndexOf(s);
    if (index < 0) index = g_pHqDataMgr->GetIndexByCode(code, TRUE);
    if (index >= 0) AddMember(index);
  }
  m_bBusy = false;
}

// Rows come back in ascending order, on which the removal from the end in OnCommand depends.
std::vector<int> CBlockPage::ChosenMembers() const {
  std::vector<int> rows;
  auto* list = static_cast<CListCtrl*>(const_cast<CBlockPage*>(this)->GetDlgItem(kMembers));
  for (int r = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1; r >= 0; r = list->GetNextItem(r, LVNI_SELECTED))
    rows.push_back(r);
  return rows;
}

BOOL CBlockPage::MoveMember(int delta) {
  const std::vector<int> chosen = ChosenMembers();
  if (chosen.empty()) {
    PageBox(this, "请选中品种", MB_ICONINFORMATION);
    return FALSE;
  }
  const int n = static_cast<int>(m_members.size());
  if (n < 2) return TRUE;
  const int at = chosen[0];
  // Wraps round at both ends: with 5 members, moving row 0 up gives (0 - 1 + 5) % 5 = 4. That
  // swaps the first and last members and leaves the others in place. Of several chosen rows the
  // first one moves.
  const int to = (at + delta + n) % n;
  std::swap(m_members[static_cast<size_t>(at)], m_members[static_cast<size_t>(to)]);
  FillMembers();
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kMembers));
  ::SelectRow(list, to);
  m_bMembersChanged = true;
  return TRUE;
}

void CBlockPage::SortMembers(int by) {
  auto text = [by](int index) {
    const StockInfo* s = Stock(index);
    if (!s) return std::string();
    // The length is bounded by the field, so a code that fills it without a final zero is still
    // read correctly.
    if (by == 1) return std::string(s->Code, strnlen(s->Code, sizeof s->Code));
    char name[64] = {};
    GetStockNameByIndex(name, sizeof name, index);
    return std::string(name);
  };
  // Equal texts keep their present order, and an index without a record has an empty text and
  // sorts first. Bytes are compared unsigned, so the high bytes of Chinese names come after ASCII
  // and not before it.
  std::stable_sort(m_members.begin(), m_members.end(), [&](int a, int b) {
    const std::string x = text(a), y = text(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char p, char q) { return (unsigned char)p < (unsigned char)q; });
  });
  FillMembers();
  m_bMembersChanged = true;
}

void CBlockPage::MoveSector(int how) {
  if (m_nCurRow < 0) {
    PageBox(this, "请选择需要移动位置的板块", MB_ICONWARNING);
    return;
  }
  if (m_nCurRow < 2) {
    PageBox(this, "自选股和条件股板块不能移动位置!", MB_ICONWARNING);
    return;
  }
  // Saved before the swaps, as SectorFile finds the file by the row the sector still has.
  if (m_bMembersChanged) {
    SaveMembers(m_nCurRow);
    m_bMembersChanged = false;
  }
  const int n = g_nBlockNum;
  int i = m_nCurRow - 2;
  // Swaps with a neighbour, wrapping at the ends. Moving to the first or last place repeats this
  // step, which keeps the order of the others: D in A B C D becomes D A B C, where one direct swap
  // would give D B C A.
  auto step = [&](int d) {
    const int j = (i + d + n) % n;
    std::swap(g_BlockCfg[i], g_BlockCfg[j]);
    i = j;
  };
  if (how == -1 || how == 1) step(how);
  else if (how == -2) while (i > 0) step(-1);
  else if (how == 2) while (i < n - 1) step(1);
  // The current row follows the moved sector, so the members in memory still belong to it and need
  // no reload.
  m_nCurRow = i + 2;
  FillSectors(m_nCurRow);
  ShowLabel();
  m_bListChanged = true;
}

// The ending is compared without regard to case: "a.ebk" stays, "a" becomes "a.EBK" and "a.txt"
// becomes "a.txt.EBK".
std::string CBlockPage::ExportPath(const std::string& chosen) {
  return EndsWithEbk(chosen) ? chosen : chosen + ".EBK";
}

// Copies the sector's file from disk and not m_members, so the caller has to save first. Copy
// errors come back through ec and a false result, not as an exception.
BOOL CBlockPage::ExportTo(const std::string& gbPath) {
  const std::string from = SectorFile(m_nCurRow);
  std::error_code ec;
  const bool ok = !from.empty() && std::filesystem::copy_file(QelOsPath(from.c_str()), QelOsPath(gbPath.c_str()),
                                                              std::filesystem::copy_options::overwrite_existing, ec);
  PageBox(this, ok ? "导出板块成功!" : "导出失败!请检查文件路径和权限", MB_ICONINFORMATION);
  return ok;
}

// With keep, the file's members are added behind the present ones, without duplicates and up to
// kMaxBlockGp. Otherwise the file replaces the sector's file and the list is read again from
// there.
BOOL CBlockPage::ImportFile(const std::string& gbPath, bool keep) {
  if (keep) {
    std::vector<int> read;
    // Read without a limit, because duplicates are dropped afterwards; a limit here could spend
    // places on members that the sector already has.
    if (!ReadMemberFile(gbPath, &read, static_cast<size_t>(-1))) {
      PageBox(this, "不能打开此导入文件!", MB_ICONWARNING);
      return FALSE;
    }
    for (int index : read)
      if (static_cast<int>(m_members.size()) < kMaxBlockGp &&
          std::find(m_members.begin(), m_members.end(), index) == m_members.end())
        m_members.push_back(index);
  } else {
    const std::string to = SectorFile(m_nCurRow);
    std::error_code ec;
    if (to.empty() || !std::filesystem::copy_file(QelOsPath(gbPath.c_str()), QelOsPath(to.c_str()),
                                                  std::filesystem::copy_options::overwrite_existing, ec)) {
      PageBox(this, "导入失败!请检查文件路径和权限", MB_ICONINFORMATION);
      return FALSE;
    }
    LoadMembers(m_nCurRow);
  }
  FillMembers();
  m_bMembersChanged = true;
  PageBox(this, "导入板块成功!", MB_ICONINFORMATION);
  return TRUE;
}

// Adds to the present members in the order of the matches, skips those already there and stops at
// a full sector. When nothing is added, the list and the changed flag stay as they were.
int CBlockPage::ImportText(const std::string& gbText) {
  CCodeMatcher matcher;
  FillClipboardMatcher(&matcher);
  int added = 0;
  for (int index : SecuritiesInClipText(&matcher, gbText.c_str())) {
    if (static_cast<int>(m_members.size()) >= kMaxBlockGp) break;
    if (std::find(m_members.begin(), m_members.end(), index) != m_members.end()) continue;
    m_members.push_back(index);
    ++added;
  }
  if (added == 0) {
    PageBox(this, "从文本中没有导入品种", MB_ICONINFORMATION);
    return 0;
  }
  FillMembers();
  m_bMembersChanged = true;
  char text[64];
  std::snprintf(text, sizeof text, "从文本中导入了%d只品种", added);
  PageBox(this, text, MB_ICONINFORMATION);
  return added;
}

bool CBlockPage::NeedRow() {
  if (m_nCurRow >= 0) return true;
  PageBox(this, "请先选择要操作的自定义板块!", MB_ICONINFORMATION);
  return false;
}

void CBlockPage::OnNewSector() {
  if (const char* full = CanCreateCustomBlock()) {
    PageBox(this, full, MB_ICONWARNING);
    return;
  }
  std::string name, stem;
  if (!AskBlockName(this, TRUE, &name, &stem)) return;
  const char* message = nullptr;
  if (!CreateCustomBlock(name, stem, kBlockEditPage, &message)) {
    if (message) PageBox(this, message, MB_ICONWARNING);
    return;
  }
  if (m_bMembersChanged && m_nCurRow >= 0) SaveMembers(m_nCurRow);
  m_bMembersChanged = false;
  m_bListChanged = true;
  // The new sector takes the last row: with 4 custom sectors after the creation, rows run from 0
  // to 5 and it is row 5. The previous sector's members were saved just before, under their own
  // row.
  m_nCurRow = g_nBlockNum + 1;
  m_members.clear();
  FillSectors(m_nCurRow);
  FillMembers();
  UpdateButtons();
}

void CBlockPage::OnRenameSector() {
  if (m_nCurRow < 2) return;
  std::string name = GetBlockName(m_nCurRow), stem = GetBlockStem(m_nCurRow);
  if (!AskBlockName(this, FALSE, &name, &stem)) return;
  // Pending members are written while the sector still has its old stem, before RenameCustomBlock
  // can change it.
  if (m_bMembersChanged) SaveMembers(m_nCurRow);
  m_bMembersChanged = false;
  const char* message = nullptr;
  if (!RenameCustomBlock(m_nCurRow - 2, name, stem, kBlockEditPage, &message)) {
    if (message) PageBox(this, message, MB_ICONWARNING);
    return;
  }
  m_bListChanged = true;
  FillSectors(m_nCurRow);
  ShowLabel();
}

void CBlockPage::OnDeleteSector() {
  if (m_nCurRow < 2) return;
  if (PageBox(this, DeleteBlockQuestion(m_nCurRow - 2).c_str(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  const char* message = nullptr;
  if (!DeleteCustomBlock(m_nCurRow - 2, &message)) {
    if (message) PageBox(this, message, MB_ICONWARNING);
    return;
  }
  m_bListChanged = true;
  m_bMembersChanged = false;   // the deleted sector's pending edits go with it
  // After a deletion the next sector moves up into the same row and is shown. With rows 0 to 4,
  // deleting row 3 shows the former row 4; deleting row 4 leaves no such row, so nothing is
  // current.
  if (m_nCurRow >= RowCount()) m_nCurRow = -1;
  LoadMembers(m_nCurRow);
  FillSectors(m_nCurRow);
  FillMembers();
  UpdateButtons();
}

void CBlockPage::OnOK() {
  UserSettings.BlockCache = IsChecked(this, kCache) ? 1 : 0;
  UserSettings.BlockToHead = IsChecked(this, kToHead) ? 1 : 0;
  // The owner saves the shown members when they changed.
  if (m_bMembersChanged && m_nCurRow >= 0 && SaveMembers(m_nCurRow)) m_bMembersChanged = false;
  CPropertyPage::OnOK();
}

BOOL CBlockPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->idFrom == static_cast<UINT_PTR>(kSectors) && hdr->code == LVN_ITEMCHANGED) {
    const int row = SelectedRow(static_cast<CListCtrl*>(GetDlgItem(kSectors)));
    // A list control also reports the loss of a selection. With no row selected the notice is
    // ignored, so the current sector stays until another is chosen.
    if (row >= 0) SelectRow(row);
  } else if (hdr && hdr->idFrom == static_cast<UINT_PTR>(kMembers) && hdr->code == NM_DBLCLK) {
    const int row = SelectedRow(static_cast<CListCtrl*>(GetDlgItem(kMembers)));
    if (row >= 0 && row < static_cast<int>(m_members.size()))
      if (const StockInfo* s = Stock(m_members[static_cast<size_t>(row)])) ShowGpInCurView(s->Code, s->nMarket, 0, 0);
  }
  return CPropertyPage::OnNotify(wParam, lParam, result);
}

// A letter, digit, '.' or '?' typed on the page opens the wizard with that character already
// entered. Returning TRUE consumes the message, so the focused control does not get it too.
BOOL CBlockPage::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_CHAR && !m_bBusy && m_nCurRow >= 0) {
    const int c = static_cast<int>(msg->wParam);
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '?') {
      OpenWizard(static_cast<char>(c));
      return TRUE;
    }
  }
  return CPropertyPage::PreTranslateMessage(msg);
}

BOOL CBlockPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED) return CPropertyPage::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case kNew: OnNewSector(); return TRUE;
    case kDelete: OnDeleteSector(); return TRUE;
    case kRename: OnRenameSector(); return TRUE;
    case kUp: MoveSector(-1); return TRUE;
    case kDown: MoveSector(1); return TRUE;
    case kFirst: MoveSector(-2); return TRUE;
    case kLast: MoveSector(2); return TRUE;
    case kAdd: OpenWizard(0); return TRUE;
    case kRemove: {
      const std::vector<int> rows = ChosenMembers();
      // Erased from the highest row down, so the rows still to go keep their numbers: with rows 1
      // and 3, erasing 1 first would make 3 point at the former row 4.
      for (auto it = rows.rbegin(); it != rows.rend(); ++it) m_members.erase(m_members.begin() + *it);
      FillMembers();
      m_bMembersChanged = true;
      return TRUE;
    }
    case kClear:
      if (PageBox(this, "您确定删除该板块中的全部品种吗?", MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL) return TRUE;
      m_members.clear();
      FillMembers();
      m_bMembersChanged = true;
      return TRUE;
    case kMemberUp: MoveMember(-1); return TRUE;
    case kMemberDown: MoveMember(1); return TRUE;
    case kSort: {
      CChoice3Dlg dlg(this);
      dlg.m_strTitle = "板块内排序";
      dlg.m_strMessage = "请您选择排序方式:";
      dlg.m_strButton1 = "按品种代码";
      dlg.m_strButton2 = "按品种名称";
      const INT_PTR by = dlg.DoModal();
      // Any other result, such as a closed dialog, leaves the order alone.
      if (by == 1 || by == 2) SortMembers(static_cast<int>(by));
      return TRUE;
    }
    case kExport: {
      if (!NeedRow()) return TRUE;
      // Saved even without pending edits, since ExportTo copies the file on disk.
      SaveMembers(m_nCurRow);
      m_bMembersChanged = false;
      const std::string name = RowName(m_nCurRow) + ".EBK";
      CFileDialog dlg(FALSE, nullptr, ToTradStr(name.c_str()),
                      OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, ToTradStr("板块导出文件(*.EBK)|*.EBK||"), this);
      if (dlg.DoModal() == IDOK) ExportTo(ExportPath(dlg.GetPathName().GetString()));
      return TRUE;
    }
    case kImport: {
      if (!NeedRow()) return TRUE;
      CFileDialog dlg(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR,
                      ToTradStr("板块导出文件(*.EBK)|*.EBK|自定义板块文件(*.BLK)|*.BLK||"), this);
      if (dlg.DoModal() != IDOK) return TRUE;
      // An empty sector has nothing to keep, so the question is skipped and the file simply
      // replaces it.
      const bool keep = !m_members.empty() &&
                        PageBox(this, "是否保留原板块中已经存在的品种？", MB_YESNO | MB_ICONQUESTION) == IDYES;
      ImportFile(dlg.GetPathName().GetString(), keep);
      return TRUE;
    }
    case kMigrate:
      MigrateZxg();
      return TRUE;
    case kFromText: {
      if (!NeedRow()) return TRUE;
      CTextImportDlg dlg(this);
      if (dlg.DoModal() == IDOK && !dlg.m_text.empty()) ImportText(dlg.m_text);
      return TRUE;
    }
    default: break;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}
