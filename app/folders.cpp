// Program, user and data folders (see folders.h): SetupUserDirs, CreateDataDirs and the pending
// updaters. Only the file names listed here are copied, and only inside the two folders.
#include "app/folders.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "platform/sys/registry.h"

char g_szMachineStr[13];

namespace {

const char* const kUserDataDirs[] = {
    "blocknew", "invest", "tmp", "cache", "signals", "hq_cache", "zst_cache", "ds_cache",
    "info_cache", "cw_cache", "iw_cache", "sd_cache", "xml_cache", "export", "pad", "lc",
    "gs_bak", "diary", "diary\\sz", "diary\\sh", "diary\\ds"};
const char* const kBigDataDirs[] = {"cloud_cfg", "cloud_pad", "cloud_cache"};
const char* const kVipdocDirs[] = {
    "sz", "sh", "sz\\lday", "sz\\eday", "sz\\fzline", "sz\\minline", "sh\\lday", "sh\\eday",
    "sh\\fzline", "sh\\minline", "ds", "ds\\lday", "ds\\fzline", "ds\\minline"};
// Settings files older installations kept in the program folder.
const char* const kMovedToUserDir[] = {"user.ini", "user_def.ini", "syscomm.ini", "usercomm.ini",
                                       "userareas.ini", "Scheme.dat", "PriCS.dat", "PriGS.dat",
                                       "gridtab.dat"};

// A folder text into its fixed buffer (folder paths are far shorter than the buffers).
template <size_t N>
void SetPath(char (&out)[N], const std::string& path) {
  size_t n = path.size() < N - 1 ? path.size() : N - 1;
  std::memcpy(out, path.data(), n);
  out[n] = 0;
}

void AppendBackslash(char* path, size_t size) {
  size_t n = std::strlen(path);
  if ((n == 0 || path[n - 1] != '\\') && n + 1 < size) {
    path[n] = '\\';
    path[n + 1] = 0;
  }
}

// A regular file of the folder itself: the name is a plain file name and the entry is no link
// that could lead out of the folder.
bool IsFileInFolder(const char* folder, const char* name, std::string& path) {
  if (!name || !IsValidFileName(name)) return false;
  path = std::string(folder) + name;
  struct stat st {};
  if (lstat(QelOsPath(path.c_str()).c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode);
}

// The target is the source itself (the user folder can be the program folder in shared mode 2):
// copying and then deleting would lose the file.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (stat(QelOsPath(a.c_str()).c_str(), &sa) != 0 || stat(QelOsPath(b.c_str()).c_str(), &sb) != 0)
    return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The machine text: the network card's, else the system's machine id.
void FetchMachineString() {
  char card[64] = {};
  if (!GetNetCardStr(card) || std::strlen(card) < 12) {
    card[0] = 0;
    if (FILE* f = std::fopen("/etc/machine-id", "r")) {
      char id[64] = {};
      if (std::fgets(id, sizeof id, f)) {
        size_t n = 0;
        for (const char* p = id; *p && n < 12; ++p)
          if (std::isxdigit(static_cast<unsigned char>(*p)))
            card[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        card[n] = 0;
      }
      std::fclose(f);
    }
  }
  std::snprintf(g_szMachineStr, sizeof g_szMachineStr, "%.12s", card);
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

void SetupUserDirs() {
  SetPath(g_VipdocDir, std::string(g_ProgramDir) + "vipdoc\\");
  SetPath(g_UserDir, std::string(g_ProgramDir) + "K0002");
  CreateDirectoryA(g_UserDir, nullptr);
  AppendBackslash(g_UserDir, sizeof g_UserDir);
  FetchMachineString();

  char yyb[MAX_PATH * 2];
  std::snprintf(yyb, sizeof yyb, "%swinyyb.cfg", g_ProgramDir);
  int shareMode = static_cast<int>(GetPrivateProfileInt("YYB", "ShareMode", 0, yyb));
  if (GetPrivateProfileInt("YYB", "InitAutoConnectHQ", 0, yyb)) g_bAutoConnect = 1;
  if (shareMode >= 1) {
    char habit[MAX_PATH];
    GetPrivateProfileString("YYB", "HabitPath", g_ProgramDir, habit, 256, yyb);
    if (habit[0]) {
      AppendBackslash(habit, sizeof habit);
      if (shareMode == 2) {
        std::snprintf(g_UserDir, sizeof g_UserDir, "%s", habit);
        size_t n = std::strlen(g_UserDir);
        if (n > 1) g_UserDir[n - 1] = 0;
      } else {
        SetPath(g_UserDir, std::string(habit) + "K" + g_szMachineStr);
      }
      CreateDirectoryA(g_UserDir, nullptr);
      AppendBackslash(g_UserDir, sizeof g_UserDir);
      SetPath(g_VipdocDir, std::string(g_UserDir) + "vipdoc\\");

      if (GetPrivateProfileInt("YYB", "RunOnce", 0, yyb) == 0) {
        char defaults[MAX_PATH * 2];
        std::snprintf(defaults, sizeof defaults, "%sK0002\\", g_ProgramDir);
        // A user folder that is the defaults' folder or lies inside it is not copied into.
        std::string from = LowerAscii(QelOsPath(defaults));
        std::string to = LowerAscii(QelOsPath(g_UserDir));
        if (!from.empty() && from.back() != '/') from += '/';
        if (!to.empty() && to.back() != '/') to += '/';
        if (to.compare(0, from.size(), from) != 0) CopyIt(defaults, g_UserDir, TRUE);
        WritePrivateProfileString("YYB", "RunOnce", "1", yyb);
      }
    }
  }
  QelSetRegistryFolder(g_UserDir);
}

void CreateDataDirs() {
  char path[MAX_PATH * 2];
  for (const char* dir : kUserDataDirs) {
    std::snprintf(path, sizeof path, "%s%s", g_UserDir, dir);
    CreateDirectoryA(path, nullptr);
  }
  if (g_bBigData) {
    for (const char* dir : kBigDataDirs) {
      std::snprintf(path, sizeof path, "%s%s", g_UserDir, dir);
      CreateDirectoryA(path, nullptr);
    }
  }
  CreateDirectoryA(g_VipdocDir, nullptr);
  for (const char* dir : kVipdocDirs) {
    std::snprintf(path, sizeof path, "%s%s", g_VipdocDir, dir);
    CreateDirectoryA(path, nullptr);
  }
}

void InstallPendingUpdaters() {
  struct Pending {
    const char* from;
    const char* to;
  };
  static const Pending kUpdaters[] = {{"Lusvenna.exe", "sorvane.exe"}, {"qelup1.exe", "qelupex.exe"}};
  std::string source;
  for (const Pending& p : kUpdaters) {
    if (!IsFileInFolder(g_ProgramDir, p.from, source)) continue;
    std::string target = std::string(g_ProgramDir) + p.to;
    if (SameFile(source, target)) continue;
    CopyFileA(source.c_str(), target.c_str(), FALSE);
    DeleteFileA(source.c_str());
  }
  for (const char* name : kMovedToUserDir) {
    if (!IsFileInFolder(g_ProgramDir, name, source)) continue;
    std::string target = std::string(g_UserDir) + name;
    if (SameFile(source, target)) continue;
    if (CopyFileA(source.c_str(), target.c_str(), FALSE)) DeleteFileA(source.c_str());
  }
}

void InstallPendingResDll() {
  const char* names[] = {g_ResDllName, EmbUiSettings.FarnoqDllName};
  std::string source;
  for (const char* name : names) {
    if (!IsFileInFolder(g_UserDir, name, source)) continue;
    std::string target = std::string(g_ProgramDir) + name;
    if (SameFile(source, target)) continue;
    CopyFileA(source.c_str(), target.c_str(), FALSE);
    DeleteFileA(source.c_str());
  }
}
