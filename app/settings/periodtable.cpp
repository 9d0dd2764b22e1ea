// The analysis-period table: loading from and saving to user.ini [PRD], the reset to defaults,
// period codes and the period predicates.
#include "app/settings/periodtable.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <strings.h>

#include "app/appdirs.h"
#include "platform/sys/cstring.h"
#include "platform/sys/profile.h"

// Keeps the bar periods in one shared array: the fourteen standard entries fill indices 0 to 13,
// the user-defined ones follow from 14 without gaps, and the two counts say how much is in use.
// LoadPeriodTable or ResetPeriodTable has to run first, because the table searches stop at
// g_nPeriodCount and find no type while it is 0. Callers name a period by its type, which is not
// its index: type 7 stands at index 0 by default. PeriodFromCode is the one lookup that can change
// the table, appending an entry and saving it through SavePeriodTable.
PERIOD_ITEM g_PeriodTable[kMaxPeriodItems];
int g_nPeriodCount = 0;
int g_nDiyPeriodCount = 0;

namespace {

constexpr int kDefaultDayN = 45;
constexpr int kDefaultMinN = 10;
constexpr int kDefaultSecN = 3;   // 15 seconds
constexpr char kSection[] = "PRD";

// The standard entries at indices 0..13 and the default names by type.
constexpr BYTE kStdOrder[kStdPeriodItems] = {7, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};
// Indexed by type, not by table position, so the order must follow PeriodType; kStdOrder does the
// mapping from position to type.
const char* const kStdNames[kStdPeriodItems] = {
    "5分钟", "15分钟", "30分钟", "60分钟", "日线", "周线", "月线",
    "1分钟", "多分钟", "多日线", "季线", "年线", "5秒",  "多秒线"};

// No separator is put between the two parts, so g_UserDir has to end with one.
void UserIni(char* out, size_t size) { std::snprintf(out, size, "%suser.ini", g_UserDir); }

// Copies at most size - 1 bytes of text, never the first byte of a double-byte character alone.
void CopyName(char* out, size_t size, const char* text) {
  size_t n = 0;
  while (text[n] && n + 1 < size) {
    // A double-byte character counts as one step of 2. With size 21 and 19 bytes copied, another
    // one would need 21 bytes where only 20 fit, so the loop stops at 19.
    size_t len = QelIsLeadByte((unsigned char)text[n]) && text[n + 1] ? 2 : 1;
    if (n + len > size - 1) break;
    n += len;
  }
  std::memcpy(out, text, n);
  out[n] = 0;
}

int FindEntry(int type) {
  for (int i = 0; i < g_nPeriodCount; ++i)
    if (g_PeriodTable[i].type == type) return i;
  return -1;
}

// The file may hold a multiple of 0 or less; readers get 1 then, while the stored value stays as
// it is.
int EffectiveMultiple(const PERIOD_ITEM& e) { return e.multiple < 1 ? 1 : e.multiple; }

// The name of an N-multiple type from its multiple; false for every other type.
bool FormatMultipleName(const PERIOD_ITEM& e, char* out, size_t size) {
  int m = EffectiveMultiple(e);
  switch (e.type) {
    case kPeriodDayN: std::snprintf(out, size, "%d日线", m); return true;
    case kPeriodMinN: std::snprintf(out, size, "%d分钟", m); return true;
    // Second-based multiples count units of 5 seconds, so the default of 3 reads "15秒".
    case kPeriodSecN: std::snprintf(out, size, "%d秒", 5 * m); return true;
    default: return false;
  }
}

// A standard entry of the type with its defaults (the N-day and N-minute multiples given).
void SetStandard(PERIOD_ITEM& e, int type, int dayN, int minN, int index) {
  std::memset(&e, 0, sizeof e);
  e.type = (BYTE)type;
  CopyName(e.name, sizeof e.name, kStdNames[type]);
  e.baseType = kPeriodBaseFixed;
  e.multiple = 1;
  if (type == kPeriodDayN) {
    e.baseType = kPeriodBaseDay;
    e.multiple = (SHORT)dayN;
  } else if (type == kPeriodMinN) {
    e.baseType = kPeriodBaseMinute;
    e.multiple = (SHORT)minN;
  } else if (type == kPeriodSecN) {
    e.baseType = kPeriodBaseSecond;
    e.multiple = kDefaultSecN;
  }
  // Writing into e.name is fine here because only the type and the multiple are read. For the
  // three N types this replaces the generic name, such as "多日线" by "45日线".
  FormatMultipleName(e, e.name, sizeof e.name);
  // The first twelve positions take part in cycling; the last two, the second-based types 12 and
  // 13, start switched off.
  e.canF8 = index < 12 ? 1 : 0;
}

int ReadInt(const char* key, int def, const char* ini) {
  return (int)GetPrivateProfileInt(kSection, key, def, ini);
}

void ReadName(const char* key, const char* def, char* out, size_t size, const char* ini) {
  char buf[256];
  GetPrivateProfileString(kSection, key, def, buf, sizeof buf, ini);
  CopyName(out, size, buf);
}

// The 5-second period has a fixed base by default, so testing the base alone would miss it.
bool IsSecondEntry(const PERIOD_ITEM& e) {
  return e.type == kPeriodSec5 || e.type == kPeriodSecN || e.baseType == kPeriodBaseSecond;
}

}  // namespace

void ResetPeriodTable() {
  std::memset(g_PeriodTable, 0, sizeof g_PeriodTable);
  for (int i = 0; i < kStdPeriodItems; ++i)
    SetStandard(g_PeriodTable[i], kStdOrder[i], kDefaultDayN, kDefaultMinN, i);
  g_nDiyPeriodCount = 0;
  g_nPeriodCount = kStdPeriodItems;
}

void LoadPeriodTable() {
  char ini[MAX_PATH * 2];
  UserIni(ini, sizeof ini);
  std::memset(g_PeriodTable, 0, sizeof g_PeriodTable);
  // These two [Other] values are only defaults for the multiples: a PeriodBaseRatio key in [PRD]
  // wins, and SavePeriodTable writes that key for each standard entry.
  int dayN = (int)GetPrivateProfileInt("Other", "DayNNum", kDefaultDayN, ini);
  int minN = (int)GetPrivateProfileInt("Other", "MinNNum", kDefaultMinN, ini);
  if (dayN < 1) dayN = 1;
  if (minN < 1) minN = 1;

  char key[40];
  for (int i = 1; i <= kStdPeriodItems; ++i) {
    PERIOD_ITEM& e = g_PeriodTable[i - 1];
    SetStandard(e, kStdOrder[i - 1], dayN, minN, i - 1);
    std::snprintf(key, sizeof key, "PeriodType%d", i);
    // The value is cut to a byte before the range test, so -1 becomes 255 and is refused.
    int type = (BYTE)ReadInt(key, e.type, ini);
    // A standard position holds a standard type; anything else keeps the position's own.
    if (type < kStdPeriodItems) e.type = (BYTE)type;
    std::snprintf(key, sizeof key, "PeriodName%d", i);
    char def[kPeriodNameSize];
    std::memcpy(def, e.name, sizeof def);
    ReadName(key, def, e.name, 20, ini);
    std::snprintf(key, sizeof key, "PeriodBaseType%d", i);
    e.baseType = (BYTE)ReadInt(key, e.baseType, ini);
    std::snprintf(key, sizeof key, "PeriodBaseRatio%d", i);
    e.multiple = (SHORT)ReadInt(key, e.multiple, ini);
    // Runs after the stored name and multiple are read, so an N type is named by its current
    // multiple whatever name the file holds.
    FormatMultipleName(e, e.name, sizeof e.name);
    std::snprintf(key, sizeof key, "PeriodCanF8%d", i);
    e.canF8 = (BYTE)(ReadInt(key, i <= 12 ? 1 : 0, ini) ? 1 : 0);
  }

  int diy = ReadInt("DiyPrdNum", 0, ini);
  if (diy < 0) diy = 0;
  // The clamp keeps the highest index used below, 13 + 11 = 24, inside the array.
  if (diy > kMaxDiyPeriods) diy = kMaxDiyPeriods;
  for (int j = 1; j <= diy; ++j) {
    PERIOD_ITEM& e = g_PeriodTable[13 + j];
    std::snprintf(key, sizeof key, "DIY_PeriodType%d", j);
    int type = ReadInt(key, 13 + j, ini);
    // A user-defined entry carries a user-defined type and a base.
    e.type = (BYTE)(type >= kFirstDiyPeriodType && type < kMaxPeriodItems ? type : 13 + j);
    std::snprintf(key, sizeof key, "DIY_PeriodName%d", j);
    ReadName(key, "无名", e.name, 20, ini);
    std::snprintf(key, sizeof key, "DIY_PeriodBaseType%d", j);
    int base = ReadInt(key, kPeriodBaseDay, ini);
    e.baseType = (BYTE)(base >= kPeriodBaseDay && base <= kPeriodBaseSecond ? base : kPeriodBaseDay);
    std::snprintf(key, sizeof key, "DIY_PeriodBaseRatio%d", j);
    e.multiple = (SHORT)ReadInt(key, 2, ini);
    std::snprintf(key, sizeof key, "DIY_PeriodCanF8%d", j);
    e.canF8 = (BYTE)(ReadInt(key, 0, ini) ? 1 : 0);
  }
  // Each user-defined type names one entry: a later entry repeating an earlier one's type takes
  // the smallest type no other entry carries (eleven entries, eleven types: one is always free).
  auto carried = [diy](int type, int except) {
    for (int k = 1; k <= diy; ++k)
      if (k != except && g_PeriodTable[13 + k].type == type) return true;
    return false;
  };
  // With types 14, 14, 15 the second entry repeats the first; 14 and 15 are both carried by
  // others, so it takes 16. Looking at later entries too keeps the third one's 15 untouched.
  for (int j = 2; j <= diy; ++j) {
    PERIOD_ITEM& e = g_PeriodTable[13 + j];
    bool repeated = false;
    for (int k = 1; k < j; ++k) repeated = repeated || g_PeriodTable[13 + k].type == e.type;
    if (!repeated) continue;
    for (int type = kFirstDiyPeriodType; type < kMaxPeriodItems; ++type)
      if (!carried(type, j)) {
        e.type = (BYTE)type;
        break;
      }
  }
  // The counts are set last, so FindEntry cannot be used on the new entries during the load; the
  // lambda above goes by diy instead.
  g_nDiyPeriodCount = diy;
  g_nPeriodCount = kStdPeriodItems + diy;
}

BOOL SavePeriodTable() {
  char ini[MAX_PATH * 2];
  UserIni(ini, sizeof ini);
  // The section is rewritten once: its other keys stay, the table's keys take their new values.
  std::vector<char> raw(65536);
  DWORD got = GetPrivateProfileSection(kSection, raw.data(), (DWORD)raw.size(), ini);
  std::vector<std::pair<std::string, std::string>> keys;
  for (const char* p = raw.data(); p < raw.data() + got && *p; p += std::strlen(p) + 1) {
    const char* eq = std::strchr(p, '=');
    if (eq) keys.emplace_back(std::string(p, eq), std::string(eq + 1));
  }
  auto set = [&keys](const std::string& key, const std::string& value) {
    // Key names are compared without regard to case, as profile files treat them, so a key spelled
    // differently is updated and not doubled. Nothing is removed: when the user count falls from 5
    // to 3, the keys of entries 4 and 5 stay, and loading passes over them because of DiyPrdNum.
    for (auto& k : keys)
      if (strcasecmp(k.first.c_str(), key.c_str()) == 0) {
        k.second = value;
        return;
      }
    keys.emplace_back(key, value);
  };
  auto entry = [&set](const char* prefix, int n, const PERIOD_ITEM& e) {
    std::string p(prefix), num = std::to_string(n);
    set(p + "PeriodType" + num, std::to_string(e.type));
    set(p + "PeriodName" + num, e.name);
    set(p + "PeriodBaseType" + num, std::to_string(e.baseType));
    set(p + "PeriodBaseRatio" + num, std::to_string(e.multiple));
    set(p + "PeriodCanF8" + num, std::to_string(e.canF8));
  };
  for (int i = 1; i <= kStdPeriodItems; ++i) entry("", i, g_PeriodTable[i - 1]);
  for (int j = 1; j <= g_nDiyPeriodCount; ++j) entry("DIY_", j, g_PeriodTable[13 + j]);
  set("DiyPrdNum", std::to_string(g_nDiyPeriodCount));
  std::string list;
  for (const auto& k : keys) {
    list += k.first + "=" + k.second;
    list += '\0';
  }
  // The section goes out as zero-terminated "key=value" strings, with one more zero to end the
  // list.
  list += '\0';
  return WritePrivateProfileSection(kSection, list.data(), ini);
}

std::string FormatDiyPeriodName(int baseType, int multiple) {
  if (multiple <= 0) return std::string();
  char text[40];
  switch (baseType) {
    case kPeriodBaseDay: std::snprintf(text, sizeof text, "日线*%d", multiple); break;
    case kPeriodBaseMinute: std::snprintf(text, sizeof text, "分钟*%d", multiple); break;
    case kPeriodBaseSecond: std::snprintf(text, sizeof text, "秒*%d", 5 * multiple); break;
    default: return std::string();
  }
  return text;
}

int FindFreeDiyPeriod() {
  for (int t = kFirstDiyPeriodType; t < kMaxPeriodItems; ++t)
    if (FindEntry(t) < 0) return t;
  return -1;
}

int PeriodFromCode(int code) {
  // Cut to 16 bits first: 40000 turns negative and ends as -1 in the last branch.
  int c = (SHORT)code;
  int base, n;
  if (c >= 3000) {
    base = kPeriodBaseDay;
    n = c - 3000;
  } else if (c >= 2000) {
    base = kPeriodBaseMinute;
    n = c - 2000;
  } else if (c >= 1000) {
    base = kPeriodBaseSecond;
    // Whole units of 5 seconds, the rest dropped: 1017 gives 3, which is 15 seconds, and 1004
    // gives 0, which is refused below.
    n = (c - 1000) / 5;
  } else {
    // A code below 1000 is a period type itself; one that no table can hold names nothing.
    return c >= 0 && c < kMaxPeriodItems ? c : -1;
  }
  if (n < 1) return -1;   // a period of no length
  // With the default table 3045 finds the N-day entry, type 9. Fixed periods have base 0 and do
  // not match, so 2005 does not give the standard 5-minute type but a user-defined entry.
  for (int i = 0; i < g_nPeriodCount; ++i)
    if (g_PeriodTable[i].baseType == base && g_PeriodTable[i].multiple == n)
      return g_PeriodTable[i].type;
  int type = FindFreeDiyPeriod();
  if (type < 0 || g_nPeriodCount >= kMaxPeriodItems) return -1;
  PERIOD_ITEM& e = g_PeriodTable[g_nPeriodCount];
  std::memset(&e, 0, sizeof e);
  e.type = (BYTE)type;
  e.baseType = (BYTE)base;
  e.multiple = (SHORT)n;
  CopyName(e.name, sizeof e.name, FormatDiyPeriodName(base, n).c_str());
  e.canF8 = 0;
  // Both counts must grow before the save, which writes DiyPrdNum and just as many user entries as
  // the count says.
  ++g_nPeriodCount;
  ++g_nDiyPeriodCount;
  SavePeriodTable();
  return type;
}

// Meaningful for the minute types 0 to 3 and for 1 minute; other types, day bars and N-minute bars
// included, also give 1.
int GetPeriodMinutes(int type) {
  static const int kMinutes[4] = {5, 15, 30, 60};
  return type >= 0 && type <= 3 ? kMinutes[type] : 1;
}

bool IsMultiplePeriod(int type) {
  return type == kPeriodMinN || type == kPeriodDayN || type == kPeriodSecN;
}

// Asks whether a period is built as a multiple of the base, unlike IsDayPeriod and its like: by
// default the plain day period has a fixed base and gives false for kPeriodBaseDay. Passing
// kPeriodBaseFixed asks for a multiple of any of the three bases.
bool IsPeriodOfBase(int type, int baseType) {
  int i = FindEntry(type);
  if (i < 0) return false;
  const PERIOD_ITEM& e = g_PeriodTable[i];
  auto of = [&](int base, int multipleType) { return type == multipleType || e.baseType == base; };
  switch (baseType) {
    case kPeriodBaseDay: return of(kPeriodBaseDay, kPeriodDayN);
    case kPeriodBaseMinute: return of(kPeriodBaseMinute, kPeriodMinN);
    case kPeriodBaseSecond: return of(kPeriodBaseSecond, kPeriodSecN);
    case kPeriodBaseFixed:
      return of(kPeriodBaseDay, kPeriodDayN) || of(kPeriodBaseMinute, kPeriodMinN) ||
             of(kPeriodBaseSecond, kPeriodSecN);
    default: return false;
  }
}

bool IsDayPeriod(int type) {
  int i = FindEntry(type);
  if (i < 0) return false;
  switch (type) {
    case kPeriodDay: case kPeriodWeek: case kPeriodMonth: case kPeriodDayN: case kPeriodSeason:
    case kPeriodYear:
      return true;
    default: return g_PeriodTable[i].baseType == kPeriodBaseDay;
  }
}

bool IsMinutePeriod(int type) {
  int i = FindEntry(type);
  if (i < 0) return false;
  if ((type >= kPeriodMin5 && type <= kPeriodMin60) || type == kPeriodMin1 || type == kPeriodMinN)
    return true;
  return g_PeriodTable[i].baseType == kPeriodBaseMinute;
}

bool IsSecondPeriod(int type) {
  int i = FindEntry(type);
  return i >= 0 && IsSecondEntry(g_PeriodTable[i]);
}

// Goes by the type number alone, without the table; the 1-minute type 7 is not included.
bool IsFixedMinutePeriod(int type) { return type >= kPeriodMin5 && type <= kPeriodMin60; }

int GetPeriodMultiple(int type) {
  int i = FindEntry(type);
  if (i < 0) return 1;
  const PERIOD_ITEM& e = g_PeriodTable[i];
  if (IsMultiplePeriod(type) ||
      (e.baseType >= kPeriodBaseDay && e.baseType <= kPeriodBaseSecond))
    return EffectiveMultiple(e);
  return 1;
}

int NextF8Period(int index, BOOL forward) {
  int n = g_nPeriodCount;
  if (n <= 0) return -1;
  if (index < 0 || index >= n) index = 0;
  for (int k = 1; k <= n; ++k) {
    // The remainder of a negative number is negative in C++, hence the added n: from index 0 back
    // by 1 with 14 entries, -1 becomes 13. With the default flags 13 and 12 are passed over and
    // the result is 11.
    int j = forward ? (index + k) % n : ((index - k) % n + n) % n;
    if (g_PeriodTable[j].canF8) return j;
  }
  return -1;
}

// With skipSecond the result is a place in the shortened list, not an index into g_PeriodTable: a
// first user-defined day entry at index 14 gives 12 by default, as positions 12 and 13 are left
// out.
int FindPeriodIndex(int type, BOOL skipSecond) {
  int pos = 0;
  for (int i = 0; i < g_nPeriodCount; ++i) {
    const PERIOD_ITEM& e = g_PeriodTable[i];
    if (skipSecond && IsSecondEntry(e)) continue;
    if (e.type == type) return pos;
    ++pos;
  }
  return -1;
}

const char* GetPeriodName(int type) {
  static char name[80];
  name[0] = 0;
  int i = FindEntry(type);
  if (i < 0) return name;
  const PERIOD_ITEM& e = g_PeriodTable[i];
  if (!FormatMultipleName(e, name, sizeof name)) std::snprintf(name, sizeof name, "%s", e.name);
  return name;
}

const char* GetPeriodNameDef(int type, const char* defaultText) {
  // A negative type becomes a huge unsigned number and also gets the default text. A type from 0
  // to 24 that no entry carries gives an empty name, not the default.
  if ((unsigned)type > 24u) return defaultText;
  return GetPeriodName(type);
}
