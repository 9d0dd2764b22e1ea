// The colour schemes: scheme.dat ([Color] SchemeNum, CurrentScheme, SchemeName%d, Scheme%d as
// profile structures), the three built-in colour sets and the copy into the live colour sets.
#include "app/settings/colorscheme.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"

// Keeps a table of colour schemes, one of which is copied to g_CurrentScheme and from there split
// into the chart, grid, information and tree colours used live. Loading fills the table from
// scheme.dat, or from the built-in sets when the file has no schemes, and then makes the current
// one live. Each scheme is stored as hexadecimal text with a checksum, and a scheme that does not
// decode is replaced by a built-in set. Selecting a scheme changes memory only; SaveColorSchemes
// writes the file.
ColorScheme g_ColorScheme[kMaxSchemeNum];
int g_nSchemeNum;
int g_nCurrentScheme;
ColorScheme g_CurrentScheme;
ChartColorSet g_ChartColor;
GridColorSet g_GridColor;
InfoColorSet g_InfoColor;
TreeColorSet g_TreeColor;

namespace {

const char kSection[] = "Color";
constexpr int kNameSize = 20;             // names of at most 19 characters
// Colours here and in the sets below are COLORREF values, 0xBBGGRR: 0x4141FA is red FA, green 41,
// blue 41.
constexpr COLORREF kSlot19Default = 0x303030;

// Set A (light), set B and set C (dark), slot by slot.
const ColorScheme kBuiltinSets[3] = {
    {{0xFCFCFC, 0xC0C0C0, 0x808080, 0x4141FA, 0x379637, 0x3C3C3C, 0x379637, 0x3C3C3C, 0xFF0000,
      0x3C3C3C, 0xF0F0B4, 0x808000, 0x3C3C3C, 0xD57900, 0x800080, 0x808080, 0x008000, 0xDCDC20,
      0x5A5A5A, 0xFAE4CB, 0x000000, 0xFCFCFC, 0xFCFCFC, 0xD57900, 0x3C3C3C, 0x0000FF, 0x4141FA,
      0x379637, 0x3C3C3C, 0x3C3C3C, 0x5A5A5A, 0x3C3C3C, 0x3C3C3C, 0xFCFCFC, 0x3C3C3C, 0xFCFCFC}},
    {{0x0A0A0A, 0x000080, 0x0000C0, 0x3C3CFF, 0xFFFF00, 0xFFFFFF, 0x00C800, 0x00FFFF, 0xFFFF00,
      0xE6E6E6, 0x800040, 0x00FFFF, 0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x00FF00, 0xC0C0C0, 0xFF0000,
      0x00C8C8, 0x303030, 0x000000, 0x0A0A0A, 0x0A0A0A, 0x00BEBE, 0xE6E6E6, 0x0000FF, 0x3C3CFF,
      0x00E600, 0xE6E6E6, 0xE6E6E6, 0x00C8C8, 0xF4E202, 0x00FFFF, 0x0A0A0A, 0xD2D2D2, 0x0A0A0A}},
    {{0x0A0A0A, 0x464646, 0x7878FF, 0x7878FF, 0xDCDC78, 0xDCDCDC, 0xDCDC78, 0x80FFFF, 0xFFFF00,
      0xDCDCDC, 0x800040, 0x00FFFF, 0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x00FF00, 0xC0C0C0, 0xFF0000,
      0x00BEBE, 0x303030, 0x000000, 0x0A0A0A, 0x0A0A0A, 0x00BEBE, 0xE6E6E6, 0x0000FF, 0x7878FF,
      0xDCDC78, 0x96C8C8, 0xDCDC78, 0x00BEBE, 0xFFB4B4, 0x00FFFF, 0x0A0A0A, 0xD2D2D2, 0x0A0A0A}},
};

// The built-in table: name and set of each scheme.
struct BuiltinEntry {
  const char* name;
  int set;
};
// The number is an index into kBuiltinSets, not a scheme number: schemes 0 and 1 both start from
// set 0.
const BuiltinEntry kBuiltinTable[] = {
    {"自定义", 0}, {"典雅白", 0}, {"红黑", 1}, {"汇金", 2}};
// A scheme number, so it picks the third row above, which uses set 1. LoadColorSchemes also falls
// back to it.
constexpr int kBuiltinCurrent = 2;

void SchemeFile(char* out, size_t size, const char* name) {
  std::snprintf(out, size, "%s%s", g_UserDir, name);
}

void InstallBuiltinTable() {
  // The count follows the table, so a new row needs no other change here, but the rows must not
  // exceed kMaxSchemeNum.
  g_nSchemeNum = int(sizeof kBuiltinTable / sizeof kBuiltinTable[0]);
  for (int i = 0; i < g_nSchemeNum; ++i) {
    g_strSchemeName[i] = kBuiltinTable[i].name;
    g_ColorScheme[i] = kBuiltinSets[kBuiltinTable[i].set];
  }
  g_nCurrentScheme = kBuiltinCurrent;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Writes two digits a byte, then the low byte of the byte sum, then a zero, so `out` needs size *
// 2 + 3 characters. The bytes FF 02 sum to 0x101 and give "FF0201".
void EncodeProfileStruct(const void* data, int size, char* out) {
  static const char kHex[] = "0123456789ABCDEF";
  const auto* p = static_cast<const unsigned char*>(data);
  unsigned sum = 0;
  char* o = out;
  for (int i = 0; i < size; ++i) {
    *o++ = kHex[p[i] >> 4];
    *o++ = kHex[p[i] & 15];
    sum += p[i];
  }
  *o++ = kHex[(sum >> 4) & 15];
  *o++ = kHex[sum & 15];
  *o = 0;
}

BOOL DecodeProfileStruct(const char* text, void* data, int size) {
  // The length must match exactly, so text saved from a structure of another size is refused as a
  // whole.
  if (!text || size < 0 || std::strlen(text) != size_t(size) * 2 + 2) return FALSE;
  // Decoding goes into a local buffer and reaches `data` only after the checksum agrees; on FALSE
  // the caller's memory is unchanged.
  unsigned char bytes[4096];
  if (size > int(sizeof bytes)) return FALSE;
  unsigned sum = 0;
  // The loop runs one step past the data: the pair at i == size is the checksum.
  for (int i = 0; i <= size; ++i) {
    int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return FALSE;
    unsigned char b = static_cast<unsigned char>(hi * 16 + lo);
    if (i == size) {
      if (b != static_cast<unsigned char>(sum)) return FALSE;
    } else {
      bytes[i] = b;
      sum += b;
    }
  }
  std::memcpy(data, bytes, size_t(size));
  return TRUE;
}

void GetBuiltinScheme(int set, ColorScheme* out) {
  if (!out || set < 0 || set > 2) return;
  *out = kBuiltinSets[set];
}

void CopyCurrentSchemeToLive() {
  const COLORREF* c = g_CurrentScheme.color;
  // Slots 0 to 20 go to the chart, 21 to 31 to the grid and 32 to 35 to the information and tree
  // colours. GetSchemeColor maps the same ranges back, so both must change together.
  std::memcpy(g_ChartColor.color, c, sizeof g_ChartColor.color);
  std::memcpy(g_GridColor.color, c + 21, sizeof g_GridColor.color);
  g_InfoColor.text = c[32];
  g_InfoColor.back = c[33];
  g_TreeColor.text = c[34];
  g_TreeColor.back = c[35];
}

BOOL SelectColorScheme(int index) {
  if (index < 0 || index >= g_nSchemeNum || index >= kMaxSchemeNum) return FALSE;
  g_nCurrentScheme = index;
  // This is a copy: later edits of g_ColorScheme[index] do not show until the scheme is selected
  // again.
  g_CurrentScheme = g_ColorScheme[index];
  CopyCurrentSchemeToLive();
  return TRUE;
}

// Reads the live colours, not g_CurrentScheme; a slot outside 0 to 35 gives 0, which is also
// black.
COLORREF GetSchemeColor(int slot) {
  if (slot >= 0 && slot <= 20) return g_ChartColor.color[slot];
  if (slot >= 21 && slot <= 31) return g_GridColor.color[slot - 21];
  switch (slot) {
    case 32: return g_InfoColor.text;
    case 33: return g_InfoColor.back;
    case 34: return g_TreeColor.text;
    case 35: return g_TreeColor.back;
    default: return 0;
  }
}

void LoadColorSchemes() {
  char path[MAX_PATH * 2];
  SchemeFile(path, sizeof path, "scheme.dat");
  if (!QelFileExists(path)) {
    char def[MAX_PATH * 2];
    SchemeFile(def, sizeof def, "scheme_def.dat");
    // TRUE makes the copy fail rather than overwrite an existing scheme.dat. If the copy fails,
    // the reads below find no file and the built-in table is used.
    if (QelFileExists(def)) CopyFileA(def, path, TRUE);
  }

  // Any table the user kept is loaded, however short; only a file without schemes gets the
  // built-in table.
  int num = int(GetPrivateProfileInt(kSection, "SchemeNum", 0, path));
  if (num <= 0) {
    InstallBuiltinTable();
  } else {
    if (num > kMaxSchemeNum) num = kMaxSchemeNum;
    g_nSchemeNum = num;
    // An out-of-range number takes scheme 2, or the first of a table that has no scheme 2.
    const int fallback = kBuiltinCurrent < num ? kBuiltinCurrent : 0;
    int current = int(GetPrivateProfileInt(kSection, "CurrentScheme", fallback, path));
    // With four schemes a stored 7 becomes 2; with two schemes it becomes 0.
    if (current < 0 || current > num - 1) current = fallback;
    g_nCurrentScheme = current;
    for (int i = 0; i < num; ++i) {
      char key[32], name[kNameSize], value[1024];
      std::snprintf(key, sizeof key, "SchemeName%d", i);
      // Names longer than 19 characters are cut by the size of the buffer.
      GetPrivateProfileString(kSection, key, "无名方案", name, sizeof name, path);
      g_strSchemeName[i] = name;
      std::snprintf(key, sizeof key, "Scheme%d", i);
      GetPrivateProfileString(kSection, key, "", value, sizeof value, path);
      // A missing key reads as empty text, fails the length test and takes set 0 like a damaged
      // one; the other schemes are still loaded.
      if (!DecodeProfileStruct(value, &g_ColorScheme[i], sizeof(ColorScheme))) {
        g_ColorScheme[i] = kBuiltinSets[0];
      }
      // Zero counts as not set in this slot, so black saved here comes back as 0x303030.
      if (g_ColorScheme[i].color[kSlotGradientTop] == 0) {
        g_ColorScheme[i].color[kSlotGradientTop] = kSlot19Default;
      }
    }
  }
  g_CurrentScheme = g_ColorScheme[g_nCurrentScheme];
  CopyCurrentSchemeToLive();
}

void SaveColorSchemes() {
  char path[MAX_PATH * 2];
  SchemeFile(path, sizeof path, "scheme.dat");
  int num = g_nSchemeNum;
  if (num < 0) num = 0;
  if (num > kMaxSchemeNum) num = kMaxSchemeNum;
  // Sized for EncodeProfileStruct: two digits a byte, two for the checksum and the zero. The two
  // numbers below share the buffer.
  char value[sizeof(ColorScheme) * 2 + 3];
  std::snprintf(value, sizeof value, "%d", g_nSchemeNum);
  WritePrivateProfileString(kSection, "SchemeNum", value, path);
  std::snprintf(value, sizeof value, "%d", g_nCurrentScheme);
  WritePrivateProfileString(kSection, "CurrentScheme", value, path);
  // Keys of higher slots from an earlier, longer table stay in the file; loading ignores them
  // because it stops at SchemeNum.
  for (int i = 0; i < num; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "SchemeName%d", i);
    WritePrivateProfileString(kSection, key, g_strSchemeName[i], path);
    std::snprintf(key, sizeof key, "Scheme%d", i);
    EncodeProfileStruct(&g_ColorScheme[i], sizeof(ColorScheme), value);
    WritePrivateProfileString(kSection, key, value, path);
  }
}
