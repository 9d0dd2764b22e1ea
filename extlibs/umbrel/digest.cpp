// Umbrel digests and encodings: MD5 as hexadecimal text (buffer, text, whole file) and Base64.
// MD5, SHA-256 and Base64 come from nettle.
#include <nettle/base64.h>
#include <nettle/md5.h>
#include <nettle/sha2.h>

#include <cstdio>
#include <cstring>

#include "extlibs/umbrel/ospath.h"
#include "extlibs/umbrel/umbrel.h"

namespace {

// Two lower-case digits a byte, high half first, then a closing zero: out needs 33 bytes for MD5
// and 65 for SHA-256. The byte 0xA7 becomes "a7". Sorvane compares this text with a lower-cased
// listing, so the digits must stay lower case.
void ToHex(const uint8_t* digest, char* out, int size = MD5_DIGEST_SIZE) {
  static const char kHex[] = "0123456789abcdef";
  for (int i = 0; i < size; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 15];
  }
  out[2 * size] = 0;
}

// The whole file through one hash (ctx, update and digest of nettle): FALSE when unreadable.
template <typename Ctx, typename Init, typename Update, typename Digest>
BOOL HashFile(const char* path, char* out, int size, Init init, Update update, Digest digest) {
  if (!out) return FALSE;
  // Emptied before the file is opened, so after a failure out holds an empty string and not an
  // earlier digest.
  out[0] = 0;
  FILE* f = std::fopen(UmbrelOsPath(path).c_str(), "rb");
  if (!f) return FALSE;
  Ctx ctx;
  init(&ctx);
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) update(&ctx, n, chunk);
  // fread returns 0 both at the end of the file and on a read error. Without this test the digest
  // of a partly read file would pass for that of the whole, and it has to be asked before fclose.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return FALSE;
  // Sized for the longer of the two digests; size selects how many bytes are taken and printed.
  uint8_t result[SHA256_DIGEST_SIZE];
  digest(&ctx, static_cast<size_t>(size), result);
  ToHex(result, out, size);
  return TRUE;
}

}  // namespace

// A null buffer or a length not above 0 is hashed as empty input, which yields the digest of the
// empty message, not a failure.
char* MD5_Buffer(const void* buffer, int len, char* out) {
  if (!out) return out;
  md5_ctx ctx;
  md5_init(&ctx);
  if (buffer && len > 0)
    md5_update(&ctx, static_cast<size_t>(len), static_cast<const uint8_t*>(buffer));
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
  ToHex(digest, out);
  return out;
}

char* MD5_String(const char* text, char* out) {
  return MD5_Buffer(text, text ? static_cast<int>(std::strlen(text)) : 0, out);
}

BOOL GetFileMD5Str(const char* path, char* out) {
  return HashFile<md5_ctx>(path, out, MD5_DIGEST_SIZE, md5_init, md5_update, md5_digest);
}

BOOL GetFileSHA256Str(const char* path, char* out) {
  return HashFile<sha256_ctx>(path, out, SHA256_DIGEST_SIZE, sha256_init, sha256_update, sha256_digest);
}

int Base64Encode(const void* in, int inLen, char* out, int outSize) {
  if (!out || inLen < 0 || (inLen > 0 && !in)) return 0;
  // Four characters for every three bytes begun, without the closing zero: 5 bytes give 8
  // characters, so outSize must be at least 9.
  size_t need = BASE64_ENCODE_RAW_LENGTH(static_cast<size_t>(inLen));
  if (outSize <= 0 || need + 1 > static_cast<size_t>(outSize)) {
    if (outSize > 0) out[0] = 0;
    return 0;
  }
  base64_encode_raw(out, static_cast<size_t>(inLen), static_cast<const uint8_t*>(in));
  out[need] = 0;
  return static_cast<int>(need);
}

// The size handed on is computed from the text and not known from the caller, so out must have
// that room: "abcd" takes 8 characters and the zero, 9 bytes.
int Base64Encode(const char* in, char* out) {
  if (!in || !out) return 0;
  size_t len = std::strlen(in);
  size_t need = BASE64_ENCODE_RAW_LENGTH(len) + 1;
  return Base64Encode(in, static_cast<int>(len), out, static_cast<int>(need));
}
