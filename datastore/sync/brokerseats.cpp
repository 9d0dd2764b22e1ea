// LoadBrokerSeatTables: the text lines of both files split on ',' or '|', at most four fields,
// lines of up to 255 bytes; later lines replace earlier ones.
#include "datastore/sync/brokerseats.h"

#include <cstdio>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/util/gbfile.h"
#include "app/util/gbtext.h"
#include "extlibs/umbrel/umbrel.h"

std::map<LONG, BrokerSeat> g_BrokerSeats;
std::map<LONG, BrokerCompany> g_BrokerCompanies;
int g_bBrokerSeatsLoaded = 0;
int g_nTrackedSeat = 0;

namespace {

// Each line's fields (up to four); the callback gets the count and the fields.
template <class Take>
void ReadLines(FILE* f, Take take) {
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    // A line longer than the buffer: the rest of it is not a line of its own.
    bool whole = std::strchr(line, '\n') || std::feof(f);
    char* fields[4] = {};
    int n = GetCmdLine(line, fields, 4, ",|\r\n");
    take(n, fields);
    while (!whole && std::fgets(line, sizeof line, f)) whole = std::strchr(line, '\n') != nullptr;
  }
}

bool HasNumber(int n, char** fields, int i) { return n > i && fields[i] && *fields[i]; }

}  // namespace

void LoadBrokerSeatTablesFrom(const char* folder) {
  std::string dir = folder ? folder : "";
  FILE* f = GbFileOpen((dir + "brkseat.dat").c_str(), "rb");
  if (!f) return;
  g_BrokerSeats.clear();
  ReadLines(f, [](int n, char** fld) {
    if (!HasNumber(n, fld, 2)) return;
    LONG seat = std::atol(fld[2]);
    if (seat < 0) return;
    BrokerSeat s;
    s.company = std::atol(fld[0]);
    s.attribute = (WORD)std::atoi(fld[1]);
    g_BrokerSeats[seat] = s;
  });
  std::fclose(f);
  g_bBrokerSeatsLoaded = 1;
  f = GbFileOpen((dir + "brkcomp.dat").c_str(), "rb");
  if (!f) return;
  g_BrokerCompanies.clear();
  ReadLines(f, [](int n, char** fld) {
    if (!HasNumber(n, fld, 0)) return;
    LONG id = std::atol(fld[0]);
    if (id < 0) return;
    BrokerCompany c;
    if (n > 1 && fld[1]) CopyText(c.shortName, fld[1]);
    if (n > 2 && fld[2]) CopyText(c.fullName, fld[2]);
    g_BrokerCompanies[id] = c;
  });
  std::fclose(f);
}

bool ReadBrokerSeatFile(const char* path, const std::function<void(int, char**)>& take) {
  FILE* f = path ? GbFileOpen(path, "rb") : nullptr;
  if (!f) return false;
  ReadLines(f, [&take](int n, char** fields) {
    if (n > 0) take(n, fields);
  });
  std::fclose(f);
  return true;
}

void LoadBrokerSeatTables() { LoadBrokerSeatTablesFrom((std::string(g_UserDir) + "hq_cache\\").c_str()); }

int GetBrkSeatInfo(LONG seat, char* shortName, char* fullName) {
  auto s = g_BrokerSeats.find(seat);
  if (s == g_BrokerSeats.end()) return 0;
  auto c = g_BrokerCompanies.find(s->second.company);
  if (c == g_BrokerCompanies.end()) return 0;
  if (shortName) std::strcpy(shortName, c->second.shortName);
  if (fullName) std::strcpy(fullName, c->second.fullName);
  return 1;
}
