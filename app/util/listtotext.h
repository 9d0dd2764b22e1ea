// ListCtrl2Txt: a report list written as a text file, the column titles and then every row.
#pragma once

#include "platform/win/wintypes.h"

class CListCtrl;

// Tab-separated fields, CR LF line ends, GB-coded (the list shows Big5). Nonzero when written.
BOOL ListCtrl2Txt(CListCtrl* list, const char* path);

class CWnd;
// The export of a list: a save dialog for a .txt file, ListCtrl2Txt, and the file opened with the
// shell ("\"path\""), after asking `askOpen` (GB; null: without asking). FALSE when nothing was
// written.
BOOL ExportListAsText(CWnd* owner, CListCtrl* list, const char* askOpen);
