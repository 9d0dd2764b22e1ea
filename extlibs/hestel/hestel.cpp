// Hestel over shapelib's DBF layer: the header and field list are checked against the file here
// first, then shapelib reads and writes the records; its file calls are routed through hooks that
// open exactly the caller's path and count every failed read or write.
#include "extlibs/hestel/hestel.h"

#include <shapefil.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/files.h"
#include "platform/sys/cstring.h"

namespace {

// The field list follows the fixed header, one 32-byte descriptor per column and then the end
// byte: three columns make a header of 32 + 96 + 1 = 129 bytes.
constexpr int kFileHeaderSize = 32;
constexpr int kFieldDescSize = 32;
constexpr unsigned char kHeaderEnd = 0x0D;

// The hooks have no context of their own: the table being opened and the failures of the call
// under way are kept per thread (a table is used by one thread at a time).
thread_local const std::string* t_openPath = nullptr;
// Each call that uses it sets this to zero before entering shapelib and reads it afterwards, since
// some shapelib calls, such as DBFUpdateHeader, return no result to test.
thread_local int t_failures = 0;

// Letter case is ignored, so "A.DBF" passes. OpenBase and CreateBase apply this to the path first,
// because HookOpen would refuse to open a table under another ending.
bool EndsWithDbf(const char* name) {
  size_t n = std::strlen(name);
  if (n < 4) return false;
  const char* e = name + n - 4;
  return e[0] == '.' && std::tolower((unsigned char)e[1]) == 'd' &&
         std::tolower((unsigned char)e[2]) == 'b' && std::tolower((unsigned char)e[3]) == 'f';
}

// shapelib derives the names of the table and of its code-page side file from the path; only
// the table is opened, at the caller's exact path.
SAFile HookOpen(const char* name, const char* access) {
  // t_openPath is set only around DBFOpenLL and DBFCreateLL, so an open attempted at another time
  // fails. The name serves only for the ending check; the path opened is the caller's.
  if (!t_openPath || !EndsWithDbf(name)) return nullptr;
  return reinterpret_cast<SAFile>(std::fopen(t_openPath->c_str(), access));
}
// A short read is not counted here. ReadDbf detects it from a null tuple or from a failure counted
// by HookError.
SAOffset HookRead(void* p, SAOffset size, SAOffset n, SAFile f) {
  return std::fread(p, size, n, reinterpret_cast<FILE*>(f));
}
SAOffset HookWrite(void* p, SAOffset size, SAOffset n, SAFile f) {
  if (size == 0 || n == 0) return n;  // nothing to write (shapelib passes no buffer then)
  SAOffset done = std::fwrite(p, size, n, reinterpret_cast<FILE*>(f));
  if (done != n) ++t_failures;
  return done;
}
SAOffset HookSeek(SAFile f, SAOffset offset, int whence) {
  int r = fseeko(reinterpret_cast<FILE*>(f), static_cast<off_t>(offset), whence);
  if (r != 0) ++t_failures;
  return static_cast<SAOffset>(r);
}
SAOffset HookTell(SAFile f) { return static_cast<SAOffset>(ftello(reinterpret_cast<FILE*>(f))); }
int HookFlush(SAFile f) {
  int r = std::fflush(reinterpret_cast<FILE*>(f));
  if (r != 0) ++t_failures;
  return r;
}
// fclose writes out what is still buffered, so a full disk may show only here. CloseBase learns of
// it through the count.
int HookClose(SAFile f) {
  int r = std::fclose(reinterpret_cast<FILE*>(f));
  if (r != 0) ++t_failures;
  return r;
}
// Nothing beside the table is removed.
int HookRemove(const char*) { return 0; }
// The message text is dropped; only the fact that shapelib reported an error is kept.
void HookError(const char*) { ++t_failures; }
double HookAtof(const char* s) { return std::atof(s); }

SAHooks MakeHooks() {
  SAHooks h;
  // The defaults come first so that members of SAHooks not replaced below still hold usable
  // values.
  SASetupDefaultHooks(&h);
  h.FOpen = HookOpen;
  h.FRead = HookRead;
  h.FWrite = HookWrite;
  h.FSeek = HookSeek;
  h.FTell = HookTell;
  h.FFlush = HookFlush;
  h.FClose = HookClose;
  h.Remove = HookRemove;
  h.Error = HookError;
  h.Atof = HookAtof;
  return h;
}

uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t Le32(const unsigned char* p) {
  // The top byte is widened before the shift, as 0x80 or more would not fit a signed int. The
  // bytes 00 00 00 80 give 0x80000000, which CheckHeader then refuses as a record count.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The header of a dBASE III table checked against the file: the counts fit the file, the field
// list ends with its terminator inside the header, every column lies inside the record.
struct HeaderCheck {
  int fields = 0;
  uint32_t headerSize = 0;
  uint32_t recordSize = 0;
  uint32_t records = 0;
};

// Reads the fixed header, then the whole field list, and leaves rc at the format error unless
// every test passes. out may be partly filled on failure, so its values count only with HESTEL_OK.
int CheckHeader(const std::string& osPath, HeaderCheck& out) {
  struct stat st;
  if (stat(osPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return HESTEL_ERR_OPEN;
  FILE* f = std::fopen(osPath.c_str(), "rb");
  if (!f) return HESTEL_ERR_OPEN;
  const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
  unsigned char head[kFileHeaderSize];
  int rc = HESTEL_ERR_FORMAT;
  if (fileSize >= kFileHeaderSize && std::fread(head, 1, sizeof head, f) == sizeof head) {
    out.records = Le32(head + 4);
    out.headerSize = Le16(head + 8);
    out.recordSize = Le16(head + 10);
    // Only the low three bits of the version byte are compared, so 0x83 passes like 0x03. The
    // product is formed in 64 bits so that large counts cannot wrap: a 129-byte header with 5
    // records of 20 bytes needs at least 229 bytes. Extra bytes at the end, such as an end mark,
    // are accepted.
    bool ok = (head[0] & 0x07) == 0x03 && out.recordSize > 0 &&
              out.headerSize >= kFileHeaderSize + 1 && out.headerSize <= fileSize &&
              out.records <= 0x7FFFFFFFu &&
              out.headerSize + static_cast<uint64_t>(out.records) * out.recordSize <= fileSize;
    std::string desc;
    if (ok) {
      desc.resize(out.headerSize - kFileHeaderSize);
      ok = std::fread(desc.data(), 1, desc.size(), f) == desc.size();
    }
    if (ok) {
      uint32_t used = 1;  // the deletion byte
      size_t pos = 0;
      bool ended = false;
      while (ok && pos < desc.size()) {
        if (static_cast<unsigned char>(desc[pos]) == kHeaderEnd) {
          ended = true;
          break;
        }
        // A descriptor must lie wholly within the header; this keeps the reads of d below inside
        // desc.
        if (pos + kFieldDescSize > desc.size() || out.fields >= HESTEL_MAX_FIELDS) {
          ok = false;
          break;
        }
        const unsigned char* d = reinterpret_cast<const unsigned char*>(desc.data() + pos);
        // A character column may carry the high byte of its width in the decimals byte.
        uint32_t width = d[11] == 'C' ? d[16] + (d[17] << 8) : d[16];
        // A column without width or name refuses the table; the loop condition then ends the walk.
        if (width == 0 || d[0] == 0) ok = false;
        used += width;
        ++out.fields;
        pos += kFieldDescSize;
      }
      // The columns may use less than the record but not more. Widths 10, 8 and 1 plus the
      // deletion byte use 20.
      ok = ok && ended && used <= out.recordSize;
    }
    if (ok) rc = HESTEL_OK;
  }
  std::fclose(f);
  return rc;
}

// Gives null for a null info as well as for a closed table, so callers test both with one check.
DBFHandle Handle(const DbfInfo* info) {
  return info ? static_cast<DBFHandle>(info->table) : nullptr;
}

// Frees only the two arrays. The shapelib handle must be closed beforehand, because the reset
// drops the pointer to it.
void FreeInfo(DbfInfo* info) {
  delete[] info->fields;
  delete[] info->record;
  *info = DbfInfo{};
}

// Fills info from an open handle; the record buffer starts blank.
int Attach(DbfInfo* info, DBFHandle h, int mode) {
  int n = DBFGetFieldCount(h);
  if (n < 0 || n > HESTEL_MAX_FIELDS || h->nRecordLength <= 0 || h->nRecordLength > 0xFFFF)
    return HESTEL_ERR_FORMAT;
  // The array is allocated even for a table without columns, and the parentheses zero its
  // elements. If a later check fails it stays in info, and the caller releases it with FreeInfo.
  info->fields = new DbfField[n > 0 ? n : 1]();
  // Offsets are running sums that start after the deletion byte: widths 10, 8 and 1 give offsets
  // 1, 11 and 19, with 20 as the end.
  int offset = 1;
  for (int i = 0; i < n; ++i) {
    DbfField& f = info->fields[i];
    int width = 0, decimals = 0;
    DBFGetFieldInfo(h, i, f.name, &width, &decimals);
    f.name[HESTEL_FIELD_NAME_MAX + 1] = 0;
    f.type = DBFGetNativeFieldType(h, i);
    f.width = width;
    f.decimals = decimals;
    f.offset = offset;
    offset += width;
  }
  if (offset > h->nRecordLength) return HESTEL_ERR_FORMAT;
  info->fieldCount = n;
  info->headerSize = static_cast<int16_t>(h->nHeaderLength);
  info->recordSize = static_cast<int16_t>(h->nRecordLength);
  info->recordCount = DBFGetRecordCount(h);
  info->currentRecord = 0;
  // One byte more than the record holds a final zero, so the buffer as a whole is terminated
  // although its columns are not.
  info->record = new char[h->nRecordLength + 1];
  std::memset(info->record, ' ', h->nRecordLength);
  info->record[h->nRecordLength] = 0;
  // The handle is stored only after the checks, so after a failed Attach info->table is still null
  // and the caller must close h itself.
  info->table = h;
  info->mode = mode;
  return HESTEL_OK;
}

// The length comes from the handle's int, since recordSize is a signed 16-bit field while lengths
// up to 0xFFFF are accepted. info must be open.
int RecordLength(const DbfInfo* info) { return Handle(info)->nRecordLength; }

const DbfField* FindField(const DbfInfo* info, const char* name) {
  int i = FieldIndex(info, name);
  return i < 0 ? nullptr : &info->fields[i];
}

// The number of bytes of text's first limit bytes that end on a whole GB character.
size_t WholeBytes(const char* text, size_t len, size_t limit) {
  if (len <= limit) return len;
  size_t i = 0;
  while (i < limit) {
    size_t step = QelIsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    // A two-byte character that would cross the limit is left out whole: with three such
    // characters and a limit of 5, the result is 4.
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

// The first character must be a letter; digits and underscores may only follow. A null name counts
// as empty and is refused.
bool ValidName(const char* name) {
  size_t n = name ? std::strlen(name) : 0;
  if (n == 0 || n > HESTEL_FIELD_NAME_MAX || !std::isalpha((unsigned char)name[0])) return false;
  for (size_t i = 0; i < n; ++i)
    if (!std::isalnum((unsigned char)name[i]) && name[i] != '_') return false;
  return true;
}

bool ValidDef(const DbfFieldDef& d) {
  if (!ValidName(d.name)) return false;
  switch (d.type) {
    case 'C': return d.width >= 1 && d.width <= HESTEL_FIELD_WIDTH_MAX && d.decimals == 0;
    case 'N':
    case 'F':
      // A number with decimals needs room for the point and at least one digit before it. Width 10
      // allows 8 decimals, as in "1.23456789", but not 9.
      return d.width >= 1 && d.width <= 20 && d.decimals >= 0 &&
             (d.decimals == 0 || d.decimals < d.width - 1);
    case 'D': return d.width == 8 && d.decimals == 0;
    case 'L': return d.width == 1 && d.decimals == 0;
    default: return false;
  }
}

// A number's text made to fit width: trimmed of blanks, then with fewer decimals when needed.
bool FitNumber(const char* text, int width, std::string& out) {
  std::string t(text);
  size_t b = t.find_first_not_of(' '), e = t.find_last_not_of(' ');
  // A text of blanks only becomes empty and fits any width, which lets PrevFieldStr blank a
  // numeric column.
  t = b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
  if (static_cast<int>(t.size()) <= width) {
    out = t;
    return true;
  }
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  size_t dot = t.find('.');
  // Only a complete number with a point can be shortened. A whole number that is too long is
  // refused, since cutting digits would change its value.
  if (end == t.c_str() || *end != 0 || dot == std::string::npos) return false;
  // Tries one decimal fewer each time, rounding from the original value: "123.456" in width 6
  // becomes "123.46". Rounding can lengthen the whole part, so each result is measured anew:
  // "9.96" in width 3 gives "10.0", which is too long, then "10".
  for (int dec = static_cast<int>(t.size() - dot - 1) - 1; dec >= 0; --dec) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%.*f", dec, v);
    if (n > 0 && n <= width) {
      out = buf;
      return true;
    }
  }
  return false;
}

}  // namespace

int OpenBase(DbfInfo* info, const char* path, int mode) {
  if (!info || !path || !*path) return HESTEL_ERR_ARG;
  // An open info is refused before it is reset, as the reset would lose its handle and buffers.
  // This is why the caller must zero info before first use.
  if (info->table) return HESTEL_ERR_STATE;
  *info = DbfInfo{};
  if (mode != HESTEL_MODE_READ && mode != HESTEL_MODE_UPDATE) return HESTEL_ERR_ARG;
  std::string os = QelOsPath(path);
  if (!EndsWithDbf(os.c_str())) return HESTEL_ERR_OPEN;
  HeaderCheck hc;
  int rc = CheckHeader(os, hc);
  if (rc != HESTEL_OK) return rc;

  SAHooks hooks = MakeHooks();
  t_openPath = &os;
  t_failures = 0;
  DBFHandle h = DBFOpenLL(os.c_str(), mode == HESTEL_MODE_UPDATE ? "rb+" : "rb", &hooks);
  // The pointer refers to the local string os, so it must be cleared before this function returns.
  t_openPath = nullptr;
  if (!h) return HESTEL_ERR_OPEN;
  // shapelib must see the table as the check did.
  if (DBFGetFieldCount(h) != hc.fields || h->nHeaderLength != static_cast<int>(hc.headerSize) ||
      h->nRecordLength != static_cast<int>(hc.recordSize) ||
      h->nRecords != static_cast<int>(hc.records)) {
    DBFClose(h);
    return HESTEL_ERR_FORMAT;
  }
  rc = Attach(info, h, mode);
  if (rc != HESTEL_OK) {
    // Attach does not take over the handle when it fails, so it is closed here and the partly
    // filled info released.
    DBFClose(h);
    FreeInfo(info);
  }
  return rc;
}

int CreateBase(DbfInfo* info, const char* path, const DbfFieldDef* fields, int count) {
  if (!info || !path || !*path || !fields || count <= 0 || count > HESTEL_MAX_FIELDS)
    return HESTEL_ERR_ARG;
  if (info->table) return HESTEL_ERR_STATE;
  *info = DbfInfo{};
  // Starts at 1 for the deletion byte.
  int recordLength = 1;
  for (int i = 0; i < count; ++i) {
    // All definitions are checked before the file is touched, so a bad one cannot cost the caller
    // an existing table. Names differing only in case count as duplicates, because they are stored
    // in upper case and FieldIndex ignores case.
    if (!ValidDef(fields[i])) return HESTEL_ERR_ARG;
    for (int j = 0; j < i; ++j)
      if (strcasecmp(fields[i].name, fields[j].name) == 0) return HESTEL_ERR_ARG;
    recordLength += fields[i].width;
  }
  // The record size has 16 bits in the file header.
  if (recordLength > 0xFFFF) return HESTEL_ERR_ARG;
  std::string os = QelOsPath(path);
  if (!EndsWithDbf(os.c_str())) return HESTEL_ERR_OPEN;

  SAHooks hooks = MakeHooks();
  t_openPath = &os;
  t_failures = 0;
  // Language driver 0x7A: the texts are GB-coded.
  DBFHandle h = DBFCreateLL(os.c_str(), "LDID/122", &hooks);
  t_openPath = nullptr;
  if (!h) return HESTEL_ERR_OPEN;
  for (int i = 0; i < count && t_failures == 0; ++i) {
    // ValidName has limited the name to 10 characters, so it fits with its zero, which the loop
    // copies too because k runs up to n.
    char name[HESTEL_FIELD_NAME_MAX + 1];
    size_t n = std::strlen(fields[i].name);
    for (size_t k = 0; k <= n; ++k)
      name[k] = static_cast<char>(std::toupper((unsigned char)fields[i].name[k]));
    if (DBFAddNativeFieldType(h, name, fields[i].type, fields[i].width, fields[i].decimals) < 0)
      ++t_failures;
  }
  if (t_failures == 0) DBFUpdateHeader(h);  // the header reaches the file now
  int rc = t_failures == 0 ? Attach(info, h, HESTEL_MODE_UPDATE) : HESTEL_ERR_IO;
  if (rc != HESTEL_OK) {
    // Closing comes before the removal, since DBFClose may still write to the file. A table that
    // stood at this path before is not restored.
    DBFClose(h);
    FreeInfo(info);
    std::remove(os.c_str());
  }
  return rc;
}

// Record numbers count from 1 here and from 0 in shapelib. Loading replaces the buffer, so changes
// not yet passed to WriteDbf are lost.
int ReadDbf(DbfInfo* info, int32_t recno) {
  DBFHandle h = Handle(info);
  if (!h) return HESTEL_ERR_STATE;
  if (recno < 1 || recno > info->recordCount) return HESTEL_ERR_RANGE;
  t_failures = 0;
  const char* tuple = DBFReadTuple(h, recno - 1);
  if (!tuple || t_failures) return HESTEL_ERR_IO;
  // The tuple lies in shapelib's own buffer, hence the copy. Buffer and currentRecord change only
  // after a good read, so they keep matching when one fails.
  std::memcpy(info->record, tuple, RecordLength(info));
  info->currentRecord = recno;
  return HESTEL_OK;
}

int Skip(int n, DbfInfo* info) {
  if (!Handle(info)) return HESTEL_ERR_STATE;
  // The sum is formed in 64 bits so that a large n cannot overflow. After opening, currentRecord
  // is 0, so Skip(1) loads the first record and Skip(0) returns -1.
  int64_t target = static_cast<int64_t>(info->currentRecord) + n;
  if (target < 1 || target > info->recordCount) return -1;
  return ReadDbf(info, static_cast<int32_t>(target));
}

int FieldIndex(const DbfInfo* info, const char* name) {
  if (!Handle(info) || !name) return -1;
  // The first match wins if a table has two columns of the same name.
  for (int i = 0; i < info->fieldCount; ++i)
    if (strcasecmp(info->fields[i].name, name) == 0) return i;
  return -1;
}

int GetFieldStr(DbfInfo* info, const char* name, char* out, size_t outSize) {
  if (!out || outSize == 0) return HESTEL_ERR_ARG;
  out[0] = 0;
  if (!Handle(info)) return HESTEL_ERR_STATE;
  const DbfField* f = FindField(info, name);
  if (!f) return HESTEL_ERR_NOFIELD;
  const char* src = info->record + f->offset;
  // Columns have no terminator in the record, so the search for a zero byte is bounded by the
  // width; a zero inside the column ends the text early.
  size_t len = strnlen(src, static_cast<size_t>(f->width));
  len = WholeBytes(src, len, outSize - 1);
  std::memcpy(out, src, len);
  out[len] = 0;
  return static_cast<int>(len);
}

// Changes only the buffer; the file follows with the next WriteDbf.
int PrevFieldStr(DbfInfo* info, const char* name, const char* text) {
  if (!Handle(info)) return HESTEL_ERR_STATE;
  if (!text) return HESTEL_ERR_ARG;
  const DbfField* f = FindField(info, name);
  if (!f) return HESTEL_ERR_NOFIELD;
  char* dst = info->record + f->offset;
  if (f->type == 'N' || f->type == 'F') {
    std::string t;
    // The fit is tested before the column is blanked, so a refused number leaves the old text in
    // place.
    if (!FitNumber(text, f->width, t)) return HESTEL_ERR_RANGE;
    std::memset(dst, ' ', f->width);
    // Right-aligns the text: "12" in width 6 is written from the fifth byte on.
    std::memcpy(dst + f->width - t.size(), t.data(), t.size());
    return HESTEL_OK;
  }
  // Types 'C', 'D' and 'L' share this path, and their content is not checked. An overlong text is
  // cut without an error, on a whole character.
  size_t len = WholeBytes(text, std::strlen(text), static_cast<size_t>(f->width));
  std::memset(dst, ' ', f->width);
  std::memcpy(dst, text, len);
  return HESTEL_OK;
}

int BlankDbf(DbfInfo* info) {
  if (!Handle(info)) return HESTEL_ERR_STATE;
  // currentRecord is left alone, so the blank buffer can be appended with -1 or written over an
  // existing record.
  std::memset(info->record, ' ', RecordLength(info));
  return HESTEL_OK;
}

int DeletedDbf(DbfInfo* info) {
  if (!Handle(info)) return HESTEL_ERR_STATE;
  return info->record[0] == '*' ? 1 : 0;
}

int DeleteDbf(DbfInfo* info, int deleted) {
  if (!Handle(info)) return HESTEL_ERR_STATE;
  info->record[0] = deleted ? '*' : ' ';
  return HESTEL_OK;
}

int WriteDbf(DbfInfo* info, int32_t recno) {
  DBFHandle h = Handle(info);
  if (!h || info->mode != HESTEL_MODE_UPDATE) return HESTEL_ERR_STATE;
  int entity;
  if (recno == -1) {
    if (info->recordCount >= 0x7FFFFFFF) return HESTEL_ERR_RANGE;
    // An index equal to the count makes shapelib append: with 5 records the entity is 5, and the
    // new record gets number 6.
    entity = info->recordCount;
  } else if (recno >= 1 && recno <= info->recordCount) {
    entity = recno - 1;
  } else {
    return HESTEL_ERR_RANGE;
  }
  t_failures = 0;
  if (!DBFWriteTuple(h, entity, info->record)) ++t_failures;
  // Writes the record and the header's count through to the file now.
  DBFUpdateHeader(h);
  // The count is taken from shapelib even after a failure, so info stays in step with the handle.
  // currentRecord moves only on success.
  info->recordCount = DBFGetRecordCount(h);
  if (t_failures) return HESTEL_ERR_IO;
  info->currentRecord = entity + 1;
  return HESTEL_OK;
}

int CloseBase(DbfInfo* info) {
  if (!info) return HESTEL_ERR_ARG;
  DBFHandle h = Handle(info);
  if (!h) {
    FreeInfo(info);
    return HESTEL_OK;
  }
  t_failures = 0;
  DBFClose(h);
  int rc = t_failures ? HESTEL_ERR_IO : HESTEL_OK;
  // info is released even when closing reported a failure, so the call cannot be repeated to retry
  // the write; the return value is the only sign of it.
  FreeInfo(info);
  return rc;
}
