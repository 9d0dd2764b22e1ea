// Option contract terms, the option fields of the extended quote record and the figure cache,
// read and written field by field at their offsets in the store's records.
#include "options/contracts/optionterms.h"

#include <cstdio>
#include <cstring>

namespace {

// Offsets of the fields the store's ExtStockInfo holds in reserved bytes.
constexpr size_t kSecondLevelOffset = 227;
constexpr size_t kProductKindOffset = 251;

// Copies bytes instead of casting the pointer because offsets such as 97 and 227 are not aligned
// for a 4-byte value. T sets how many bytes are read, so it must match the width of the stored
// field.
template <class T>
T At(const void* rec, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const BYTE*>(rec) + offset, sizeof v);
  return v;
}

// When T is not spelled out it follows from the argument, so changing the type of a struct field
// also changes how many bytes are written over the record.
template <class T>
void PutAt(void* rec, size_t offset, T v) {
  std::memcpy(static_cast<BYTE*>(rec) + offset, &v, sizeof v);
}

// A text field copied whole and cut at its last byte when it holds no NUL.
template <size_t N, size_t M>
void CopyField(char (&to)[N], const char (&from)[M]) {
  // A smaller target fails to compile. In a larger one the bytes past M stay as they were, so the
  // caller clears it first.
  static_assert(N >= M);
  std::memcpy(to, from, M);
  to[M - 1] = 0;
}

}  // namespace

bool IsOptionContract(const StockInfo* s) { return s && s->nType == kOptionSecurityType; }

bool HasOptionFigures(const StockInfo* s) {
  // A security of the warrant market qualifies whatever its type, so true here does not imply
  // IsOptionContract.
  return s && (s->nType == kOptionSecurityType || s->nMarket == kHkWarrantMarket);
}

void GetOptionContractTerms(const ExtStockInfo& x, OptionContractTerms* out) {
  OptionContractTerms t;
  // Clears the tails of the text fields and the padding, so that equal terms also have equal bytes
  // there.
  std::memset(&t, 0, sizeof t);
  CopyField(t.productCode, x.Product);
  CopyField(t.productName, x.ProductName);
  t.underMarket = x.nUnderMarket;
  CopyField(t.underCode, x.UnderCode);
  t.expiryMonth = x.lContractMonth;
  t.series = x.cMark218;
  t.ratio = x.fExerciseRatio;
  t.strike = x.fStrike;
  t.secondLevel = At<float>(&x, kSecondLevelOffset);
  t.expiryDate = x.lExpiryDate;
  t.productKind = At<char>(&x, kProductKindOffset);
  t.exerciseStyle = x.cExerciseStyle;
  t.callPut = x.cCallPut;
  t.openRestricted = static_cast<char>(x.OptionStatus[0]);
  t.nearExpiry = static_cast<char>(x.OptionStatus[1]);
  // The count is signed: a stored byte of 0xFF reads as -1, not 255.
  t.adjustments = static_cast<signed char>(x.OptionStatus[2]);
  t.listingStatus = static_cast<char>(x.OptionStatus[4]);
  t.contractUnit = static_cast<int>(x.dwProductFigure);
  *out = t;
}

// Writes back the fields GetOptionContractTerms reads and leaves the rest of the record alone,
// OptionStatus[3] included. Texts too long for their field are cut and keep a NUL. A new term has
// to be added to both functions.
void SetOptionContractTerms(ExtStockInfo* x, const OptionContractTerms& t) {
  std::snprintf(x->Product, sizeof x->Product, "%s", t.productCode);
  std::snprintf(x->ProductName, sizeof x->ProductName, "%s", t.productName);
  x->nUnderMarket = t.underMarket;
  std::snprintf(x->UnderCode, sizeof x->UnderCode, "%s", t.underCode);
  x->lContractMonth = t.expiryMonth;
  x->cMark218 = t.series;
  x->fExerciseRatio = t.ratio;
  x->fStrike = t.strike;
  // The explicit type keeps the width equal to the read in GetOptionContractTerms.
  PutAt<float>(x, kSecondLevelOffset, t.secondLevel);
  x->lExpiryDate = t.expiryDate;
  PutAt<char>(x, kProductKindOffset, t.productKind);
  x->cExerciseStyle = t.exerciseStyle;
  x->cCallPut = t.callPut;
  x->OptionStatus[0] = static_cast<BYTE>(t.openRestricted);
  x->OptionStatus[1] = static_cast<BYTE>(t.nearExpiry);
  x->OptionStatus[2] = static_cast<BYTE>(t.adjustments);
  x->OptionStatus[4] = static_cast<BYTE>(t.listingStatus);
  x->dwProductFigure = static_cast<DWORD>(t.contractUnit);
}

void GetOptionQuoteFields(const ExtQuoteInfo& q, OptionQuoteFields* out) {
  OptionQuoteFields f;
  f.refVolume = At<float>(&q, 28);
  f.histVolatility = At<float>(&q, 44);
  f.priceOffset = At<float>(&q, 48);
  f.prevOpenInterest = At<int>(&q, 12);
  f.quoteDate = At<int>(&q, 97);
  f.phase = At<char>(&q, 105);
  f.allDayHalt = At<char>(&q, 106);
  f.restriction = At<char>(&q, 107);
  *out = f;
}

// The offsets repeat those of GetOptionQuoteFields and must change together with them.
void SetOptionQuoteFields(ExtQuoteInfo* q, const OptionQuoteFields& f) {
  PutAt(q, 28, f.refVolume);
  PutAt(q, 44, f.histVolatility);
  PutAt(q, 48, f.priceOffset);
  PutAt(q, 12, f.prevOpenInterest);
  PutAt(q, 97, f.quoteDate);
  PutAt(q, 105, f.phase);
  PutAt(q, 106, f.allDayHalt);
  PutAt(q, 107, f.restriction);
}

// The cache is laid out as all the float values, then all the WORD stamps, then one WORD epoch,
// without gaps. The running offset finds each part from the sizes before it.
void ReadFigureCache(const ExtStockInfo& x, OptionFigureCache* out) {
  OptionFigureCache c;
  size_t at = kFigureCacheOffset;
  for (float& v : c.value) {
    v = At<float>(&x, at);
    at += 4;
  }
  for (WORD& s : c.stamp) {
    s = At<WORD>(&x, at);
    at += 2;
  }
  c.epoch = At<WORD>(&x, at);
  *out = c;
}

// Has to walk the parts in the same order and steps as ReadFigureCache, or stamps would be read
// from the bytes of values.
void WriteFigureCache(ExtStockInfo* x, const OptionFigureCache& c) {
  size_t at = kFigureCacheOffset;
  for (float v : c.value) {
    PutAt(x, at, v);
    at += 4;
  }
  for (WORD s : c.stamp) {
    PutAt(x, at, s);
    at += 2;
  }
  PutAt(x, at, c.epoch);
}

// Each slot takes 6 bytes, 4 for its value and 2 for its stamp, and the epoch adds 2. More slots
// that overrun the record stop the build here.
static_assert(kFigureCacheOffset + kFigureSlotCount * 6 + 2 <= sizeof(ExtStockInfo),
              "the figure cache lies inside the extended information");
