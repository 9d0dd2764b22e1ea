// INI profile calls: a parsed view of the file over its raw bytes (kept by path and file identity
// for repeated reads), lookups without ASCII case, and edits spliced into the raw bytes and
// written through a temporary file and a rename.
#include "platform/sys/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sys/cstring.h"
#include "platform/sys/files.h"
#include "platform/win/winbase.h"

namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// ASCII letters folded, double-byte characters kept whole (a trail byte may look like a letter).
std::string Fold(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size();) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (QelIsLeadByte(c) && i + 1 < out.size()) {
      i += 2;
      continue;
    }
    if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
    ++i;
  }
  return out;
}

struct Line {
  size_t begin = 0;     // content
  size_t end = 0;       // content end (before "\r\n" or "\n")
  size_t next = 0;      // start of the next line
};

struct Entry {
  std::string key;      // as written, trimmed
  std::string value;    // trimmed, quotes kept
  bool hasValue = false;
  size_t line = 0;
  size_t keyOffset = 0; // where the key starts in the raw bytes
};

struct Section {
  std::string name;
  size_t header = 0;              // line of "[name]"
  size_t end = 0;                 // one past its last line
  std::vector<Entry> entries;
  std::unordered_map<std::string, size_t> byKey;   // folded key -> first entry with a value
};

struct Parsed {
  std::string raw;
  std::vector<Line> lines;
  std::vector<Section> sections;
  std::unordered_map<std::string, size_t> bySection;   // folded name -> first section
  std::string eol = "\r\n";

  const Section* Find(const char* name) const {
    auto it = bySection.find(Fold(name));
    return it == bySection.end() ? nullptr : &sections[it->second];
  }
  static const Entry* FindKey(const Section& s, const char* key) {
    auto it = s.byKey.find(Fold(Trim(key)));
    return it == s.byKey.end() ? nullptr : &s.entries[it->second];
  }
};

std::shared_ptr<Parsed> Parse(std::string raw) {
  auto p = std::make_shared<Parsed>();
  p->raw = std::move(raw);
  const std::string& r = p->raw;
  size_t firstNewline = r.find('\n');
  if (firstNewline != std::string::npos) p->eol = (firstNewline > 0 && r[firstNewline - 1] == '\r') ? "\r\n" : "\n";

  size_t start = (r.compare(0, 3, "\xEF\xBB\xBF") == 0) ? 3 : 0;
  for (size_t i = start; i < r.size();) {
    size_t nl = r.find('\n', i);
    Line line;
    line.begin = i;
    line.end = nl == std::string::npos ? r.size() : nl;
    line.next = nl == std::string::npos ? r.size() : nl + 1;
    if (line.end > line.begin && r[line.end - 1] == '\r') --line.end;
    p->lines.push_back(line);
    i = line.next;
  }

  Section* current = nullptr;
  for (size_t n = 0; n < p->lines.size(); ++n) {
    const Line& line = p->lines[n];
    std::string_view text(r.data() + line.begin, line.end - line.begin);
    size_t zero = text.find('\0');   // a damaged file: the rest of the line is not read
    if (zero != std::string_view::npos) text = text.substr(0, zero);
    std::string_view t = Trim(text);
    if (current) current->end = n + 1;
    if (t.empty() || t.front() == ';') continue;
    if (t.front() == '[') {
      size_t close = t.rfind(']');
      if (close != std::string_view::npos) {
        if (current) current->end = n;
        Section s;
        s.name = std::string(Trim(t.substr(1, close - 1)));
        s.header = n;
        s.end = n + 1;
        p->sections.push_back(std::move(s));
        current = &p->sections.back();
        p->bySection.emplace(Fold(current->name), p->sections.size() - 1);
        continue;
      }
    }
    if (!current) continue;   // lines before the first section belong to none
    Entry e;
    e.line = n;
    e.keyOffset = line.begin + static_cast<size_t>(t.data() - text.data());
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
      e.key = std::string(t);
    } else {
      e.key = std::string(Trim(t.substr(0, eq)));
      e.value = std::string(Trim(t.substr(eq + 1)));
      e.hasValue = true;
    }
    current->entries.push_back(std::move(e));
    const Entry& added = current->entries.back();
    if (added.hasValue) current->byKey.emplace(Fold(added.key), current->entries.size() - 1);
  }
  return p;
}

struct Identity {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  struct timespec mtime = {}, ctime = {};
  bool operator==(const Identity& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

Identity IdentityOf(const struct stat& st) {
  Identity id;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.size = st.st_size;
  id.mtime = st.st_mtim;
  id.ctime = st.st_ctim;
  return id;
}

struct CachedFile {
  Identity id;
  std::shared_ptr<const Parsed> parsed;
};

constexpr size_t kMaxCachedFiles = 64;

std::mutex& ProfileLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::unordered_map<std::string, CachedFile>& Cache() {
  static auto* c = new std::unordered_map<std::string, CachedFile>;
  return *c;
}

// The absolute OS path of a profile file name.
std::string ProfilePath(const char* fileName) {
  std::string os = QelOsPath(fileName);
  if (!os.empty() && os[0] != '/') {
    char* cwd = getcwd(nullptr, 0);
    if (cwd) {
      os = std::string(cwd) + "/" + os;
      std::free(cwd);
    }
  }
  return os;
}

bool ReadWhole(const std::string& path, std::string& out, struct stat& st) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    out.clear();
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
      ssize_t n = read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) { ok = false; break; }
      if (n == 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
  }
  close(fd);
  return ok;
}

// Under ProfileLock(): the parsed file, or NULL when it cannot be read (missing).
std::shared_ptr<const Parsed> LoadLocked(const std::string& path) {
  struct stat st;
  auto& cache = Cache();
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    cache.erase(path);
    return nullptr;
  }
  auto it = cache.find(path);
  if (it != cache.end() && it->second.id == IdentityOf(st)) return it->second.parsed;
  std::string raw;
  if (!ReadWhole(path, raw, st)) return nullptr;
  std::shared_ptr<const Parsed> parsed = Parse(std::move(raw));
  if (cache.size() >= kMaxCachedFiles) cache.clear();
  cache[path] = CachedFile{IdentityOf(st), parsed};
  return parsed;
}

std::shared_ptr<const Parsed> Load(const char* fileName) {
  if (!fileName || !*fileName) return nullptr;
  std::string path = ProfilePath(fileName);
  std::lock_guard<std::mutex> g(ProfileLock());
  return LoadLocked(path);
}

// Value copy: at most size-1 bytes and a zero; returns the bytes copied.
DWORD CopyValue(std::string_view text, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  if (n < text.size()) SetLastError(ERROR_MORE_DATA);
  return static_cast<DWORD>(n);
}

// List copy: each item zero-terminated, then a second zero; cut lists end in two zeros and
// return size-2.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  if (size == 1) {
    buffer[0] = 0;
    return 0;
  }
  size_t pos = 0;
  for (const std::string& item : items) {
    if (pos + item.size() + 1 > size - 1) {
      size_t room = size - 2 - pos;
      std::memcpy(buffer + pos, item.data(), room);
      buffer[size - 2] = 0;
      buffer[size - 1] = 0;
      SetLastError(ERROR_MORE_DATA);
      return size - 2;
    }
    std::memcpy(buffer + pos, item.data(), item.size());
    pos += item.size();
    buffer[pos++] = 0;
  }
  buffer[pos] = 0;
  if (pos == 0 && size >= 2) buffer[1] = 0;
  return static_cast<DWORD>(pos);
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// Cut at the first CR or LF: a value can never add lines to the file.
std::string OneLine(const char* text) {
  std::string s = text ? text : "";
  size_t cut = s.find_first_of("\r\n");
  if (cut != std::string::npos) s.resize(cut);
  return s;
}

bool HasLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

// Writes the bytes over path through a temporary file in its folder. Returns 0 or a last-error.
DWORD ReplaceFile(const std::string& path, const std::string& bytes) {
  // A settings file reached through a link is rewritten where it lives.
  std::string target = path;
  char real[PATH_MAX];
  struct stat lst;
  if (lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode) && realpath(path.c_str(), real)) target = real;

  mode_t mode = 0644;
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    if (access(target.c_str(), W_OK) != 0) return ERROR_ACCESS_DENIED;
    mode = st.st_mode & 07777;
  }
  size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = dir + "/." + base + ".qeltmp-XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : QelErrorFromErrno(errno);
  DWORD result = 0;
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      result = n < 0 ? QelErrorFromErrno(errno) : ERROR_DISK_FULL;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (result == 0) fchmod(fd, mode);
  if (result == 0 && fdatasync(fd) != 0) result = QelErrorFromErrno(errno);
  if (close(fd) != 0 && result == 0) result = QelErrorFromErrno(errno);
  if (result == 0 && rename(temp.c_str(), target.c_str()) != 0) result = QelErrorFromErrno(errno);
  if (result != 0) unlink(temp.c_str());
  return result;
}

// Byte offsets in the raw text.
size_t LineStart(const Parsed& p, size_t line) {
  return line < p.lines.size() ? p.lines[line].begin : p.raw.size();
}

// The raw text with a line inserted after line `after` (npos: at the very end).
void InsertLineAfter(const Parsed& p, std::string& out, size_t after, const std::string& text) {
  size_t at = after == std::string::npos ? p.raw.size() : p.lines[after].next;
  std::string piece;
  // A last line without its line end gets one before the new line.
  if (at == p.raw.size() && !p.raw.empty() && p.raw.back() != '\n') piece += p.eol;
  piece += text;
  piece += p.eol;
  out = p.raw;
  out.insert(at, piece);
}

// The last line of a section that holds an entry (the header when it has none).
size_t LastEntryLine(const Section& s) { return s.entries.empty() ? s.header : s.entries.back().line; }

// The text of a new section with its entries, appended at the end of the file.
std::string AppendSection(const Parsed& p, const std::string& name, const std::vector<std::string>& lines) {
  std::string out = p.raw;
  if (!out.empty() && out.back() != '\n') out += p.eol;
  // One blank line between the last section and the new one.
  if (!p.lines.empty()) {
    const Line& last = p.lines.back();
    bool lastBlank = Trim(std::string_view(p.raw).substr(last.begin, last.end - last.begin)).empty();
    if (!lastBlank) out += p.eol;
  }
  out += "[" + name + "]" + p.eol;
  for (const std::string& l : lines) out += l + p.eol;
  return out;
}

// Removes the section from its header through its last entry, and the blank lines after it; the
// comments that follow its last entry stay (they usually speak of what comes next).
std::string RemoveSection(const Parsed& p, const Section& s) {
  size_t last = LastEntryLine(s);
  size_t endLine = last + 1;
  while (endLine < s.end) {
    const Line& l = p.lines[endLine];
    if (!Trim(std::string_view(p.raw).substr(l.begin, l.end - l.begin)).empty()) break;
    ++endLine;
  }
  std::string out = p.raw;
  size_t from = LineStart(p, s.header);
  size_t to = endLine < p.lines.size() ? p.lines[endLine].begin : p.raw.size();
  out.erase(from, to - from);
  return out;
}

enum class Edit { Unchanged, Changed };

// Under ProfileLock(): applies an edit to the file's text and writes it. edit() gets the current
// parse (an empty one for a missing file) and fills `out`, or returns Unchanged.
template <typename F>
BOOL EditProfile(const char* fileName, F edit) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path = ProfilePath(fileName);
  std::lock_guard<std::mutex> g(ProfileLock());
  std::shared_ptr<const Parsed> current = LoadLocked(path);
  if (!current) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {   // there, but not a readable file
      SetLastError(S_ISDIR(st.st_mode) ? ERROR_ACCESS_DENIED : QelErrorFromErrno(errno));
      return FALSE;
    }
    current = Parse("");
  }
  std::string out;
  if (edit(*current, out) == Edit::Unchanged) return TRUE;
  DWORD err = ReplaceFile(path, out);
  if (err != 0) {
    SetLastError(err);
    return FALSE;
  }
  // Our own write: keep the new text under the new identity.
  struct stat st;
  auto& cache = Cache();
  if (stat(path.c_str(), &st) == 0) {
    if (cache.size() >= kMaxCachedFiles) cache.clear();
    cache[path] = CachedFile{IdentityOf(st), Parse(std::move(out))};
  } else {
    cache.erase(path);
  }
  return TRUE;
}

}  // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                              DWORD size, LPCSTR fileName) {
  if (!buffer || size == 0) return 0;
  std::shared_ptr<const Parsed> p = Load(fileName);
  if (!p) SetLastError(ERROR_FILE_NOT_FOUND);
  if (!section) {
    std::vector<std::string> names;
    if (p)
      for (const Section& s : p->sections)
        if (!s.name.empty()) names.push_back(s.name);
    return CopyList(names, buffer, size);
  }
  const Section* s = p ? p->Find(section) : nullptr;
  if (!key) {
    std::vector<std::string> keys;
    if (s)
      for (const Entry& e : s->entries)
        if (e.hasValue && !e.key.empty()) keys.push_back(e.key);
    return CopyList(keys, buffer, size);
  }
  const Entry* e = s ? Parsed::FindKey(*s, key) : nullptr;
  if (e) return CopyValue(Unquote(e->value), buffer, size);
  std::string_view def = defaultValue ? defaultValue : "";
  while (!def.empty() && IsBlank(def.back())) def.remove_suffix(1);
  return CopyValue(def, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  if (!section || !key) return static_cast<UINT>(defaultValue);
  std::shared_ptr<const Parsed> p = Load(fileName);
  const Section* s = p ? p->Find(section) : nullptr;
  const Entry* e = s ? Parsed::FindKey(*s, key) : nullptr;
  if (!e) return static_cast<UINT>(defaultValue);
  std::string_view v = Unquote(e->value);
  if (v.empty()) return static_cast<UINT>(defaultValue);
  size_t i = 0;
  while (i < v.size() && IsBlank(v[i])) ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
  uint32_t n = 0;   // wraps as the platform's conversion does
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) n = n * 10u + static_cast<uint32_t>(v[i] - '0');
  return negative ? 0u - n : n;
}

DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName) {
  if (!buffer || size == 0) return 0;
  std::shared_ptr<const Parsed> p = Load(fileName);
  if (!p) SetLastError(ERROR_FILE_NOT_FOUND);
  const Section* s = (p && section) ? p->Find(section) : nullptr;
  std::vector<std::string> items;
  if (s)
    for (const Entry& e : s->entries) {
      if (e.key.empty() && !e.hasValue) continue;
      items.push_back(e.hasValue ? e.key + "=" + e.value : e.key);
    }
  return CopyList(items, buffer, size);
}

DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName) {
  return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, fileName);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (!section && !key && !value) return TRUE;   // the platform's "flush": writes go through
  if (!section || HasLineBreak(section) || HasLineBreak(key)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string name(Trim(section));
  std::string keyText = key ? std::string(Trim(key)) : "";
  std::string valueText = OneLine(value);
  return EditProfile(fileName, [&](const Parsed& p, std::string& out) {
    const Section* s = p.Find(name.c_str());
    if (!key) {
      if (!s) return Edit::Unchanged;
      out = RemoveSection(p, *s);
      return Edit::Changed;
    }
    const Entry* e = s ? Parsed::FindKey(*s, keyText.c_str()) : nullptr;
    if (!value) {
      if (!e) return Edit::Unchanged;
      const Line& l = p.lines[e->line];
      out = p.raw;
      out.erase(l.begin, l.next - l.begin);
      return Edit::Changed;
    }
    if (e) {
      // Keep the indentation and the key's own spelling; replace what follows it.
      const Line& l = p.lines[e->line];
      std::string line = e->key + "=" + valueText;
      out = p.raw;
      out.replace(e->keyOffset, l.end - e->keyOffset, line);
      return Edit::Changed;
    }
    if (s) {
      InsertLineAfter(p, out, LastEntryLine(*s), keyText + "=" + valueText);
      return Edit::Changed;
    }
    out = AppendSection(p, name, {keyText + "=" + valueText});
    return Edit::Changed;
  });
}

BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR entries, LPCSTR fileName) {
  if (!section || HasLineBreak(section)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string name(Trim(section));
  std::vector<std::string> lines;
  if (entries)
    for (const char* e = entries; *e; e += std::strlen(e) + 1) {
      std::string line = OneLine(e);
      if (!Trim(line).empty()) lines.push_back(line);
    }
  return EditProfile(fileName, [&](const Parsed& p, std::string& out) {
    const Section* s = p.Find(name.c_str());
    if (!entries) {
      if (!s) return Edit::Unchanged;
      out = RemoveSection(p, *s);
      return Edit::Changed;
    }
    if (!s) {
      out = AppendSection(p, name, lines);
      return Edit::Changed;
    }
    std::string body;
    for (const std::string& l : lines) body += l + p.eol;
    // Replace the lines after the header through the last entry.
    const Line& header = p.lines[s->header];
    size_t from = header.next;
    size_t to = s->entries.empty() ? from : p.lines[s->entries.back().line].next;
    out = p.raw;
    if (from == out.size() && !out.empty() && out.back() != '\n') {
      out += p.eol;
      from = to = out.size();
    }
    out.replace(from, to - from, body);
    return Edit::Changed;
  });
}

void QelFlushProfileCache() {
  std::lock_guard<std::mutex> g(ProfileLock());
  Cache().clear();
}
