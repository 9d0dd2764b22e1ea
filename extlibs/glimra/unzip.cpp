// UnZipSomeFile_Detect on minizip: every member is written below the target folder only; names
// that could leave it (absolute, drive, "..", through a symbolic link) are refused.
#include "extlibs/glimra/unzip.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "extlibs/umbrel/ospath.h"
#include "platform/sys/codepage.h"

namespace {

constexpr const char* kPackages[9] = {"figs.zip",    "pages.zip",     "jspages.zip",
                                      "newhost.lst", "qh_jspage.zip", "jelk_jspage.zip",
                                      "files.zip",   "jelk_pad.zip",  "aldrosk.zip"};

// The member's path components (OS spelling), or false when the name must not be extracted.
bool SafeComponents(const std::string& name, std::vector<std::string>* parts, bool* isDir) {
  parts->clear();
  if (name.empty() || name[0] == '/') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive
  *isDir = name.back() == '/';
  size_t pos = 0;
  while (pos <= name.size()) {
    size_t slash = name.find('/', pos);
    if (slash == std::string::npos) slash = name.size();
    std::string comp = name.substr(pos, slash - pos);
    if (comp == "..") return false;
    if (!comp.empty() && comp != ".") parts->push_back(comp);
    pos = slash + 1;
  }
  return !parts->empty();
}

// Make `dir` a real folder (not a link): existing folders are taken, missing ones created.
bool EnsureRealDir(const std::string& dir) {
  struct stat st;
  if (::lstat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  return ::mkdir(dir.c_str(), 0755) == 0 ||
         (errno == EEXIST && ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

bool MakeTarget(const std::string& target) {
  std::string path;
  size_t pos = 0;
  if (!target.empty() && target[0] == '/') {
    path = "/";
    pos = 1;
  }
  while (pos < target.size()) {
    size_t slash = target.find('/', pos);
    if (slash == std::string::npos) slash = target.size();
    path += target.substr(pos, slash - pos);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 && ::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
      return false;
    path += '/';
    pos = slash + 1;
  }
  struct stat st;
  return ::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

enum class Result { ok, refused, failed };

// Extract the current member; the reader is positioned on it.
Result ExtractCurrent(unzFile zip, const std::string& target, const std::string& name) {
  std::vector<std::string> parts;
  bool isDir = false;
  if (!SafeComponents(name, &parts, &isDir)) return Result::refused;
  std::string path = target;
  size_t dirs = isDir ? parts.size() : parts.size() - 1;
  for (size_t i = 0; i < dirs; ++i) {
    path += '/' + parts[i];
    if (!EnsureRealDir(path)) return Result::refused;  // a link or a file is in the way
  }
  if (isDir) return Result::ok;
  path += '/' + parts.back();
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Result::failed;
    ::unlink(path.c_str());  // replace the file (or a link) instead of writing through it
  }
  if (unzOpenCurrentFile(zip) != UNZ_OK) return Result::failed;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    unzCloseCurrentFile(zip);
    return Result::failed;
  }
  bool ok = true;
  char buf[65536];
  for (;;) {
    int n = unzReadCurrentFile(zip, buf, sizeof buf);
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    for (int done = 0; done < n;) {
      ssize_t w = ::write(fd, buf + done, static_cast<size_t>(n - done));
      if (w <= 0) {
        ok = false;
        break;
      }
      done += static_cast<int>(w);
    }
    if (!ok) break;
  }
  if (::close(fd) != 0) ok = false;
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;  // CRC mismatch among others
  if (!ok) {
    ::unlink(path.c_str());
    return Result::failed;
  }
  return Result::ok;
}

}  // namespace

BOOL UnZipSomeFile_Detect(const char* archive, const char* targetFolder, int& hasFigs,
                          int& hasPages, int& hasJsPages, int& hasNewHost, int& hasQhJsPage,
                          int& hasJelkJsPage, int& hasFiles, int& hasJelkPad, int& hasAldrosk) {
  int* flags[9] = {&hasFigs,       &hasPages, &hasJsPages, &hasNewHost, &hasQhJsPage,
                   &hasJelkJsPage, &hasFiles, &hasJelkPad, &hasAldrosk};
  for (int* f : flags) *f = 0;
  if (!archive || !targetFolder) return FALSE;
  std::string target = UmbrelOsPath(targetFolder);
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  if (target.empty()) target = ".";
  unzFile zip = unzOpen64(UmbrelOsPath(archive).c_str());
  if (!zip) return FALSE;
  if (!MakeTarget(target)) {
    unzClose(zip);
    return FALSE;
  }
  bool ok = true;
  int rc = unzGoToFirstFile(zip);
  while (rc == UNZ_OK) {
    unz_file_info64 info;
    char raw[4096];
    if (unzGetCurrentFileInfo64(zip, &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK) {
      ok = false;
      break;
    }
    // Names are UTF-8 when the archive says so (bit 11), else GB as Windows archives write them.
    std::string name = (info.flag & 0x800) ? std::string(raw) : QelPathToOs(raw);
    for (char& c : name)
      if (c == '\\') c = '/';
    Result r = ExtractCurrent(zip, target, name);
    if (r != Result::ok) ok = false;
    if (r == Result::ok && name.find('/') == std::string::npos) {
      for (int i = 0; i < 9; ++i)
        if (::strcasecmp(name.c_str(), kPackages[i]) == 0) *flags[i] = 1;
    }
    rc = unzGoToNextFile(zip);
  }
  if (rc != UNZ_END_OF_LIST_OF_FILE && rc != UNZ_OK) ok = false;
  unzClose(zip);
  return ok ? TRUE : FALSE;
}
