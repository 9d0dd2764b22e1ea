// PadList: the scan of the layout folders into PadInfo records ordered by keyboard number, the
// distinct keyboard numbers of the user region (a colliding file is renumbered on disk), the
// look-ups by name, stem and group and the header writers.
#include "units/padlist.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "platform/win/winbase.h"
#include "units/layoutfile.h"

// Builds one ordered list of layout records from five folders and answers look-ups with an index
// into it. LoadPadList scans the system folder, then the cloud folder, then the three user-region
// folders, and the two counts mark where each region ends. ScanPadFolder reads those counts for
// its limit and its insertion point, so each count has to be set before the next region is
// scanned. A user-region file whose keyboard number is missing, out of range or taken gets another
// one, written back during the scan. Insertions shift later records, so an index holds only until
// the list changes.
std::vector<PadInfo> PadList;
int PadSysCount = 0;
int PadCloudCount = 0;

namespace {

int UserRegionStart() { return PadSysCount + PadCloudCount; }

// Cuts the text to size - 1 bytes and terminates it. The size must be at least 1, since 0 would
// wrap around in size - 1.
void Copy(char* dst, size_t size, const std::string& s) {
  const size_t n = s.size() < size - 1 ? s.size() : size - 1;
  std::memcpy(dst, s.data(), n);
  dst[n] = 0;
}

// The list range of a search mode.
void RangeOf(int mode, int* from, int* to) {
  const int n = static_cast<int>(PadList.size());
  if (mode == 1) {
    *from = 0;
    *to = PadSysCount < n ? PadSysCount : n;
  } else if (mode == 2) {
    *from = PadSysCount;
    *to = UserRegionStart() < n ? UserRegionStart() : n;
  } else {
    *from = UserRegionStart();
    *to = n;
  }
}

}  // namespace

// The clamp and the remainder keep the text at three digits, which with the terminator fill the
// four bytes: 7 gives "007", 1007 also gives "007" and -5 gives "000".
void FormatPadNumber(char out[4], int n) {
  std::snprintf(out, 4, "%03d", n < 0 ? 0 : n % 1000);
}

// Returns the lowest number that no user-region record holds, or 0 when 1 to 99 are all taken:
// with 1, 2 and 4 in use it returns 3. System and cloud numbers are not considered, so a user
// layout may repeat one of them.
int FindFreePadCmdNum() {
  bool used[100] = {};
  for (size_t i = UserRegionStart(); i < PadList.size(); ++i) {
    const int c = PadList[i].cmdNum;
    if (c >= 1 && c <= 99) used[c] = true;
  }
  for (int c = 1; c <= 99; ++c)
    if (!used[c]) return c;
  return 0;
}

// Call it before the file's own record is in the list; otherwise the record would collide with
// itself and be renumbered. It only reports the change, and the caller does the writing.
int ReadPadCmdNum(const char* file, BOOL* changed) {
  const std::string text = GetProfileText(file, kLayoutHeaderSection, "CmdNum", "", 15);
  const int stored = text.empty() ? -1 : std::atoi(text.c_str());
  // Keyboard numbers are 1..99 (a dot and three digits): anything else takes a free one.
  int n = stored >= 1 && stored <= 99 ? stored : FindFreePadCmdNum();
  for (size_t i = UserRegionStart(); i < PadList.size(); ++i) {
    if (PadList[i].cmdNum == n) {
      n = FindFreePadCmdNum();
      break;
    }
  }
  // A missing key leaves stored at -1, so a number given for the first time counts as a change
  // too.
  if (changed) *changed = n != stored;
  return n;
}

void WritePadCmdNum(const char* file, int n) {
  if (n < 0) return;
  char s[16];
  std::snprintf(s, sizeof s, "%d", n);
  WritePrivateProfileString(kLayoutHeaderSection, "CmdNum", s, file);
}

void WritePadNames(const char* file, const char* name, const char* showName) {
  WritePrivateProfileString(kLayoutHeaderSection, "Name", name, file);
  WritePrivateProfileString(kLayoutHeaderSection, "ShowName", showName, file);
}

void ScanPadFolder(const char* folder, int kind, BYTE folderKind) {
  const std::string pattern = std::string(folder) + "*.sp";
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  // The limit is an absolute list size, so it adds the regions before it: with 12 system layouts
  // the cloud scan stops at 112 records. The three user-region folders share one allowance of 100.
  const size_t limit = kind == 1   ? kPadKindLimit
                       : kind == 2 ? PadSysCount + kPadKindLimit
                                   : UserRegionStart() + kPadKindLimit;
  do {
    // In a do-while, continue jumps to the condition, so the search still advances to the next
    // file.
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const size_t len = std::strlen(fd.cFileName);
    if (len <= 3 || strcasecmp(fd.cFileName + len - 3, ".sp") != 0) continue;
    if (PadList.size() >= limit) break;
    PadInfo p;
    std::memset(&p, 0, sizeof p);
    p.kind = static_cast<short>(kind);
    p.folder = kind == 1 ? kPadFolderSystem : kind == 2 ? kPadFolderCloud : folderKind;
    Copy(p.stem, sizeof p.stem, std::string(fd.cFileName, len - 3));
    const std::string file = std::string(folder) + fd.cFileName;
    const char* f = file.c_str();
    const char* sec = kLayoutHeaderSection;
    const std::string name = GetProfileText(f, sec, "Name", p.stem, 49);
    Copy(p.name, sizeof p.name, name);
    Copy(p.nameCopy, sizeof p.nameCopy, name);
    Copy(p.showName, sizeof p.showName, GetProfileText(f, sec, "ShowName", "", 49));
    p.showShortCut = GetProfileIntKey(f, sec, "ShowShortCut", 1);
    p.keyGuyToExtern = GetProfileIntKey(f, sec, "KeyGuyToExtern", 0);
    p.unsizeMode = GetProfileIntKey(f, sec, "UnsizeMode", 0);
    p.autoFitMode = GetProfileIntKey(f, sec, "AutoFitMode", 0);
    p.group = static_cast<BYTE>(kind == 2 ? 0 : GetProfileIntKey(f, sec, "UserPadFlag", 0));
    p.relType = GetProfileIntKey(f, sec, "RelType", 0);
    if (kind != 0) {
      p.fixMode = 1;
      // System and cloud numbers are taken as stored; the range and duplicate checks apply to the
      // user region alone.
      p.cmdNum = GetProfileIntKey(f, sec, "CmdNum", 0);
    } else {
      p.fixMode = GetProfileIntKey(f, sec, "FixMode", 0);
      BOOL changed = FALSE;
      p.cmdNum = ReadPadCmdNum(f, &changed);
      if (changed) WritePadCmdNum(f, p.cmdNum);
      char digits[4];
      FormatPadNumber(digits, p.cmdNum);
      std::snprintf(p.shortcutText, sizeof p.shortcutText, ".%s", digits);
    }
    // Inserts before the first record of the same kind with a larger number, else at the end. With
    // 3 and 8 listed, 5 goes between them; equal numbers stay in the order read.
    size_t at = PadList.size();
    for (size_t i = 0; i < PadList.size(); ++i) {
      if (PadList[i].kind == p.kind && PadList[i].cmdNum > p.cmdNum &&
          (kind != 0 || static_cast<int>(i) >= UserRegionStart())) {
        at = i;
        break;
      }
    }
    PadList.insert(PadList.begin() + static_cast<long>(at), p);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}

// The folders here must stay the same as those LoadPadList scans, or a listed layout would resolve
// to another file.
std::string PadFilePath(const PadInfo& pad) {
  std::string dir;
  switch (pad.folder) {
    case kPadFolderJelk: dir = std::string(g_ProgramDir) + "JelkPlugins\\jelk_pad\\"; break;
    case kPadFolderCalc: dir = std::string(g_ProgramDir) + "Nimbarat\\calc_pad\\"; break;
    case kPadFolderSystem: dir = std::string(g_ProgramDir) + "funcs\\"; break;
    case kPadFolderCloud: dir = std::string(g_UserDir) + "cloud_pad\\"; break;
    default: dir = std::string(g_UserDir) + "pad\\"; break;
  }
  return dir + pad.stem + ".sp";
}

void LoadPadList() {
  PadList.clear();
  PadSysCount = PadCloudCount = 0;
  ScanPadFolder((std::string(g_ProgramDir) + "funcs\\").c_str(), 1);
  PadSysCount = static_cast<int>(PadList.size());
  ScanPadFolder((std::string(g_UserDir) + "cloud_pad\\").c_str(), 2);
  PadCloudCount = static_cast<int>(PadList.size()) - PadSysCount;
  // The user's own folder goes first, so on a collision its files keep their numbers and the later
  // folders' files are renumbered.
  ScanPadFolder((std::string(g_UserDir) + "pad\\").c_str(), 0);
  ScanPadFolder((std::string(g_ProgramDir) + "JelkPlugins\\jelk_pad\\").c_str(), 0, kPadFolderJelk);
  ScanPadFolder((std::string(g_ProgramDir) + "Nimbarat\\calc_pad\\").c_str(), 0, kPadFolderCalc);
  // Done after the last scan, because each insertion can move records that are already listed.
  for (size_t i = UserRegionStart(); i < PadList.size(); ++i)
    PadList[i].listId = 2000 + static_cast<int>(i) - UserRegionStart();
}

int LayoutFindByName(const char* name, int mode) {
  int from, to;
  RangeOf(mode, &from, &to);
  for (int i = from; i < to; ++i)
    if (name && strcasecmp(PadList[i].name, name) == 0) return i;
  return -1;
}

int LayoutFindByFile(const char* stem, int mode) {
  int from, to;
  RangeOf(mode, &from, &to);
  for (int i = from; i < to; ++i)
    if (stem && strcasecmp(PadList[i].stem, stem) == 0) return i;
  return -1;
}

// Cloud records all carry group 0, so in mode 2 only group 0 can match, and it gives the first
// cloud layout.
int LayoutFindByGroup(int group, int mode) {
  int from, to;
  RangeOf(mode, &from, &to);
  for (int i = from; i < to; ++i)
    if (PadList[i].group == group) return i;
  return -1;
}
