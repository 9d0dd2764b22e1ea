// Reading the market folder (market.ini, the code, base-data and ex-rights lists, the texts),
// resolving names of its file folder, and writing the demo market.
#include "quotehost/marketfolder.h"

#include <limits.h>
#include <nettle/md5.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "quotehost/demohistory.h"
#include "quotehost/demosectors.h"
#include "quotehost/extdemohk.h"
#include "quotehost/extdemooptions.h"
#include "quotehost/livesim.h"
#include "quotehost/zipfile.h"

namespace {

using Ini = std::map<std::string, std::map<std::string, std::string>>;

// Only space, tab, CR and LF count as blank, and an all-blank string gives "". Dropping the CR is
// what lets files with CRLF line ends parse, as std::getline leaves it on the line.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Folds A to Z only and ignores the locale, so the bytes of UTF-8 text from 0x80 up pass through
// unchanged.
std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  }
  return s;
}

// Returns false only when the file can't be opened, and *out then keeps its old contents. An empty
// file is a success with an empty string.
bool ReadWhole(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return true;
}

// Sections and keys compare without ASCII case; "#" and ";" start comment lines.
bool ParseIni(const std::string& text, Ini* ini) {
  std::istringstream in(text);
  // Keys that come before the first section header land in the section named "".
  std::string line, section;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      // Text after the closing bracket is ignored, but a header without one rejects the whole
      // file.
      size_t e = line.find(']');
      if (e == std::string::npos) return false;
      section = Lower(Trim(line.substr(1, e - 1)));
      continue;
    }
    // The first "=" splits the line, so a value may contain more of them. A key repeated in its
    // section keeps the last value.
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    (*ini)[section][Lower(Trim(line.substr(0, eq)))] = Trim(line.substr(eq + 1));
  }
  return true;
}

// The default applies only when the section or the key is absent. A key written with nothing after
// "=" yields "", which the number parsers below refuse.
std::string IniGet(const Ini& ini, const char* section, const char* key, const char* def = "") {
  auto s = ini.find(Lower(section));
  if (s == ini.end()) return def;
  auto k = s->second.find(Lower(key));
  return k == s->second.end() ? def : k->second;
}

// Takes a decimal number in lo..hi, both ends included, and writes *out only on success. Empty
// text and trailing characters such as "12x" fail.
bool ParseLong(const std::string& s, long lo, long hi, long* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtol reports overflow through errno but never clears it, so an old error would otherwise
  // make a good number fail.
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (errno || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseFloat(const std::string& s, float* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  // The range test is written in the positive and then negated so that NaN, for which every
  // comparison is false, is refused along with infinities.
  if (errno || *end || !(v > -1e30 && v < 1e30)) return false;
  *out = (float)v;
  return true;
}

// There is no quoting, so a field can't contain a comma. The result holds at least one field: ""
// gives one empty field and "a,,b" gives three. A trailing comma adds an empty field, which
// matters to callers that check an exact count.
std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> f;
  std::string cur;
  for (char c : line) {
    if (c == ',') {
      f.push_back(Trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  f.push_back(Trim(cur));
  return f;
}

// Lines of a list file without comments and blank lines, with their numbers.
std::vector<std::pair<int, std::string>> DataLines(const std::string& text) {
  std::vector<std::pair<int, std::string>> out;
  std::istringstream in(text);
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    // Counted before the filter, from 1, so that error messages give the line as an editor shows
    // it.
    ++no;
    std::string t = Trim(line);
    // Only "#" starts a comment in the list files; a leading ";" is data here, unlike in
    // market.ini.
    if (t.empty() || t[0] == '#') continue;
    out.emplace_back(no, t);
  }
  return out;
}

// One to six ASCII letters or digits. Case is kept, and lookups by code are case-sensitive.
bool ValidCode(const std::string& c) {
  if (c.empty() || c.size() > 6) return false;
  for (unsigned char ch : c) {
    if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')))
      return false;
  }
  return true;
}

// "570-690,780-900": at most four pairs; the rest end the table (open = close = last close).
bool ParseSessions(const std::string& s, wire::SessionPair* pairs) {
  // For "570-690,780-900" pairs 0 and 1 become 570/690 and 780/900, and any later ones 900/900. An
  // empty string fails, since it splits into one item without a dash. On failure the pairs before
  // the bad one are already written.
  std::vector<std::string> items = SplitCsv(s);
  if (items.empty() || items.size() > wire::kSessionPairs) return false;
  SHORT last = 0;
  size_t i = 0;
  for (; i < items.size(); ++i) {
    size_t dash = items[i].find('-');
    long o, c;
    // The opening value must be parsed first, because it is the lower bound for the closing one.
    // Comparing it with the previous close keeps the pairs in ascending order without overlap; a
    // pair may start exactly where the last one ended.
    if (dash == std::string::npos || !ParseLong(Trim(items[i].substr(0, dash)), 0, 2880, &o) ||
        !ParseLong(Trim(items[i].substr(dash + 1)), o, 2880, &c) || o < last)
      return false;
    pairs[i].open = (SHORT)o;
    pairs[i].close = (SHORT)c;
    last = (SHORT)c;
  }
  // The loop goes on from where the parsing stopped, so the caller's whole array is filled.
  for (; i < wire::kSessionPairs; ++i) pairs[i].open = pairs[i].close = last;
  return true;
}

// Reads blank-separated hex bytes. Fewer than n are accepted and leave the rest of out as the
// caller had it, so an empty string succeeds and writes nothing.
bool ParseHexBytes(const std::string& s, BYTE* out, size_t n) {
  std::istringstream in(s);
  std::string tok;
  size_t i = 0;
  while (in >> tok) {
    // Tested before the write below, so a token too many fails instead of running past the end of
    // out.
    if (i >= n || tok.size() > 2) return false;
    char* end = nullptr;
    long v = std::strtol(tok.c_str(), &end, 16);
    // A two-character token can still be a negative number such as "-1", hence the lower bound.
    if (*end || v < 0 || v > 255) return false;
    out[i++] = (BYTE)v;
  }
  return true;
}

// A 32-bit FNV-1a hash of the text. 0 is reserved for "no text", so a non-empty text that happens
// to hash to 0 gets 1 instead.
DWORD TextStamp(const std::string& s) {
  if (s.empty()) return 0;
  DWORD h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h ? h : 1;
}

}  // namespace

// Looks at the disk on each call, so a file added or removed after Load is noticed. stat follows
// symbolic links, and a folder of this name counts as absent.
std::string CMarketFolder::UsersFile() const {
  std::string p = m_folder + "/users";
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? p : "";
}

// The pointer goes into the vector of the market and holds until the next Load, which clears and
// refills it. An unknown code, a null code and a market other than 0 or 1 all give nullptr.
const MarketSecurity* CMarketFolder::Find(int market, const char* code) const {
  if (market < 0 || market > 1 || !code) return nullptr;
  // The index stores positions, not pointers, so it stays right while Load appends and the vector
  // moves its storage.
  auto it = m_index[market].find(code);
  return it == m_index[market].end() ? nullptr : &m_sec[market][it->second];
}

MarketSecurity* CMarketFolder::FindMutable(int market, const char* code) {
  // Casting the const away is sound because this method runs only on a non-const object.
  return const_cast<MarketSecurity*>(static_cast<const CMarketFolder*>(this)->Find(market, code));
}

// Needs market.ini, sz.txt and sh.txt; the other files may be missing. It stops at the first
// error, and the members set up to that point keep their new values, so after false the object is
// a mix and shouldn't be used. The code tables must be read before base.txt and gbbq.txt, whose
// lines are attached to securities found through the index.
bool CMarketFolder::Load(const std::string& folder, std::string* error) {
  m_folder = folder;
  while (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();
  auto fail = [&](const std::string& file, int line, const std::string& why) {
    *error = m_folder + "/" + file + (line ? ":" + std::to_string(line) : "") + ": " + why;
    return false;
  };
  std::string text;
  Ini ini;
  if (!ReadWhole(m_folder + "/market.ini", &text)) return fail("market.ini", 0, "cannot read");
  if (!ParseIni(text, &ini)) return fail("market.ini", 0, "not an INI text");

  m_hostName = IniGet(ini, "Host", "Name", "Qel quote host");
  m_hostName2 = IniGet(ini, "Host", "Name2");
  // The limit is in bytes, not characters, and ">=" keeps one byte of the field for the
  // terminator.
  if (m_hostName.size() >= wire::kHostNameField || m_hostName2.size() >= wire::kHostNameField)
    return fail("market.ini", 0, "host name longer than 49 bytes");
  if (!ParseHexBytes(IniGet(ini, "Host", "SessionBytes", "00 00"), m_sessionBytes, 2))
    return fail("market.ini", 0, "bad SessionBytes");
  // Row 0 is Shenzhen and row 1 Shanghai, the same market numbers that index m_sec, m_index and
  // the code files below.
  const char* dateKeys[2][2] = {{"SzDate", "SzTime"}, {"ShDate", "ShTime"}};
  const char* sessionKeys[2] = {"SZ", "SH"};
  for (int m = 0; m < 2; ++m) {
    long d = 0, t = 0;
    if (!ParseLong(IniGet(ini, "CodeTable", dateKeys[m][0], "0"), 0, 99991231, &d) ||
        !ParseLong(IniGet(ini, "CodeTable", dateKeys[m][1], "0"), 0, 235959, &t))
      return fail("market.ini", 0, "bad code-table stamp");
    m_codeDate[m] = d;
    m_codeTime[m] = t;
    if (!ParseSessions(IniGet(ini, "Sessions", sessionKeys[m], "570-690,780-900"),
                       m_sessions[m]))
      return fail("market.ini", 0, std::string("bad session table ") + sessionKeys[m]);
  }
  long v = 0;
  if (!ParseLong(IniGet(ini, "Flags", "ClosedDay", "0"), 0, 1, &v))
    return fail("market.ini", 0, "bad ClosedDay");
  m_closedDay = (BYTE)v;
  if (!ParseLong(IniGet(ini, "Flags", "SnapshotTime", "1"), 0, 1, &v))
    return fail("market.ini", 0, "bad SnapshotTime");
  m_snapshotTime = (BYTE)v;
  if (!ParseHexBytes(IniGet(ini, "Flags", "Features"), m_features, wire::kFeatureBytes))
    return fail("market.ini", 0, "bad Features");
  // Bytes 2 to 4 are held to 0 or 1 after parsing, while bytes 0 and 1 may take any value.
  if (!ParseHexBytes(IniGet(ini, "Flags", "LoginRights"), m_loginRights, sizeof m_loginRights) ||
      m_loginRights[2] > 1 || m_loginRights[3] > 1 || m_loginRights[4] > 1)
    return fail("market.ini", 0, "bad LoginRights");
  m_noLimit = IniGet(ini, "Lists", "NoLimit");
  m_hiddenFinance = IniGet(ini, "Lists", "HiddenFinance");
  if (m_noLimit.size() > wire::kMaxCodeList || m_hiddenFinance.size() > wire::kMaxCodeList)
    return fail("market.ini", 0, "code list longer than 100 bytes");

  // Starts from a fresh answer so that a second Load doesn't keep the notice of a version.txt that
  // has since gone.
  m_version = wire::UserVerifyAnswer();
  float ver = 0;
  if (!ParseLong(IniGet(ini, "Version", "Level", "0"), 0, 9, &v))
    return fail("market.ini", 0, "bad Version Level");
  m_version.level = (BYTE)v;
  if (!ParseFloat(IniGet(ini, "Version", "Version", "0"), &ver))
    return fail("market.ini", 0, "bad Version");
  m_version.newVersion = ver;
  std::string package = IniGet(ini, "Version", "Package");
  if (package.size() >= wire::kPackageField) return fail("market.ini", 0, "package too long");
  // Can't cut the name short, because its length was checked just above.
  std::snprintf(m_version.package, sizeof m_version.package, "%s", package.c_str());
  if (!ParseLong(IniGet(ini, "Version", "HostPackage", "0"), 0, 1, &v))
    return fail("market.ini", 0, "bad HostPackage");
  m_version.hostPackage = (BYTE)v;
  if (!ParseLong(IniGet(ini, "Version", "Silent", "0"), 0, 1, &v))
    return fail("market.ini", 0, "bad Silent");
  m_version.silentUpgrade = (BYTE)v;
  // The notice is optional and kept byte for byte, line ends included. Text with a NUL byte is
  // refused like text that is too long.
  if (ReadWhole(m_folder + "/version.txt", &text)) {
    if (text.size() > wire::kMaxUpdateNotice || text.find('\0') != std::string::npos)
      return fail("version.txt", 0, "longer than 2046 bytes");
    m_version.notice = text;
  }

  m_hostEntries.clear();
  auto hosts = ini.find("hosts");
  if (hosts != ini.end()) {
    // The key serves only to sort the entries and to name a bad one. The map orders keys as text,
    // so "host10" comes before "host2", and a repeated key leaves just its last value.
    for (const auto& [key, value] : hosts->second) {
      std::vector<std::string> f = SplitCsv(value);
      long port, weight, area;
      // A value reads address,port,weight,area. Port 0 is refused, while weight and area may be 0.
      if (f.size() != 4 || f[0].empty() || f[0].size() >= 20 || !ParseLong(f[1], 1, 65535, &port) ||
          !ParseLong(f[2], 0, 65535, &weight) || !ParseLong(f[3], 0, 65535, &area))
        return fail("market.ini", 0, "bad host entry " + key);
      if (m_hostEntries.size() >= wire::kMaxHostEntries)
        return fail("market.ini", 0, "more than 150 host entries");
      wire::HostEntry e;
      std::snprintf(e.address, sizeof e.address, "%s", f[0].c_str());
      e.port = (WORD)port;
      e.weight = (WORD)weight;
      e.area = (WORD)area;
      m_hostEntries.push_back(e);
    }
  }

  const char* codeFiles[2] = {"sz.txt", "sh.txt"};
  for (int m = 0; m < 2; ++m) {
    // The two are cleared together, since the index would otherwise hold positions into a list
    // that is gone.
    m_sec[m].clear();
    m_index[m].clear();
    if (!ReadWhole(m_folder + "/" + codeFiles[m], &text))
      return fail(codeFiles[m], 0, "cannot read");
    for (const auto& [no, line] : DataLines(text)) {
      std::vector<std::string> f = SplitCsv(line);
      MarketSecurity s;
      long dec, unit, volBase, bv, gv;
      float prev;
      if (f.size() != 8) return fail(codeFiles[m], no, "8 fields expected");
      if (!ValidCode(f[0])) return fail(codeFiles[m], no, "bad code");
      // A name may fill its field exactly. It is then stored without a terminating NUL, so code
      // that reads it must go by the field size.
      if (f[1].empty() || f[1].size() > sizeof s.rec.name) return fail(codeFiles[m], no, "bad name");
      if (!ParseLong(f[2], 0, 6, &dec) || !ParseLong(f[3], 1, 65535, &unit) ||
          !ParseFloat(f[4], &prev) || !ParseLong(f[5], 0, 0x7FFFFFFF, &volBase) ||
          !ParseLong(f[6], 0, 32767, &bv) || !ParseLong(f[7], 0, 32767, &gv))
        return fail(codeFiles[m], no, "bad number");
      // Codes are unique within a market only. The same code may stand in both tables, as 000001
      // does in the demo, so a lookup needs the market as well.
      if (m_index[m].count(f[0])) return fail(codeFiles[m], no, "code listed twice");
      std::memcpy(s.rec.code, f[0].data(), f[0].size());
      std::memcpy(s.rec.name, f[1].data(), f[1].size());
      s.rec.decimals = (BYTE)dec;
      s.rec.volUnit = (WORD)unit;
      s.rec.prevClose = prev;
      s.rec.volBase = volBase;
      s.rec.financeVer = (SHORT)bv;
      s.rec.gbbqVer = (SHORT)gv;
      s.base.key.market = (BYTE)m;
      std::snprintf(s.base.key.code, sizeof s.base.key.code, "%s", f[0].c_str());
      // The same number as rec.financeVer above; code that changes one has to change the other.
      s.base.version = (SHORT)bv;
      // Must come before the push_back: the size of the list is at this point the position the new
      // security will get.
      m_index[m][f[0]] = m_sec[m].size();
      m_sec[m].push_back(s);
    }
    if (m_sec[m].size() >= 10000) return fail(codeFiles[m], 0, "more than 9999 securities");
  }

  if (ReadWhole(m_folder + "/base.txt", &text)) {
    for (const auto& [no, line] : DataLines(text)) {
      std::vector<std::string> f = SplitCsv(line);
      long market, region, industry, upd, list;
      if (f.size() != 8 + wire::kFinanceFigures) return fail("base.txt", no, "37 fields expected");
      if (!ParseLong(f[0], 0, 1, &market)) return fail("base.txt", no, "bad market");
      // The pointer stays valid for the whole loop because nothing is added to the tables any
      // more. An earlier security listed again simply has its record overwritten.
      MarketSecurity* s = FindMutable((int)market, f[1].c_str());
      if (!s) return fail("base.txt", no, "security not in the code table");
      wire::BaseRecord& b = s->base;
      if (!ParseFloat(f[2], &b.ltag) || !ParseLong(f[3], -32768, 32767, &region) ||
          !ParseLong(f[4], -32768, 32767, &industry) || !ParseLong(f[5], 0, 99991231, &upd) ||
          !ParseLong(f[6], 0, 99991231, &list) || !ParseFloat(f[7], &b.reportMonths))
        return fail("base.txt", no, "bad number");
      for (size_t i = 0; i < wire::kFinanceFigures; ++i) {
        if (!ParseFloat(f[8 + i], &b.figures[i])) return fail("base.txt", no, "bad figure");
      }
      // Narrowed only after the range checks above, so the casts lose nothing.
      b.region = (SHORT)region;
      b.industry = (SHORT)industry;
      b.updateDate = upd;
      b.listDate = list;
      // Set last, once every figure has parsed. Securities without a line here don't get the flag.
      s->hasBase = true;
    }
  }

  if (ReadWhole(m_folder + "/gbbq.txt", &text)) {
    for (const auto& [no, line] : DataLines(text)) {
      std::vector<std::string> f = SplitCsv(line);
      long market, date, category;
      if (f.size() != 8) return fail("gbbq.txt", no, "8 fields expected");
      if (!ParseLong(f[0], 0, 1, &market)) return fail("gbbq.txt", no, "bad market");
      MarketSecurity* s = FindMutable((int)market, f[1].c_str());
      if (!s) return fail("gbbq.txt", no, "security not in the code table");
      wire::ExRightsEvent e;
      if (!ParseLong(f[2], 19000101, 99991231, &date) || !ParseLong(f[3], 1, 255, &category))
        return fail("gbbq.txt", no, "bad date or category");
      for (int i = 0; i < 4; ++i) {
        if (!ParseFloat(f[4 + i], &e.f[i])) return fail("gbbq.txt", no, "bad value");
      }
      e.date = date;
      e.category = (BYTE)category;
      // Checked before the append, so a security may hold exactly the maximum number of events.
      if (s->events.size() >= wire::kMaxEventsPerSecurity)
        return fail("gbbq.txt", no, "too many events of one security");
      s->events.push_back(e);
    }
    for (auto& list : m_sec) {
      for (MarketSecurity& s : list) {
        // The lines may come in any date order. The stable sort keeps events of one date in file
        // order, which matters where a bonus issue is followed by its capital change, as for
        // 000004 on 20210610 in the demo.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const wire::ExRightsEvent& a, const wire::ExRightsEvent& b) {
                           return a.date < b.date;
                         });
      }
    }
  }

  m_notice.clear();
  if (ReadWhole(m_folder + "/notice.txt", &text)) {
    if (text.size() > wire::kMaxNoticeText || text.find('\0') != std::string::npos)
      return fail("notice.txt", 0, "longer than 60000 bytes");
    m_notice = text;
  }
  // Taken after the optional read, so a missing or empty notice.txt gives the stamp 0.
  m_noticeStamp = TextStamp(m_notice);

  m_remoteMsgs.clear();
  if (ReadWhole(m_folder + "/remote.txt", &text)) {
    // Each data line is one message, so a message can't start with "#" and loses its outer blanks.
    for (const auto& [no, line] : DataLines(text)) {
      if (m_remoteMsgs.size() >= wire::kMaxRemoteMsgs) return fail("remote.txt", no, "over 20");
      if (line.size() > 255) return fail("remote.txt", no, "longer than 255 bytes");
      m_remoteMsgs.push_back(line);
    }
  }
  return true;
}

namespace {

// The regular file `name` (relative, "/"-separated, no empty, "." or ".." part, no control
// character or backslash) below `root`, resolved: "" when it does not exist there or leaves it.
std::string ResolveBelow(const std::string& rootFolder, const std::string& name) {
  // The name is checked as text first, before anything on disk is touched.
  if (name.empty() || name[0] == '/' || name.size() >= wire::kFileChunkNameField) return "";
  size_t start = 0;
  for (;;) {
    size_t slash = name.find('/', start);
    std::string part = name.substr(start, slash == std::string::npos ? std::string::npos
                                                                     : slash - start);
    // An empty part also covers a doubled or trailing slash, such as "a//b" or "a/".
    if (part.empty() || part == "." || part == "..") return "";
    // The unsigned type keeps the bytes of UTF-8 names from 0x80 up positive, so that they aren't
    // taken for control characters.
    for (unsigned char c : part) {
      if (c < 0x20 || c == 0x7F || c == '\\') return "";
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // Both paths are resolved through their symbolic links before they are compared, so a link below
  // the root that points elsewhere is refused. realpath fails for a file that doesn't exist, which
  // also gives "".
  char root[PATH_MAX], real[PATH_MAX];
  if (!::realpath(rootFolder.c_str(), root)) return "";
  std::string path = rootFolder + "/" + name;
  if (!::realpath(path.c_str(), real)) return "";
  // The slash at the end of the base matters: without it a root of "/m/files" would also accept
  // "/m/files2/x".
  std::string r = real, base = std::string(root) + "/";
  struct stat st;
  if (r.compare(0, base.size(), base) != 0 || ::stat(real, &st) != 0 || !S_ISREG(st.st_mode))
    return "";
  return r;
}

}  // namespace

std::string CMarketFolder::FilePath(const std::string& name) const {
  // The day files of the history, read-only: "vipdoc/<market>/lday/<file>.day" only.
  static const std::string kVipdoc = "vipdoc/";
  // A name with this prefix is never looked up below "files", even if a folder of that name exists
  // there.
  if (name.compare(0, kVipdoc.size(), kVipdoc) == 0) {
    const std::string rest = name.substr(kVipdoc.size());
    const size_t slash = rest.find('/');
    // For "vipdoc/sz/lday/sz000001.day" the rest is "sz/lday/sz000001.day", the slash is at 2, and
    // the file name starts at 2 + 6 = 8. The market part is left to ResolveBelow to check.
    if (slash == std::string::npos || rest.compare(slash, 6, "/lday/") != 0) return "";
    const std::string file = rest.substr(slash + 6);
    // Further subfolders are refused, and the length test turns away a bare ".day" and keeps the
    // subtraction below from wrapping.
    if (file.find('/') != std::string::npos || file.size() <= 4 ||
        file.compare(file.size() - 4, 4, ".day") != 0)
      return "";
    return ResolveBelow(m_folder + "/vipdoc", rest);
  }
  return ResolveBelow(m_folder + "/files", name);
}

// Hashes the file in blocks, so its size doesn't matter for memory. On success out holds 32
// lower-case hex digits and a NUL; length may be null. On failure neither is written.
bool FileMd5(const std::string& path, char out[33], long long* length) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  md5_ctx ctx;
  md5_init(&ctx);
  BYTE buf[65536];
  long long total = 0;
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    md5_update(&ctx, n, buf);
    total += (long long)n;
  }
  // fread returns 0 at the end of the file and on an error alike, so the two are told apart here,
  // while the stream is still open.
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) return false;
  BYTE digest[MD5_DIGEST_SIZE];
  md5_digest(&ctx, sizeof digest, digest);
  // Each call writes two digits and a NUL, which the next call overwrites. The last NUL lands in
  // out[32], the final byte of the array.
  for (size_t i = 0; i < sizeof digest; ++i) std::snprintf(out + 2 * i, 3, "%02x", digest[i]);
  if (length) *length = total;
  return true;
}

// ---- The demo market.

namespace {

struct DemoStock {
  const char* code;
  const char* name;
  // Used both as the decimals field of the code table and as the precision with which prevClose is
  // printed.
  int decimals;
  float prevClose;
};

// Named securities; the tables are filled up to kDemoPerMarket with numbered ones.
const DemoStock kDemoSz[] = {
    {"000001", "和信银行", 2, 11.32f}, {"000002", "东方地产", 2, 8.45f},
    {"000004", "南岭科技", 2, 15.06f}, {"000005", "江海能源", 2, 3.21f},
    {"000006", "青山建设", 2, 5.67f},  {"000008", "云川重工", 2, 4.02f},
    {"000009", "锦程物流", 2, 9.88f},  {"000010", "天禾农业", 2, 6.13f},
    {"000011", "明德医药", 2, 23.40f}, {"000012", "北辰玻璃", 2, 7.75f},
    {"002001", "瑞丰化工", 2, 18.92f}, {"002002", "鸿远电子", 2, 12.55f},
    {"300001", "启明软件", 2, 30.10f}, {"300002", "星海通信", 2, 21.48f},
    {"159901", "深证ETF", 3, 3.412f},  {"399001", "深证成指", 2, 10250.38f},
    {"399006", "创业板指", 2, 2085.17f},
    {"000015", "ST中华", 2, 2.35f},    {"002003", "*ST金宇", 2, 1.88f},
    {"002004", "华邦制药", 2, 14.27f}, {"002005", "德豪照明", 2, 3.96f},
    {"300003", "蓝海医疗", 2, 45.60f}, {"300004", "智远科技", 2, 12.80f},
    {"300005", "探路装备", 2, 6.42f},  {"399005", "中小100", 2, 6520.33f},
    {"399106", "深证综指", 2, 1980.55f}, {"159915", "创业ETF", 3, 2.105f},
    {"159919", "沪深300E", 3, 3.902f}, {"123001", "蓝海转债", 3, 118.250f},
    {"127005", "长证转债", 3, 105.800f},
};
const DemoStock kDemoSh[] = {
    {"600000", "浦江银行", 2, 7.35f},  {"600004", "白鹭航空", 2, 13.60f},
    {"600006", "长河汽车", 2, 5.12f},  {"600007", "环宇中心", 2, 16.80f},
    {"600008", "青石环境", 2, 3.05f},  {"600009", "虹桥航空", 2, 45.20f},
    {"600010", "北岭钢铁", 2, 1.62f},  {"600011", "恒能电力", 2, 6.94f},
    {"600012", "皖江高速", 2, 8.21f},  {"600015", "华东证券", 2, 10.47f},
    {"601001", "大川煤业", 2, 5.36f},  {"601006", "秦岭铁路", 2, 6.71f},
    {"688001", "星源科创", 2, 38.66f}, {"510050", "上证ETF", 3, 2.615f},
    {"000001", "上证指数", 2, 3120.45f}, {"000300", "沪深300", 2, 3710.92f},
    {"600005", "ST武钢", 2, 2.12f},    {"600016", "民安银行", 2, 3.78f},
    {"600018", "上港集团", 2, 5.43f},  {"688002", "睿创微纳", 2, 52.30f},
    {"688003", "天准精密", 2, 28.40f}, {"000016", "上证50", 2, 2480.66f},
    {"510300", "300ETF", 3, 3.856f},   {"510500", "500ETF", 3, 5.712f},
    {"113001", "中行转债", 3, 110.520f}, {"110059", "浦发转债", 3, 104.230f},
    // The Shanghai composite again under the code the client's tables give it (board indices,
    // fixed securities): the same days and quotes as 000001.
    {"999999", "上证指数", 2, 3120.45f},
    // Sector indices of the demo's concept sectors (qelzs.cfg of the information package).
    {"880301", "银行指数", 2, 1250.30f}, {"880302", "能源指数", 2, 986.40f},
    {"880303", "科创指数", 2, 1520.75f}, {"880304", "医药指数", 2, 2210.60f},
};
// The demo's default seed.
constexpr unsigned long long kDemoSeed = 1;

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closed before the test, because buffered data may only reach the disk here and a full disk
  // would otherwise go unnoticed.
  out.close();
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

// The information package: the option lists, the sector indices' definitions and incon.dat,
// without which the client reads none of its category files (its sections hold no entries here).
std::vector<std::pair<std::string, std::string>> InformationPackage(LONG today) {
  // Of the parts, only the option lists depend on the day. The fund files added below are also
  // written as an archive of their own, jjbase.zip.
  std::vector<std::pair<std::string, std::string>> files = DemoOptionLists(today);
  files.emplace_back("qelzs.cfg", DemoIndexDefs());
  files.emplace_back("incon.dat", "#ZJHHY\r\n######\r\n#QelNHY\r\n######\r\n#SWHY\r\n######\r\n");
  // The Hong Kong warrants' link table, the broker seats and the fund base data.
  for (auto* more : {&DemoHkCacheFiles, &DemoFundFiles})
    for (auto& file : more()) files.push_back(std::move(file));
  return files;
}

constexpr uint32_t kFnvBasis = 2166136261u;

// FNV-1a of the bytes and then of their length, so that "ab" + "c" and "a" + "bc" differ.
uint32_t Fnv(uint32_t h, const std::string& bytes) {
  // Takes the running hash and returns the next one, so calls chain over several strings and their
  // order affects the result.
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  for (size_t n = bytes.size(), i = 0; i < sizeof n; ++i, n >>= 8) h = (h ^ (n & 0xFFu)) * 16777619u;
  return h;
}

// A code-table time stamp HHMM00 of a content hash (the client compares stamps to the minute).
LONG ContentTimeStamp(uint32_t h) {
  // A remainder of 754 is 12 hours and 34 minutes and gives 120000 + 3400 = 123400. The largest,
  // 1439, gives 235900, which stays inside the range Load accepts.
  const LONG minute = static_cast<LONG>(h % 1440u);
  return minute / 60 * 10000 + minute % 60 * 100;
}

std::string Num(double v, int decimals) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

}  // namespace

// Leaves the table size to the default of the longer overload.
bool BuildDemoMarket(const std::string& folder, std::string* error) {
  return BuildDemoMarket(folder, error, kDemoSeed, kDemoToday);
}

// Writes the tables, texts and archives, loads them back and then writes the history. The table
// rows follow from perMarket and the position i alone; the seed reaches only the history. After a
// failure the files written so far stay in the folder.
bool BuildDemoMarket(const std::string& folder, std::string* error, unsigned long long seed,
                     LONG today, int perMarket) {
  // The upper bound keeps each table under the 9999 securities that Load allows.
  if (perMarket < 1 || perMarket > 9000) {
    *error = "demo market: 1 to 9000 securities a market";
    return false;
  }
  ::mkdir(folder.c_str(), 0755);
  ::mkdir((folder + "/files").c_str(), 0755);
  struct stat st;
  // The results of mkdir aren't looked at, since it also fails when the folder is already there.
  // What counts is that "files" is a directory now.
  if (::stat((folder + "/files").c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *error = "cannot create " + folder + "/files";
    return false;
  }
  std::string codes[2], base, gbbq;
  const DemoStock* named[2] = {kDemoSz, kDemoSh};
  const int namedCount[2] = {(int)(sizeof kDemoSz / sizeof kDemoSz[0]),
                             (int)(sizeof kDemoSh / sizeof kDemoSh[0])};
  std::set<std::string> used[2];
  for (int m = 0; m < 2; ++m) {
    // All named codes are reserved before any number is handed out.
    for (int i = 0; i < namedCount[m]; ++i) used[m].insert(named[m][i].code);
    codes[m] = m == 0 ? "# code,name,decimals,volume unit,previous close,volume-ratio base,"
                        "finance version,ex-rights version\n"
                      : "";
    for (int i = 0; i < perMarket; ++i) {
      char code[8], name[16];
      int decimals = 2;
      float prev;
      if (i < namedCount[m]) {
        std::snprintf(code, sizeof code, "%s", named[m][i].code);
        std::snprintf(name, sizeof name, "%s", named[m][i].name);
        decimals = named[m][i].decimals;
        prev = named[m][i].prevClose;
      } else {
        // Numbered shares: Shenzhen main board 000100.., SME 002100.. and growth board
        // 300100..; Shanghai 603000.. and STAR 688100..; now and then an ST name.
        // Large tables pass the named codes: a code taken moves on to the next free one.
        int code6 = m == 0 ? (i % 5 == 1 ? 2100 + i : i % 5 == 3 ? 300100 + i : 100 + i)
                           : (i % 4 == 1 ? 688100 + i : 603000 + i);
        // In a large Shenzhen table i = 1902 starts at 002002. That code and 002003 to 002005
        // belong to named securities, so it ends up as 002006.
        do {
          std::snprintf(code, sizeof code, "%06d", code6++);
        } while (used[m].count(code));
        if (i % 41 == 7) std::snprintf(name, sizeof name, "ST演%03d", i);
        else std::snprintf(name, sizeof name, "演示%03d", i);
        // Prices run from 4.0 to 29.9 in steps of 0.1: i = 48 gives 1776 % 260 = 216, hence 25.6.
        prev = 4.0f + (float)((i * 37) % 260) / 10.0f;
      }
      used[m].insert(code);
      // The market has to go in with the code, as 000001 is a bank in the Shenzhen table and an
      // index in the Shanghai one.
      LiveClass cls = livesim::ClassOf(m, code);
      bool index = cls == LiveClass::Index;
      // Indices get 0 and others 200 to 9199, of which bonds then keep a tenth.
      int volBase = index ? 0 : 200 + (i * 977) % 9000;
      if (cls == LiveClass::Bond) volBase /= 10;
      const char* unit = cls == LiveClass::Bond ? ",10," : ",100,";
      // The fields must keep the order Load reads. For a share at i = 0 with the first named entry
      // the line is "000001,和信银行,2,100,11.32,200,1,1".
      codes[m] += std::string(code) + "," + name + "," + std::to_string(decimals) + unit +
                  Num(prev, decimals) + "," + std::to_string(volBase) + ",1," +
                  (index ? "0" : "1") + "\n";
      // Indices get no line in base.txt, so Load leaves them without base data.
      if (index) continue;
      // Base data: capital in 10 000 shares, figures in 10 000 yuan, deterministic by position.
      double total = 50000 + (i * 7919) % 900000;
      // The circulating part is 40 to 80 percent of the total, depending on i % 5.
      double circ = total * (0.4 + (i % 5) * 0.1);
      // These are the 8 leading fields Load expects before the figures. Adding 10000 to the
      // listing date moves it by a whole year, so the dates run from 19910403 to 20200403 and stay
      // valid.
      base += std::to_string(m) + "," + code + "," + Num(circ, 2) + "," +
              std::to_string(1 + i % 31) + "," + std::to_string(1 + i % 28) + ",20240331," +
              std::to_string(19910403 + (i % 30) * 10000) + ",3";
      // The last figure (TZMGJZ) is the net assets per share, in yuan.
      for (size_t k = 0; k < wire::kFinanceFigures; ++k) {
        // An ordinary figure is 1 to 15.7 percent of the total. The first and the last figure are
        // replaced just below.
        double f = total * (0.01 + 0.003 * (double)((k * 13 + i) % 50));
        if (k == 0) f = total;
        if (k + 1 == wire::kFinanceFigures) f = 1.0 + 0.05 * (double)(i % 60);
        base += "," + Num(f, 2);
      }
      base += "\n";
    }
  }
  // A few ex-rights events: dividends, a bonus issue with its capital change, a contraction.
  gbbq =
      "# market,code,date,category,f1,f2,f3,f4\n"
      "0,000001,20220722,1,2.28,0,0,0\n"
      "0,000001,20230614,1,2.85,0,0,0\n"
      "0,000002,20230816,1,9.76,0,0,0\n"
      "0,000004,20210610,1,1.00,0,5,0\n"
      "0,000004,20210610,2,20000,40000,30000,60000\n"
      "0,300001,20230519,1,0.50,0,10,0\n"
      "1,600000,20230720,1,3.94,0,0,0\n"
      "1,600004,20220705,1,0,12.50,0,3\n"
      "1,600010,20190830,11,0,0,0.5,0\n"
      "1,601006,20230714,1,4.40,0,0,0\n";
  // Built once and used for both the stamp and the files written below, so the stamp matches what
  // a client will fetch.
  const std::vector<std::pair<std::string, std::string>> package = InformationPackage(today);
  const std::vector<std::pair<std::string, std::string>> sectors = DemoSectorFiles();
  // The code tables' date is the host's day; their time stamp follows what the login's
  // synchronisation fetches with them (tables, base data, ex-rights, sector files, zhb.zip), so
  // that a client holding the tables of another build of the same day fetches all of it again.
  uint32_t h = kFnvBasis;
  // A table, base-data or ex-rights change alters the hash. Adding another file to the
  // synchronised set means adding it here too.
  for (const std::string* part : {&codes[0], &codes[1], &base, &gbbq}) h = Fnv(h, *part);
  for (const auto* files : {&package, &sectors})
    for (const auto& [name, bytes] : *files) h = Fnv(Fnv(h, name), bytes);
  // Written without leading zeros, so five past midnight is "500"; Load reads it as a number. Both
  // markets get the same stamp.
  const std::string stamp = std::to_string(ContentTimeStamp(h));
  const std::string ini =
      "# The demo market of the quote host (written by quotehost --demo).\n"
      "[Host]\nName=演示行情主站\nName2=Qel demo\nSessionBytes=00 00\n"
      "[CodeTable]\nSzDate=0\nSzTime=" + stamp + "\nShDate=0\nShTime=" + stamp + "\n"
      "[Sessions]\nSZ=570-690,780-900\nSH=570-690,780-900\n"
      "[Flags]\nClosedDay=0\nSnapshotTime=1\nFeatures=30 01 40 7D 03 00 00 00\n"
      "LoginRights=3F 00 00 00\n"
      "[Lists]\nNoLimit=\nHiddenFinance=\n"
      "[Version]\nLevel=0\nVersion=0\nPackage=\nHostPackage=0\nSilent=0\n";
  // The chain stops at the first file that fails, and that call has already filled in *error.
  if (!WriteText(folder + "/market.ini", ini, error) ||
      !WriteText(folder + "/sz.txt", codes[0], error) ||
      !WriteText(folder + "/sh.txt", codes[1], error) ||
      !WriteText(folder + "/base.txt",
                 "# market,code,LTAG,DY,HY,GXRQ,SSDATE,ZBNB,29 figures\n" + base, error) ||
      !WriteText(folder + "/gbbq.txt", gbbq, error) ||
      !WriteText(folder + "/notice.txt",
                 "欢迎登录演示行情主站。\r\n本主站的行情数据仅供演示,不构成投资建议。\r\n",
                 error) ||
      !WriteText(folder + "/remote.txt", "演示主站运行正常\n", error) ||
      // The information package the login's synchronisation unpacks into hq_cache\: the option
      // lists the store reads the extended demo's contract terms from.
      !WriteZipFile(folder + "/files/zhb.zip", package, error) ||
      // The fund base archive the base-data update fetches.
      !WriteZipFile(folder + "/files/jjbase.zip", DemoFundFiles(), error))
    return false;
  // The concept, style and index sectors the login's synchronisation fetches.
  for (const auto& [name, bytes] : sectors)
    if (!WriteText(folder + "/files/" + name, bytes, error)) return false;
  // The day and minute history, drawn to end on the code tables' previous closes.
  CMarketFolder written;
  // Reading the folder back puts the new files through the same checks as any other market, and
  // gives the history writer the tables exactly as the host will see them. It must therefore come
  // after every file Load reads.
  if (!written.Load(folder, error)) return false;
  return WriteDemoHistory(written, seed, today, error);
}
