// The custom-sector list (blocknew\blocknew.cfg: which sectors exist, in which order, under which
// names) and the sector colours (blocknew\blocknew.clr), with the conversion of the older
// block.cfg and block.clr, and the my-stocks file seeded for a new user of the Hong Kong edition.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/wintypes.h"

constexpr int kMaxBlockNum = 400;
constexpr int kBlockColorNum = 20;
constexpr int kMinBlockNameLen = 8;

#pragma pack(push, 1)
// One sector of blocknew.cfg.
struct BlockCfgEntry {
  char Name[50];            // 0   GB, byte 49 always 0
  char Stem[50];            // 50  member file: the stem plus ".blk" in blocknew\, byte 99 always 0
  BYTE Reserved[20];        // 100 written as held
};
static_assert(sizeof(BlockCfgEntry) == 120, "BlockCfgEntry is 120 bytes");

// One entry of the colour table of blocknew.clr.
struct BlockColorEntry {
  char Name[50];            // 0   sector name, zero-terminated
  COLORREF Color;           // 50  0x00BBGGRR
  BYTE Rest[26];            // 54  written back as read
};
static_assert(sizeof(BlockColorEntry) == 80, "BlockColorEntry is 80 bytes");
#pragma pack(pop)
static_assert(sizeof(BlockColorEntry) * kBlockColorNum == 1600, "the colour table is 1600 bytes");

// The sector table (400 slots), the count of used entries and the length of the longest name
// (never below 8; sizes the sector menus and lists).
extern BlockCfgEntry g_BlockCfg[kMaxBlockNum];
extern int g_nBlockNum;
extern int g_nMaxBlockNameLen;
// The colour table the start-up fills.
extern BlockColorEntry g_BlockColors[kBlockColorNum];

// The my-stocks member file relative to the user folder as the sectors name it (per user when so
// set); the sectors install it. Without it the shared "blocknew\ZXG.blk".
using ZxgFileNameSource = std::string (*)();
void SetZxgFileNameSource(ZxgFileNameSource source);

// Start-up: blocknew\blocknew.cfg into the table (whole records only, at most 400), else the
// older block.cfg of the user folder (converted in memory, written at the next save); then, in the
// Hong Kong edition, a missing my-stocks file is created with 27#HSI and 27#GEM.
void LoadBlockCfg();
// Writes the used entries to blocknew\blocknew.cfg; when it cannot be written shows
// "不能将板块配置文件存盘!" and the file and the table stay as they were. 1 when written. The sector
// operations call it after a sector is added, removed, renamed or moved (the custom-sector sheet
// after its sector page changed the list).
int SaveBlockCfg();
// The defaults into the table, then blocknew\blocknew.clr over them, else the eight entries of the
// older block.clr into entries 0 to 7.
void LoadBlockColors(BlockColorEntry* table);
// Writes the 1600 bytes; "不能将板块颜色配置存盘!" when they cannot be written. 1 when written.
// The custom-sector sheet calls it after its colour page (RunCustomSectorSheet).
int SaveBlockColors(const BlockColorEntry* table);
