// Member key caches: built from the member files into a fresh set and swapped in under a lock,
// so that the alert and selection workers testing membership never see a half-built cache.
#include "sectors/blocks/blockcache.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/appdirs.h"
#include "app/settings/globalobjects.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hisdatacache.h"
#include "datastore/hqdatamgr.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/memberfile.h"

namespace {

// Keeps sets of member keys so that membership and colour tests need no file access.
// LoadBlockCache builds a new KeyCaches from the member files and replaces the shared pointer;
// each test takes its own reference through Current and looks up a key made by BlockKey. A
// published set is const, so tests read it without holding the lock.
BlockCountHook g_countHook = nullptr;

// Stored and looked-up keys are both cut to 15 characters; changing one side alone would make long
// keys miss. A key repeated in the file counts twice in keys but once in set.
struct KeySet {
  std::vector<std::string> keys;   // in file order, at most kMaxCacheKeys, each cut to 15
  std::unordered_set<std::string> set;
  bool Has(const std::string& k) const { return set.count(k.substr(0, 15)) != 0; }
};

struct KeyCaches {
  KeySet zxg, bigVol, radar;
  KeySet colour[kBlockColorNum];
};

// Guards only the pointer g_caches, never the sets behind it, so it is held just for a copy or a
// swap.
std::mutex g_lock;
// Starts as an empty object, so Current never returns null, even before the first load.
std::shared_ptr<const KeyCaches> g_caches = std::make_shared<KeyCaches>();

std::shared_ptr<const KeyCaches> Current() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_caches;
}

void Fill(KeySet& set, const char* path) {
  if (!g_pHqDataMgr) return;
  for (const std::string& line : ReadMemberKeys(path)) {
    if ((int)set.keys.size() >= kMaxCacheKeys) break;
    // Keys the store cannot resolve are left out and do not use up the limit, so the counts
    // compared in LoadBlockCache are of resolved keys. A reload after more securities arrive can
    // therefore change them.
    if (!g_pHqDataMgr->FindStockBySetCode(line.c_str())) continue;
    std::string k = line.substr(0, 15);
    set.keys.push_back(k);
    set.set.insert(k);
  }
}

void FillFromStem(KeySet& set, const char* stem) {
  char path[MAX_PATH * 2];
  if (stem && *stem && MemberFilePathOfStem(stem, path, sizeof path)) Fill(set, path);
}

// The extra zeroed byte ends the string even when Code fills its field.
std::string KeyOf(const StockInfo* s) {
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  return BlockKey(s->nMarket, code);
}

}  // namespace

void SetBlockCountHook(BlockCountHook hook) { g_countHook = hook; }

void LoadBlockCache() {
  auto fresh = std::make_shared<KeyCaches>();
  for (int i = 0; i < kBlockColorNum; ++i) {
    char name[50] = {};
    std::memcpy(name, g_BlockColors[i].Name, 49);
    // An unused colour slot, or one whose name matches no sector, keeps an empty set and so
    // matches nothing.
    if (!name[0]) continue;
    int customIndex = GetCustomBlockIndex(name);
    char path[MAX_PATH * 2];
    if (customIndex >= 0 && GetBlockFilePath(customIndex, path, sizeof path))
      Fill(fresh->colour[i], path);
  }
  // Both old counts must be read before the swap, or they would be compared with themselves and
  // the hook would never run.
  int oldZxg = GetZxgKeyCount();
  char path[MAX_PATH * 2];
  if (GetBlockFilePath(kZxgBlock, path, sizeof path)) Fill(fresh->zxg, path);
  if (g_pExtraDataLists) g_pExtraDataLists->LoadMyStockExtras();
  FillFromStem(fresh->bigVol, g_strZDGBlockFileName.GetString());
  int oldRadar = (int)Current()->radar.keys.size();
  FillFromStem(fresh->radar, g_strRadarBlockFileName.GetString());
  int newZxg = (int)fresh->zxg.keys.size(), newRadar = (int)fresh->radar.keys.size();
  {
    std::lock_guard<std::mutex> lock(g_lock);
    // A reader still holding the former set keeps it alive; it is freed with its last reference.
    // The scope ends the lock before the hook runs, so the hook may call the membership tests.
    g_caches = fresh;
  }
  g_HisDataCache.ClearLists();
  // The main frame rebuilds the alerts' monitored set when the count of its domain changed.
  if (g_countHook && (oldZxg != newZxg || oldRadar != newRadar))
    g_countHook(oldZxg != newZxg, oldRadar != newRadar);
}

int GetZxgKeyCount() { return (int)Current()->zxg.keys.size(); }

int IsZxgGp(const StockInfo* s) { return s && Current()->zxg.Has(KeyOf(s)) ? 1 : 0; }
int IsZxgCode(int market, const char* code) {
  return code && Current()->zxg.Has(BlockKey(market, code)) ? 1 : 0;
}
int IsBigVolBlockCode(int market, const char* code) {
  return code && Current()->bigVol.Has(BlockKey(market, code)) ? 1 : 0;
}
int IsRadarBlockCode(int market, const char* code) {
  return code && Current()->radar.Has(BlockKey(market, code)) ? 1 : 0;
}

COLORREF GetBlockColor(int customIndex, COLORREF def) {
  if (!UserSettings.BlockColorInHQTab) return def;
  std::string name = GetBlockName(customIndex);
  if (name.empty()) return def;
  for (const BlockColorEntry& e : g_BlockColors)
    if (e.Name[0] && std::strncmp(e.Name, name.c_str(), sizeof e.Name) == 0) return e.Color;
  return def;
}

COLORREF GetGpBlockColor(const StockInfo* s, COLORREF def, int listType) {
  if (!s) return def;
  // One snapshot serves the whole loop, so a reload midway cannot mix old and new sets.
  auto caches = Current();
  std::string key = KeyOf(s);
  for (int i = 0; i < kBlockColorNum; ++i) {
    if (listType == 15 && std::strncmp(g_BlockColors[i].Name, "自选股", 50) == 0) continue;
    if (caches->colour[i].Has(key)) return g_BlockColors[i].Color;
  }
  return def;
}

// Searches opposite to GetGpBlockColor: for a security in slots 2 and 7 this returns 7, while the
// colour comes from slot 2.
int GetGpColorBlockNo(const StockInfo* s) {
  if (!s) return -1;
  auto caches = Current();
  std::string key = KeyOf(s);
  for (int i = kBlockColorNum - 1; i >= 0; --i)
    if (caches->colour[i].Has(key)) return i;
  return -1;
}
