// The Hong Kong and fund data of the demo: the warrants and callable bull/bear contracts of
// market 32 on 00700 and 00005 with their terms file (hkqzinfo.dat) and link table
// (linktable.txt), the broker seats its order queues name (brkcomp.dat, brkseat.dat), and the
// fund base data over the demo's shares (jjbase.dat, jjhold.dat).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/win/wintypes.h"
#include "quotehost/extdemooptions.h"

constexpr BYTE kExtMarketHkWarrants = 32;

// The keys the demo's enciphered files are written with: the client's defaults of Connect.cfg
// [Other] HkUsDataKey and FundHoldKey.
extern const char kDemoHkUsDataKey[];
extern const char kDemoFundHoldKey[];

// The warrants and contracts of market 32 on the date today (yyyymmdd): listed before it,
// expiring after it.
std::vector<DemoOptionSecurity> DemoHkWarrants(long today);

// A broker seat of the demo's Hong Kong queues and the broker company it belongs to.
struct DemoBrokerSeat {
  SHORT seat;
  int company;           // brkcomp.dat's number
  int origin;            // capital origin 0..6
  const char* name;      // the company's short name (GB)
  const char* fullName;  // its full name (GB)
};
const std::vector<DemoBrokerSeat>& DemoBrokerSeats();

// Text bytes enciphered as the client deciphers its Hong Kong and US files: every whole 8-byte
// block, the tail in the clear; a text whose length is a multiple of 8 gets a line end more, so
// that no reading of the blocks takes the last one for a clear tail.
std::string EncipherHkUsText(std::string text, const char* key);

// The files the extended host serves beside its tables: hkcwdata.dat (no finance lines) and
// hkqzinfo.dat, enciphered, as (name, bytes).
std::vector<std::pair<std::string, std::string>> DemoHkBaseFiles(long today);
// The files the information package carries into hq_cache\: linktable.txt, brkcomp.dat and
// brkseat.dat (GB text).
std::vector<std::pair<std::string, std::string>> DemoHkCacheFiles();
// The fund base data, as (name, bytes): jjbase.dat (138-byte records) and jjhold.dat (199-byte
// records), enciphered whole 8-byte blocks.
std::vector<std::pair<std::string, std::string>> DemoFundFiles();
