// LoadUserShortcuts and SaveUserShortcuts: "text,market,code" lines ended by CR LF; short lines
// are skipped, a later line of the same text wins, codes keep 8 characters.
#include "units/shortcutfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/appdirs.h"
#include "platform/sys/files.h"
#include "platform/win/winbase.h"

std::map<std::string, UserShortcut> UserShortcuts;

std::string UserShortcutFile() { return std::string(g_UserDir) + "shortcut.dat"; }

namespace {

// The fields of a line split at ",", "|", CR and LF, at most four.
std::vector<std::string> SplitFields(const char* line) {
  std::vector<std::string> out;
  std::string cur;
  bool inField = false;
  for (const char* p = line; *p && out.size() < 4; ++p) {
    if (std::strchr(",|\r\n", *p)) {
      if (inField) out.push_back(cur);
      cur.clear();
      inField = false;
    } else {
      cur += *p;
      inField = true;
    }
  }
  if (inField && out.size() < 4) out.push_back(cur);
  return out;
}

}  // namespace

void LoadUserShortcuts(const char* file) {
  const std::string path = file ? file : UserShortcutFile();
  FILE* f = std::fopen(QelOsPath(path.c_str()).c_str(), "rb");
  if (!f) return;
  UserShortcuts.clear();
  char line[256];
  while (std::fgets(line, 255, f)) {
    size_t n = std::strlen(line);
    // A line longer than the buffer: its rest is read and dropped with it.
    const bool cut = n > 0 && line[n - 1] != '\n' && !std::feof(f);
    if (cut) {
      int c;
      while ((c = std::fgetc(f)) != EOF && c != '\n') {}
    }
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
    if (n <= 4) continue;
    const std::vector<std::string> fld = SplitFields(line);
    if (fld.size() < 3 || fld[0].empty()) continue;
    UserShortcut s;
    s.market = static_cast<BYTE>(std::atoi(fld[1].c_str()));
    std::strncpy(s.code, fld[2].c_str(), 8);
    UserShortcuts[fld[0]] = s;
  }
  std::fclose(f);
}

BOOL SaveUserShortcuts(const char* file) {
  const std::string path = file ? file : UserShortcutFile();
  const std::string temp = path + ".new";
  FILE* f = std::fopen(QelOsPath(temp.c_str()).c_str(), "wb");
  if (!f) return FALSE;
  bool ok = true;
  for (const auto& [text, s] : UserShortcuts)
    if (std::fprintf(f, "%s,%d,%s\r\n", text.c_str(), s.market, s.code) < 0) ok = false;
  if (std::fclose(f) != 0) ok = false;
  if (!ok || !MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(temp.c_str());
    return FALSE;
  }
  return TRUE;
}
