// Creating, renaming and deleting custom sectors: the list image in g_BlockCfg and the member
// files blocknew\<short name>.blk.
#include "sectors/blocks/blocklistedit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "app/settings/sectorlist.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/memberfile.h"

namespace {

// Edits the custom-sector list in memory together with the member file of each sector. Create and
// rename trim the texts, check them, look for clashes, change the file and only then the list
// entry, so a refusal leaves the list as it was. Each successful edit ends in LoadBlockCache,
// because the caches depend on sector names and positions. Positions in g_BlockCfg are 2 lower
// than the custom indices used for names, stems and paths.
std::string Trimmed(const std::string& s) {
  std::string t = s;
  AllTrimEx(t.data());
  t.resize(std::strlen(t.c_str()));
  return t;
}

// The display name of row r (the custom index): 0 my-stocks, 1 condition stocks, r - 2 a custom
// sector.
std::string RowName(int row) {
  if (row == 0) return "自选股";
  if (row == 1) return "条件股";
  return GetBlockName(row);
}

bool SameName(const std::string& a, const std::string& b, int caller) {
  return caller == kBlockEditPage ? strcasecmp(a.c_str(), b.c_str()) == 0 : a == b;
}

bool StemPath(const std::string& stem, char* out, size_t size) {
  return MemberFilePathOfStem(stem.c_str(), out, size);
}

// Creates or empties a member file.
bool EmptyFile(const char* path) {
  // Mode "wb" cuts an existing file to zero length, so any members in it are lost.
  FILE* f = std::fopen(QelOsPath(path).c_str(), "wb");
  if (!f) return false;
  return std::fclose(f) == 0;
}

// Clears both fields and copies at most one byte less than their size, so they stay terminated and
// no tail of a longer old name remains. Other fields of the entry are left alone, which a rename
// relies on.
void Store(int index, const std::string& name, const std::string& stem) {
  BlockCfgEntry& e = g_BlockCfg[index];
  std::memset(e.Name, 0, sizeof e.Name);
  std::memset(e.Stem, 0, sizeof e.Stem);
  std::memcpy(e.Name, name.data(), std::min(name.size(), sizeof e.Name - 1));
  std::memcpy(e.Stem, stem.data(), std::min(stem.size(), sizeof e.Stem - 1));
}

// The name and short-name checks against every other row (skip: the row left out, -1 none).
// The page checks every name first; the chooser checks row by row, the name before the short
// name. Returns 0 none, 1 a name, 2 a short name matched.
int FindClash(const std::string& name, const std::string& stem, int caller, int skipRow) {
  // Rows count the two built-in sectors too: 5 custom sectors give rows 0 to 6.
  const int rows = g_nBlockNum + 2;
  if (caller == kBlockEditPage) {
    for (int r = 0; r < rows; ++r)
      if (r != skipRow && SameName(RowName(r), name, caller)) return 1;
    // Starts at 2 because the short names of the built-in rows are already refused by
    // CheckBlockNameTexts.
    for (int r = 2; r < rows; ++r)
      if (r != skipRow && GetBlockStem(r) == stem) return 2;
    return 0;
  }
  // If row 2 shares the short name and row 5 the name, this loop reports 2, while the page's loops
  // report 1.
  for (int r = 0; r < rows; ++r) {
    if (r == skipRow) continue;
    if (SameName(RowName(r), name, caller)) return 1;
    if (r >= 2 && GetBlockStem(r) == stem) return 2;
  }
  return 0;
}

}  // namespace

// Stops at the first failure, the name before the short name. When both pass, field is still set,
// to 0.
const char* CheckBlockNameTexts(const std::string& name, const std::string& stem, int* field) {
  const std::string n = Trimmed(name), s = Trimmed(stem);
  int at = 0;
  const char* message = nullptr;
  if (n.empty()) {
    message = "请输入板块名称!";
  } else if (s.empty() || !IsValidFileName(s.c_str())) {
    message = "请输入板块简称!用字母或数字,不能是特殊字符";
    at = 1;
  } else if (s == "ZXG" || s == "TJG") {
    message = "存在相同的板块简称,请重新输入!";
    at = 1;
  }
  if (field) *field = at;
  return message;
}

const char* CanCreateCustomBlock() {
  if (g_nBlockNum + 2 >= kMaxBlockNum + 2)
    return "板块股太多，不能再新建啦！\r\n您的自定义板块太多了,Qel佩服并无语中....^_^";
  return nullptr;
}

BOOL CreateCustomBlock(const std::string& rawName, const std::string& rawStem, int caller,
                       const char** message) {
  const char* dummy = nullptr;
  // Binds to the caller's pointer or to a local dummy, so the code below can set a message without
  // testing for null.
  const char*& msg = message ? *message : dummy;
  msg = CanCreateCustomBlock();
  if (msg) return FALSE;
  const std::string name = Trimmed(rawName), stem = Trimmed(rawStem);
  int field = 0;
  if ((msg = CheckBlockNameTexts(name, stem, &field)) != nullptr) return FALSE;
  switch (FindClash(name, stem, caller, -1)) {
    case 1:
      msg = "存在同名的板块,不能新建！";
      return FALSE;
    case 2:
      msg = caller == kBlockEditPage ? "存在同名的板块简称,不能新建！"
                                     : "存在同名的板块简称,不能新建!请更换板块简称!";
      return FALSE;
    default:
      break;
  }
  char path[MAX_PATH * 2];
  // The file comes before the list entry: if it cannot be made, no sector without a file appears
  // in the list. A leftover file with the same short name is emptied.
  if (!StemPath(stem, path, sizeof path) || !EmptyFile(path)) {
    msg = caller == kBlockEditPage ? "不能创建板块文件！" : "不能创建板块文件";
    return FALSE;
  }
  // Fills the slot just past the end and raises the count afterwards; CanCreateCustomBlock has
  // made sure a slot is free.
  std::memset(&g_BlockCfg[g_nBlockNum], 0, sizeof g_BlockCfg[0]);
  Store(g_nBlockNum, name, stem);
  ++g_nBlockNum;
  LoadBlockCache();
  return TRUE;
}

BOOL RenameCustomBlock(int index, const std::string& rawName, const std::string& rawStem,
                       int caller, const char** message) {
  const char* dummy = nullptr;
  const char*& msg = message ? *message : dummy;
  msg = nullptr;
  if (index < 0 || index >= g_nBlockNum) return FALSE;
  const std::string name = Trimmed(rawName), stem = Trimmed(rawStem);
  int field = 0;
  if ((msg = CheckBlockNameTexts(name, stem, &field)) != nullptr) return FALSE;
  // Its own row is left out, so changing only the name or only the short name is not a clash with
  // itself.
  switch (FindClash(name, stem, caller, index + 2)) {
    case 1:
      msg = "存在同名的板块,不能改名！";
      return FALSE;
    case 2:
      msg = "存在同名的板块简称,不能改名！";
      return FALSE;
    default:
      break;
  }
  char oldPath[MAX_PATH * 2], newPath[MAX_PATH * 2];
  if (!GetBlockFilePath(index + 2, oldPath, sizeof oldPath) || !StemPath(stem, newPath, sizeof newPath)) {
    msg = "板块改名错误!";
    return FALSE;
  }
  // A sector may have no member file yet; an empty one is made so that the move has a source.
  if (!QelFileExists(oldPath) && !EmptyFile(oldPath)) {
    msg = "板块改名错误!";
    return FALSE;
  }
  // An unchanged short name gives equal paths and needs no move. Otherwise a file already at the
  // new path is replaced.
  if (std::strcmp(oldPath, newPath) != 0 && !MoveFileExA(oldPath, newPath, MOVEFILE_REPLACE_EXISTING)) {
    msg = "板块改名错误!";
    return FALSE;
  }
  // Stored only after the move succeeded, so a failed move leaves the entry naming the old file.
  Store(index, name, stem);
  LoadBlockCache();
  return TRUE;
}

std::string DeleteBlockQuestion(int index) {
  return "您确定删除板块\"" + GetBlockStem(index + 2) + "\"吗？";
}

BOOL DeleteCustomBlock(int index, const char** message) {
  const char* dummy = nullptr;
  const char*& msg = message ? *message : dummy;
  msg = nullptr;
  if (index < 0 || index >= g_nBlockNum) return FALSE;
  char path[MAX_PATH * 2];
  // A member file that does not exist is no error; only a failed deletion keeps the sector in the
  // list.
  if (GetBlockFilePath(index + 2, path, sizeof path) && QelFileExists(path) && !DeleteFileA(path)) {
    msg = "板块删除错误!";
    return FALSE;
  }
  // Later sectors move down one place: deleting position 1 of 4 moves 2 and 3 to 1 and 2 and
  // clears slot 3. Indices held by callers shift likewise, and the reload drops the member lists
  // cached under the old ones.
  for (int i = index; i + 1 < g_nBlockNum; ++i) g_BlockCfg[i] = g_BlockCfg[i + 1];
  --g_nBlockNum;
  std::memset(&g_BlockCfg[g_nBlockNum], 0, sizeof g_BlockCfg[0]);
  LoadBlockCache();
  return TRUE;
}
