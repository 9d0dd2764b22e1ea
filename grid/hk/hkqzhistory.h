// HkqzAnalysis.dat, the recent underlyings of the warrant analysis: at most 20 records of 25
// bytes (market, code), most recent first, with the moves of the history.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win/wintypes.h"

#pragma pack(push, 1)
struct UnderlyingHistoryEntry {
  WORD market;      // 0 Shenzhen, 1 Shanghai, 2..125 extended markets
  char code[23];    // GB, zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(UnderlyingHistoryEntry) == 25, "a history record is 25 bytes");

constexpr int kHkqzHistoryMax = 20;
constexpr int kHkqzMaxMarket = 125;
constexpr char kHkqzHistoryFile[] = "HkqzAnalysis.dat";

// The entry of a market and code (the first 22 characters).
UnderlyingHistoryEntry MakeHistoryEntry(int market, const char* code);
// The first 20 whole records; a code runs to a forced zero byte, a record of a market above 125
// or with an empty code is skipped. The number read, 0 when the file is missing.
int LoadHkqzHistory(const char* path, std::vector<UnderlyingHistoryEntry>* out);
// The first 20 entries, written beside the file and renamed over it.
bool SaveHkqzHistory(const char* path, const std::vector<UnderlyingHistoryEntry>& history);
// Entry i to the front, the ones before it down by one.
void HkqzHistoryMoveFront(std::vector<UnderlyingHistoryEntry>* history, int i);
// An equal entry (market and code) among the first 20 removed, the new one at the front.
void HkqzHistoryPutFront(std::vector<UnderlyingHistoryEntry>* history, const UnderlyingHistoryEntry& e);
