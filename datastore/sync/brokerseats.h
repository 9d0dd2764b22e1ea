// The HK broker seat tables: brkseat.dat (seat -> attribute and company) and brkcomp.dat
// (company -> short and full name) of hq_cache\, and the seat lookup of the broker-seat panels.
#pragma once

#include <functional>
#include <map>

#include "platform/win/wintypes.h"

struct BrokerSeat {
  WORD attribute = 0;
  LONG company = 0;
};
struct BrokerCompany {
  char shortName[21] = {};
  char fullName[61] = {};
};

extern std::map<LONG, BrokerSeat> g_BrokerSeats;
extern std::map<LONG, BrokerCompany> g_BrokerCompanies;
extern int g_bBrokerSeatsLoaded;
// The seat whose queues the seat tracking follows (0 none); the seat panels mark it.
extern int g_nTrackedSeat;

// When brkseat.dat opens: the seat map cleared and read; then, when brkcomp.dat opens, the company
// map cleared and read. A missing file leaves its map as it was (a missing brkseat.dat both).
void LoadBrokerSeatTables();
// The same over the two files of a folder (with its trailing separator).
void LoadBrokerSeatTablesFrom(const char* folder);
// The seat's company names (either out may be null): 0 when the seat or its company is unknown.
int GetBrkSeatInfo(LONG seat, char* shortName, char* fullName);
// The lines of one of the two files (or of a file in their form): each line that holds a field
// (up to four, split on ',' or '|'; at most 255 bytes of a line, the rest of a longer line is
// skipped) gives the callback its field count and fields. False when the file does not open.
bool ReadBrokerSeatFile(const char* path, const std::function<void(int, char**)>& take);
