// The encryption module Gosmer.dll: AES-256-GCM (nettle) with a random 96-bit nonce, the sealed
// bytes carried as Base64 text; the key is the installation's setting file Gosmer.key.
#include "extlibs/gosmer/gosmer.h"

#include <dlfcn.h>
#include <nettle/gcm.h>
#include <nettle/memops.h>
#include <sys/random.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr unsigned char kFormat = 1;     // first byte of a sealed text
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = GCM_DIGEST_SIZE;
// A sealed text is laid out as format byte, nonce, enciphered bytes, tag. With the 16-byte tag the
// overhead is 1 + 12 + 16 = 29 bytes, so a 5-byte text seals to 34.
constexpr size_t kOverhead = 1 + kNonceSize + kTagSize;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The key file beside this module: 64 hexadecimal digits, blanks and line ends ignored.
bool ReadKey(uint8_t key[32]) {
  // The address of T_Encode lies in this module, so dladdr yields the module's own path, and the
  // key is found whatever the current folder is.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&T_Encode), &info) == 0 || info.dli_fname == nullptr) {
    return false;
  }
  auto file = std::filesystem::path(info.dli_fname).parent_path() / GOSMER_KEY_FILE;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // Only the first 256 bytes of the file are looked at, so the digits and the blanks between them
  // must fit in that.
  char buf[256];
  in.read(buf, sizeof buf);
  std::streamsize got = in.gcount();
  int digits = 0;
  for (std::streamsize i = 0; i < got; ++i) {
    char c = buf[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    int v = HexValue(c);
    if (v < 0 || digits >= 64) return false;
    // The even digit sets the high half of a byte and clears the low half, which the next digit
    // fills: "1f" gives 0x10, then 0x1F.
    if (digits % 2 == 0) key[digits / 2] = static_cast<uint8_t>(v << 4);
    else key[digits / 2] |= static_cast<uint8_t>(v);
    ++digits;
  }
  return digits == 64;
}

// Packs three bytes into four characters. The single byte 0xFF becomes 63, 48 and two fills:
// "/w==".
std::string ToBase64(const uint8_t* data, size_t n) {
  std::string out;
  out.reserve((n + 2) / 3 * 4);
  for (size_t i = 0; i < n; i += 3) {
    uint32_t v = static_cast<uint32_t>(data[i]) << 16;
    if (i + 1 < n) v |= static_cast<uint32_t>(data[i + 1]) << 8;
    if (i + 2 < n) v |= data[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < n ? kAlphabet[v & 63] : '=';
  }
  return out;
}

// Trailing "=" are dropped whatever their number (callers append one); anything else that is not
// of the alphabet, or a dangling sixth of a byte, refuses the text.
bool FromBase64(const char* text, size_t n, std::string& out) {
  while (n > 0 && text[n - 1] == '=') --n;
  out.clear();
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 0; i < n; ++i) {
    const char* p = std::strchr(kAlphabet, text[i]);
    // strchr also finds the terminating zero of the alphabet, so a zero byte in the text has to be
    // refused separately.
    if (p == nullptr || text[i] == 0) return false;
    // Older bits shift out at the top of acc, which is harmless because only the lowest bits are
    // still to be used.
    acc = (acc << 6) | static_cast<uint32_t>(p - kAlphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  // Two characters leave 4 spare bits and three leave 2, which must be zero; a lone last character
  // leaves 6 and is refused.
  return bits < 6 && (acc & ((1u << bits) - 1)) == 0;
}

// Needs size of at least 1, which T_Encode checks. The result is delivered whole or not at all: 34
// sealed bytes make 48 characters and need a size of 49.
int Deliver(const std::string& result, char* out, int size) {
  if (result.size() + 1 > static_cast<size_t>(size)) {
    out[0] = 0;
    return -1;
  }
  std::memcpy(out, result.data(), result.size());
  out[result.size()] = 0;
  return static_cast<int>(result.size());
}

int Seal(const uint8_t key[32], const uint8_t* text, size_t n, char* out, int size) {
  std::string sealed(kOverhead + n, '\0');
  auto* s = reinterpret_cast<uint8_t*>(sealed.data());
  s[0] = kFormat;
  // A nonce must not repeat under one key in GCM, so sealing fails unless all 12 random bytes
  // arrive. The same text therefore seals differently each time.
  if (getrandom(s + 1, kNonceSize, 0) != static_cast<ssize_t>(kNonceSize)) {
    out[0] = 0;
    return -1;
  }
  gcm_aes256_ctx ctx;
  gcm_aes256_set_key(&ctx, key);
  gcm_aes256_set_iv(&ctx, kNonceSize, s + 1);
  gcm_aes256_update(&ctx, 1, s);   // the format byte is authenticated too
  gcm_aes256_encrypt(&ctx, n, s + 1 + kNonceSize, text);
  gcm_aes256_digest(&ctx, kTagSize, s + 1 + kNonceSize + n);
  return Deliver(ToBase64(s, sealed.size()), out, size);
}

int Open(const uint8_t key[32], const char* text, size_t n, char* out, int size) {
  std::string sealed;
  // The length must be checked before the subtraction below, which would wrap around for a shorter
  // text. Exactly 29 bytes is a sealed empty text and opens with result 0.
  if (!FromBase64(text, n, sealed) || sealed.size() < kOverhead ||
      static_cast<unsigned char>(sealed[0]) != kFormat) {
    out[0] = 0;
    return -1;
  }
  const auto* s = reinterpret_cast<const uint8_t*>(sealed.data());
  size_t len = sealed.size() - kOverhead;
  std::string plain(len, '\0');
  gcm_aes256_ctx ctx;
  gcm_aes256_set_key(&ctx, key);
  gcm_aes256_set_iv(&ctx, kNonceSize, s + 1);
  // The format byte goes in as associated data before deciphering, just as in Seal; otherwise the
  // tags would differ.
  gcm_aes256_update(&ctx, 1, s);
  gcm_aes256_decrypt(&ctx, len, reinterpret_cast<uint8_t*>(plain.data()), s + 1 + kNonceSize);
  uint8_t tag[kTagSize];
  gcm_aes256_digest(&ctx, kTagSize, tag);
  // The deciphered bytes stay in plain until the tag matches, so the caller gets nothing from an
  // altered text or a wrong key. The comparison takes the same time wherever the bytes differ.
  if (!memeql_sec(tag, s + 1 + kNonceSize + len, kTagSize)) {
    out[0] = 0;
    return -1;
  }
  return Deliver(plain, out, size);
}

}  // namespace

QEL_EXPORT int T_Encode(const char* text, int len, char* out, int size, int mode) {
  if (out == nullptr || size < 1) return -1;
  // out is emptied before text is read, so the two must not share a buffer.
  out[0] = 0;
  if (text == nullptr || (mode != 0 && mode != 1)) return -1;
  size_t n = len < 0 ? std::strlen(text) : static_cast<size_t>(len);
  uint8_t key[32];
  if (!ReadKey(key)) return -1;
  int r = mode == 1 ? Seal(key, reinterpret_cast<const uint8_t*>(text), n, out, size)
                    : Open(key, text, n, out, size);
  std::memset(key, 0, sizeof key);
  return r;
}

QEL_EXPORT int Gosmer_GetVersion(float* version, char* build, int size) {
  if (version != nullptr) *version = 1.0f;
  if (build != nullptr && size > 0) {
    // strncpy adds no zero when it cuts the text, hence the one set below: size 7 gives "Gosmer".
    std::strncpy(build, "Gosmer 1.0", static_cast<size_t>(size) - 1);
    build[size - 1] = 0;
  }
  return 1;
}
