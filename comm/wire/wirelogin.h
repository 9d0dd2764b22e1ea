// The login proof of the host protocol: keys derived from the password (PBKDF2-HMAC-SHA256 over
// a per-user salt), the client's one-time proof on the host's challenge, the host's signature.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

namespace wire {

constexpr size_t kNonceSize = 16;
constexpr size_t kLoginKeySize = 32;
constexpr size_t kMaxRealm = 32;
constexpr size_t kMaxLoginUser = 63;
constexpr DWORD kMinLoginIterations = 4096;
constexpr DWORD kMaxLoginIterations = 1000000;
constexpr DWORD kDefaultLoginIterations = 100000;

// What the host keeps of a password (storedKey, serverKey) and what the client derives from it
// for one login (clientKey besides). Wipe after use.
struct LoginKeys {
  BYTE clientKey[kLoginKeySize];
  BYTE storedKey[kLoginKeySize];
  BYTE serverKey[kLoginKeySize];
};

// The salt of a user on a host: SHA-256 of a fixed label, the host's realm and the user name
// (ASCII letters folded to lower case).
void LoginSalt(const char* realm, const char* user, BYTE salt[32]);
// False for iteration counts outside the limits or an empty user.
bool DeriveLoginKeys(const char* realm, const char* user, const char* password, DWORD iterations,
                     LoginKeys* out);

// The proof of one login: ClientKey XOR HMAC(StoredKey, message), where the message binds the
// function code, realm, user and both nonces.
void MakeLoginProof(const LoginKeys& keys, WORD function, const char* realm, const char* user,
                    const BYTE serverNonce[kNonceSize], const BYTE clientNonce[kNonceSize],
                    BYTE proof[kLoginKeySize]);
// The host's check with what it stores: true when the proof comes from the password.
bool CheckLoginProof(const BYTE storedKey[kLoginKeySize], WORD function, const char* realm,
                     const char* user, const BYTE serverNonce[kNonceSize],
                     const BYTE clientNonce[kNonceSize], const BYTE proof[kLoginKeySize]);
// The host's signature of the same message with ServerKey, which the client checks.
void MakeServerSignature(const BYTE serverKey[kLoginKeySize], WORD function, const char* realm,
                         const char* user, const BYTE serverNonce[kNonceSize],
                         const BYTE clientNonce[kNonceSize], BYTE signature[kLoginKeySize]);
bool CheckServerSignature(const BYTE serverKey[kLoginKeySize], WORD function, const char* realm,
                          const char* user, const BYTE serverNonce[kNonceSize],
                          const BYTE clientNonce[kNonceSize],
                          const BYTE signature[kLoginKeySize]);

// User names compare without ASCII case.
bool SameLoginUser(const char* a, const char* b);
// Bytes from the system's random source; false when it fails.
bool RandomBytes(BYTE* p, size_t n);
// Clears memory the compiler may not drop.
void WipeBytes(void* p, size_t n);

}  // namespace wire
