// The small per-user files of the login: their paths, whole-file reading, writing beside the
// target and renaming over it, and the Blowfish keys (settings with the built-in defaults).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

// The files' cipher keys: Connect.cfg [Other] <key> when set, else the built-in text.
enum LoginFileKey {
  kKeyJyzhInfo,    // jyzhinfo.dat, [Other] JyzhInfoKey
  kKeyJyVerify,    // jyverify.dat, [Other] JyVerifyKey
  kKeyJyCache,     // clcache.dat, zxcache.dat, cccache.dat, qstoken.dat, qssafeinfo.dat: JyCacheKey
  kKeyOtCache,     // otcache.dat, [Other] OtCacheKey
  kKeyLoginInfo,   // the trade-login records handed to the trading host, [Other] LoginInfoKey
};
std::string GetLoginFileKey(LoginFileKey which);

// The user folder's file of that name (GB path).
std::string UserFilePath(const char* name);
// The whole file (at most maxLen bytes read); false when it cannot be opened.
bool ReadLoginFile(const std::string& path, std::vector<BYTE>* out, size_t maxLen = 64u << 20);
// The length of the file, -1 when it does not exist.
long long LoginFileLength(const std::string& path);
// Written to "<path>.~lg" and renamed over the path: the file is replaced whole or not at all.
bool WriteLoginFile(const std::string& path, const void* data, size_t len);
// Blowfish ECB in place under the key; 0 (nothing done) when len is not a multiple of 8.
int CipherLoginBuffer(LoginFileKey key, void* data, size_t len, bool encrypt);
// Fills the text with 256 "A" characters, then empties it (the wipe of a plain password).
void WipeText(std::string& text);
void WipeBuffer(void* data, size_t len);
