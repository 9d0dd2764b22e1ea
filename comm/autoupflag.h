// The update record of the version answer and its flag file tmp\needautoup.dat of the user
// folder, as the version-answer decoders write it and the update command reads it back.
#pragma once

#include "comm/wire/wiredata.h"
#include "platform/win/wintypes.h"

struct UpdateInfo;

constexpr size_t kNeedAutoUpSize = 2173;
constexpr size_t kNeedAutoUpPackage = 119;   // bytes 5..123, byte 123 always 0
constexpr size_t kNeedAutoUpNotice = 2047;   // bytes 125..2171, byte 2171 always 0

#pragma pack(push, 1)
struct NeedAutoUpRecord {
  BYTE level;                        // 0    0 none, 1 optional, 2 or more mandatory
  float newVersion;                  // 1
  char package[kNeedAutoUpPackage];  // 5    name or path of the package, NUL-terminated
  BYTE reserved;                     // 124
  char notice[kNeedAutoUpNotice];    // 125  at most 2046 characters, NUL-terminated
  BYTE hostPackage;                  // 2172 the package comes from the quote host
};
#pragma pack(pop)
static_assert(sizeof(NeedAutoUpRecord) == kNeedAutoUpSize, "the update record is 2173 bytes");

// The version answer into the update information: the level forced to 0 below version 0.001,
// the silent-upgrade switch 0 with level 0.
void UpdateInfoFromAnswer(const wire::UserVerifyAnswer& a, UpdateInfo* out);
// The record of the update information: zeroed, then level, version, package, notice (cut to
// 2046 characters on a character boundary) and host-package flag.
void MakeNeedAutoUpRecord(const UpdateInfo& info, NeedAutoUpRecord* out);
// Writes the 2173 bytes over the flag file (beside it, then renamed); FALSE when the file cannot
// be written (nothing is shown).
BOOL WriteNeedAutoUpFlag(const NeedAutoUpRecord& rec);
BOOL WriteNeedAutoUpFlag(const UpdateInfo& info);
// Zeroes *out and reads up to 2173 bytes; bytes 123 and 2171 forced to 0. 1 when read, 0 when
// the file is missing.
int ReadNeedAutoUpFlag(NeedAutoUpRecord* out);
