// What the grids' exports share: the CR LF line ends of the text form, its failure message; the
// picture form is the export dialog's (toolkit/exportdlg.h).
#pragma once

#include <string>

#include "platform/win/wintypes.h"
#include "toolkit/exportdlg.h"

class CWnd;

// The closing line of every text export, after the rows.
constexpr const char* kExportClosingLine = "数据来源:QelW\n";

// The lines as the painters write them ("\n") with CR LF line ends, as they go to disk.
std::string ToCrLf(const char* data, size_t size);
// "文件创建错误!\n" and the system's reason for the error number, a warning over owner.
void ShowCreateError(HWND owner, int error);
