// The information items of the internal command links: columns of the information-centre views,
// a security's information mine, item contents, rolling and top information.
#pragma once

#include <functional>

#include "platform/win/winuser.h"
#include "platform/win/wintypes.h"

struct InfoTitleRec;

// Message to the information-centre views: (sub-column + column * 100, item).
constexpr UINT kMsgInfoColumn = WM_USER + 5379;   // 6403

// Gets or opens the named view and posts it the message; FALSE when there is no such view. The
// frame installs it (and prepares the side pane before the information centre opens).
using InfoViewPoster = std::function<BOOL(const char* view, UINT msg, WPARAM, LPARAM)>;
void SetInfoViewPoster(InfoViewPoster poster);

// The numbers at "_" after the first field: fields[0] is field 2 of the text. The count read
// (at most max); a field that is not a number counts as 0.
int SplitInfoFields(const char* text, int* fields, int max);

// "info_<sub>_<column>_<item>": refused with "不支持此资讯栏目!" when the library's meta items are
// loaded and lack the column; else 6403 to the "Cjzx" view. TRUE when posted.
BOOL OpenInfoColumn(HWND owner, const char* command);
// 6403 (n) to the "Cjzx2" view. TRUE when posted.
BOOL OpenInfoColumn2(int n);
// "gpmeta_<kind>_<row>": the item of row `row` of the security's information-mine titles of kind
// 0..8 (function 977). TRUE when shown.
BOOL ShowGpMetaInfo(const char* command);
// The URL-encoded title fields at "|": fields 1 to 5 and 9 make the title record shown
// (function 976). TRUE when shown.
BOOL ShowInfoContent(const char* text);
// Parses the content text into the title record; FALSE when it has fewer than nine fields.
BOOL ParseInfoContent(const char* text, InfoTitleRec* out);
// "<row>" or "<group>_<row>" of the rolling titles (function 976). TRUE when shown.
BOOL ShowRollInfo(const char* text);
// "topinfo_<group>_<row>": group 0..8 of the top information (function 976). TRUE when shown.
BOOL ShowTopInfo(const char* command);
