// Custom sectors and my-stocks: names, stems and paths, the member reader behind the category
// lists, and the writers that add, remove, reorder and save members in the .blk files.
#include "sectors/blocks/customblocks.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/gbfile.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/names.h"
#include "datastore/hisdatacache.h"
#include "datastore/hqdatamgr.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/wnd.h"
#include "platform/win/winuser.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/memberfile.h"

// Maps a custom index to its name, stem and member file, then reads or rewrites that file. Index 0
// is my-stocks, 1 the condition stocks, and from 2 on it is the position in g_BlockCfg plus 2,
// while sector codes passed by callers lack that offset. Reads go through the list cache in
// g_HisDataCache, so each writer must clear it, by LoadBlockCache or ClearLists, or leave that to
// its caller. The atomic flags tell other code that members changed.
std::atomic<int> g_bZxgChanged{0};
std::atomic<int> g_bBlockChanged[4];

void RaiseBlockChanged() {
  for (auto& f : g_bBlockChanged) f = 1;
}

namespace {

constexpr const char* kFeatureAddRefused = "该板块是行情特征板块，不能增加品种到此板块!";
constexpr const char* kPlanAddRefused = "该板块是自动选股使用的板块，不能增加品种到此板块!";

// Guards the login name and the per-user switch together, so GetBlockStem never combines a new
// name with an old switch.
std::mutex g_zxgUserLock;
std::string g_zxgUser;
bool g_zxgPerUser = false;

// Market and code of a key line: the number before "#", or the first character's digit.
void ParseKey(const std::string& key, int& market, std::string& code) {
  // "1600000" gives market 1 and code 600000; "31#00700" gives market 31 and code 00700. An empty
  // key gives market -1 and an empty code.
  size_t hash = key.find('#');
  if (hash == std::string::npos) {
    market = key.empty() ? -1 : key[0] - '0';
    code = key.size() > 1 ? key.substr(1) : std::string();
  } else {
    market = std::atoi(key.substr(0, hash).c_str());
    code = key.substr(hash + 1);
  }
}

// Removes the bytes of one line. A last line without a break takes the break before it, so that
// removing and appending does not leave a blank line behind.
void EraseLine(std::string& bytes, const MemberLine& l) {
  // next equal to end means the line has no break of its own. Removing B from "A\r\nB" starts at
  // the "\n", steps back over the "\r" and leaves "A". A sole line has no break before it and
  // takes the other branch.
  if (l.next == l.end && l.begin > 0) {
    size_t from = l.begin - 1;
    if (from > 0 && bytes[from - 1] == '\r' && bytes[from] == '\n') --from;
    bytes.erase(from, l.end - from);
  } else {
    bytes.erase(l.begin, l.next - l.begin);
  }
}

// The first line whose key names the market and code; `alias` lets a line of another market
// stand for it (33 for 34, 31 for 49).
int FindLine(const std::string& bytes, const std::vector<MemberLine>& lines, int market,
             const char* code, int alias) {
  // Returns a position in lines, not a byte offset. The offsets belong to bytes as it was split,
  // so after an erase the lines must be split again before another search.
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string k = TrimmedLine(bytes.substr(lines[i].begin, lines[i].end - lines[i].begin));
    if (k.empty()) continue;
    int m;
    std::string c;
    ParseKey(k, m, c);
    if (c == code && (m == market || (alias >= 0 && m == alias))) return (int)i;
  }
  return -1;
}

bool IsPlanBlock(int customIndex) {
  if (customIndex < 2) return false;
  return IsKnownUnitName(GetBlockName(customIndex).c_str()) != 0;
}

const StockInfo* StockAt(int index) {
  return g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}


// Extended securities of the market-feature sector named by the stem without its ".".
int FeatureBlockGp(const char* p, int* out, int maxCount) {
  int n = 0;
  size_t len = std::strlen(p);
  CHqDataMgr* store = g_pHqDataMgr;
  if (!store) return 0;
  // Feature sectors have no member file: their members are worked out from the codes of the
  // extended securities on each call.
  for (int i = 0; i < store->GetExtCount() && n < maxCount; ++i) {
    const StockInfo* s = store->GetExtStockInternal(kExtIndexBase + i);
    if (!s) continue;
    const char* c = s->Code;
    size_t cl = strnlen(c, sizeof s->Code);
    bool take;
    if (g_DZVerType == 2 && std::strcmp(p, "OTHER") == 0) {
      take = s->nMarket == 51 && ((strncasecmp(c, "RB", 2) == 0 && cl >= 3 && c[2] != 'L') ||
                                  strncasecmp(c, "1D", 2) == 0);
    } else {
      // For p "CU", "CU2401" is taken: four characters follow and the first is a digit. A code
      // with two characters after the prefix, starting with L, such as "CUL8", is taken only when
      // g_DZVersion is 0. The prefix is compared without regard to case.
      take = s->nType == 3 && cl >= len && strncasecmp(c, p, len) == 0 &&
             ((g_DZVersion == 0 && cl == len + 2 && c[len] == 'L') ||
              (cl == len + 4 && std::isdigit((unsigned char)c[len])));
    }
    if (take) out[n++] = kExtIndexBase + i;
  }
  return n;
}

int BlockPath(int customIndex, char* path, size_t size) {
  return GetBlockFilePath(customIndex, path, size) ? 1 : 0;
}

}  // namespace

void SetZxgUser(const char* userName, bool perUser) {
  std::lock_guard<std::mutex> lock(g_zxgUserLock);
  g_zxgUser = userName ? userName : "";
  g_zxgPerUser = perUser;
}

std::string GetZxgUserName() {
  std::lock_guard<std::mutex> lock(g_zxgUserLock);
  return g_zxgUser;
}

std::string GetZxgFileName() { return "blocknew\\" + GetBlockStem(kZxgBlock) + ".blk"; }

// The my-stocks stem depends on the login: user "anna" with the per-user switch on gives
// "ZXG_anna", otherwise it is "ZXG". An index outside the list gives an empty string.
std::string GetBlockStem(int customIndex) {
  if (customIndex == kZxgBlock) {
    std::lock_guard<std::mutex> lock(g_zxgUserLock);
    // A login name that is no plain file-name part never reaches the path.
    if (g_zxgPerUser && IsPlainFilePart(g_zxgUser)) return "ZXG_" + g_zxgUser;
    return "ZXG";
  }
  if (customIndex == kTjgBlock) return "TJG";
  int i = customIndex - 2;
  if (i >= 0 && i < g_nBlockNum)
    return std::string(g_BlockCfg[i].Stem, strnlen(g_BlockCfg[i].Stem, 50));
  return std::string();
}

std::string GetBlockName(int customIndex) {
  if (customIndex == kZxgBlock) return "自选股";
  if (customIndex == kTjgBlock) return "条件股";
  int i = customIndex - 2;
  if (i >= 0 && i < g_nBlockNum)
    return std::string(g_BlockCfg[i].Name, strnlen(g_BlockCfg[i].Name, 50));
  return std::string();
}

// Exact comparison, returning a custom index: the first sector of the list gives 2.
// FindCustomBlock ignores ASCII case and returns the list position, 0 for the same sector, so the
// two results are not interchangeable.
int GetCustomBlockIndex(const char* name) {
  if (!name) return -1;
  if (std::strcmp(name, "自选股") == 0) return 0;
  if (std::strcmp(name, "条件股") == 0) return 1;
  for (int i = 0; i < g_nBlockNum; ++i)
    if (std::strncmp(name, g_BlockCfg[i].Name, 50) == 0) return i + 2;
  return -1;
}

int FindCustomBlock(const char* name) {
  if (!name) return -1;
  for (int i = 0; i < g_nBlockNum; ++i)
    if (strncasecmp(name, g_BlockCfg[i].Name, 50) == 0) return i;
  return -1;
}

// Needs a dot and a capital letter after it: ".CU" passes, "." and ".cu" do not.
bool IsFeatureBlockStem(const char* stem) {
  return stem && std::strlen(stem) > 1 && stem[0] == '.' && stem[1] >= 'A' && stem[1] <= 'Z';
}

bool GetBlockFilePath(int customIndex, char* out, size_t size) {
  return MemberFilePathOfStem(GetBlockStem(customIndex).c_str(), out, size);
}

// Only markets 0 and 1 go without "#", as one digit is enough for ParseKey to split them off:
// market 1 gives "1600000", market 31 gives "31#00700". A null code counts as empty.
std::string BlockKey(int market, const char* code) {
  char key[40];
  std::snprintf(key, sizeof key, market == 0 || market == 1 ? "%d%s" : "%d#%s", market,
                code ? code : "");
  return key;
}

namespace {
// Atomic because the runner may be installed while another thread is reading a list.
std::atomic<SelectPlanRunner> s_planRunner{nullptr};
}  // namespace

void SetSelectPlanRunner(SelectPlanRunner runner) { s_planRunner = runner; }

int GetCustomBlockGp(int customIndex, int* out, int maxCount, BOOL runPlan) {
  if (!out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  std::string stem = GetBlockStem(customIndex);
  // Comes before the cache lookup, so computed members are neither looked up nor stored there.
  if (IsFeatureBlockStem(stem.c_str())) return FeatureBlockGp(stem.c_str() + 1, out, maxCount);
  // The plan runs before the cache is consulted, so that a member list it renews can be seen. A
  // runner result of 0 ends the call with no members; without a runner the stored members are
  // used.
  if (runPlan && customIndex >= 2 && !UserSettings.AutoXGCalcAll)
    if (SelectPlanRunner runner = s_planRunner.load())
      if (runner(GetBlockName(customIndex).c_str()) == 0) return 0;
  int cached = g_HisDataCache.LookupList(customIndex, out, maxCount);
  // The cached count may be larger than the caller's array, so the result is cut to what fits.
  if (cached >= 0) return std::min(cached, maxCount);
  char path[MAX_PATH * 2];
  int n = 0;
  if (BlockPath(customIndex, path, sizeof path)) {
    for (const std::string& k : ReadMemberKeys(path)) {
      if (n >= maxCount) break;
      // Keys that resolve to no security at present are skipped in the result but remain in the
      // file.
      int index = g_pHqDataMgr->GetIndexBySetCode(k.c_str());
      if (index != -1) out[n++] = index;
    }
  }
  g_HisDataCache.StoreList(customIndex, n, out);
  return n;
}

int AddGpToBlock(int customIndex, const char* code, int market, BOOL interactive) {
  if (!code) return 0;
  char path[MAX_PATH * 2];
  if (!BlockPath(customIndex, path, sizeof path)) {
    if (interactive) AppMessageBox(nullptr, "不能打开板块股文件!", MB_ICONWARNING);
    return 0;
  }
  // This refusal and the next are shown even when interactive is FALSE, unlike the file errors.
  if (IsFeatureBlockStem(GetBlockStem(customIndex).c_str())) {
    AppMessageBox(nullptr, kFeatureAddRefused, MB_ICONWARNING);
    return 0;
  }
  if (IsPlanBlock(customIndex)) {
    AppMessageBox(nullptr, kPlanAddRefused, MB_ICONWARNING);
    return 0;
  }
  if (customIndex == kZxgBlock) g_bZxgChanged = 1;
  std::string bytes;
  ReadMemberFile(path, bytes);
  std::vector<MemberLine> lines = SplitMemberLines(bytes);
  // An existing entry is removed first, so adding a member again moves it to the head or the end
  // instead of duplicating it.
  int dup = FindLine(bytes, lines, market, code, -1);
  if (dup >= 0) EraseLine(bytes, lines[(size_t)dup]);
  std::string key = BlockKey(market, code);
  if (UserSettings.BlockToHead) {
    std::string out = key + "\r\n";
    // Split again because the erase above made the earlier offsets stale. Rebuilding also drops
    // blank lines and gives every key its own break.
    for (const MemberLine& l : SplitMemberLines(bytes)) {
      std::string k = TrimmedLine(bytes.substr(l.begin, l.end - l.begin));
      if (!k.empty()) out += k + "\r\n";
    }
    bytes.swap(out);
  } else {
    // The break goes before the key, so the file's last line has none; EraseLine handles that
    // form.
    bytes += "\r\n" + key;
  }
  if (!WriteMemberFile(path, bytes)) {
    if (interactive) AppMessageBox(nullptr, "不能打开板块股文件!", MB_ICONWARNING);
    return 0;
  }
  if (customIndex == kZxgBlock && g_pExtraDataLists)
    g_pExtraDataLists->SetMyStockExtra((short)market, code, TRUE);
  // A silent add leaves the caches stale on purpose of batching: SaveGpListToBlock adds many and
  // reloads once. Any other silent caller has to call LoadBlockCache itself.
  if (!interactive) return 1;
  if (UserSettings.AddBlockPrompt && customIndex > 1) AskMoveDupGp(customIndex, code, market);
  LoadBlockCache();
  return 1;
}

int DelGpFromBlock(int listType, int sector, int securityIndex, BOOL interactive) {
  if ((listType >= 17 && listType <= 20) || (listType >= 22 && listType <= 38)) return 0;
  const StockInfo* s = StockAt(securityIndex);
  if (securityIndex == -1 || !s) return 0;
  // List types 15 and 16 stand for the two built-in sectors and ignore the sector argument;
  // otherwise sector is a list position, so 3 means custom index 5.
  int customIndex = listType == 15 ? kZxgBlock : listType == 16 ? kTjgBlock : sector + 2;
  if (IsFeatureBlockStem(GetBlockStem(customIndex).c_str())) {
    if (interactive) AppMessageBox(nullptr, "该板块是行情特征板块，不能删除股票!", MB_ICONWARNING);
    return 0;
  }
  if (customIndex == kZxgBlock) g_bZxgChanged = 1;
  char path[MAX_PATH * 2];
  std::string bytes;
  if (!BlockPath(customIndex, path, sizeof path) || !ReadMemberFile(path, bytes)) {
    if (interactive) AppMessageBox(nullptr, "不能打开板块文件!", MB_ICONWARNING);
    return 0;
  }
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  // A market 34 security may be stored under 33, and a market 49 one under 31; without the alias
  // such lines could not be removed.
  int alias = s->nMarket == 34 ? 33 : s->nMarket == 49 ? 31 : -1;
  std::vector<MemberLine> lines = SplitMemberLines(bytes);
  // Looks for the stored line, not a resolved index. When none matches, the file is left unwritten
  // and the result is 0.
  int at = FindLine(bytes, lines, s->nMarket, code, alias);
  if (at < 0) return 0;
  EraseLine(bytes, lines[(size_t)at]);
  if (!WriteMemberFile(path, bytes)) {
    if (interactive) AppMessageBox(nullptr, "不能打开板块文件!", MB_ICONWARNING);
    return 0;
  }
  if (customIndex == kZxgBlock && g_pExtraDataLists)
    g_pExtraDataLists->RemoveMyStockExtra(s->nMarket, code, TRUE);
  LoadBlockCache();
  return 1;
}

// Offers removal from each other custom sector that already holds the security, one question per
// sector. My-stocks and the condition stocks are not looked at, as the loop covers only the list.
void AskMoveDupGp(int customIndex, const char* code, int market) {
  if (!g_pHqDataMgr || !code) return;
  int index = g_pHqDataMgr->GetIndexBySetCode(BlockKey(market, code).c_str());
  const StockInfo* s = StockAt(index);
  if (!s) return;
  std::vector<int> members(kMaxBlockGp);
  for (int i = 0; i < g_nBlockNum; ++i) {
    if (i + 2 == customIndex) continue;
    int n = GetCustomBlockGp(i + 2, members.data(), kMaxBlockGp, FALSE);
    if (std::find(members.begin(), members.begin() + n, index) == members.begin() + n) continue;
    std::string name = GetBlockName(i + 2);
    char text[400];
    char stockName[sizeof s->Name + 1] = {};
    std::memcpy(stockName, s->Name, sizeof s->Name);
    std::snprintf(text, sizeof text, "该股已存在于板块'%s'中,是否将品种'%s'从板块'%s'中删除?",
                  name.c_str(), stockName, name.c_str());
    if (AppMessageBox(nullptr, text, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      // List type -1 makes DelGpFromBlock use i as the list position. Deleting members does not
      // change g_BlockCfg, so the loop can go on with the same positions.
      DelGpFromBlock(-1, i, index, TRUE);
      RaiseBlockChanged();
    }
  }
}

namespace {

// Rewrites the member file with one key and a line break a line. The keys that do not resolve to
// a security now (an extended market not loaded) keep their places.
bool RewriteKeys(int customIndex, const char* path, const std::vector<std::string>& keys) {
  // Takes the keys as text, so an order change never depends on which of them resolve at present.
  std::string bytes;
  for (const std::string& k : keys) bytes += k + "\r\n";
  if (!WriteMemberFile(path, bytes)) return false;
  if (customIndex == kZxgBlock) g_bZxgChanged = 1;
  // Clearing the index lists is enough for a new order, since membership tests do not depend on
  // the order of keys.
  g_HisDataCache.ClearLists();
  return true;
}

// Position of the key that resolves to the security, -1 when none.
int KeyPosition(const std::vector<std::string>& keys, int security) {
  for (size_t i = 0; i < keys.size(); ++i)
    if (g_pHqDataMgr->GetIndexBySetCode(keys[i].c_str()) == security) return (int)i;
  return -1;
}

}  // namespace

BOOL SwapBlockGp(int customIndex, int a, int b) {
  char path[MAX_PATH * 2];
  if (a == b || !g_pHqDataMgr || !BlockPath(customIndex, path, sizeof path)) return FALSE;
  std::vector<std::string> keys = ReadMemberKeys(path);
  if (keys.size() > (size_t)kMaxBlockGp) keys.resize(kMaxBlockGp);
  int i = KeyPosition(keys, a), j = KeyPosition(keys, b);
  if (i < 0 || j < 0) return FALSE;
  int last = (int)keys.size() - 1;
  // The two ends count as neighbours, so the list turns instead of exchanging them. With A B C D,
  // swapping A and D gives B C D A when a is A, and D A B C when a is D. Other pairs simply change
  // places.
  if (i == 0 && j == last)
    std::rotate(keys.begin(), keys.begin() + 1, keys.end());
  else if (i == last && j == 0)
    std::rotate(keys.rbegin(), keys.rbegin() + 1, keys.rend());
  else
    std::swap(keys[(size_t)i], keys[(size_t)j]);
  return RewriteKeys(customIndex, path, keys) ? TRUE : FALSE;
}

BOOL MoveBlockGp(int customIndex, int security, int target, BOOL before) {
  char path[MAX_PATH * 2];
  if (security == target || !g_pHqDataMgr || !BlockPath(customIndex, path, sizeof path))
    return FALSE;
  std::vector<std::string> keys = ReadMemberKeys(path);
  int i = KeyPosition(keys, security);
  if (i < 0) return FALSE;
  std::string moved = keys[(size_t)i];
  keys.erase(keys.begin() + i);
  // The target is looked up after the removal because positions may have shifted. Moving A before
  // C in A B C D: the rest is B C D, C is at 1, and the result is B A C D; placing it after C
  // gives B C A D.
  int t = KeyPosition(keys, target);
  if (t < 0) return FALSE;   // no target: the file stays as it was
  keys.insert(keys.begin() + t + (before ? 0 : 1), moved);
  return RewriteKeys(customIndex, path, keys) ? TRUE : FALSE;
}

// The result tells whether the grid now shows the sector, not whether the save worked: a
// successful save without a grid refresh also returns 0, with g_bBlockChanged[0] raised instead.
// Sector code -2 is my-stocks and -1 the condition stocks.
int SaveGpListToBlock(const int* list, int count, int sectorCode, BOOL refreshGrid,
                      BOOL overwrite) {
  int customIndex = sectorCode + 2;
  bool written = false;
  if (overwrite) {
    if (customIndex == kZxgBlock) g_bZxgChanged = 1;
    if (IsFeatureBlockStem(GetBlockStem(customIndex).c_str())) {
      AppMessageBox(nullptr, kFeatureAddRefused, MB_ICONWARNING);
      return 0;
    }
    // Built from nothing, so former members are dropped; an empty or null list, or one with no
    // known security, writes an empty file.
    std::string bytes;
    for (int i = 0; i < count && list; ++i) {
      const StockInfo* s = list[i] < 0 ? nullptr : StockAt(list[i]);
      if (!s) continue;
      char code[sizeof s->Code + 1] = {};
      std::memcpy(code, s->Code, sizeof s->Code);
      bytes += "\r\n" + BlockKey(s->nMarket, code);
    }
    char path[MAX_PATH * 2];
    if (!BlockPath(customIndex, path, sizeof path) || !WriteMemberFile(path, bytes)) {
      AppMessageBox(nullptr, "存盘错误,不能存为板块!可能无写权限或系统资源不足!",
                    MB_ICONWARNING);
      return 0;
    }
    written = true;
  } else {
    for (int i = 0; i < count && list; ++i) {
      const StockInfo* s = StockAt(list[i]);
      if (!s) continue;
      char code[sizeof s->Code + 1] = {};
      std::memcpy(code, s->Code, sizeof s->Code);
      // Stops at the first refusal, but members added before it stay, and written makes sure the
      // caches are reloaded for them.
      if (!AddGpToBlock(customIndex, code, s->nMarket, FALSE)) break;
      written = true;
    }
  }
  if (!written) return 0;
  LoadBlockCache();
  if (refreshGrid && RefreshGridBlock(sectorCode)) {
    if (CWnd* main = AfxGetMainWnd()) main->SetFocus();
    return 1;
  }
  g_bBlockChanged[0] = 1;
  return 0;
}

namespace {
GridSectorShower g_gridShower = nullptr;
}

void SetGridSectorShower(GridSectorShower shower) { g_gridShower = shower; }

int RefreshGridBlock(int sectorCode) {
  return g_gridShower && g_gridShower(sectorCode) ? 1 : 0;
}

// A result of 0 means the sector has no member keys or no usable path, and clearOut is then not
// touched. Callers should set it beforehand.
int AskClearBlockBeforeAdd(int sectorCode, BOOL* clearOut, BOOL noAsk) {
  if (sectorCode < -2) return 0;
  char path[MAX_PATH * 2];
  if (!BlockPath(sectorCode + 2, path, sizeof path) || ReadMemberKeys(path).empty()) return 0;
  // Without a question the existing members are kept.
  if (noAsk) {
    if (clearOut) *clearOut = FALSE;
    return 1;
  }
  int r = AppMessageBox(
      nullptr,
      "检测到这个板块内容不为空.\r\n\r\n按[确认]先清空此板块,再将选择的品种加到此板块.\r\n按[取消]"
      "保留原有内容,将选择的品种附加到此板块.\r\n",
      MB_OKCANCEL | MB_ICONQUESTION);
  // Cancel does not abort the add: it means append to what is there, and the function still
  // returns 1.
  if (clearOut) *clearOut = r == IDOK ? TRUE : FALSE;
  return 1;
}

int AddToZxg(int securityIndex) {
  const StockInfo* s = StockAt(securityIndex);
  if (!s) return 0;
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  int r = AddGpToBlock(kZxgBlock, code, s->nMarket, TRUE);
  // AddGpToBlock reloads the caches but does not raise these flags, so it is done here, only after
  // a successful add.
  if (r) RaiseBlockChanged();
  return r;
}

// Hands the readers down as function pointers, so the category lists can obtain custom members and
// the my-stocks file name without depending on this code.
void InstallCustomBlockLists() {
  SetCustomBlockReader(&GetCustomBlockGp);
  SetZxgFileNameSource(&GetZxgFileName);
}

// With list type -1 the code alone decides: values below 400 are custom sectors, as region codes
// start at 400, and -1 is excluded.
BOOL IsUserBlockType(int listType, int listCode) {
  return listType == 15 || listType == 16 || (listType == -1 && listCode != -1 && listCode < 400);
}
