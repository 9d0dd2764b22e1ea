// CBlowfish: the Blowfish block cipher (64-bit blocks, 16 rounds, keys of 1 to 56 bytes) in ECB
// mode, with blocks read as two little-endian words, as the program's files and packets keep them.
#pragma once

#include "platform/win/wintypes.h"

class CBlowfish {
 public:
  // The initial tables (the fractional hexadecimal digits of pi).
  CBlowfish();
  // CBlowfishWithKey: the initial tables, then SetKey.
  CBlowfish(const BYTE* key, WORD keyLen);

  // The standard key schedule over the bytes cycled; replaces the whole state. An empty key
  // schedules as the initial tables with nothing mixed in.
  void SetKey(const BYTE* key, int keyLen);

  // In place, block by block. 0 (nothing done) when the length is not a multiple of 8; else 1,
  // also for a length of 0.
  int Encrypt(void* data, DWORD len);
  int Decrypt(void* data, DWORD len);

 private:
  void EncipherBlock(DWORD& left, DWORD& right) const;
  void DecipherBlock(DWORD& left, DWORD& right) const;
  DWORD F(DWORD x) const;

  DWORD m_P[18];
  DWORD m_S[4][256];
};

static_assert(sizeof(CBlowfish) == 4168);
