// The market folder's vipdoc history as the store keeps it: day files with integer prices and
// the 1- and 5-minute files with float prices, 32-byte records in time order.
#pragma once

#include <string>
#include <vector>

#include "quotehost/livemarket.h"
#include "records/barrecord.h"

namespace livefiles {

// folder/vipdoc/sz/lday/sz000001.day, .../minline/...lc1, .../fzline/...lc5 (minutes 0: day).
std::string BarFilePath(const std::string& folder, int market, const std::string& code,
                        int minutes);
// Day files hold prices x 1000 for three decimals and bonds, else x 100.
double DayPriceScale(int decimals, LiveClass cls);
// Files hold shares for A and B shares, lots for the others.
double FileVolumeFactor(LiveClass cls, WORD volUnit);

// Bars in memory (float prices, volume in lots) to file records and back.
BarRecord ToFileRecord(const BarRecord& bar, bool day, int decimals, LiveClass cls, WORD volUnit);
BarRecord FromFileRecord(const BarRecord& rec, bool day, int decimals, LiveClass cls, WORD volUnit);

// Reads the whole records of a file (a partial last record is left out). A missing file gives
// no bars and true; false with *error when it exists but cannot be read, or when its times do
// not ascend.
bool ReadBarFile(const std::string& path, bool day, std::vector<BarRecord>* out,
                 std::string* error);
// Writes the records, creating the folders on the way.
bool WriteBarFile(const std::string& path, const std::vector<BarRecord>& recs, std::string* error);

}  // namespace livefiles
