// UserShortcuts and shortcut.dat: the text file read line by line, fields split at ",", "|" and
// line ends, and written back in key order.
#include "app/options/usershortcuts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/appdirs.h"
#include "app/util/gbfile.h"
#include "extlibs/umbrel/umbrel.h"

std::map<std::string, UserShortcut> UserShortcuts;

namespace {
void ShortcutFile(char* out, size_t size) { std::snprintf(out, size, "%sshortcut.dat", g_UserDir); }
}  // namespace

// A line "abc,1,600000" becomes the key "abc" with market 1 and code "600000". The map is cleared
// once the file is open, so a failed open keeps the entries.
void LoadUserShortcuts() {
  char path[MAX_PATH + 16];
  ShortcutFile(path, sizeof path);
  FILE* f = GbFileOpen(path, "rb");
  if (!f) return;
  UserShortcuts.clear();
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    line[strcspn(line, "\r\n")] = 0;
    if (std::strlen(line) <= 4) continue;
    char* fields[4] = {};
    // Needs text, market and code; a line with fewer fields or an empty text is skipped.
    if (GetCmdLine(line, fields, 4, ",|\r\n") < 3 || !fields[0][0]) continue;
    UserShortcut v{};
    v.market = static_cast<BYTE>(std::atoi(fields[1]));
    // Cuts a longer code to 8 characters, leaving room for the terminator.
    std::snprintf(v.code, sizeof v.code, "%.8s", fields[2]);
    UserShortcuts[fields[0]] = v;
  }
  std::fclose(f);
}

// Writes the fields in the order LoadUserShortcuts splits them; change both together.
void SaveUserShortcuts() {
  char path[MAX_PATH + 16];
  ShortcutFile(path, sizeof path);
  FILE* f = GbFileOpen(path, "wb");
  if (!f) return;
  for (const auto& [text, v] : UserShortcuts)
    std::fprintf(f, "%s,%d,%s\r\n", text.c_str(), static_cast<int>(v.market), v.code);
  std::fclose(f);
}
