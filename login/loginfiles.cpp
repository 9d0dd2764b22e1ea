// Paths, atomic writes and the cipher keys of the login's per-user files.
#include "login/loginfiles.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "platform/sys/blowfish.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"

namespace {

// Reads, writes and ciphers the login's small files. A LoginFileKey value is the index of its row
// in kKeys, so the rows must stay in the order of the enum. CipherLoginBuffer fetches the key
// through GetLoginFileKey on each call and works in place on the caller's buffer; reading and
// writing take the bytes as they are.
struct KeyDef {
  const char* setting;
  const char* builtIn;
};
const KeyDef kKeys[] = {
    {"JyzhInfoKey", "wexa_plondi8gravy"},
    {"JyVerifyKey", "k7pm_strobe3"},
    {"JyCacheKey", "vorn_kaps553tulip"},
    {"OtCacheKey", "k7pm_strobe3"},
    {"LoginInfoKey", "pox_vrlm_sesa_!%&"},
};

}  // namespace

std::string GetLoginFileKey(LoginFileKey which) {
  const KeyDef& k = kKeys[which];
  char buf[64] = {};
  if (g_ConnectCfg[0])
    GetPrivateProfileStringA("Other", k.setting, k.builtIn, buf, sizeof buf, g_ConnectCfg);
  // A setting that is present but empty leaves buf empty, and the built-in text is used then too.
  // The buffer cuts a set value at 63 characters.
  std::string key = buf[0] ? buf : k.builtIn;
  WipeBuffer(buf, sizeof buf);
  return key;
}

std::string UserFilePath(const char* name) { return std::string(g_UserDir) + name; }

bool ReadLoginFile(const std::string& path, std::vector<BYTE>* out, size_t maxLen) {
  out->clear();
  FILE* f = std::fopen(QelOsPath(path).c_str(), "rb");
  if (!f) return false;
  BYTE buf[4096];
  size_t n;
  while (out->size() < maxLen && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // The last block is cut to the room left: with maxLen 5000 the first pass takes 4096 bytes and
    // the second at most 904.
    size_t take = n < maxLen - out->size() ? n : maxLen - out->size();
    out->insert(out->end(), buf, buf + take);
  }
  std::fclose(f);
  return true;
}

long long LoginFileLength(const std::string& path) {
  if (!QelFileExists(path.c_str()) || QelIsDirectory(path.c_str())) return -1;
  return QelGetFileSize(path.c_str());
}

bool WriteLoginFile(const std::string& path, const void* data, size_t len) {
  std::string tmp = path + ".~lg";
  FILE* f = std::fopen(QelOsPath(tmp).c_str(), "wb");
  if (!f) return false;
  bool ok = len == 0 || std::fwrite(data, 1, len, f) == len;
  // The call stands before "&& ok" so that flush and close run even after a failed write; an error
  // in either leaves the old file in place.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || !MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(tmp.c_str());
    return false;
  }
  return true;
}

int CipherLoginBuffer(LoginFileKey key, void* data, size_t len, bool encrypt) {
  std::string k = GetLoginFileKey(key);
  CBlowfish bf(reinterpret_cast<const BYTE*>(k.data()), (WORD)k.size());
  WipeText(k);
  return encrypt ? bf.Encrypt(data, (DWORD)len) : bf.Decrypt(data, (DWORD)len);
}

void WipeText(std::string& text) {
  text.assign(256, 'A');
  // volatile keeps the compiler from dropping writes to a text that is emptied right after.
  volatile char* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 'A';
  text.clear();
}

void WipeBuffer(void* data, size_t len) {
  volatile BYTE* p = static_cast<volatile BYTE*>(data);
  for (size_t i = 0; i < len; ++i) p[i] = 0;
}
