// The update record: from the version answer, into tmp\needautoup.dat and back.
#include "comm/autoupflag.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "comm/hqprotocol.h"
#include "datastore/storefile.h"
#include "platform/sys/files.h"
#include "platform/sys/cstring.h"

namespace {

void FlagPath(char* out, size_t size, const char* name) {
  // No separator is put between the two parts, so g_UserDir must already end in one.
  std::snprintf(out, size, "%stmp\\%s", g_UserDir, name);
}

// The length of a GB text cut to at most `max` bytes without splitting a double-byte character.
size_t CutGb(const char* s, size_t len, size_t max) {
  if (len <= max) return len;
  size_t n = 0;
  while (n < max) {
    // A lead byte that is the last byte of the text counts as a single byte, so the step never
    // passes len. Example: one ASCII byte and two double-byte characters (len 5) with max 4 go 0,
    // 1, 3; the next step would reach 5, so the result is 3.
    size_t step = QelIsLeadByte((unsigned char)s[n]) && n + 1 < len ? 2 : 1;
    if (n + step > max) break;
    n += step;
  }
  return n;
}

}  // namespace

void UpdateInfoFromAnswer(const wire::UserVerifyAnswer& a, UpdateInfo* out) {
  *out = UpdateInfo();
  out->level = a.newVersion < 0.001f ? 0 : a.level;
  out->newVersion = a.newVersion;
  std::memcpy(out->package, a.package, sizeof out->package);
  // The field is copied whole, so a name that fills it would have no terminator without this.
  out->package[sizeof out->package - 1] = 0;
  out->notice = a.notice;
  out->hostPackage = a.hostPackage;
  // Reads the level just stored, not the one in the answer, so it must come after the level is
  // set.
  out->silentUpgrade = out->level ? a.silentUpgrade : 0;
}

void MakeNeedAutoUpRecord(const UpdateInfo& info, NeedAutoUpRecord* out) {
  // The copies below write no terminators: they stop at 118 and 2046 bytes, and the zeros set here
  // end both texts and fill the reserved byte.
  std::memset(out, 0, sizeof *out);
  out->level = info.level;
  out->newVersion = info.newVersion;
  size_t p = strnlen(info.package, sizeof info.package);
  p = CutGb(info.package, p, kNeedAutoUpPackage - 1);
  std::memcpy(out->package, info.package, p);
  size_t n = CutGb(info.notice.data(), info.notice.size(), kNeedAutoUpNotice - 1);
  std::memcpy(out->notice, info.notice.data(), n);
  out->hostPackage = info.hostPackage;
}

BOOL WriteNeedAutoUpFlag(const NeedAutoUpRecord& rec) {
  char dir[MAX_PATH * 2], path[MAX_PATH * 2], tmp[MAX_PATH * 2];
  std::snprintf(dir, sizeof dir, "%stmp", g_UserDir);
  // The result is ignored because the call also fails when the folder already exists.
  CreateDirectoryA(dir, nullptr);
  FlagPath(path, sizeof path, "needautoup.dat");
  FlagPath(tmp, sizeof tmp, "needautoup.~dat");
  return StoreFileReplace(path, tmp, &rec, sizeof rec) ? TRUE : FALSE;
}

BOOL WriteNeedAutoUpFlag(const UpdateInfo& info) {
  NeedAutoUpRecord rec;
  MakeNeedAutoUpRecord(info, &rec);
  return WriteNeedAutoUpFlag(rec);
}

int ReadNeedAutoUpFlag(NeedAutoUpRecord* out) {
  if (!out) return 0;
  // Done before the file is opened, so a missing file leaves a record with level 0, and a short
  // one leaves zeros in the fields it doesn't reach.
  std::memset(out, 0, sizeof *out);
  char path[MAX_PATH * 2];
  FlagPath(path, sizeof path, "needautoup.dat");
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return 0;
  std::fread(out, 1, sizeof *out, f);
  std::fclose(f);
  // The texts come from disk and may lack terminators; these two lines let callers treat them as C
  // strings.
  out->package[kNeedAutoUpPackage - 1] = 0;
  out->notice[kNeedAutoUpNotice - 1] = 0;
  return 1;
}
