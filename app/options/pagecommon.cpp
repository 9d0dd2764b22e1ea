// The option pages' shared helpers: keys written at once, controls shown, enabled and filled with
// texts converted for display, message boxes, GB text cutting.
#include "app/options/pagecommon.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/util/appmsgbox.h"
#include "app/util/gbtext.h"
#include "app/util/tradstr.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/sys/profile.h"
#include "platform/wnd/wnd.h"

// Gives the option pages one route to the ini files and to their dialog controls, so a page passes
// only a key or a control id and a GB text. The user key helpers build their path through
// UserIniPath, and none of the writers reports a result. The show, enable, fill and selection
// helpers look their control up on each call and do nothing, or return -1, when the page has none.
// List texts go through ToTradStr just before they are shown.
bool IsExtMarketEdition() { return g_HKVersion || g_QHVersion || g_DZVersion; }

// The path is rebuilt in one static buffer on each call, so a changed g_UserDir is followed and
// the pointer stays valid after the return. No separator is added here: g_UserDir has to end with
// one.
const char* UserIniPath() {
  static char path[MAX_PATH + 16];
  std::snprintf(path, sizeof path, "%suser.ini", g_UserDir);
  return path;
}

void WriteUserKey(const char* section, const char* key, const char* value) {
  WritePrivateProfileString(section, key, value, UserIniPath());
}

void WriteUserKeyInt(const char* section, const char* key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  WriteUserKey(section, key, text);
}

// The API returns an unsigned number; the cast turns a stored negative value back into one.
int ReadUserKeyInt(const char* section, const char* key, int defaultValue) {
  return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, UserIniPath()));
}

void WriteConnectKey(const char* section, const char* key, const char* value) {
  WritePrivateProfileString(section, key, value, g_ConnectCfg);
}

void ShowItem(CWnd* page, int id, bool show) {
  if (CWnd* w = page->GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void EnableItem(CWnd* page, int id, bool enable) {
  if (CWnd* w = page->GetDlgItem(id)) w->EnableWindow(enable ? TRUE : FALSE);
}

bool IsChecked(CWnd* page, int id) { return page->IsDlgButtonChecked(id) == BST_CHECKED; }

void SetCheck(CWnd* page, int id, bool on) {
  page->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
}

void SetItemTextGb(CWnd* page, int id, const char* gb) { page->SetDlgItemText(id, ToTradStr(gb)); }

void FillComboGb(CWnd* page, int id, const char* const* items, int count, int select) {
  auto* box = static_cast<CComboBox*>(page->GetDlgItem(id));
  if (!box) return;
  // Emptied first, so that filling the same box again replaces the items instead of appending to
  // them.
  box->ResetContent();
  for (int i = 0; i < count; ++i) box->AddString(ToTradStr(items[i]));
  box->SetCurSel(select);
}

void FillListBoxGb(CWnd* page, int id, const char* const* items, int count, int select) {
  auto* box = static_cast<CListBox*>(page->GetDlgItem(id));
  if (!box) return;
  box->ResetContent();
  for (int i = 0; i < count; ++i) box->AddString(ToTradStr(items[i]));
  box->SetCurSel(select);
}

// -1 means either no selection or no such control; a caller that adds 1 to get a one-based choice
// sees 0 in both cases.
int ComboSel(CWnd* page, int id) {
  auto* box = static_cast<CComboBox*>(page->GetDlgItem(id));
  return box ? box->GetCurSel() : -1;
}

int ListBoxSel(CWnd* page, int id) {
  auto* box = static_cast<CListBox*>(page->GetDlgItem(id));
  return box ? box->GetCurSel() : -1;
}

int PageBox(CWnd* page, const char* gb, UINT style) {
  return AppMessageBox(page ? page->GetSafeHwnd() : nullptr, gb, style);
}

void CutGb(char* text, int maxBytes) {
  text[WholeCharBytes(text, static_cast<size_t>(maxBytes))] = 0;
}

void TrimInPlace(char* text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t n = std::strlen(text);
  while (n && blank(text[n - 1])) text[--n] = 0;
  size_t s = 0;
  while (text[s] && blank(text[s])) ++s;
  // For " ab " the tail loop leaves n = 3 and s is 1, so 3 bytes move: "ab" and its terminator. A
  // text of blanks alone is already empty after the tail loop and nothing moves.
  if (s) std::memmove(text, text + s, n - s + 1);
}

int SelectedRow(CListCtrl* list) { return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1; }

void SelectRow(CListCtrl* list, int row) {
  if (!list || row < 0 || row >= list->GetItemCount()) return;
  list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list->EnsureVisible(row, FALSE);
}

void SetupReportList(CListCtrl* list, const int* widths, int columns, DWORD extraExStyle) {
  if (!list) return;
  // The view type bits are cleared before LVS_REPORT is set, as they form one value and not
  // separate flags.
  list->ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT | extraExStyle);
  for (int c = 0; c < columns; ++c) list->InsertColumn(c, "", LVCFMT_LEFT, widths[c]);
}
