// What the option pages share: the keys they write to user.ini and Connect.cfg at once, showing,
// enabling and filling their controls with the program's GB texts, and the edition tests.
#pragma once

#include "platform/win/wintypes.h"

class CWnd;

// An edition for the extended markets: [Version] HKVersion, QHVersion or DZVersion is set.
bool IsExtMarketEdition();

// user.ini of the user folder and the program folder's Connect.cfg; write failures are ignored.
const char* UserIniPath();
void WriteUserKey(const char* section, const char* key, const char* value);
void WriteUserKeyInt(const char* section, const char* key, int value);
int ReadUserKeyInt(const char* section, const char* key, int defaultValue);
void WriteConnectKey(const char* section, const char* key, const char* value);

void ShowItem(CWnd* page, int id, bool show);
void EnableItem(CWnd* page, int id, bool enable);
bool IsChecked(CWnd* page, int id);
void SetCheck(CWnd* page, int id, bool on);
// A GB text shown converted for display.
void SetItemTextGb(CWnd* page, int id, const char* gb);
// A combo box (or list box) filled with GB items, with the selection given (-1 none).
void FillComboGb(CWnd* page, int id, const char* const* items, int count, int select);
void FillListBoxGb(CWnd* page, int id, const char* const* items, int count, int select);
int ComboSel(CWnd* page, int id);
int ListBoxSel(CWnd* page, int id);
// The program's message box over the page.
int PageBox(CWnd* page, const char* gb, UINT style);
// Cuts a GB text to at most maxBytes bytes without splitting a double-byte character.
void CutGb(char* text, int maxBytes);
// Trims blanks (and tabs, CR, LF) at both ends in place.
void TrimInPlace(char* text);

class CListCtrl;
// The selected row of a report list (-1 none); selects a row (and scrolls it into view).
int SelectedRow(CListCtrl* list);
void SelectRow(CListCtrl* list, int row);
// A report list with full-row selection, no header and the columns (GB headings) given.
void SetupReportList(CListCtrl* list, const int* widths, int columns, DWORD extraExStyle = 0);
