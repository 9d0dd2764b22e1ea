// Unpacking and installing the synchronised packages: each package is extracted into a staging
// folder beside its target, then every accepted member is renamed over its target file.
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/appdirs.h"
#include "app/applogs.h"
#include "app/editions.h"
#include "app/util/appmsgbox.h"
#include "comm/hostlist.h"
#include "comm/sync/postlogin.h"
#include "comm/sync/postlogin_util.h"
#include "extlibs/glimra/unzip.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"

namespace fs = std::filesystem;

int g_bJyCustomChanged = 0;

namespace {

constexpr const char* kNewHostQuestion = "券商信息文件带有新的站点列表,是否合并到站点配置中?";

// The inner packages in the order UnZipSomeFile_Detect reports them, with their log line and the
// folder of the program folder they go to.
enum { kFigs, kPages, kJsPages, kNewHost, kQhJsPage, kJelkJsPage, kFilesPkg, kJelkPad, kAldrosk };
struct InnerPackage {
  const char* name;
  const char* log;
  const char* folder;
};
const InnerPackage kInner[9] = {
    {"figs.zip", "更新figs.zip,覆盖到figs目录下", "figs\\"},
    {"pages.zip", "更新pages.zip,覆盖到pages目录下", "pages\\"},
    {"jspages.zip", "更新jspages.zip,覆盖到jspages目录下", "jspages\\"},
    {"newhost.lst", "更新newhost.lst,合并到站点配置中", ""},
    {"qh_jspage.zip", "更新qh_jspage.zip,覆盖到QHPlugins\\qh_jspage目录下",
     "QHPlugins\\qh_jspage\\"},
    {"jelk_jspage.zip", "更新jelk_jspage.zip,覆盖到JelkPlugins\\jelk_jspage目录下",
     "JelkPlugins\\jelk_jspage\\"},
    {"files.zip", "更新files.zip,覆盖到files目录下", "files\\"},
    {"jelk_pad.zip", "更新jelk_pad.zip,覆盖到JelkPlugins\\jelk_pad目录下",
     "JelkPlugins\\jelk_pad\\"},
    {"aldrosk.zip", "更新aldrosk.zip,覆盖到aldrosk目录下", "aldrosk\\"},
};
// Order of the processing in the package (the log order of the lines above).
const int kInnerOrder[9] = {kNewHost,    kPages,    kJsPages, kFigs,   kQhJsPage,
                            kJelkJsPage, kFilesPkg, kJelkPad, kAldrosk};

// Files of the user folder copied over the program folder's copy.
const char* const kCopyList[] = {"welcome.bmp",  "logo.jpg",    "oem.bmp",     "qscomte.dat",
                                 "dsmarket.dat", "dsys.dat",    "declare.txt", "load.bmp",
                                 "embui.dai",    "sorvane.exe", "qelupex.exe", "JelkOem.xml",
                                 "JelkOem.xmb",  "eTrade.xml",  "eTrade.xmb",  "Ravinor.dat",
                                 "cmddiy.dai",   "areas.dat",   "Ruvek.cfg",   "MsgBox.dax"};
const char* const kRiskTexts[] = {"jyfx.txt",   "lcxy.txt",       "jjfx.txt",      "lcfx.txt",
                                  "zzfx.txt",   "ksfx.txt",       "dtlppysm.txt",  "bjnhgsm.txt",
                                  "dtlpsm.txt", "jjzndtexfx.txt", "lczndtexfx.txt"};

bool EndsWithNoCase(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  return s.size() >= n && ::strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// A component of an operating-system name that stays where it is put.
bool PlainOsComponent(const std::string& c) {
  if (c.empty() || c == "." || c == "..") return false;
  for (unsigned char ch : c) {
    if (ch < 0x20 || ch == 0x7F || ch == '\\' || ch == '/' || ch == ':') return false;
  }
  return true;
}

// Creates the folders of dir below base (both OS paths) as real folders, never through a link.
bool MakeRealDirs(const fs::path& base, const fs::path& rel) {
  fs::path p = base;
  for (const fs::path& part : rel) {
    p /= part;
    struct stat st;
    if (::lstat(p.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return false;
      continue;
    }
    std::error_code ec;
    if (!fs::create_directory(p, ec) && ec) return false;
  }
  return true;
}

bool MakeFolder(const std::string& gbFolder) {
  std::error_code ec;
  fs::path p = QelOsPath(gbFolder);
  fs::create_directories(p, ec);
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Unpacks the archive (GB path) into targetDir (GB, ending in "\"). Packages of a folder of their
// own may hold sub-folders; the others take plain names only. A package that cannot be unpacked
// whole installs nothing. flags gets the inner packages found.
bool InstallPackage(const std::string& archive, const std::string& targetDir, bool subFolders,
                    int flags[9]) {
  int dummy[9];
  int* f = flags ? flags : dummy;
  for (int i = 0; i < 9; ++i) f[i] = 0;
  if (!MakeFolder(targetDir)) {
    g_SysLog.WriteLog("cannot create %s", targetDir.c_str());
    return false;
  }
  // One staging folder per unpacking: the refresh thread may unpack while the login does.
  static std::atomic<unsigned> s_serial{0};
  std::string stageGb = targetDir + "~qelsync." + std::to_string((unsigned)::getpid()) + "." +
                        std::to_string(++s_serial) + "\\";
  fs::path stage = QelOsPath(stageGb);
  fs::path target = QelOsPath(targetDir);
  std::error_code ec;
  fs::remove_all(stage, ec);
  BOOL ok = UnZipSomeFile_Detect(archive.c_str(), stageGb.c_str(), f[0], f[1], f[2], f[3], f[4],
                                 f[5], f[6], f[7], f[8]);
  if (!ok) {
    g_SysLog.WriteLog("%s: the package cannot be unpacked whole, nothing installed",
                      archive.c_str());
    fs::remove_all(stage, ec);
    for (int i = 0; i < 9; ++i) f[i] = 0;
    return false;
  }
  for (auto it = fs::recursive_directory_iterator(stage, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& de = *it;
    if (!de.is_regular_file(ec) || de.is_symlink(ec)) continue;
    fs::path rel = de.path().lexically_relative(stage);
    std::string shown = QelPathFromOs(rel.generic_string());
    bool plain = true;
    int parts = 0;
    for (const fs::path& part : rel) {
      ++parts;
      if (!PlainOsComponent(part.string())) plain = false;
    }
    if (!plain || (!subFolders && parts != 1)) {
      g_SysLog.WriteLog("%s: member %s refused: not a plain name in its folder", archive.c_str(),
                        shown.c_str());
      continue;
    }
    char head[4096];
    size_t got = 0;
    if (FILE* in = std::fopen(de.path().c_str(), "rb")) {
      got = std::fread(head, 1, sizeof head, in);
      std::fclose(in);
    }
    if (IsProgramFile(rel.filename().string().c_str(), reinterpret_cast<const BYTE*>(head), got)) {
      g_SysLog.WriteLog("%s: member %s refused: a program or library file", archive.c_str(),
                        shown.c_str());
      continue;
    }
    if (!MakeRealDirs(target, rel.parent_path())) {
      g_SysLog.WriteLog("%s: member %s refused: its folder is not a folder", archive.c_str(),
                        shown.c_str());
      continue;
    }
    fs::path dest = target / rel;
    struct stat st;
    if (::lstat(dest.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      g_SysLog.WriteLog("%s: member %s refused: a folder of that name exists", archive.c_str(),
                        shown.c_str());
      continue;
    }
    fs::rename(de.path(), dest, ec);
    if (ec) {
      g_SysLog.WriteLog("%s: member %s cannot be installed", archive.c_str(), shown.c_str());
      ec.clear();
    }
  }
  fs::remove_all(stage, ec);
  return true;
}

// Copies a file over another (the target appears whole or not at all); program files refused.
bool CopyDataFile(const std::string& src, const std::string& dst) {
  std::string head = ReadFileHead(src.c_str(), 4096);
  const char* name = std::strrchr(dst.c_str(), '\\');
  if (IsProgramFile(name ? name + 1 : dst.c_str(), reinterpret_cast<const BYTE*>(head.data()),
                    head.size())) {
    g_SysLog.WriteLog("%s refused: a program or library file is not installed", src.c_str());
    return false;
  }
  SetFileAttributesA(dst.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!CopyFileA(src.c_str(), dst.c_str(), FALSE)) {
    g_SysLog.WriteLog("cannot copy %s to %s", src.c_str(), dst.c_str());
    return false;
  }
  return true;
}

void ApplyBrokerPackage(const char* package) {
  std::string user = g_UserDir, prog = g_ProgramDir;
  g_SysLog.WriteLog("获取%s并解压", package);
  int flags[9];
  if (!InstallPackage(user + package, user, false, flags)) return;
  for (int idx : kInnerOrder) {
    if (!flags[idx]) continue;
    const InnerPackage& p = kInner[idx];
    g_SysLog.WriteLog("%s", p.log);
    if (idx == kNewHost) {
      if (AppMessageBox(nullptr, kNewHostQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        g_SysLog.WriteLog("newhost.lst not merged: the user declined");
        continue;
      }
      std::string cfg = g_ConnectCfg[0] ? std::string(g_ConnectCfg) : prog + "connect.cfg";
      int merged = MergeHostListFile((user + p.name).c_str(), cfg.c_str());
      if (merged < 0) g_SysLog.WriteLog("newhost.lst cannot be merged into %s", cfg.c_str());
      continue;
    }
    InstallPackage(user + p.name, prog + p.folder, true, nullptr);
  }
  for (const char* name : kCopyList) {
    std::string src = user + name, dst = prog + name;
    if (!QelFileExists(src.c_str())) continue;
    bool oem = std::strcmp(name, "JelkOem.xml") == 0 || std::strcmp(name, "JelkOem.xmb") == 0;
    char a[33] = {}, b[33] = {};
    bool differs = oem && (!GetFileMD5Str(src.c_str(), a) || !GetFileMD5Str(dst.c_str(), b) ||
                           std::strcmp(a, b) != 0);
    if (CopyDataFile(src, dst) && differs) g_bJyCustomChanged = 1;
  }
  for (const char* name : kRiskTexts) {
    std::string src = user + name;
    if (QelFileExists(src.c_str()) && MakeFolder(prog + "JelkPlugins\\"))
      CopyDataFile(src, prog + "JelkPlugins\\" + name);
  }
  for (const char* name : {"Ebraxon.ini", "Ebraxon.xml"}) {
    std::string src = user + name;
    if (QelFileExists(src.c_str()) && MakeFolder(prog + "QHPlugins\\"))
      CopyDataFile(src, prog + "QHPlugins\\" + name);
  }
  std::string dz = user + "dzblock.cfg";
  if (QelFileExists(dz.c_str()) && MakeFolder(user + "blocknew\\"))
    CopyDataFile(dz, user + "blocknew\\blocknew.cfg");
}

void ApplyInfoPackage() {
  std::string cache = std::string(g_UserDir) + "hq_cache\\";
  g_SysLog.WriteLog("获取zhb.zip并解压");
  if (!InstallPackage(cache + "zhb.zip", cache, false, nullptr)) return;
  const char* names[2] = {g_Level2_SepcComte, "incon.dat"};
  for (const char* name : names) {
    if (!IsPlainFileName(name)) continue;
    std::string src = cache + name;
    if (!QelFileExists(src.c_str())) continue;
    g_SysLog.WriteLog("更新%s", name);
    if (CopyDataFile(src, std::string(g_ProgramDir) + name)) DeleteFileA(src.c_str());
  }
}

}  // namespace

BOOL IsPlainFileName(const char* name) {
  if (!name || !name[0]) return FALSE;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return FALSE;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    if (*p < 0x20 || *p == 0x7F || *p == '\\' || *p == '/' || *p == ':') return FALSE;
    // The trail byte of a GB character may be "\" (0x5C): such a name is refused as well.
  }
  return TRUE;
}

BOOL IsProgramFile(const char* name, const BYTE* head, size_t headLen) {
  static const char* const kExt[] = {".exe", ".dll", ".so",  ".ocx", ".sys",
                                     ".com", ".scr", ".cpl", ".drv", ".msi",
                                     ".bat", ".cmd", ".vbs", ".ps1", ".dylib"};
  std::string n = name ? name : "";
  for (const char* ext : kExt) {
    if (EndsWithNoCase(n, ext)) return TRUE;
  }
  // Shared objects with a version ("libx.so.1").
  if (n.find(".so.") != std::string::npos) return TRUE;
  if (head && headLen >= 4) {
    if (head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') return TRUE;
    DWORD magic =
        (DWORD)head[0] | (DWORD)head[1] << 8 | (DWORD)head[2] << 16 | (DWORD)head[3] << 24;
    if (magic == 0xFEEDFACEu || magic == 0xFEEDFACFu || magic == 0xCEFAEDFEu ||
        magic == 0xCFFAEDFEu)
      return TRUE;
    if (head[0] == 'M' && head[1] == 'Z' && headLen >= 0x40) {
      DWORD pe = (DWORD)head[0x3C] | (DWORD)head[0x3D] << 8 | (DWORD)head[0x3E] << 16 |
                 (DWORD)head[0x3F] << 24;
      if (pe + 4 <= headLen && std::memcmp(head + pe, "PE\0\0", 4) == 0) return TRUE;
    }
  }
  return FALSE;
}

BOOL ApplySyncedFile(int entry, const char* package) {
  if (!IsPlainFileName(package)) {
    g_SysLog.WriteLog("package name refused: not a plain file name");
    return FALSE;
  }
  std::string user = g_UserDir, cache = user + "hq_cache\\";
  std::string name = package;
  switch (entry) {
    case 0:
      if (!EndsWithNoCase(name, ".zip")) return TRUE;  // nothing to unpack
      ApplyBrokerPackage(package);
      return TRUE;
    case 7:
      ApplyInfoPackage();
      return TRUE;
    case 8:
      return InstallPackage(cache + "jg.zip", cache, false, nullptr) ? TRUE : FALSE;
    case 12:
      return InstallPackage(cache + "infoharbor_csi.zip", cache, false, nullptr) ? TRUE : FALSE;
    case 10:
    case 11: {
      if (!EndsWithNoCase(name, ".zip")) return TRUE;
      std::string path = CacheFileLocalPath(package);
      std::string folder = path.substr(0, path.size() - name.size());
      if (EqualNoCase(package, "flash.zip") || EqualNoCase(package, "pytp.zip"))
        g_SysLog.WriteLog(
            EqualNoCase(package, "flash.zip") ? "解压flash.zip到%s" : "解压pytp.zip到%s",
            folder.c_str());
      else
        g_SysLog.WriteLog("获取%s并解压", package);
      return InstallPackage(path, folder, EqualNoCase(package, "pytp.zip"), nullptr) ? TRUE : FALSE;
    }
    case 14:
      return InstallPackage(user + "bigdata.zip", user, false, nullptr) ? TRUE : FALSE;
    default:
      return TRUE;
  }
}

// ---- Helpers shared by the files of the synchronisation.

bool EqualNoCase(const char* a, const char* b) { return a && b && ::strcasecmp(a, b) == 0; }

bool WriteFileBeside(const char* path, const void* data, size_t len) {
  std::string tmp = std::string(path) + ".~sy";
  FILE* f = std::fopen(QelOsPath(tmp).c_str(), "wb");
  if (!f) return false;
  bool ok = len == 0 || std::fwrite(data, 1, len, f) == len;
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
  if (!ok || !MoveFileExA(tmp.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(tmp.c_str());
    return false;
  }
  return true;
}

std::string ReadFileHead(const char* path, size_t max) {
  std::string out;
  FILE* f = std::fopen(QelOsPath(path).c_str(), "rb");
  if (!f) return out;
  out.resize(max);
  out.resize(std::fread(out.data(), 1, max, f));
  std::fclose(f);
  return out;
}
