// Registry and shell helpers (see registry.h): remembered login values, string values by path,
// browser-emulation keys, and desktop entries in place of shell links.
#include "app/util/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/settings/globalobjects.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"
#include "platform/sys/module.h"
#include "platform/sys/registry.h"

namespace {

// Keeps small per-user values in the registry and writes desktop entries to disk. Remembered
// values are protected on saving and unprotected on loading under the same name, which ends in
// g_strJcbName, so both sides must run with the same edition name. For desktop entries,
// GetDesktopFolder gives a folder ending in a backslash, a checked file name is appended,
// CreateShortcut writes the entry and NotifyShellChange touches its folder. Paths stay in
// backslash form until QelOsPath turns them for the system calls.
const char kRememberedKey[] = "Software\\Microsoft\\RWNode";
const char kEmulationKey[] =
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
const char kEmulationKeyRedirected[] =
    "Software\\Wow6432Node\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
    "FEATURE_BROWSER_EMULATION";
// Caps what loading hands out from either stored form. Saving does not cut, so a longer value
// comes back as its first 19 bytes.
constexpr int kLegacyMaxBytes = 19;

std::string RememberedName(const char* name) {
  return std::string(name ? name : "") + static_cast<const char*>(g_strJcbName);
}

// The value name is bound into the protection, so a value cannot be moved to another name.
DATA_BLOB NameEntropy(const std::string& valueName) {
  return DATA_BLOB{static_cast<DWORD>(valueName.size()),
                   reinterpret_cast<BYTE*>(const_cast<char*>(valueName.data()))};
}

BOOL StoreProtected(HKEY key, const std::string& valueName, const char* value) {
  // The text goes in without its terminator; CopyOut adds one again on loading.
  DATA_BLOB in{static_cast<DWORD>(std::strlen(value)),
               reinterpret_cast<BYTE*>(const_cast<char*>(value))};
  DATA_BLOB entropy = NameEntropy(valueName);
  DATA_BLOB out{};
  if (!CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, 0, &out)) return FALSE;
  LSTATUS rc = RegSetValueExA(key, valueName.c_str(), 0, REG_BINARY, out.pbData, out.cbData);
  QelFreeDataBlob(&out);
  return rc == ERROR_SUCCESS;
}

void CopyOut(char* out, int outSize, const char* text, size_t len) {
  // Room is the smaller of outSize - 1 and 19: with outSize 8, a 12-byte text gives 7 bytes and a
  // terminator at out[7]. The terminator is written even for size 0, so RegLoadShifted rejects
  // such sizes first.
  size_t max = static_cast<size_t>(outSize > 0 ? outSize - 1 : 0);
  if (max > static_cast<size_t>(kLegacyMaxBytes)) max = kLegacyMaxBytes;
  if (len > max) len = max;
  std::memcpy(out, text, len);
  out[len] = 0;
}

bool PlainFileName(const char* name) { return name && IsValidFileName(name); }

// Desktop-entry quoting of one Exec argument, then the escapes of a desktop-entry string value.
std::string ExecArgument(const std::string& arg) {
  // Two passes, because a reader undoes the string escapes first and the quoting second. A dollar
  // sign becomes \$ and then \\$, and a single backslash ends up as four.
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    // A lone percent sign would start a field code in Exec, so it is doubled.
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string out;
  for (char c : quoted) {
    if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

// Escapes backslashes only; CreateShortcut has already refused texts with line breaks.
std::string EntryString(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

// A line break inside a value would end its line and let the rest be read as another entry line.
bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An unset or relative HOME counts as no home folder.
  return home && *home == '/' ? home : "";
}

}  // namespace

BOOL RegSaveShifted(const char* name, const char* value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kRememberedKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE | KEY_WOW64_64KEY, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return FALSE;
  // A null value is stored as a protected empty text, not skipped.
  BOOL ok = StoreProtected(key, RememberedName(name), value ? value : "");
  RegCloseKey(key);
  return ok;
}

BOOL RegLoadShifted(const char* name, char* out, int outSize) {
  if (!out || outSize <= 0) return FALSE;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kRememberedKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) !=
      ERROR_SUCCESS)
    return FALSE;
  std::string valueName = RememberedName(name);
  DWORD type = 0, size = 0;
  BOOL filled = FALSE;
  // The first query only asks for the size, the second fetches the data into a buffer of that
  // size.
  if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    std::string data(size, '\0');
    if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &size) == ERROR_SUCCESS) {
      data.resize(size);
      if (type == REG_BINARY) {
        DATA_BLOB in{static_cast<DWORD>(data.size()), reinterpret_cast<BYTE*>(data.data())};
        DATA_BLOB entropy = NameEntropy(valueName);
        DATA_BLOB plain{};
        if (CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, 0, &plain)) {
          CopyOut(out, outSize, reinterpret_cast<const char*>(plain.pbData), plain.cbData);
          QelFreeDataBlob(&plain);
          filled = TRUE;
        }
      } else if (type == REG_SZ) {
        // The older form: each byte stored plus 1, at most 19 bytes.
        char text[kLegacyMaxBytes + 1] = {};
        size_t n = 0;
        // Stops at a zero byte, the end of the data or 19 bytes; stored "bcd" reads back as "abc".
        while (n < data.size() && n < static_cast<size_t>(kLegacyMaxBytes) && data[n]) {
          text[n] = static_cast<char>(data[n] - 1);
          ++n;
        }
        CopyOut(out, outSize, text, n);
        filled = TRUE;
        StoreProtected(key, valueName, text);
        std::memset(text, 0, sizeof text);
      }
    }
    std::memset(data.data(), 0, data.size());
  }
  RegCloseKey(key);
  return filled;
}

void ReadRegString(const char* keyPath, const char* valueName, CString& out) {
  // Emptied first, so every early return below leaves an empty result.
  out.Empty();
  if (!keyPath) return;
  HKEY root = nullptr;
  const char* rootName = nullptr;
  // The root may stand anywhere in the path: "Computer\HKEY_CURRENT_USER\Software\X" opens
  // "Software\X". HKEY_LOCAL_MACHINE is looked for first and wins if both occur.
  const char* at = std::strstr(keyPath, "HKEY_LOCAL_MACHINE");
  if (at) {
    root = HKEY_LOCAL_MACHINE;
    rootName = "HKEY_LOCAL_MACHINE";
  } else if ((at = std::strstr(keyPath, "HKEY_CURRENT_USER")) != nullptr) {
    root = HKEY_CURRENT_USER;
    rootName = "HKEY_CURRENT_USER";
  } else {
    return;
  }
  const char* sub = at + std::strlen(rootName);
  if (*sub) ++sub;   // the one separator
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, sub, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return;
  char buf[1024] = {};
  // One byte is held back for the terminator, since stored data need not end in one.
  DWORD size = sizeof buf - 1, type = 0;
  if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) ==
      ERROR_SUCCESS) {
    buf[size < sizeof buf ? size : sizeof buf - 1] = 0;
    out = buf;
  }
  RegCloseKey(key);
}

BOOL SetBrowserEmulation(BOOL redirected, const char* valueName, DWORD value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, redirected ? kEmulationKeyRedirected : kEmulationKey, 0,
                      nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return FALSE;
  // REG_DWORD data is little-endian; the shifts give that order on any host. For example, 11000
  // (0x2AF8) is stored as F8 2A 00 00.
  BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                   static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  LSTATUS rc = RegSetValueExA(key, valueName, 0, REG_DWORD, bytes, sizeof bytes);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

BOOL GetDesktopFolder(char* out, int size) {
  if (!out || size <= 0) return FALSE;
  out[0] = 0;
  std::string home = HomeFolder();
  if (home.empty()) return FALSE;
  // The default, kept when user-dirs.dirs cannot be opened or has no usable line.
  std::string desktop = home + "/Desktop";
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string dirs = (xdg && *xdg == '/' ? std::string(xdg) : home + "/.config") + "/user-dirs.dirs";
  if (FILE* f = std::fopen(dirs.c_str(), "r")) {
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
      std::string s(line);
      while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
      const std::string prefix = "XDG_DESKTOP_DIR=";
      if (s.compare(0, prefix.size(), prefix) != 0) continue;
      std::string v = s.substr(prefix.size());
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      // With home /home/u, a value of "$HOME/Schreibtisch" becomes /home/u/Schreibtisch.
      if (v.compare(0, 5, "$HOME") == 0) v = home + v.substr(5);
      // Relative values are ignored; of several usable lines the last one counts.
      if (!v.empty() && v.front() == '/') desktop = v;
    }
    std::fclose(f);
  }
  std::string system = QelSystemPath(desktop);
  if (system.empty() || system.back() != '\\') system += '\\';
  // Counts the terminator too; when the buffer is too small, out stays empty instead of holding a
  // cut path.
  if (system.size() + 1 > static_cast<size_t>(size)) return FALSE;
  std::memcpy(out, system.c_str(), system.size() + 1);
  return TRUE;
}

int CreateShortcut(const char* target, const char* shortcutPath) {
  if (!target || !*target || !shortcutPath || !*shortcutPath) return 0;
  std::string link(shortcutPath);
  // Compared without regard to case, so "Tool.LNK" also becomes "Tool.desktop".
  if (link.size() > 4 && strcasecmp(link.c_str() + link.size() - 4, ".lnk") == 0)
    link.replace(link.size() - 4, 4, ".desktop");
  std::string targetText(target);
  size_t cut = targetText.find_last_of('\\');
  std::string folderText = cut == std::string::npos ? std::string() : targetText.substr(0, cut);
  std::string exec = QelOsPath(target);
  std::string folder = folderText.empty() ? std::string() : QelOsPath(folderText.c_str());
  std::string osLink = QelOsPath(link.c_str());
  std::string base = link.substr(link.find_last_of('\\') == std::string::npos
                                     ? 0
                                     : link.find_last_of('\\') + 1);
  base = base.substr(0, base.size() - std::strlen(".desktop"));
  // Desktop entries are UTF-8, while the program's path text is GB.
  std::string name = QelToUtf8(base, CP_GB);
  // Checked before any file is made, so a refusal leaves nothing on disk.
  if (HasLineBreak(exec) || HasLineBreak(folder) || HasLineBreak(name) || name.empty()) return 0;

  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + EntryString(name) + "\n";
  text += "Exec=" + ExecArgument(exec) + "\n";
  if (!folder.empty()) text += "Path=" + EntryString(folder) + "\n";
  text += "Terminal=false\n";

  // The temporary file lies in the target folder, so the rename stays on one file system and
  // replaces an old entry in one step; a half-written entry never appears under the final name.
  std::string tmp = osLink + ".XXXXXX";
  std::string nameBuf = tmp;
  int fd = mkstemp(nameBuf.data());
  if (fd < 0) return 0;
  // A short write counts as failure.
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The call stands before "&& ok", so it runs even after an earlier failure; in the next line
  // this ensures the descriptor is closed. mkstemp creates the file for its owner alone, hence the
  // wider mode.
  ok = fchmod(fd, 0755) == 0 && ok;
  ok = close(fd) == 0 && ok;
  if (ok && rename(nameBuf.c_str(), osLink.c_str()) != 0) ok = false;
  if (!ok) unlink(nameBuf.c_str());
  return ok ? 1 : 0;
}

void DeleteDesktopShortcut(const char* name) {
  // The name is pasted into a path, so it is checked before anything is deleted.
  if (!PlainFileName(name)) return;
  char desktop[MAX_PATH * 2], path[MAX_PATH * 3];
  if (!GetDesktopFolder(desktop, sizeof desktop)) return;
  // No separator is needed, as the desktop folder already ends in a backslash.
  std::snprintf(path, sizeof path, "%s%s.desktop", desktop, name);
  DeleteFileA(path);
}

int MakeDesktopShortcutToProgram(const char* name) {
  if (!PlainFileName(name)) return 0;
  char desktop[MAX_PATH * 2], path[MAX_PATH * 3], exe[MAX_PATH * 2] = {};
  if (!GetDesktopFolder(desktop, sizeof desktop)) return 0;
  DWORD n = GetModuleFileNameA(nullptr, exe, sizeof exe);
  // A result that fills the buffer may be a cut path, so it is refused like a failure.
  if (n == 0 || n >= sizeof exe) return 0;
  std::snprintf(path, sizeof path, "%s%s.desktop", desktop, name);
  if (!CreateShortcut(exe, path)) return 0;
  NotifyShellChange(SHCNE_CREATE, path);
  return 1;
}

void NotifyShellChange(LONG event, const char* path) {
  if (!path) return;
  std::string text(path);
  size_t cut = text.find_last_of('\\');
  // Without a backslash there is no folder to touch.
  if (cut == std::string::npos) return;
  std::string folder = QelOsPath(text.substr(0, cut).c_str());
  // Null times set access and modification time to now; a failure is ignored.
  utimensat(AT_FDCWD, folder.c_str(), nullptr, 0);
}
