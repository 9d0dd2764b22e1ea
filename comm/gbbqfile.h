// The ex-rights file hq_cache\gbbq as the quote host's ex-rights answers update it: read, merged
// security by security and written back in the store's format (int32 count, 29-byte records with
// their first 24 bytes enciphered under the ex-rights key).
#pragma once

#include <vector>

#include "comm/wire/wiredata.h"
#include "datastore/basedata/basedatarecs.h"

// The deciphered records of the file; false (nothing read) when it is missing or its length is
// not 29 × n + 4.
bool ReadGbbqFile(std::vector<GbbqRecord>* out);
// Replaces the file: written beside it and renamed over it, so a failed write leaves the old one.
bool WriteGbbqFile(const std::vector<GbbqRecord>& records);
// The events of every security of the answer replace that security's records (oldest first; the
// records of one security stay together); a missing or damaged file starts empty. False when the
// file cannot be written.
bool MergeGbbqEvents(const std::vector<wire::ExRightsEntry>& entries);
