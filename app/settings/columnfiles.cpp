// The column and alert-list files: the built-in column widths and saved sets, the readers and
// writers of colwidth.dat, diycol.dat, user_fx.dat and the alert files, and their older forms.
#include "app/settings/columnfiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "platform/sys/files.h"

// Keeps the grid column settings and the alert lists in global tables and moves them between
// memory and the files of one folder. Loading installs the built-in defaults first and then lays
// over them what each file holds, so a missing or short file leaves usable values behind. Saving
// builds each file as a byte vector and hands it to one helper that swaps it in by rename.
// g_UserDir, g_DZVerType and g_HasDS must hold their values before LoadColumnConfig runs, because
// the folder, the commodity default and the alert default come from them. Nothing here locks the
// tables.
float g_fColumnWidths[kColumnIdCount];
GridColumnSet g_SavedColumnSets[kSavedColumnSets];
UserDataColumn g_UserDataColumns[kUserDataColumns];
float g_fKLineUserBlock[kKLineUserBlockSize / 4];
AlertLists g_AlertLists;

namespace {

// ---- Defaults ------------------------------------------------------------------------------------

// Default widths in characters, as runs of ids sharing one width.
struct WidthRun {
  // Both ends are inclusive: {2, 8, 8} gives the seven ids 2 to 8 a width of 8.
  int first, last;
  float width;
};
// The runs cover 0 to 337 without a gap or an overlap. A new id needs a run here as well as a
// larger kColumnIdCount; a last beyond kColumnIdCount - 1 would make the Defaults constructor
// write past its widths array, as it does not check.
constexpr WidthRun kWidthRuns[] = {
    {0, 0, 7},      {1, 1, 10},     {2, 8, 8},      {9, 9, 7},      {10, 10, 8},
    {11, 12, 7},    {13, 13, 11},   {14, 15, 7},    {16, 16, 8},    {17, 17, 8.5f},
    {18, 24, 7},    {25, 26, 8},    {27, 34, 7},    {35, 35, 6},    {36, 36, 7},
    {37, 37, 12},   {38, 38, 10},   {39, 39, 11},   {40, 40, 6.5f}, {41, 41, 0},
    {42, 42, 9},    {43, 43, 7},    {44, 44, 7.5f}, {45, 45, 8},    {46, 46, 6.5f},
    {47, 49, 7},    {50, 51, 9},    {52, 52, 12},   {53, 53, 9},    {54, 55, 11},
    {56, 56, 10},   {57, 57, 11},   {58, 58, 9},    {59, 59, 13},   {60, 62, 12},
    {63, 63, 9},    {64, 70, 12},   {71, 72, 11},   {73, 74, 12},   {75, 80, 11},
    {81, 81, 9},    {82, 82, 10},   {83, 85, 9},    {86, 86, 8},    {87, 87, 10},
    {88, 88, 11},   {89, 89, 8},    {90, 90, 9},    {91, 92, 8},    {93, 94, 9},
    {95, 95, 7},    {96, 98, 8},    {99, 99, 9},    {100, 100, 10}, {101, 101, 9},
    {102, 102, 7},  {103, 103, 6},  {104, 106, 9},  {107, 107, 8},  {108, 111, 9},
    {112, 112, 12}, {113, 118, 7},  {119, 119, 12}, {120, 120, 9},  {121, 122, 10},
    {123, 123, 9},  {124, 125, 11}, {126, 126, 10}, {127, 127, 13}, {128, 128, 8},
    {129, 130, 9},  {131, 131, 17}, {132, 132, 8},  {133, 133, 9},  {134, 137, 8},
    {138, 138, 9},  {139, 139, 10}, {140, 140, 8},  {141, 145, 9},  {146, 146, 11},
    {147, 147, 10}, {148, 148, 8},  {149, 150, 11}, {151, 152, 8},  {153, 153, 7},
    {154, 154, 5},  {155, 155, 8},  {156, 156, 7},  {157, 157, 9},  {158, 158, 8},
    {159, 159, 7},  {160, 160, 8},  {161, 161, 9},  {162, 165, 20}, {166, 166, 10},
    {167, 167, 8},  {168, 170, 9},  {171, 171, 13}, {172, 173, 10}, {174, 178, 9},
    {179, 179, 10}, {180, 180, 13}, {181, 181, 10}, {182, 182, 20}, {183, 183, 17},
    {184, 184, 9},  {185, 185, 10}, {186, 187, 9},  {188, 188, 13}, {189, 189, 9},
    {190, 190, 8},  {191, 191, 9},  {192, 192, 13}, {193, 193, 12}, {194, 194, 8},
    {195, 195, 11}, {196, 196, 6},  {197, 197, 10}, {198, 198, 9},  {199, 199, 11},
    {200, 201, 9},  {202, 202, 8},  {203, 203, 10}, {204, 210, 7},  {211, 212, 9},
    {213, 215, 10}, {216, 217, 9},  {218, 220, 10}, {221, 222, 9},  {223, 225, 10},
    {226, 227, 9},  {228, 230, 10}, {231, 232, 9},  {233, 235, 10}, {236, 255, 8},
    {256, 256, 9},  {257, 258, 8},  {259, 259, 10}, {260, 260, 11}, {261, 262, 8},
    {263, 263, 10}, {264, 264, 11}, {265, 266, 8},  {267, 267, 10}, {268, 268, 11},
    {269, 270, 8},  {271, 271, 10}, {272, 272, 11}, {273, 275, 7},  {276, 277, 10},
    {278, 278, 11}, {279, 279, 10}, {280, 280, 7},  {281, 283, 6.5f}, {284, 284, 8},
    {285, 285, 10}, {286, 287, 8},  {288, 288, 12}, {289, 289, 10}, {290, 290, 8},
    {291, 293, 10}, {294, 294, 8},  {295, 295, 10}, {296, 298, 11}, {299, 299, 8},
    {300, 303, 9},  {304, 304, 7},  {305, 309, 8},  {310, 310, 9},  {311, 311, 12},
    {312, 312, 7},  {313, 314, 9},  {315, 315, 12}, {316, 317, 9},  {318, 320, 11},
    {321, 321, 8},  {322, 323, 10}, {324, 325, 7},  {326, 326, 8},  {327, 327, 7},
    {328, 328, 9},  {329, 329, 14}, {330, 330, 9},  {331, 331, 12}, {332, 332, 7},
    {333, 336, 12}, {337, 337, 10},
};

// The position in these lists is the position in the stored set, so reordering a list changes the
// default order. Id 41 stands third in each of them although its width is 0.
constexpr int kBasicIds[] = {
    0,  1,  41, 14, 6,  12, 7,  8,  9,  11, 46, 36,  3,   4,   5,  2,  17,  10,  35,  13, 40,
    15, 16, 19, 20, 21, 23, 24, 42, 37, 38, 39, 45,  47,  48,  49, 50, 51,  52,  56,  57, 59,
    67, 88, 65, 60, 61, 62, 64, 66, 75, 70, 68, 69,  71,  72,  76, 77, 78,  79,  73,  74, 63,
    123, 126, 54, 55, 110, 53, 58, 83, 85, 80, 84, 82, 86, 81, 111, 112, 87, 127, 201, 202, 203};
constexpr int kHongKongIds[] = {0,  1,  41, 14, 6,  25, 26,  9,   11,  46, 35, 3,  4,  5,  10, 13,
                                15, 12, 43, 44, 91, 2,  94,  21,  47,  48, 38, 96, 97, 289, 288,
                                92, 98, 99, 50, 57, 59, 67,  68,  78,  83, 80, 100, 314, 87, 81,
                                86};
constexpr int kWarrantIds[] = {0,   1,   41,  14,  6,   25,  26,  9,   11,  46,  35,  3,   4,
                               5,   10,  15,  43,  44,  91,  2,   47,  92,  302, 303, 291, 304,
                               300, 301, 288, 311, 290, 305, 306, 309, 307, 308, 310, 50,  197,
                               102, 103, 105, 104, 51,  199, 106, 142, 200, 292, 293, 294};
constexpr int kFuturesIds[] = {0,  1,  41, 14, 6,  25, 26, 11, 46, 23, 24, 12,
                               9,  10, 17, 107, 89, 167, 93, 94, 95, 35, 15, 3,
                               4,  5,  90, 108, 109, 19, 20, 47, 48, 106, 142, 119};
constexpr int kOptionIds[] = {0,   1,   41,  14,  6,   25,  26,  11,  46,  23,  24,  12,  9,
                              10,  47,  17,  107, 302, 303, 291, 304, 300, 301, 288, 311, 315,
                              290, 305, 306, 309, 307, 308, 310, 89,  35,  15,  3,   4,   5,
                              90,  95,  120, 102, 103, 105, 51,  106, 142, 143, 144};
constexpr int kUSIds[] = {0,  1,  41, 14,  6,   12,  7,   8,   9,   46,  3,  4,  5,  2,
                          35, 13, 15, 47,  48,  39,  96,  97,  289, 299, 295, 296, 297, 298,
                          50, 52, 59, 67,  68,  78,  83,  80,  100, 314, 87,  81,  86};
constexpr int kSectorIndexIds[] = {0,  1,  41, 14, 6,  12, 46, 35, 101, 312, 313,
                                   36, 211, 10, 45, 17, 15, 16, 38, 39,  37,  52};
constexpr int kCommodity1Ids[] = {0,  1,  41, 6,  14, 12, 11, 46, 10, 36, 9,  35, 3,
                                  4,  5,  2,  15, 16, 25, 26, 19, 20, 21, 17, 47, 48};
constexpr int kCommodity2Ids[] = {0,  1,  41, 12, 6, 23, 25, 26, 24, 11, 9,  17, 107,
                                  189, 4, 5,  89, 10, 14, 15, 90, 3,  19, 20, 47, 48};
constexpr int kCommodityOtherIds[] = {0,   1,  41, 12, 6, 23, 25, 26, 24, 9,  11, 17, 107,
                                      189, 10, 4,  5,  14, 89, 3,  90, 19, 20, 15, 47, 48};

// N comes from the array itself, so an id can be added to a list without keeping a count in step.
template <size_t N>
GridColumnSet MakeSet(const int (&ids)[N]) {
  // A list of more than 120 ids stops the build here instead of overrunning nIds.
  static_assert(N <= kMaxSetColumns);
  // The zero fill matters for the slots beyond N too: SaveColumnFiles writes all 120 of them to
  // disk.
  GridColumnSet s = {};
  s.nCount = static_cast<int32_t>(N);
  for (size_t i = 0; i < N; ++i) s.nIds[i] = ids[i];
  return s;
}

// Built once and then shared. Everything in it stays as constructed except the commodity entry of
// sets, which ResetColumnTablesToDefaults replaces.
struct Defaults {
  float widths[kColumnIdCount];
  GridColumnSet sets[kSavedColumnSets];
  GridColumnSet commodity[3];   // DZVerType 1, 2, other
  Defaults() {
    // An id that no run covers would get width 0 rather than an indeterminate value.
    std::fill(std::begin(widths), std::end(widths), 0.0f);
    for (const WidthRun& r : kWidthRuns)
      for (int id = r.first; id <= r.last; ++id) widths[id] = r.width;
    sets[kColSetBasic] = MakeSet(kBasicIds);
    sets[kColSetHongKong] = MakeSet(kHongKongIds);
    sets[kColSetWarrant] = MakeSet(kWarrantIds);
    sets[kColSetFutures] = MakeSet(kFuturesIds);
    sets[kColSetOption] = MakeSet(kOptionIds);
    sets[kColSetUS] = MakeSet(kUSIds);
    sets[kColSetSectorIndex] = MakeSet(kSectorIndexIds);
    commodity[0] = MakeSet(kCommodity1Ids);
    commodity[1] = MakeSet(kCommodity2Ids);
    commodity[2] = MakeSet(kCommodityOtherIds);
    // A provisional choice, so that the entry is filled even when GetDefaultColumnSet is called
    // before the first reset has looked at g_DZVerType.
    sets[kColSetCommodity] = commodity[2];
  }
};

// The table is constructed on the first call, which keeps it independent of the order in which
// globals are initialised. The reference is not const because the reset writes the commodity
// default into it.
Defaults& TheDefaults() {
  static Defaults d;
  return d;
}

// ---- File helpers --------------------------------------------------------------------------------

std::string InFolder(const char* folder, const char* name) {
  // Plain joining: the folder must bring its trailing separator. A null folder gives the bare
  // name, which Windows resolves against the current directory.
  return std::string(folder ? folder : "") + name;
}

// Reads exactly n bytes; false on a short read (what was read is kept in dest).
bool ReadExact(CFile& f, void* dest, UINT n) { return f.Read(dest, n) == n; }

// Writes the bytes beside the file and renames them over it; false leaves the old file.
bool ReplaceFile(const std::string& path, const std::vector<BYTE>& data) {
  // The temporary file lies in the target's own folder, so the later move is a rename within one
  // volume and not a copy.
  std::string tmp = path + ".tmp";
  CFile f;
  if (!f.Open(tmp.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return false;
  f.Write(data.data(), static_cast<UINT>(data.size()));
  f.Flush();
  // The state is asked for after the flush and before the rename, so that a failed write is
  // noticed while the old file is still in place.
  bool ok = !f.HasFailed();
  f.Close();
  // The file has to be closed by now, since Windows does not normally rename a file that is open
  // for writing. If the write or the move failed, the temporary file is removed and the target
  // keeps its content.
  if (!ok || !MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(tmp.c_str());
    return false;
  }
  return true;
}

// Copies memory as it stands, so structures passed here must be packed, and floats are stored in
// the machine's own byte order.
void Put(std::vector<BYTE>& out, const void* p, size_t n) {
  const BYTE* b = static_cast<const BYTE*>(p);
  out.insert(out.end(), b, b + n);
}
// Low byte first, whatever the machine: 338 (0x152) becomes 52 01 00 00.
void PutI32(std::vector<BYTE>& out, int32_t v) {
  BYTE b[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
  Put(out, b, 4);
}
// The top byte is widened to unsigned before the shift, because shifting a set high bit into a
// signed int would overflow. FF FF FF FF comes back as -1.
int32_t GetI32(const BYTE* p) {
  return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// One stored set: count and 120 ids. A count outside 0..120 cannot be shown: the set keeps its
// default. False when the file ended first.
bool ReadSet(CFile& f, int set, bool countRead, int32_t count) {
  // The ids go through a local buffer: if the file ends inside them, the live set has not been
  // touched yet.
  BYTE ids[kMaxSetColumns * 4];
  if (!ReadExact(f, ids, sizeof ids)) return false;
  // This returns true although the set is rejected. Its 480 bytes have been consumed, so the file
  // stands at the next count and the following sets can still be read.
  if (!countRead || count < 0 || count > kMaxSetColumns) return true;
  GridColumnSet& s = g_SavedColumnSets[set];
  s.nCount = count;
  // Slots beyond the count are taken over as well, so a later save writes them back unchanged.
  for (int i = 0; i < kMaxSetColumns; ++i) s.nIds[i] = GetI32(ids + 4 * i);
  return true;
}

// ---- Alert conversion ---------------------------------------------------------------------------

constexpr int kLegacyAlertSize = 24;

// A 24-byte record of the older files as a 61-byte alert item.
AlertItem FromLegacy(const BYTE* r) {
  // Starting from zeros ends the 7-byte code text, since bytes 7 to 22 stay 0, and clears the tail
  // from byte 41 on, for which the old record has no data. The old layout is 7 + 1 + 16 = 24
  // bytes.
  AlertItem a = {};
  std::memcpy(a.bytes, r, 7);            // the code text
  a.bytes[23] = r[7];                    // the market byte as the 16-bit market
  a.bytes[24] = 0;
  std::memcpy(a.bytes + 25, r + 8, 16);  // the four values
  return a;
}

// True when the text names a file of the folder: a plain name, or a path whose folder is it.
bool NamesFileInFolder(const char* folder, const char* text, std::string* path) {
  if (!text[0]) return false;
  std::string t(text);
  std::string dir(folder ? folder : "");
  std::string name = t;
  if (t.find_first_of("\\/") != std::string::npos) {
    // A full path: only the folder itself, compared without case of ASCII letters.
    if (t.size() <= dir.size()) return false;
    for (size_t i = 0; i < dir.size(); ++i) {
      char a = t[i], b = dir[i];
      if (a == '/') a = '\\';
      if (b == '/') b = '\\';
      if (std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b)))
        return false;
    }
    // What follows the folder must be a bare name; the checks below treat it just like a text that
    // came without a path.
    name = t.substr(dir.size());
  }
  // The colon is refused along with the separators, as it would introduce a drive or an alternate
  // data stream.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("\\/:") != std::string::npos)
    return false;
  *path = dir + name;
  return true;
}

}  // namespace

// ---- Columns -------------------------------------------------------------------------------------

const float* GetDefaultColumnWidths() { return TheDefaults().widths; }

const GridColumnSet& GetDefaultColumnSet(int set) {
  // An out-of-range set number yields this shared set with a count of 0, so callers get a valid
  // reference in every case.
  static const GridColumnSet empty = {};
  if (set < 0 || set >= kSavedColumnSets) return empty;
  return TheDefaults().sets[set];
}

// Reads the three fixed variants, so the answer does not depend on whether a reset has run.
const GridColumnSet& GetCommodityColumnDefault(int dzVerType) {
  const Defaults& d = TheDefaults();
  return d.commodity[dzVerType == 1 ? 0 : dzVerType == 2 ? 1 : 2];
}

void ResetColumnTablesToDefaults() {
  Defaults& d = TheDefaults();
  // The choice is stored in the shared defaults before they are copied, so GetDefaultColumnSet
  // agrees with the live table afterwards. A later change of g_DZVerType has no effect until the
  // next reset.
  d.sets[kColSetCommodity] = GetCommodityColumnDefault(g_DZVerType);
  std::memcpy(g_fColumnWidths, d.widths, sizeof g_fColumnWidths);
  for (int s = 0; s < kSavedColumnSets; ++s) g_SavedColumnSets[s] = d.sets[s];
  std::memset(g_UserDataColumns, 0, sizeof g_UserDataColumns);
}

void LoadColumnFiles(const char* folder) {
  ResetColumnTablesToDefaults();
  // The reset does not touch this block, so it is cleared here; otherwise a reload without
  // user_fx.dat would keep the earlier values.
  std::memset(g_fKLineUserBlock, 0, sizeof g_fKLineUserBlock);

  CFile f;
  if (f.Open(InFolder(folder, "colwidth.dat").c_str(),
             CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
    BYTE b4[4];
    if (ReadExact(f, b4, 4)) {
      int32_t n = GetI32(b4);
      // With a count outside 1 to 338 the place where the sets begin cannot be trusted, so nothing
      // more is read and all defaults stand.
      if (n >= 1 && n <= kColumnIdCount) {
        bool ok = true;
        // Widths are taken over only from a table of exactly 338 entries. They pass through a
        // local array, so a table cut short leaves the defaults, and it also ends the reading of
        // the sets.
        if (n == kColumnIdCount) {
          BYTE w[kColumnIdCount * 4];
          ok = ReadExact(f, w, sizeof w);
          if (ok) std::memcpy(g_fColumnWidths, w, sizeof w);
        } else {
          // A smaller table is skipped and the default widths stay, but its sets are still read:
          // for n = 300 they begin at 4 + 1200 = 1204.
          ok = f.Seek(4 + 4LL * n, CFile::begin) == static_cast<ULONGLONG>(4 + 4LL * n);
        }
        // Id 41 is held at width 0 whatever the file says.
        g_fColumnWidths[41] = 0;
        // Sets 1 to 4 follow whole; sets 5 to 8 only while their counts are there.
        for (int s = 0; ok && s < kSavedColumnSets; ++s) {
          // The file ends before this set's count, so this set and those after it keep their
          // defaults.
          bool got = ReadExact(f, b4, 4);
          if (!got) break;
          ok = ReadSet(f, s, true, GetI32(b4));
        }
      }
    }
    f.Close();
  }

  if (f.Open(InFolder(folder, "diycol.dat").c_str(),
             CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
    BYTE b4[4];
    if (ReadExact(f, b4, 4)) {
      int32_t n = GetI32(b4);
      // A zero or negative count reads nothing; a count above 4 reads the first four records and
      // ignores the rest.
      int take = n > 0 ? std::min<int32_t>(n, kUserDataColumns) : 0;
      for (int k = 0; k < take; ++k) {
        // Read into a local record first, so one that is cut short leaves its column zeroed and
        // not half filled.
        UserDataColumn rec;
        if (!ReadExact(f, &rec, sizeof rec)) break;
        g_UserDataColumns[k] = rec;
      }
    }
    f.Close();
  }

  if (f.Open(InFolder(folder, "user_fx.dat").c_str(),
             CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
    BYTE block[kKLineUserBlockSize];
    // All 576 bytes or none: a shorter file leaves the block at zero.
    if (ReadExact(f, block, sizeof block)) std::memcpy(g_fKLineUserBlock, block, sizeof block);
    f.Close();
  }
}

int SaveColumnFiles(const char* folder) {
  int written = 0;
  std::vector<BYTE> out;
  // The final size is known: 4 + 338 * 4 + 8 * 484 = 5228 bytes, so the vector does not grow while
  // it is filled.
  out.reserve(kColWidthFileSize);
  PutI32(out, kColumnIdCount);
  Put(out, g_fColumnWidths, sizeof g_fColumnWidths);
  for (const GridColumnSet& s : g_SavedColumnSets) {
    PutI32(out, s.nCount);
    for (int32_t id : s.nIds) PutI32(out, id);
  }
  written += ReplaceFile(InFolder(folder, "colwidth.dat"), out);

  out.clear();
  // The count is 4 even when records are empty, which gives 4 + 4 * 150 = 604 bytes.
  PutI32(out, kUserDataColumns);
  Put(out, g_UserDataColumns, sizeof g_UserDataColumns);
  written += ReplaceFile(InFolder(folder, "diycol.dat"), out);

  out.clear();
  Put(out, g_fKLineUserBlock, sizeof g_fKLineUserBlock);
  // This file has no count in front, just the 576 bytes. Each ReplaceFile result adds 0 or 1, and
  // a failure does not stop the other files.
  written += ReplaceFile(InFolder(folder, "user_fx.dat"), out);
  return written;
}

void LoadColumnConfig() {
  LoadColumnFiles(g_UserDir);
  LoadAlertFiles(g_UserDir, g_HasDS != 0);
  // The K-line charts keep their work arrays themselves: no shared work buffer is allocated here
  // for the futures edition.
}

// Covers the three column files; the alert files, which LoadColumnConfig reads too, are saved
// through SaveWarnColumnFiles.
int SaveColumnConfig() { return SaveColumnFiles(g_UserDir); }

// ---- Alerts --------------------------------------------------------------------------------------

void ResetAlertLists(BOOL extEdition) {
  AlertLists& a = g_AlertLists;
  std::memset(a.block, 0, sizeof a.block);
  // The block is a byte array, so numbers are copied in with memcpy and not stored through a cast
  // pointer.
  auto putI32 = [&](int off, int32_t v) { std::memcpy(a.block + off, &v, 4); };
  auto putF32 = [&](int off, float v) { std::memcpy(a.block + off, &v, 4); };
  for (int off : {0, 4, 12, 20, 28, 36, 44, 48, 52, 60, 72, 76, 80, 96, 180, 184}) putI32(off, 1);
  putF32(8, 0.05f);
  putF32(16, 0.05f);
  putF32(24, 2000000.0f);
  putF32(32, 0.012f);
  putF32(40, 0.0005f);
  putI32(88, 5);
  putI32(92, 3);
  a.block[268] = extEdition ? 1 : 4;
  // The array gets its full 5000 entries at once because the loaders write into it by index.
  // nSecurities, not size(), tells how many are in use.
  a.securities.assign(kMaxAlertSecurities, AlertItem{});
  a.nSecurities = 0;
  a.records.clear();
  a.nArbitrage = 0;
  std::memset(a.arbitrage, 0, sizeof a.arbitrage);
  std::memset(a.formulas, 0, sizeof a.formulas);
  for (int k = 0; k < kFormulaAlertCount; ++k) {
    int32_t none = -1, four = 4;
    std::memcpy(a.formulas + k * kFormulaAlertSize, &none, 4);
    // Bytes 122 to 125 are the last four of the 126-byte record. From the second record on, these
    // fields need not lie on a 4-byte boundary, another reason for memcpy.
    std::memcpy(a.formulas + k * kFormulaAlertSize + 122, &four, 4);
  }
}

void LoadAlertFiles(const char* folder, BOOL extEdition) {
  ResetAlertLists(extEdition);
  AlertLists& a = g_AlertLists;
  const UINT rd = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
  CFile f;
  // The presence of the file decides, not whether it opens: if it exists but cannot be opened, the
  // defaults stay and the older files are left alone.
  if (QelFileExists(InFolder(folder, "col_cfgwarn.dat").c_str())) {
    if (f.Open(InFolder(folder, "col_cfgwarn.dat").c_str(), rd)) {
      BYTE block[kAlertBlockSize];
      if (ReadExact(f, block, sizeof block)) {
        std::memcpy(a.block, block, sizeof block);
        // Offset 402 is the last byte of the 80-byte path text at 323, so that text ends before
        // the delete flag at 403.
        for (int off : {179, 267, 319, 402}) a.block[off] = 0;
        BYTE b8[8];
        if (ReadExact(f, b8, 8)) {
          // The limits keep the index within the 5000 allocated entries and stop a damaged count
          // from growing the record list without bound.
          int nSec = std::clamp<int32_t>(GetI32(b8), 0, kMaxAlertSecurities);
          int nRec = std::clamp<int32_t>(GetI32(b8 + 4), 0, kMaxAlertRecords);
          int got = 0;
          while (got < nSec && ReadExact(f, &a.securities[got], kAlertItemSize)) ++got;
          a.nSecurities = got;
          // If the top bit is set in byte 33, 34 or 35 of the first item, the whole security list
          // counts as empty. got keeps its value, so the records after it are still read.
          if (got > 0 && ((a.securities[0].bytes[33] | a.securities[0].bytes[34] |
                           a.securities[0].bytes[35]) & 0x80))
            a.nSecurities = 0;
          // Records follow directly on the securities, so they are tried only when every announced
          // security was read.
          if (got == nSec) {
            AlertItem item;
            for (int k = 0; k < nRec && ReadExact(f, &item, kAlertItemSize); ++k)
              a.records.push_back(item);
          }
        }
      }
      f.Close();
    }
  } else {
    // The older forms, converted once: the new file is written at the end of the load.
    bool converted = false;
    BYTE rec[kLegacyAlertSize];
    // This older file has no count: 24-byte records are read until one comes up short, and an
    // incomplete last one is dropped.
    if (f.Open(InFolder(folder, "col_warn_self.dat").c_str(), rd)) {
      while (ReadExact(f, rec, sizeof rec)) a.records.push_back(FromLegacy(rec));
      f.Close();
      converted = true;
    }
    if (f.Open(InFolder(folder, "col_warn3.dat").c_str(), rd)) {
      BYTE skip[200], cond[180], b4[4];
      if (ReadExact(f, skip, sizeof skip) && ReadExact(f, cond, sizeof cond)) {
        // These 180 bytes fill the block from 0 to 179; the 200 bytes ahead of them are read just
        // to get past them.
        std::memcpy(a.block, cond, sizeof cond);
        if (ReadExact(f, b4, 4)) {
          int n = std::clamp<int32_t>(GetI32(b4), 0, kMaxAlertSecurities);
          int got = 0;
          while (got < n && ReadExact(f, rec, sizeof rec)) a.securities[got++] = FromLegacy(rec);
          a.nSecurities = got;
        }
      }
      f.Close();
      converted = true;
    }
    if (f.Open(InFolder(folder, "col_warn2.dat").c_str(), rd)) {
      BYTE cond[188];
      if (ReadExact(f, cond, sizeof cond)) {
        // Indexes 87 and 139 land at 180 + 87 = 267 and 180 + 139 = 319, two of the offsets that
        // the newer form zeroes as well.
        cond[87] = 0;
        cond[139] = 0;
        // Fills 180 to 367. The delete flag at 403 lies beyond that, so it keeps the 0 from the
        // reset when the older files are the source.
        std::memcpy(a.block + 180, cond, sizeof cond);
      }
      f.Close();
      converted = true;
    }
    // Written at once, so that the older files are read this one time.
    if (converted) SaveAlertFiles(folder);
  }

  if (a.block[kAlertBlockDeleteFlag]) {
    // One byte longer than the field and zeroed, so the text is terminated even if all 80 bytes
    // are used.
    char text[kAlertBlockPathSize + 1] = {};
    std::memcpy(text, a.block + kAlertBlockPathOffset, kAlertBlockPathSize);
    std::string path;
    if (NamesFileInFolder(folder, text, &path)) DeleteFileA(path.c_str());
  }

  if (f.Open(InFolder(folder, "col_tlwarn.dat").c_str(), rd)) {
    BYTE b4[4];
    if (ReadExact(f, b4, 4)) {
      int n = std::clamp<int32_t>(GetI32(b4), 0, kMaxArbitrageRecords);
      int got = 0;
      while (got < n && ReadExact(f, a.arbitrage + got * kArbitrageRecordSize, kArbitrageRecordSize))
        ++got;
      // Counts complete records only. The bytes of one that was cut short may be in the array, but
      // they lie beyond the count.
      a.nArbitrage = got;
    }
    f.Close();
  }

  if (f.Open(InFolder(folder, "col_tjwarn.dat").c_str(), rd)) {
    BYTE table[sizeof a.formulas];
    // A short file is welcome here: its bytes replace the start of the table and the rest keeps
    // its defaults. With 1260 bytes, ten records come from the file and forty stay as reset.
    UINT n = f.Read(table, sizeof table);
    std::memcpy(a.formulas, table, n);
    f.Close();
  }
}

int SaveAlertFiles(const char* folder) {
  const AlertLists& a = g_AlertLists;
  int written = 0;
  std::vector<BYTE> out;
  Put(out, a.block, sizeof a.block);
  // Both counts precede both lists, as the loader expects. Two securities and three records make
  // 868 + 8 + 5 * 61 = 1181 bytes.
  PutI32(out, a.nSecurities);
  PutI32(out, static_cast<int32_t>(a.records.size()));
  if (a.nSecurities > 0) Put(out, a.securities.data(), static_cast<size_t>(a.nSecurities) * kAlertItemSize);
  if (!a.records.empty()) Put(out, a.records.data(), a.records.size() * kAlertItemSize);
  written += ReplaceFile(InFolder(folder, "col_cfgwarn.dat"), out);

  out.clear();
  PutI32(out, a.nArbitrage);
  // Writes the records in use and not the whole array: three of them give 4 + 3 * 112 = 340 bytes.
  Put(out, a.arbitrage, static_cast<size_t>(a.nArbitrage) * kArbitrageRecordSize);
  written += ReplaceFile(InFolder(folder, "col_tlwarn.dat"), out);

  out.clear();
  // Stored without a count and at full length, 50 * 126 = 6300 bytes, unused entries included.
  Put(out, a.formulas, sizeof a.formulas);
  written += ReplaceFile(InFolder(folder, "col_tjwarn.dat"), out);
  return written;
}

int SaveWarnColumnFiles() { return SaveAlertFiles(g_UserDir); }
