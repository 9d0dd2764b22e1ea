// Opening files and addresses with the shell, and starting outside programs.
#include "info/shellopen.h"

#include <cstring>
#include <string>
#include <strings.h>

#include "info/openers/urlopen.h"
#include "platform/sys/process.h"

namespace {
// Files, addresses and programs are handed to ShellExecuteA, whose result counts as success above
// 32. An address that fails with the caller's verb gets a second try with "open", while programs
// get one try after the internal command links are sorted out.
bool IsWebAddress(LPCSTR s) {
  return strncasecmp(s, "http://", 7) == 0 || strncasecmp(s, "https://", 8) == 0 ||
         strncasecmp(s, "www.", 4) == 0;
}
}  // namespace

BOOL ShellOpenURL(HWND owner, LPCSTR verb, LPCSTR file, int showCmd) {
  if (!file || !file[0]) return FALSE;
  // An exported file's path comes in double quotes.
  std::string unquoted;
  const size_t n = std::strlen(file);
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (n >= 2 && file[0] == '"' && file[n - 1] == '"') {
    unquoted.assign(file + 1, n - 2);
    if (unquoted.empty()) return FALSE;
    file = unquoted.c_str();
  }
  HINSTANCE r = ShellExecuteA(owner, verb, file, nullptr, nullptr, showCmd);
  if (reinterpret_cast<INT_PTR>(r) > 32) return TRUE;
  if (!IsWebAddress(file)) return FALSE;
  std::string url = strncasecmp(file, "www.", 4) == 0 ? std::string("http://") + file : file;
  r = ShellExecuteA(owner, "open", url.c_str(), nullptr, nullptr, showCmd);
  return reinterpret_cast<INT_PTR>(r) > 32;
}

BOOL RunExternProgram(LPCSTR path, LPCSTR folder, LPCSTR args, int flag) {
  if (!path || !path[0]) return FALSE;
  if (RunInnerUrl(path)) return TRUE;
  std::string dir;
  if (folder && folder[0]) {
    dir = folder;
  } else {
    const char* cut = std::strrchr(path, '\\');
    const char* slash = std::strrchr(path, '/');
    // The later separator wins, so mixed paths work: "C:\a/b.exe" gives "C:\a/".
    if (slash > cut) cut = slash;
    // The separator is kept: "C:\b.exe" gives "C:\", whereas "C:" would mean the drive's current
    // folder.
    if (cut) dir.assign(path, cut + 1);
  }
  HINSTANCE r = ShellExecuteA(nullptr, "open", path, args && args[0] ? args : nullptr,
                              dir.empty() ? nullptr : dir.c_str(), SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(r) > 32;
}
