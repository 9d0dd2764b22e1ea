// Security keys of the key entries CHqProtocol's requests take and give (7 bytes: market byte,
// code[6]; extended host, 10 bytes: market byte, code[9]) and of the store's securities.
#pragma once

#include <cstring>

#include "comm/wire/wirecodes.h"
#include "comm/wire/wiredata.h"
#include "comm/wire/wireext.h"
#include "datastore/localstkmng.h"
#include "records/stockrecs.h"

// The key of a 7-byte entry (not checked).
inline wire::SecKey SecKeyOfEntry(const BYTE* e) {
  wire::SecKey k;
  k.market = e[0];
  size_t n = 0;
  while (n < 6 && e[1 + n]) ++n;
  std::memcpy(k.code, e + 1, n);
  return k;
}

// The key of a home-market security (market 0 or 1, a code of 1 to 6 characters).
inline bool SecKeyOfStock(const StockInfo* s, wire::SecKey* k) {
  if (!s || s->nMarket > 1) return false;
  k->market = s->nMarket;
  size_t n = 0;
  while (n < 6 && s->Code[n]) ++n;
  if (!n) return false;
  std::memcpy(k->code, s->Code, n);
  k->code[n] = 0;
  return true;
}

inline bool IsSecKeyOfStock(const StockInfo* s, const wire::SecKey& k) {
  return s && s->nMarket == k.market && std::strncmp(s->Code, k.code, 7) == 0;
}

// The key a request of the security's history asks for: a delisted instrument ("394" of market
// 0 held by the local-instrument store) asks for its original market and code.
inline bool RequestKeyOfStock(const StockInfo* s, wire::SecKey* k) {
  if (!SecKeyOfStock(s, k)) return false;
  if (s->nMarket == 0 && std::strncmp(s->Code, "394", 3) == 0 && g_pLocalStkMng) {
    if (const LocalPtStkInfo* p = g_pLocalStkMng->FindPtStk(s->Code)) {
      const size_t n = strnlen(p->OrgCode, 6);
      if (n == 0 || (p->nMarket != 0 && p->nMarket != 1)) return false;
      k->market = static_cast<BYTE>(p->nMarket);
      std::memset(k->code, 0, sizeof k->code);
      std::memcpy(k->code, p->OrgCode, n);
    }
  }
  return true;
}

inline bool IsRequestKeyOfStock(const StockInfo* s, const wire::SecKey& k) {
  wire::SecKey mine;
  return RequestKeyOfStock(s, &mine) && mine.market == k.market &&
         std::strncmp(mine.code, k.code, 7) == 0;
}

// The key of an extended-host security; false for a local market (0, 1) or a bad code.
inline bool DsKeyOfStock(const StockInfo* s, wire::DsKey* k) {
  if (!s || s->nMarket <= 1) return false;
  k->market = s->nMarket;
  std::memset(k->code, 0, sizeof k->code);
  std::memcpy(k->code, s->Code, strnlen(s->Code, wire::kDsCodeMax));
  return wire::ValidDsKey(*k);
}

inline bool IsDsKeyOfStock(const StockInfo* s, const wire::DsKey& k) {
  wire::DsKey mine;
  return DsKeyOfStock(s, &mine) && wire::SameDsKey(mine, k);
}

// The key of a 10-byte entry (a longer code is cut to kDsCodeMax).
inline wire::DsKey DsKeyOfEntry(const BYTE* e) {
  wire::DsKey k;
  k.market = e[0];
  size_t n = strnlen(reinterpret_cast<const char*>(e + 1), 9);
  std::memcpy(k.code, e + 1, n > wire::kDsCodeMax ? wire::kDsCodeMax : n);
  return k;
}

inline void PutDsKeyEntry(const wire::DsKey& k, BYTE* e) {
  std::memset(e, 0, wire::kKeySize10);
  e[0] = k.market;
  std::memcpy(e + 1, k.code, std::strlen(k.code));
}
