// The start-up notice file hq_cache\neednote.dat of the user folder: the addresses and short texts
// shown around start-up, read in two steps.
#pragma once

struct NoteRecord {
  char ZDLogoPopURL[255];
  char ADSTR1[255];
  char ADSTR2[255];
  char FreePopURL[255];
  char LastestVer[10];
  char HolidayURL[255];
  char HKCenterURL[255];
  char CompanyWebURL[255];
  char MailContent1[255];
  char MailContent2[255];
};
extern NoteRecord g_NoteRecord;

// The holiday page when the file names none.
extern const char kDefaultHolidayUrl[];

// Clears the whole record and reads [URL] ZDLogoPopURL.
void ReadNoteLogoUrl();
// The other keys, in the table's order; a missing file gives the defaults.
void ReadNoteFile();
