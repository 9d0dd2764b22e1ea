// Umbrel file routines: existence tests, open-file length, read-only attribute, emptying a folder,
// deleting by pattern and copying files or whole trees.
#include <fnmatch.h>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "extlibs/umbrel/ospath.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/codepage.h"

namespace fs = std::filesystem;

namespace {

// The OS path without the trailing separators the system writes after folder names.
std::string FolderPath(const char* gbPath) {
  // A path of a single "/" keeps it, as the trimming stops at one character; otherwise the root
  // would turn into an empty path.
  std::string p = UmbrelOsPath(gbPath);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// True means that the target is in place, not that it was written: an existing target with
// overwrite off counts as success.
bool CopyFile(const fs::path& from, const fs::path& to, bool overwrite) {
  std::error_code ec;
  if (fs::exists(to, ec)) {
    if (!overwrite) return true;  // kept as it is
    // A read-only target could not be opened for overwriting, so the owner's write permission is
    // added first. An error here is not final: copy_file sets ec anew and alone decides the
    // result.
    fs::permissions(to, fs::perms::owner_write, fs::perm_options::add, ec);
  }
  fs::copy_file(from, to, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none,
                ec);
  return !ec;
}

}  // namespace

// Files and folders both count, with or without a trailing separator. stat follows links, so a
// link whose target is gone counts as absent.
BOOL TestFileExist(const char* path) {
  if (!path || !*path) return FALSE;
  struct stat st;
  return ::stat(FolderPath(path).c_str(), &st) == 0 ? TRUE : FALSE;
}

BOOL TestFileExist_Ex(const char* path) {
  if (!path || !*path) return FALSE;
  struct stat st;
  return ::stat(UmbrelOsPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? TRUE : FALSE;
}

long qel_filelength(FILE* file) {
  if (!file) return -1;
  struct stat st;
  if (::fstat(fileno(file), &st) != 0) return -1;
  // Bytes still buffered for writing count, as the file's length would include them once flushed.
  std::fflush(file);
  // Asked again because the flush may have made the file longer; the first fstat only turns away a
  // stream without a usable descriptor before anything is flushed.
  if (::fstat(fileno(file), &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

BOOL IsRecentFile(const char* path, int minutes) {
  struct stat st;
  if (::stat(UmbrelOsPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FALSE;
  // To the nanosecond: the whole-second clock of time() may still show the second before a file
  // written just now.
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // The nanosecond difference may be negative and corrects the seconds: from 99.9 to 100.2 the
  // parts are 1 and -0.7, together 0.3 seconds.
  const double age = static_cast<double>(now.tv_sec - st.st_mtim.tv_sec) +
                     static_cast<double>(now.tv_nsec - st.st_mtim.tv_nsec) / 1e9;
  // A modification time in the future gives a negative age and counts as not recent.
  return age >= 0 && age <= minutes * 60.0 ? TRUE : FALSE;
}

BOOL RemoveReadOnlyStatus(const char* path) {
  if (!path) return FALSE;
  std::error_code ec;
  fs::permissions(FolderPath(path), fs::perms::owner_write, fs::perm_options::add, ec);
  return ec ? FALSE : TRUE;
}

// Removes what is in the folder, subfolders with their contents included, and keeps the folder
// itself.
BOOL DeleteDirInfo(const char* folder) {
  if (!folder || !*folder) return FALSE;
  fs::path dir = FolderPath(folder);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return FALSE;
  bool ok = true;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, which ends the loop: an entry that cannot be removed makes the result
    // FALSE, but the remaining ones are still tried.
    std::error_code rec;
    fs::remove_all(it->path(), rec);
    if (rec) ok = false;
  }
  return ok && !ec ? TRUE : FALSE;
}

BOOL DeleteMatchFile(const char* folder, const char* pattern) {
  if (!folder || !pattern || !*pattern) return FALSE;
  fs::path dir = FolderPath(folder);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return FALSE;
  // The pattern is matched against names in the folder only: a separator in it matches nothing.
  std::string pat = QelPathToOs(pattern);
  bool ok = true;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    // Subfolders are left alone. A link is taken even when it leads to a folder or nowhere, and
    // remove deletes the link, not its target.
    if (!it->is_regular_file(fec) && !it->is_symlink(fec)) continue;
    std::string name = it->path().filename().string();
    // "*.*" stands for every name, as on the platform; fnmatch would demand a dot and pass over a
    // file named "README". Letter case is ignored.
    bool match = pat == "*.*" || ::fnmatch(pat.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    if (!match) continue;
    // remove also returns false when the file has vanished in the meantime, so that too makes the
    // result FALSE.
    if (!fs::remove(it->path(), fec)) ok = false;
  }
  return ok && !ec ? TRUE : FALSE;
}

BOOL CopyIt(const char* source, const char* target, BOOL overwrite) {
  if (!source || !target) return FALSE;
  fs::path from = FolderPath(source);
  fs::path to = FolderPath(target);
  std::error_code ec;
  fs::file_status st = fs::status(from, ec);
  if (ec || !fs::exists(st)) return FALSE;
  if (fs::is_regular_file(st)) {
    // A file copied onto an existing folder goes into it under its own name. Otherwise the target
    // is the new file's full name, and its parent folder must exist, since none is created for a
    // single file.
    if (fs::is_directory(to, ec)) to /= from.filename();
    return CopyFile(from, to, overwrite) ? TRUE : FALSE;
  }
  if (!fs::is_directory(st)) return FALSE;
  // The contents of the source folder go straight into the target, without a level named after the
  // source.
  fs::create_directories(to, ec);
  if (ec) return FALSE;
  bool ok = true;
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    // With from "/a/b" and to "/x", the entry "/a/b/c/d.txt" goes to "/x/c/d.txt". The iterator
    // reports a folder before its contents, so "/x/c" is created before the file needs it.
    fs::path dest = to / it->path().lexically_relative(from);
    std::error_code fec;
    if (it->is_directory(fec)) {
      fs::create_directories(dest, fec);
      if (fec) ok = false;
    } else if (it->is_regular_file(fec)) {
      // A failed copy is remembered and the walk goes on, so FALSE may leave a partly copied tree.
      // Entries that are neither folder nor regular file are passed over without counting as
      // failures.
      if (!CopyFile(it->path(), dest, overwrite)) ok = false;
    }
  }
  return ok && !ec ? TRUE : FALSE;
}

bool UmbrelReadWholeFile(const char* gbPath, std::string& data) {
  data.clear();
  if (!gbPath) return false;
  FILE* f = std::fopen(UmbrelOsPath(gbPath).c_str(), "rb");
  if (!f) return false;
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.append(chunk, n);
  // After a read error data keeps the part already read, so only the result tells whether it is
  // complete. An empty file gives true and empty data.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}
