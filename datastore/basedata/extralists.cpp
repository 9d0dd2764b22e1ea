// The small data holders: network areas from areas.dat and the area-list tests, my-stock extra
// records and zxgmore.dat, the web shortcut lookups and the option product table.
#include "datastore/basedata/extralists.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "datastore/basedata/textlines.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/storefile.h"
#include "extlibs/umbrel/umbrel.h"

CExtraDataLists* g_pExtraDataLists = nullptr;
int g_bFuturesProductsBuilt = 0;
void (*g_pfnOptionProductsBuilt)() = nullptr;

namespace {

constexpr size_t kAreaLineMax = 1024;
constexpr int kOptionType = 12;

void ZxgMorePath(char* out, size_t size) {
  std::snprintf(out, size, "%sblocknew\\zxgmore.dat", g_UserDir);
}

bool SameText(const char* a, const char* b) { return strcasecmp(a ? a : "", b ? b : "") == 0; }

bool EndsWithL9(const char* code, size_t len) {
  return len >= 2 && code[len - 2] == 'L' && code[len - 1] == '9';
}

}  // namespace

CExtraDataLists::~CExtraDataLists() = default;

// ---- Network areas
// --------------------------------------------------------------------------------

BOOL CExtraDataLists::LoadAreas(BOOL bHasAreas) {
  m_Areas.clear();
  if (!bHasAreas) return 1;
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%sareas.dat", g_ProgramDir);
  std::vector<std::string> lines;
  if (!ReadTextLines(path, kAreaLineMax, lines)) return 1;
  NetAreaEntry none{};
  CopyText(none.Name, "我不知道");
  CopyText(none.Desc, "我不知道");
  m_Areas.push_back(none);
  for (std::string& text : lines) {
    AllTrimEx(text.data());
    const char* line = text.c_str();
    if (!*line) continue;
    char field[kAreaLineMax];
    ParseMessageStr(line, field, sizeof field, "|", 1);
    short id = static_cast<short>(std::atol(field));
    if (id == 0) continue;
    NetAreaEntry a{};
    a.nId = id;
    ParseMessageStr(line, field, sizeof field, "|", 2);
    CopyText(a.Name, field);
    ParseMessageStr(line, field, sizeof field, "|", 3);
    CopyText(a.Desc, field);
    m_Areas.push_back(a);
  }
  return 1;
}

const NetAreaEntry* CExtraDataLists::GetArea(int pos) const {
  return pos >= 0 && pos < GetAreaCount() ? &m_Areas[static_cast<size_t>(pos)] : nullptr;
}

const NetAreaEntry* CExtraDataLists::FindArea(int id) const {
  return GetArea(FindAreaPos(id));
}

int CExtraDataLists::FindAreaPos(int id) const {
  for (size_t i = 0; i < m_Areas.size(); ++i)
    if (m_Areas[i].nId == id) return static_cast<int>(i);
  return -1;
}

BOOL IsItemInList(const char* list, const char* item) {
  if (!list || !item) return FALSE;
  std::string l = ",";
  for (const char* p = list; *p; ++p) {
    if (*p != ' ') l += *p;
  }
  l += ",";
  return l.find("," + std::string(item) + ",") != std::string::npos ? TRUE : FALSE;
}

BOOL IsAreaInList(int areaCount, int id, const char* ids) {
  if (id <= 0 || id >= areaCount || !ids || !*ids) return TRUE;
  return IsItemInList(ids, std::to_string(id).c_str());
}

BOOL IsAreaInList(const CExtraDataLists* areas, int id, const char* ids) {
  if (!areas || areas->GetAreaCount() == 0) return TRUE;
  return IsAreaInList(areas->GetAreaCount(), id, ids);
}

BOOL IsAreaInList4(int id, const char* ids) {
  if (id <= 0 || !ids || !*ids) return TRUE;
  char item[16];
  std::snprintf(item, sizeof item, "%04d", id);
  return IsItemInList(ids, item);
}

// ---- My-stock extras
// ------------------------------------------------------------------------------

int CExtraDataLists::LoadMyStockExtras() {
  m_MyStocks.clear();
  char path[MAX_PATH * 2];
  ZxgMorePath(path, sizeof path);
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return 0;
  MyStockExtra rec;
  while (std::fread(&rec, sizeof rec, 1, f) == 1) {
    rec.Code[30] = 0;
    m_MyStocks.push_back(rec);
  }
  std::fclose(f);
  return GetMyStockExtraCount();
}

BOOL CExtraDataLists::SaveMyStockExtras() const {
  char path[MAX_PATH * 2];
  ZxgMorePath(path, sizeof path);
  FILE* f = StoreFileOpen(path, "wb");
  if (!f) return FALSE;
  bool ok = m_MyStocks.empty() || std::fwrite(m_MyStocks.data(), sizeof(MyStockExtra),
                                              m_MyStocks.size(), f) == m_MyStocks.size();
  if (std::fclose(f) != 0) ok = false;
  return ok ? TRUE : FALSE;
}

MyStockExtra* CExtraDataLists::FindMyStockExtra(short market, const char* code) {
  for (MyStockExtra& r : m_MyStocks)
    if (r.nMarket == market && SameText(r.Code, code)) return &r;
  return nullptr;
}

const MyStockExtra* CExtraDataLists::GetMyStockExtra(int pos) const {
  return pos >= 0 && pos < GetMyStockExtraCount() ? &m_MyStocks[static_cast<size_t>(pos)] : nullptr;
}

BOOL CExtraDataLists::SetMyStockExtra(short market, const char* code, BOOL bSave) {
  if (!code) return FALSE;
  MyStockExtra rec{};
  rec.nMarket = market;
  CopyText(rec.Code, code);
  SYSTEMTIME now;
  GetStoreLocalTime(&now);
  rec.lDate = now.wYear * 10000L + now.wMonth * 100L + now.wDay;
  const StockInfo* info =
      g_pHqDataMgr ? g_pHqDataMgr->FindStockByCodeInMarket(code, market) : nullptr;
  CurrQuote q;
  if (info && g_pHqDataMgr->GetCurrQuote(info, &q, nullptr, nullptr))
    rec.fPrice = q.fNow > 0.0001f ? q.fNow : q.fPrevClose;
  if (MyStockExtra* old = FindMyStockExtra(market, rec.Code))
    *old = rec;
  else
    m_MyStocks.push_back(rec);
  return bSave ? SaveMyStockExtras() : TRUE;
}

BOOL CExtraDataLists::RemoveMyStockExtra(short market, const char* code, BOOL bSave) {
  MyStockExtra* r = FindMyStockExtra(market, code);
  if (!r) return FALSE;
  m_MyStocks.erase(m_MyStocks.begin() + (r - m_MyStocks.data()));
  if (bSave) SaveMyStockExtras();
  return TRUE;
}

void CExtraDataLists::ClearMyStockExtras(BOOL bSave) {
  m_MyStocks.clear();
  if (bSave) SaveMyStockExtras();
}

MyStockExtra* FindKeyedName80(short market, const char* code) {
  return g_pExtraDataLists ? g_pExtraDataLists->FindMyStockExtra(market, code) : nullptr;
}

// ---- Web shortcut entries
// -------------------------------------------------------------------------

const WebLinkEntry* CExtraDataLists::GetLink(int pos) const {
  return pos >= 0 && pos < GetLinkCount() ? &m_Links[static_cast<size_t>(pos)] : nullptr;
}

const WebLinkEntry* CExtraDataLists::FindLinkByUrl(const char* url) const {
  for (const WebLinkEntry& e : m_Links)
    if (SameText(e.Url, url)) return &e;
  return nullptr;
}

const WebLinkEntry* CExtraDataLists::FindLink(const char* url, const char* text2,
                                              const char* text3) const {
  for (const WebLinkEntry& e : m_Links)
    if (SameText(e.Url, url) && SameText(e.Text2, text2) && SameText(e.Text3, text3)) return &e;
  return nullptr;
}

// ---- Option products
// ------------------------------------------------------------------------------

BOOL CFuturesProducts::Build(const CHqDataMgr* store) {
  if (!store) store = g_pHqDataMgr;
  if (!g_pExtraDataLists) return 0;
  std::vector<FuturesProduct>& table = g_pExtraDataLists->Products();
  table.clear();
  // From the code table's last security up: after a reload the positions of the securities held
  // before are kept, and the index order would give the order of an earlier table.
  const std::vector<int> none;
  const std::vector<int>& order = store ? store->GetExtTableOrder() : none;
  std::vector<char> seen(store ? static_cast<size_t>(store->GetExtCount()) : 0, 0);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const int index = *it;
    const size_t at = static_cast<size_t>(index - kExtIndexBase);
    if (index < kExtIndexBase || at >= seen.size() || seen[at]) continue;
    seen[at] = 1;
    const StockInfo* s = store->GetExtStockInternal(index);
    const ExtStockInfo* x = store->GetExtInfoByIndex(index);
    if (!s || !x || s->nType != kOptionType || s->cDetail < 0) continue;
    char product[sizeof x->Product];
    CopyText(product, x->Product);
    if (!product[0]) continue;
    unsigned char c = static_cast<unsigned char>(x->cMark218);
    LONG key = x->lContractMonth + (c == 'M' ? 0 : static_cast<LONG>(c) - 64) * 10000L;
    FuturesProduct* p = nullptr;
    for (FuturesProduct& f : table)
      if (SameText(f.Code, product)) {
        p = &f;
        break;
      }
    if (p) {
      int n = p->nCount;
      bool known = false;
      for (int k = 0; k < n && !known; ++k) known = p->lMonthKey[k] == key;
      if (known || n >= kMaxProductContracts) continue;
      int at = n;
      while (at > 0 && p->lMonthKey[at - 1] > key) --at;
      for (int k = n; k > at; --k) {
        p->lMonthKey[k] = p->lMonthKey[k - 1];
        p->lExpiry[k] = p->lExpiry[k - 1];
      }
      p->lMonthKey[at] = key;
      p->lExpiry[at] = x->lExpiryDate;
      p->nCount = n + 1;
      continue;
    }
    FuturesProduct f{};
    CopyText(f.Code, product);
    CopyText(f.Name, x->ProductName);
    f.nMarket = x->nUnderMarket;
    char main[sizeof x->UnderCode];
    CopyText(main, x->UnderCode);
    if (f.nMarket != 47 && std::strcmp(main, product) != 0) {
      std::string l9 = std::string(product) + "L9";
      CopyText(f.MainCode, l9.c_str());
    } else {
      CopyText(f.MainCode, main);
    }
    f.nCount = 1;
    f.lMonthKey[0] = key;
    f.lExpiry[0] = x->lExpiryDate;
    table.push_back(f);
  }
  g_bFuturesProductsBuilt = 1;
  // The options analysis reads its settings again (custom volatilities, option mode, columns).
  if (g_pfnOptionProductsBuilt) g_pfnOptionProductsBuilt();
  return 1;
}

int CFuturesProducts::FindMainContract(short market, const char* code) {
  if (!g_pExtraDataLists || !code) return -1;
  const std::vector<FuturesProduct>& table = g_pExtraDataLists->Products();
  size_t len = std::strlen(code);
  if (market != 47 && EndsWithL9(code, len)) {
    std::string rest(code, len - 2);
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i].nMarket == market && SameText(table[i].Code, rest.c_str()))
        return static_cast<int>(i);
    return -1;
  }
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].nMarket == market && SameText(table[i].MainCode, code)) return static_cast<int>(i);
  return -1;
}

int GetFuturesProductCount() {
  return g_pExtraDataLists ? static_cast<int>(g_pExtraDataLists->Products().size()) : 0;
}

const FuturesProduct* GetFuturesProduct(int pos) {
  if (pos < 0 || pos >= GetFuturesProductCount()) return nullptr;
  return &g_pExtraDataLists->Products()[static_cast<size_t>(pos)];
}
