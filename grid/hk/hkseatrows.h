// The broker-seat tracking without a window: the tracked seat's queue entries split into the
// sell and the buy side, ordered by level and security, with a heading row before each level;
// the broker and seat lists of the two files.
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

// ---- The broker and seat lists of hq_cache\brkcomp.dat and brkseat.dat.

struct BrokerRow {
  int id = 0;
  std::string shortName;   // at most 20 bytes
  std::string fullName;    // at most 60 bytes
};
struct SeatRow {
  int seat = 0;
  int origin = 0;          // capital origin
  int broker = 0;
};

// brkcomp.dat's brokers in file order, a short name listed once (its first line). False when
// the file does not open (out untouched).
bool ReadBrokerRows(const std::string& path, std::vector<BrokerRow>* out);
// brkseat.dat's seats in file order: by seat (byBroker false) the lines whose seat-number field
// contains `input`, by broker those of broker `brokerId`. Lines without a seat number of 0 or
// more are left out. False when the file does not open (out untouched).
bool ReadSeatRows(const std::string& path, bool byBroker, const std::string& input, int brokerId,
                  std::vector<SeatRow>* out);

// The capital origin's name: 0 "未知" to 6 "其他"; "未知" outside them.
const char* CapitalOriginName(int origin);
// A seat number as shown: "%04d".
std::string SeatText(int seat);
// Whether the GB text contains `part`, matched at character boundaries only (a double-byte
// character's trail byte never starts a match).
bool GbContains(const char* text, const char* part);
// The first broker whose short name contains the input: through the names' pinyin initials
// (input cut to 20 bytes, names to 128) when it starts with an ASCII character, else the texts
// themselves. -1 for none or an empty input.
int FindBrokerRow(const std::vector<BrokerRow>& rows, const std::string& input);
// The first seat whose "%04d" text contains the input; -1 for none or an empty input.
int FindSeatRow(const std::vector<SeatRow>& rows, const std::string& input);
