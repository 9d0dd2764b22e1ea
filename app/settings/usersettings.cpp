// UserSettings: reading user.ini (and the keys of the neighbouring files) key by key with the
// defaults and rules of each key, and writing the saved keys back through a replacement file.
#include "app/settings/usersettings.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/settings/globalobjects.h"
#include "app/util/registry.h"
#include "app/util/tradstr.h"
#include "extlibs/umbrel/umbrel.h"
#include "app/settings/periodtable.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"

// Moves the user's settings between the global UserSettings record and user.ini. Reading resets
// the record, seeds a missing user.ini from user_def.ini, fills the plain integers from key tables
// and then the keys that have a range, a derived value or an edition-dependent default. Saving
// collects the keys in an IniWriter, merges them into a temporary copy of the file and moves that
// copy over user.ini. Reader and writer build the same key names separately, so a key changed on
// one side must be changed on the other. The record has to be read before it is saved, since a
// save writes whatever it holds.
UserSettingsRec UserSettings;
int g_nF10CatNum;
char g_szF10CatName[3][10];

namespace {

// ---- Plain integer keys: one table entry each ---------------------------------------------------

enum class FieldType : BYTE { Int, Short, Byte, Bool };

// Ties one ini key to one field of UserSettingsRec by byte offset, so that ReadTable and
// IniWriter::Table can handle a key without code of its own.
struct IntKey {
  const char* section;
  const char* key;
  size_t offset;
  // Must match the declared width of the field. The access goes through an untyped pointer, so an
  // Int row on a short field would also overwrite the two bytes after it.
  FieldType type;
  int def;
  // False keeps the key out of IniWriter::Table; the value in the file then survives a save
  // unchanged.
  bool saved;
};

// The macros below turn the field name into the key name as well, so renaming a field of the
// record also renames its key and orphans the values users have already stored.
#define OFS(f) offsetof(UserSettingsRec, f)
#define KI(sec, f, d) {sec, #f, OFS(f), FieldType::Int, d, true}
#define KS(sec, f, d) {sec, #f, OFS(f), FieldType::Short, d, true}
#define KB(sec, f, d) {sec, #f, OFS(f), FieldType::Byte, d, true}
// A Bool row is stored as a full int like an Int row. The difference shows at saving, where any
// non-zero value is written as 1.
#define KF(sec, f, d) {sec, #f, OFS(f), FieldType::Bool, d, true}
#define KN(sec, f, d) {sec, #f, OFS(f), FieldType::Int, d, false}   // written by its page

// Values of this table are taken as read, without a range check. A key that needs one is read by
// its own statement in ReadUserIniWithScreen and written by its own statement in WriteUserIni.
const IntKey kPlainOther[] = {
    // default 0
    KI("Other", StartTips, 0), KI("Other", TipFilePos, 0), KF("Other", bTreeShow, 0),
    KF("Other", bDrawToolBarShow, 0), KF("Other", bRestShow, 0), KI("Other", LastTreeSel, 0),
    KI("Other", LastRestSel, 0), KI("Other", FirstBlockFlag, 0), KI("Other", FirstHisBlockFlag, 0),
    KS("Other", CalcGreeksType, 0), KI("Other", CurrentJBM, 0), KI("Other", ZBSortOnlyHasLine, 0),
    KI("Other", ZBSortUseColorDiff, 0), KI("Other", BigFontGrid, 0),
    KI("Other", OnlyTodayMinLine, 0), KI("Other", HQMINIMIZE, 0), KI("Other", RealUPK, 0),
    KI("Other", ShowKGap, 0), KI("Other", LocalData, 0), KI("Other", OnlyDownAGData, 0),
    KI("Other", AddBlockPrompt, 0), KI("Other", LockHQSort, 0), KI("Other", MinuteDotLine, 0),
    KI("Other", ShowTPPriceInZST, 0), KI("Other", BlockColorInZXTFXT, 0),
    KI("Other", BlockColorInHQTab, 0), KI("Other", BlockToHead, 0),
    KI("Other", CheckUrgentDate, 0), KI("Other", CheckUrgent, 0), KI("Other", DrawToolPos_x, 0),
    KI("Other", DrawToolPos_y, 0), KI("Other", DefaultLine, 0), KI("Other", HasIFAxis, 0),
    KI("Other", XHidden, 0), KI("Other", HasZBFlag, 0), KI("Other", NoUseMainZBMax, 0),
    KI("Other", VOLTQ, 0), KI("Other", QJBgnDate, 0), KI("Other", DBTQ, 0),
    KN("Other", TopMost, 0), KI("Other", MoreBigVol, 0), KI("Other", UseQelL3HY, 0),
    KI("Other", HasHYFLSel, 0), KI("Other", BlockMenuSort, 0), KI("Other", AutoCalcZB, 0),
    KI("Other", AutoCloud, 0), KI("Other", ManunalUpZXGCnt, 0), KI("Other", WarnSwitch, 0),
    KI("Other", TjWarnSwitch, 0), KI("Other", MoreDSSel, 0), KI("Other", Day_WriteDisk, 0),
    KI("Other", VerticalSelLine, 0), KI("Other", ShowSelStockInGrid, 0),
    KN("Other", InsideOpenPage, 0), KN("Other", CusWebPagShowColor, 0),
    KN("Other", CusWebPageShowInVBar, 0), KN("Other", EXTERNINFO, 0),
    KN("Other", ExternInvest, 0), KI("Other", Min2Tray, 0), KI("Other", LastLoginType, 0),
    KI("Other", AWeekNoHint, 0), KI("Other", NoHintStartDate, 0), KI("Other", NoXHCol, 0),
    KI("Other", ShowJUNJ, 0), KI("Other", CurBlockFlag, 0), KB("Other", HligtType, 0),
    KI("Other", PillarBSChart, 0), KI("Other", ABMMPUseAmo, 0), KI("Other", BoldZSTLine, 0),
    KI("Other", BoldFXTLine, 0), KN("Other", BigStatusBar, 0), KI("Other", StatusBarShowZCJ, 0),
    KI("Other", EmptyMulZSTLeft, 0), KI("Other", ADL_Ratio, 0), KI("Other", DiffVolColor, 0),
    KI("Other", ShowComBar, 0), KI("Other", ZstGradient, 0), KI("Other", BigHQ, 0),
    KI("Other", ShowZAFInGrid, 0), KI("Other", ZsShowAverage, 0), KI("Other", DenseZSTAxis, 0),
    KI("Other", ZstNoAxis, 0), KI("Other", CusPageHKUS, 0), KI("Other", MultiPeriod_First, 0),
    KI("Other", CheckRisk, 0), KN("Other", UserHideWTFace, 0), KI("Other", FxtTabSel, 0),
    KI("Other", BeFixedXAxis, 0), KI("Other", MainAxisStatus, 0), KI("Other", MainAxisType, 0),
    KI("Other", ZSTAxis, 0), KI("Other", KeyGuyInAll, 0), KI("Other", CycleReturn, 0),
    KS("Other", GridHZType, 0), KI("Other", ZHShowZAF, 0), KI("Other", CustomPadSwitchPos, 0),
    KI("Other", PopScreen_Show, 0), KI("Other", LastIsMaximize, 0),
    KI("Other", SaveMainRect_Left, 0), KI("Other", SaveMainRect_Top, 0),
    KI("Other", SaveMainRect_Right, 0), KI("Other", SaveMainRect_Bottom, 0),
    KB("Other", CurSpecialIndex, 0), KB("Other", CurSpecialIndex2, 0),
    KI("Other", SpecIndexUseJZAF, 0), KI("Other", Embed_ScSel, 0), KI("Other", Embed_AqfsSel, 0),
    KI("Other", AutoXGCalcAll, 0), KI("Other", ShowVorbFuncBar, 0),
    // default 1
    KF("Other", bToolBarShow, 1), KF("Other", bStatusBarShow, 1), KI("Other", ShowGapNum, 1),
    KI("Other", ShowMmpChg, 1), KI("Other", ShowBSToken, 1), KI("Other", HasPopTip, 1),
    KI("Other", ShowBS, 1), KI("Other", Tick2Priority, 1), KI("Other", ZSTLevel2Face, 1),
    KI("Other", FXTLevel2Face, 1), KI("Other", HQShowZJLX, 1), KI("Other", HotBlockStatZJLX, 1),
    KI("Other", BlockCache, 1), KI("Other", YHidden, 1), KI("Other", HisViewTQ, 1),
    KI("Other", DuiqiCWCL, 1), KI("Other", AutoReCalcLC, 1), KI("Other", DrawBlue, 1),
    KI("Other", LongHighLine, 1), KI("Other", FxtShowInfoDlg, 1), KI("Other", FxtShowTab, 1),
    KI("Other", NoVScroll, 1), KI("Other", ShowAverage, 1), KI("Other", ZsShowLX, 1),
    KI("Other", ShowAverage_ZBMain, 1), KI("Other", ShowSwitchV, 1),
    KI("Other", RibbonBarIsExpand, 1), KI("Other", OutBarIsExpand, 1),
    KN("Other", ShowTopHomePage, 1), KI("Other", DrawMainZb, 1), KI("Other", DSInTabSet, 1),
    KI("Other", ForceUseCSIBond, 1), KI("Other", ShowCustomPadSwitch, 1),
    KI("Other", RightShow, 1), KI("Other", RightShowGLWeb, 1), KI("Other", ZHSortStyle, 1),
    // other plain defaults
    KI("Other", ZBSortDataNum, 1000), KI("Other", HQX, 600), KI("Other", HQY, 500),
    KI("Other", InitKNum, -1), KI("Other", InitKNum2, -1), KI("Other", LineColor, 65535),
    KI("Other", MulNum, 9), KI("Other", LockLineNum, 2), KI("Other", PerScale, 10),
    KI("Other", PerSect, 4), KI("Other", HligtNowVol, 500), KI("Other", HligtAmount, 100),
    KI("Other", ZSTVolScale, 7), KI("Other", LastPeriod, 4), KI("Other", DefaultPeriod, 4),
    KS("Other", FixedXAxisNum, 20), KI("Other", PadPlaySeconds, 8),
    KI("Other", ZxgPlaySeconds, 6), KI("Other", ZBReportSortIndex, 2),
    KB("Other", StatusGP1_SetCode, 1), KB("Other", StatusGP2_SetCode, 0),
    KB("Other", StatusGP3_SetCode, 0), KB("Other", StatusGP1_2_SetCode, 0),
};

// All three rows are marked as not saved, and WriteUserIni does not pass this table to the writer.
const IntKey kKeyGuyKeys[] = {
    KN("KeyGuy", AutoKeyBoard, 0), KN("KeyGuy", KeyGuyPos, 0), KN("KeyGuy", UseBigKeyGuy, 1),
};
const IntKey kHotKeyKeys[] = {
    KS("HOTKEY", VIRTKEY, 88), KS("HOTKEY", COMBOKEY, 4), KI("HOTKEY", INFO, 0),
    KI("HOTKEY", BOSSKEY, 0),
};
// ShortPeriod and LongPeriod may trade places after reading, see the swap in
// ReadUserIniWithScreen.
const IntKey kDdeKeys[] = {
    KI("DDESUP", ShortPeriod, 5), KI("DDESUP", LongPeriod, 60), KI("DDESUP", Day_Choice, 5),
    KI("DDESUP", FilterWTVol, 0), KB("DDESUP", FilterB, 1), KB("DDESUP", FilterS, 1),
    KB("DDESUP", FilterOT, 1), KB("DDESUP", FilterErrorBS, 1), KI("DDESUP", FilterCJVol, 0),
    KB("DDESUP", BeepFromTick2, 1),
};
const IntKey kCustomPadKeys[] = {
    KI("CustomPad", SingleClick, 1), KI("CustomPad", QQDiyGlbd, 0),
    KI("CustomPad", QQTGridShowCode, 0),
};

// Names are compared exactly, including case, and the closing null pointer ends the search in
// IniWriter::Listed.
const char* const kKeptInTradingOnly[] = {"RibbonBarIsExpand", "OutBarIsExpand", nullptr};

#undef KI
#undef KS
#undef KB
#undef KF
#undef KN

// Holds 22 names, the same number as the default of nOftenUseZb. A user with a larger count gets
// empty names for the slots from 22 on.
const char* const kOftenUseZbDefaults[] = {
    "MACD", "DMI", "DMA", "FSL", "TRIX", "BRAR", "CR", "VR", "OBV", "ASI", "EMV",
    "VOL-QEL", "RSI", "WR", "SAR", "KDJ", "CCI", "ROC", "MTM", "BOLL", "PSY", "MCST"};
// Defaults shared by the security groups; ReadGroupKeys replaces the first or second name for some
// of them. When kFavZbNum grows, names must be added here, because array elements without an
// initializer are null pointers.
const char* const kFavZbDefaults[kFavZbNum] = {"VOL", "MACD", "DMI", "DMA", "FSL", "TRIX",
                                               "BRAR", "CR", "VR", "OBV", "ASI"};

// One row per font slot, used both by ReadFonts for missing keys and by RestoreDefaultFonts. The
// weight is not part of the row, since both use 400 for every slot.
struct FontDefault {
  const char* face;
  int size;
};
// Faces 3 and 5 are kept as the Big5 bytes of their name.
const FontDefault kFontDefaults[kFontNum] = {
    {"System", 16}, {"Arial", 15}, {"\xB2\xD3\xA9\xFA\xC5\xE9", 14},
    {"System", 16}, {"\xB2\xD3\xA9\xFA\xC5\xE9", 14}, {"System", 16},
    {"微软雅黑", -18}, {"Arial", 15}, {"微软雅黑", -16}};

// For these groups ReadGroupKeys fixes the window count at 2 and does not accept VOL in the first
// indicator slot.
bool IsGroupWith2Windows(int g) { return g == 7 || g == 8 || g == 11 || g == 12 || g == 16; }

// ---- Low-level readers and writers ------------------------------------------------------------

// A decimal integer; the default when the key is missing, empty or does not begin with a number,
// so that a garbled value falls back to its default.
int IniInt(const char* section, const char* key, int def, const char* file) {
  // The sign is skipped just for the digit test; strtol then parses from the start of the text,
  // sign included. So "-12abc" gives -12, while "-", "abc" and an empty text give the default.
  char buf[64];
  GetPrivateProfileString(section, key, "", buf, sizeof buf, file);
  const char* p = buf;
  if (*p == '+' || *p == '-') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return def;
  long v = std::strtol(buf, nullptr, 10);
  // Where long is wider than int, a number such as 3000000000 would change its value in the cast,
  // so it is held at 2147483647. Where both are 32 bits wide, strtol has already limited it.
  if (v > 0x7FFFFFFFL) v = 0x7FFFFFFFL;
  if (v < -0x7FFFFFFFL - 1) v = -0x7FFFFFFFL - 1;
  return static_cast<int>(v);
}

// The array size is deduced from the destination field, so the length passed on cannot drift from
// the declaration when a field is resized.
template <size_t N>
void IniText(const char* section, const char* key, const char* def, char (&out)[N],
             const char* file) {
  GetPrivateProfileString(section, key, def, out, N, file);
  out[N - 1] = 0;
}

// The default is passed as text because it serves twice: for a missing key and, parsed again, for
// a value that does not begin with a number.
float IniFloat(const char* section, const char* key, const char* def, const char* file) {
  char buf[49];
  GetPrivateProfileString(section, key, def, buf, sizeof buf, file);
  char* end = nullptr;
  double v = std::strtod(buf, &end);
  // strtod leaves end at the start of the buffer when it could convert nothing. A text such as
  // "6.5x" still counts as 6.5.
  if (end == buf) v = std::strtod(def, nullptr);
  return static_cast<float>(v);
}

// The offset counts bytes, hence the step through char*. It must come from offsetof on
// UserSettingsRec.
void* FieldAt(UserSettingsRec& s, size_t offset) { return reinterpret_cast<char*>(&s) + offset; }

// Short and Byte fields keep the low bits of the value and do not limit it: 300 read for a Byte
// key is stored as 44.
void SetField(UserSettingsRec& s, const IntKey& k, int v) {
  void* p = FieldAt(s, k.offset);
  switch (k.type) {
    case FieldType::Int:
    case FieldType::Bool: *static_cast<int*>(p) = v; break;
    case FieldType::Short: *static_cast<short*>(p) = static_cast<short>(v); break;
    case FieldType::Byte: *static_cast<BYTE*>(p) = static_cast<BYTE>(v); break;
  }
}

// Counterpart of SetField for saving. A Byte comes back unsigned, so -1 in the file is held as 255
// and saved as 255; a Short keeps its sign.
int GetField(UserSettingsRec& s, const IntKey& k) {
  void* p = FieldAt(s, k.offset);
  switch (k.type) {
    case FieldType::Int:
    case FieldType::Bool: return *static_cast<int*>(p);
    case FieldType::Short: return *static_cast<short*>(p);
    case FieldType::Byte: return *static_cast<BYTE*>(p);
  }
  // Reached only with a type outside the enumeration, as each of its four values returns above.
  return 0;
}

template <size_t N>
void ReadTable(const IntKey (&table)[N], const char* file) {
  // A key missing from the file still sets its field, to the default of the row, so nothing of an
  // earlier read remains in the fields of the table.
  for (const IntKey& k : table) SetField(UserSettings, k, IniInt(k.section, k.key, k.def, file));
}

// Collects the writes of one save and applies them section by section: each section of the file
// is read, its keys replaced or appended, and written back in one call.
class IniWriter {
 public:
  // Keeps the pointer and not a copy of the path, so the caller's buffer must stay alive and
  // unchanged until Commit has run.
  explicit IniWriter(const char* file) : m_file(file) {}
  // Only stores the pair; the file is not touched before Commit. A null value is stored as an
  // empty text. Collect each key once per save: when the file already has the key, Merge writes
  // the first collected value and drops a later one.
  void Text(const char* section, const char* key, const char* value) {
    Section* sec = nullptr;
    for (Section& s : m_sections)
      if (strcasecmp(s.name.c_str(), section) == 0) sec = &s;
    if (!sec) {
      m_sections.push_back(Section{section, {}});
      // The pointer is valid only until the next push_back, which may move the sections. It is
      // therefore looked up again on each call and not kept.
      sec = &m_sections.back();
    }
    sec->keys.emplace_back(key, value ? value : "");
  }
  void Int(const char* section, const char* key, int value) {
    // The longest int, -2147483648, needs 11 characters and the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    Text(section, key, buf);
  }
  void Bool(const char* section, const char* key, int value) {
    Text(section, key, value ? "1" : "0");
  }
  void Float(const char* section, const char* key, float value) {
    char buf[48];
    // Four decimals are kept, so 0.01 is written as 0.0100 and anything nearer to zero than
    // 0.00005 is lost. The largest float takes 39 digits, the point and 4 decimals, which fits
    // with sign and terminator.
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(value));
    Text(section, key, buf);
  }
  // Every saved key of the table but those named in `skip` (a null-terminated list).
  template <size_t N>
  void Table(const IntKey (&table)[N], const char* const* skip = nullptr) {
    for (const IntKey& k : table) {
      // A skipped key is not collected at all, which makes Merge carry over the entry of the file.
      // Writing a default instead would overwrite the user's value.
      if (!k.saved || Listed(skip, k.key)) continue;
      int v = GetField(UserSettings, k);
      if (k.type == FieldType::Bool) Bool(k.section, k.key, v);
      else Int(k.section, k.key, v);
    }
  }
  // Writes the collected keys; FALSE at the first section that could not be written.
  bool Commit() {
    // Sections are written one at a time, so a failure leaves the earlier ones changed in the
    // file. WriteUserIni avoids a half-written user.ini by running this on a temporary copy.
    for (const Section& sec : m_sections) {
      std::string entries = Merge(sec);
      // The call replaces the entire section, which is why Merge has to return the foreign entries
      // too and not just the collected ones.
      if (!WritePrivateProfileSection(sec.name.c_str(), entries.c_str(), m_file)) return false;
    }
    return true;
  }

 private:
  // The keys stay in the order of collection, and new ones are appended to the file in that order.
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
  };

  // A null list counts as empty, so Table without a skip list leaves out nothing but the unsaved
  // rows.
  static bool Listed(const char* const* list, const char* key) {
    for (; list && *list; ++list)
      if (std::strcmp(*list, key) == 0) return true;
    return false;
  }

  // The section's entries as the file has them, each key of ours replaced in place or appended;
  // "key=value\0...\0\0".
  std::string Merge(const Section& sec) const {
    std::vector<char> buf(32768);
    DWORD n;
    // A result of buffer size minus 2 is how the call reports a truncated section. The buffer
    // doubles, 32768 to 65536 and so on, until the whole section fits; entries cut off here would
    // be deleted from the file by the write that follows.
    while ((n = GetPrivateProfileSection(sec.name.c_str(), buf.data(), static_cast<DWORD>(buf.size()),
                                         m_file)) >= buf.size() - 2)
      buf.resize(buf.size() * 2);
    std::vector<bool> used(sec.keys.size());
    std::string out;
    // The entries are zero-terminated strings laid end to end, and an empty string closes the
    // list.
    for (const char* p = buf.data(); *p; p += std::strlen(p) + 1) {
      std::string entry(p);
      // An entry without '=' is taken whole as the key, because find then returns npos. Blanks
      // before the '=' are dropped so that "Key =1" still matches Key.
      std::string key = entry.substr(0, entry.find('='));
      while (!key.empty() && key.back() == ' ') key.pop_back();
      bool replaced = false;
      for (size_t i = 0; i < sec.keys.size(); ++i) {
        // Ini keys are matched without regard to case. The replaced entry takes the spelling of
        // the collected key.
        if (strcasecmp(sec.keys[i].first.c_str(), key.c_str()) != 0) continue;
        if (!replaced) {
          out += sec.keys[i].first + "=" + sec.keys[i].second;
          out += '\0';
        }
        // Marks the key as present so that it is not appended again below. The mark stays set when
        // the file repeats a key; each of the repeated entries then gets the new value.
        used[i] = true;
        replaced = true;
      }
      if (!replaced) {
        out += entry;
        out += '\0';
      }
    }
    // What is left was not in the file yet, for example on the first save into an empty file,
    // where every key arrives here.
    for (size_t i = 0; i < sec.keys.size(); ++i) {
      if (used[i]) continue;
      out += sec.keys[i].first + "=" + sec.keys[i].second;
      out += '\0';
    }
    return out;   // the c_str() terminator ends the list
  }

  const char* m_file;
  std::vector<Section> m_sections;
};

// Joins without adding a separator, so g_UserDir must end in one. A path too long for the buffer
// is cut, not overrun.
void UserFile(char* out, size_t size, const char* name) {
  std::snprintf(out, size, "%s%s", g_UserDir, name);
}

template <size_t N>
void SetText(char (&field)[N], const char* text) {
  // Cuts the text to the size of the field and terminates it in any case.
  std::snprintf(field, N, "%s", text);
}

// The given text converted for display, copied out of the shared buffer.
template <size_t N>
void TradText(char (&out)[N], const char* gb) {
  SetText(out, ToTradStr(gb));
}

// Moves a value to the nearer limit, unlike the range checks that return to the default: a
// QRParam1 of 500 becomes 300, while an AutoPageTime of 700 becomes 8.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// ---- The blocks of ReadUserIni, in reading order ----------------------------------------------

void ReadGroupKeys(const char* ini) {
  UserSettingsRec& s = UserSettings;
  // Each group has its own set of keys, told apart by the suffix. The second favourite of group 3
  // is FavUseZb01_03, that of group 0 plain FavUseZb01.
  for (int g = 0; g < kSecurityGroups; ++g) {
    char sfx[8], key[48];
    GroupSuffix(g, sfx, sizeof sfx);
    std::snprintf(key, sizeof key, "FirstChartZb%s", sfx);
    IniText("Other", key, "MA", s.FirstChartZb[g], ini);
    std::snprintf(key, sizeof key, "LastKLine%s", sfx);
    IniText("Other", key, "", s.LastKLine[g], ini);
    std::snprintf(key, sizeof key, "LastExp%s", sfx);
    IniText("Other", key, "", s.LastExp[g], ini);
    for (int j = 0; j < kFavZbNum; ++j) {
      const char* def = kFavZbDefaults[j];
      // The special defaults apply only when the key is missing; a name stored by the user is read
      // as it stands, apart from the VOL replacements below.
      if (j == 0 && (g == 0 || g == 1)) def = "VOL-QEL";
      if (j == 1 && g == 14 && !g_QHVersion) def = "VOLATILITY";
      std::snprintf(key, sizeof key, "FavUseZb%02d%s", j, sfx);
      IniText("Other", key, def, s.FavUseZb[g][j], ini);
    }
    std::snprintf(key, sizeof key, "ZBWINNUM%s", sfx);
    s.ZBWINNUM[g] = IniInt("Other", key, 3, ini);
    // Overrules the file: a stored count of 4 becomes 2 here, and the next save writes the 2 back.
    if (IsGroupWith2Windows(g)) {
      s.ZBWINNUM[g] = 2;
      // VOL is also the general default of this slot, so these groups start with MACD even when
      // the file has no key. This has to run after the FavUseZb loop, which fills the slot.
      if (std::strcmp(s.FavUseZb[g][0], "VOL") == 0) SetText(s.FavUseZb[g][0], "MACD");
    } else if ((g == 9 || g == 10) && std::strcmp(s.FavUseZb[g][0], "VOL") == 0) {
      // Groups 9 and 10 keep their window count from the file and have just the VOL replaced.
      SetText(s.FavUseZb[g][0], "AMO");
    }
    std::snprintf(key, sizeof key, "BigVol%s", sfx);
    // The default depends on the group: 50000 for group 6, 50 for groups 5 and 14, and 500 for the
    // others.
    int bigVol = g == 6 ? 50000 : (g == 5 || g == 14) ? 50 : 500;
    s.BigVol[g] = IniInt("Other", key, bigVol, ini);
  }
}

void ReadZstSlots(const char* ini) {
  UserSettingsRec& s = UserSettings;
  // These three slots borrow the group suffixes, so their keys end in nothing, _01 and _02.
  for (int i = 0; i < 3; ++i) {
    char sfx[8], key[48];
    GroupSuffix(i, sfx, sizeof sfx);
    std::snprintf(key, sizeof key, "ZstZb%s", sfx);
    IniText("Other", key, "MACD", s.ZstZb[i], ini);
    std::snprintf(key, sizeof key, "ZstMainZb%s", sfx);
    IniText("Other", key, "", s.ZstMainZb[i], ini);
    std::snprintf(key, sizeof key, "ZstMainZb_His%s", sfx);
    IniText("Other", key, "", s.ZstMainZb_His[i], ini);
  }
}

void ReadFonts(const char* ini) {
  UserSettingsRec& s = UserSettings;
  // The keys count from 1 and the array from 0: FONTNAME1 belongs to slot 0.
  for (int k = 0; k < kFontNum; ++k) {
    char key[32];
    std::snprintf(key, sizeof key, "FONTNAME%d", k + 1);
    IniText("Other", key, kFontDefaults[k].face, s.FONTNAME[k], ini);
    std::snprintf(key, sizeof key, "FONTSIZE%d", k + 1);
    s.FONTSIZE[k] = IniInt("Other", key, kFontDefaults[k].size, ini);
    // The spelling of this key is part of the file format and must stay the same here and in
    // WriteUserIni, or stored weights are no longer found.
    std::snprintf(key, sizeof key, "FontWeigth%d", k + 1);
    s.FontWeigth[k] = IniInt("Other", key, 400, ini);
  }
}

void ReadMoreRows(const char* ini) {
  UserSettingsRec& s = UserSettings;
  // These keys count from 00, unlike the font keys. ZstMoreShow and FxtMoreShow are read as any
  // integer but saved as 0 or 1.
  for (int n = 0; n < kMoreRows; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "MoreSel%02d", n);
    s.MoreSel[n] = IniInt("Other", key, 0, ini);
    std::snprintf(key, sizeof key, "ZstMoreShow%02d", n);
    s.ZstMoreShow[n] = IniInt("Other", key, 0, ini);
    std::snprintf(key, sizeof key, "FxtMoreShow%02d", n);
    s.FxtMoreShow[n] = IniInt("Other", key, 0, ini);
    std::snprintf(key, sizeof key, "ZstStyleSel%02d", n);
    s.ZstStyleSel[n] = IniInt("Other", key, 0, ini);
  }
}

void ReadRoll(const char* ini) {
  UserSettingsRec& s = UserSettings;
  // Both stay 0 without g_SupportStatusRoll, whatever the file says. The slow one needs
  // g_SupportSlowStatusRoll in addition.
  s.RollOpen = s.RollOpen_Slow = 0;
  if (g_SupportStatusRoll) {
    s.RollOpen = IniInt("Roll", "RollOpen", 1, ini);
    if (g_SupportSlowStatusRoll) s.RollOpen_Slow = IniInt("Roll", "RollOpen_Slow", 1, ini);
  }
  // Derived from the two switches and not stored in the file; code that changes either of them has
  // to bring it up to date.
  s.bSomeRollOpen = (s.RollOpen || s.RollOpen_Slow) ? 1 : 0;
  s.ScrollType = IniInt("Roll", "ScrollType", 0, ini);
  s.ScrollType_Slow = IniInt("Roll", "ScrollType_Slow", 0, ini);
  s.InfoType = IniInt("Roll", "InfoType", 0, ini);
  s.InfoType_Slow = IniInt("Roll", "InfoType_Slow", 0, ini);
  s.MovingSpaceTime_Fast = IniInt("Roll", "MovingSpaceTime_Fast", g_SupportSlowStatusRoll ? 1 : 16, ini);
  s.MovingSpaceTime_Slow = IniInt("Roll", "MovingSpaceTime_Slow", 25, ini);
  s.MovingStopTime = IniInt("Roll", "MovingStopTime", 50, ini);
  s.MovingStopTime_Slow = IniInt("Roll", "MovingStopTime_Slow", 50, ini);
  // A COLORREF holds blue in its high colour byte, so the default is pure blue. The file carries
  // the colour as a decimal integer, 16711680.
  s.Color = static_cast<COLORREF>(IniInt("Roll", "Color", 0xFF0000, ini));
  s.Color_Slow = static_cast<COLORREF>(IniInt("Roll", "Color_Slow", 0xFF0000, ini));
}

void ReadTL(const char* ini) {
  TLSettings& t = UserSettings.TL;
  // Without g_HasTL the whole block keeps the zeros of the reset in ReadUserIniWithScreen, the
  // item defaults below included.
  if (!g_HasTL) return;
  t.HasTLLine = IniInt("TL", "HasTLLine", 0, ini);
  t.UPTLSpan = IniInt("TL", "UPTLSpan", 25, ini);
  t.DownTLSpan = IniInt("TL", "DownTLSpan", 25, ini);
  t.TLGraphType = IniInt("TL", "TLGraphType", 0, ini);
  t.TLCType = static_cast<short>(IniInt("TL", "TLCType", 0, ini));
  // Fixed and not read from the file, so a TLCParam key there would have no effect.
  t.TLCParam = 4;
  t.TLFS = IniInt("TL", "TLFS", 1, ini);
  for (int n = 0; n < kTLItems; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "sc_order%d", n + 1);
    t.item[n].sc_order = static_cast<short>(IniInt("TL", key, 0, ini));
    std::snprintf(key, sizeof key, "setcode%d", n + 1);
    t.item[n].setcode = static_cast<short>(IniInt("TL", key, 47, ini));
    std::snprintf(key, sizeof key, "PreVol%d", n + 1);
    t.item[n].PreVol = IniInt("TL", key, 1, ini);
    std::snprintf(key, sizeof key, "code%d", n + 1);
    IniText("Other", key, "", t.item[n].code, ini);
  }
}

void ReadBigVolAndMarks(const char* ini) {
  UserSettingsRec& s = UserSettings;
  char file[MAX_PATH];
  IniText("BigVol", "ZDGBlockFileName", "", file, ini);
  g_strZDGBlockFileName = file;
  s.HasZDG = static_cast<BYTE>(IniInt("BigVol", "HasZDG", 0, ini));
  s.Area = static_cast<BYTE>(IniInt("BigVol", "Area", g_HKVersion ? 2 : 0, ini));
  for (int i = 0; i < 16; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "WarnCheck%d", i + 1);
    s.WarnCheck[i] = static_cast<BYTE>(IniInt("BigVol", key, 1, ini));
  }
  IniText("Radar", "ZDGBlockFileName", "", file, ini);
  g_strRadarBlockFileName = file;
  for (int n = 1; n <= 20; ++n) {
    // The number n is the one in the key name, the array index is n - 1: IsTokenShow12 lands in
    // element 11, with 1 as its default only when g_QHVersion is set. Keep new exceptions in terms
    // of the key number.
    int def = 1;
    if (n == 4 || n == 10 || n == 11 || n == 13 || n == 14 || n == 15 || n == 16 || n == 17) def = 0;
    if (n == 5) def = g_ShowRZRQInGrid ? 1 : 0;
    if (n == 12) def = g_QHVersion ? 1 : 0;
    char key[32];
    std::snprintf(key, sizeof key, "IsTokenShow%d", n);
    s.IsTokenShow[n - 1] = static_cast<BYTE>(IniInt("TokenShow", key, def, ini));
  }
}

void ReadStatusBarIndices(const char* ini) {
  UserSettingsRec& s = UserSettings;
  char def[16];
  // Only the default goes through the conversion for display; a name found in the file is used as
  // stored.
  TradText(def, "上证");
  IniText("Other", "StatusGP1_Script", def, s.StatusGP1_Script, ini);
  TradText(def, "深证");
  IniText("Other", "StatusGP2_Script", def, s.StatusGP2_Script, ini);
  TradText(def, "中小");
  IniText("Other", "StatusGP3_Script", def, s.StatusGP3_Script, ini);
  IniText("Other", "StatusGP1_Code", "999999", s.StatusGP1_Code, ini);
  IniText("Other", "StatusGP2_Code", "399001", s.StatusGP2_Code, ini);
  IniText("Other", "StatusGP3_Code", "399005", s.StatusGP3_Code, ini);
  IniText("Other", "StatusGP1_2_Script", "", s.StatusGP1_2_Script, ini);
  IniText("Other", "StatusGP1_2_Code", "", s.StatusGP1_2_Code, ini);
  // These editions start with the second and third alternative index empty. For the others they
  // are preset with 000300 and 399006. Stored keys win in both cases.
  bool ext = g_HKVersion || g_QHVersion || g_DZVersion;
  s.bExtStatusGPSet = ext ? 1 : 0;
  // The buffer still holds the previous default and must be emptied, or the extended editions
  // would take that name over.
  def[0] = 0;
  if (!ext) TradText(def, "沪深");
  IniText("Other", "StatusGP2_2_Script", def, s.StatusGP2_2_Script, ini);
  s.StatusGP2_2_SetCode = static_cast<BYTE>(IniInt("Other", "StatusGP2_2_SetCode", ext ? 0 : 1, ini));
  IniText("Other", "StatusGP2_2_Code", ext ? "" : "000300", s.StatusGP2_2_Code, ini);
  def[0] = 0;
  if (!ext) TradText(def, "创业");
  IniText("Other", "StatusGP3_2_Script", def, s.StatusGP3_2_Script, ini);
  s.StatusGP3_2_SetCode = static_cast<BYTE>(IniInt("Other", "StatusGP3_2_SetCode", 0, ini));
  IniText("Other", "StatusGP3_2_Code", ext ? "" : "399006", s.StatusGP3_2_Code, ini);
}

void ReadSavedAccounts(const char* ini) {
  UserSettingsRec& s = UserSettings;
  char usercomm[MAX_PATH * 2], jyzh[MAX_PATH * 2];
  UserFile(usercomm, sizeof usercomm, "usercomm.ini");
  // Defaults to saving accounts. With 0 the block below is skipped, and the account count and
  // position keep the zeros of the reset.
  s.SAVEZH = IniInt("OTHER", "SAVEZH", 1, usercomm);
  if (s.SAVEZH) {
    UserFile(jyzh, sizeof jyzh, "jyzhinfo.dat");
    // The presence of jyzhinfo.dat decides where the accounts come from. With it only the selected
    // position is taken from user.ini; without it the list is read from user.ini and the position
    // starts at 0.
    if (TestFileExist(jyzh)) {
      s.Embed_SaveZhPos = IniInt("Other", "Embed_SaveZhPos", 0, ini);
      // The saved accounts themselves are read from jyzhinfo.dat by the login at start-up.
    } else {
      // Limited to the size of SavedAccounts before the loop uses it as its bound, so a damaged
      // count cannot make the loop write past the array.
      s.Embed_SaveZhNum = Clamp(IniInt("Other", "Embed_SaveZhNum", 0, ini), 0, kMaxSavedAccounts);
      for (int n = 0; n < s.Embed_SaveZhNum; ++n) {
        char key[32];
        std::snprintf(key, sizeof key, "Embed_SaveZH%02d", n + 1);
        IniText("Other", key, "", s.SavedAccounts[n].account, ini);
        // user.ini stores just the account text, so the kind gets a fixed value.
        s.SavedAccounts[n].kind = 0xFFFF;
      }
      s.Embed_SaveZhPos = 0;
    }
  }
  s.ENCRYPTACCOUNT = IniInt("OTHER", "ENCRYPTACCOUNT", 0, usercomm);
  s.CurAddedWT = IniInt("Other", "CurAddedWT", -1, usercomm);
  s.AutoLogo = IniInt("Other", "AutoLogo", 0, usercomm);
  char areas[MAX_PATH * 2];
  UserFile(areas, sizeof areas, "userareas.ini");
  // A missing key gives -1, which keeps "none stored" apart from a stored 0.
  s.CurArea = IniInt("Other", "CurArea", -1, areas);
}

// The broker id whose edition starts without the home page (a setting of Connect.cfg).
bool IsNoHomePageBroker() {
  char qsid[11];
  GetPrivateProfileString("Other", "NoHomePageQSID", "", qsid, sizeof qsid, g_ConnectCfg);
  // The test for an empty id matters: without it a missing key would match an empty g_QSID. The
  // comparison is exact, including case.
  return qsid[0] && std::strcmp(qsid, g_QSID) == 0;
}

}  // namespace

// Changes only the record in memory; the defaults reach user.ini with the next WriteUserIni.
void RestoreDefaultFonts() {
  for (int k = 0; k < kFontNum; ++k) {
    std::snprintf(UserSettings.FONTNAME[k], sizeof UserSettings.FONTNAME[k], "%s",
                  kFontDefaults[k].face);
    UserSettings.FONTSIZE[k] = kFontDefaults[k].size;
    UserSettings.FontWeigth[k] = 400;
  }
}

// Gives "" for group 0 and below, "_03" for 3 and "_12" for 12. Reading and saving both take their
// key names from here, so a change of the format would detach the values already stored.
void GroupSuffix(int group, char* out, size_t size) {
  if (group <= 0) std::snprintf(out, size, "%s", "");
  else std::snprintf(out, size, "_%02d", group);
}

void ReadUserIni() {
  // The screen width is used for a single decision, the network condition at the first use.
  ReadUserIniWithScreen(GetSystemMetrics(SM_CXSCREEN));
}

// Refreshes this one field and leaves the rest of the record alone, so it can run before or after
// the full read. WriteUserIni does not write RunType.
void ReadRunType() {
  char ini[MAX_PATH * 2];
  UserFile(ini, sizeof ini, "user.ini");
  UserSettings.RunType = IniInt("Trans", "RunType", 0, ini);
}

void ReadUserIniWithScreen(int screenWidth) {
  UserSettingsRec& s = UserSettings;
  // Starts from a zeroed record, so that a second read leaves nothing of the first and fields not
  // set below are 0. Unsaved changes in the record are lost.
  s = UserSettingsRec{};
  char ini[MAX_PATH * 2];
  UserFile(ini, sizeof ini, "user.ini");
  if (!TestFileExist(ini)) {
    char def[MAX_PATH * 2];
    UserFile(def, sizeof def, "user_def.ini");
    // TRUE makes the copy fail if user.ini has appeared in the meantime, so an existing file is
    // not overwritten. If neither file exists, the reads below give the defaults.
    if (TestFileExist(def)) CopyFileA(def, ini, TRUE);
  }
  const bool extEdition = g_HKVersion || g_QHVersion || g_DZVersion;

  // Plain [Other] integers; the keys with a rule follow in their blocks.
  ReadTable(kPlainOther, ini);
  // Has no key of its own and starts equal to MulNum, so it must follow the read of the plain
  // table.
  s.MulNum2 = s.MulNum;

  // First grid types
  s.FirstGPType = IniInt("Other", "FirstGPType", 6, ini);
  // Accepts -1 to 19. Anything outside returns to 6 and is not moved to the nearer limit.
  if (s.FirstGPType < -1 || s.FirstGPType > 19) s.FirstGPType = 6;
  s.FirstHisGPType = IniInt("Other", "FirstHisGPType", 6, ini);
  if (s.FirstHisGPType < -1 || s.FirstHisGPType > 19) s.FirstHisGPType = 6;

  // [RATE]
  s.USD_RATE = IniFloat("RATE", "USD_RATE", "6.380", ini);
  // WriteUserIni does not write the three rates, so a value edited into the file stays as typed.
  s.HKD_RATE = IniFloat("RATE", "HKD_RATE", "0.810", ini);
  s.NORISK_RATE = IniFloat("RATE", "NORISK_RATE", "0.04", ini);

  // Sort and ranking keys
  s.AutoPageTime = IniInt("Other", "AutoPageTime", 8, ini);
  if (s.AutoPageTime < 2 || s.AutoPageTime > 600) s.AutoPageTime = 8;
  s.ZFPeriod = IniInt("Other", "ZFPeriod", 5, ini);
  if (s.ZFPeriod < 1 || s.ZFPeriod > 240) s.ZFPeriod = 5;
  // The five parameters are separate fields of the record; the pointer array lets one loop read
  // them as QRParam1 to QRParam5.
  int* qr[] = {&s.QRParam1, &s.QRParam2, &s.QRParam3, &s.QRParam4, &s.QRParam5};
  const int qrDef[] = {3, 5, 10, 20, 60};
  for (int i = 0; i < 5; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "QRParam%d", i + 1);
    *qr[i] = Clamp(IniInt("Other", key, qrDef[i], ini), 1, 300);
  }

  // Window and chart keys
  s.MainZb = IniInt("Other", "MainZb", 0, ini);
  if (s.MainZb < 0 || s.MainZb > 4) s.MainZb = 0;
  s.PinAssistPad = IniInt("Other", "PinAssistPad", g_DZVersion ? 0 : 1, ini);

  // Line-drawing keys
  s.LineStyle = IniInt("Other", "LineStyle", 0, ini);
  // The accepted styles are 1 to 4, and every other number ends as 0, the default.
  if (s.LineStyle < 1 || s.LineStyle > 4) s.LineStyle = 0;
  s.LineWidth = IniInt("Other", "LineWidth", 0, ini);
  if (s.LineWidth < 1 || s.LineWidth > 9) s.LineWidth = 0;
  s.HEXTEND = IniInt("Other", "HEXTEND", 0, ini);
  if (s.HEXTEND < 0 || s.HEXTEND > 3) s.HEXTEND = 0;
  s.VEXTEND = IniInt("Other", "VEXTEND", 0, ini);
  if (s.VEXTEND < 0 || s.VEXTEND > 3) s.VEXTEND = 0;
  s.TxtFontSize = Clamp(IniInt("Other", "TxtFontSize", 8, ini), 1, 50);

  // Frequently used indicators
  s.nOftenUseZb = Clamp(IniInt("Other", "nOftenUseZb", 22, ini), 0, kMaxOftenUseZb);
  // Relies on the clamp above, which keeps the index inside OftenUseZb.
  for (int i = 0; i < s.nOftenUseZb; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "OftenUseZb%02d", i);
    const char* def = i < static_cast<int>(sizeof kOftenUseZbDefaults / sizeof kOftenUseZbDefaults[0])
                          ? kOftenUseZbDefaults[i]
                          : "";
    IniText("Other", key, def, s.OftenUseZb[i], ini);
  }

  ReadGroupKeys(ini);
  ReadZstSlots(ini);

  s.ZSTManyDay = IniInt("Other", "ZSTManyDay", 1, ini);
  // Follows from the day count, 1 from two days on, and is not stored itself.
  s.bManyDayZST = s.ZSTManyDay > 1 ? 1 : 0;
  s.ZstBulletMode = IniInt("Other", "ZstBulletMode", 0, ini);
  if (s.ZstBulletMode < 0 || s.ZstBulletMode > 2) s.ZstBulletMode = 0;
  // Any non-zero number counts as on, and the field then holds exactly 1.
  s.ZstAltBasicPage = IniInt("Other", "ZstAltBasicPage", 0, ini) ? 1 : 0;
  s.ZstStackMines = IniInt("Other", "ZstStackMines", 0, ini) ? 1 : 0;
  s.ZstMarketReview = IniInt("Other", "ZstMarketReview", 0, ini) ? 1 : 0;
  s.ZstGradedFundPages = IniInt("Other", "ZstGradedFundPages", 0, ini) ? 1 : 0;

  // Fixed widths
  s.FixedWidth = IniInt("Other", "FixedWidth", 200, ini);
  if (s.FixedWidth < 200 || s.FixedWidth > 480) s.FixedWidth = 200;
  s.FixedWidth2 = IniInt("Other", "FixedWidth2", 212, ini);
  if (s.FixedWidth2 < 178 || s.FixedWidth2 > 480) s.FixedWidth2 = 212;   // its own default
  s.HisFixedWidth = IniInt("Other", "HisFixedWidth", 200, ini);
  if (s.HisFixedWidth < 200 || s.HisFixedWidth > 480) s.HisFixedWidth = 200;
  s.FixedMoreHeight = IniInt("Other", "FixedMoreHeight", 240, ini);
  if (s.FixedMoreHeight < 19 || s.FixedMoreHeight > 480) s.FixedMoreHeight = 240;

  ReadFonts(ini);

  // Calculation keys
  s.NotifyDownLoad = IniInt("Other", "NotifyDownLoad", extEdition ? 0 : 1, ini);
  char hsl[49];
  IniText("Other", "HligtHSL", "0.01", hsl, ini);
  s.HligtHSL = static_cast<float>(std::strtod(hsl, nullptr));

  ReadTable(kKeyGuyKeys, ini);

  // Tool-bar keys
  s.HasBigToolBar = static_cast<int>(GetPrivateProfileInt("Other", "HasBigToolBar", 0, g_ConnectCfg));
  s.ToolBarPos = IniInt("Other", "ToolBarPos", 1, ini);
  if (s.ToolBarPos < 0 || s.ToolBarPos > 3) s.ToolBarPos = 1;
  // The default depends on HasBigToolBar, which has to be read first. With the big tool bar it is
  // 2, and the line below then turns automatic hiding on.
  s.AutoHideToolBar = IniInt("Other", "AutoHideToolBar", s.HasBigToolBar ? 2 : 0, ini);
  s.bAutoHideToolBar = (s.AutoHideToolBar == 2 || s.AutoHideToolBar == 3) ? 1 : 0;

  ReadTable(kHotKeyKeys, ini);
  s.DrawSeatName = IniInt("HK", "DrawSeatName", 0, ini);

  // Menu and period keys
  s.MenuMode = IniInt("Other", "MenuMode", 1, ini);
  if (s.MenuMode != 0 && s.MenuMode != 1) s.MenuMode = 1;
  s.CBSwitch = IniInt("Other", "CBSwitch", 1, ini);
  if (s.CBSwitch < 0 || s.CBSwitch > 2) s.CBSwitch = 1;
  s.LastUsePeriod = IniInt("Other", "LastUsePeriod", g_QHVersion ? 1 : 0, ini);
  // The broker setting only supplies the default; a ShowHomePage key in user.ini takes precedence.
  s.ShowHomePage = IniInt("Other", "ShowHomePage", IsNoHomePageBroker() ? 0 : 1, ini);

  ReadMoreRows(ini);
  ReadRoll(ini);

  ReadTable(kDdeKeys, ini);
  // Guarantees ShortPeriod <= LongPeriod for the users of the two fields: a stored pair of 60 and
  // 5 becomes 5 and 60.
  if (s.ShortPeriod > s.LongPeriod) {
    int t = s.ShortPeriod;
    s.ShortPeriod = s.LongPeriod;
    s.LongPeriod = t;
  }

  ReadTL(ini);
  ReadBigVolAndMarks(ini);
  ReadTable(kCustomPadKeys, ini);
  s.RunType = IniInt("Trans", "RunType", 0, ini);

  // Price adjustment: the saved mode stands, backward and fixed-date ones included.
  s.PartTQ = IniInt("Other", "PartTQ", 0, ini);
  if (s.PartTQ != 0 && s.PartTQ != 1) s.PartTQ = 0;
  s.TQType = IniInt("Other", "TQType", 0, ini);
  s.TqStart = IniInt("Other", "TqStart", 20060101, ini);

  // Use count and the network condition
  s.QelUseCount = IniInt("Other", "QelUseCount", 0, ini) + 1;
  // Runs at the first use only and makes the registry entry with both values of the flag.
  if (s.QelUseCount == 1) {
    SetBrowserEmulation(FALSE, "QelW.exe", 8888);
    SetBrowserEmulation(TRUE, "QelW.exe", 8888);
  }
  s.NetCondition = IniInt("Other", "NetCondition", 1, ini);
  if (s.NetCondition < 0 || s.NetCondition > 4) s.NetCondition = 1;
  // Raises the condition at the first use on a wide screen, and later reads leave the stored
  // choice alone. On a 1920 pixel screen the default 1 becomes 2, which makes the number below 140
  // x 3 = 420 instead of 280.
  if (s.QelUseCount == 1 && screenWidth > 1300 && s.NetCondition < 2) s.NetCondition = 2;
  s.nKLineReqNum = 140 * (s.NetCondition + 1);

  // Custom layouts, then the export folder
  IniText("Other", "UserDef_CudPad", "", s.UserDef_CudPad, ini);
  IniText("Other", "GPVip_CudPad", "", s.GPVip_CudPad, ini);
  g_strExportDir.Format("%sexport\\", g_UserDir);

  // Sort keys
  s.IndexSortNum = IniInt("Other", "IndexSortNum", 1, ini);
  // Keeps the loop inside ZBSort. A count of zero or less is left as it is and simply reads no
  // keys.
  if (s.IndexSortNum >= kMaxIndexSort) s.IndexSortNum = kMaxIndexSort;
  for (int i = 0; i < s.IndexSortNum; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "ZBSort%02d", i);
    IniText("Other", key, "", s.ZBSort[i], ini);
  }
  s.AutoShowAution = IniInt("Other", "AutoShowAution", std::strcmp(g_QSID, "Qel") == 0 ? 1 : 0, ini);

  ReadStatusBarIndices(ini);

  // Rest heights
  int restDef = static_cast<int>(GetPrivateProfileInt("Version", "DefaultRestHeight", 260, g_ConnectCfg));
  // Three levels: the user's own value, then the one of Connect.cfg, then 260. The lower limit of
  // 50 applies to all of them.
  s.DefaultRestHeight = IniInt("Other", "DefaultRestHeight", restDef, ini);
  if (s.DefaultRestHeight < 50) s.DefaultRestHeight = 50;
  s.DefaultRestHeight_Jgb =
      static_cast<int>(GetPrivateProfileInt("Other", "DefaultRestHeight_Jgb", 430, g_ConnectCfg));
  // Comes from Connect.cfg alone, so user.ini cannot change it, and WriteUserIni does not write
  // it.
  if (s.DefaultRestHeight_Jgb < 260) s.DefaultRestHeight_Jgb = 260;

  // Special-index and embedded-terminal keys
  int hy = IniInt("Other", "SpecialUseHY", 0, ini);
  if (hy != 0 && hy != 1 && hy != 2) hy = 0;
  // Placed after the range check so that it wins over any stored value. The next save writes the 2
  // into user.ini.
  if (g_UseSWHY) hy = 2;
  s.SpecialUseHY = static_cast<BYTE>(hy);
  IniText("Other", "Embed_YybID", "", s.Embed_YybID, ini);
  ReadSavedAccounts(ini);

  // syscomm.ini
  char sys[MAX_PATH * 2];
  UserFile(sys, sizeof sys, "syscomm.ini");
  s.NLB = IniInt("Other", "NLB", 0, sys);
  // A second counter, independent of the one in user.ini: copying or deleting user.ini does not
  // affect it.
  s.SysQelUseCount = IniInt("Other", "QelUseCount", 0, sys) + 1;
}

int LoadSettingsAll() {
  // Reads the settings and then checks the two periods against the period table. The check comes
  // last because it needs both the values of user.ini and the loaded table. The result is 1 in
  // every case.
  g_nF10CatNum = 1;
  SetText(g_szF10CatName[0], "基本资料1");
  SetText(g_szF10CatName[1], "基本资料2");
  SetText(g_szF10CatName[2], "基本资料3");
  ReadUserIni();
  // The shortcut file is read by the program after the screen layouts (LoadUserShortcuts).
  // The period settings must name a period of the table; any other becomes the day.
  LoadPeriodTable();
  UserSettingsRec& s = UserSettings;
  // Walks over the addresses of the two fields so that a period unknown to the table is corrected
  // in the record itself.
  for (int* period : {&s.DefaultPeriod, &s.LastPeriod})
    if (FindPeriodIndex(*period, FALSE) < 0) *period = kPeriodDay;
  return 1;
}

// Returns TRUE only when user.ini, syscomm.ini and, if used, the entry in Connect.cfg were all
// written. FALSE does not always mean that nothing changed, since the last two follow after
// user.ini has been replaced.
BOOL WriteUserIni() {
  UserSettingsRec& s = UserSettings;
  char ini[MAX_PATH * 2], tmp[MAX_PATH * 2];
  UserFile(ini, sizeof ini, "user.ini");
  // The keys go into a copy of the file, which then replaces it whole.
  if (!GetTempFileNameA(g_UserDir, "usr", 0, tmp)) return FALSE;
  // Starting from a copy preserves keys that are not collected here. FALSE allows overwriting,
  // which is needed because GetTempFileNameA has already created the file. Without a user.ini the
  // empty temporary file is the starting point.
  if (TestFileExist(ini) && !CopyFileA(ini, tmp, FALSE)) {
    DeleteFileA(tmp);
    return FALSE;
  }
  // Login mode 2 protects a few keys, the two bar states and the roll switches, from being
  // overwritten.
  const bool tradingOnly = g_nLoginMode == 2;
  IniWriter w(tmp);

  // Advances the position by one per save, in the record too, so the next start continues with the
  // following tip.
  s.TipFilePos += 1;
  // In trading-only mode the expanded state of the two bars stays as the file has it.
  w.Table(kPlainOther, tradingOnly ? kKeptInTradingOnly : nullptr);
  w.Int("Other", "FirstGPType", s.FirstGPType);
  w.Int("Other", "FirstHisGPType", s.FirstHisGPType);
  w.Int("Other", "AutoPageTime", s.AutoPageTime);
  w.Int("Other", "ZFPeriod", s.ZFPeriod);
  int* qr[] = {&s.QRParam1, &s.QRParam2, &s.QRParam3, &s.QRParam4, &s.QRParam5};
  for (int i = 0; i < 5; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "QRParam%d", i + 1);
    w.Int("Other", key, *qr[i]);
  }
  w.Int("Other", "MainZb", s.MainZb);
  w.Int("Other", "PinAssistPad", s.PinAssistPad);
  w.Int("Other", "LineStyle", s.LineStyle);
  w.Int("Other", "LineWidth", s.LineWidth);
  w.Int("Other", "HEXTEND", s.HEXTEND);
  w.Int("Other", "VEXTEND", s.VEXTEND);
  w.Int("Other", "TxtFontSize", s.TxtFontSize);

  // Must build exactly the names that ReadGroupKeys reads; a name that differs would be written
  // but never found again.
  for (int g = 0; g < kSecurityGroups; ++g) {
    char sfx[8], key[48];
    GroupSuffix(g, sfx, sizeof sfx);
    std::snprintf(key, sizeof key, "FirstChartZb%s", sfx);
    w.Text("Other", key, s.FirstChartZb[g]);
    std::snprintf(key, sizeof key, "LastKLine%s", sfx);
    w.Text("Other", key, s.LastKLine[g]);
    std::snprintf(key, sizeof key, "LastExp%s", sfx);
    w.Text("Other", key, s.LastExp[g]);
    for (int j = 0; j < kFavZbNum; ++j) {
      std::snprintf(key, sizeof key, "FavUseZb%02d%s", j, sfx);
      w.Text("Other", key, s.FavUseZb[g][j]);
    }
    std::snprintf(key, sizeof key, "ZBWINNUM%s", sfx);
    w.Int("Other", key, s.ZBWINNUM[g]);
    std::snprintf(key, sizeof key, "BigVol%s", sfx);
    w.Int("Other", key, s.BigVol[g]);
  }
  for (int i = 0; i < 3; ++i) {
    char sfx[8], key[48];
    GroupSuffix(i, sfx, sizeof sfx);
    std::snprintf(key, sizeof key, "ZstZb%s", sfx);
    w.Text("Other", key, s.ZstZb[i]);
    std::snprintf(key, sizeof key, "ZstMainZb%s", sfx);
    w.Text("Other", key, s.ZstMainZb[i]);
    std::snprintf(key, sizeof key, "ZstMainZb_His%s", sfx);
    w.Text("Other", key, s.ZstMainZb_His[i]);
  }
  w.Int("Other", "ZSTManyDay", s.ZSTManyDay);
  w.Int("Other", "FixedWidth", s.FixedWidth);
  w.Int("Other", "FixedWidth2", s.FixedWidth2);
  w.Int("Other", "HisFixedWidth", s.HisFixedWidth);
  w.Int("Other", "FixedMoreHeight", s.FixedMoreHeight);
  for (int k = 0; k < kFontNum; ++k) {
    char key[32];
    std::snprintf(key, sizeof key, "FONTNAME%d", k + 1);
    w.Text("Other", key, s.FONTNAME[k]);
    std::snprintf(key, sizeof key, "FONTSIZE%d", k + 1);
    w.Int("Other", key, s.FONTSIZE[k]);
    std::snprintf(key, sizeof key, "FontWeigth%d", k + 1);
    w.Int("Other", key, s.FontWeigth[k]);
  }
  w.Int("Other", "NotifyDownLoad", s.NotifyDownLoad);
  w.Float("Other", "HligtHSL", s.HligtHSL);
  w.Int("Other", "ToolBarPos", s.ToolBarPos);
  w.Int("Other", "AutoHideToolBar", s.AutoHideToolBar);
  w.Table(kHotKeyKeys);
  w.Int("HK", "DrawSeatName", s.DrawSeatName);
  w.Int("Other", "MenuMode", s.MenuMode);
  w.Int("Other", "CBSwitch", s.CBSwitch);
  w.Int("Other", "LastUsePeriod", s.LastUsePeriod);
  for (int n = 0; n < kMoreRows; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "MoreSel%02d", n);
    w.Int("Other", key, s.MoreSel[n]);
    std::snprintf(key, sizeof key, "ZstMoreShow%02d", n);
    // Reduces the switch to 0 or 1, unlike MoreSel and ZstStyleSel, which keep their number.
    w.Bool("Other", key, s.ZstMoreShow[n]);
    std::snprintf(key, sizeof key, "FxtMoreShow%02d", n);
    w.Bool("Other", key, s.FxtMoreShow[n]);
    std::snprintf(key, sizeof key, "ZstStyleSel%02d", n);
    w.Int("Other", key, s.ZstStyleSel[n]);
  }
  // In trading-only mode the entries of the file stay as they are, since keys that are not
  // collected are carried over.
  if (!tradingOnly) {
    w.Int("Roll", "RollOpen", s.RollOpen);
    w.Int("Roll", "RollOpen_Slow", s.RollOpen_Slow);
  }
  w.Int("Roll", "ScrollType", s.ScrollType);
  w.Int("Roll", "ScrollType_Slow", s.ScrollType_Slow);
  w.Int("Roll", "InfoType", s.InfoType);
  w.Int("Roll", "InfoType_Slow", s.InfoType_Slow);
  w.Int("Roll", "MovingSpaceTime_Fast", s.MovingSpaceTime_Fast);
  w.Int("Roll", "MovingSpaceTime_Slow", s.MovingSpaceTime_Slow);
  w.Int("Roll", "MovingStopTime", s.MovingStopTime);
  w.Int("Roll", "MovingStopTime_Slow", s.MovingStopTime_Slow);
  w.Int("Roll", "Color", static_cast<int>(s.Color));
  w.Int("Roll", "Color_Slow", static_cast<int>(s.Color_Slow));
  w.Table(kDdeKeys);
  w.Table(kCustomPadKeys);
  w.Int("Other", "TQType", s.TQType);
  w.Int("Other", "PartTQ", s.PartTQ);
  w.Int("Other", "TqStart", s.TqStart);
  // Written as held: the read has already counted this run, so several saves in one run do not
  // count twice.
  w.Int("Other", "QelUseCount", s.QelUseCount);
  w.Int("Other", "NetCondition", s.NetCondition);
  w.Text("Other", "UserDef_CudPad", s.UserDef_CudPad);
  w.Text("Other", "GPVip_CudPad", s.GPVip_CudPad);
  w.Int("Other", "IndexSortNum", s.IndexSortNum);
  // The second condition keeps the index inside ZBSort even if the count was raised after the read
  // had limited it.
  for (int i = 0; i < s.IndexSortNum && i < kMaxIndexSort; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "ZBSort%02d", i);
    w.Text("Other", key, s.ZBSort[i]);
  }
  w.Int("Other", "AutoShowAution", s.AutoShowAution);
  w.Text("Other", "StatusGP1_Script", s.StatusGP1_Script);
  w.Text("Other", "StatusGP2_Script", s.StatusGP2_Script);
  w.Text("Other", "StatusGP3_Script", s.StatusGP3_Script);
  w.Text("Other", "StatusGP1_Code", s.StatusGP1_Code);
  w.Text("Other", "StatusGP2_Code", s.StatusGP2_Code);
  w.Text("Other", "StatusGP3_Code", s.StatusGP3_Code);
  w.Text("Other", "StatusGP1_2_Script", s.StatusGP1_2_Script);
  w.Text("Other", "StatusGP1_2_Code", s.StatusGP1_2_Code);
  w.Text("Other", "StatusGP2_2_Script", s.StatusGP2_2_Script);
  w.Int("Other", "StatusGP2_2_SetCode", s.StatusGP2_2_SetCode);
  w.Text("Other", "StatusGP2_2_Code", s.StatusGP2_2_Code);
  w.Text("Other", "StatusGP3_2_Script", s.StatusGP3_2_Script);
  w.Int("Other", "StatusGP3_2_SetCode", s.StatusGP3_2_SetCode);
  w.Text("Other", "StatusGP3_2_Code", s.StatusGP3_2_Code);
  w.Int("Other", "DefaultRestHeight", s.DefaultRestHeight);
  w.Int("Other", "SpecialUseHY", s.SpecialUseHY);
  w.Text("Other", "Embed_YybID", s.Embed_YybID);
  // With account saving off, the position in the file is left alone.
  if (s.SAVEZH) {
    w.Int("Other", "Embed_SaveZhPos", s.Embed_SaveZhPos);
    // The saved accounts themselves are written to jyzhinfo.dat by the frame at close.
  }

  // The move runs only after every section was written, so up to this point user.ini is untouched
  // and a failure costs no more than the temporary file. That file lies in the user folder, on the
  // same volume as user.ini, which lets the move work as a rename.
  if (!w.Commit() || !MoveFileExA(tmp, ini, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(tmp);
    return FALSE;
  }

  char sys[MAX_PATH * 2];
  UserFile(sys, sizeof sys, "syscomm.ini");
  // syscomm.ini is changed in place, without a temporary copy. A failure here yields FALSE but
  // does not bring back the earlier user.ini.
  IniWriter ws(sys);
  ws.Int("Other", "QelUseCount", s.SysQelUseCount);
  ws.Bool("Other", "NLB", s.NLB);
  bool ok = ws.Commit();
  if (g_SaveEmbedTabSel) {
    char mode[16];
    std::snprintf(mode, sizeof mode, "%d", g_nLoginMode);
    // Stores the login mode of this run. A failure is only noted in the result, as nothing after
    // it depends on the entry.
    if (!WritePrivateProfileString("Other", "EmbedTabSel", mode, g_ConnectCfg)) ok = false;
  }
  return ok ? TRUE : FALSE;
}
