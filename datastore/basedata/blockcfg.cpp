// CBlockCfgData: incon.dat's classifications, the index, ADR, US-sector, index-statistics and
// new-issue files of hq_cache\, hqrule.dat, the block names, bond valuations, outside signals and
// the signal and extended-data series caches.
#include "datastore/basedata/blockcfg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "datastore/basedata/textlines.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storefile.h"
#include "datastore/storenotify.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/profile.h"

// Reads pipe-separated text files into vectors of fixed-size records and answers lookups over them
// by position, code, name or number. LoadCategoryFiles drives the main load: once incon.dat opens,
// the classification, index and new-issue lists are rebuilt, while the bond valuations wait for
// the first FindCsiBond. Fund sections, rules and block names have loaders that the caller runs
// separately. Lookups hand out pointers into the vectors, so a reload ends their use. Signals and
// the two series caches are instead read on demand under m_Lock, and FreeSignalData and
// FreeExtData make the next request read the files again.
CBlockCfgData* g_pBlockCfgData = nullptr;

namespace {

// The limit handed to ReadTextLines. Buffers meant for a whole line are declared kLine + 1, which
// leaves room for the terminating zero.
constexpr size_t kLine = 255;
// The debug notices of the next trading day's new issues stay as long as the delisting one.
constexpr int kNewIssueNoticeSeconds = 20;
// The position in this array is the section number: FundSectionOf returns it, LoadFundSections
// puts it in the key of m_FundClasses and FindNamedEntry searches with it. The loops over the
// array count to 4, so another name needs them changed too.
const char* const kFundSections[4] = {"FUND_LB", "FUND_TZLB", "FUND_TZStyle", "FUND_Company"};
// The classification sections of incon.dat besides the fund ones.
const char* const kListSections[] = {"ZJHHY", "QelNHY", "SWHY", "HKHY", "MGHY"};

// Filled by LoadHkUsBlocks and read through the free functions that follow it. They belong to the
// process and not to a CBlockCfgData object, so a second object finds them already loaded.
std::vector<std::string> g_HkBlocks, g_UsBlocks;

// Cuts field n out of a line into its single buffer. The next call overwrites that buffer, so a
// result has to be converted or copied before the same object is called again.
struct Field {
  char buf[kLine + 1];
  const char* operator()(const std::string& line, int n, const char* sep = "|") {
    return TextField(line.c_str(), n, sep, buf, sizeof buf);
  }
};

bool BeginsNoCase(const char* text, const char* prefix) {
  return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// The fund section (0 to 3) a header line opens, -1 for any other line.
int FundSectionOf(const std::string& line) {
  if (line.empty() || line[0] != '#') return -1;
  for (int i = 0; i < 4; ++i)
    if (BeginsNoCase(line.c_str() + 1, kFundSections[i])) return i;
  return -1;
}

// A header of any section of incon.dat.
bool IsSectionHeader(const std::string& line) {
  // The list sections matter to LoadFundSections as well: a header such as #SWHY has to end an
  // open fund section, or the lines after it would be stored as fund entries.
  if (FundSectionOf(line) >= 0) return true;
  if (line.empty() || line[0] != '#') return false;
  for (const char* name : kListSections)
    if (BeginsNoCase(line.c_str() + 1, name)) return true;
  return false;
}

CategoryEntry MakeEntry(const char* code, const char* name, BYTE level, BYTE listed) {
  CategoryEntry e;
  // Zeroing leaves lNumber and lPosition at 0; the caller sets the position, and the number where
  // the kind has one.
  std::memset(&e, 0, sizeof e);
  e.nLevel = level;
  e.bListed = listed;
  CopyText(e.Code, code);
  CopyText(e.Name, name);
  return e;
}

// Calls fn(code, name) for each entry line of the incon.dat section: the lines after "#name"
// (case-insensitive prefix) up to the next line that begins with "#".
template <class Fn>
void ForEachEntry(const std::vector<std::string>& lines, const char* section, Fn fn) {
  bool open = false;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '#') {
      // The first "#" line after the matching header ends the walk, so a second section of the
      // same name further down is not read.
      if (open) return;
      open = BeginsNoCase(line.c_str() + 1, section);
      continue;
    }
    if (!open) continue;
    char code[10], name[kLine + 1];
    TextField(line.c_str(), 1, "|", code, sizeof code);
    TextField(line.c_str(), 2, "|", name, sizeof name);
    // Trimmed before the copy into 50 bytes, so that blanks around the name do not use up its
    // room.
    AllTrimEx(name);
    char shortName[50];
    CopyText(shortName, name);
    fn(code, shortName);
  }
}

// The numeric code of a securities-regulator industry: (first character - 55) then the rest.
LONG RegulatorNumber(const char* code) {
  if (!code[0]) return 0;
  char text[32];
  // The letter turns into digits: for C13, 'C' is 67, 67 - 55 = 12, and the text "1213" gives
  // 1213. A code that begins with a digit from 0 to 6 gives a negative number, which LoadIncon
  // drops by its test for number <= 0.
  std::snprintf(text, sizeof text, "%d%s", static_cast<unsigned char>(code[0]) - 55, code + 1);
  return std::atol(text);
}

int SwLevel(const char* code) {
  // Trailing zeros give the level: 110000 is level 1, 110100 level 2 and 110101 level 3. The test
  // for four zeros has to come first, because a level 1 code also passes the test for two. A code
  // shorter than six characters counts as level 3.
  if (std::strlen(code) >= 6 && std::strncmp(code + 2, "0000", 4) == 0) return 1;
  if (std::strlen(code) >= 6 && std::strncmp(code + 4, "00", 2) == 0) return 2;
  return 3;
}

bool HasDomesticMarkets() { return !(g_HKVersion || g_QHVersion || g_DZVersion); }

// Works on a local copy because AllTrim changes its argument, and trims before the cut to width so
// that leading blanks do not push text out of the field.
void TrimmedCopy(char* dst, size_t width, const char* src) {
  char text[kLine + 1];
  CopyText(text, src);
  CopyText(dst, width, AllTrim(text));
}

}  // namespace

CBlockCfgData::CBlockCfgData() = default;

CBlockCfgData::~CBlockCfgData() {
  // Both calls take m_Lock, which still exists here because members are destroyed after the
  // destructor body.
  FreeSignalData();
  FreeExtData();
}

// ---- Loading ------------------------------------------------------------------------------------

void CBlockCfgData::LoadIncon() {
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%sincon.dat", g_ProgramDir);
  std::vector<std::string> lines;
  // Returning before the first clear keeps the lists of the previous load when incon.dat cannot be
  // read.
  if (!ReadTextLines(path, kLine, lines)) return;
  bool level3 = UserSettings.UseQelL3HY != 0;

  std::vector<CategoryEntry>& k0 = m_Kinds[0];
  k0.clear();
  m_ByNumber.clear();
  ForEachEntry(lines, "ZJHHY", [&](const char* code, const char* name) {
    LONG number = RegulatorNumber(code);
    if (number <= 0) return;
    size_t len = std::strlen(code);
    // The level comes from the code length: one or two characters give 1, three give 2, five give
    // 3, other lengths 0. The code "C" alone is an exception and gets 0.
    BYTE level = len == 1 ? (std::strcmp(code, "C") == 0 ? 0 : 1)
                 : len == 2 ? 1 : len == 3 ? 2 : len == 5 ? 3 : 0;
    BYTE listed = (len == 3 || code[0] == 'M') ? 1 : 0;
    CategoryEntry e = MakeEntry(code, name, level, listed);
    e.lNumber = number;
    e.lPosition = static_cast<LONG>(k0.size());
    k0.push_back(e);
    // FindIndexByNumber searches this map, and the position stored with the entry is its place in
    // m_Kinds[0]. When two codes give the same number, both stay in the list but the map holds the
    // later one.
    m_ByNumber[number] = std::make_pair(e, static_cast<int>(e.lPosition));
  });

  m_Kinds[2].clear();
  m_Level23.clear();
  ForEachEntry(lines, "QelNHY", [&](const char* code, const char* name) {
    size_t len = std::strlen(code);
    BYTE level = len == 3 ? 1 : len == 5 ? 2 : len == 7 ? 3 : 0;
    if (!level) return;
    BYTE listed = level == 2 || (level == 3 && level3);
    CategoryEntry e = MakeEntry(code, name, level, listed);
    e.lPosition = static_cast<LONG>(m_Kinds[2].size());
    m_Kinds[2].push_back(e);
    // Collects in file order the candidates for m_Kinds[1]: level 2 entries, and level 3 entries
    // too when UseQelL3HY is on.
    if (level == 2 || (level == 3 && level3)) {
      CategoryEntry w = e;
      w.bListed = 1;
      m_Level23.push_back(w);
    }
  });
  m_Kinds[1].clear();
  for (size_t i = 0; i < m_Level23.size(); ++i) {
    const CategoryEntry& e = m_Level23[i];
    // With level 3 on, a level 2 entry is left out when the entry right after it begins with the
    // same five characters. T0101, T010101, T010102 leaves the last two, at positions 0 and 1,
    // while a T0102 without children stays. This relies on the children directly following their
    // parent in the file.
    if (level3 && e.nLevel == 2 && i + 1 < m_Level23.size() &&
        std::strncmp(m_Level23[i + 1].Code, e.Code, 5) == 0)
      continue;   // replaced by its level-3 children
    CategoryEntry k = e;
    k.lPosition = static_cast<LONG>(m_Kinds[1].size());
    m_Kinds[1].push_back(k);
  }

  m_Kinds[3].clear();
  m_Kinds[4].clear();
  ForEachEntry(lines, "SWHY", [&](const char* code, const char* name) {
    BYTE level = static_cast<BYTE>(SwLevel(code));
    CategoryEntry e = MakeEntry(code, name, level, level == 2);
    e.lPosition = static_cast<LONG>(m_Kinds[4].size());
    m_Kinds[4].push_back(e);
    // A level 2 entry goes into both lists with a position for each. lPosition is rewritten only
    // after the copy for m_Kinds[4] has been stored.
    if (level == 2) {
      e.lPosition = static_cast<LONG>(m_Kinds[3].size());
      m_Kinds[3].push_back(e);
    }
  });

  m_Kinds[5].clear();
  if (g_HasHKMarket > 0)
    ForEachEntry(lines, "HKHY", [&](const char* code, const char* name) {
      // Leaves out codes with 000 as their fourth to sixth characters: 101000 is skipped, 101010
      // is kept.
      if (std::strlen(code) >= 6 && std::strncmp(code + 3, "000", 3) == 0) return;
      CategoryEntry e = MakeEntry(code, name, 2, 0);
      e.lPosition = static_cast<LONG>(m_Kinds[5].size());
      m_Kinds[5].push_back(e);
    });
  m_Kinds[6].clear();
  if (g_HasUSMarket)
    ForEachEntry(lines, "MGHY", [&](const char* code, const char* name) {
      // Also skips codes that do not start with a number, since atol gives 0 for them.
      if (std::atol(code) <= 9) return;
      CategoryEntry e = MakeEntry(code, name, 2, 0);
      e.lPosition = static_cast<LONG>(m_Kinds[6].size());
      m_Kinds[6].push_back(e);
    });
}

void CBlockCfgData::LoadIndexDefs() {
  char path[MAX_PATH * 2];
  std::vector<std::string> lines;
  Field col;
  // Unlike in LoadIncon, each list here is cleared before its file is tried, so a missing file or
  // a market that is switched off leaves that list empty.
  m_IndexDefs.clear();
  MakeHqCachePath(path, sizeof path, "qelzs.cfg");
  if (ReadTextLines(path, kLine, lines)) {
    for (std::string line : lines) {
      char text[kLine + 1];
      CopyText(text, line.c_str());
      line = AllTrim(text);
      IndexDefEntry e;
      std::memset(&e, 0, sizeof e);
      CopyText(e.Name, col(line, 1));
      CopyText(e.Code, col(line, 2));
      e.nKind = static_cast<short>(std::atoi(col(line, 3)));
      e.nValue62 = static_cast<short>(std::atoi(col(line, 4)));
      e.byValue64 = static_cast<BYTE>(std::atoi(col(line, 5)));
      // For kinds 1 and 3 field 6 is a number, which IsIndexMember compares with the industry or
      // region of a security. For the other kinds it is text, trimmed so that the later
      // comparisons do not trip over blanks.
      if (e.nKind == 1 || e.nKind == 3)
        e.lMemberKey = std::atol(col(line, 6));
      else
        TrimmedCopy(e.Member, sizeof e.Member, col(line, 6));
      m_IndexDefs.push_back(e);
    }
  } else if (g_bHas880Code && g_bOnline) {
    AppMessageBox(nullptr, "打开qelzs文件失败!", MB_ICONWARNING);
  }

  m_Adrs.clear();
  MakeHqCachePath(path, sizeof path, "qeladr.cfg");
  if (g_HasHKMarket > 0 && g_HasUSMarket > 0 && ReadTextLines(path, kLine, lines))
    for (const std::string& line : lines) {
      AdrEntry e;
      std::memset(&e, 0, sizeof e);
      CopyText(e.Code, col(line, 2));
      CopyText(e.Key, col(line, 3));
      e.fRatio = static_cast<float>(std::atof(col(line, 4)));
      m_Adrs.push_back(e);
    }

  m_ExtIndexDefs.clear();
  MakeHqCachePath(path, sizeof path, "qeldszs.cfg");
  if (g_UZMarketFlag > 0 && ReadTextLines(path, kLine, lines))
    for (const std::string& line : lines) {
      ExtIndexDefEntry e;
      std::memset(&e, 0, sizeof e);
      CopyText(e.Name, col(line, 1));
      CopyText(e.Code, col(line, 2));
      e.nKind = static_cast<short>(std::atoi(col(line, 3)));
      TrimmedCopy(e.Member, sizeof e.Member, col(line, 6));
      m_ExtIndexDefs.push_back(e);
    }

  m_UsSectors.clear();
  MakeHqCachePath(path, sizeof path, "qelmgag.cfg");
  if (g_UZMarketFlag > 1 && ReadTextLines(path, kLine, lines))
    for (const std::string& line : lines) {
      UsSectorEntry e;
      std::memset(&e, 0, sizeof e);
      CopyText(e.Name, col(line, 1));
      // The first non-empty field of 3, 4 and 5 decides the kind: field 3 gives 2, field 4 gives
      // 4, field 5 gives 5. If 3 is empty and 4 and 5 are both filled, the kind is 4 and field 5
      // is ignored. With none filled the entry is still stored, with kind 0 and no text.
      for (int c : {3, 4, 5}) {
        const char* t = col(line, c);
        if (!*t) continue;
        e.nKind = static_cast<short>(c == 3 ? 2 : c == 4 ? 4 : 5);
        TrimmedCopy(e.Text, sizeof e.Text, t);
        break;
      }
      m_UsSectors.push_back(e);
    }

  m_ImportIndices.clear();
  MakeHqCachePath(path, sizeof path, "importzs.cfg");
  if (ReadTextLines(path, kLine, lines))
    for (const std::string& line : lines) {
      ImportIndexEntry e;
      std::memset(&e, 0, sizeof e);
      CopyText(e.Code, col(line, 1));
      e.lValue[0] = std::atol(col(line, 2));
      e.lValue[1] = std::atol(col(line, 3));
      for (int i = 0; i < 5; ++i) e.fValue[i] = static_cast<float>(std::atof(col(line, 4 + i)));
      m_ImportIndices.push_back(e);
    }
}

void CBlockCfgData::LoadNewIssues() {
  m_NewIssues.clear();
  // Reset before the file is read, so that a missing file leaves zeros and not the counts of an
  // earlier day.
  m_nSubscribeToday = m_nResultToday = m_nListToday = 0;
  LONG t = g_lCodeTableDate;
  LONG next = g_DebugMode ? GetForwardDate(t, 1) : 0;
  int nextSubscribe = 0, nextList = 0;
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, "xgsg.cfg");
  std::vector<std::string> lines;
  if (!ReadTextLines(path, kLine, lines)) return;
  Field col;
  for (const std::string& line : lines) {
    NewIssueEntry e;
    std::memset(&e, 0, sizeof e);
    e.nMarket = static_cast<short>(std::atoi(col(line, 1)));
    CopyText(e.Code, col(line, 2));
    e.lSubscribeDate = std::atol(col(line, 3));
    // Fields 4 to 7 fill fValue[0] to fValue[3]. Field 8 is not read; the listing date follows in
    // field 9.
    for (int i = 0; i < 4; ++i) e.fValue[i] = static_cast<float>(std::atof(col(line, 4 + i)));
    e.lListDate = std::atol(col(line, 9));
    e.fValue10 = static_cast<float>(std::atof(col(line, 10)));
    e.lSubscribeCode = std::atol(col(line, 11));
    e.fValue12 = static_cast<float>(std::atof(col(line, 12)));
    e.lResultDate = std::atol(col(line, 13));
    e.fValue14 = static_cast<float>(std::atof(col(line, 14)));
    m_NewIssues.push_back(e);
    // A row with a subscription date but no subscription code, or with a first figure not above
    // 0.0001, stays in the list without raising the subscription counts.
    bool subscribes = e.lSubscribeCode > 0 && e.fValue[0] > 0.0001f;
    if (subscribes && e.lSubscribeDate == t) ++m_nSubscribeToday;
    if (e.lListDate == t) ++m_nListToday;
    if (e.lResultDate == t) ++m_nResultToday;
    // Outside debug mode next is 0, which would match a row whose date is 0, so these two counts
    // are kept to debug mode.
    if (g_DebugMode) {
      if (subscribes && e.lSubscribeDate == next) ++nextSubscribe;
      if (e.lListDate == next) ++nextList;
    }
  }
  if (g_DebugMode) {
    char text[128];
    if (nextSubscribe) {
      std::snprintf(text, sizeof text, "调试信息:下交易日将有%d只新股申购,请核实!", nextSubscribe);
      StoreNotice(text, kNewIssueNoticeSeconds);
    }
    if (nextList) {
      std::snprintf(text, sizeof text, "调试信息:下交易日将有%d只上市,请核实!", nextList);
      StoreNotice(text, kNewIssueNoticeSeconds);
    }
  }
}

void CBlockCfgData::LoadTipInfo() {
  // The tips are written into the records of the data store and not into this object, so the store
  // has to exist and hold its securities before this runs.
  if (!UserSettings.IsTokenShow[15] || !g_pHqDataMgr) return;
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, "tipinfo.dat");
  std::vector<std::string> lines;
  if (!ReadTextLines(path, kLine, lines)) return;
  Field col;
  for (const std::string& line : lines) {
    short market = static_cast<short>(std::atoi(col(line, 1)));
    if (market != 0 && market != 1) continue;
    const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(col(line, 2), market);
    StockStatInfo* stat = s ? g_pHqDataMgr->GetStatInfoInMarket(market, s->nRow) : nullptr;
    if (!stat) continue;
    StatTipInfo tip;
    tip.lValue3 = std::atol(col(line, 3));
    tip.fValue4 = static_cast<float>(std::atof(col(line, 4)));
    for (int i = 0; i < 4; ++i) tip.lDate[i] = std::atol(col(line, 5 + i));
    tip.lValue9 = std::atol(col(line, 9));
    tip.fValue10 = static_cast<float>(std::atof(col(line, 10)));
    // The tip is kept as raw bytes in the Reserved area, so StatTipInfo must fit there and stay
    // plain data. When two lines name the same security, the later one replaces the earlier.
    std::memcpy(stat->Reserved, &tip, sizeof tip);
  }
}

void CBlockCfgData::LoadHkNewIssues() {
  m_nHkSubscribeOpen = m_nHkListToday = 0;
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, "hkxgsg.cfg");
  std::vector<std::string> lines;
  if (!ReadTextLines(path, kLine, lines)) return;
  // The counts go by GetTodayDate, whereas LoadNewIssues goes by g_lCodeTableDate.
  LONG d = GetTodayDate();
  Field col;
  for (const std::string& line : lines) {
    LONG start = std::atol(col(line, 4)), end = std::atol(col(line, 5));
    LONG list = std::atol(col(line, 6));
    // Without an end date the subscription lasts for the start day alone; with both dates the
    // first and last day count too. A start two days ago counts today if the end is tomorrow, but
    // not if the end is 0.
    if ((end == 0 && start == d) || (start > 0 && end > 0 && start <= d && d <= end))
      ++m_nHkSubscribeOpen;
    if (list == d) ++m_nHkListToday;
  }
}

void CBlockCfgData::LoadCategoryFiles() {
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%sincon.dat", g_ProgramDir);
  // Opened just to see that it is there. Without incon.dat nothing is reloaded, so the index and
  // new-issue lists also stay as they were.
  if (FILE* f = StoreFileOpen(path, "rb"))
    std::fclose(f);
  else
    return;
  LoadIncon();
  LoadIndexDefs();
  if (HasDomesticMarkets()) {
    LoadNewIssues();
    LoadTipInfo();
  }
  if (g_HKVersion) LoadHkNewIssues();
  // FindCsiBond reads the valuations at its next call, so each reload of the category files also
  // renews them, at no cost if nobody asks.
  m_bCsiBondPending = true;
}

void CBlockCfgData::LoadFundSections() {
  m_FundClasses.clear();
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%sincon.dat", g_ProgramDir);
  std::vector<std::string> lines;
  if (!ReadTextLines(path, kLine, lines)) return;
  // "##" closes a section; so does the next section's header, for a file that leaves the "##"
  // out. Any other line of an open section, "#" lines included, is an entry.
  int open = -1;
  for (const std::string& line : lines) {
    // While no section is open, each line is tried as a header. Inside one, a fund header switches
    // straight to the new section, and a list header such as #HKHY gives -1 and closes it.
    if (open < 0 || IsSectionHeader(line)) {
      open = FundSectionOf(line);
      continue;
    }
    if (line.compare(0, 2, "##") == 0) {
      open = -1;
      continue;
    }
    FundClassEntry e;
    std::memset(&e, 0, sizeof e);
    TextField(line.c_str(), 1, "|", e.Key, sizeof e.Key);
    char name[kLine + 1];
    TextField(line.c_str(), 2, "|", name, sizeof name);
    CopyText(e.Name, AllTrimEx(name));
    // emplace leaves an existing key alone, so the first of two lines with the same key in a
    // section counts. The section number in the key lets different sections use the same key.
    m_FundClasses.emplace(std::make_pair(open, std::string(e.Key)), e);
  }
}

void CBlockCfgData::LoadRules() {
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, "hqrule.dat");
  char text[64];
  // Fractions are fetched as text and converted, since GetPrivateProfileInt returns whole numbers.
  // A missing file or key gives the default, here 0.10.
  GetPrivateProfileString("RULE", "CYBZDRatio", "0.10", text, sizeof text, path);
  m_fCYBZDRatio = static_cast<float>(std::atof(text));
  m_nSHGZ_XS3 = static_cast<int>(GetPrivateProfileInt("RULE", "SHGZ_XS3", 0, path));
  GetPrivateProfileString("RULE", "SHGTDayMax", "130.0", text, sizeof text, path);
  m_fSHGTDayMax = static_cast<float>(std::atof(text));
}

void CBlockCfgData::LoadHkUsBlocks() {
  auto load = [](const char* name, std::vector<std::string>& out) {
    char path[MAX_PATH * 2];
    MakeHqCachePath(path, sizeof path, name);
    std::vector<std::string> lines;
    if (!ReadTextLines(path, kLine, lines)) return;
    for (const std::string& line : lines) {
      // Just the section headers are wanted: the text after "#" is the block name, and the lines
      // between headers are skipped.
      if (line.empty() || line[0] != '#') continue;
      char block[kBlockNameSize];
      CopyText(block, line.c_str() + 1);
      out.emplace_back(block);
    }
  };
  // A list that already has names is not read again, so later changes to the file do not show
  // while the program runs. A list that came out empty is tried again at the next call.
  if (g_HasHKMarket > 0 && g_HkBlocks.empty()) load("hkblock.dat", g_HkBlocks);
  if (g_HasUSMarket && g_UsBlocks.empty()) load("mgblock.dat", g_UsBlocks);
}

int GetHkBlockCount() { return static_cast<int>(g_HkBlocks.size()); }
const char* GetHkBlockName(int i) {
  return i >= 0 && i < GetHkBlockCount() ? g_HkBlocks[static_cast<size_t>(i)].c_str() : "";
}
int FindHkBlockName(const char* name) {
  for (int i = 0; name && i < GetHkBlockCount(); ++i)
    if (g_HkBlocks[static_cast<size_t>(i)] == name) return i;
  return -1;
}
int GetUsBlockCount() { return static_cast<int>(g_UsBlocks.size()); }
const char* GetUsBlockName(int i) {
  return i >= 0 && i < GetUsBlockCount() ? g_UsBlocks[static_cast<size_t>(i)].c_str() : "";
}

// ---- Classification lookups ---------------------------------------------------------------------

int CBlockCfgData::GetCount(int kind) const {
  return kind >= 0 && kind < kCategoryKinds ? static_cast<int>(m_Kinds[kind].size()) : 0;
}

const CategoryEntry* CBlockCfgData::GetEntry(int kind, int index) const {
  // GetCount returns 0 for a kind out of range, so this one test also rejects a bad kind before
  // m_Kinds is indexed.
  if (index < 0 || index >= GetCount(kind)) return nullptr;
  return &m_Kinds[kind][static_cast<size_t>(index)];
}

BYTE CBlockCfgData::GetEntryLevel(int kind, int index) const {
  const CategoryEntry* e = GetEntry(kind, index);
  return e ? e->nLevel : 0;
}

BYTE CBlockCfgData::GetEntryFlag(int kind, int index) const {
  const CategoryEntry* e = GetEntry(kind, index);
  return e ? e->bListed : 0;
}

const char* CBlockCfgData::GetName(int kind, int index) const {
  const CategoryEntry* e = GetEntry(kind, index);
  return e ? e->Name : "空";
}

const char* CBlockCfgData::GetCode(int kind, int index) const {
  // Kind 0 gives an empty string although its entries do have codes. A missing entry gives the
  // same, while GetName answers "空" for it.
  if (kind < 1) return "";
  const CategoryEntry* e = GetEntry(kind, index);
  return e ? e->Code : "";
}

BOOL CBlockCfgData::IsCodeInEntry(int kind, const char* code, int index) const {
  // A kind out of range does not filter and lets every code through, whereas a missing entry or a
  // null code gives FALSE.
  if (kind < 0 || kind >= kCategoryKinds) return TRUE;
  const CategoryEntry* e = GetEntry(kind, index);
  if (!e || !code) return FALSE;
  size_t n;
  // n is how many leading characters must agree. For kind 4 it follows the level, so that the
  // zeros at the end of a parent code are ignored: the level 2 entry 110100 compares 1101 and so
  // contains 110103. Kinds 0 to 2 compare the whole entry code, so T01 contains T010203.
  switch (kind) {
    case 0: case 1: case 2: n = std::strlen(e->Code); break;
    case 3: n = 4; break;
    case 4: n = e->nLevel == 1 ? 2 : e->nLevel == 2 ? 4 : 6; break;
    case 5: n = 6; break;
    default: n = 2; break;
  }
  return std::strncmp(code, e->Code, n) == 0;
}

namespace {
// The first four digits of (int)(number + 0.503).
LONG FirstFourDigits(float number) {
  char text[32];
  // Adding 0.503 before the cast rounds a float that lies slightly under its whole number:
  // 1212.9999 becomes 1213. Longer numbers are then cut, 121310 to 1213, while 12 stays 12.
  std::snprintf(text, sizeof text, "%d", static_cast<int>(number + 0.503));
  if (std::strlen(text) > 4) text[4] = 0;
  return std::atol(text);
}
}  // namespace

int CBlockCfgData::FindIndexByNumber(float number) const {
  // Because of the cut to four digits, a five-character code is found through its three-character
  // parent: C1310 has the number 121310, is searched as 1213 and gives the entry of C13. Without
  // an entry for 1213 the answer is -1.
  auto it = m_ByNumber.find(FirstFourDigits(number));
  if (it == m_ByNumber.end()) return -1;
  int pos = it->second.second;
  if (pos < 0 || pos >= GetCount(0) || it->second.first.lNumber <= 0) return -1;
  return pos;
}

const char* CBlockCfgData::FindNameByNumber(float number) const {
  int pos = FindIndexByNumber(number);
  return pos < 0 ? nullptr : m_Kinds[0][static_cast<size_t>(pos)].Name;
}

BOOL CBlockCfgData::IsEntryOfNumber(float number, int index) const {
  const CategoryEntry* e = GetEntry(0, index);
  if (!e) return FALSE;
  char digits[32], prefix[32];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(number + 0.503));
  std::snprintf(prefix, sizeof prefix, "%d", static_cast<int>(e->lNumber));
  // Compares decimal digits as a prefix, without the cut to four: an entry numbered 12 contains
  // 1213 and 121310, and an entry numbered 121310 contains just numbers that begin with all six
  // digits.
  return std::strncmp(digits, prefix, std::strlen(prefix)) == 0;
}

namespace {
// A linear search that ignores letter case and returns the first match, or -1 for a null code or
// no match.
int FindByCode(const std::vector<CategoryEntry>& list, const char* code) {
  if (!code) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (strcasecmp(list[i].Code, code) == 0) return static_cast<int>(i);
  return -1;
}
}  // namespace

// The index refers to kind 2, the full list. It must not be used with kind 1, which leaves entries
// out and numbers its own positions.
int CBlockCfgData::FindIndexByCode2(const char* code) const { return FindByCode(m_Kinds[2], code); }
int CBlockCfgData::FindIndexByCode4(const char* code) const { return FindByCode(m_Kinds[4], code); }
const char* CBlockCfgData::FindNameByCode2(const char* code) const {
  int i = FindIndexByCode2(code);
  return i < 0 ? "" : m_Kinds[2][static_cast<size_t>(i)].Name;
}
const char* CBlockCfgData::FindNameByCode4(const char* code) const {
  int i = FindIndexByCode4(code);
  return i < 0 ? "" : m_Kinds[4][static_cast<size_t>(i)].Name;
}
const char* CBlockCfgData::FindHkIndustryName(const char* code) const {
  int i = FindByCode(m_Kinds[5], code);
  return i < 0 ? "" : m_Kinds[5][static_cast<size_t>(i)].Name;
}
const char* CBlockCfgData::FindUsIndustryName(const char* code) const {
  int i = FindByCode(m_Kinds[6], code);
  return i < 0 ? "" : m_Kinds[6][static_cast<size_t>(i)].Name;
}

int CBlockCfgData::CountSwLevel2(const char* code) const {
  if (!code) return 0;
  int n = 0;
  // Counts the level 2 entries that share the first two characters, so 110000 counts 110100 and
  // 110200. The full list of kind 4 is used because it holds all levels.
  for (const CategoryEntry& e : m_Kinds[4])
    if (e.nLevel == 2 && strncasecmp(e.Code, code, 2) == 0) ++n;
  return n;
}

int CBlockCfgData::CountSwLevel3(const char* code) const {
  if (!code) return 0;
  int n = 0;
  for (const CategoryEntry& e : m_Kinds[4])
    if (e.nLevel == 3 && strncasecmp(e.Code, code, 4) == 0) ++n;
  return n;
}

BOOL CBlockCfgData::FindNamedEntry(const char* section, const char* key, char* outName,
                                   size_t size) const {
  if (!section || !key) return FALSE;
  int number = -1;
  // The section text needs only to begin with one of the four names, letter case ignored, while
  // the key must match exactly. outName is optional, so a caller can merely ask whether the key
  // exists.
  for (int i = 0; i < 4 && number < 0; ++i)
    if (BeginsNoCase(section, kFundSections[i])) number = i;
  if (number < 0) return FALSE;
  auto it = m_FundClasses.find(std::make_pair(number, std::string(key)));
  if (it == m_FundClasses.end()) return FALSE;
  if (outName && size) CopyText(outName, size, it->second.Name);
  return TRUE;
}

// ---- Other lookups ------------------------------------------------------------------------------

const IndexDefEntry* CBlockCfgData::FindIndexDefByCode(const char* code) const {
  if (!code) return nullptr;
  for (const IndexDefEntry& e : m_IndexDefs)
    if (std::strcmp(e.Code, code) == 0) return &e;
  return nullptr;
}

const IndexDefEntry* CBlockCfgData::FindIndexDefByName(int kind, const char* name) const {
  if (!name) return nullptr;
  for (const IndexDefEntry& e : m_IndexDefs)
    if (e.nKind == kind && std::strcmp(e.Name, name) == 0) return &e;
  return nullptr;
}

const ExtIndexDefEntry* CBlockCfgData::FindExtIndexDef(int kind, const char* text) const {
  if (!text) return nullptr;
  // Both names are compared from behind their first dash, or whole if they have none, so "A-Tech"
  // finds an entry named "B-Tech" or "Tech" of the same kind.
  auto afterDash = [](const char* t) {
    const char* dash = std::strchr(t, '-');
    return dash ? dash + 1 : t;
  };
  const char* want = afterDash(text);
  for (const ExtIndexDefEntry& e : m_ExtIndexDefs)
    if (e.nKind == kind && std::strcmp(afterDash(e.Name), want) == 0) return &e;
  return nullptr;
}

const UsSectorEntry* CBlockCfgData::GetUsSector(int i) const {
  return i >= 0 && i < GetUsSectorCount() ? &m_UsSectors[static_cast<size_t>(i)] : nullptr;
}

const UsSectorEntry* CBlockCfgData::FindUsSector(const char* name) const {
  if (!name) return nullptr;
  for (const UsSectorEntry& e : m_UsSectors)
    if (std::strcmp(e.Name, name) == 0) return &e;
  return nullptr;
}

const AdrEntry* CBlockCfgData::GetAdr(int i) const {
  return i >= 0 && i < GetAdrCount() ? &m_Adrs[static_cast<size_t>(i)] : nullptr;
}

float CBlockCfgData::GetAdrRatio(const char* key) const {
  if (key)
    for (const AdrEntry& e : m_Adrs)
      if (std::strcmp(e.Key, key) == 0) return e.fRatio;
  // A null or unknown key gives a ratio of one to one, so callers cannot tell from the result that
  // no entry exists.
  return 1.0f;
}

const char* CBlockCfgData::GetIndexDefKindName(const IndexDefEntry* def) {
  if (!def) return "";
  switch (def->nKind) {
    case 1: return "Qel老行业";
    // A member code of seven characters is one that LoadIncon puts at level 3 of the QelNHY
    // section, hence the name for the finer industry.
    case 2: return std::strlen(def->Member) == 7 ? "Qel细分行业" : "Qel行业";
    case 3: return "地区";
    case 4: return "概念";
    case 5: return "风格";
    case 8: return "申万行业";
    default: return "";
  }
}

const char* CBlockCfgData::GetIndexKindName(const char* indexCode) const {
  if (!indexCode) return "";
  // Tested before the table, so an index whose code begins with 8800 gets this name even without
  // an entry in m_IndexDefs.
  if (std::strncmp(indexCode, "8800", 4) == 0) return "统计指数";
  return GetIndexDefKindName(FindIndexDefByCode(indexCode));
}

const ImportIndexEntry* CBlockCfgData::FindImportIndex(const char* code) const {
  if (!code) return nullptr;
  for (const ImportIndexEntry& e : m_ImportIndices)
    if (std::strcmp(e.Code, code) == 0) return &e;
  return nullptr;
}

void CBlockCfgData::LoadCsiBonds() {
  m_CsiBonds.clear();
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, "csibond.txt");
  std::vector<std::string> lines;
  if (!ReadTextLines(path, kLine, lines)) return;
  Field col;
  for (std::string line : lines) {
    char text[kLine + 1];
    CopyText(text, line.c_str());
    line = AllTrim(text);
    CsiBondEntry e;
    std::memset(&e, 0, sizeof e);
    e.lDate = std::atol(col(line, 1));
    // Valuations more than 10 days behind the code table date are dropped: 10 days old is kept, 11
    // is not.
    if (SubLongTime(g_lCodeTableDate, e.lDate) > 10) continue;
    CopyText(e.ShCode, col(line, 2));
    CopyText(e.SzCode, col(line, 3));
    for (int i = 0; i < 5; ++i) e.fValue[i] = static_cast<float>(std::atof(col(line, 4 + i)));
    e.fValue9 = static_cast<float>(std::atof(col(line, 9)));
    m_CsiBonds.push_back(e);
  }
}

const CsiBondEntry* CBlockCfgData::FindCsiBond(int market, const char* code) {
  if (m_bCsiBondPending) {
    LoadCsiBonds();
    // Cleared even if the file was missing, so that failed reads are not repeated at each lookup.
    // The next LoadCategoryFiles sets it again.
    m_bCsiBondPending = false;
  }
  if (!code || (market != 0 && market != 1)) return nullptr;
  for (const CsiBondEntry& e : m_CsiBonds)
    if (std::strcmp(market == 1 ? e.ShCode : e.SzCode, code) == 0) return &e;
  return nullptr;
}

const NewIssueEntry* CBlockCfgData::GetNewIssue(int i) const {
  return i >= 0 && i < GetNewIssueCount() ? &m_NewIssues[static_cast<size_t>(i)] : nullptr;
}

const NewIssueEntry* CBlockCfgData::FindNewIssue(int market, const StockInfo* info) const {
  if (!info) return nullptr;
  // A security matches by its own code or when its numeric code is the subscription code of the
  // issue, but in both cases the market has to agree. The first match is returned.
  for (const NewIssueEntry& e : m_NewIssues)
    if (e.nMarket == market &&
        (std::strcmp(e.Code, info->Code) == 0 || e.lSubscribeCode == info->nCode))
      return &e;
  return nullptr;
}

const NewIssueEntry* CBlockCfgData::FindNewIssueByIndex(int index) const {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  return s ? FindNewIssue(s->nMarket, s) : nullptr;
}

// ---- Signals and series (under the lock) --------------------------------------------------------

void CBlockCfgData::LoadSignalLists() {
  // Runs under m_Lock, which FindExternSignal holds when it calls this.
  m_SysSignals.clear();
  m_UserSignals.clear();
  char path[MAX_PATH * 2];
  Field col;
  for (int user = 0; user < 2; ++user) {
    std::snprintf(path, sizeof path, "%ssignals\\%s", g_UserDir,
                  user ? "extern_user.txt" : "extern_sys.txt");
    std::vector<std::string> lines;
    if (!ReadTextLines(path, kLine, lines)) continue;
    for (std::string line : lines) {
      char text[kLine + 1];
      CopyText(text, line.c_str());
      line = AllTrim(text);
      ExternSignalEntry e;
      std::memset(&e, 0, sizeof e);
      e.nMarket = static_cast<BYTE>(std::atoi(col(line, 1)));
      CopyText(e.Code, col(line, 2));
      e.lDate = std::atol(col(line, 3));
      CopyText(e.Text, col(line, 4));
      e.fValue = static_cast<float>(std::atof(col(line, 5)));
      (user ? m_UserSignals : m_SysSignals).push_back(e);
    }
  }
  // Set even when a file was missing, so the lists are not read again until FreeSignalData clears
  // the flag.
  m_bSignalsLoaded = true;
}

BOOL CBlockCfgData::FindExternSignal(const StockInfo* info, BOOL bSystem, LONG date, DWORD* value,
                                     char* text, size_t textSize) {
  if (!info) return FALSE;
  CSingleLock lock(&m_Lock, TRUE);
  if (!m_bSignalsLoaded) LoadSignalLists();
  for (const ExternSignalEntry& e : bSystem ? m_SysSignals : m_UserSignals) {
    if (e.nMarket != info->nMarket || e.lDate != date || std::strcmp(e.Code, info->Code)) continue;
    // Copies the four bytes of the float unchanged and does not convert the number: 1.0 arrives as
    // 0x3F800000, and the caller has to read the DWORD back as a float.
    if (value) std::memcpy(value, &e.fValue, 4);
    if (text && textSize) {
      char t[sizeof e.Text];
      std::memcpy(t, e.Text, sizeof t);
      CopyText(text, textSize, AllTrim(t));
    }
    return TRUE;
  }
  return FALSE;
}

// Finds the cached series of a security or picks a slot for it; the caller must hold m_Lock. An
// empty slot tells the caller to read the file. The caller writes the key only after data has
// arrived, so a failed read leaves no entry and the next request tries again.
CBlockCfgData::SeriesSlot* CBlockCfgData::TakeSlot(SeriesSlot* slots, const StockInfo* info,
                                                   int series) {
  SeriesSlot* match = nullptr;
  for (int i = 0; i < kSeriesSlots && !match; ++i)
    if (slots[i].lSeries == series && slots[i].nMarket == info->nMarket &&
        std::strcmp(slots[i].Code, info->Code) == 0)
      match = &slots[i];
  if (match && !match->data.empty()) {
    match->lastUse = ++m_nSlotUses;
    return match;
  }
  if (!match) {
    // Gives up the slot used longest ago: with lastUse values 7, 3 and 9 it is the second one.
    // m_nSlotUses grows with every hit and every successful fill, so a smaller value means an
    // older use.
    match = &slots[0];
    for (int i = 1; i < kSeriesSlots; ++i)
      if (slots[i].lastUse < match->lastUse) match = &slots[i];
  }
  *match = SeriesSlot();
  return match;   // to be read
}

// Writes up to maxCount records of 32 bytes each to out and returns how many, so out must hold
// maxCount * 32 bytes. The dates from and to are both included. The whole series is cached, so
// another date range for the same security needs no file access.
int CBlockCfgData::GetSignalSeries(const StockInfo* info, int series, LONG from, LONG to, BYTE* out,
                                   int maxCount) {
  if (!info || !out || maxCount <= 0) return 0;
  CSingleLock lock(&m_Lock, TRUE);
  SeriesSlot* slot = TakeSlot(m_Signals, info, series);
  if (slot->data.empty()) {
    char path[MAX_PATH * 2];
    std::snprintf(path, sizeof path, "%ssignals\\signals_user_%d\\%d_%s.dat", g_UserDir, series,
                  info->nMarket, info->Code);
    if (FILE* f = StoreFileOpen(path, "rb")) {
      long long len = qel_filelength(f);
      // The file is a row of 8-byte records, a date and a four-byte value, each two elements of
      // data. A 24-byte file gives 6 elements for 3 records; one of 25 bytes is not read.
      if (len > 7 && len % 8 == 0) {
        try {
          slot->data.resize(static_cast<size_t>(len / 4));
          size_t got = std::fread(slot->data.data(), 8, static_cast<size_t>(len / 8), f);
          // After a short read only the complete records stay, so no zero-filled elements pass for
          // data.
          slot->data.resize(got * 2);
        } catch (const std::bad_alloc&) {
          slot->data.clear();
        }
      }
      std::fclose(f);
    }
    if (!slot->data.empty()) {
      slot->lSeries = series;
      slot->nMarket = info->nMarket;
      CopyText(slot->Code, info->Code);
      slot->lastUse = ++m_nSlotUses;
    }
  }
  int n = 0;
  for (size_t i = 0; i + 1 < slot->data.size() && n < maxCount; i += 2) {
    LONG date = slot->data[i];
    if (date < from || date > to) continue;
    BYTE* rec = out + static_cast<size_t>(n++) * 32;
    // The file supplies the first 8 bytes of a record; the other 24 are zeroed so that the caller
    // sees no leftover memory.
    std::memset(rec, 0, 32);
    std::memcpy(rec, &slot->data[i], 8);
  }
  return n;
}

// Two files work together: the index lists market, code and record count per security, and the
// data file holds the records in the same order. Each result takes three LONG values, so out must
// hold maxCount * 3 of them.
int CBlockCfgData::GetExtDataSeries(const StockInfo* info, int series, LONG from, LONG to,
                                    LONG* out, int maxCount) {
  if (!info || !out || maxCount <= 0) return 0;
  CSingleLock lock(&m_Lock, TRUE);
  SeriesSlot* slot = TakeSlot(m_ExtData, info, series);
  if (slot->data.empty()) {
    char idxPath[MAX_PATH * 2], datPath[MAX_PATH * 2];
    std::snprintf(idxPath, sizeof idxPath, "%sextdata\\extdata_%d.idx", g_UserDir, series);
    std::snprintf(datPath, sizeof datPath, "%sextdata\\extdata_%d.dat", g_UserDir, series);
    FILE* f = StoreFileOpen(idxPath, "rb");
    long long before = 0, count = 0;
    bool found = false;
    if (f) {
      long long len = qel_filelength(f);
      if (len > 0 && len % 29 == 0) {
        BYTE rec[29];
        while (!found && std::fread(rec, 29, 1, f) == 1) {
          short market;
          LONG n;
          // An index record has 29 bytes: 2 for the market, 23 for the code and 4 for the count at
          // offset 25. memcpy is used because the fields are not aligned, and code gets a 24th
          // byte for the terminating zero.
          std::memcpy(&market, rec, 2);
          std::memcpy(&n, rec + 25, 4);
          char code[24];
          std::memcpy(code, rec + 2, 23);
          code[23] = 0;
          if (market == info->nMarket && std::strcmp(code, info->Code) == 0) {
            found = true;
            count = n;
          } else {
            // Sums the counts of the securities ahead of the wanted one. With counts of 100 and 50
            // before it, before is 150 and its data starts at byte 12 * 150 = 1800.
            before += n;
          }
        }
      }
      std::fclose(f);
    }
    FILE* d = found && count > 0 && before >= 0 ? StoreFileOpen(datPath, "rb") : nullptr;
    if (d) {
      long long len = qel_filelength(d);
      long long offset = 12 * before;
      // The whole block must lie inside the data file, or nothing is read: 20 records from byte
      // 1800 need a file of at least 2040 bytes.
      if (offset + 12 * count <= len) {
        try {
          slot->data.resize(static_cast<size_t>(count * 3));
          if (std::fseek(d, static_cast<long>(offset), SEEK_SET) == 0) {
            size_t got = std::fread(slot->data.data(), 12, static_cast<size_t>(count), d);
            slot->data.resize(got * 3);
          } else {
            slot->data.clear();
          }
        } catch (const std::bad_alloc&) {
          slot->data.clear();
        }
      }
      std::fclose(d);
    }
    if (!slot->data.empty()) {
      slot->lSeries = series;
      slot->nMarket = info->nMarket;
      CopyText(slot->Code, info->Code);
      slot->lastUse = ++m_nSlotUses;
    }
  }
  int n = 0;
  for (size_t i = 0; i + 2 < slot->data.size() && n < maxCount; i += 3) {
    LONG date = slot->data[i];
    if (date < from || date > to) continue;
    // n advances inside the call, so each accepted record lands three LONGs after the one before.
    std::memcpy(out + 3 * n++, &slot->data[i], 12);
  }
  return n;
}

void CBlockCfgData::FreeSignalData() {
  CSingleLock lock(&m_Lock, TRUE);
  // The two signal lists keep their contents for now; LoadSignalLists empties them when the next
  // lookup finds the flag cleared.
  m_bSignalsLoaded = false;
  for (SeriesSlot& s : m_Signals) s = SeriesSlot();
}

void CBlockCfgData::FreeExtData() {
  CSingleLock lock(&m_Lock, TRUE);
  for (SeriesSlot& s : m_ExtData) s = SeriesSlot();
}

// ---- Index membership ---------------------------------------------------------------------------

BOOL IsIndexMember(const StockInfo* info, const IndexDefEntry* def) {
  if (!info || !def) return FALSE;
  // Dynamic records are fetched for markets 0 and 1 only. In other markets stat stays null and
  // kinds 2 and 8 answer FALSE.
  const StockStatInfo* stat = g_pHqDataMgr && info->nMarket <= 1
                                  ? g_pHqDataMgr->GetStatInfoInMarket(info->nMarket, info->nRow)
                                  : nullptr;
  switch (def->nKind) {
    case 1: return info->nIndustry == def->lMemberKey;
    // The member code is a prefix, so T0101 covers a security with T010103. An empty code is ruled
    // out first, because a comparison over zero characters would match every security.
    case 2: return stat && def->Member[0] && std::strncmp(stat->HyCode, def->Member, std::strlen(def->Member)) == 0;
    case 3: return info->nRegion == def->lMemberKey;
    case 4: case 5: {
      // The concept (4) or style (5) sector named by the member code.
      char name[sizeof def->Member + 1] = {};
      // The extra zero byte in name ends the text even when the member code fills its whole field.
      std::memcpy(name, def->Member, sizeof def->Member);
      return g_pHqDataMgr && IsServerSectorMember(def->nKind == 4 ? 0 : 1, name,
                                                  g_pHqDataMgr->GetIndexOf(info));
    }
    // Four characters decide, so a member code such as 110100 covers every HyCode2 that begins
    // with 1101. A shorter member code matches nothing.
    case 8: return stat && std::strlen(def->Member) >= 4 && std::strncmp(stat->HyCode2, def->Member, 4) == 0;
    default: return FALSE;
  }
}

BOOL IsIndexMember(const StockInfo* info, const ExtIndexDefEntry* def) {
  if (!info || !def || !g_pHqDataMgr || (def->nKind != 20 && def->nKind != 30)) return FALSE;
  // For these securities nRow is passed as the index into the extended records.
  const ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(info->nRow);
  if (!x) return FALSE;
  char industry[12];
  // Takes the 11 bytes at offset 43 of the extended record as the industry text. The twelfth byte
  // of the buffer ends it, as the field may be filled to its last byte. The offset is tied to the
  // layout of ExtStockInfo and must change with it.
  std::memcpy(industry, reinterpret_cast<const char*>(x) + 43, 11);
  industry[11] = 0;
  return strcasecmp(industry, def->Member) == 0;
}
