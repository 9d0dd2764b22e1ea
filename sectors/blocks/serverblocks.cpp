// Server sector files: the three tree files into their tables, the text concept source yhhy.dat,
// and the feature lists read from spblock.dat and from the trees.
#include "sectors/blocks/serverblocks.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/util/appmsgbox.h"
#include "datastore/basedata/baseloaders.h"
#include "datastore/baseinfo.h"
#include "datastore/hqdatamgr.h"
#include "platform/win/winuser.h"
#include "sectors/blocks/memberfile.h"
#include "sectors/blocks/treefile.h"

namespace {

using Table = std::vector<SectorRecord>;

// Guards g_tables and g_features. File reading and code lookups run outside it; it is held only to
// swap or copy.
std::mutex g_lock;
// Each kind starts with an empty table, so a reader that comes before the first load gets a valid
// pointer.
std::shared_ptr<const Table> g_tables[kSectorKinds] = {
    std::make_shared<Table>(), std::make_shared<Table>(), std::make_shared<Table>()};
std::map<std::string, std::vector<int>> g_features;

// Replaces only the pointer: a reader that already holds the earlier table keeps it intact until
// it lets go. A table must therefore not be modified once it is published.
void Publish(int kind, std::shared_ptr<const Table> t) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_tables[kind] = std::move(t);
}

void SetFeature(const char* name, std::vector<int> list) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_features[name] = std::move(list);
}

std::string CachePath(const char* name) { return std::string(g_UserDir) + "hq_cache\\" + name; }

// Gives -1 for an unknown code and for indices from kExtIndexBase up, so extended securities never
// enter a server sector.
short DomesticIndex(const char* code) {
  int i = g_pHqDataMgr ? g_pHqDataMgr->GetIndexByCode(code, FALSE) : -1;
  return i >= 0 && i < kExtIndexBase ? (short)i : (short)-1;
}

// Unresolved securities and those beyond the record's capacity are dropped silently, so nCount can
// be lower than the number the source file states.
void AddMember(SectorRecord& r, short index) {
  if (index >= 0 && r.nCount < kMaxSectorMembers) r.Members[r.nCount++] = index;
}

// The tree's entries; at most 300 of them.
std::vector<ServerSectorEntry> ReadTreeEntries(const char* file) {
  std::vector<ServerSectorEntry> entries;
  TreeFile tree(kTreeSignature);
  std::string bytes;
  if (!ReadMemberFile(CachePath(file).c_str(), bytes) || tree.LoadBytes(bytes) != 0)
    return entries;
  // The tree holds the number of entries apart from the entries themselves; it has to be read
  // first to size the buffer for the second read.
  short count = 0;
  if (tree.GetValue("Block\\", &count, sizeof count) != 0 || count <= 0) return entries;
  int n = count > kMaxServerSectors ? kMaxServerSectors : count;
  entries.assign((size_t)n, ServerSectorEntry{});
  std::memset(entries.data(), 0, entries.size() * sizeof(ServerSectorEntry));
  // A failed read discards all entries, so that zeroed or partly filled ones do not become
  // sectors.
  if (tree.GetValue("Block\\Val", entries.data(), n * (int)sizeof(ServerSectorEntry)) != 0)
    entries.clear();
  return entries;
}

SectorRecord FromEntry(const ServerSectorEntry& e, short ordinal) {
  SectorRecord r;
  std::memset(&r, 0, sizeof r);
  // The entry's name is 8 bytes and may lack a terminator; the record was zeroed before, which
  // ends the text.
  std::memcpy(r.Name, e.Name, 8);
  short count = e.nCount;
  // The count comes from the file, so it is bounded by the array as well; a negative one runs no
  // iteration.
  for (int i = 0; i < count && i < kMaxSectorMembers; ++i) {
    char code[7];
    std::memcpy(code, e.Members[i], 6);
    code[6] = 0;
    AddMember(r, DomesticIndex(code));
  }
  r.nOrdinal = ordinal;
  return r;
}

// yhhy.dat: "#GN_<name>" opens a concept sector, lines of six-character codes follow.
bool ReadYhhy(Table& t) {
  std::string bytes;
  if (!ReadMemberFile(CachePath("yhhy.dat").c_str(), bytes)) return false;
  // Points into t, where push_back may move the records. It is therefore cleared at each '#' line
  // and taken again only after the push.
  SectorRecord* cur = nullptr;
  for (const MemberLine& l : SplitMemberLines(bytes)) {
    std::string line = TrimmedLine(bytes.substr(l.begin, std::min<size_t>(l.end - l.begin, 255)));
    if (!line.empty() && line[0] == '#') {
      // Any '#' line closes the open sector. After a header of another kind, or once the table is
      // full, the code lines are skipped until a new sector opens.
      cur = nullptr;
      if (line.compare(0, 4, "#GN_") == 0 && (int)t.size() < kMaxServerSectors) {
        SectorRecord r;
        std::memset(&r, 0, sizeof r);
        // Cut to 48 bytes to bound the copy into the record.
        std::string name = TrimmedLine(line.substr(4)).substr(0, 48);
        std::memcpy(r.Name, name.data(), name.size());
        r.nOrdinal = (short)t.size();
        t.push_back(r);
        cur = &t.back();
      }
      continue;
    }
    if (!cur) continue;
    size_t from = 0;
    // Takes at most 20 codes from a line and stops at the first field that is not six characters
    // long: "600000,000001,12" looks up two codes and ends at "12". A trailing comma leaves an
    // empty field, which ends the line too.
    for (int k = 0; k < 20; ++k) {
      size_t comma = line.find(',', from);
      size_t len = comma == std::string::npos ? std::string::npos : comma - from;
      std::string f = TrimmedLine(line.substr(from, len));
      if (f.size() != 6) break;
      AddMember(*cur, DomesticIndex(f.c_str()));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  }
  return true;
}

// The first record of that name wins; the members are copied into a list of their own, and an
// unknown name gives an empty one.
std::vector<int> MembersOf(const Table& t, const char* name) {
  for (const SectorRecord& r : t)
    if (std::strncmp(r.Name, name, sizeof r.Name) == 0) return {r.Members, r.Members + r.nCount};
  return {};
}

// The vector is made max long to serve as the output buffer, then shrunk to the number read.
std::vector<int> SpList(const char* name, int max) {
  std::vector<int> v((size_t)max);
  v.resize((size_t)ReadSpBlockFile(name, v.data(), max));
  return v;
}

// Builds the new table aside and publishes it in one step, so readers see the earlier table or the
// new one, never a half-filled one. Without the data manager no code could be resolved, so the
// current table stays.
void LoadTree(int kind, const char* file) {
  if (!g_pHqDataMgr) return;
  auto t = std::make_shared<Table>();
  bool text = kind == kGnSectors && IsTextConceptSource();
  // When the text source cannot be opened, the concept table becomes empty and the tree file is
  // not used in its place.
  if (text && !ReadYhhy(*t)) {
    Publish(kind, t);
    return;
  }
  for (const ServerSectorEntry& e : ReadTreeEntries(file)) {
    if ((int)t->size() >= kMaxServerSectors) break;
    // With the text source the tree adds just these three sectors, behind the ones from yhhy.dat.
    // The zeroed 10-byte buffer terminates the 8-byte name for strcmp.
    if (text) {
      char name[10] = {};
      std::memcpy(name, e.Name, 8);
      if (std::strcmp(name, "含H股") != 0 && std::strcmp(name, "ETF基金") != 0 &&
          std::strcmp(name, "含可转债") != 0)
        continue;
    }
    // A check for debug mode only: names that are equal ignoring case raise a message, but the
    // entry is still added.
    if (kind == kGnSectors && g_DebugMode) {
      char name[10] = {};
      std::memcpy(name, e.Name, 8);
      for (const SectorRecord& r : *t)
        if (strcasecmp(r.Name, name) == 0) AppMessageBox(nullptr, "概念板块中存在重名问题!", MB_ICONWARNING);
    }
    // The ordinal is the position in the table, not in the tree file: after 40 text sectors the
    // first tree entry gets 40.
    t->push_back(FromEntry(e, (short)t->size()));
  }
  if (kind == kGnSectors && g_DebugMode && t->size() < 70)
    AppMessageBox(nullptr, "调试信息:概念板块个数不对吧?", MB_ICONWARNING);
  Publish(kind, t);
  if (kind == kGnSectors) SetFeature("含可转债", MembersOf(*t, "含可转债"));
  if (kind == kFgSectors) {
    // SpList finishes reading spblock.dat before SetFeature takes the lock, so readers do not wait
    // for the file.
    SetFeature("融资融券", SpList("融资融券", 19900));
    SetFeature("沪港通SH", SpList("沪港通SH", 19900));
    SetFeature("货币ETF", SpList("货币ETF", 1000));
    SetFeature("跨境基金", SpList("跨境基金", 1000));
    SetFeature("合格投资者债券", SpList("合格投资者债券", 2000));
  }
  if (kind == kZsSectors) {
    // This list comes from the tree just loaded, while the two after it come from spblock.dat.
    std::vector<int> hs = MembersOf(*t, "沪深300");
    if (hs.size() > 19900) hs.resize(19900);
    SetFeature("沪深300", hs);
    SetFeature("中证500", SpList("中证500", 19900));
    SetFeature("深证成指", SpList("深证成指", 19900));
  }
}

}  // namespace

// The caller gets a snapshot that stays valid and unchanged through later reloads. An unknown kind
// gives an empty table rather than null. Take it once for a loop, since two calls may return
// different tables.
std::shared_ptr<const std::vector<SectorRecord>> GetSectorTable(int kind) {
  std::lock_guard<std::mutex> lock(g_lock);
  return kind >= 0 && kind < kSectorKinds ? g_tables[kind] : std::make_shared<Table>();
}

int GetSectorCount(int kind) { return (int)GetSectorTable(kind)->size(); }

void LoadGnBlocks() { LoadTree(kGnSectors, "block_gn.dat"); }
void LoadFgBlocks() { LoadTree(kFgSectors, "block_fg.dat"); }
void LoadZsBlocks() { LoadTree(kZsSectors, "block_zs.dat"); }

void LoadServerSectors() {
  LoadGnBlocks();
  LoadFgBlocks();
  LoadZsBlocks();
}

void InstallServerSectorLoader() { SetBaseReloadSectorLoader(&LoadServerSectors); }

int ReadSpBlockFile(const char* name, int* out, int maxCount) {
  if (!name || !out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  std::string bytes;
  if (!ReadMemberFile(CachePath("spblock.dat").c_str(), bytes)) return 0;
  bool in = false;
  int n = 0;
  for (const MemberLine& l : SplitMemberLines(bytes)) {
    std::string line = TrimmedLine(bytes.substr(l.begin, std::min<size_t>(l.end - l.begin, 255)));
    if (!line.empty() && line[0] == '#') {
      // The first section of that name ends the search at the next '#' line; a later section of
      // the same name is not read.
      if (in) break;
      in = line.substr(1) == name;
      continue;
    }
    if (!in || line.empty()) continue;
    // The whole trimmed line is looked up, and a line that resolves to no security is skipped
    // without using an output slot.
    int index = g_pHqDataMgr->GetIndexBySetCode(line.c_str());
    if (index >= 0) out[n++] = index;
    // Testing after the store is enough because maxCount is known to be positive on entry.
    if (n >= maxCount) break;
  }
  return n;
}

// Returns a copy made under the lock, so a reload cannot change the list in the caller's hands. A
// name that was not loaded gives an empty list, just like a feature without members.
std::vector<int> GetFeatureList(const char* name) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_features.find(name ? name : "");
  return it == g_features.end() ? std::vector<int>() : it->second;
}
