// CLocalStkMng: the three lists of local instruments, the composite member files, the merged
// table and the conversion of an external instrument's text file into its day file.
#include "datastore/localstkmng.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/util/appmsgbox.h"
#include "datastore/hisbars.h"
#include "datastore/hisdatacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storefile.h"
#include "datastore/todaydaybar.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"
#include "platform/win/winuser.h"
#include "records/stockrecs.h"

CLocalStkMng* g_pLocalStkMng = nullptr;

namespace {

// Record size shared by the three list files. The header asserts 320 bytes for each record struct,
// so raw reads and writes by kRec match the vector elements.
constexpr size_t kRec = 320;

void LcPath(char* out, size_t size, const char* name) {
  std::snprintf(out, size, "%slc\\%s", g_UserDir, name);
}

// The code is checked before it goes into the path, so a separator, a dot or an overlong code
// never reaches a file name. On false, out is left unset and must not be used.
bool MemberPath(char* out, size_t size, const char* code) {
  if (!IsValidLocalCode(code, "393")) return false;
  std::snprintf(out, size, "%slc\\%s.cis", g_UserDir, code);
  return true;
}

// Reads a list file of 320-byte records (at most kLocalListMax); a missing file leaves the list
// as it is and gives 0; an empty one or one of another length empties it.
template <class T>
int LoadList(const char* name, std::vector<T>* list) {
  char path[MAX_PATH * 2];
  LcPath(path, sizeof path, name);
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return 0;
  long len = StoreFileLength(f);
  if (len <= 0 || len % static_cast<long>(kRec) != 0) {
    std::fclose(f);
    list->clear();
    return 0;
  }
  size_t n = static_cast<size_t>(len) / kRec;
  // Records beyond the first 400 in the file are not loaded, so the next save of the list writes
  // the file without them.
  if (n > static_cast<size_t>(kLocalListMax)) n = kLocalListMax;
  list->assign(n, T{});
  size_t got = std::fread(list->data(), kRec, n, f);
  std::fclose(f);
  // A short read keeps only the records that arrived whole; the zeroed remainder would otherwise
  // show up as instruments without a code.
  list->resize(got);
  return 1;
}

// The file anew with the records (an empty list leaves an empty file); 0 and the file
// unchanged when it cannot be written.
template <class T>
int SaveList(const char* name, const std::vector<T>& list) {
  char path[MAX_PATH * 2];
  LcPath(path, sizeof path, name);
  // An empty vector's data() may be null. This byte gives the call a real address, while the
  // length of 0 means nothing is written from it.
  static const BYTE kNone = 0;
  const void* data = list.empty() ? static_cast<const void*>(&kNone) : list.data();
  return StoreFileReplace(path, (std::string(path) + ".tmp").c_str(), data, list.size() * kRec) ? 1 : 0;
}

template <class T>
void Erase(std::vector<T>* list, int n) {
  // n must already be a valid position, since erasing at or past the end is undefined; the Delete
  // methods check it first.
  list->erase(list->begin() + n);
}

// Compares six characters at most and stops early at a common terminator, so anything from the
// seventh character on is ignored.
bool Same6(const char* a, const char* b) { return std::strncmp(a, b, 6) == 0; }

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool IsCalendarDate(int y, int m, int d) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  // February gets its extra day only here: 29 February 2024 passes with 28 + 1, while for 2023 the
  // limit stays 28 and the date is refused.
  return d <= kDays[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0);
}

// Does not check its input; the caller must have verified that the n characters are digits. From
// "20240315", from 4 and n 2 give 3.
int Digits(const char* t, int from, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) v = v * 10 + (t[from + i] - '0');
  return v;
}

// Decimal text × 100 as the day file's unsigned price: + 0.503, truncated; negatives are 0.
DWORD PriceOf(const char* text) {
  double v = std::atof(text) * 100 + 0.503;
  // Written as !(v > 0) so that a NaN, which atof can return for "nan", also ends as 0. Text that
  // is no number gives 0 + 0.503, which truncates to 0; "12.345" gives 1235.003 and is stored as
  // 1235.
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<DWORD>(v);
}

// Same rounding and limits as PriceOf, with a division in place of the × 100. With divisor 100,
// "12345" gives 123.45 + 0.503 and is stored as 123, while "12350" gives 124.003 and is stored as
// 124. The upper limit is needed because converting a double too large for a DWORD is undefined.
DWORD VolumeOf(const char* text, double divisor) {
  double v = std::atof(text) / divisor + 0.503;
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<DWORD>(v);
}

}  // namespace

bool IsValidLocalCode(const char* code, const char* prefix) {
  if (!code || !prefix || std::strncmp(code, prefix, 3) != 0) return false;
  // A code shorter than six characters fails at its terminator, which is not alphanumeric, so
  // nothing behind it is read. The cast is needed because isalnum is undefined for negative char
  // values such as the bytes of Chinese text.
  for (int i = 3; i < 6; ++i)
    if (!std::isalnum(static_cast<unsigned char>(code[i]))) return false;
  return code[6] == 0;
}

// With the full capacity reserved, RebuildItems can clear and refill the table without
// reallocating, so the address given by GetLocalStkItems stays the same until Release frees the
// buffer.
CLocalStkMng::CLocalStkMng() { m_Items.reserve(kLocalItemMax); }

int CLocalStkMng::LoadAll(BOOL reset) {
  LoadExtern();
  LoadIndex(reset);
  LoadPtStk();
  // Has to come after the three loads, because the merged table copies codes, names and record
  // numbers out of the lists.
  RebuildItems();
  return 1;
}

void CLocalStkMng::SaveAll() {
  SaveList("lcext.lei", m_Extern);
  SaveList("lcidx.lii", m_Index);
  SavePtStk();
}

void CLocalStkMng::RebuildItems() {
  m_Items.clear();
  // Six code and eight name bytes are copied whatever they hold; the zeroed item supplies the
  // terminators. nPos counts through the whole table, nIndex within one list: with 2 composites
  // and 3 external instruments, the second external one has nPos 3 and nIndex 1.
  auto add = [this](int kind, const char* code, const char* name, int index) {
    if (static_cast<int>(m_Items.size()) >= kLocalItemMax) return;
    LocalStkItem it = {};
    it.nKind = kind;
    std::memcpy(it.Code, code, 6);
    std::memcpy(it.Name, name, 8);
    it.nPos = static_cast<int>(m_Items.size());
    it.nIndex = index;
    m_Items.push_back(it);
  };
  // The order composites, external, delisted fixes each item's nPos, so changing it renumbers the
  // merged table.
  for (size_t i = 0; i < m_Index.size(); ++i)
    add(kLocalKindIndex, m_Index[i].Code, m_Index[i].Name, static_cast<int>(i));
  for (size_t i = 0; i < m_Extern.size(); ++i)
    add(kLocalKindExtern, m_Extern[i].Code, m_Extern[i].Name, static_cast<int>(i));
  for (size_t i = 0; i < m_PtStk.size(); ++i)
    add(kLocalKindPtStk, m_PtStk[i].Code, m_PtStk[i].Name, static_cast<int>(i));
}

int CLocalStkMng::GetLocalStkList(LocalStkItem* out) const {
  // out must have room for the whole table, as no size is passed. With a null out the call only
  // returns the number of entries.
  if (out && !m_Items.empty()) std::memcpy(out, m_Items.data(), m_Items.size() * sizeof(LocalStkItem));
  return static_cast<int>(m_Items.size());
}

void CLocalStkMng::Release() {
  // Swapping with an empty temporary frees the memory, which clear() would keep. The files on disk
  // are not touched.
  std::vector<LocalIndexInfo>().swap(m_Index);
  std::vector<LocalExternInfo>().swap(m_Extern);
  std::vector<LocalPtStkInfo>().swap(m_PtStk);
  std::vector<LocalStkItem>().swap(m_Items);
}

// ---- Delisted instruments ---------------------------------------------------------------------

int CLocalStkMng::LoadPtStk() {
  int r = LoadList("lcpts.lpi", &m_PtStk);
  // Bytes from the file may fill a field to its end, so the last byte of each text is set to 0
  // before any string function reads it.
  for (LocalPtStkInfo& p : m_PtStk) {
    p.Code[6] = 0;
    p.Name[8] = 0;
    p.OrgCode[6] = 0;
  }
  return r;
}

int CLocalStkMng::SavePtStk() { return SaveList("lcpts.lpi", m_PtStk); }

int CLocalStkMng::AddPtStk(const LocalPtStkInfo& rec) {
  if (GetPtStkCount() >= kLocalListMax) return 0;
  m_PtStk.push_back(rec);
  return SavePtStk();
}

int CLocalStkMng::ModifyPtStk(const LocalPtStkInfo& rec, int n) {
  if (n < 0 || n >= GetPtStkCount()) return 0;
  m_PtStk[static_cast<size_t>(n)] = rec;
  return SavePtStk();
}

int CLocalStkMng::DeletePtStk(int n) {
  if (n < 0 || n >= GetPtStkCount()) return 0;
  Erase(&m_PtStk, n);
  return SavePtStk();
}

int CLocalStkMng::GetPtStkList(LocalPtStkInfo* out) const {
  if (out && !m_PtStk.empty()) std::memcpy(out, m_PtStk.data(), m_PtStk.size() * kRec);
  return GetPtStkCount();
}

// skip leaves one record out, so that a record being edited does not collide with its own code; a
// negative value such as -1 compares against the whole list.
BOOL CLocalStkMng::IsPtStkCodeUsed(const char* code, int skip) const {
  if (!code) return FALSE;
  for (int i = 0; i < GetPtStkCount(); ++i)
    if (i != skip && Same6(m_PtStk[static_cast<size_t>(i)].Code, code)) return TRUE;
  return FALSE;
}

// The pointer refers into m_PtStk and becomes invalid once the list is reloaded, extended,
// shortened or released.
const LocalPtStkInfo* CLocalStkMng::FindPtStk(const char* code) const {
  if (!code) return nullptr;
  for (const LocalPtStkInfo& p : m_PtStk)
    if (Same6(p.Code, code)) return &p;
  return nullptr;
}

// ---- External instruments ---------------------------------------------------------------------

int CLocalStkMng::LoadExtern() {
  int r = LoadList("lcext.lei", &m_Extern);
  for (LocalExternInfo& e : m_Extern) {
    e.Code[6] = 0;
    e.Name[8] = 0;
    e.Path[255] = 0;
  }
  return r;
}

int CLocalStkMng::SaveExtern() {
  int r = SaveList("lcext.lei", m_Extern);
  // Rereading the files rebuilds the merged table as well. It replaces all three lists by what is
  // on disk, so an unsaved change in another list is lost where that list's file exists. After a
  // failed write the old file brings the former records back, and r still reports the failure.
  // FALSE leaves the computed-since-start flag alone.
  LoadAll(FALSE);
  return r;
}

int CLocalStkMng::AddExtern(const LocalExternInfo& rec) {
  if (GetExternCount() >= kLocalListMax) return 0;
  m_Extern.push_back(rec);
  return SaveExtern();
}

int CLocalStkMng::ModifyExtern(const LocalExternInfo& rec, int n) {
  if (n < 0 || n >= GetExternCount()) return 0;
  m_Extern[static_cast<size_t>(n)] = rec;
  return SaveExtern();
}

int CLocalStkMng::DeleteExtern(int n) {
  if (n < 0 || n >= GetExternCount()) return 0;
  Erase(&m_Extern, n);
  return SaveExtern();
}

int CLocalStkMng::GetExternList(LocalExternInfo* out) const {
  if (out && !m_Extern.empty()) std::memcpy(out, m_Extern.data(), m_Extern.size() * kRec);
  return GetExternCount();
}

BOOL CLocalStkMng::IsExternCodeUsed(const char* code, int skip) const {
  if (!code) return FALSE;
  for (int i = 0; i < GetExternCount(); ++i)
    if (i != skip && Same6(m_Extern[static_cast<size_t>(i)].Code, code)) return TRUE;
  return FALSE;
}

int CLocalStkMng::ImportExtern(int n) {
  if (n < 0 || n >= GetExternCount()) return 0;
  if (ConvertExternData(n)) {
    AppMessageBox(nullptr, "导入成功!", MB_OK | MB_ICONINFORMATION);
    return 1;
  }
  AppMessageBox(nullptr, "数据转换失败,数据源或者目标文件访问失败,或者数据内容和格式不合要求!",
                MB_OK | MB_ICONERROR);
  return 0;
}

// Formats 0 to 2 use '/', 3 to 5 use '-'. Within each group the order is month-day-year,
// day-month-year, year-month-day; format 6 is eight digits without separators. "03/04/2024" is
// thus 20240304 in format 0 and 20240403 in format 1.
LONG CLocalStkMng::ParseImportDate(char* text, int format) {
  if (!text || format < 0 || format > 6) return 0;
  AllTrim(text);
  int y, m, d;
  if (format == 6) {
    if (std::strlen(text) != 8) return 0;
    for (int i = 0; i < 8; ++i)
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    y = Digits(text, 0, 4);
    m = Digits(text, 4, 2);
    d = Digits(text, 6, 2);
  } else {
    const char sep = format <= 2 ? '/' : '-';
    const bool yearFirst = format == 2 || format == 5;
    const int s1 = yearFirst ? 4 : 2, s2 = yearFirst ? 7 : 5;
    // Text shorter than ten characters fails at its terminator, so the loop never reads past it.
    // Characters after the tenth are not examined: in format 5, "2024-03-15 09:30" gives 20240315.
    for (int i = 0; i < 10; ++i) {
      const bool isSep = i == s1 || i == s2;
      if (isSep ? text[i] != sep : !std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    }
    if (yearFirst) {
      y = Digits(text, 0, 4);
      m = Digits(text, 5, 2);
      d = Digits(text, 8, 2);
    } else {
      y = Digits(text, 6, 4);
      const int a = Digits(text, 0, 2), b = Digits(text, 3, 2);
      const bool monthFirst = format == 0 || format == 3;
      m = monthFirst ? a : b;
      d = monthFirst ? b : a;
    }
  }
  // Only calendar dates: a month 13 or a 31 April would be stored as a date no bar can have.
  if (!IsCalendarDate(y, m, d)) return 0;
  return y * 10000 + m * 100 + d;
}

int CLocalStkMng::ConvertExternData(int n) {
  if (n < 0 || n >= GetExternCount()) return 0;
  const LocalExternInfo rec = m_Extern[static_cast<size_t>(n)];
  if (!IsValidLocalCode(rec.Code, "397")) return 0;
  char src[sizeof rec.Path + 1];
  std::snprintf(src, sizeof src, "%s", rec.Path);
  FILE* f = StoreFileOpen(src, "rb");
  if (!f) return 0;
  const long len = StoreFileLength(f);
  if (len <= 0) {
    std::fclose(f);
    return 0;
  }
  // The zeroed extra bytes terminate the last line when the file does not end in a line feed, so
  // it can be parsed as a string like the others.
  std::vector<char> buf(static_cast<size_t>(len) + 1024, 0);
  const size_t got = std::fread(buf.data(), 1, static_cast<size_t>(len), f);
  std::fclose(f);
  // An incomplete read ends here, before the cache entry or the existing day file is touched.
  if (got != static_cast<size_t>(len)) return 0;

  long lines = 0;
  for (long i = 0; i < len; ++i)
    if (buf[static_cast<size_t>(i)] == '\n') ++lines;
  const char lastByte = buf[static_cast<size_t>(len - 1)];
  // Counts a last line that has no line end: "a\nb" holds one line feed but two lines, "a\nb\n"
  // holds two of each.
  if (lastByte != '\r' && lastByte != '\n') ++lines;
  if (lines <= 0) return 0;

  static const double kDivisors[] = {1, 10, 100, 1000, 10000};
  // Scale 0 and values outside 1..4 leave the volume undivided; scale 2 divides by 100.
  const double divisor = rec.nVolScale >= 1 && rec.nVolScale <= 4 ? kDivisors[rec.nVolScale] : 1;
  static const char* const kSeps[] = {",", ";", "\t", " "};
  const char* sep = rec.nSeparator >= 0 && rec.nSeparator <= 3 ? kSeps[rec.nSeparator] : "\t";
  // Records which kinds the column layout contains. The fill-in step below relies on this rather
  // than on a zero price, so a price given as 0 is not mistaken for a missing column.
  bool has[8] = {};
  for (short k : rec.nColKind)
    if (k >= 0 && k <= 7) has[k] = true;

  std::vector<DayFileRecord> out;
  out.reserve(static_cast<size_t>(lines) + 300);
  size_t pos = 0;
  long read = 0;
  char field[256];
  while (pos < static_cast<size_t>(len) && read < lines) {
    // Lines are cut in place by writing a 0 over each line feed; a carriage return before it stays
    // part of the line.
    char* line = buf.data() + pos;
    char* lf = static_cast<char*>(std::memchr(line, '\n', static_cast<size_t>(len) - pos));
    if (lf) {
      *lf = 0;
      pos = static_cast<size_t>(lf - buf.data()) + 1;
    } else {
      pos = static_cast<size_t>(len);
    }
    DayFileRecord r = {};
    // A line without a date is no record, also when the file has no date column.
    bool bad = !has[kLcColDate];
    // Columns are numbered from 1 in ParseMessageStr, hence c + 1. If two columns have the same
    // kind, the later one wins. An unreadable date ends the line at once, since the record will be
    // dropped.
    for (int c = 0; c < 10 && !bad; ++c) {
      const short kind = rec.nColKind[c];
      if (kind <= kLcColSkip || kind > kLcColAmount) continue;
      ParseMessageStr(line, field, sizeof field, sep, c + 1);
      switch (kind) {
        case kLcColDate:
          r.lDate = ParseImportDate(field, rec.nDateFormat);
          if (r.lDate == 0) bad = true;
          break;
        case kLcColOpen: r.dwOpen = PriceOf(field); break;
        case kLcColHigh: r.dwHigh = PriceOf(field); break;
        case kLcColLow: r.dwLow = PriceOf(field); break;
        case kLcColClose: r.dwClose = PriceOf(field); break;
        case kLcColVolume: r.dwVolume = VolumeOf(field, divisor); break;
        case kLcColAmount: r.fAmount = static_cast<float>(std::atof(field)); break;
        default: break;
      }
    }
    // Counts every line, also blank and rejected ones, so lSkipLines refers to lines of the text.
    // With lSkipLines 1, the first line has read = 1 and is dropped, the second has read = 2 and
    // can be kept. Records keep the order of the text.
    ++read;
    if (read > rec.lSkipLines && !bad) out.push_back(r);
  }

  for (DayFileRecord& r : out) {
    // The close is settled first because the missing open is taken from it, and the missing low
    // and high from both. With only a close of 1050, all four prices become 1050.
    if (!has[kLcColClose]) r.dwClose = has[kLcColOpen] ? r.dwOpen : has[kLcColHigh] ? r.dwHigh
                                       : has[kLcColLow] ? r.dwLow : 0;
    if (!has[kLcColOpen]) r.dwOpen = r.dwClose;
    if (!has[kLcColLow]) r.dwLow = r.dwOpen < r.dwClose ? r.dwOpen : r.dwClose;
    if (!has[kLcColHigh]) r.dwHigh = r.dwOpen > r.dwClose ? r.dwOpen : r.dwClose;
    // Widens the range when the file's own low or high does not enclose open and close: open 1000,
    // close 1050 and high 1040 give a high of 1050.
    for (DWORD v : {r.dwOpen, r.dwClose}) {
      if (v < r.dwLow) r.dwLow = v;
      if (v > r.dwHigh) r.dwHigh = v;
    }
  }

  StockInfo info = {};
  // Seven bytes include the terminator, which IsValidLocalCode has confirmed at position 6.
  std::memcpy(info.Code, rec.Code, 7);
  info.nMarket = 0;
  // Dropped before the file is replaced, so that bars cached from the former day file do not
  // outlive it.
  g_HisDataCache.Remove(info.Code, 0, kHisKindDayFile);
  char path[MAX_PATH * 2];
  if (!GetLocalBarFilePath(&info, 4, path, sizeof path)) return 0;
  std::error_code ec;
  // The error_code overload does not throw on failure. ec is not looked at, because a directory
  // that is still missing makes the write below fail.
  std::filesystem::create_directories(std::filesystem::path(QelOsPath(path)).parent_path(), ec);
  static const BYTE kNone = 0;
  const void* data = out.empty() ? static_cast<const void*>(&kNone) : out.data();
  if (!StoreFileReplace(path, (std::string(path) + ".tmp").c_str(), data,
                        out.size() * sizeof(DayFileRecord)))
    return 0;
  // Without any usable line the day file has been replaced by an empty one, and the result is
  // still 0.
  return out.empty() ? 0 : 1;
}

// ---- Composite indices ------------------------------------------------------------------------

int CLocalStkMng::LoadIndex(BOOL reset) {
  // Clears only the flag of this session; the dwCalced value in each record comes from the file.
  if (reset) m_bCalcedSinceStart = FALSE;
  int r = LoadList("lcidx.lii", &m_Index);
  for (LocalIndexInfo& x : m_Index) {
    x.Code[6] = 0;
    x.Name[8] = 0;
    x.Author[30] = 0;
    x.Desc[200] = 0;
  }
  return r;
}

int CLocalStkMng::SaveIndex() {
  int r = SaveList("lcidx.lii", m_Index);
  // Reloads all three lists and the merged table, as SaveExtern does.
  LoadAll(FALSE);
  return r;
}

int CLocalStkMng::AddIndex(const LocalIndexInfo& rec, const LocalIndexMember* members, int count) {
  if (GetIndexCount() >= kLocalListMax || count <= 0 || !members) return 0;
  LocalIndexInfo x = rec;
  x.nMembers = static_cast<short>(count);
  // The member file is written before the record joins the list, so a refused code or a failed
  // write leaves the list unchanged. The file is named by the code alone, so a code already in use
  // would have its member file replaced; IsIndexCodeUsed tells beforehand.
  if (!SaveIndexMembers(members, count, x, nullptr)) return 0;
  m_Index.push_back(x);
  return SaveIndex();
}

int CLocalStkMng::ModifyIndex(const LocalIndexInfo& rec, int n, const LocalIndexMember* members,
                              int count) {
  if (n < 0 || n >= GetIndexCount() || count <= 0 || !members) return 0;
  LocalIndexInfo x = rec;
  x.nMembers = static_cast<short>(count);
  const LocalIndexInfo old = m_Index[static_cast<size_t>(n)];
  if (!SaveIndexMembers(members, count, x, &old)) return 0;
  // Runs after the new member file is written and before m_Index[n] is overwritten, because
  // DeleteIndexMembers takes the file name from the record still in the list. With an unchanged
  // code both names are the same, and deleting would remove the file just saved.
  if (!Same6(old.Code, x.Code)) DeleteIndexMembers(n);
  m_Index[static_cast<size_t>(n)] = x;
  return SaveIndex();
}

int CLocalStkMng::DeleteIndex(int n) {
  if (n < 0 || n >= GetIndexCount()) return 0;
  // Must precede the erase: afterwards position n holds the next composite, whose member file
  // would be deleted instead.
  DeleteIndexMembers(n);
  Erase(&m_Index, n);
  return SaveIndex();
}

int CLocalStkMng::GetIndexList(LocalIndexInfo* out) const {
  if (out && !m_Index.empty()) std::memcpy(out, m_Index.data(), m_Index.size() * kRec);
  return GetIndexCount();
}

BOOL CLocalStkMng::IsIndexCodeUsed(const char* code, int skip) const {
  if (!code) return FALSE;
  for (int i = 0; i < GetIndexCount(); ++i)
    if (i != skip && Same6(m_Index[static_cast<size_t>(i)].Code, code)) return TRUE;
  return FALSE;
}

int CLocalStkMng::LoadIndexMembers(std::vector<LocalIndexMember>* members, int* count, int n) const {
  // Set first, so that the count is 0 on every failure. The vector itself may already have been
  // overwritten when a short read gives 0, so its content counts only after a 1.
  if (count) *count = 0;
  if (!members || n < 0 || n >= GetIndexCount()) return 0;
  char path[MAX_PATH * 2];
  if (!MemberPath(path, sizeof path, m_Index[static_cast<size_t>(n)].Code)) return 0;
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return 0;
  const long len = StoreFileLength(f);
  if (len <= 0 || len % static_cast<long>(sizeof(LocalIndexMember)) != 0) {
    std::fclose(f);
    return 0;
  }
  const size_t want = static_cast<size_t>(len) / sizeof(LocalIndexMember);
  members->assign(want, LocalIndexMember{});
  const size_t got = std::fread(members->data(), sizeof(LocalIndexMember), want, f);
  std::fclose(f);
  if (got != want) return 0;
  for (LocalIndexMember& m : *members) m.Code[8] = 0;
  if (count) *count = static_cast<int>(want);
  return 1;
}

int CLocalStkMng::SaveIndexMembers(const LocalIndexMember* members, int count,
                                   const LocalIndexInfo& rec, const LocalIndexInfo* /*former*/) {
  char path[MAX_PATH * 2];
  if (!members || count <= 0 || !MemberPath(path, sizeof path, rec.Code)) return 0;
  // The file is the bare 16-byte records without a header, so the number of members follows from
  // its length: 3 members take 48 bytes.
  return StoreFileReplace(path, (std::string(path) + ".tmp").c_str(), members,
                          static_cast<size_t>(count) * sizeof(LocalIndexMember))
             ? 1
             : 0;
}

void CLocalStkMng::DeleteIndexMembers(int n) {
  if (n < 0 || n >= GetIndexCount()) return;
  char path[MAX_PATH * 2];
  if (MemberPath(path, sizeof path, m_Index[static_cast<size_t>(n)].Code)) DeleteFileA(path);
}

// ---- The member table of the local composite sectors ------------------------------------------

namespace {

// One composite with its members already resolved to security indices of the store, so that
// readers need neither the member file nor a code lookup.
struct LcIndexEntry {
  char code[7];
  std::vector<int> members;
};
// Guards g_lcTable, which any thread may read while it is being replaced; hold it for every
// access.
std::mutex g_lcTableLock;
std::vector<LcIndexEntry> g_lcTable;

// Resolves a member by its market: 0 and 1 by the numeric code ("000001" becomes 1), 2 to 125
// through the extended markets when g_HasDS is set, and anything else by the code text. A negative
// result means not found, and the caller leaves that member out.
int MemberIndex(const LocalIndexMember& m) {
  if (!g_pHqDataMgr) return -1;
  char code[sizeof m.Code + 1] = {};
  // Copies eight characters into a zeroed buffer, so the code is terminated whatever the ninth
  // byte holds.
  std::memcpy(code, m.Code, sizeof m.Code - 1);
  if (m.nMarket == 0 || m.nMarket == 1) return g_pHqDataMgr->GetIndexByNumCode(std::atol(code), m.nMarket);
  if (m.nMarket >= 2 && m.nMarket <= 125 && g_HasDS) {
    const StockInfo* s = g_pHqDataMgr->FindExtStock(m.nMarket, code);
    return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
  }
  return g_pHqDataMgr->GetIndexByCode(code, FALSE);
}

int CopyMembers(const std::vector<int>& m, int* out, int maxCount) {
  if (!out || maxCount <= 0) return 0;
  // A list longer than maxCount is cut without notice; the result is the number copied, not the
  // number of members.
  const int n = std::min(static_cast<int>(m.size()), maxCount);
  if (n > 0) std::memcpy(out, m.data(), static_cast<size_t>(n) * sizeof(int));
  return n;
}

}  // namespace

int BuildLocalIndexGpTable() {
  // Built in a local table without the lock, so readers are not held up by the file reads and
  // lookups and never see a half-filled table.
  std::vector<LcIndexEntry> table;
  if (g_pLocalStkMng) {
    std::vector<LocalIndexInfo> list(static_cast<size_t>(g_pLocalStkMng->GetIndexCount()));
    g_pLocalStkMng->GetIndexList(list.data());
    std::vector<LocalIndexMember> members;
    for (size_t i = 0; i < list.size(); ++i) {
      LcIndexEntry e = {};
      std::memcpy(e.code, list[i].Code, 7);
      int count = 0;
      if (g_pLocalStkMng->LoadIndexMembers(&members, &count, static_cast<int>(i)))
        for (int k = 0; k < count; ++k)
          if (int index = MemberIndex(members[static_cast<size_t>(k)]); index >= 0)
            e.members.push_back(index);
      // A composite whose members cannot be loaded still gets an entry, an empty one. Entry n thus
      // stays composite n, which GetLocalIndexGp depends on.
      table.push_back(std::move(e));
    }
  }
  std::lock_guard<std::mutex> hold(g_lcTableLock);
  // The former table moves into the local variable and is destroyed after the lock is released, as
  // hold was declared later and goes first.
  g_lcTable.swap(table);
  return static_cast<int>(g_lcTable.size());
}

int GetLocalIndexGpCount() {
  std::lock_guard<std::mutex> hold(g_lcTableLock);
  return static_cast<int>(g_lcTable.size());
}

int GetLocalIndexGp(int n, int* out, int maxCount) {
  // The lock is held through the copy, since a rebuild could otherwise free the member list in the
  // middle of it.
  std::lock_guard<std::mutex> hold(g_lcTableLock);
  if (n < 0 || n >= static_cast<int>(g_lcTable.size())) return 0;
  return CopyMembers(g_lcTable[static_cast<size_t>(n)].members, out, maxCount);
}

int GetLocalIndexGpByCode(const char* code, int* out, int maxCount) {
  if (!code) return 0;
  std::lock_guard<std::mutex> hold(g_lcTableLock);
  // With duplicate codes the first entry answers. A result of 0 can mean an unknown code or a
  // composite without resolved members.
  for (const LcIndexEntry& e : g_lcTable)
    if (Same6(e.code, code)) return CopyMembers(e.members, out, maxCount);
  return 0;
}
