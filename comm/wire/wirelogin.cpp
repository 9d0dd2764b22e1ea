// Login keys, proofs and signatures on nettle's SHA-256, HMAC and PBKDF2.
#include "comm/wire/wirelogin.h"

#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <nettle/pbkdf2.h>
#include <nettle/sha2.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace wire {

namespace {

// Derives login keys from a password, then builds and checks the proofs with which client and host
// show each other that they know it. DeriveLoginKeys runs first; MakeLoginProof masks clientKey
// with a signature made from storedKey, and CheckLoginProof takes the mask off again and hashes
// what is left. The host's own signature goes over the same message under serverKey. Nothing is
// kept between calls, so both sides must pass the same function code, realm, user and nonces, or
// the results will not match.
const char kSaltLabel[] = "QelW login salt";
const char kProofLabel[] = "QelW login";

// Folds only A to Z, whatever the locale, so "Ab1" becomes "ab1" and bytes above 0x7F stay as they
// are. A null name counts as an empty one.
std::string FoldUser(const char* user) {
  std::string s = user ? user : "";
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  }
  return s;
}

void Hmac(const BYTE* key, size_t keyLen, const BYTE* msg, size_t msgLen, BYTE out[32]) {
  hmac_sha256_ctx ctx;
  hmac_sha256_set_key(&ctx, keyLen, key);
  hmac_sha256_update(&ctx, msgLen, msg);
  hmac_sha256_digest(&ctx, SHA256_DIGEST_SIZE, out);
  // The context holds state derived from the key, so it is cleared before the stack frame is given
  // up.
  WipeBytes(&ctx, sizeof ctx);
}

// The message is label, code (low byte first), realm, folded user and both nonces: 47 bytes plus
// the two names. The NUL after each name keeps realm "a" with user "bc" apart from realm "ab" with
// user "c".
std::string AuthMessage(WORD function, const char* realm, const char* user,
                        const BYTE serverNonce[kNonceSize], const BYTE clientNonce[kNonceSize]) {
  std::string m(kProofLabel, sizeof kProofLabel);   // with its NUL
  m.push_back((char)(function & 0xFF));
  m.push_back((char)(function >> 8));
  m += realm ? realm : "";
  m.push_back(0);
  m += FoldUser(user);
  m.push_back(0);
  m.append(reinterpret_cast<const char*>(serverNonce), kNonceSize);
  m.append(reinterpret_cast<const char*>(clientNonce), kNonceSize);
  return m;
}

void Signature(const BYTE key[kLoginKeySize], WORD function, const char* realm, const char* user,
               const BYTE sn[kNonceSize], const BYTE cn[kNonceSize], BYTE out[kLoginKeySize]) {
  std::string m = AuthMessage(function, realm, user, sn, cn);
  Hmac(key, kLoginKeySize, reinterpret_cast<const BYTE*>(m.data()), m.size(), out);
}

}  // namespace

// Depends on nothing but its arguments, so client and host reach the same salt on their own.
// Changing the label or the order here changes every key derived from a password.
void LoginSalt(const char* realm, const char* user, BYTE salt[32]) {
  std::string m(kSaltLabel, sizeof kSaltLabel);
  m += realm ? realm : "";
  m.push_back(0);
  m += FoldUser(user);
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, m.size(), reinterpret_cast<const uint8_t*>(m.data()));
  sha256_digest(&ctx, 32, salt);
}

bool DeriveLoginKeys(const char* realm, const char* user, const char* password, DWORD iterations,
                     LoginKeys* out) {
  // Refused input returns before anything is written to *out.
  if (!out || !user || !*user || iterations < kMinLoginIterations ||
      iterations > kMaxLoginIterations)
    return false;
  BYTE salt[32];
  LoginSalt(realm, user, salt);
  const char* pw = password ? password : "";
  BYTE salted[kLoginKeySize];
  pbkdf2_hmac_sha256(std::strlen(pw), reinterpret_cast<const uint8_t*>(pw), iterations,
                     sizeof salt, salt, sizeof salted, salted);
  // The 10 is the length of either text without its NUL. The two texts give two unrelated keys
  // from one salted password.
  Hmac(salted, sizeof salted, reinterpret_cast<const BYTE*>("Client Key"), 10, out->clientKey);
  Hmac(salted, sizeof salted, reinterpret_cast<const BYTE*>("Server Key"), 10, out->serverKey);
  // storedKey is the hash of clientKey; CheckLoginProof relies on exactly this relation.
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, kLoginKeySize, out->clientKey);
  sha256_digest(&ctx, kLoginKeySize, out->storedKey);
  WipeBytes(salted, sizeof salted);
  return true;
}

void MakeLoginProof(const LoginKeys& keys, WORD function, const char* realm, const char* user,
                    const BYTE serverNonce[kNonceSize], const BYTE clientNonce[kNonceSize],
                    BYTE proof[kLoginKeySize]) {
  BYTE sig[kLoginKeySize];
  Signature(keys.storedKey, function, realm, user, serverNonce, clientNonce, sig);
  for (size_t i = 0; i < kLoginKeySize; ++i) proof[i] = keys.clientKey[i] ^ sig[i];
  WipeBytes(sig, sizeof sig);
}

bool CheckLoginProof(const BYTE storedKey[kLoginKeySize], WORD function, const char* realm,
                     const char* user, const BYTE serverNonce[kNonceSize],
                     const BYTE clientNonce[kNonceSize], const BYTE proof[kLoginKeySize]) {
  BYTE sig[kLoginKeySize];
  Signature(storedKey, function, realm, user, serverNonce, clientNonce, sig);
  BYTE clientKey[kLoginKeySize];
  // XOR undoes itself: (clientKey ^ sig) ^ sig gives clientKey back, but only if both sides
  // computed the same sig.
  for (size_t i = 0; i < kLoginKeySize; ++i) clientKey[i] = proof[i] ^ sig[i];
  BYTE stored[kLoginKeySize];
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, kLoginKeySize, clientKey);
  sha256_digest(&ctx, kLoginKeySize, stored);
  // Compares in a time that does not depend on where the first difference lies.
  bool same = memeql_sec(stored, storedKey, kLoginKeySize) != 0;
  WipeBytes(clientKey, sizeof clientKey);
  WipeBytes(sig, sizeof sig);
  return same;
}

void MakeServerSignature(const BYTE serverKey[kLoginKeySize], WORD function, const char* realm,
                         const char* user, const BYTE serverNonce[kNonceSize],
                         const BYTE clientNonce[kNonceSize], BYTE signature[kLoginKeySize]) {
  Signature(serverKey, function, realm, user, serverNonce, clientNonce, signature);
}

bool CheckServerSignature(const BYTE serverKey[kLoginKeySize], WORD function, const char* realm,
                          const char* user, const BYTE serverNonce[kNonceSize],
                          const BYTE clientNonce[kNonceSize],
                          const BYTE signature[kLoginKeySize]) {
  BYTE expect[kLoginKeySize];
  Signature(serverKey, function, realm, user, serverNonce, clientNonce, expect);
  return memeql_sec(expect, signature, kLoginKeySize) != 0;
}

bool SameLoginUser(const char* a, const char* b) {
  return FoldUser(a) == FoldUser(b);
}

bool RandomBytes(BYTE* p, size_t n) {
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
  // on until n reaches 0. After a false return the buffer may be partly filled.
  while (n > 0) {
    ssize_t r = getrandom(p, n, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += r;
    n -= (size_t)r;
  }
  return true;
}

void WipeBytes(void* p, size_t n) {
  // Writes through a volatile pointer must be carried out, even when the memory is not read again.
  volatile BYTE* v = static_cast<volatile BYTE*>(p);
  while (n--) *v++ = 0;
}

}  // namespace wire
