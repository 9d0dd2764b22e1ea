// Path mapping with case-insensitive lookup, the file and folder calls, find handles and disk
// space. CFile and CStdioFile are in cfile.cpp.
#include "platform/sys/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/sys/codepage.h"
#include "platform/sys/handles.h"

namespace {

// Changes A to Z only and ignores the locale, so bytes above 0x7F (UTF-8 or GB parts) come back as
// they were.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The key form of a name: FolderCache looks names up by it and FindFirstFileA sorts by it. Two
// non-ASCII names that differ in case stay different.
std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The names of a folder by their lower-case spelling, kept while the folder does not change. A
// folder changed within the last moments is not trusted: its time may not move on a second change
// within the same clock tick.
class FolderCache {
 public:
  // The real name of `name` in `dir` without case; empty when there is none.
  std::string Find(const std::string& dir, const std::string& name) {
    // Taken before the folder is read and stored with the listing. A change made during the read
    // gives the folder a newer time than the stored one, so the next lookup reads it again.
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
    std::string key = LowerAscii(name);
    // Held during the disk read too, so concurrent lookups wait for each other and the iterators
    // into m_folders stay valid.
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_folders.find(dir);
    // The path alone does not identify a folder: "." means another one after a change of the
    // current directory, and a folder can be replaced under its old name. Device and inode catch
    // both; the time catches added and removed names.
    if (it == m_folders.end() || !it->second.trusted || it->second.dev != st.st_dev ||
        it->second.ino != st.st_ino || !SameTime(it->second.mtime, st.st_mtim)) {
      // The whole cache is dropped when full, which also ends the life of what `it` points to.
      // That does no harm because `it` is set anew from insert_or_assign below.
      if (m_folders.size() >= kMaxFolders) m_folders.clear();
      Folder f;
      if (!Read(dir, st, f)) return "";
      it = m_folders.insert_or_assign(dir, std::move(f)).first;
    }
    auto hit = it->second.names.find(key);
    return hit == it->second.names.end() ? "" : hit->second;
  }

 private:
  // One folder's listing with the identity and time it was read at. The key in names is the
  // lower-case spelling, the value is the spelling on disk.
  struct Folder {
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec mtime = {};
    bool trusted = false;
    std::unordered_map<std::string, std::string> names;
  };
  static constexpr size_t kMaxFolders = 512;

  static bool Read(const std::string& dir, const struct stat& st, Folder& f) {
    struct timespec now;
    // The clock is read before the listing, so the age computed below is never overstated by a
    // slow read.
    clock_gettime(CLOCK_REALTIME, &now);
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    while (struct dirent* e = readdir(d)) {
      std::string real = e->d_name;
      if (real == "." || real == "..") continue;
      auto [slot, fresh] = f.names.emplace(LowerAscii(real), real);
      // Two names may differ only in case, and readdir gives no fixed order. The smaller one in
      // byte order wins: of "Readme" and "README" it is "README".
      if (!fresh && real < slot->second) slot->second = real;   // the same choice every time
    }
    closedir(d);
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    f.mtime = st.st_mtim;
    long long ageNs = (now.tv_sec - st.st_mtim.tv_sec) * 1000000000LL + (now.tv_nsec - st.st_mtim.tv_nsec);
    // The listing may be reused only if the folder had been unchanged for over 100 ms when it was
    // read. A younger one still answers the current lookup but is read again at the next; a time
    // in the future gives a negative age and counts as young.
    f.trusted = ageNs > 100000000LL;
    return true;
  }

  std::mutex m_lock;
  std::unordered_map<std::string, Folder> m_folders;
};

// Allocated once and never destroyed, so lookups made by other threads or by static destructors at
// exit still find it alive.
FolderCache& TheFolderCache() {
  static FolderCache* c = new FolderCache;
  return *c;
}

// Uses lstat, so a symbolic link whose target is missing still counts as an existing name.
bool Exists(const std::string& osPath) {
  struct stat st;
  return lstat(osPath.c_str(), &st) == 0;
}

// The system's spelling made an OS path, without the case search.
std::string Normalise(std::string_view path) {
  std::string s = QelPathToOs(path);   // convert first: a GB trail byte may be 0x5C
  for (char& c : s)
    if (c == '\\') c = '/';
  // A drive letter is dropped and the rest is taken from the root: "C:\Data" gives "/Data", "C:"
  // gives "/", and "C:x.txt" gives "/x.txt", not a path relative to the current folder.
  if (s.size() >= 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) {
    s.erase(0, 2);
    if (s.empty() || s[0] != '/') s.insert(0, "/");
  }
  // Runs of slashes shrink to one, also at the start: "//srv//x" becomes "/srv/x". A single
  // trailing slash is kept, and Resolve keeps it too.
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
  return out;
}

// Finds the spelling on disk, one component at a time. With only "/data/foo" on disk,
// "/data/Foo/New.txt" takes "data" as it is, finds "foo" for "Foo", finds nothing for "New.txt"
// and returns "/data/foo/New.txt". The part not found keeps the caller's spelling, so the result
// can be used to create a file.
std::string Resolve(std::string s) {
  // The exact spelling wins and costs a single lstat; the search below runs only when it fails.
  if (s.empty() || Exists(s)) return s;
  const bool absolute = s[0] == '/';
  const bool trailing = s.size() > 1 && s.back() == '/';
  std::vector<std::string> parts;
  for (size_t i = 0; i < s.size();) {
    size_t j = s.find('/', i);
    if (j == std::string::npos) j = s.size();
    if (j > i) parts.emplace_back(s, i, j - i);
    i = j + 1;
  }
  std::string cur = absolute ? "/" : "";
  size_t i = 0;
  for (; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string candidate = cur + part;
    // An exact match is preferred at each level as well, so the cache's choice between names
    // differing in case matters only when neither is the spelling asked for. "." and ".." are
    // passed on, not folded.
    if (part == "." || part == ".." || Exists(candidate)) {
      cur = candidate + "/";
      continue;
    }
    std::string real = TheFolderCache().Find(cur.empty() ? "." : cur, part);
    // Below a missing component nothing can exist, so the search stops and the loop after it
    // appends the rest unchanged.
    if (real.empty()) break;
    cur += real + "/";
  }
  for (; i < parts.size(); ++i) cur += parts[i] + "/";
  // Each step leaves a "/" behind. It is removed unless the input ended in one or the result is
  // the root itself.
  if (cur.size() > 1 && !trailing) cur.pop_back();
  return cur;
}

// Not found: a missing file in an existing folder, or a missing folder on the way.
DWORD NotFoundError(const std::string& osPath) {
  // Trailing slashes go first, so that the parent of "/a/b/" is "/a" and not "/a/b". A name
  // without any slash lies in the current folder and counts as a missing file.
  std::string p = osPath;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;
  std::string parent = slash == 0 ? "/" : p.substr(0, slash);
  struct stat st;
  return (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? ERROR_FILE_NOT_FOUND
                                                                  : ERROR_PATH_NOT_FOUND;
}

// Use this instead of QelErrorFromErrno when the path is at hand: ENOENT alone cannot tell a
// missing file from a missing folder. errno has to be passed in, as the stat made for the answer
// may change it.
DWORD ErrorFor(int err, const std::string& osPath) {
  if (err == ENOENT) return NotFoundError(osPath);
  return QelErrorFromErrno(err);
}

// "/a/b/" gives "b"; the root "/" gives an empty name.
std::string BaseName(const std::string& osPath) {
  std::string p = osPath;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// "/a/b/" gives "/a", "/b" gives "/", and "b" gives ".", so the result can be joined with "/" and
// a name.
std::string DirName(const std::string& osPath) {
  std::string p = osPath;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : p.substr(0, slash);
}

DWORD AttributesOf(const struct stat& st, const std::string& name) {
  DWORD a = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  // Looks at the owner's write bit only, whoever runs the program. SetFileAttributesA changes that
  // same bit, so the two calls agree.
  if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
  // Names starting with a dot count as hidden, except "." and "..".
  if (name.size() > 1 && name[0] == '.' && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
  return a;
}

// gbName must be shorter than cFileName: it is copied without a length check, and its terminating
// zero comes from the memset. FindFirstFileA leaves out longer names for this reason.
void FillFindData(const struct stat& st, const std::string& osName, const std::string& gbName,
                  WIN32_FIND_DATAA* data) {
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = AttributesOf(st, osName);
  // The creation time is filled from the inode change time, which also moves when the mode of the
  // file changes.
  data->ftCreationTime = QelTimeToFileTime(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  data->ftLastAccessTime = QelTimeToFileTime(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  data->ftLastWriteTime = QelTimeToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  ULONGLONG size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
  // The 64-bit size is split in two halves: 5 GiB, 0x140000000, gives high 1 and low 0x40000000.
  // Folders report 0.
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  std::memcpy(data->cFileName, gbName.data(), gbName.size());
}

// Copies a text into the caller's buffer with the rule of the folder calls: the length without
// the zero when it fits, else the size needed with the zero (buffer untouched).
DWORD DeliverPath(const std::string& text, DWORD size, LPSTR buffer) {
  // For "\tmp" (4 bytes) a size of 5 copies and returns 4, while a size of 4 returns 5. A result
  // below size therefore means the text was delivered, which GetFullPathNameA relies on.
  if (!buffer || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0;
  return static_cast<DWORD>(text.size());
}

// Wildcard match in GB text: "*" any run, "?" one character; ASCII letters without case.
bool Match(const char* p, const char* n) {
  // star is the pattern just after the last "*", resume the place in the name where that star's
  // run currently ends. Only the last star needs to be retried, so no recursion is used.
  const char* star = nullptr;
  const char* resume = nullptr;
  // A lead byte directly before the terminating zero counts as one byte, so stepping never passes
  // the end of the text.
  auto charLen = [](const char* s) {
    return (QelIsLeadByte(static_cast<unsigned char>(*s)) && s[1]) ? 2 : 1;
  };
  while (*n) {
    if (*p == '*') {
      star = ++p;
      resume = n;
      continue;
    }
    int ln = charLen(n);
    if (*p == '?') {
      ++p;
      n += ln;
      continue;
    }
    if (*p) {
      int lp = charLen(p);
      // Double-byte characters are compared byte for byte. A trail byte can have the value of an
      // ASCII letter, and lowering it would make two different characters equal.
      bool same = lp == ln && (ln == 2 ? (p[0] == n[0] && p[1] == n[1]) : AsciiLower(*p) == AsciiLower(*n));
      if (same) {
        p += lp;
        n += ln;
        continue;
      }
    }
    // On a mismatch the last "*" takes in one more whole character and matching restarts after it.
    // For "*b" against "abb", the star first takes "a", then "ab" because a "b" is left over, and
    // then the end fits.
    if (!star) return false;
    p = star;
    resume += charLen(resume);
    n = resume;
  }
  while (*p == '*') ++p;
  return *p == 0;
}

bool MatchPattern(const std::string& pattern, const std::string& name) {
  // "*.*" means every name, also one without a dot, which Match alone would refuse.
  if (pattern == "*" || pattern == "*.*") return true;
  if (Match(pattern.c_str(), name.c_str())) return true;
  // "name.*" also matches "name"; "*." matches names without a dot.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos)
    return Match(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
  // "abc." matches "abc" but not "abc.txt", because the name must have no dot at all.
  if (pattern.size() >= 1 && pattern.back() == '.' && name.find('.') == std::string::npos)
    return Match(pattern.substr(0, pattern.size() - 1).c_str(), name.c_str());
  return false;
}

// The state of one search. The names are a snapshot taken by FindFirstFileA, while attributes,
// sizes and times are read when an entry is delivered. The lock guards next, so threads sharing a
// handle each get different entries.
class FindObject : public qel::KernelObject {
 public:
  FindObject() : KernelObject(Kind::Find) {}
  std::string dir;                         // OS folder with a trailing "/"
  std::vector<std::pair<std::string, std::string>> names;   // OS name, GB name
  size_t next = 0;
  std::mutex lock;

  // Fills the next entry that can still be read; false at the end.
  bool Next(WIN32_FIND_DATAA* data) {
    std::lock_guard<std::mutex> g(lock);
    while (next < names.size()) {
      auto& [os, gb] = names[next++];
      struct stat st;
      // stat describes the target of a symbolic link; lstat is the fallback that still reports a
      // link with a missing target. A name deleted since the snapshot fails both and is skipped.
      if (stat((dir + os).c_str(), &st) != 0 && lstat((dir + os).c_str(), &st) != 0) continue;
      FillFindData(st, os, gb, data);
      return true;
    }
    return false;
  }
};

// Copies up to the end of from. Interrupted calls are repeated and a short write continues with
// the rest of the buffer. After a failure the caller takes the reason from errno, so it must read
// it before any other call.
bool CopyBytes(int from, int to) {
  char buf[65536];
  for (;;) {
    ssize_t n = read(from, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(to, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
  }
}

// Copies src to a temporary file beside dst and renames it over dst (or beside it only when
// noReplace, failing with EEXIST). Returns 0 or an errno value.
int CopyInto(const std::string& src, const std::string& dst, bool noReplace) {
  int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat st;
  if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
    close(in);
    return e;
  }
  // The temporary file must be in dst's folder: rename and link work only within one file system.
  // mkostemp replaces the X characters in this string, so temp then holds the real name.
  std::string temp = DirName(dst) + "/." + BaseName(dst) + ".qelcopy-XXXXXX";
  int out = mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    int e = errno;
    close(in);
    return e;
  }
  bool ok = CopyBytes(in, out);
  int e = ok ? 0 : errno;
  if (ok) {
    // mkostemp creates the file for the owner only, so the source's mode is set here. The times
    // come after the copying, since each write would move them.
    fchmod(out, st.st_mode & 07777);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(out, times);
    // The data must reach the disk before the file gets its final name, or a crash could leave dst
    // with incomplete content.
    if (fdatasync(out) != 0) { ok = false; e = errno; }
  }
  close(in);
  // close can be the first call to report a failed write. An earlier error is kept.
  if (close(out) != 0 && ok) { ok = false; e = errno; }
  if (ok) {
    if (noReplace) {
      // link fails with EEXIST when dst exists, where rename would replace it, so the test and the
      // creation are one step. The temporary name is removed either way; after success the file
      // lives on as dst.
      if (link(temp.c_str(), dst.c_str()) != 0) { ok = false; e = errno; }
      unlink(temp.c_str());
      return ok ? 0 : e;
    }
    if (rename(temp.c_str(), dst.c_str()) != 0) { ok = false; e = errno; }
  }
  if (!ok) unlink(temp.c_str());
  return ok ? 0 : e;
}

// True for NULL, "", "C:", "C:\" and "C:/", and false for "C:\x", which is a path to look up.
bool IsBareDrive(LPCSTR root) {
  if (!root) return true;
  std::string r = root;
  if (r.empty()) return true;
  return r.size() >= 2 && r.size() <= 3 && r[1] == ':' && (r.size() == 2 || r[2] == '\\' || r[2] == '/');
}

}  // namespace

// Translates without knowing the path, so ENOENT is always a missing file here; ErrorFor makes the
// finer distinction. Codes not listed give ERROR_GEN_FAILURE.
DWORD QelErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC: case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case EIO: return ERROR_GEN_FAILURE;
    case EPIPE: return ERROR_BROKEN_PIPE;
    default: return ERROR_GEN_FAILURE;
  }
}

// Normalise has to run first, because Resolve splits at "/" only. The path need not exist.
std::string QelOsPath(std::string_view path) { return Resolve(Normalise(path)); }
std::string QelOsPath(const char* path) { return path ? QelOsPath(std::string_view(path)) : ""; }

std::string QelSystemPath(std::string_view osPath) {
  // Separators first: in UTF-8 every 0x2F byte is one, and "\\" survives the conversion.
  std::string s(osPath);
  for (char& c : s)
    if (c == '/') c = '\\';
  return QelPathFromOs(s);
}

DWORD GetFileAttributesA(LPCSTR path) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string os = QelOsPath(path);
  struct stat st;
  if (stat(os.c_str(), &st) != 0) {
    SetLastError(ErrorFor(errno, os));
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(st, BaseName(os));
}

// Only the standard level is served. FillFindData does the work in a local record whose file name
// is left empty, since the result has no field for it.
BOOL GetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
  if (!path || !info || level != GetFileExInfoStandard) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string os = QelOsPath(path);
  struct stat st;
  if (stat(os.c_str(), &st) != 0) {
    SetLastError(ErrorFor(errno, os));
    return FALSE;
  }
  WIN32_FIND_DATAA fd;
  FillFindData(st, BaseName(os), "", &fd);
  auto* out = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
  out->dwFileAttributes = fd.dwFileAttributes;
  out->ftCreationTime = fd.ftCreationTime;
  out->ftLastAccessTime = fd.ftLastAccessTime;
  out->ftLastWriteTime = fd.ftLastWriteTime;
  out->nFileSizeHigh = fd.nFileSizeHigh;
  out->nFileSizeLow = fd.nFileSizeLow;
  return TRUE;
}

// Only the read-only attribute has an effect; the others are ignored and the call still succeeds.
BOOL SetFileAttributesA(LPCSTR path, DWORD attributes) {
  std::string os = QelOsPath(path);
  struct stat st;
  if (stat(os.c_str(), &st) != 0) {
    SetLastError(ErrorFor(errno, os));
    return FALSE;
  }
  mode_t mode = st.st_mode & 07777;
  // Setting it removes the write bits of owner, group and others, clearing it gives back the
  // owner's only: 0664 becomes 0444 and then 0644.
  if (attributes & FILE_ATTRIBUTE_READONLY) mode &= ~static_cast<mode_t>(0222);
  else mode |= S_IWUSR;
  if (chmod(os.c_str(), mode) != 0) {
    SetLastError(QelErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::string os = QelOsPath(path);
  if (mkdir(os.c_str(), 0777) != 0) {
    // The path is not empty here, so ENOENT means that a folder on the way is missing.
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : QelErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR path) {
  std::string os = QelOsPath(path);
  if (rmdir(os.c_str()) != 0) {
    int e = errno;
    // POSIX lets rmdir report a folder with content as EEXIST or ENOTEMPTY; both end as
    // ERROR_DIR_NOT_EMPTY, the second through ErrorFor.
    SetLastError(e == ENOTDIR ? ERROR_DIRECTORY : e == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFor(e, os));
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileA(LPCSTR path) {
  std::string os = QelOsPath(path);
  struct stat st;
  // lstat, so that a symbolic link is judged and deleted itself, even if it points to a folder or
  // to nothing.
  if (lstat(os.c_str(), &st) != 0) {
    SetLastError(ErrorFor(errno, os));
    return FALSE;
  }
  if (S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (unlink(os.c_str()) != 0) {
    SetLastError(ErrorFor(errno, os));
    return FALSE;
  }
  return TRUE;
}

BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists) {
  if (!existing || !target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string src = QelOsPath(existing);
  std::string dst = QelOsPath(target);
  struct stat s, d;
  if (stat(src.c_str(), &s) != 0) {
    SetLastError(ErrorFor(errno, src));
    return FALSE;
  }
  if (stat(dst.c_str(), &d) == 0) {
    if (failIfExists) {
      SetLastError(ERROR_FILE_EXISTS);
      return FALSE;
    }
    if (S_ISDIR(d.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (d.st_dev == s.st_dev && d.st_ino == s.st_ino) {
      SetLastError(ERROR_SHARING_VIOLATION);   // a copy onto itself would truncate it
      return FALSE;
    }
  }
  // failIfExists is passed on although dst was checked above: a file created in between makes
  // CopyInto return EEXIST, which is reported like the first check.
  int e = CopyInto(src, dst, failIfExists);
  if (e != 0) {
    SetLastError(e == EEXIST ? ERROR_FILE_EXISTS : ErrorFor(e, dst));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags) {
  if (!existing || !target || (flags & MOVEFILE_DELAY_UNTIL_REBOOT)) {
    SetLastError(target ? ERROR_INVALID_PARAMETER : ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  std::string src = QelOsPath(existing);
  struct stat s;
  if (lstat(src.c_str(), &s) != 0) {
    SetLastError(ErrorFor(errno, src));
    return FALSE;
  }
  // Both forms are needed. Renaming "a.txt" to "A.TXT" resolves the target to the existing
  // "a.txt", and only literal still holds the spelling asked for.
  std::string literal = Normalise(target);
  std::string dst = Resolve(literal);
  struct stat d;
  if (lstat(dst.c_str(), &d) == 0) {
    if (d.st_dev == s.st_dev && d.st_ino == s.st_ino) {
      // The same file in another spelling: rename to the spelling asked for.
      dst = DirName(dst) + "/" + BaseName(literal);
      if (rename(src.c_str(), dst.c_str()) != 0) {
        SetLastError(QelErrorFromErrno(errno));
        return FALSE;
      }
      return TRUE;
    }
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    if (S_ISDIR(d.st_mode) || S_ISDIR(s.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
  // RENAME_NOREPLACE lets the kernel refuse an existing target, also one that appeared after the
  // lstat above.
  int rc = replace ? rename(src.c_str(), dst.c_str())
                   : renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE);
  if (rc != 0 && !replace && errno == EINVAL) {
    // A file system without RENAME_NOREPLACE: the check above stands in.
    rc = rename(src.c_str(), dst.c_str());
  }
  if (rc == 0) return TRUE;
  int e = errno;
  // rename cannot cross file systems. With MOVEFILE_COPY_ALLOWED a file is copied instead, and the
  // source is removed only after the copy has its final name. Folders are not copied and keep the
  // EXDEV error.
  if (e == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && !S_ISDIR(s.st_mode)) {
    int c = CopyInto(src, dst, !replace);
    if (c == 0) {
      unlink(src.c_str());
      return TRUE;
    }
    e = c;
  }
  SetLastError(e == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFor(e, dst));
  return FALSE;
}

// Without the replace flag an existing target fails with ERROR_ALREADY_EXISTS; a change of letter
// case in the same name still works.
BOOL MoveFileA(LPCSTR existing, LPCSTR target) {
  return MoveFileExA(existing, target, MOVEFILE_COPY_ALLOWED);
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  // With a null buffer getcwd allocates the text itself, so it must be released with free.
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) {
    SetLastError(QelErrorFromErrno(errno));
    return 0;
  }
  std::string path = QelSystemPath(cwd);
  std::free(cwd);
  return DeliverPath(path, size, buffer);
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string os = QelOsPath(path);
  if (chdir(os.c_str()) != 0) {
    SetLastError(errno == ENOTDIR ? ERROR_DIRECTORY : ErrorFor(errno, os));
    return FALSE;
  }
  return TRUE;
}

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
  std::string dir = "/tmp";
  // TMPDIR counts only if it is an absolute path to an existing folder; otherwise "/tmp" is used.
  // The result always ends in a backslash, so a file name can be appended directly.
  if (const char* t = std::getenv("TMPDIR"); t && *t == '/') {
    struct stat st;
    if (stat(t, &st) == 0 && S_ISDIR(st.st_mode)) dir = t;
  }
  std::string path = QelSystemPath(dir);
  if (path.empty() || path.back() != '\\') path += '\\';
  return DeliverPath(path, size, buffer);
}

// With a nonzero unique only the name is built: nothing is created and the file may exist. With 0
// a free number is searched and an empty file is left behind to hold the name. Prefix "abcd" and
// number 0x1A2B give "abc1A2B.TMP".
UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR buffer) {
  if (!path || !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string dir = path;
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  std::string pre = prefix ? std::string(prefix).substr(0, 3) : "";
  UINT start = unique ? unique : static_cast<UINT>((getpid() ^ time(nullptr) ^ clock()) & 0xFFFF);
  for (UINT n = 0; n < 0x10000; ++n) {
    // The search wraps within 16 bits, so each number is tried once whatever the start: after
    // 0xFFFF comes 0, which is skipped because 0 is the failure result, and then 1.
    UINT number = unique ? unique : ((start + n) & 0xFFFF);
    if (number == 0) continue;
    char name[32];
    snprintf(name, sizeof name, "%X.TMP", number);
    std::string full = dir + pre + name;
    if (full.size() >= MAX_PATH) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return 0;
    }
    if (unique) {
      std::memcpy(buffer, full.c_str(), full.size() + 1);
      return unique;
    }
    std::string os = QelOsPath(full);
    // O_EXCL makes testing and creating one step, so two processes cannot get the same name. Only
    // EEXIST leads to the next number; any other error would repeat for each of them.
    int fd = open(os.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      std::memcpy(buffer, full.c_str(), full.size() + 1);
      return number;
    }
    if (errno != EEXIST) {
      SetLastError(ErrorFor(errno, os));
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Resolve is not used: the caller's letter case stays, and the path need not exist.
  std::string os = Normalise(name);
  if (os.empty() || os[0] != '/') {
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) {
      SetLastError(QelErrorFromErrno(errno));
      return 0;
    }
    std::string base = cwd;
    std::free(cwd);
    os = base + (base.back() == '/' ? "" : "/") + os;
  }
  // Fold "." and ".." as the platform does, without touching the disk.
  std::vector<std::string> parts;
  // In the folder "/a/b" the name "..\x.txt" becomes "/a/b/../x.txt", then the parts "a" and
  // "x.txt", and finally "\a\x.txt". A ".." at the root is dropped.
  for (size_t i = 0; i < os.size();) {
    size_t j = os.find('/', i);
    if (j == std::string::npos) j = os.size();
    std::string part = os.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string full = "/";
  for (size_t i = 0; i < parts.size(); ++i) full += parts[i] + (i + 1 < parts.size() ? "/" : "");
  if (os.back() == '/' && full.size() > 1) full += '/';
  std::string gb = QelSystemPath(full);
  DWORD n = DeliverPath(gb, size, buffer);
  // The file part is set only when the text was delivered, as it points into the caller's buffer.
  // It is null for a path ending in a separator.
  if (filePart && n < size) {
    size_t slash = gb.rfind('\\');
    *filePart = (slash + 1 < gb.size()) ? buffer + slash + 1 : nullptr;
  }
  return n;
}

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  if (!pattern || !*pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // The last component (the pattern) stays GB; the folder is looked up like any path.
  std::string gb = pattern;
  // Scan for a real separator: a GB trail byte can be 0x5C.
  size_t cut = std::string::npos;
  for (size_t i = 0; i < gb.size();) {
    unsigned char c = static_cast<unsigned char>(gb[i]);
    if (QelIsLeadByte(c) && i + 1 < gb.size()) {
      i += 2;
      continue;
    }
    if (c == '\\' || c == '/') cut = i;
    ++i;
  }
  // The separator stays with the folder, so "\*.txt" searches the root and not the current folder.
  std::string folderPart = cut == std::string::npos ? "" : gb.substr(0, cut + 1);
  std::string namePattern = cut == std::string::npos ? gb : gb.substr(cut + 1);
  if (namePattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string dir = folderPart.empty() ? "." : QelOsPath(folderPart);
  if (dir.empty()) dir = "/";
  DIR* d = opendir(dir.c_str());
  if (!d) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : QelErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  auto find = std::make_shared<FindObject>();
  find->dir = dir.back() == '/' ? dir : dir + "/";
  // The folder is read in full now, so later changes to it add no entries to this search. "." and
  // ".." are listed when the pattern admits them, and a caller that walks a tree has to skip them.
  while (struct dirent* e = readdir(d)) {
    std::string os = e->d_name;
    std::string name = QelPathFromOs(os);
    // cFileName needs room for the terminating zero, so longer names are left out of the search.
    if (name.size() >= MAX_PATH) continue;
    if (MatchPattern(namePattern, name)) find->names.emplace_back(os, name);
  }
  closedir(d);
  // Sorted without ASCII case, as the platform's file systems list names.
  std::sort(find->names.begin(), find->names.end(), [](const auto& a, const auto& b) {
    // Names equal without case are ordered by their real spelling, which keeps the order the same
    // on every run.
    std::string x = LowerAscii(a.first), y = LowerAscii(b.first);
    return x != y ? x < y : a.first < b.first;
  });
  // The first entry is delivered before a handle exists. If nothing matches or can be read, the
  // search object is simply released and the caller has nothing to close.
  if (!find->Next(data)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return qel::RegisterHandle(find);
}

BOOL FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA data) {
  auto find = qel::LookupHandleAs<FindObject>(handle, qel::KernelObject::Kind::Find);
  if (!find || !data) {
    SetLastError(find ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!find->Next(data)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  auto find = qel::LookupHandleAs<FindObject>(handle, qel::KernelObject::Kind::Find);
  // Closing a handle a second time fails with ERROR_INVALID_HANDLE.
  if (!find || !qel::UnregisterHandle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL GetDiskFreeSpaceExA(LPCSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree) {
  // There are no drives: a bare drive root means the current folder's file system.
  std::string os = IsBareDrive(folder) ? "." : QelOsPath(folder);
  struct statvfs vfs;
  if (statvfs(os.c_str(), &vfs) != 0) {
    SetLastError(ErrorFor(errno, os));
    return FALSE;
  }
  // statvfs counts blocks in units of f_frsize; f_bsize serves only where that is 0. f_bavail is
  // what ordinary users may still take, while f_bfree includes blocks reserved for the system, so
  // totalFree can be larger than freeToCaller.
  ULONGLONG unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  if (freeToCaller) freeToCaller->QuadPart = unit * vfs.f_bavail;
  if (total) total->QuadPart = unit * vfs.f_blocks;
  if (totalFree) totalFree->QuadPart = unit * vfs.f_bfree;
  return TRUE;
}

BOOL GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD freeClusters, LPDWORD totalClusters) {
  std::string os = IsBareDrive(root) ? "." : QelOsPath(root);
  struct statvfs vfs;
  if (statvfs(os.c_str(), &vfs) != 0) {
    SetLastError(ErrorFor(errno, os));
    return FALSE;
  }
  ULONGLONG unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  // Sectors are always reported as 512 bytes and the cluster is fitted to the block size:
  // 4096-byte blocks give 8 sectors per cluster. Blocks below 512 bytes give 1, and the counts
  // below are converted to that cluster size.
  DWORD sector = 512;
  DWORD perCluster = unit >= sector ? static_cast<DWORD>(unit / sector) : 1;
  // The results are 32 bits wide, so larger counts are reported as 0xFFFFFFFF instead of wrapping
  // to a small number.
  auto clamp = [](ULONGLONG v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(v); };
  ULONGLONG clusterBytes = static_cast<ULONGLONG>(perCluster) * sector;
  if (sectorsPerCluster) *sectorsPerCluster = perCluster;
  if (bytesPerSector) *bytesPerSector = sector;
  if (freeClusters) *freeClusters = clamp(unit * vfs.f_bavail / clusterBytes);
  if (totalClusters) *totalClusters = clamp(unit * vfs.f_blocks / clusterBytes);
  return TRUE;
}

// -1 stands for a missing file and for a folder, so an empty file's 0 stays distinct.
LONGLONG QelGetFileSize(const char* path) {
  std::string os = QelOsPath(path);
  struct stat st;
  if (stat(os.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return st.st_size;
}

// Last write time in whole seconds since 1970 (UTC), or -1 when the path cannot be read. Unlike
// QelGetFileSize it also answers for folders.
LONGLONG QelGetFileTime(const char* path) {
  std::string os = QelOsPath(path);
  struct stat st;
  if (stat(os.c_str(), &st) != 0) return -1;
  return st.st_mtim.tv_sec;
}

// True for folders too. stat follows links, so a link whose target is missing does not count as
// existing, although Exists accepts it during the path search.
bool QelFileExists(const char* path) {
  if (!path || !*path) return false;
  struct stat st;
  return stat(QelOsPath(path).c_str(), &st) == 0;
}

bool QelIsDirectory(const char* path) {
  if (!path || !*path) return false;
  struct stat st;
  return stat(QelOsPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
