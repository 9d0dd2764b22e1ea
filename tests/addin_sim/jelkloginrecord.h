// The enciphered login record the login windows hand the trading host (Jelk_Login2): the account
// at 2 and the password at 258.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "extlibs/jelk/jelklogin.h"
#include "platform/sys/blowfish.h"

inline std::vector<BYTE> JelkLoginRecord(const std::string& account, const std::string& password) {
  std::vector<BYTE> r(kJelkLoginRecordSize, 0);
  std::memcpy(r.data() + 2, account.data(), account.size());
  std::memcpy(r.data() + 258, password.data(), password.size());
  const char key[] = "pox_vrlm_sesa_!%&";
  CBlowfish bf(reinterpret_cast<const BYTE*>(key), (WORD)std::strlen(key));
  bf.Encrypt(r.data(), (DWORD)r.size());
  return r;
}
