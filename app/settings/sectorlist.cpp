// The custom-sector list and sector colours: blocknew\blocknew.cfg, blocknew\blocknew.clr, their
// older forms block.cfg and block.clr, and the seeded my-stocks file.
#include "app/settings/sectorlist.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/colorscheme.h"
#include "app/util/appmsgbox.h"
#include "app/util/gbfile.h"
#include "app/util/gbtext.h"
#include "platform/sys/files.h"

BlockCfgEntry g_BlockCfg[kMaxBlockNum];
int g_nBlockNum;
int g_nMaxBlockNameLen = kMinBlockNameLen;
BlockColorEntry g_BlockColors[kBlockColorNum];

namespace {

constexpr int kOldCfgRecord = 19;
constexpr int kOldClrRecord = 18;
constexpr int kOldClrCount = 8;
constexpr COLORREF kMyStocksColor = 0xF4E202;

void UserFile(char* out, size_t size, const char* name) {
  std::snprintf(out, size, "%s%s", g_UserDir, name);
}

// Ends a fixed text field at its last byte and, when that cut a double-byte character in two,
// drops the half that is left.
void EndField(char* field, size_t size) {
  field[size - 1] = 0;
  field[WholeCharBytes(field, size - 1)] = 0;
}

// A text of at most `chars` bytes out of an old record into a field.
void CopyOld(char* field, size_t size, const BYTE* from, size_t chars) {
  char text[16] = {};
  std::memcpy(text, from, chars);
  CopyText(field, size, text);
}

int NameLen(const BlockCfgEntry& e) { return static_cast<int>(std::strlen(e.Name)); }

void RaiseLongest(const BlockCfgEntry& e) {
  if (NameLen(e) > g_nMaxBlockNameLen) g_nMaxBlockNameLen = NameLen(e);
}

std::atomic<ZxgFileNameSource> g_zxgFileName{nullptr};

std::string ZxgFileName() {
  ZxgFileNameSource source = g_zxgFileName.load();
  return source ? source() : std::string("blocknew\\ZXG.blk");
}

void SeedHkMyStocks() {
  char path[MAX_PATH * 2];
  UserFile(path, sizeof path, ZxgFileName().c_str());
  if (QelFileExists(path)) return;
  char text[64];
  int n = std::snprintf(text, sizeof text, "%d#%s\r\n%d#%s\r\n", 27, "HSI", 27, "GEM");
  GbFileReplace(path, text, static_cast<size_t>(n));
}

}  // namespace

void SetZxgFileNameSource(ZxgFileNameSource source) { g_zxgFileName.store(source); }

void LoadBlockCfg() {
  std::memset(g_BlockCfg, 0, sizeof g_BlockCfg);
  g_nBlockNum = 0;
  g_nMaxBlockNameLen = kMinBlockNameLen;

  char path[MAX_PATH * 2];
  UserFile(path, sizeof path, "blocknew\\blocknew.cfg");
  if (FILE* f = GbFileOpen(path, "rb")) {
    // Whole records only: a record cut short by the end of the file is no sector.
    while (g_nBlockNum < kMaxBlockNum &&
           std::fread(&g_BlockCfg[g_nBlockNum], sizeof(BlockCfgEntry), 1, f) == 1) {
      BlockCfgEntry& e = g_BlockCfg[g_nBlockNum];
      EndField(e.Name, sizeof e.Name);
      EndField(e.Stem, sizeof e.Stem);
      RaiseLongest(e);
      ++g_nBlockNum;
    }
    // A short last read may have filled part of the next slot.
    if (g_nBlockNum < kMaxBlockNum) std::memset(&g_BlockCfg[g_nBlockNum], 0, sizeof(BlockCfgEntry));
    std::fclose(f);
  } else {
    UserFile(path, sizeof path, "block.cfg");
    if (FILE* old = GbFileOpen(path, "rb")) {
      BYTE rec[kOldCfgRecord];
      while (g_nBlockNum < kMaxBlockNum && std::fread(rec, sizeof rec, 1, old) == 1) {
        BlockCfgEntry& e = g_BlockCfg[g_nBlockNum++];
        CopyOld(e.Name, sizeof e.Name, rec + 4, 9);
        CopyOld(e.Stem, sizeof e.Stem, rec + 14, 4);
        RaiseLongest(e);
      }
      std::fclose(old);
    }
  }
  if (g_HKVersion) SeedHkMyStocks();
}

int SaveBlockCfg() {
  int count = g_nBlockNum < 0 ? 0 : g_nBlockNum > kMaxBlockNum ? kMaxBlockNum : g_nBlockNum;
  g_nMaxBlockNameLen = kMinBlockNameLen;
  for (int i = 0; i < count; ++i) RaiseLongest(g_BlockCfg[i]);
  char path[MAX_PATH * 2];
  UserFile(path, sizeof path, "blocknew\\blocknew.cfg");
  if (!GbFileReplace(path, g_BlockCfg, sizeof(BlockCfgEntry) * static_cast<size_t>(count))) {
    AppMessageBox(nullptr, "不能将板块配置文件存盘!", MB_ICONWARNING);
    return 0;
  }
  return 1;
}

void LoadBlockColors(BlockColorEntry* table) {
  if (!table) return;
  std::memset(table, 0, sizeof(BlockColorEntry) * kBlockColorNum);
  std::snprintf(table[0].Name, sizeof table[0].Name, "%s", "自选股");
  table[0].Color = kMyStocksColor;
  for (int i = 1; i < kBlockColorNum; ++i) table[i].Color = g_CurrentScheme.color[kSlotGridName];

  char path[MAX_PATH * 2];
  UserFile(path, sizeof path, "blocknew\\blocknew.clr");
  if (FILE* f = GbFileOpen(path, "rb")) {
    // A short file leaves the defaults: the table is taken only whole.
    std::vector<BlockColorEntry> read(kBlockColorNum);
    if (std::fread(read.data(), sizeof(BlockColorEntry), kBlockColorNum, f) == kBlockColorNum) {
      for (int i = 0; i < kBlockColorNum; ++i) {
        table[i] = read[static_cast<size_t>(i)];
        EndField(table[i].Name, sizeof table[i].Name);
      }
    }
    std::fclose(f);
    return;
  }
  UserFile(path, sizeof path, "block.clr");
  if (FILE* old = GbFileOpen(path, "rb")) {
    // Like the new table, the older one is taken only whole.
    BYTE recs[kOldClrRecord * kOldClrCount];
    if (std::fread(recs, sizeof recs, 1, old) == 1) {
      for (int i = 0; i < kOldClrCount; ++i) {
        const BYTE* rec = recs + i * kOldClrRecord;
        CopyOld(table[i].Name, sizeof table[i].Name, rec, 9);
        std::memcpy(&table[i].Color, rec + 10, sizeof table[i].Color);
      }
    }
    std::fclose(old);
  }
}

int SaveBlockColors(const BlockColorEntry* table) {
  if (!table) return 0;
  char path[MAX_PATH * 2];
  UserFile(path, sizeof path, "blocknew\\blocknew.clr");
  if (!GbFileReplace(path, table, sizeof(BlockColorEntry) * kBlockColorNum)) {
    AppMessageBox(nullptr, "不能将板块颜色配置存盘!", MB_ICONWARNING);
    return 0;
  }
  return 1;
}
