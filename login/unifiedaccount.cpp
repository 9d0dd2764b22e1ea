// OneForAllAccount.dat: the 1476-byte head, then 3904-byte records, the body enciphered with
// Blowfish under the name's key; each record's password area holds a blob protected for the
// current operating-system user (a 16-bit length, then the blob).
#include "login/unifiedaccount.h"

#include <cstdio>
#include <cstring>

#include "login/loginfiles.h"
#include "platform/sys/blowfish.h"
#include "platform/sys/files.h"
#include "platform/sys/registry.h"

UnifiedAccountHead g_OneAccountHead;
int g_bOneAccountMode = 0;

namespace {

const char kFileName[] = "OneForAllAccount.dat";
const char kKeyOpen[] = "QW";
const char kKeyClose[] = "OA";
const char kEntropyPrefix[] = "OneForAllAccount:";

std::vector<SubAccountRecord> g_records;

DATA_BLOB Entropy(const std::string& text) {
  return DATA_BLOB{(DWORD)text.size(), reinterpret_cast<BYTE*>(const_cast<char*>(text.data()))};
}

std::string EntropyOf(const SubAccountRecord& r) {
  return std::string(kEntropyPrefix) + std::string(r.szAccount, strnlen(r.szAccount, sizeof r.szAccount));
}

// The protected password of an area; "" when the area is empty or cannot be opened.
std::string OpenArea(const SubAccountRecord& r) {
  WORD n = (WORD)(r.password[0] | r.password[1] << 8);
  if (n == 0 || n > kSubPasswordArea - 2) return std::string();
  DATA_BLOB in{n, const_cast<BYTE*>(r.password + 2)};
  std::string e = EntropyOf(r);
  DATA_BLOB entropy = Entropy(e);
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, 0, &out)) return std::string();
  std::string plain(reinterpret_cast<const char*>(out.pbData),
                    strnlen(reinterpret_cast<const char*>(out.pbData), out.cbData));
  QelFreeDataBlob(&out);
  if (plain.size() > kSubPasswordArea - 1) plain.resize(kSubPasswordArea - 1);
  return plain;
}

// A plain password in the area of a loaded record (zero-terminated).
void PutPlain(SubAccountRecord& r, const std::string& password) {
  WipeBuffer(r.password, sizeof r.password);
  std::memcpy(r.password, password.data(), password.size() < kSubPasswordArea - 1
                                                ? password.size()
                                                : kSubPasswordArea - 1);
}

}  // namespace

std::vector<SubAccountRecord>& OneAccountRecords() { return g_records; }

std::string HandOverKey(const char* name) {
  std::string n = name ? name : "";
  if (n.size() < 24) n = std::string(24 - n.size(), '0') + n;
  std::string key = std::string(kKeyOpen) + n + kKeyClose;
  return key.substr(0, 28);
}

BOOL SealSubAccountPassword(SubAccountRecord* r, const char* password) {
  WipeBuffer(r->password, sizeof r->password);
  std::string plain = password ? password : "";
  if (plain.empty()) return TRUE;
  DATA_BLOB in{(DWORD)plain.size(), reinterpret_cast<BYTE*>(plain.data())};
  std::string e = EntropyOf(*r);
  DATA_BLOB entropy = Entropy(e);
  DATA_BLOB out{};
  BOOL ok = CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, 0, &out);
  WipeText(plain);
  if (!ok) return FALSE;
  if (out.cbData > kSubPasswordArea - 2) {
    QelFreeDataBlob(&out);
    return FALSE;
  }
  r->password[0] = (BYTE)(out.cbData & 0xFF);
  r->password[1] = (BYTE)(out.cbData >> 8);
  std::memcpy(r->password + 2, out.pbData, out.cbData);
  QelFreeDataBlob(&out);
  return TRUE;
}

std::string SubAccountPassword(const SubAccountRecord& r) {
  return std::string(reinterpret_cast<const char*>(r.password),
                     strnlen(reinterpret_cast<const char*>(r.password), sizeof r.password));
}

void OneAccountRelease() {
  for (SubAccountRecord& r : g_records) WipeBuffer(r.password, sizeof r.password);
  std::vector<SubAccountRecord>().swap(g_records);
  g_OneAccountHead.wCount = 0;
}

void OneAccountLoad(const char* name, const char* unifiedPassword) {
  OneAccountRelease();
  std::memset(&g_OneAccountHead, 0, sizeof g_OneAccountHead);
  g_OneAccountHead.wStatus = 1;
  std::snprintf(g_OneAccountHead.szName, sizeof g_OneAccountHead.szName, "%.63s", name ? name : "");
  g_records.reserve(kMaxSubAccounts);
  std::string path = UserFilePath(kFileName);
  std::vector<BYTE> data;
  size_t maxLen = kUnifiedHeadSize + (kMaxSubAccounts + 1) * kSubAccountSize;
  if (ReadLoginFile(path, &data, maxLen) && data.size() >= kUnifiedHeadSize) {
    UnifiedAccountHead fileHead;
    std::memcpy(&fileHead, data.data(), sizeof fileHead);
    std::snprintf(g_OneAccountHead.szUnifiedId, sizeof g_OneAccountHead.szUnifiedId, "%.31s",
                  fileHead.szUnifiedId);
    size_t bodyLen = data.size() - kUnifiedHeadSize;
    int count = (int)(bodyLen / kSubAccountSize);
    if (count > kMaxSubAccounts) count = kMaxSubAccounts;
    if (count > 0) {
      BYTE* body = data.data() + kUnifiedHeadSize;
      size_t cipherLen = (size_t)count * kSubAccountSize;   // whole blocks of 8 (3904 = 488 x 8)
      std::string key = HandOverKey(name);
      CBlowfish bf(reinterpret_cast<const BYTE*>(key.data()), (WORD)key.size());
      bf.Decrypt(body, (DWORD)cipherLen);
      g_records.resize((size_t)count);
      std::memcpy(g_records.data(), body, cipherLen);
      for (SubAccountRecord& r : g_records) {
        if (r.wHostType == 1) std::snprintf(r.szYybId, sizeof r.szYybId, "%s", "1001");
        std::string pass = OpenArea(r);
        if (pass.empty()) pass = unifiedPassword ? unifiedPassword : "";
        PutPlain(r, pass);
        WipeText(pass);
      }
      g_OneAccountHead.wCount = (WORD)count;
    }
    WipeBuffer(data.data(), data.size());
  }
  DeleteFileA(path.c_str());
}
