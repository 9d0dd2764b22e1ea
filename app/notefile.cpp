// ReadNoteLogoUrl and ReadNoteFile over the profile reader.
#include "app/notefile.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "platform/sys/profile.h"

// Keeps one global record and fills it from the notice file in two passes. ReadNoteLogoUrl must
// run first, because it zeroes the whole record and would wipe what ReadNoteFile had read.
NoteRecord g_NoteRecord;
const char kDefaultHolidayUrl[] = "http://www.qelw.example/holiday.html";

namespace {

std::string NotePath() { return std::string(g_UserDir) + "hq_cache\\neednote.dat"; }

struct NoteKey {
  const char* section;
  const char* key;
  size_t offset;
  size_t width;
  const char* def;
};

// The member name doubles as the key text, so renaming a field of NoteRecord also changes the key
// looked up in the file. Offset and width let one loop fill fields of different sizes: LastestVer,
// 10 bytes wide, takes at most 9 characters.
#define NOTE_KEY(sec, name, def) {sec, #name, offsetof(NoteRecord, name), sizeof(NoteRecord::name), def}
const NoteKey kLaterKeys[] = {
    NOTE_KEY("F10", ADSTR1, ""),          NOTE_KEY("F10", ADSTR2, ""),
    NOTE_KEY("URL", FreePopURL, ""),      NOTE_KEY("URL", LastestVer, ""),
    NOTE_KEY("URL", HolidayURL, kDefaultHolidayUrl), NOTE_KEY("URL", HKCenterURL, ""),
    NOTE_KEY("URL", CompanyWebURL, ""),   NOTE_KEY("Mail", MailContent1, ""),
    NOTE_KEY("Mail", MailContent2, ""),
};
#undef NOTE_KEY

}  // namespace

void ReadNoteLogoUrl() {
  std::memset(&g_NoteRecord, 0, sizeof g_NoteRecord);
  GetPrivateProfileString("URL", "ZDLogoPopURL", "", g_NoteRecord.ZDLogoPopURL,
                          sizeof g_NoteRecord.ZDLogoPopURL, NotePath().c_str());
}

void ReadNoteFile() {
  std::string path = NotePath();
  char* base = reinterpret_cast<char*>(&g_NoteRecord);
  for (const NoteKey& k : kLaterKeys)
    GetPrivateProfileString(k.section, k.key, k.def, base + k.offset, (DWORD)k.width, path.c_str());
}
