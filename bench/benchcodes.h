// A temporary user folder for the store benchmarks: made under /tmp with its hq_cache folder and
// set as the program's user folder, and the two code tables written into it from records.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/benchtemp.h"
#include "app/appdirs.h"
#include "platform/sys/files.h"
#include "records/stockrecs.h"

// Makes $TMPDIR/<tag>_XXXXXX/K0002/hq_cache, sets g_UserDir to its K0002 folder and returns the
// temporary folder (the caller removes it).
inline std::string MakeBenchUserDir(const char* tag) {
  std::string dir = MakeBenchTemp(tag);
  std::filesystem::create_directories(dir + "/K0002/hq_cache");
  std::string user = QelSystemPath(dir) + "\\K0002\\";
  std::snprintf(g_UserDir, sizeof g_UserDir, "%s", user.c_str());
  return dir;
}

// Writes the code table of market 0 (szm.tnf) or 1 (shm.tnf): the 50-byte header, then the
// records as they are.
inline void WriteBenchCodeTable(const std::string& dir, int market,
                                const std::vector<StockInfo>& records) {
  std::string bytes(50, '\0');
  for (const StockInfo& s : records) bytes.append(reinterpret_cast<const char*>(&s), sizeof s);
  std::ofstream(dir + (market == 0 ? "/K0002/hq_cache/szm.tnf" : "/K0002/hq_cache/shm.tnf"),
                std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
