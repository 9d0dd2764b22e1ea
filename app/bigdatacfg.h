// The cloud-data functions the main frame offers (menu entries and top-bar buttons): bigdata.cfg
// of the user folder, filtered by broker through the enciphered bigdata.qx.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"

constexpr int kBigDataMaxFuncs = 200;
constexpr int kBigDataTopMax = 8;
constexpr int kBigDataQxRecord = 536;

struct BigDataFunc {
  char name[12];        // [GN] Name%d, at most 11 characters
  char id[32];          // ID%d, at most 31
  int icon;             // Icon%d, 1..20
  int outStand;         // OutStand%d
  float needCoreVer;    // NeedCoreVer%d
  char url[256];        // Url%d, at most 255
  BOOL enabled;
};

struct BigDataSettings {
  char name[32];        // [BIGDATA] Name, the cloud-data menu's title
  int needTopShow;
  int topShowLen;
  std::vector<std::string> topShowInHQ;    // at most 8 names of at most 31 characters
  std::vector<std::string> topShowInZST;
  std::vector<BigDataFunc> funcs;
  BOOL changed;         // bigdata.cfg differs from the one seen last (user.ini BigDataCfgMD5)
};
extern BigDataSettings g_BigData;

// One broker-filter record of bigdata.qx, deciphered.
struct BigDataFilter {
  std::string funcId;
  int activeCount;      // records below 1 are skipped
  int mode;             // 1 excludes the listed brokers, 0 allows only them
  std::string brokers;  // broker ids each followed by ","
};

// The whole records of deciphered bigdata.qx bytes, their terminating bytes forced.
std::vector<BigDataFilter> ParseBigDataFilters(const BYTE* data, size_t size);
// Whether the broker is one of the list's entries (a whole entry, not a part of one).
bool BrokerListHas(const std::string& list, const char* broker);
// Whether a function is offered: it needs no newer core than `core`, and the first active filter
// record of its id lets the broker have it.
BOOL BigDataFuncEnabled(const BigDataFunc& f, const std::vector<BigDataFilter>& filters,
                        const char* broker, double core);

// Reads both files into g_BigData (a missing bigdata.cfg leaves it as it was). Never shows a
// message; a broken bigdata.qx filters nothing.
void LoadBigDataCfg();
// The key of bigdata.qx: Connect.cfg [Other] BigDataQxKey, by default the producer's key.
std::string BigDataQxKey();
