// Hestel, the DBF table library: opens, reads, rewrites and creates dBASE III tables through one
// record buffer per open table. Failures are return values; a refused table is never read.
#pragma once

#include <cstddef>
#include <cstdint>

// Open modes: binary read only, binary read and write (the table is then open for update).
#define HESTEL_MODE_READ 0x8000
#define HESTEL_MODE_UPDATE 0x8002

// Return codes of the calls (0 is success).
#define HESTEL_OK 0
#define HESTEL_ERR_OPEN -1     // file missing, not openable, or path not ending in ".dbf"
#define HESTEL_ERR_FORMAT -2   // header, field list or counts refused
#define HESTEL_ERR_NOFIELD -3  // no column of that name
#define HESTEL_ERR_RANGE -4    // record number outside the table, text too long for a number
#define HESTEL_ERR_IO -5       // a read or write of the file failed
#define HESTEL_ERR_STATE -6    // table not open, not open for update, or no record loaded
#define HESTEL_ERR_ARG -7      // bad field definition or argument

#define HESTEL_MAX_FIELDS 255
#define HESTEL_FIELD_NAME_MAX 10  // characters of a column name
#define HESTEL_FIELD_WIDTH_MAX 254

// One column: name (NUL-terminated, upper case as stored), type ('C', 'N', 'F', 'D', 'L'), width
// in bytes, decimals, and its offset in the record buffer (byte 0 is the deletion byte).
struct DbfField {
  char name[HESTEL_FIELD_NAME_MAX + 2];
  char type;
  int width;
  int decimals;
  int offset;
};

// Column definition for CreateBase.
struct DbfFieldDef {
  const char* name;  // 1..10 characters: letters, digits, '_'
  char type;         // 'C', 'N', 'F', 'D' (width 8) or 'L' (width 1)
  int width;         // 1..254
  int decimals;      // 0 for 'C', 'D', 'L'; below width - 1 for numbers
};

// The table info. Zero it (DbfInfo info{}) before OpenBase or CreateBase; after CloseBase it is
// zero again. The counts mirror the file's header: fieldCount, the header and record sizes, the
// record count (kept right on append). record holds recordSize bytes of the current record.
struct DbfInfo {
  int fieldCount;
  int16_t headerSize;
  int16_t recordSize;
  int32_t recordCount;
  int32_t currentRecord;  // 1-based; 0 when no record is loaded
  DbfField* fields;
  char* record;
  void* table;  // the open table; null when closed
  int mode;
};

// Opens path (GB-coded, ending in ".dbf") with a mode above. Returns 0 and fills info, or an
// error and leaves info closed. A table whose header counts do not fit the file, whose record
// length is 0, or whose columns reach past the record is refused with HESTEL_ERR_FORMAT.
int OpenBase(DbfInfo* info, const char* path, int mode);

// Creates path (replacing a file there) with the given columns and no record, and leaves it
// open for update. Returns 0 or an error (nothing is left open then).
int CreateBase(DbfInfo* info, const char* path, const DbfFieldDef* fields, int count);

// Loads record recno (1..recordCount) into the record buffer. 0 or an error.
int ReadDbf(DbfInfo* info, int32_t recno);

// Moves n records on from the current one and loads it; -1 past the last (or before the first),
// the buffer then keeps the previous record. 0 on success.
int Skip(int n, DbfInfo* info);

// Copies the text of a column of the record buffer into out (at most outSize - 1 bytes, then a
// NUL), as stored (blanks kept). Returns its length, or HESTEL_ERR_NOFIELD (out then empty) or
// another error.
int GetFieldStr(DbfInfo* info, const char* name, char* out, size_t outSize);
template <size_t N>
inline int GetFieldStr(DbfInfo* info, const char* name, char (&out)[N]) {
  return GetFieldStr(info, name, out, N);
}

// Puts text into a column of the record buffer: left-aligned and blank-padded for 'C' (a longer
// text is cut at the width), right-aligned for numbers ('N', 'F'; a text longer than the width is
// refused with HESTEL_ERR_RANGE and the column left as it was). 0 or an error.
int PrevFieldStr(DbfInfo* info, const char* name, const char* text);

// Fills the record buffer with blanks (deletion byte too: a live record). 0 or an error.
int BlankDbf(DbfInfo* info);
// Deletion byte of the record buffer: 1 when marked deleted ('*'), 0 when live, or an error.
int DeletedDbf(DbfInfo* info);
// Sets or clears the deletion byte of the record buffer (written by the next WriteDbf).
int DeleteDbf(DbfInfo* info, int deleted);

// Writes the record buffer as record recno (1..recordCount), or appends it with -1 (recordCount
// grows, the header count and the end mark are rewritten). The write reaches the file before
// the call returns; 0, or an error when any byte of it could not be written.
int WriteDbf(DbfInfo* info, int32_t recno);

// Index of a column (name compared without letter case), or -1.
int FieldIndex(const DbfInfo* info, const char* name);

// Closes the table (a table open for update gets its header rewritten) and zeroes info. 0, or
// HESTEL_ERR_IO when a pending write failed. Safe on a closed or zeroed info.
int CloseBase(DbfInfo* info);
