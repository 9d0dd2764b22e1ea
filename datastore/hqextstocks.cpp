// Extended-market securities in the store: the extended vector and its code map loaded from
// ds_code.dat and ds_time.dat, their quote and side tables, and the extended information.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/util/appmsgbox.h"
#include "app/util/gbtext.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/baseloaders.h"
#include "datastore/basedata/extralists.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/stockclass.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/brokerseats.h"
#include "datastore/storefile.h"
#include "datastore/storenotify.h"
#include "datastore/sync/dshelpers.h"
#include "datastore/sync/dstables.h"
#include "extlibs/umbrel/umbrel.h"
#include "app/rightsrecord.h"
#include "platform/sys/files.h"
#include "platform/sys/cstring.h"

// Loads the extended-market code table from the cache into one vector and keeps quotes and side
// records in arrays parallel to it. A security's global index is kExtIndexBase plus its vector
// position, and this is also its nRow. Positions survive a reload, while the side arrays are freed
// and allocated again, so the fill passes for units, expiry and option details have to run after
// each load. LoadExtMarkets drives that order: code table, product and option lists, then the
// fills that look those lists up. The free functions at the end answer questions about the loaded
// vector through g_pHqDataMgr.
DsCodeHeader g_DsCodeTableHeader;
// Starts the base-file refresh thread: 1 started, 2 running already, 0 not started. Installed by
// the server communication (InstallBaseFileRefresh); none: the base files held are loaded.
int (*g_pfnStartBaseFileRefresh)() = nullptr;
int g_bHasLongExtName = 0;
int g_bHasMarket23to26 = 0;
int g_bHasMarket51or53 = 0;
int g_bHasMarket53 = 0;
int g_nHasMarket71 = 0;

namespace {

constexpr long kDsHeaderSize = sizeof(DsCodeHeader);

// The rows come zeroed from calloc, without constructors, so T must be a plain record for which
// all-zero bytes mean empty. Null when the allocation fails; the rows belong to std::free, not
// delete.
template <class T>
T* AllocRows(int count) {
  return static_cast<T*>(std::calloc(static_cast<size_t>(count), sizeof(T)));
}

// Cuts by bytes and can split a double-byte character; SetGbText is the variant for text that may
// be too long for its field.
template <size_t N>
void SetText(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text);
}

// Copies at most `max` bytes of the text into the field, cut on a character boundary.
template <size_t N>
void SetGbText(char (&field)[N], const char* text, size_t max = N - 1) {
  // One byte of the field stays reserved for the terminator, even when the caller passes a larger
  // limit.
  if (max > N - 1) max = N - 1;
  size_t n = 0, len = std::strlen(text);
  while (n < len) {
    // A lead byte that ends the text counts as a single byte, so the scan does not step over the
    // terminator.
    size_t step = (QelIsLeadByte(static_cast<unsigned char>(text[n])) && n + 1 < len) ? 2 : 1;
    // A character that would cross the limit is dropped whole: with max 3, two double-byte
    // characters give 2 bytes, not 3.
    if (n + step > max) break;
    n += step;
  }
  std::memcpy(field, text, n);
  field[n] = 0;
}

// The expiry fields of a futures or futures-option contract from its product entry: the rule and
// count (entry columns 14 and 15), and the expiry date: the entry's reference date (column 6)
// for the reference contract (column 5), computed by the rule for a later one.
void SetProductExpiry(ExtStockInfo& x, const Code2NameEntry& e, int number) {
  x.nExpiryRule = e.nValue34;
  x.nExpiryCount = e.nValue36;
  // A contract earlier than the reference one gets no date and keeps the value it had, zero after
  // a fresh load. With reference 2509, contract 2512 is computed and 2508 is left alone. The
  // comparison is numeric, so both numbers must have the same year-month form.
  if (number == e.lValue26)
    x.lExpiryDate = e.lValue30;
  else if (number > e.lValue26)
    x.lExpiryDate = ComputeExpiryDate(number, e.nValue34, e.nValue36);
}

// Markets 8 and 9: the listed option's entry of ggqqcode.txt or szqqcode.txt.
void FillListedOption(StockInfo& s, ExtStockInfo& x, const OptionCodeEntry& e) {
  // The list date goes into the security record itself; the remaining values go into the extended
  // information.
  s.lListDate = e.lValue160;
  SetGbText(x.LongName, e.Name, 44);
  SetGbText(x.Product, e.UnderCode, 22);
  SetGbText(x.ProductName, e.UnderName, 44);
  // Market 8 options have their underlying in Shanghai (1), the others here, market 9, in Shenzhen
  // (0).
  x.nUnderMarket = static_cast<short>(s.nMarket == 8 ? 1 : 0);
  SetGbText(x.UnderCode, e.UnderCode, 22);
  x.lContractMonth = e.lValue147;
  x.cMark218 = e.cValue151;
  x.fExerciseRatio = 1.0f;
  x.fStrike = e.fValue156;
  x.lExpiryDate = e.lValue164;
  x.lOptionValue[0] = e.lValue168;
  x.lOptionValue[1] = e.lValue172;
  x.cExerciseStyle = e.Flags[0];
  x.cCallPut = e.Flags[1];
  x.OptionStatus[0] = e.Flags[3] == 'N' ? 1 : 0;
  // These three flags are digit characters turned into numbers, '3' into 3; the one after them is
  // kept as the raw character.
  x.OptionStatus[1] = static_cast<BYTE>(e.Flags[4] - '0');
  x.OptionStatus[2] = static_cast<BYTE>(e.Flags[6] - '0');
  x.OptionStatus[3] = static_cast<BYTE>(e.Flags[7] - '0');
  x.OptionStatus[4] = static_cast<BYTE>(e.Flags[8]);
  x.dwProductFigure = static_cast<DWORD>(e.lValue152);
}

// Markets 24 and 26: the entry of prsqqcode.txt.
void FillPrsOption(ExtStockInfo& x, const PrsOptionEntry& e) {
  char name[64];
  // The month is padded to four digits, so 907 becomes 0907. The strike in the name comes from the
  // integer column, while fStrike below is taken from the float column.
  std::snprintf(name, sizeof name, "%s%04d%s%d", e.Text77, static_cast<int>(e.lValue147),
                e.cValue161 == 'C' ? "购" : "沽", static_cast<int>(e.lValue156));
  SetGbText(x.LongName, name, 44);
  SetGbText(x.Product, e.Text54, 22);
  SetGbText(x.ProductName, e.Text77, 44);
  x.nUnderMarket = e.nValue122;
  SetGbText(x.UnderCode, e.Text124, 22);
  x.lContractMonth = e.lValue147;
  x.cMark218 = 'M';
  x.fExerciseRatio = 1.0f;
  x.fStrike = e.fValue152;
  x.cExerciseStyle = e.cValue160;
  x.cCallPut = e.cValue161;
}

bool EndsWith(const char* text, const char* tail) {
  // The lengths are compared first because a - b is unsigned and would wrap for a tail longer than
  // the text.
  size_t a = std::strlen(text), b = std::strlen(tail);
  return a >= b && std::strcmp(text + a - b, tail) == 0;
}

}  // namespace

// ---- Loading ------------------------------------------------------------------------------------

int CHqDataMgr::LoadExtCodeTable() {
  // Cleared before the file is opened, so that an absent or too short file leaves a zero header
  // instead of the one from the previous load.
  std::memset(&g_DsCodeTableHeader, 0, sizeof g_DsCodeTableHeader);
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, "ds_code.dat");
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return 0;
  long len = StoreFileLength(f);
  DsCodeHeader header;
  std::memset(&header, 0, sizeof header);
  if (std::fread(&header, sizeof header, 1, f) == 1) g_DsCodeTableHeader = header;
  // A file shorter than the header counts as no records, and the integer division drops an
  // incomplete record at the end.
  long count = len < kDsHeaderSize ? 0 : (len - kDsHeaderSize) / static_cast<long>(sizeof(DsCodeRecord));
  std::fclose(f);

  // Marks every security held as not listed; StoreExtRecord sets the mark back to 0 for those in
  // the new table. What stays at -1 keeps its position, so indices held elsewhere still mean the
  // same security, but CollectExtStocksOfMarket skips it.
  for (StockInfo& s : m_ExtStocks) s.cDetail = -1;
  // The side arrays are sized for the old count and have to go before the vector can grow.
  FreeExtTables();
  LoadDsMarkets();

  if (g_bDsTimeStale) std::memset(m_TimeSlots, 0, sizeof m_TimeSlots);
  WORD slotOf[kTimeSlotCount];
  // Translates the file's time numbers to slots of m_TimeSlots. A number that gets no slot from
  // the time cache leaves its securities with kNoTimeSlot.
  for (WORD& s : slotOf) s = kNoTimeSlot;
  if (!LoadDsTimeCache(header.lTimeCount, m_TimeSlots, slotOf)) return 0;

  g_bHasLongExtName = 0;
  g_nHasMarket71 = 0;
  // Reserved while the vector is still empty, because a later reallocation would move the records
  // and break every StockInfo pointer handed out.
  if (m_ExtStocks.empty() && m_ExtStocks.capacity() < static_cast<size_t>(kExtCapacity))
    m_ExtStocks.reserve(kExtCapacity);
  m_ExtTableOrder.clear();
  if ((f = StoreFileOpen(path, "rb")) == nullptr) return 0;
  std::fseek(f, kDsHeaderSize, SEEK_SET);
  for (long i = 0; i < count; ++i) {
    // Stopping one below the reserved capacity keeps push_back in StoreExtRecord from
    // reallocating.
    if (m_ExtStocks.size() >= static_cast<size_t>(kExtCapacity - 1)) break;
    DsCodeRecord rec;
    if (std::fread(&rec, sizeof rec, 1, f) != 1) break;
    // The time number is used unchecked as an index into slotOf later, so its range has to be
    // tested here.
    if (rec.nType > 15 || rec.nTimeNo < 0 || rec.nTimeNo >= kTimeSlotCount) continue;
    const DsMarketInfo* market = GetExtMarketInfo(rec.nMarket);
    if (!market) continue;
    // In market 71 records of type 2 are accepted; any other type brings up the message and is
    // left out, without ending the load.
    if (rec.nMarket == 71 && rec.nType != 2) {
      AppMessageBox(nullptr, "港股通的市场配置有错误,请联系券商检查!", MB_ICONWARNING);
      continue;
    }
    StoreExtRecord(rec, *market, slotOf);
  }
  std::fclose(f);

  // Counts the whole vector, including securities the new table no longer lists, because the side
  // arrays are addressed by vector position.
  m_nExtCount = static_cast<int>(m_ExtStocks.size());
  if (m_nExtCount > 0) {
    m_pExtQuote = AllocRows<CurrQuote>(m_nExtCount);
    m_pExtBook = AllocRows<BookLevels6to10>(m_nExtCount);
    m_pExtQueue = AllocRows<BestOrderQueue>(m_nExtCount);
    m_pExtQuoteInfo = AllocRows<ExtQuoteInfo>(m_nExtCount);
    m_pExtInfo = AllocRows<ExtStockInfo>(m_nExtCount);
    m_pExtFlag = AllocRows<StockFlagRec>(m_nExtCount);
    // One failed allocation gives up all six arrays, so that code testing m_pExtQuote alone can
    // rely on the others.
    if (!m_pExtQuote || !m_pExtBook || !m_pExtQueue || !m_pExtQuoteInfo || !m_pExtInfo ||
        !m_pExtFlag) {
      FreeExtTables();
      return 0;
    }
    // Each snapshot carries its own vector position; SetExtQuote renews it whenever it stores a
    // quote.
    for (int p = 0; p < m_nExtCount; ++p) m_pExtQuote[p].dwExtra2 = static_cast<DWORD>(p);
  }
  BuildExtIndices();
  return 1;
}

// Adds a table record to the vector or refreshes the one held under the same market and code,
// which keeps its position and nRow. The caller has checked the type, the time number and the room
// in the vector. The record is also appended to the table order, which after a reload can differ
// from the position order.
void CHqDataMgr::StoreExtRecord(const DsCodeRecord& rec, const DsMarketInfo& market,
                                const WORD* slotOf) {
  // The file's code and name fields may fill all 8 and 16 bytes without a terminator, hence the
  // buffers with one byte more.
  char code[9];
  std::memcpy(code, rec.Code, 8);
  code[8] = 0;
  char name[17];
  std::memcpy(name, rec.Name, 16);
  name[16] = 0;
  // A security without a name is shown under its code.
  if (!name[0]) SetText(name, code);

  int p = FindExtPosition(rec.nMarket, code);
  StockInfo* s;
  if (p < 0) {
    m_ExtStocks.push_back(StockInfo{});
    p = static_cast<int>(m_ExtStocks.size()) - 1;
    s = &m_ExtStocks.back();
    SetText(s->Code, code);
    s->nRow = kExtIndexBase + p;
    s->nMarket = rec.nMarket;
    s->nType = rec.nType;
    s->nRegion = s->nIndustry = -1;
    // Entered at once, so that later records and the next reload find this position instead of
    // adding the security again.
    m_ExtCodeMap.Insert(MarketCodeKey{PackCodeKey(code, 8, false), rec.nMarket}, p);
  } else {
    s = &m_ExtStocks[static_cast<size_t>(p)];
  }
  m_ExtTableOrder.push_back(kExtIndexBase + p);

  SetText(s->Name, name);
  // Built from the local name, which stays as read; the conversion on the next line changes the
  // record's copy alone. The length test further down uses the local name as well.
  SetText(s->PyCode, GetQelPYStr(name, 8));
  ToTradStrInPlace(s->Name);
  std::memcpy(&s->fVolUnit, rec.VolUnit, 4);
  std::memcpy(&s->fAmountFactor, rec.AmountFactor, 4);
  // The last bytes of the record have two layouts. For type 7, offset 60 holds the integer detail
  // and offset 56 a float. For the others, offset 56 holds the integer, offset 60 a short in
  // hundredths (20 becomes 0.20), and two single bytes hold percentages (5 becomes 0.05). memcpy
  // avoids misaligned reads.
  const BYTE* raw = reinterpret_cast<const BYTE*>(&rec);
  if (rec.nType == 7) {
    std::memcpy(&s->lDetail112, raw + 60, 4);
    std::memcpy(&s->fDetail116, raw + 56, 4);
  } else {
    s->fDetail[0] = rec.cPercent63 * 0.01f;
    s->fDetail120 = rec.cPercent62 * 0.01f;
    std::memcpy(&s->lDetail112, raw + 56, 4);
    short step;
    std::memcpy(&step, raw + 60, 2);
    s->fDetail116 = step * 0.01f;
    // Market 47 replaces a step of zero by 0.005, a value that hundredths in a short cannot
    // express.
    if (rec.nMarket == 47 && step == 0) s->fDetail116 = 0.005f;
  }
  s->cDetail = 0;
  s->cKind = rec.cKind;
  // Zero decimals in the record means unspecified and takes the market's default.
  s->nExtDecimals = rec.nDecimals ? rec.nDecimals : market.nDefDecimals;
  s->wTimeSlot = slotOf[rec.nTimeNo];

  // The length is in bytes, so four double-byte characters are still short and five are long.
  if (std::strlen(name) > 8) g_bHasLongExtName = 1;
  if (rec.nMarket >= 23 && rec.nMarket <= 26) g_bHasMarket23to26 = 1;
  if (rec.nMarket == 51 || rec.nMarket == 53) g_bHasMarket51or53 = 1;
  if (rec.nMarket == 53) g_bHasMarket53 = 1;
  // Each market 71 record overwrites the value, so the last one in the file decides between 1 and
  // 2.
  if (rec.nMarket == 71) g_nHasMarket71 = std::strcmp(code, "SHGGT") == 0 ? 2 : 1;
}

// Rebuilds both code-only indices from scratch after a load. Unlisted securities are still in the
// vector and are therefore indexed too.
void CHqDataMgr::BuildExtIndices() {
  size_t n = m_ExtStocks.size();
  m_ExtFolded.Reset(n);
  m_ExtByCode.Reset(n);
  for (size_t p = 0; p < n; ++p) {
    const StockInfo& s = m_ExtStocks[p];
    m_ExtFolded.Insert(PackCodeKey(s.Code, 8, true), static_cast<int>(p));
    // Markets above 125 can be found through the folded index but not through the exact-code one.
    if (s.nMarket > 125) continue;
    uint64_t key = PackCodeKey(s.Code, 8, false);
    int q = m_ExtByCode.Find(key);
    // The lowest market wins whatever the vector order: if a code sits at position 5 in market 48
    // and at position 9 in market 31, the entry moves from 5 to 9. Within one market the first
    // position stays.
    if (q < 0 || m_ExtStocks[static_cast<size_t>(q)].nMarket > s.nMarket)
      m_ExtByCode.Assign(key, static_cast<int>(p));
  }
}

void CHqDataMgr::LoadExtMarkets(BOOL threadFlag) {
  // While the flag is 0, HasExtTables is false, and quote reads and writes are turned away during
  // the load.
  m_bExtLoaded = 0;
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%sdsmarket.dat", g_ProgramDir);
  LoadGuiMarkets(path, g_UserRight.bHKExtraRight ? TRUE : FALSE);
  if (!g_bBrokerSeatsLoaded) LoadBrokerSeatTables();
  int loaded = LoadExtCodeTable();
  // Must be set before the fill passes below, which return at once while HasExtTables is false. It
  // is set after a failed load as well.
  m_bExtLoaded = 1;
  if (loaded) {
    if (m_pBaseData) m_pBaseData->ClearLists();
    RefreshExtMarks(this);
    if (!threadFlag) {
      LoadExtBaseData();
    } else if (!g_pfnStartBaseFileRefresh || g_pfnStartBaseFileRefresh() == 0) {
      // BaseFileRefreshThread (comm/basefilerefresh.h) fetches the base files and then has
      // LoadExtBaseData run; without the thread the files held are loaded now.
      LoadExtBaseData();
    }
    if (m_pBaseData) {
      if (g_HasSBMarket) m_pBaseData->LoadNeeqCodes();
      // The product names have to be loaded before FillExtFuturesUnits, which looks each contract
      // up in them; the same order holds for the OTC and option lists and their fills.
      m_pBaseData->LoadCode2NameAll();
      FillExtFuturesUnits();
      if (g_HasQWMarket || g_HasTLMarket) {
        m_pBaseData->LoadOtcLists();
        FillExtInfoNames();
      }
      if (g_HasQQMarket) {
        m_pBaseData->LoadOptionCodes();
        FillExtOptionInfo();
      }
    }
  } else {
    // After a failed load both cache files are removed together, since the code records refer to
    // time numbers of the other file.
    MakeHqCachePath(path, sizeof path, "ds_code.dat");
    DeleteFileA(path);
    MakeHqCachePath(path, sizeof path, "ds_time.dat");
    DeleteFileA(path);
  }
  std::snprintf(path, sizeof path, "%sds_cache\\", g_UserDir);
  DeleteDirInfo(path);
  ResetGridSelectionMemory();
  // Sent after success and failure alike, so a receiver cannot take the message as proof that
  // securities exist.
  SendToMainWnd(kMsgExtMarketsLoaded, 0, 0);
  ReloadBlockCaches();
}

void CHqDataMgr::LoadExtBaseData() {
  if (m_pBaseData) {
    m_pBaseData->LoadHkData();
    m_pBaseData->LoadUsData();
    m_pBaseData->LoadFundFiles();
    m_pBaseData->LoadDzCode();
    m_pBaseData->LoadCode2Gp();
    // The fund sections depend on the fund count, so this test has to follow LoadFundFiles.
    if (GetFundInfoCount() > 0 && g_pBlockCfgData) g_pBlockCfgData->LoadFundSections();
  }
  LoadExtStockMarks();
  // Writes into the extended information, so the side arrays must exist by now; a reload clears
  // them and needs this step again.
  LoadLinkBroker();
}

void CHqDataMgr::LoadLinkBroker() {
  if (!g_UserRight.bDsQuoteRight) return;
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, "linkbroker.txt");
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return;
  // The order is a priority: the first of these markets that holds the code receives the entry,
  // and the others are not looked at.
  static const int kLinkMarkets[] = {31, 48, 32, 49};
  char line[1024];
  while (std::fgets(line, sizeof line, f)) {
    line[std::strcspn(line, "\r\n")] = 0;
    std::string field[4];
    const char* p = line;
    for (int i = 0; i < 4; ++i) {
      // The fourth field takes the rest of the line, further bars included. A line with fewer
      // fields leaves the later ones empty.
      const char* bar = i < 3 ? std::strchr(p, '|') : nullptr;
      field[i].assign(p, bar ? static_cast<size_t>(bar - p) : std::strlen(p));
      if (!bar) break;
      p = bar + 1;
    }
    char code[16];
    // Codes are brought to five digits, 700 to 00700; text that is not a number becomes 00000.
    std::snprintf(code, sizeof code, "%05d", std::atoi(field[0].c_str()));
    ExtStockInfo* info = nullptr;
    for (int m : kLinkMarkets) {
      const StockInfo* s = FindExtStock(m, code);
      if (s && s->nRow >= kExtIndexBase && (info = GetExtInfoByIndex(s->nRow))) break;
    }
    if (!info) continue;
    info->cLinkFlag1 = field[1].empty() ? 0 : field[1][0];
    info->cLinkFlag2 = field[2].empty() ? 0 : field[2][0];
    std::string name = field[3];
    size_t a = name.find_first_not_of(' '), b = name.find_last_not_of(' ');
    // Trims spaces at both ends, and a name of spaces alone becomes empty. For two spaces, AB and
    // one space, a is 2 and b is 3, which gives length 2.
    name = a == std::string::npos ? std::string() : name.substr(a, b - a + 1);
    std::memset(info->LinkBroker, 0, sizeof info->LinkBroker);
    CopyText(info->LinkBroker, name.c_str());
  }
  std::fclose(f);
}

// ---- Lookups and quotes -------------------------------------------------------------------------

StockInfo* CHqDataMgr::FindExtStockByName(const char* name) const {
  if (!name) return nullptr;
  // A linear scan returning the first match in vector order. The stored names have been through
  // ToTradStrInPlace, so the name sought must be in the same script.
  for (StockInfo& s : m_ExtStocks)
    if (strcasecmp(s.Name, name) == 0) return &s;
  return nullptr;
}

// The pointer is good until the next table load, which frees the array.
ExtStockInfo* CHqDataMgr::GetExtInfoByIndex(int index) const {
  if (!HasExtTables() || !GetExtStockInternal(index)) return nullptr;
  return m_pExtInfo + (index - kExtIndexBase);
}

void CHqDataMgr::SetExtQuote(StockInfo* info, const CurrQuote* quote,
                             const BookLevels6to10* book, const ExtQuoteInfo* ext) {
  // The pointer must be the store's own record: a copy with a valid nRow is refused, because the
  // previous close is written through it.
  if (!info || !HasExtTables() || GetExtStockInternal(info->nRow) != info) return;
  int p = info->nRow - kExtIndexBase;
  if (quote) {
    m_pExtQuote[p] = *quote;
    // Mirrored into the record, so the previous close can be had without the snapshot.
    info->fPrevClose = quote->fPrevClose;
  }
  if (book) m_pExtBook[p] = *book;
  if (ext) m_pExtQuoteInfo[p] = *ext;
  // The copy above brought the sender's value with it, so the position has to be written after it.
  m_pExtQuote[p].dwExtra2 = static_cast<DWORD>(p);
}

BOOL CHqDataMgr::GetExtQuoteByIndex(int index, CurrQuote* quote, BookLevels6to10* book,
                                    ExtQuoteInfo* ext, ExtStockInfo* extInfo) const {
  // On failure every output given is zeroed, so a caller that ignores the result sees empty data
  // instead of leftovers. Any output may be null.
  if (!HasExtTables() || !GetExtStockInternal(index)) {
    if (quote) std::memset(quote, 0, sizeof *quote);
    if (book) std::memset(book, 0, sizeof *book);
    if (ext) std::memset(ext, 0, sizeof *ext);
    if (extInfo) std::memset(extInfo, 0, sizeof *extInfo);
    return FALSE;
  }
  int p = index - kExtIndexBase;
  if (quote) *quote = m_pExtQuote[p];
  if (book) *book = m_pExtBook[p];
  if (ext) *ext = m_pExtQuoteInfo[p];
  if (extInfo) *extInfo = m_pExtInfo[p];
  return TRUE;
}

BOOL CHqDataMgr::GetExtQuote(const StockInfo* info, CurrQuote* quote, BookLevels6to10* book,
                             ExtQuoteInfo* ext, ExtStockInfo* extInfo) const {
  // Goes by nRow alone, so unlike SetExtQuote it also accepts a copy of a record. Null becomes
  // index -1, which yields zeroed outputs and FALSE.
  return GetExtQuoteByIndex(info ? info->nRow : -1, quote, book, ext, extInfo);
}

StockTimeInfo* CHqDataMgr::GetExtTimeTable(short slot) {
  return slot >= 0 && slot < kTimeSlotCount ? &m_TimeSlots[slot] : nullptr;
}

// ---- Extended information -----------------------------------------------------------------------

void CHqDataMgr::FillExtFuturesUnits() {
  if (!HasExtTables()) return;
  // The names were converted when the table was stored, so the prefixes compared with them need
  // the same conversion.
  const std::string soyMeal = ToTradStr("美豆粉");
  const std::string soyOil = ToTradStr("美豆油");
  for (int p = 0; p < m_nExtCount; ++p) {
    StockInfo& s = m_ExtStocks[static_cast<size_t>(p)];
    ExtStockInfo& x = m_pExtInfo[p];
    // The product entry comes first; the market switch below may then overwrite the unit it
    // supplied.
    if (s.nType == 3) {
      const Code2NameEntry* e = FindCode2Name(s.nMarket, GetFuturesProductCode(s.nMarket, s.Code));
      if (e) {
        SetGbText(x.Unit, e->Text42);
        SetProductExpiry(x, *e, ParseContractNumber(s.Code, s.Name, FALSE));
      }
    }
    const char* code = s.Code;
    switch (s.nMarket) {
      case 13:
        SetGbText(x.Unit, std::strcmp(code, "HKG") == 0 ? "司马两" : "盎司");
        SetGbText(x.Currency, "港元");
        break;
      case 14:
        SetGbText(x.Unit, "吨");
        SetGbText(x.Currency, "美元");
        break;
      case 15:
        // Other codes of this market keep the unit of their product entry, if they had one.
        if (std::strncmp(code, "303", 3) == 0) SetGbText(x.Unit, "桶");
        SetGbText(x.Currency, "美元");
        break;
      case 16: {
        bool pound = std::strcmp(code, "1193") == 0;
        SetGbText(x.Unit, pound ? "磅" : "盎司");
        SetGbText(x.Currency, pound ? "美分" : "美元");
        break;
      }
      case 17:
        SetGbText(x.Unit, std::strcmp(code, "1199") == 0 ? "加仑" : "桶");
        SetGbText(x.Currency, "美元");
        break;
      case 18: {
        bool meal = std::strncmp(s.Name, soyMeal.c_str(), soyMeal.size()) == 0;
        bool oil = std::strncmp(s.Name, soyOil.c_str(), soyOil.size()) == 0;
        SetGbText(x.Unit, meal ? "短吨" : oil ? "磅" : "蒲式耳");
        SetGbText(x.Currency, meal ? "美元" : "美分");
        break;
      }
      case 19:
        SetGbText(x.Unit, "公斤");
        SetGbText(x.Currency, "日元");
        break;
      case 20:
        SetGbText(x.Unit, "磅");
        SetGbText(x.Currency, "美分");
        break;
      case 39:
        SetGbText(x.Unit, "吨");
        SetGbText(x.Currency, "令吉");
        break;
      case 55: {
        struct Size {
          const char* code;
          LONG size;
        };
        static const Size kSizes[] = {{"Au50g", 50},      {"Au99.95", 1000}, {"Au(T+D)", 1000},
                                      {"Ag(T+D)", 1000},  {"Au99.99", 10},   {"iAu99.99", 10},
                                      {"Au99.5", 12500},  {"iAu99.5", 12500}};
        SetGbText(x.Unit, "克");
        // Replaces the value read from the code table: 100 unless the code is listed, compared
        // without regard to case.
        s.lDetail112 = 100;
        for (const Size& e : kSizes)
          if (strcasecmp(code, e.code) == 0) s.lDetail112 = e.size;
        break;
      }
      case 76: {
        bool oil = std::strcmp(code, "USOIL") == 0;
        SetGbText(x.Unit, oil ? "桶" : std::strstr(code, "AG") ? "千克" : "吨");
        SetGbText(x.Currency, oil ? "美元" : "元");
        break;
      }
      default:
        break;
    }
    if (s.nType == 12) {
      // The product is one letter when a digit follows it, otherwise two: m2509 gives m and IO2509
      // gives IO. The min below covers names shorter than that.
      size_t letters = (s.Name[0] && std::isdigit(static_cast<unsigned char>(s.Name[1]))) ? 1 : 2;
      std::string product(s.Name, std::min(std::strlen(s.Name), letters));
      if (const Code2NameEntry* e = FindCode2Name(s.nMarket, product.c_str()))
        SetProductExpiry(x, *e, ParseContractNumber(s.Code, s.Name, TRUE));
    }
  }
}

void CHqDataMgr::FillExtOptionInfo() {
  if (!HasExtTables()) return;
  bool filled = false;
  for (int p = 0; p < m_nExtCount; ++p) {
    StockInfo& s = m_ExtStocks[static_cast<size_t>(p)];
    if (m_pBaseData && (s.nMarket == 8 || s.nMarket == 9)) {
      if (const OptionCodeEntry* e = m_pBaseData->FindOptionCode(s.nMarket, s.Code)) {
        FillListedOption(s, m_pExtInfo[p], *e);
        filled = true;
      }
      // Options of markets 8 and 9 without a list entry stay unfilled; their names are not parsed
      // by the rules below.
      continue;
    }
    if (m_pBaseData && (s.nMarket == 24 || s.nMarket == 26)) {
      if (const PrsOptionEntry* e = m_pBaseData->FindPrsOption(s.Code)) {
        FillPrsOption(m_pExtInfo[p], *e);
        filled = true;
      }
      continue;
    }
    if (!IsSpecialMarketKind(s.nMarket, FALSE, FALSE)) continue;
    ExtStockInfo& x = m_pExtInfo[p];
    const char* name = s.Name;
    size_t letters = (name[0] && std::isdigit(static_cast<unsigned char>(name[1]))) ? 1 : 2;
    // Keeps the later name + letters and substr(letters) inside the text for very short names.
    if (std::strlen(name) < letters) letters = std::strlen(name);
    std::string product(name, letters);
    SetGbText(x.Product, product.c_str(), 22);
    x.nUnderMarket = static_cast<short>(GetOptionUnderlyingMarket(s.nMarket));
    const Code2NameEntry* entry = FindCode2Name(s.nMarket, product.c_str());
    if (entry) {
      x.dwProductFigure = static_cast<DWORD>(entry->lValue38);
      SetGbText(x.ProductName, entry->Name, 44);
    } else {
      SetGbText(x.ProductName, product.c_str(), 44);
    }
    x.fExerciseRatio = 1.0f;
    x.cExerciseStyle = s.nMarket == 7 ? 'E' : 'A';
    std::string text = name;
    // Takes strike and side from the name: IO2509-C-4000 has the marker at 6, so the strike is
    // read from offset 9 as 4000 and the text becomes IO2509-购-4000. A name without either marker
    // keeps both fields as they were.
    for (const char* side : {"-C-", "-P-"}) {
      size_t at = text.find(side);
      if (at == std::string::npos) continue;
      x.fStrike = static_cast<float>(std::atof(text.c_str() + at + 3));
      text.replace(at, 3, side[1] == 'C' ? "-购-" : "-沽-");
      x.cCallPut = side[1];
      break;
    }
    // The entry's full name takes the place of the product letters; the rest of the text, month
    // and strike, stays.
    if (entry) text = std::string(entry->Name) + text.substr(letters);
    SetGbText(x.LongName, text.c_str(), 44);
    // Index options point to a fixed underlying code. For the others it is the letters plus four
    // characters, so CU2509-C-70000 gives CU2509.
    if (std::strncmp(name, "IO", 2) == 0)
      SetText(x.UnderCode, "IF300");
    else if (std::strncmp(name, "HO", 2) == 0)
      SetText(x.UnderCode, "IH50");
    else
      SetGbText(x.UnderCode, std::string(name, std::min(std::strlen(name), letters + 4)).c_str());
    // The conversion stops at the first character that is not a digit, so 2509-C-4000 gives 2509.
    x.lContractMonth = std::atol(name + letters);
    x.cMark218 = 'M';
    filled = true;
  }
  // Rebuilding the products is skipped when no option received details.
  if (filled) {
    // The product table, and the underlyings marked in their flag records.
    CFuturesProducts::Build(this);
    for (int i = 0; i < GetFuturesProductCount(); ++i) {
      const FuturesProduct* p = GetFuturesProduct(i);
      const StockInfo* under = FindStockByCodeInMarket(p->MainCode, p->nMarket);
      StockFlagRec* flag = under ? GetTfzByIndex(GetIndexOf(under)) : nullptr;
      if (!flag) continue;
      flag->Flag[2] = 1;
      // Underlyings in markets 28 to 30 get the first mark alone.
      if (p->nMarket < 28 || p->nMarket > 30) flag->Flag[1] = 1;
    }
  }
}

// ---- Helpers over the store ---------------------------------------------------------------------

const char* GetMarketName(const StockInfo* info) {
  if (!info || info->nType > 15) return "";
  return GetExtMarketName(info->nMarket);
}

BOOL HasExtStock(int market, const char* code) {
  if (!g_pHqDataMgr || !g_HasDS || market < 2 || market > 125) return FALSE;
  const StockInfo* s = g_pHqDataMgr->FindExtStock(market, code);
  return s && g_pHqDataMgr->GetExtStockInternal(s->nRow) ? TRUE : FALSE;
}

StockInfo* GetExtStockInternal(int index) {
  return g_pHqDataMgr ? g_pHqDataMgr->GetExtStockInternal(index) : nullptr;
}

BOOL IsExtStockLoaded(const StockInfo* info) {
  if (!info || !g_HasDS || !g_pHqDataMgr || info->nMarket <= 1) return FALSE;
  return g_pHqDataMgr->GetExtStockInternal(info->nRow) ? TRUE : FALSE;
}

int CollectExtStocksOfMarket(int market, int* out, int maxCount, BOOL flag) {
  if (!g_pHqDataMgr || !out || maxCount <= 0) return 0;
  // Market 60 has no rows of its own here: the result is its count, limited to maxCount, with -1
  // in each place, so callers must not use the entries as indices.
  if (market == 60) {
    int n = g_nDsMarket60Count < maxCount ? g_nDsMarket60Count : maxCount;
    if (n < 0) n = 0;
    for (int i = 0; i < n; ++i) out[i] = -1;
    return n;
  }
  // Under these conditions a request for market 31 also returns the securities of market 71.
  bool with71 = market == 31 && g_nHasMarket71 && !g_UserRight.bDsQuoteRight && g_byDsHKGrant == 0;
  int n = 0, count = g_pHqDataMgr->GetExtCount();
  for (int p = 0; p < count && n < maxCount; ++p) {
    const StockInfo* s = g_pHqDataMgr->GetExtStockInternal(kExtIndexBase + p);
    if (!s || s->cDetail == -1) continue;
    bool take;
    if (with71)
      take = s->nMarket == 31 || s->nMarket == 71;
    else if (flag && market == 10)
      take = std::strcmp(s->Code, "D12") == 0 || s->nMarket == 10;
    else if (market == 42)
      take = std::strlen(s->Code) >= 3 && EndsWith(s->Code, "L9");
    else
      take = s->nMarket == market;
    if (take) out[n++] = s->nRow;
  }
  return n;
}

int GetIfContractIndices(int* out, int maxCount) {
  if (!g_pHqDataMgr || !out || maxCount <= 0) return 0;
  int year = g_lCodeTableDate / 10000, month = g_lCodeTableDate / 100 % 100;
  int day = g_lCodeTableDate % 100;
  // Also ends the call while no code table has set the date, since the month is then 0.
  if (month < 1 || month > 12) return 0;
  int first = GetWeek(year * 10000L + month * 100L + 1);
  // Weekdays count from 0 for Sunday. A month starting on Sunday has its third Friday on the 20th,
  // one starting on Friday on the 15th; a Saturday start would give 14, a week short, hence 21.
  int thirdFriday = first == 6 ? 21 : 20 - first;
  auto next = [](int& y, int& m) {
    if (++m > 12) {
      m = 1;
      ++y;
    }
  };
  // On the third Friday itself the month's contract is still the front one; the change comes the
  // day after.
  if (day > thirdFriday) next(year, month);
  int y[4], m[4];
  y[0] = year;
  m[0] = month;
  y[1] = year;
  m[1] = month;
  next(y[1], m[1]);
  int qy = y[1], qm = m[1];
  // The last two are the next quarter months after the second contract. The loop advances before
  // testing, so none repeats: front month November gives November, December, March, June, and
  // December gives December, January, March, June.
  for (int k = 2; k < 4; ++k) {
    do next(qy, qm);
    while (qm % 3 != 0);
    y[k] = qy;
    m[k] = qm;
  }
  int n = 0;
  for (int k = 0; k < 4 && n < maxCount; ++k) {
    char code[16];
    std::snprintf(code, sizeof code, "IF%02d%02d", y[k] % 100, m[k]);
    int index;
    if (g_HasDS) {
      const StockInfo* s = g_pHqDataMgr->FindExtStock(47, code);
      index = s ? s->nRow : -1;
    } else {
      index = g_pHqDataMgr->GetIndexByCode(code, TRUE);
    }
    // Contracts not found are skipped without a gap, so a place in the output does not tell which
    // month it is.
    if (index >= 0) out[n++] = index;
  }
  return n;
}

int ParseContractNumber(const char* code, const char* name, BOOL byName) {
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  if (byName) {
    if (!name || !name[0]) return 0;
    if (digit(name[1])) return std::atoi(name + 1);
    if (name[1] && digit(name[2])) return std::atoi(name + 2);
    return 0;
  }
  if (!code) return 0;
  size_t len = std::strlen(code);
  if (len <= 3) return 0;
  // Three digits after a letter are a one-digit year and the month: SR509 gives 509 + 1000 = 1509,
  // while CU2509 falls through to 2509. Codes without digits at the end, such as CUL9, give 0.
  if (!digit(code[len - 4]) && digit(code[len - 3])) return std::atoi(code + len - 3) + 1000;
  return std::atoi(code + len - 4);
}
