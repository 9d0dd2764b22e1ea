// Umbrel: the utility library's text, file, digest, date and protected-INI routines.
// Texts are GB-coded char strings; dates are 32-bit yyyymmdd numbers (LONG).
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <type_traits>

#include "platform/win/wintypes.h"

class CString;

// ---- Text ---------------------------------------------------------------------------------------

// Remove blanks (space, tab, CR, LF, VT, FF) at both ends, in place; returns the text. A null
// text is left alone.
char* AllTrim(char* text);
// As AllTrim, and also the GB ideographic space (A1 A1) on character boundaries.
char* AllTrimEx(char* text);
// Remove blanks at both ends of the string object; an all-blank text becomes empty.
void TrimString(CString& text);

// Split `line` in place at any of `separators` into at most `maxFields` fields; `fields[i]` points
// at field i. Empty fields between two separators are kept (as ""). Slots after the last field are
// null. Returns the number of fields (0 for an empty or null line).
int GetCmdLine(char* line, char** fields, int maxFields, const char* separators);

// Copy field n (counted from 1) of `text`, fields ending at any character of `separator`, into
// `out`; `out` is empty when there is no such field. Returns TRUE when the field exists.
// The unsized form trusts the caller's buffer to hold any field of the text.
BOOL ParseMessageStr(const char* text, char* out, const char* separator, int n);
BOOL ParseMessageStr(const char* text, char* out, int outSize, const char* separator, int n);

// Nonzero when the text can serve as a file name: not empty, no control character, none of
// \ / : * ? " < > |, not "." or "..", no trailing dot or blank.
BOOL IsValidFileName(const char* text);

// Base64 (standard alphabet, '=' padding) of the NUL-terminated `in`, NUL-terminated into `out`,
// which must hold 4 * ceil(strlen(in) / 3) + 1 bytes. Returns the text length; 0 on failure.
int Base64Encode(const char* in, char* out);
// Base64 of `inLen` bytes into `out` of `outSize` bytes; 0 when `out` is too small or on failure.
int Base64Encode(const void* in, int inLen, char* out, int outSize);

// ---- Digests ------------------------------------------------------------------------------------

// MD5 of `len` bytes as 32 lower-case hexadecimal characters and a NUL into `out` (33 bytes).
// Returns `out`.
char* MD5_Buffer(const void* buffer, int len, char* out);
// The same for a NUL-terminated text.
char* MD5_String(const char* text, char* out);
// The same for a whole file; FALSE (and `out` empty) when it cannot be read.
BOOL GetFileMD5Str(const char* path, char* out);
// SHA-256 of a whole file as 64 lower-case hexadecimal characters and a NUL into `out` (65
// bytes); FALSE (and `out` empty) when it cannot be read.
BOOL GetFileSHA256Str(const char* path, char* out);

// ---- Pinyin -------------------------------------------------------------------------------------

// The upper-case pinyin initials of a GB text, at most `maxLetters` characters: one letter per
// Chinese character, ASCII letters upper-cased, other ASCII characters except blanks and control
// characters kept, full-width letters and digits taken as ASCII, other symbols skipped. Returned in
// a buffer of the calling thread, overwritten by its next call.
const char* GetQelPYStr(const char* text, int maxLetters);

// ---- Numbers ------------------------------------------------------------------------------------

// Round the value in place to `decimals` (0..8) decimals, half away from zero.
void FormatFloat_XS(float* value, int decimals);

// ---- Dates (yyyymmdd) ---------------------------------------------------------------------------
// Trading days are Monday to Friday; holidays are not considered. An invalid date is returned as
// given by the stepping functions, gives -1 from GetWeek and 0 from SubLongTime.

// Weekday of the date: 0 Sunday to 6 Saturday; -1 for an invalid date.
int GetWeek(LONG date);
// The n-th trading day after (before) the date, counted from a weekend as from the trading day
// behind it (Saturday + 1 is Monday); n = 0 gives the date itself when it is a trading day, else
// the next (previous) one. A negative n steps the other way.
LONG GetForwardDate(LONG date, int n);
LONG GetBackDate(LONG date, int n);
// The date plus `days` calendar days (negative goes back).
LONG AddLongTime(LONG date, int days);
// The date `n` weekdays later (AddLongTime skipping Saturdays and Sundays).
LONG AddLongTime_ExceptWeekend(LONG date, int n);
// Whole days from `earlier` to `later`: negative when `later` is the earlier date.
LONG SubLongTime(LONG later, LONG earlier);
// Group keys: the Friday on or after the date (weeks run Saturday to Friday); the first day of
// its month, quarter and year.
LONG GetFriday(LONG date);
LONG GetMonth1st(LONG date);
LONG GetSeason1st(LONG date);
LONG GetYear1st(LONG date);

// Local midnight of the date as a time value; FALSE (out unchanged) for an invalid date.
BOOL QelDateToTimeT(LONG date, time_t* out);
// The local date of a time value as yyyymmdd.
LONG QelTimeTToDate(time_t t);
// `out` is a time_t, or a time class constructible from time_t.
template <class T>
BOOL LongToTime(T& out, LONG date) {
  time_t t;
  if (!QelDateToTimeT(date, &t)) return FALSE;
  out = T(t);
  return TRUE;
}
// `t` is a time_t, or a time class with GetTime().
template <class T>
LONG TimeToLong(const T& t) {
  if constexpr (std::is_arithmetic_v<T>)
    return QelTimeTToDate(static_cast<time_t>(t));
  else
    return QelTimeTToDate(static_cast<time_t>(t.GetTime()));
}
// RejustDateCtrlRange needs the layer's date picker.

// ---- Protected INI ------------------------------------------------------------------------------
// An enciphered, authenticated INI file (format in docs/umbrel.md). Reading follows the profile
// reader: section and key names compared ignoring case, defaults, truncation to the buffer.

typedef struct QelIniFile* HQELINI;

// Open and decipher a protected INI file; null on a missing, truncated or tampered file or a
// wrong pass phrase.
HQELINI OpenQelIni(const char* path, const char* passPhrase);
// The value (or the default) copied into `out` of `size` bytes, truncated and NUL-terminated;
// returns the characters copied. A null handle gives the default.
DWORD GetQELProfileString(const char* section, const char* key, const char* def, char* out,
                          DWORD size, HQELINI ini);
// The value read as a decimal integer (leading sign and digits; the default when the key is
// missing; 0 when it does not start with a number).
int GetQELProfileInt(const char* section, const char* key, int def, HQELINI ini);
void CloseQelIni(HQELINI ini);
// Encipher `len` bytes of INI text under the pass phrase into `path` (replacing it). FALSE when
// the file cannot be written.
BOOL WriteQelIniFile(const char* path, const char* passPhrase, const char* plainText, size_t len);
// Decipher a protected INI file's whole text; FALSE as OpenQelIni fails.
BOOL ReadQelIniText(const char* path, const char* passPhrase, char** text, size_t* len);
void FreeQelIniText(char* text);

// ---- Files --------------------------------------------------------------------------------------
// Paths are GB; '\' and '/' both separate folders.

// Nonzero when the file (or folder) exists.
BOOL TestFileExist(const char* path);
// Nonzero when a regular file exists there (folders do not count).
BOOL TestFileExist_Ex(const char* path);
// Nonzero when a regular file exists there and was last written at most `minutes` minutes ago
// (a time ahead of the clock is not recent).
BOOL IsRecentFile(const char* path, int minutes);
// Length in bytes of an open file; -1 on failure. The position is kept.
long qel_filelength(FILE* file);
// Clear the read-only attribute: give the owner write permission.
BOOL RemoveReadOnlyStatus(const char* path);
// Delete every file and sub-folder inside the folder; the folder itself stays.
BOOL DeleteDirInfo(const char* folder);
// Delete the files of the folder whose names match the pattern (* and ?, case-insensitive).
BOOL DeleteMatchFile(const char* folder, const char* pattern);
// Copy a file, or a folder's whole tree, to the target; `overwrite` nonzero replaces files that
// exist there, zero keeps them.
BOOL CopyIt(const char* source, const char* target, BOOL overwrite);

// ListCtrl2Txt (list control, path) is the application core's list export (app/util/listtotext.h),
// which stands on the window layer's list control.

// ---- Machine and program ------------------------------------------------------------------------

// The hardware address of the first network card that has one, as 12 upper-case hexadecimal
// characters, into `out` (at least 13 bytes). FALSE (out empty) when there is none.
BOOL GetNetCardStr(char* out);
// Build number text from the compiler's __DATE__ ("Mmm dd yyyy") and __TIME__ ("hh:mm:ss"):
// "yymmddhh" into `out` (at least 9 bytes). Returns `out`; empty when the date cannot be read.
char* MakeBuildNo(const char* buildDate, const char* buildTime, char* out);
// Themed drawing of the standard controls: the layer's controls are always drawn themed.
void ClassXP(int reserved, BOOL enable);
// The standard beep.
void QELBeep(int kind);
inline void QelBeep(int kind) { QELBeep(kind); }

// ---- Quote number codec -------------------------------------------------------------------------
// A number of a quote answer is a scaled integer round(value * 10^decimals) written as a zigzag
// varint: 7 bits a byte, lowest first, high bit set on every byte but the last, at most 10 bytes
// (docs/umbrel.md). Decimals are 0..9.

// Decode one number from `len` bytes at `buf` into `out`, divided by 10^decimals. Returns the
// bytes used; 0 (out unchanged) when the bytes end inside the number or it is longer than 10.
int BufToDouble(const void* buf, int len, double* out, int decimals);
// Encode `value` into `buf` of `size` bytes. Returns the bytes written; 0 when the buffer is too
// small, the value is not finite or does not fit 64 bits once scaled.
int DoubleToBuf(double value, int decimals, void* buf, int size);
