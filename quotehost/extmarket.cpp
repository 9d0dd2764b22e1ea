// The quote host's extended markets: the demo's tables, reading and writing ds_mrk.dat,
// ds_code.dat and ds_time.dat, and the days of the extended securities at the market clock.
#include "quotehost/extmarket.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>

#include "quotehost/hostsession.h"
#include "records/quoterecs.h"

#include "quotehost/extdemohk.h"
#include "quotehost/extdemooptions.h"

namespace {

// Each writer its own part file: two sessions may write one day file at once.
std::atomic<unsigned> g_nextPart{0};

constexpr uint32_t kFnvBasis = 2166136261u;

// 32-bit FNV-1a. The running hash is passed in and returned, so hashing records one after another
// gives the same value as hashing their bytes in one run; a new hash begins with kFnvBasis.
uint32_t Fnv(uint32_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

// A positive version number of a table's bytes.
LONG TableVersion(uint32_t hash) { return static_cast<LONG>((hash & 0x7FFFFFFFu) | 1u); }

// MakeDemo turns each entry into a market record and a time record at the same index.
struct DemoMarket {
  BYTE number;
  BYTE cls;
  const char* name;
  const char* shortName;
  BYTE decimals;
  // Open and close in minutes of the day, 570 being 9:30. At least one session is needed, because
  // MakeDemo takes the front and back ones for the day's start and end; a fifth session would not
  // be stored.
  std::vector<std::pair<SHORT, SHORT>> sessions;
};

// The texts are borrowed pointers, to literals for the fixed securities and to strings of
// MakeDemo's options vector for the others, so an entry must not outlive what it points into.
struct DemoSec {
  BYTE market;
  BYTE type;
  const char* code;
  const char* name;
  float anchor;
  LiveClass cls;
  float volatility = 0;
};

const std::vector<DemoMarket>& DemoMarkets() {
  // The US session, 1290 to 1440, runs from 21:30 to midnight, so no session here crosses into
  // another date.
  static const std::vector<DemoMarket> k = {
      {kExtMarketOptions, 12, "个股期权", "QQ", 4, {{570, 690}, {780, 900}}},
      {kExtMarketIndexOptions, 12, "股指期权", "ZJQQ", 1, {{570, 690}, {780, 900}}},
      {kExtMarketGlobalIndex, 0, "国际指数", "GI", 2, {{570, 690}, {780, 900}}},
      {kExtMarketHkIndex, 0, "香港指数", "HKI", 2, {{570, 720}, {780, 960}}},
      {kExtMarketHkShares, 2, "香港主板", "HK", 3, {{570, 720}, {780, 960}}},
      {kExtMarketHkWarrants, 2, "香港权证", "HKW", 3, {{570, 720}, {780, 960}}},
      {kExtMarketFutures, 3, "中金所期货", "ZJ", 1, {{570, 690}, {780, 900}}},
      {kExtMarketUs, 2, "美国股票", "US", 2, {{1290, 1440}}},
  };
  return k;
}

const std::vector<DemoSec>& DemoSecurities() {
  static const std::vector<DemoSec> k = {
      // International indices under the codes of the client's fixed groups: the Americas
      // (A1x), Europe (B1x) and Asia-Pacific (C1x).
      {kExtMarketGlobalIndex, 0, "A11", "北美工业", 38650.0f, LiveClass::Index},
      {kExtMarketGlobalIndex, 0, "A12", "北美科技", 15820.0f, LiveClass::Index},
      {kExtMarketGlobalIndex, 0, "A13", "北美五百", 4980.0f, LiveClass::Index},
      {kExtMarketGlobalIndex, 0, "B11", "英伦百强", 7720.0f, LiveClass::Index},
      {kExtMarketGlobalIndex, 0, "B12", "德意志三十", 17850.0f, LiveClass::Index},
      {kExtMarketGlobalIndex, 0, "C11", "东京综合", 38200.0f, LiveClass::Index},
      {kExtMarketGlobalIndex, 0, "C13", "首尔综合", 2650.0f, LiveClass::Index},
      {kExtMarketHkIndex, 0, "HSI", "恒生指数", 20150.0f, LiveClass::Index},
      {kExtMarketHkIndex, 0, "GEM", "创业板指数", 21.5f, LiveClass::Index},
      {kExtMarketHkShares, 2, "00700", "腾讯控股", 380.0f, LiveClass::Share},
      {kExtMarketHkShares, 2, "00005", "汇丰控股", 62.5f, LiveClass::Share},
      {kExtMarketHkShares, 2, "09988", "阿里巴巴", 78.2f, LiveClass::Share},
      {kExtMarketFutures, 3, "IFL8", "沪深主连", 3510.0f, LiveClass::Other},
      {kExtMarketFutures, 3, "IF2601", "沪深2601", 3512.4f, LiveClass::Other},
      {kExtMarketFutures, 3, "IF2603", "沪深2603", 3498.0f, LiveClass::Other},
      {kExtMarketFutures, 3, "IC2601", "中证2601", 5620.0f, LiveClass::Other},
      {kExtMarketUs, 2, "AAPL", "苹果", 190.5f, LiveClass::Share},
      {kExtMarketUs, 2, "MSFT", "微软", 410.2f, LiveClass::Share},
      {kExtMarketUs, 2, "TSLA", "特斯拉", 245.0f, LiveClass::Share},
  };
  return k;
}

// The whole field is zeroed first, so no leftover bytes follow the text into the file. A text
// longer than N - 1 bytes is cut and the last byte stays zero.
template <size_t N>
void Put(char (&f)[N], const char* s) {
  std::memset(f, 0, N);
  std::snprintf(f, N, "%s", s);
}

// False when the file cannot be opened, which leaves *out as it was, or when a read fails, with
// *out holding the bytes read before that. An empty file is a success with no bytes.
bool ReadAll(const std::string& path, std::vector<BYTE>* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out->clear();
  BYTE buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Writes beside the target and renames over it, so a reader finds either the old file or the
// complete new one. The result of fclose counts too, since buffered bytes may fail to reach the
// disk only there.
bool WriteAll(const std::string& path, const void* p, size_t n) {
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  // An empty table is valid; p may be null then, so fwrite is not called.
  bool ok = (n == 0 || std::fwrite(p, 1, n, f) == n);
  ok = std::fclose(f) == 0 && ok;
  return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

// hhmmss to seconds of the day: 150000 gives 54000.
int Seconds(LONG hhmmss) { return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100; }

// The first slot whose open is 0, or is not before its close, ends the list, so used slots must
// come first. LoadTables drops a security whose list comes out empty.
std::vector<std::pair<SHORT, SHORT>> SessionsOf(const StockTimeInfo& t) {
  std::vector<std::pair<SHORT, SHORT>> s;
  for (int k = 0; k < 4; ++k) {
    if (t.wOpen[k] == 0 || t.wOpen[k] >= t.wClose[k]) break;
    s.push_back({(SHORT)t.wOpen[k], (SHORT)t.wClose[k]});
  }
  return s;
}

}  // namespace

// Must run before any quote is asked for: it sets the seed and the date range that the price plans
// rest on, then loads the tables, making the demo's first if the folder has none.
bool CExtMarket::Build(const std::string& folder, unsigned long long seed, long today,
                       std::string* error) {
  m_folder = folder;
  m_seed = seed;
  m_today = today;
  // The price chains start on a weekday: a today of Saturday 20240316 gives 20240315.
  m_firstDay = livesim::IsWeekday((LONG)today) ? (LONG)today : livesim::PrevWeekday((LONG)today);
  // 1 January, kHistoryYearsBack years before the first day's year, moved on if it is a weekend.
  // HistoryDay refuses dates outside m_oldestDay to m_newestDay, which bounds how far its chains
  // can grow.
  m_oldestDay = (m_firstDay / 10000 - kHistoryYearsBack) * 10000 + 101;
  if (!livesim::IsWeekday(m_oldestDay)) m_oldestDay = livesim::NextWeekday(m_oldestDay);
  m_newestDay = livesim::AddDays(m_firstDay, kHistoryDaysAhead);
  mkdir(folder.c_str(), 0755);
  struct stat st;
  // ds_code.dat marks a folder that already has tables. They are loaded as they stand, even if the
  // demo's contracts for today would be different ones.
  if (stat((folder + "/ds_code.dat").c_str(), &st) == 0) return LoadTables(error);
  MakeDemo();
  if (!WriteTables(error)) return false;
  // MakeDemo leaves the codes, rules, sessions and index unset. Reading the files back fills them,
  // so a new folder and an existing one go through the same checks and end in the same state.
  return LoadTables(error);
}

void CExtMarket::MakeDemo() {
  m_markets.clear();
  m_times.clear();
  m_secs.clear();
  for (const DemoMarket& d : DemoMarkets()) {
    DsMarketInfo m;
    std::memset(&m, 0, sizeof m);
    m.nClass = d.cls;
    Put(m.Name, d.name);
    m.nMarket = d.number;
    Put(m.ShortName, d.shortName);
    m.nDefDecimals = d.decimals;
    m_markets.push_back(m);
    StockTimeInfo t;
    // Fnv hashes the whole time records below, so a stray byte here would change the version from
    // one run to the next.
    std::memset(&t, 0, sizeof t);
    t.nMarket = d.number;
    t.lTableNo = 0;
    for (size_t k = 0; k < d.sessions.size() && k < 4; ++k) {
      t.wOpen[k] = (WORD)d.sessions[k].first;
      t.wClose[k] = (WORD)d.sessions[k].second;
    }
    t.wDayStart = (WORD)d.sessions.front().first;
    t.wDayEnd = (WORD)d.sessions.back().second;
    m_times.push_back(t);
  }
  // The fixed list is a shared static, so the day's options and warrants are added to a copy.
  std::vector<DemoSec> all = DemoSecurities();
  // Kept alive while `all` points into its texts.
  std::vector<DemoOptionSecurity> options = DemoOptionSecurities(m_today);
  for (DemoOptionSecurity& w : DemoHkWarrants(m_today)) options.push_back(std::move(w));
  for (const DemoOptionSecurity& o : options)
    all.push_back({o.market, o.type, o.code.c_str(), o.name.c_str(), o.anchor, LiveClass::Other,
                   o.volatility});
  for (const DemoSec& d : all) {
    ExtSecurity s;
    std::memset(&s.rec, 0, sizeof s.rec);
    s.rec.nType = d.type;
    s.rec.nMarket = d.market;
    s.rec.nDecimals = 0;   // the market's default
    // A code that fills the field has no terminating zero, so whoever reads rec.Code must bound
    // the read by the field's size, as WriteTables and LoadTables do.
    std::memcpy(s.rec.Code, d.code, std::min(std::strlen(d.code), sizeof s.rec.Code));
    std::memcpy(s.rec.Name, d.name, std::min(std::strlen(d.name), sizeof s.rec.Name));
    float unit = 1.0f, factor = 1.0f;
    std::memcpy(s.rec.VolUnit, &unit, 4);
    std::memcpy(s.rec.AmountFactor, &factor, 4);
    // nTimeNo is a position in m_times, not a market number, so reordering the time records
    // without the securities would give them other trading hours.
    for (size_t i = 0; i < m_times.size(); ++i)
      if (m_times[i].nMarket == d.market) s.rec.nTimeNo = (short)i;
    std::memcpy(s.rec.Value56, "\0\0\0\0", 4);
    short step = 1;
    std::memcpy(s.rec.Value60, &step, 2);
    s.anchor = d.anchor;
    s.histVolatility = d.volatility;
    m_secs.push_back(s);
  }
  std::memset(&m_header, 0, sizeof m_header);
  Put(m_header.Text, "QELDS");
  // The versions follow the tables' contents, so that a client holding the tables of another
  // day's build fetches them again.
  uint32_t code = kFnvBasis, time = kFnvBasis;
  // Only the records are hashed, not the anchors and volatilities kept beside them: a change in
  // those alone leaves the code version as it was.
  for (const ExtSecurity& sec : m_secs) code = Fnv(code, &sec.rec, sizeof sec.rec);
  time = Fnv(time, m_times.data(), m_times.size() * sizeof(StockTimeInfo));
  m_header.lCodeVersion = TableVersion(code);
  m_header.lTimeVersion = TableVersion(time);
  m_header.lCodeCount = (LONG)m_secs.size();
  m_header.lTimeCount = (LONG)m_times.size();
}

// A security is split over two files: its fixed-size record goes to ds_code.dat behind the header,
// its anchor and volatility to ds_price.txt. LoadTables joins them again by market and code.
bool CExtMarket::WriteTables(std::string* error) const {
  std::vector<BYTE> code(sizeof m_header);
  std::memcpy(code.data(), &m_header, sizeof m_header);
  for (const ExtSecurity& s : m_secs) {
    const BYTE* p = reinterpret_cast<const BYTE*>(&s.rec);
    code.insert(code.end(), p, p + sizeof s.rec);
  }
  // Each record's anchor price, and an option's historical volatility, go into the base file the
  // host keeps beside the tables.
  std::string anchors;
  for (const ExtSecurity& s : m_secs) {
    char line[80];
    // The 300 index gives "47 IF300 3500.0000 0.0000". The loader splits the line at blanks, so a
    // code must not contain one.
    std::snprintf(line, sizeof line, "%d %.*s %.4f %.4f\n", s.rec.nMarket,
                  (int)sizeof s.rec.Code, s.rec.Code, s.anchor, s.histVolatility);
    anchors += line;
  }
  if (!WriteAll(m_folder + "/ds_mrk.dat", m_markets.data(), m_markets.size() * sizeof(DsMarketInfo)) ||
      !WriteAll(m_folder + "/ds_time.dat", m_times.data(), m_times.size() * sizeof(StockTimeInfo)) ||
      !WriteAll(m_folder + "/ds_code.dat", code.data(), code.size()) ||
      !WriteAll(m_folder + "/ds_price.txt", anchors.data(), anchors.size())) {
    if (error) *error = "cannot write the extended tables in " + m_folder;
    return false;
  }
  for (const auto& [name, bytes] : DemoHkBaseFiles(m_today)) {
    if (!WriteAll(m_folder + "/" + name, bytes.data(), bytes.size())) {
      if (error) *error = "cannot write " + m_folder + "/" + name;
      return false;
    }
  }
  return WriteDemoOptionFiles(m_folder, m_today, error);
}

// The three tables are checked before any member changes, so bad ones leave the earlier state in
// place. m_secs and m_index are filled without m_lock, so loading must not overlap with quote
// requests.
bool CExtMarket::LoadTables(std::string* error) {
  std::vector<BYTE> mrk, code, tim;
  // The number of records comes from each file's size, which must be a whole number of them; the
  // counts in the header are not consulted.
  if (!ReadAll(m_folder + "/ds_mrk.dat", &mrk) || !ReadAll(m_folder + "/ds_code.dat", &code) ||
      !ReadAll(m_folder + "/ds_time.dat", &tim) || code.size() < sizeof(DsCodeHeader) ||
      mrk.size() % sizeof(DsMarketInfo) || tim.size() % sizeof(StockTimeInfo) ||
      (code.size() - sizeof(DsCodeHeader)) % sizeof(DsCodeRecord) ||
      mrk.size() / sizeof(DsMarketInfo) > (size_t)kMaxDsMarkets) {
    if (error) *error = "bad extended tables in " + m_folder;
    return false;
  }
  m_markets.resize(mrk.size() / sizeof(DsMarketInfo));
  if (!mrk.empty()) std::memcpy(m_markets.data(), mrk.data(), mrk.size());
  m_times.resize(tim.size() / sizeof(StockTimeInfo));
  if (!tim.empty()) std::memcpy(m_times.data(), tim.data(), tim.size());
  std::memcpy(&m_header, code.data(), sizeof m_header);
  m_header.Text[sizeof m_header.Text - 1] = 0;
  m_codeVersion = m_header.lCodeVersion;

  std::map<std::pair<int, std::string>, std::pair<float, float>> anchors;
  std::vector<BYTE> txt;
  // The price file may be missing: a security without a line in it gets the anchor 10 and no
  // volatility.
  if (ReadAll(m_folder + "/ds_price.txt", &txt)) {
    std::string all(txt.begin(), txt.end());
    size_t at = 0;
    while (at < all.size()) {
      size_t end = all.find('\n', at);
      if (end == std::string::npos) end = all.size();
      int m = 0;
      char c[16] = {};
      float a = 0, v = 0;   // a line without the volatility: none
      // The width 15 leaves room for the zero in c. A line with fewer than three values, or with a
      // price not above 0, is passed over; of two lines for one security the later counts.
      if (std::sscanf(all.substr(at, end - at).c_str(), "%d %15s %f %f", &m, c, &a, &v) >= 3 &&
          a > 0)
        anchors[{m, c}] = {a, v > 0 ? v : 0};
      at = end + 1;
    }
  }
  m_secs.clear();
  m_index.clear();
  {
    // Both caches refer to securities by their position in m_secs, so they cannot outlive its old
    // contents.
    std::lock_guard<std::mutex> g(m_lock);
    m_paths.clear();
    m_history.clear();
  }
  size_t n = (code.size() - sizeof(DsCodeHeader)) / sizeof(DsCodeRecord);
  for (size_t i = 0; i < n; ++i) {
    ExtSecurity s;
    std::memcpy(&s.rec, code.data() + sizeof(DsCodeHeader) + i * sizeof(DsCodeRecord),
                sizeof s.rec);
    s.code.assign(s.rec.Code, strnlen(s.rec.Code, sizeof s.rec.Code));
    s.name.assign(s.rec.Name, strnlen(s.rec.Name, sizeof s.rec.Name));
    // Records dropped here, or below for having no session, shift the ones after them, so a
    // position in m_secs need not be the position in ds_code.dat.
    if (s.code.empty() || s.rec.nTimeNo < 0 || (size_t)s.rec.nTimeNo >= m_times.size()) continue;
    // 0 decimals stand for the market's default: 00700 is stored with 0 and takes the 3 of its
    // market.
    int decimals = s.rec.nDecimals;
    for (const DsMarketInfo& m : m_markets)
      if (m.nMarket == s.rec.nMarket && decimals == 0) decimals = m.nDefDecimals;
    auto it = anchors.find({s.rec.nMarket, s.code});
    s.anchor = it != anchors.end() ? it->second.first : 10.0f;
    s.histVolatility = it != anchors.end() ? it->second.second : 0;
    s.sessions = SessionsOf(m_times[(size_t)s.rec.nTimeNo]);
    if (s.sessions.empty()) continue;
    s.rule.market = s.rec.nMarket;
    s.rule.code = s.code;
    // Only type 0 is planned as an index; futures, options and warrants all follow the share rule.
    s.rule.cls = s.rec.nType == 0 ? LiveClass::Index : LiveClass::Share;
    s.rule.decimals = decimals;
    s.rule.volUnit = 1;
    s.rule.limit = 0;
    s.rule.volume = 20000;
    // If a market and code occur twice, both records stay in m_secs but Find returns the later
    // one.
    m_index[{s.rec.nMarket, s.code}] = m_secs.size();
    m_secs.push_back(std::move(s));
  }
  std::lock_guard<std::mutex> g(m_lock);
  // One slot for each security at the same position, which HistoryDay relies on to index it
  // without a check.
  m_history.assign(m_secs.size(), History());
  return true;
}

// The version comes from m_codeVersion and not from the loaded header, so that a value given to
// SetCodeVersion shows here.
DsCodeHeader CExtMarket::Header() const {
  DsCodeHeader h = m_header;
  h.lCodeVersion = m_codeVersion.load();
  return h;
}

// Changes only the version reported by Header(); the records and ds_code.dat stay as they are.
void CExtMarket::SetCodeVersion(LONG version) { m_codeVersion = version; }

// The pointer leads into m_secs and holds until the tables are loaded again. The price methods
// need this very pointer, not one to a copy, because they work out the security's position from
// its address.
const ExtSecurity* CExtMarket::Find(int market, const char* code) const {
  if (!code) return nullptr;
  auto it = m_index.find({market, code});
  return it == m_index.end() ? nullptr : &m_secs[it->second];
}

namespace {

// The groups of the main-force files and their markets.
struct MainForceGroup {
  const char* name;
  // Unused places hold 0, which is why WriteMainForceFile passes over a security of market 0.
  BYTE markets[3];
};
const MainForceGroup kMainForceGroups[] = {
    {"data/yxhj/datawarn_hk.dat", {kExtMarketHkShares, 0, 0}},
    {"data/yxhj/datawarn_qhqq.dat", {kExtMarketFutures, kExtMarketOptions, kExtMarketIndexOptions}},
    {"data/yxhj/datawarn_mg.dat", {kExtMarketUs, 0, 0}},
};

const MainForceGroup* FindMainForceGroup(const std::string& name) {
  for (const MainForceGroup& g : kMainForceGroups)
    if (name == g.name) return &g;
  return nullptr;
}

}  // namespace

// Builds the whole file anew from the trades up to the given clock. Securities without trades are
// skipped, and a group without large trades still gets an empty file. False for a name that is no
// group's, or when writing fails.
bool CExtMarket::WriteMainForceFile(const std::string& name, LONG date, LONG time) const {
  const MainForceGroup* g = FindMainForceGroup(name);
  if (!g) return false;
  std::vector<DeepWarnEvent> events;
  LONG serial = 1;
  for (const ExtSecurity& s : m_secs) {
    if (std::find(std::begin(g->markets), std::end(g->markets), s.rec.nMarket) == std::end(g->markets) ||
        s.rec.nMarket == 0)
      continue;
    LiveSecurity live;
    if (!Live(s.rec.nMarket, s.code.c_str(), date, time, &live) || live.ticks.empty()) continue;
    double mean = 0;
    for (const LiveTick& t : live.ticks) mean += t.volume;
    mean /= (double)live.ticks.size();
    for (const LiveTick& t : live.ticks) {
      // Large means at least four times the mean of the security's trades so far: with a mean of
      // 500, from 2000 up. The mean moves with the clock, so a trade listed once may be absent
      // from a later file.
      if (t.volume < 4 * mean || t.volume == 0) continue;
      DeepWarnEvent e;
      std::memset(&e, 0, sizeof e);
      e.nMarket = s.rec.nMarket;
      std::snprintf(e.Code, sizeof e.Code, "%s", s.code.c_str());
      e.nKind = 3;   // a large trade, 0 bought or 1 sold
      e.byDirection = t.direction == 1 ? 1 : 0;
      e.lSerial = serial++;
      e.fValue1 = t.price;
      e.fValue2 = (float)t.volume;
      e.byHour = (BYTE)(t.seconds / 3600);
      // The hour is kept apart: second 34215 gives byHour 9 and nMinSec 3015, which the sort below
      // joins to 93015.
      e.nMinSec = (SHORT)(t.seconds / 60 % 60 * 100 + t.seconds % 60);
      events.push_back(e);
    }
  }
  std::sort(events.begin(), events.end(), [](const DeepWarnEvent& a, const DeepWarnEvent& b) {
    return a.byHour * 10000 + a.nMinSec < b.byHour * 10000 + b.nMinSec;
  });
  const std::string dir = m_folder + "/data/yxhj", path = m_folder + "/" + name;
  const std::string part = path + ".part" + std::to_string(g_nextPart++);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return false;
  const size_t bytes = events.size() * sizeof(DeepWarnEvent);
  const bool ok = std::fwrite(events.data(), 1, bytes, f) == bytes;
  if (std::fclose(f) != 0 || !ok) {
    std::remove(part.c_str());
    return false;
  }
  return std::rename(part.c_str(), path.c_str()) == 0;
}

// The main-force names are matched first and whole, because their slashes would fail the character
// check for the other files. An empty result means there is no such file to serve.
std::string CExtMarket::FilePath(const std::string& name) const {
  if (FindMainForceGroup(name)) {
    const std::string path = m_folder + "/" + name;
    struct stat st;
    // lstat does not follow a symbolic link, so a link is not taken for a regular file.
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? path : "";
  }
  // With no slash and no leading dot allowed, the name can only mean an entry directly in the
  // folder.
  if (name.empty() || name[0] == '.' || name.size() > 39) return "";
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return "";
  }
  std::string path = m_folder + "/" + name;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  return path;
}

// The previous close of the first day drifts around the anchor, the same for the same seed and day.
double CExtMarket::FirstPrevClose(const ExtSecurity& s) const {
  livesim::Rng rng(
      livesim::DayKey(m_seed, s.rule.market, s.code, m_firstDay, livesim::kStreamHistory));
  // With Uniform() between 0 and 1 the factor lies between 0.98 and 1.02: an anchor of 380 gives
  // 372.4 to 387.6, before conversion to ticks.
  long long prevTicks = livesim::PriceTicks(s.anchor * (1.0 + 0.04 * (rng.Uniform() - 0.5)),
                                            s.rule.decimals);
  if (prevTicks < 1) prevTicks = 1;
  return livesim::TickPrice(prevTicks, s.rule.decimals);
}

// The caller must hold m_lock, as the chains grow here. Days link through their closes: fwd runs
// from the first day on, back runs from the day before it into the past. The pointer holds only
// until the same chain grows again. Null for a weekend or a date outside the range.
const CExtMarket::HistDay* CExtMarket::HistoryDay(const ExtSecurity& s, LONG date) const {
  if (date < m_oldestDay || date > m_newestDay || !livesim::IsWeekday(date)) return nullptr;
  History& h = m_history[(size_t)(&s - m_secs.data())];
  if (h.fwd.empty()) {
    HistDay first;
    first.prevClose = FirstPrevClose(s);
    first.bar = livesim::PlanDay(m_seed, s.rule, m_firstDay, first.prevClose);
    h.fwd.push_back(first);
  }
  if (date >= m_firstDay) {
    while (h.fwd.back().bar.date < date) {
      HistDay next;
      // Each day starts from the close of the one before, so days cannot be skipped: a far date
      // plans all weekdays up to it.
      next.prevClose = h.fwd.back().bar.close;
      next.bar = livesim::PlanDay(m_seed, s.rule, livesim::NextWeekday(h.fwd.back().bar.date),
                                  next.prevClose);
      h.fwd.push_back(next);
    }
    auto it = std::lower_bound(h.fwd.begin(), h.fwd.end(), date,
                               [](const HistDay& d, LONG x) { return d.bar.date < x; });
    return &*it;
  }
  while (h.back.empty() || h.back.back().bar.date > date) {
    const HistDay& after = h.back.empty() ? h.fwd.front() : h.back.back();
    HistDay day;
    // Going back, the close is the fixed end: the day is planned to finish at the previous close
    // of the day after it, and yields its own previous close for the next step.
    day.bar = livesim::PlanDayEndingAt(m_seed, s.rule, livesim::PrevWeekday(after.bar.date),
                                       after.prevClose, s.anchor, &day.prevClose);
    h.back.push_back(day);
  }
  // back holds the newest day first, so the comparison is the reverse of the one for fwd.
  auto it = std::lower_bound(h.back.begin(), h.back.end(), date,
                             [](const HistDay& d, LONG x) { return d.bar.date > x; });
  return &*it;
}

// The caller must hold m_lock for as long as it uses the result, since another call may empty the
// cache.
const CExtMarket::Path* CExtMarket::PathOf(const ExtSecurity& s, LONG date) const {
  size_t idx = (size_t)(&s - m_secs.data());
  auto key = std::make_pair(idx, date);
  auto it = m_paths.find(key);
  if (it != m_paths.end()) return &it->second;
  const HistDay* day = HistoryDay(s, date);
  if (!day) return nullptr;
  Path p;
  p.prevClose = day->prevClose;
  p.bar = day->bar;
  livesim::BuildPath(m_seed, s.rule, date, p.bar, s.sessions, &p.path);
  // Emptying the cache costs only time, because a path can be built again from the seed and the
  // day's plan. It happens before the insertion, so the entry returned survives.
  if (m_paths.size() > 4096) m_paths.clear();
  return &m_paths.emplace(key, std::move(p)).first->second;
}

// Cuts the day's finished path at the given second, so a later clock adds trades without changing
// earlier ones. The lock is held throughout because p lies in the cache. *out is written only on
// success.
bool CExtMarket::Reveal(const ExtSecurity& s, LONG date, int seconds, LiveSecurity* out) const {
  std::lock_guard<std::mutex> g(m_lock);
  const Path* pp = PathOf(s, date);
  if (!pp) return false;
  const Path& p = *pp;
  LiveSecurity ls;
  ls.market = s.rec.nMarket;
  ls.code = s.code;
  ls.name = s.name;
  ls.cls = s.rule.cls;
  ls.decimals = s.rule.decimals;
  ls.volUnit = 1;
  ls.prevClose = (float)p.prevClose;
  CurrQuote& q = ls.quote;
  std::memset(&q, 0, sizeof q);
  q.fPrevClose = ls.prevClose;
  double amount = 0, cumVol = 0, cumAmt = 0;
  DWORD volume = 0;
  DWORD count = 0;
  LONG inside = 0, outside = 0;
  for (size_t k = 0; k < p.path.trades.size(); ++k) {
    DWORD minuteVol = 0;
    double last = -1;
    bool any = false;
    for (const livesim::PathTrade& t : p.path.trades[k]) {
      // Ends this minute's trades only; the outer loop is left below, at the first minute that has
      // neither ended nor traded.
      if (t.seconds > seconds) break;
      double price = livesim::TickPrice(t.ticks, s.rule.decimals);
      LiveTick lt;
      lt.seconds = t.seconds;
      lt.price = (float)price;
      lt.volume = t.volume;
      lt.amount = (float)(price * t.volume);
      lt.direction = t.direction;
      ls.ticks.push_back(lt);
      if (count == 0) q.fOpen = q.fHigh = q.fLow = (float)price;
      q.fHigh = std::max(q.fHigh, (float)price);
      q.fLow = std::min(q.fLow, (float)price);
      q.fNow = (float)price;
      q.lNowVol = (LONG)t.volume;
      volume += t.volume;
      amount += price * t.volume;
      if (t.direction == 0) outside += (LONG)t.volume;
      if (t.direction == 1) inside += (LONG)t.volume;
      minuteVol += t.volume;
      last = price;
      any = true;
      ++count;
    }
    // A minute joins the minute line once it has ended: minute 571 appears from second 34260.
    // Trades of the running minute already count in the quote and the ticks.
    if (k < p.path.minutes.size() && p.path.minutes[k] * 60 <= seconds) {
      LiveMinute m;
      m.minute = p.path.minutes[k];
      double close = livesim::TickPrice(p.path.close[k], s.rule.decimals);
      m.price = (float)(any ? last : close);
      m.volume = minuteVol;
      cumVol += minuteVol;
      // The average line weighs each minute's last price by its volume, so it can differ slightly
      // from the quote's average, which is taken over the single trades.
      cumAmt += m.price * minuteVol;
      m.avgPrice = (float)(cumVol > 0 ? cumAmt / cumVol : m.price);
      m.amount = (float)(m.price * minuteVol);
      ls.minutes.push_back(m);
    } else if (!any) {
      break;
    }
  }
  q.dwVolume = volume;
  q.fAmount = (float)amount;
  q.lInside = inside;
  q.lOutside = outside;
  // The number of trades so far; 0 tells DayHistory that the day has no bar yet.
  q.dwStamp = count;
  if (count) {
    double step = livesim::TickPrice(1, s.rule.decimals);
    for (int l = 0; l < 5; ++l) {
      q.fBuyPrice[l] = (float)(q.fNow - step * (l + 1));
      q.fSellPrice[l] = (float)(q.fNow + step * (l + 1));
      // The volumes vary with the trade count but repeat for the same clock: after 20 trades the
      // first bid has 10 + 20 % 13 = 17 and the first offer 12 + 20 % 11 = 21.
      q.dwBuyVol[l] = 10 + 7 * (DWORD)l + count % 13;
      q.dwSellVol[l] = 12 + 5 * (DWORD)l + count % 11;
      // book2 carries on where the quote's five levels end, with levels 6 to 10.
      ls.book2.fBuyPrice[l] = (float)(q.fNow - step * (l + 6));
      ls.book2.fSellPrice[l] = (float)(q.fNow + step * (l + 6));
      ls.book2.dwBuyVol[l] = 20 + (DWORD)l;
      ls.book2.dwSellVol[l] = 21 + (DWORD)l;
    }
    // Futures and options hold their open interest where the others hold the average price:
    // a figure of the contract's own (options from 2,000 to 32,000 contracts) that moves with
    // the trades.
    if (HoldsOpenInterest(s.rec.nType))
      q.dwOpenInterest = (s.rec.nType == 3 ? 50000 : 2000 + Fnv(kFnvBasis, s.code.data(), s.code.size()) % 30000) +
                         count % 1000;
    else
      q.fAvgPrice = volume ? (float)(amount / volume) : q.fNow;
  }
  *out = std::move(ls);
  return true;
}

// On a weekend the last weekday is shown complete. Second 86400 is the end of the day and so takes
// in a session that closes at minute 1440.
bool CExtMarket::Live(int market, const char* code, LONG date, LONG time,
                      LiveSecurity* out) const {
  const ExtSecurity* s = Find(market, code);
  if (!s) return false;
  bool open = livesim::IsWeekday(date);
  LONG d = open ? date : livesim::PrevWeekday(date);
  return Reveal(*s, d, open ? Seconds(time) : 86400, out);
}

// Shows the complete day whatever the clock says, and refuses a weekend where Live would step
// back.
bool CExtMarket::Day(int market, const char* code, LONG date, LiveSecurity* out) const {
  const ExtSecurity* s = Find(market, code);
  if (!s || !livesim::IsWeekday(date)) return false;
  return Reveal(*s, date, 86400, out);
}

// Past days come straight from their plans, without building trade paths; the current day comes
// from Reveal, so its bar agrees with the quote at that clock.
bool CExtMarket::DayHistory(int market, const char* code, LONG date, LONG time,
                            std::vector<BarRecord>* out) const {
  out->clear();
  const ExtSecurity* s = Find(market, code);
  if (!s) return false;
  const bool open = livesim::IsWeekday(date);
  const LONG today = open ? date : livesim::PrevWeekday(date);
  // Starts on 1 January three years back, or on the oldest day if that is later: 20240315 gives
  // 20210101.
  LONG d = std::max((today / 10000 - 3) * 10000 + 101, m_oldestDay);
  if (!livesim::IsWeekday(d)) d = livesim::NextWeekday(d);
  std::unique_lock<std::mutex> g(m_lock);
  for (; d < today; d = livesim::NextWeekday(d)) {
    const HistDay* day = HistoryDay(*s, d);
    if (!day) break;
    const livesim::DayBar& bar = day->bar;
    BarRecord b;
    std::memset(&b, 0, sizeof b);
    b.lDate = d;
    b.fOpen = (float)bar.open;
    b.fHigh = (float)bar.high;
    b.fLow = (float)bar.low;
    b.fClose = (float)bar.close;
    b.dwVolume = (DWORD)bar.volume;
    // A plan has no single trades to add up, so the amount is the volume times the mean of open,
    // high, low and close.
    b.fAmount = (float)(bar.volume * (bar.open + bar.high + bar.low + bar.close) / 4.0);
    out->push_back(b);
  }
  // Reveal takes m_lock itself, and locking a std::mutex twice in one thread is undefined, so it
  // must be free by then.
  g.unlock();
  LiveSecurity live;
  if (Reveal(*s, today, open ? Seconds(time) : 86400, &live) && live.quote.dwStamp > 0) {
    BarRecord b;
    std::memset(&b, 0, sizeof b);
    b.lDate = today;
    b.fOpen = live.quote.fOpen;
    b.fHigh = live.quote.fHigh;
    b.fLow = live.quote.fLow;
    b.fClose = live.quote.fNow;
    b.dwVolume = live.quote.dwVolume;
    b.fAmount = live.quote.fAmount;
    if (HoldsOpenInterest(s->rec.nType)) b.lOpenInterest = (LONG)live.quote.dwOpenInterest;
    out->push_back(b);
  }
  return true;
}

// Takes 1 or 5 minute bars only. The number of days is clamped to 1 through kMaxMinuteHistoryDays,
// and days outside the planned range are left out, so fewer may come back.
bool CExtMarket::MinuteHistory(int market, const char* code, LONG date, LONG time, int minutes,
                               int days, std::vector<BarRecord>* out) const {
  out->clear();
  const ExtSecurity* s = Find(market, code);
  if (!s || (minutes != 1 && minutes != 5)) return false;
  days = std::max(1, std::min(days, kMaxMinuteHistoryDays));
  const bool open = livesim::IsWeekday(date);
  const LONG today = open ? date : livesim::PrevWeekday(date);
  const int now = open ? Seconds(time) : 86400;
  std::vector<LONG> dates{today};
  while ((int)dates.size() < days) dates.insert(dates.begin(), livesim::PrevWeekday(dates.front()));
  std::vector<BarRecord> ones, day;
  for (LONG d : dates) {
    {
      // Locked for one day at a time, so other requests can get in between; the bars are copied
      // into day before the path may leave the cache.
      std::lock_guard<std::mutex> g(m_lock);
      const Path* p = PathOf(*s, d);
      if (!p) continue;
      livesim::PathMinuteBars(p->path, s->rule, d, p->bar.open, &day);
    }
    for (const BarRecord& b : day) {
      // Today's minutes as the minute line shows them: those that have ended by the clock.
      if (d == today && (LONG)b.t.wMinutes * 60 > now) break;
      ones.push_back(b);
    }
  }
  if (minutes == 1) {
    out->swap(ones);
  } else {
    // Grouping comes after the cut at the clock, so the last group of today covers only minutes
    // that have ended.
    livesim::GroupMinuteBars(ones, 5, false, out);
  }
  return true;
}

// The configured clock takes precedence when there is one.
void ExtHostClock(const QuoteHostConfig& config, LONG* date, LONG* time) {
  if (config.clock) {
    config.clock(date, time);
    return;
  }
  // Eight hours are added and the sum is read as UTC, which gives UTC+8 time whatever time zone
  // the machine is set to.
  time_t now = ::time(nullptr) + 8 * 3600;
  struct tm t;
  gmtime_r(&now, &t);
  *date = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
  *time = t.tm_hour * 10000 + t.tm_min * 100 + t.tm_sec;
}
