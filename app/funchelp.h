// The function help texts of ihelp.dat (program folder), one section a function under a
// "#FUNC_<name>" header, and the help-text dialog 11036 that shows one.
#pragma once

#include <string>

#include "platform/ctl/dialog.h"
#include "platform/win/wintypes.h"

// The section of `name` in the file: the lines after the first header that begins with
// "#FUNC_" + name (without regard to case) up to the next header or a "##" line, after a CR LF.
// FALSE when the file or the section is missing.
BOOL ReadHelpSection(const char* path, const char* name, std::string* body);
// The section in the help dialog under the caption title + " 帮助说明"; 1 when shown.
int ShowFuncHelp(const char* name, const char* title);

BOOL HasGridHelp(int gridType, int kind);
int ShowGridHelp(int gridType, int kind);
BOOL HasListHelp(int listType);
int ShowListHelp(int listType);
BOOL HasIndicatorHelp(int n);
int ShowIndicatorHelp(int n);

// The section and title of a help case; null when the case has none.
struct HelpKey {
  const char* section;
  const char* title;
};
const HelpKey* GridHelpKey(int gridType, int kind);
const HelpKey* ListHelpKey(int listType);
const HelpKey* IndicatorHelpKey(int n);

class CHelpTextDlg : public CDialog {
 public:
  enum { IDD = 11036 };
  static constexpr int kIdcText = 1996;
  CHelpTextDlg(const char* caption, const char* body, CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;

 private:
  std::string m_caption, m_body;   // GB
};
