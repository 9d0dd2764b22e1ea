// The help launcher and the choice of the cloud host address (see helplaunch.h).
#include "info/helplaunch.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/editions.h"
#include "commdlg/fasthostdlg.h"
#include "comm/hostlist.h"
#include "info/shellopen.h"
#include "platform/sys/files.h"
#include "platform/win/winbase.h"

// Opens the user help from the first source that is available and settles which cloud host address
// the program uses. The address is kept in this global buffer, where an empty text means that it
// has not been taken yet.
char g_szCloudTpAddress[256];

namespace {
constexpr char kHelpDownloadProgram[] = "Fenmorra.exe";
constexpr char kWebScheme[] = "http://";
}  // namespace

void OpenUserHelp() {
  char path[MAX_PATH * 2];
  // g_szHelpFile only switches this branch on; its text is not used. If the program file is
  // absent, the choice moves on to the web address.
  if (g_szHelpFile[0]) {
    std::snprintf(path, sizeof path, "%s%s", g_ProgramDir, kHelpDownloadProgram);
    if (QelFileExists(path)) {
      RunExternProgram(path, nullptr, "", 0);
      return;
    }
  }
  if (g_szHelpURL[0]) {
    char url[sizeof g_szHelpURL + sizeof kWebScheme];
    std::snprintf(url, sizeof url, "%s%s", kWebScheme, g_szHelpURL);
    ShellOpenURL(nullptr, "open", url, SW_SHOWNORMAL);
    return;
  }
  std::snprintf(path, sizeof path, "%sqelw.pdf", g_ProgramDir);
  // The chm is the last resort, and its presence is not checked before opening.
  if (!QelFileExists(path)) std::snprintf(path, sizeof path, "%sqelw.chm", g_ProgramDir);
  ShellOpenURL(nullptr, nullptr, path, SW_SHOWNORMAL);
}

void GetCloudTpAddress() {
  if (g_szCloudTpAddress[0]) return;
  std::snprintf(g_szCloudTpAddress, sizeof g_szCloudTpAddress, "%s", g_QelCloudAddress_TP);
  // A single address is used as it stands; a list with ";" goes to the dialog, which supplies the
  // one chosen.
  if (!std::strchr(g_szCloudTpAddress, ';')) return;
  CFastHostDlg dlg("正在请求数据...", g_szCloudTpAddress);
  if (dlg.DoModal() == IDOK && !dlg.GetChosen().empty())
    std::snprintf(g_szCloudTpAddress, sizeof g_szCloudTpAddress, "%s", dlg.GetChosen().c_str());
}
