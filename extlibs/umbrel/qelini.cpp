// Umbrel protected INI files: INI text enciphered with AES-256-CTR under a key derived from a pass
// phrase (PBKDF2-HMAC-SHA256), authenticated with HMAC-SHA256 (format in docs/umbrel.md).
#include <nettle/aes.h>
#include <nettle/ctr.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <nettle/pbkdf2.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "extlibs/umbrel/initext.h"
#include "extlibs/umbrel/ospath.h"
#include "extlibs/umbrel/umbrel.h"

struct QelIniFile {
  QelIniText text;
};

namespace {

constexpr char kMagic[8] = {'Q', 'E', 'L', 'P', 'I', 'N', 'I', 0};
constexpr uint16_t kVersion = 1;
constexpr uint32_t kIterations = 20000;
constexpr uint32_t kMaxIterations = 1000000;
constexpr uint32_t kMaxPlain = 16u << 20;

#pragma pack(push, 1)
struct QelIniHeader {
  char magic[8];
  uint16_t version;
  uint16_t headerSize;
  uint32_t iterations;
  uint8_t salt[16];
  uint8_t counter[16];  // initial AES-CTR counter block
  uint32_t plainLength;
  uint8_t reserved[12];
  uint8_t tag[32];  // HMAC-SHA256 of bytes 0..63 and the enciphered text
};
#pragma pack(pop)
static_assert(sizeof(QelIniHeader) == 96, "protected INI header is 96 bytes");
constexpr size_t kTagOffset = 64;

// Fields are little-endian on disk; this library runs on little-endian machines only.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "little-endian host expected");

struct Keys {
  uint8_t cipher[32];
  uint8_t mac[32];
  ~Keys() { explicit_bzero(this, sizeof *this); }
};

void DeriveKeys(const char* passPhrase, const uint8_t* salt, uint32_t iterations, Keys* keys) {
  uint8_t both[64];
  pbkdf2_hmac_sha256(std::strlen(passPhrase), reinterpret_cast<const uint8_t*>(passPhrase),
                     iterations, 16, salt, sizeof both, both);
  std::memcpy(keys->cipher, both, 32);
  std::memcpy(keys->mac, both + 32, 32);
  explicit_bzero(both, sizeof both);
}

void ComputeTag(const Keys& keys, const QelIniHeader& h, const uint8_t* body, size_t len,
                uint8_t* tag) {
  hmac_sha256_ctx ctx;
  hmac_sha256_set_key(&ctx, sizeof keys.mac, keys.mac);
  hmac_sha256_update(&ctx, kTagOffset, reinterpret_cast<const uint8_t*>(&h));
  if (len) hmac_sha256_update(&ctx, len, body);
  hmac_sha256_digest(&ctx, 32, tag);
  explicit_bzero(&ctx, sizeof ctx);
}

void Crypt(const Keys& keys, const uint8_t* counter, const uint8_t* in, size_t len, uint8_t* out) {
  aes256_ctx aes;
  aes256_set_encrypt_key(&aes, keys.cipher);
  uint8_t ctr[AES_BLOCK_SIZE];
  std::memcpy(ctr, counter, AES_BLOCK_SIZE);
  if (len)
    ctr_crypt(&aes, reinterpret_cast<nettle_cipher_func*>(aes256_encrypt), AES_BLOCK_SIZE, ctr, len,
              out, in);
  explicit_bzero(&aes, sizeof aes);
}

bool ReadWhole(const char* path, std::vector<uint8_t>* data) {
  FILE* f = std::fopen(UmbrelOsPath(path).c_str(), "rb");
  if (!f) return false;
  uint8_t chunk[16384];
  size_t n;
  bool ok = true;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    data->insert(data->end(), chunk, chunk + n);
    if (data->size() > sizeof(QelIniHeader) + kMaxPlain) {
      ok = false;
      break;
    }
  }
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  return ok;
}

// Checks and deciphers the file; the plain text on success.
bool Decipher(const char* path, const char* passPhrase, std::string* plain) {
  if (!path || !passPhrase) return false;
  std::vector<uint8_t> data;
  if (!ReadWhole(path, &data) || data.size() < sizeof(QelIniHeader)) return false;
  QelIniHeader h;
  std::memcpy(&h, data.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion ||
      h.headerSize != sizeof h || h.iterations == 0 || h.iterations > kMaxIterations ||
      h.plainLength > kMaxPlain || data.size() != sizeof h + h.plainLength)
    return false;
  Keys keys;
  DeriveKeys(passPhrase, h.salt, h.iterations, &keys);
  uint8_t tag[32];
  const uint8_t* body = data.data() + sizeof h;
  ComputeTag(keys, h, body, h.plainLength, tag);
  if (!memeql_sec(tag, h.tag, sizeof tag)) return false;
  plain->resize(h.plainLength);
  Crypt(keys, h.counter, body, h.plainLength, reinterpret_cast<uint8_t*>(plain->data()));
  return true;
}

}  // namespace

HQELINI OpenQelIni(const char* path, const char* passPhrase) {
  std::string plain;
  if (!Decipher(path, passPhrase, &plain)) return nullptr;
  auto* ini = new QelIniFile;
  ini->text.Parse(plain);
  explicit_bzero(plain.data(), plain.size());
  return ini;
}

DWORD GetQELProfileString(const char* section, const char* key, const char* def, char* out,
                          DWORD size, HQELINI ini) {
  if (!ini) return QelIniText().GetString(section, key, def, out, size);
  return ini->text.GetString(section, key, def, out, size);
}

int GetQELProfileInt(const char* section, const char* key, int def, HQELINI ini) {
  return ini ? ini->text.GetInt(section, key, def) : def;
}

void CloseQelIni(HQELINI ini) { delete ini; }

BOOL ReadQelIniText(const char* path, const char* passPhrase, char** text, size_t* len) {
  if (!text || !len) return FALSE;
  *text = nullptr;
  *len = 0;
  std::string plain;
  if (!Decipher(path, passPhrase, &plain)) return FALSE;
  char* copy = static_cast<char*>(std::malloc(plain.size() + 1));
  if (!copy) return FALSE;
  std::memcpy(copy, plain.data(), plain.size());
  copy[plain.size()] = 0;
  explicit_bzero(plain.data(), plain.size());
  *text = copy;
  *len = plain.size();
  return TRUE;
}

void FreeQelIniText(char* text) { std::free(text); }

BOOL WriteQelIniFile(const char* path, const char* passPhrase, const char* plainText, size_t len) {
  if (!path || !passPhrase || (len && !plainText) || len > kMaxPlain) return FALSE;
  QelIniHeader h = {};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kVersion;
  h.headerSize = sizeof h;
  h.iterations = kIterations;
  h.plainLength = static_cast<uint32_t>(len);
  uint8_t random[32];
  if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return FALSE;
  std::memcpy(h.salt, random, 16);
  std::memcpy(h.counter, random + 16, 16);
  Keys keys;
  DeriveKeys(passPhrase, h.salt, h.iterations, &keys);
  std::vector<uint8_t> body(len);
  Crypt(keys, h.counter, reinterpret_cast<const uint8_t*>(plainText), len, body.data());
  ComputeTag(keys, h, body.data(), len, h.tag);

  // Write beside the target and rename, so a reader never sees half a file.
  std::string os = UmbrelOsPath(path);
  std::string tmp = os + ".tmp" + std::to_string(::getpid());
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return FALSE;
  bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 &&
            (len == 0 || std::fwrite(body.data(), 1, len, f) == len);
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), os.c_str()) != 0) {
    std::remove(tmp.c_str());
    return FALSE;
  }
  return TRUE;
}
