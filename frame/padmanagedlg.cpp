// CPadManageDlg: the custom layouts of the layout list, each addressed through the file of the
// folder it was read from.
#include "frame/padmanagedlg.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/sync/postlogin.h"
#include "extlibs/umbrel/umbrel.h"
#include "frame/mainframe.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/ctl/ddx.h"
#include "platform/ctl/shell.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "units/frameservices.h"
#include "units/layoutfile.h"
#include "units/padeditdlgs.h"
#include "units/padlist.h"

namespace {

// Shows the custom part of PadList as rows and turns each button into an action on the selected
// layout's file. A row carries its PadList index as item data; handlers get that index from
// SelectedPad, work on the file and call RefreshList, which reloads PadList and fills the rows
// again. Indexes and references taken before a reload must not be used after it. m_nRemembered
// carries the selection across the reload, and the two change flags gather what the opener has to
// know.
constexpr char kChooseRow[] = "请在列表中选择操作的版面";
constexpr char kTooMany[] = "超过系统支持的最大定制版面数!";
const char* const kGroupNames[2] = {"默认", "期权"};

// PadList holds the system layouts, then the cloud ones, then the custom ones. With 20 and 5 of
// the first two, the first custom layout has index 25.
int UserStart() { return PadSysCount + PadCloudCount; }

bool IsSpecialName(const char* name) {
  return strcasecmp(name, UserSettings.UserDef_CudPad) == 0 || strcasecmp(name, UserSettings.GPVip_CudPad) == 0;
}

const char* ShownText(int show) { return show ? "显示" : "  隐藏"; }

}  // namespace

// Both ends are inclusive: 0 or a negative number gives 2, 5000 gives 3600.
int ClampPlaySeconds(int seconds) { return seconds <= 2 ? 2 : seconds >= 3600 ? 3600 : seconds; }

std::string ImportedPadName(const char* chosenPath) {
  if (!chosenPath) return {};
  const char* name = chosenPath;
  // Either separator moves the start of the name, so "C:\a/b.sp" gives "b.sp", and a path that
  // ends in a separator leaves an empty name, refused below.
  for (const char* p = chosenPath; *p; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  // The empty test comes first. ".." is refused anywhere in the name, so "a..b.sp" fails too.
  if (!name[0] || std::strstr(name, "..") || !IsPlainFileName(name)) return {};
  return name;
}

BEGIN_MESSAGE_MAP(CPadManageDlg, CDialog)
  ON_BN_CLICKED(CPadManageDlg::kImport, OnImport)
  ON_BN_CLICKED(CPadManageDlg::kExport, OnExport)
  ON_BN_CLICKED(CPadManageDlg::kDelete, OnDelete)
  ON_BN_CLICKED(CPadManageDlg::kCopy, OnCopy)
  ON_BN_CLICKED(CPadManageDlg::kMoveUp, OnMoveUp)
  ON_BN_CLICKED(CPadManageDlg::kMoveDown, OnMoveDown)
  ON_BN_CLICKED(CPadManageDlg::kShortcut, OnToggleShortcut)
  ON_NOTIFY(LVN_ITEMCHANGED, CPadManageDlg::kList, OnListItemChanged)
  ON_NOTIFY(NM_DBLCLK, CPadManageDlg::kList, OnListDblClk)
  ON_EN_CHANGE(CPadManageDlg::kPadPlay, OnPlayIntervalChange)
  ON_EN_CHANGE(CPadManageDlg::kZxgPlay, OnPlayIntervalChange)
END_MESSAGE_MAP()

CPadManageDlg::CPadManageDlg(CWnd* parent)
    : CDialog(kPadManageDlgId, parent),
      m_nPadPlay(UserSettings.PadPlaySeconds),
      m_nZxgPlay(UserSettings.ZxgPlaySeconds) {}

void CPadManageDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kList, m_list);
  DDX_Text(pDX, kPadPlay, m_nPadPlay);
  DDX_Text(pDX, kZxgPlay, m_nZxgPlay);
}

BOOL CPadManageDlg::OnInitDialog() {
  // The base call runs the data exchange that binds m_list to its control; the list calls below
  // need that binding.
  CDialog::OnInitDialog();
  // Image 0 marks an ordinary row and image 1 a special one, as RefreshList picks them. The image
  // list is a member so that it lives as long as the control that draws from it.
  if (MakeTwoIconList(&m_images, 9119, 9120)) m_list.SetImageList(&m_images, LVSIL_SMALL);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  const struct {
    const char* title;
    int width;
  } kColumns[] = {{"版面简称", 90}, {"名称", 125}, {"分组", 40}, {"快捷键", 48}, {"是否显示", 60}};
  // Column numbers are fixed by this order: RefreshList fills them by number and OnToggleShortcut
  // rewrites column 4 alone.
  for (int c = 0; c < 5; ++c) m_list.InsertColumn(c, ToTradStr(kColumns[c].title), LVCFMT_LEFT, kColumns[c].width);
  RefreshList();
  return TRUE;
}

// Reloads PadList before any row is built, so the indexes stored in the rows belong to the list as
// it now stands. Handlers that changed a layout file call this after their last write.
void CPadManageDlg::RefreshList() {
  LoadPadList();
  m_list.DeleteAllItems();
  int row = 0;
  for (size_t i = static_cast<size_t>(UserStart()); i < PadList.size(); ++i) {
    const PadInfo& p = PadList[i];
    // Skipped groups make row and index drift apart: if indexes 25, 26 and 27 have groups 0, 2 and
    // 1, rows 0 and 1 stand for 25 and 27. This is why the index is kept as item data and not
    // worked out from the row.
    if (p.group == 2 || p.group == 3) continue;
    const int at = m_list.InsertItem(row, p.stem, IsSpecialName(p.name) ? 1 : 0);
    m_list.SetItemText(at, 1, ToTradStr(p.name));
    m_list.SetItemText(at, 2, ToTradStr(kGroupNames[p.group == 1 ? 1 : 0]));
    m_list.SetItemText(at, 3, p.shortcutText);
    m_list.SetItemText(at, 4, ToTradStr(ShownText(p.showShortCut)));
    m_list.SetItemData(at, static_cast<DWORD_PTR>(i));
    ++row;
  }
  // After a deletion the remembered row may be gone: with five rows and the last one deleted, 4 is
  // no longer below 4 and nothing is selected. Selecting a row also raises the item-changed
  // notice, which sets the shortcut button's text.
  if (m_nRemembered >= 0 && m_nRemembered < row) {
    m_list.SetItemState(m_nRemembered, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(m_nRemembered, FALSE);
  }
  // The open home and browser pages show the layouts too: they reload.
  NotifyHomeViews();
}

// Returns a PadList index, not a row; the row goes out through the pointer, which is written on
// success only. Callers stop at -1 without a message of their own, since the notice has already
// been shown here.
int CPadManageDlg::SelectedPad(int* row) {
  const int r = m_list.GetNextItem(-1, LVNI_SELECTED);
  // With no row selected the index becomes the list size, which no valid entry has.
  const size_t i = r >= 0 ? static_cast<size_t>(m_list.GetItemData(r)) : PadList.size();
  if (r < 0 || i >= PadList.size()) {
    AppMessageBox(GetSafeHwnd(), kChooseRow, MB_ICONINFORMATION);
    return -1;
  }
  if (row) *row = r;
  return static_cast<int>(i);
}

bool CPadManageDlg::TooManyPads() {
  // Compares the size of the whole list, so custom layouts of the groups not shown count too. With
  // 25 system and cloud entries the limit is reached at 125.
  if (static_cast<int>(PadList.size()) < UserStart() + kMaxCustomPads) return false;
  AppMessageBox(GetSafeHwnd(), kTooMany, MB_ICONINFORMATION);
  return true;
}

void CPadManageDlg::OnOK() {
  const int i = SelectedPad();
  if (i < 0) return;
  // The command number counts from the first custom layout: index 27 with a start of 25 posts
  // 2102. It is posted, not sent, so it is not carried out inside this handler while the dialog is
  // still ending.
  if (g_pMainFrame && g_pMainFrame->GetSafeHwnd())
    g_pMainFrame->PostMessage(WM_COMMAND, static_cast<WPARAM>(2100 + i - UserStart()), 0);
  EndDialog(IDOK);
}

void CPadManageDlg::OnListDblClk(NMHDR*, LRESULT* result) {
  OnOK();
  *result = 0;
}

void CPadManageDlg::OnImport() {
  if (TooManyPads()) return;
  CFileDialog dlg(TRUE, "*.sp", nullptr, OFN_HIDEREADONLY, ToTradStr("版面定制文件(*.sp)|*.sp||"), this);
  if (dlg.DoModal() != IDOK) return;
  const CString chosen = dlg.GetPathName();
  // Only a plain file name goes into the layout folder: the copy never leaves it.
  const std::string name = ImportedPadName(chosen);
  if (name.empty()) return;
  // The parts are joined without a separator, so g_UserDir has to end in one.
  const std::string target = std::string(g_UserDir) + "pad\\" + name;
  if (TestFileExist(target.c_str()) &&
      AppMessageBox(GetSafeHwnd(), "您的本地系统中存在同名的版面,是否进行覆盖?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  // FALSE lets the copy replace an existing file, which the question above has already settled. A
  // failed copy leaves the list and the change flag as they were.
  if (!CopyFileA(chosen, target.c_str(), FALSE)) return;
  RefreshList();
  m_bPadsChanged = 1;
}

void CPadManageDlg::OnExport() {
  int row = -1;
  const int i = SelectedPad(&row);
  if (i < 0) return;
  m_nRemembered = row;
  char display[MAX_PATH] = {};
  BROWSEINFO bi{};
  bi.hwndOwner = GetSafeHwnd();
  bi.pszDisplayName = display;
  bi.lpszTitle = ToTradStr("选择定制版面导出目录");
  // Limits the choice to file-system folders, as only those have a path to copy to.
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST chosen = SHBrowseForFolder(&bi);
  if (!chosen) return;
  char folder[MAX_PATH * 2] = {};
  const BOOL got = SHGetPathFromIDList(chosen, folder);
  // The caller owns the item list the shell returned. It is freed before the result is tested, so
  // the early return does not leak it.
  CoTaskMemFree(chosen);
  if (!got || !folder[0]) return;
  std::string target = folder;
  // The test above guarantees a non-empty string, which back() needs. "D:\" stays as it is, while
  // "D:\out" gets a separator.
  if (target.back() != '\\' && target.back() != '/') target += '\\';
  const PadInfo& p = PadList[static_cast<size_t>(i)];
  target += std::string(p.stem) + ".sp";
  CopyFileA(PadFilePath(p).c_str(), target.c_str(), FALSE);
}

void CPadManageDlg::OnDelete() {
  int row = -1;
  const int i = SelectedPad(&row);
  if (i < 0) return;
  m_nRemembered = row;
  // A copy, not a reference: the message boxes below run a message loop, and a reload of PadList
  // in that time could leave a reference dangling.
  const PadInfo p = PadList[static_cast<size_t>(i)];
  // The guard compares as the list's marker does, without regard to case.
  if (strcasecmp(p.name, UserSettings.UserDef_CudPad) == 0) {
    AppMessageBox(GetSafeHwnd(), "您设置的初始版面不能删除!", MB_ICONINFORMATION);
    return;
  }
  if (strcasecmp(p.name, UserSettings.GPVip_CudPad) == 0) {
    AppMessageBox(GetSafeHwnd(), "您设置的全局关联版面不能删除!", MB_ICONINFORMATION);
    return;
  }
  if (p.fixMode) {
    AppMessageBox(GetSafeHwnd(), "系统版面不能删除!", MB_ICONINFORMATION);
    return;
  }
  char ask[160];
  std::snprintf(ask, sizeof ask, "您确定删除'%s'版面吗?", p.name);
  if (AppMessageBox(GetSafeHwnd(), ask, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  const std::string file = PadFilePath(p);
  // Opening with "r+b" neither creates nor empties the file; it succeeds only if the file exists
  // and can be written. It is closed again before the deletion, because an open file can block it.
  // The list is reloaded in either case.
  if (FILE* f = std::fopen(QelOsPath(file.c_str()).c_str(), "r+b")) {
    std::fclose(f);
    DeleteFileA(file.c_str());
  }
  RefreshList();
  m_bPadsChanged = 1;
}

void CPadManageDlg::OnCopy() {
  if (TooManyPads()) return;
  int row = -1;
  const int i = SelectedPad(&row);
  if (i < 0) return;
  m_nRemembered = row;
  // Taken by value, since the entry is still needed after the modal dialog has run.
  const PadInfo src = PadList[static_cast<size_t>(i)];
  CSavePadDlg dlg(this);
  dlg.m_strStem = src.stem;
  dlg.m_nKeyGuyToExtern = src.keyGuyToExtern;
  dlg.m_nUnsizeMode = src.unsizeMode;
  dlg.m_nAutoFitMode = src.autoFitMode;
  dlg.m_nRelType = src.relType;
  dlg.m_nGroup = src.group;
  if (dlg.DoModal() != IDOK) return;
  const std::string target = std::string(g_UserDir) + "pad\\" + static_cast<const char*>(dlg.m_strStem) + ".sp";
  // A copy that failed leaves no file behind that holds only the header.
  if (!CopyFileA(PadFilePath(src).c_str(), target.c_str(), FALSE)) return;
  // The copy was written past the profile functions, so their cache is flushed before header keys
  // are written into the new file. From here on only header values change; the rest of the layout
  // stays as copied.
  QelFlushProfileCache();
  const char* t = target.c_str();
  WritePadNames(t, dlg.m_strName, dlg.m_strShowName);
  WritePadCmdNum(t, dlg.m_nCmdNum);
  // Room for any 32-bit number: "-2147483648" takes 11 characters and the terminator.
  char n[16];
  WritePrivateProfileString(kLayoutHeaderSection, "KeyGuyToExtern", dlg.m_nKeyGuyToExtern ? "1" : "0", t);
  WritePrivateProfileString(kLayoutHeaderSection, "UnSizeMode", dlg.m_nUnsizeMode ? "1" : "0", t);
  std::snprintf(n, sizeof n, "%d", dlg.m_nAutoFitMode);
  WritePrivateProfileString(kLayoutHeaderSection, "AutoFitMode", n, t);
  std::snprintf(n, sizeof n, "%d", dlg.m_nGroup);
  WritePrivateProfileString(kLayoutHeaderSection, "UserPadFlag", n, t);
  std::snprintf(n, sizeof n, "%d", dlg.m_nRelType);
  WritePrivateProfileString(kLayoutHeaderSection, "RelType", n, t);
  RefreshList();
  m_bPadsChanged = 1;
}

void CPadManageDlg::SwapPadOrder(BOOL up) {
  int row = -1;
  const int i = SelectedPad(&row);
  if (i < 0) return;
  const int rows = m_list.GetItemCount();
  // Wraps at the ends: with five rows, up from row 0 gives 4 and down from row 4 gives 0. The two
  // layouts trade numbers and those in between keep theirs. In a list of one row the partner is
  // the row itself, which the next test ends.
  const int partnerRow = up ? (row == 0 ? rows - 1 : row - 1) : (row == rows - 1 ? 0 : row + 1);
  const size_t j = static_cast<size_t>(m_list.GetItemData(partnerRow));
  if (j >= PadList.size() || static_cast<int>(j) == i) return;
  // Set to the partner's row before the reload, so the selection moves there instead of staying on
  // the starting row.
  m_nRemembered = partnerRow;
  PadInfo& a = PadList[static_cast<size_t>(i)];
  PadInfo& b = PadList[j];
  // If a has 3 and b has 4, a's file gets 4 and b's gets 3. Both writes must come before
  // RefreshList, whose reload may invalidate the two references.
  std::swap(a.cmdNum, b.cmdNum);
  WritePadCmdNum(PadFilePath(a).c_str(), a.cmdNum);
  WritePadCmdNum(PadFilePath(b).c_str(), b.cmdNum);
  RefreshList();
  m_bPadsChanged = 1;
}

void CPadManageDlg::OnMoveUp() { SwapPadOrder(TRUE); }
void CPadManageDlg::OnMoveDown() { SwapPadOrder(FALSE); }

// Works without a reload, so the entry, its file, the row's text and the button are each updated
// here. It raises its own change flag and leaves m_bPadsChanged alone.
void CPadManageDlg::OnToggleShortcut() {
  int row = -1;
  const int i = SelectedPad(&row);
  if (i < 0) return;
  m_bShortcutChanged = 1;
  PadInfo& p = PadList[static_cast<size_t>(i)];
  p.showShortCut = p.showShortCut ? 0 : 1;
  WritePrivateProfileString(kLayoutHeaderSection, "ShowShortCut", p.showShortCut ? "1" : "0", PadFilePath(p).c_str());
  m_list.SetItemText(row, 4, ToTradStr(ShownText(p.showShortCut)));
  // The button names the next action, not the present state: a layout whose shortcut is now shown
  // gets the text for hiding it.
  SetDlgItemText(kShortcut, ToTradStr(p.showShortCut ? "隐藏快捷" : "显示快捷"));
}

void CPadManageDlg::OnListItemChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  // Looks the row up itself instead of through SelectedPad, whose notice would pop up whenever a
  // change leaves no row selected, as while the list is being refilled.
  const int r = m_list.GetNextItem(-1, LVNI_SELECTED);
  const size_t i = r >= 0 ? static_cast<size_t>(m_list.GetItemData(r)) : PadList.size();
  if (i >= PadList.size()) return;
  SetDlgItemText(kShortcut, ToTradStr(PadList[i].showShortCut ? "隐藏快捷" : "显示快捷"));
}

void CPadManageDlg::OnPlayIntervalChange() {
  // Read as typed; a half-typed (empty) value is not taken and not refused.
  BOOL ok = FALSE;
  const int pad = static_cast<int>(GetDlgItemInt(kPadPlay, &ok, TRUE));
  // The member keeps the typed number and the setting gets the clamped one, without rewriting the
  // field. On the way to 15, the typed 1 is stored as 2 and then replaced by 15.
  if (ok) UserSettings.PadPlaySeconds = ClampPlaySeconds(m_nPadPlay = pad);
  const int zxg = static_cast<int>(GetDlgItemInt(kZxgPlay, &ok, TRUE));
  if (ok) UserSettings.ZxgPlaySeconds = ClampPlaySeconds(m_nZxgPlay = zxg);
}
