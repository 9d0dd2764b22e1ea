// The side lists of the broker-seat tracking: the tracked seat's queue entries split into the
// sell and the buy side, ordered by level and security, with a heading row before each level.
#pragma once

#include <string>
#include <vector>

#include "comm/wire/wireext.h"

constexpr int kSeatAnswerMax = 200;

struct SeatSideRow {
  int security = -1;   // -1 for a heading row
  std::string code, name, price;
};

// Entries whose security `indexOf` (market, code) does not find are dropped; at most 200
// entries are taken. A heading "%dS" of level - 1 (sell) or level + 1 (buy) goes before the first
// entry of each level, none where that number is 0; prices not above 0.0001 read "--".
void BuildSeatSideRows(const wire::DsSeatStock* entries, int n,
                       int (*indexOf)(int market, const char* code),
                       std::string (*nameOf)(int security),
                       std::vector<SeatSideRow>* sell, std::vector<SeatSideRow>* buy);
