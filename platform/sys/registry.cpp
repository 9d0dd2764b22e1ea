// The registry store on "registry.dat" of the registry folder, and the per-user data protection.
// File: text lines, "[ROOT\path]" opens a key, "name=type:hex" is a value of it.
#include "platform/sys/registry.h"

#include <fcntl.h>
#include <nettle/gcm.h>
#include <nettle/memops.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/files.h"

// Format of registry.dat, one entry a line, "\n" line ends:
//   [HKCU\Software\Vendor]        a key (the root by its short name); "[~<hex>]" when the path
//                                 holds "]" or starts with "~"
//   Name=4:b8220000               a value: type number, ":", the bytes in hexadecimal
//   ~<hex>=1:...                  a name that is empty or holds bytes a plain name cannot
// Lines starting with ";" are comments. The file is rewritten whole (temporary file and rename).

namespace {

// Registry calls turn a handle and sub-key into a full path, bring the in-memory map up to date
// with the file, then search or change it; a change to the map is written out before the call
// reports success. One mutex guards the folder, the map and the handle set, and the store helpers
// rely on their caller holding it. The data protection half shares none of this state: it loads or
// creates a per-user key under its own mutex and seals bytes into a blob that is authenticated
// before its contents are handed back.
struct RegValue {
  std::string name;
  DWORD type = REG_NONE;
  std::string data;
};

struct RegKeyData {
  std::string path;                 // as first created, e.g. "HKCU\Software\Vendor"
  std::vector<RegValue> values;
};

// An open key: the full path of the key it names.
struct RegHandle {
  // A path rather than a pointer into g_keys, because Refresh may clear and rebuild the map while
  // handles are open. A handle whose key has been deleted stays closable: queries on it find no
  // key, and setting a value creates the key again.
  std::string path;
};

constexpr const char* kStoreFile = "registry.dat";

// Held for the whole of each call that uses the store, so a RegKeyData pointer from FindKey stays
// valid until that call returns.
std::mutex g_mutex;
std::string g_folder;               // OS path with "/", empty while unset
// The sorted order matters as well as the lookup: HasChild finds sub-keys by their common prefix.
std::map<std::string, RegKeyData> g_keys;   // by lower-cased path
std::set<RegHandle*> g_handles;
// Identity of the file that g_keys mirrors; it has meaning only while g_loaded is true.
struct stat g_loadedStat {};
bool g_loaded = false;

// Folds A to Z and leaves other bytes alone, whatever the locale. The result is for comparing and
// for map keys; the spelling first given is stored separately.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Accepts both letter cases. An odd length fails before out is touched, but a bad digit fails
// after out has been cleared and partly filled, so callers drop the result on false.
bool Unhex(std::string_view hex, std::string& out) {
  if (hex.size() % 2) return false;
  out.clear();
  auto val = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < hex.size(); i += 2) {
    int h = val(hex[i]), l = val(hex[i + 1]);
    if (h < 0 || l < 0) return false;
    // For "b8" the digits are 11 and 8, giving 11 * 16 + 8 = 184, the byte 0xB8.
    out += static_cast<char>(h * 16 + l);
  }
  return true;
}

// True when ParseStore would read the name back unchanged. A leading "~", ";" or "[" would be
// taken for a hex name, a comment or a key, and "=" would move the split between name and type. A
// ":" is fine, since the parser looks for it after the "=".
bool PlainName(std::string_view name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.front() == '~' ||
      name.front() == ';' || name.front() == '[')
    return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == '=' || c == 0x7F) return false;
  return true;
}

bool PlainPath(std::string_view path) {
  if (path.empty() || path.front() == '~') return false;
  for (unsigned char c : path)
    if (c < 0x20 || c == ']' || c == 0x7F) return false;
  return true;
}

std::string StorePath() { return g_folder + kStoreFile; }

// Save swaps in a new file by rename, so device and inode help to show a replacement even where
// size and time agree.
bool SameStat(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Rebuilds g_keys from the text. A line that doesn't parse is skipped and the rest is still read.
// "Name=4:b8220000" splits at the first "=" and the first ":" after it into the name "Name", type
// 4 and four bytes.
void ParseStore(const std::string& text) {
  g_keys.clear();
  RegKeyData* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // Dropped before the header is checked, so that values below a malformed header are ignored
      // instead of landing in the key before it.
      current = nullptr;
      if (line.back() != ']') continue;
      std::string path = line.substr(1, line.size() - 2);
      if (!path.empty() && path[0] == '~' && !Unhex(std::string_view(path).substr(1), path)) continue;
      if (path.empty()) continue;
      RegKeyData& key = g_keys[Lower(path)];
      // A path that appears twice, in whatever case, merges into one key and keeps its first
      // spelling.
      if (key.path.empty()) key.path = path;
      current = &key;
      continue;
    }
    if (!current) continue;
    size_t eq = line.find('=');
    // Without "=" this stays npos, so one test covers both missing separators.
    size_t colon = eq == std::string::npos ? eq : line.find(':', eq);
    if (colon == std::string::npos) continue;
    RegValue v;
    v.name = line.substr(0, eq);
    if (!v.name.empty() && v.name[0] == '~' && !Unhex(std::string_view(v.name).substr(1), v.name))
      continue;
    char* stop = nullptr;
    std::string typeText = line.substr(eq + 1, colon - eq - 1);
    unsigned long type = std::strtoul(typeText.c_str(), &stop, 10);
    // The whole text between "=" and ":" has to be a number: "4x" leaves stop on the "x" and the
    // line is skipped.
    if (typeText.empty() || *stop) continue;
    if (!Unhex(std::string_view(line).substr(colon + 1), v.data)) continue;
    v.type = static_cast<DWORD>(type);
    std::string lname = Lower(v.name);
    // For a name repeated within a key the last line wins, in the position of the first, so names
    // stay unique without regard to ASCII case.
    bool replaced = false;
    for (RegValue& old : current->values)
      if (Lower(old.name) == lname) {
        old = v;
        replaced = true;
      }
    if (!replaced) current->values.push_back(std::move(v));
  }
}

// Brings the store in memory up to date with the file. False while no folder is set.
bool Refresh() {
  if (g_folder.empty()) return false;
  struct stat st {};
  std::string path = StorePath();
  // No readable file status counts as an empty store, not as a failure. That lets the first write
  // create the file.
  if (stat(path.c_str(), &st) != 0) {
    g_keys.clear();
    g_loaded = false;
    return true;
  }
  // An unchanged file costs one stat() call; a change made by another process shows up here and
  // leads to a new parse.
  if (g_loaded && SameStat(st, g_loadedStat)) return true;
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  ParseStore(text);
  // This is the status taken before reading. If the file is replaced in between, the next call
  // sees a difference and reads again.
  g_loadedStat = st;
  g_loaded = true;
  return true;
}

// Writes the whole map to a temporary file beside the store and renames it into place, so a reader
// sees either the old content or the new. On false the map may be ahead of the file, which is why
// callers clear g_loaded to force a reread.
bool Save() {
  std::string text = "; QelW registry store\n";
  for (const auto& [lower, key] : g_keys) {
    text += '[';
    text += PlainPath(key.path) ? key.path : "~" + Hex(key.path);
    text += "]\n";
    for (const RegValue& v : key.values) {
      text += PlainName(v.name) ? v.name : "~" + Hex(v.name);
      text += '=';
      text += std::to_string(v.type);
      text += ':';
      text += Hex(v.data);
      text += '\n';
    }
  }
  std::string path = StorePath();
  std::string tmp = path + ".XXXXXX";
  // mkstemp replaces the X characters in place, so it needs a writable buffer ending in zero.
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back(0);
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  fchmod(fd, 0600);
  bool ok = true;
  size_t done = 0;
  // write() may take fewer bytes than asked or be interrupted by a signal; done records how far
  // the text has got.
  while (ok && done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // The data is flushed before the rename, so the new name isn't given to content that failed to
  // reach the disk.
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(name.data(), path.c_str()) != 0) ok = false;
  if (!ok) {
    unlink(name.data());
    return false;
  }
  // Records the file just written as the loaded one, which spares the next Refresh from parsing
  // what the map already holds.
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    g_loadedStat = st;
    g_loaded = true;
  }
  return true;
}

const char* RootName(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return "HKCR";
  if (key == HKEY_CURRENT_USER) return "HKCU";
  if (key == HKEY_LOCAL_MACHINE) return "HKLM";
  if (key == HKEY_USERS) return "HKU";
  return nullptr;
}

// The full path that key + subKey names, or false for an unknown handle or a bad sub-key.
bool ResolvePath(HKEY key, LPCSTR subKey, std::string& out) {
  if (const char* root = RootName(key)) {
    out = root;
  } else {
    auto* h = reinterpret_cast<RegHandle*>(key);
    // The value is looked up in the set before it is dereferenced, so an unknown or closed handle
    // is refused without touching its memory.
    if (!g_handles.count(h)) return false;
    out = h->path;
  }
  if (subKey && *subKey) {
    // Trailing backslashes are dropped: HKEY_CURRENT_USER with "Software\Vendor\" gives
    // "HKCU\Software\Vendor". A leading or doubled backslash would make an empty level and is
    // refused, as is a sub-key of nothing but backslashes.
    std::string sub(subKey);
    while (!sub.empty() && sub.back() == '\\') sub.pop_back();
    if (sub.empty() || sub.front() == '\\' || sub.find("\\\\") != std::string::npos) return false;
    out += '\\';
    out += sub;
  }
  return true;
}

// A stored key lies below the lower-cased path.
bool HasChild(const std::string& lower) {
  // The added backslash keeps "hkcu\soft" from matching "hkcu\software". Paths sharing a prefix
  // are neighbours in the map, so the first entry not below the prefix settles the question.
  std::string prefix = lower + "\\";
  auto it = g_keys.lower_bound(prefix);
  return it != g_keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

// A key may exist without an entry of its own: storing "HKCU\A\B" alone makes "HKCU\A" exist too.
// Roots exist even in an empty store.
bool KeyExists(const std::string& path) {
  std::string lower = Lower(path);
  if (lower.find('\\') == std::string::npos) return true;   // a root
  if (g_keys.count(lower)) return true;
  return HasChild(lower);
}

// The handle is owned by the set until RegCloseKey erases and deletes it.
HKEY NewHandle(const std::string& path) {
  auto* h = new RegHandle{path};
  g_handles.insert(h);
  return reinterpret_cast<HKEY>(h);
}

// The stored key of a path, created in memory when asked.
RegKeyData* FindKey(const std::string& path, bool create) {
  std::string lower = Lower(path);
  auto it = g_keys.find(lower);
  if (it != g_keys.end()) return &it->second;
  if (!create) return nullptr;
  RegKeyData& key = g_keys[lower];
  key.path = path;
  return &key;
}

}  // namespace

// Changing the folder discards the loaded store but not the open handles; their paths then refer
// to the store in the new folder. A null or empty folder unsets it.
void QelSetRegistryFolder(LPCSTR folder) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_keys.clear();
  g_loaded = false;
  if (!folder || !*folder) {
    g_folder.clear();
    return;
  }
  g_folder = QelOsPath(folder);
  if (g_folder.empty() || g_folder.back() != '/') g_folder += '/';
}

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string path;
  if (!ResolvePath(key, subKey, path)) return ERROR_INVALID_HANDLE;
  if (!Refresh()) return ERROR_FILE_NOT_FOUND;
  if (!KeyExists(path)) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(path);
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM,
                        LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string path;
  if (!ResolvePath(key, subKey, path)) return ERROR_INVALID_HANDLE;
  if (!Refresh()) return ERROR_ACCESS_DENIED;
  bool existed = KeyExists(path);
  // A key that exists merely through its sub-keys gets an entry of its own here, yet is still
  // reported as opened, because existed was taken beforehand. A root is not written.
  if (!existed || !FindKey(path, false)) {
    if (path.find('\\') != std::string::npos) {
      FindKey(path, true);
      if (!Save()) {
        // The map now holds a key the file lacks; clearing the flag makes the next call reread the
        // file.
        g_loaded = false;
        return ERROR_ACCESS_DENIED;
      }
    }
  }
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = NewHandle(path);
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                         LPDWORD size) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string path;
  if (!ResolvePath(key, nullptr, path)) return ERROR_INVALID_HANDLE;
  if (!Refresh()) return ERROR_FILE_NOT_FOUND;
  RegKeyData* k = FindKey(path, false);
  if (!k) return ERROR_FILE_NOT_FOUND;
  std::string lname = Lower(name ? name : "");
  for (const RegValue& v : k->values) {
    if (Lower(v.name) != lname) continue;
    // Set before the buffer is checked, so the caller learns the type even when the answer is
    // ERROR_MORE_DATA.
    if (type) *type = v.type;
    DWORD needed = static_cast<DWORD>(v.data.size());
    if (data) {
      if (!size) return ERROR_INVALID_PARAMETER;
      // For a four-byte value and a two-byte buffer, nothing is copied and *size becomes 4, so the
      // caller can retry with enough room.
      if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
      }
      std::memcpy(data, v.data.data(), needed);
    }
    if (size) *size = needed;
    return ERROR_SUCCESS;
  }
  return ERROR_FILE_NOT_FOUND;
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (!data && size) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string path;
  if (!ResolvePath(key, nullptr, path)) return ERROR_INVALID_HANDLE;
  if (!Refresh()) return ERROR_ACCESS_DENIED;
  // Creates the entry when the key is a root, is implied by its sub-keys or was deleted while this
  // handle was open.
  RegKeyData* k = FindKey(path, true);
  RegValue v{name ? name : "", type, std::string(reinterpret_cast<const char*>(data), size)};
  std::string lname = Lower(v.name);
  bool replaced = false;
  for (RegValue& old : k->values)
    if (Lower(old.name) == lname) {
      // The name isn't replaced, so a value keeps the spelling it was first set with.
      old.type = v.type;
      old.data = v.data;
      replaced = true;
    }
  if (!replaced) k->values.push_back(std::move(v));
  if (!Save()) {
    g_loaded = false;   // the file still holds the old state; reread it next time
    return ERROR_ACCESS_DENIED;
  }
  return ERROR_SUCCESS;
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string path;
  if (!ResolvePath(key, nullptr, path)) return ERROR_INVALID_HANDLE;
  if (!Refresh()) return ERROR_FILE_NOT_FOUND;
  RegKeyData* k = FindKey(path, false);
  if (!k) return ERROR_FILE_NOT_FOUND;
  std::string lname = Lower(name ? name : "");
  for (auto it = k->values.begin(); it != k->values.end(); ++it) {
    if (Lower(it->name) != lname) continue;
    // The erase invalidates the iterator, so every path from here returns instead of continuing
    // the loop.
    k->values.erase(it);
    if (!Save()) {
      g_loaded = false;
      return ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
  }
  return ERROR_FILE_NOT_FOUND;
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string path;
  if (!ResolvePath(key, subKey, path)) return ERROR_INVALID_HANDLE;
  // With no backslash the path is a bare root, which can't be deleted.
  if (path.find('\\') == std::string::npos) return ERROR_ACCESS_DENIED;
  if (!Refresh()) return ERROR_FILE_NOT_FOUND;
  if (!KeyExists(path)) return ERROR_FILE_NOT_FOUND;
  std::string lower = Lower(path);
  if (HasChild(lower)) return ERROR_ACCESS_DENIED;
  if (g_keys.erase(lower) == 0) return ERROR_SUCCESS;   // only implied by a child: nothing stored
  if (!Save()) {
    g_loaded = false;
    return ERROR_ACCESS_DENIED;
  }
  return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
  // Roots are fixed constants, not allocated handles, so closing one does nothing and needs no
  // lock.
  if (RootName(key)) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto* h = reinterpret_cast<RegHandle*>(key);
  // Removal from the set proves the handle was open, so the delete below acts on an object made by
  // NewHandle.
  if (!g_handles.erase(h)) return ERROR_INVALID_HANDLE;
  delete h;
  return ERROR_SUCCESS;
}

// ---- Per-user data protection -----------------------------------------------------------------

namespace {

// Starts each blob and is also part of the authenticated data. Changing it makes existing blobs
// unreadable.
constexpr char kBlobMagic[4] = {'Q', 'P', 'D', '1'};
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = GCM_DIGEST_SIZE;

std::mutex g_keyMutex;
// The file g_key came from.
std::string g_keyPath;
unsigned char g_key[kKeySize];
bool g_haveKey = false;

// Takes XDG_CONFIG_HOME only when it is an absolute path, then HOME, then the home folder in the
// user database. An empty result means no place was found, and UserKey fails.
std::string ConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/qelw";
  const char* home = std::getenv("HOME");
  std::string h = home && *home ? home : "";
  if (h.empty())
    if (struct passwd* pw = getpwuid(geteuid())) h = pw->pw_dir;
  if (h.empty()) return "";
  return h + "/.config/qelw";
}

// Creates each level in turn: for "/home/u/.config/qelw" it tries "/home", "/home/u",
// "/home/u/.config" and then the whole path, on the round where find returns npos. Levels already
// there are accepted.
bool MakeFolders(const std::string& folder) {
  std::string partial;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = folder.find('/', pos + 1);
    partial = folder.substr(0, pos);
    if (partial.empty()) continue;
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  // An existing last level passed the loop unseen, so it must still prove to be a folder owned by
  // the effective user; group and other access is then removed.
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
    return false;
  if (st.st_mode & 077) chmod(folder.c_str(), 0700);
  return true;
}

bool ReadKeyFile(const std::string& path, unsigned char* key) {
  // O_NOFOLLOW refuses a symbolic link as the key file. The checks below use the open descriptor,
  // so they describe the same file that is read.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            st.st_size == static_cast<off_t>(kKeySize);
  if (ok && (st.st_mode & 077)) fchmod(fd, 0600);
  ok = ok && read(fd, key, kKeySize) == static_cast<ssize_t>(kKeySize);
  close(fd);
  return ok;
}

// Fills a temporary file completely before giving it the final name, so another process can't read
// a partial key. False also covers losing the race to create it; key then holds random bytes that
// are not in the file.
bool CreateKeyFile(const std::string& path, unsigned char* key) {
  if (getrandom(key, kKeySize, 0) != static_cast<ssize_t>(kKeySize)) return false;
  std::string tmp = path + ".XXXXXX";
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back(0);
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  fchmod(fd, 0600);
  bool ok = write(fd, key, kKeySize) == static_cast<ssize_t>(kKeySize) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  // link() fails when another process made the key first; that key is then the one to use.
  if (ok && link(name.data(), path.c_str()) != 0) ok = false;
  // Removes the temporary name in either case; after a successful link() the content lives on
  // under the final name.
  unlink(name.data());
  return ok;
}

bool UserKey(unsigned char* key) {
  std::lock_guard<std::mutex> lock(g_keyMutex);
  std::string folder = ConfigFolder();
  if (folder.empty()) return false;
  std::string path = folder + "/protect.key";
  // The path is worked out on each call, so a changed XDG_CONFIG_HOME or HOME leads to another key
  // file and not to the cached key.
  if (g_haveKey && path == g_keyPath) {
    std::memcpy(key, g_key, kKeySize);
    return true;
  }
  if (!MakeFolders(folder)) return false;
  if (!ReadKeyFile(path, g_key)) {
    // The second read picks up a key that another process created meanwhile. When a file exists
    // but ReadKeyFile refuses it, link() won't replace it, so the call fails and the file stays as
    // it was.
    if (!CreateKeyFile(path, g_key) && !ReadKeyFile(path, g_key)) {
      std::memset(g_key, 0, kKeySize);
      return false;
    }
  }
  g_keyPath = path;
  g_haveKey = true;
  std::memcpy(key, g_key, kKeySize);
  return true;
}

// The associated data, given in one call: the magic, then the entropy.
void SetAad(gcm_aes256_ctx* ctx, const DATA_BLOB* entropy) {
  // Joined into one buffer because nettle allows a length that isn't a whole number of blocks only
  // in the last update call, and the magic is four bytes. No entropy and empty entropy give the
  // same data.
  std::string aad(kBlobMagic, sizeof kBlobMagic);
  if (entropy && entropy->cbData && entropy->pbData)
    aad.append(reinterpret_cast<const char*>(entropy->pbData), entropy->cbData);
  gcm_aes256_update(ctx, aad.size(), reinterpret_cast<const uint8_t*>(aad.data()));
}

}  // namespace

BOOL CryptProtectData(const DATA_BLOB* in, LPCWSTR, const DATA_BLOB* entropy, void*, void*,
                      DWORD, DATA_BLOB* out) {
  if (!in || !out || (in->cbData && !in->pbData)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  out->cbData = 0;
  out->pbData = nullptr;
  unsigned char key[kKeySize];
  if (!UserKey(key)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Layout: magic, nonce, enciphered bytes, tag. That is 4 + 12 + n + 16, so 5 input bytes make a
  // blob of 37.
  size_t total = sizeof kBlobMagic + kNonceSize + in->cbData + kTagSize;
  auto* blob = new BYTE[total];
  std::memcpy(blob, kBlobMagic, sizeof kBlobMagic);
  BYTE* nonce = blob + sizeof kBlobMagic;
  // A new nonce for each call: GCM loses its protection when one key is used twice with the same
  // nonce. It isn't secret and travels in the blob.
  if (getrandom(nonce, kNonceSize, 0) != static_cast<ssize_t>(kNonceSize)) {
    std::memset(key, 0, sizeof key);
    delete[] blob;
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  gcm_aes256_ctx ctx;
  gcm_aes256_set_key(&ctx, key);
  gcm_aes256_set_iv(&ctx, kNonceSize, nonce);
  // nettle needs this order: key, nonce, associated data, message, and the digest last.
  SetAad(&ctx, entropy);
  BYTE* body = nonce + kNonceSize;
  gcm_aes256_encrypt(&ctx, in->cbData, body, in->pbData);
  gcm_aes256_digest(&ctx, kTagSize, body + in->cbData);
  std::memset(&ctx, 0, sizeof ctx);
  std::memset(key, 0, sizeof key);
  out->cbData = static_cast<DWORD>(total);
  out->pbData = blob;
  return TRUE;
}

BOOL CryptUnprotectData(const DATA_BLOB* in, LPWSTR* description, const DATA_BLOB* entropy,
                        void*, void*, DWORD, DATA_BLOB* out) {
  // The description given to CryptProtectData isn't stored in the blob, so there is none to
  // return.
  if (description) *description = nullptr;
  if (!in || !out || (in->cbData && !in->pbData)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  out->cbData = 0;
  out->pbData = nullptr;
  const size_t overhead = sizeof kBlobMagic + kNonceSize + kTagSize;
  // The length test comes first, so the comparison and the subtraction below have at least 32
  // bytes to work with. Exactly 32 is valid and means an empty message.
  if (in->cbData < overhead || std::memcmp(in->pbData, kBlobMagic, sizeof kBlobMagic) != 0) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  unsigned char key[kKeySize];
  if (!UserKey(key)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  size_t len = in->cbData - overhead;
  const BYTE* nonce = in->pbData + sizeof kBlobMagic;
  const BYTE* body = nonce + kNonceSize;
  // At least one byte, so that an empty result also has an allocation for QelFreeDataBlob to
  // release.
  auto* plain = new BYTE[len ? len : 1];
  gcm_aes256_ctx ctx;
  gcm_aes256_set_key(&ctx, key);
  gcm_aes256_set_iv(&ctx, kNonceSize, nonce);
  SetAad(&ctx, entropy);
  gcm_aes256_decrypt(&ctx, len, plain, body);
  uint8_t tag[kTagSize];
  gcm_aes256_digest(&ctx, kTagSize, tag);
  std::memset(&ctx, 0, sizeof ctx);
  std::memset(key, 0, sizeof key);
  // The bytes are already deciphered here but are handed out only if the tag matches. A different
  // key, other entropy or altered data all end in the same error. The comparison takes the same
  // time wherever the tags differ.
  if (!nettle_memeql_sec(tag, body + len, kTagSize)) {
    std::memset(plain, 0, len);
    delete[] plain;
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  out->cbData = static_cast<DWORD>(len);
  out->pbData = plain;
  return TRUE;
}

// Expects cbData as the call returned it, since it sets how much is cleared. The fields are reset,
// so a second call on the same blob does nothing.
void QelFreeDataBlob(DATA_BLOB* blob) {
  if (!blob || !blob->pbData) return;
  std::memset(blob->pbData, 0, blob->cbData);
  delete[] blob->pbData;
  blob->pbData = nullptr;
  blob->cbData = 0;
}
