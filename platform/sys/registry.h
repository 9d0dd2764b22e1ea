// The registry store: the platform registry's key and value calls on one file of ours in the
// user folder, and the per-user data protection (CryptProtectData) with a key readable by its owner.
#pragma once

#include "platform/win/winbase.h"
#include "platform/win/wintypes.h"

typedef LONG LSTATUS;
typedef DWORD REGSAM;
typedef HKEY* PHKEY;

// Predefined roots. HKEY_LOCAL_MACHINE is kept in the same store as the others: there is one
// store per user folder.
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

// Access rights are accepted and not enforced; the two view flags are accepted too (the store
// has one view: a path names the same key in both).
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_OPTION_NON_VOLATILE 0u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6L
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87L
#endif

// The folder whose file "registry.dat" holds the store (GB path, "\" accepted). Until it is set
// every call fails with ERROR_FILE_NOT_FOUND (reads) or ERROR_ACCESS_DENIED (writes).
void QelSetRegistryFolder(LPCSTR folder);

// Key names are compared without ASCII case, "\" separates levels. A key exists once created, and
// so do all its parents.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                        REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result,
                        LPDWORD disposition);
// data NULL: the size is returned in *size. A buffer too small: ERROR_MORE_DATA with the size
// needed. A NULL or empty name is the key's default value.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size);
LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);
LSTATUS RegDeleteValueA(HKEY key, LPCSTR name);
// Deletes the key with its values; ERROR_ACCESS_DENIED while it has sub-keys.
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
LSTATUS RegCloseKey(HKEY key);

#define RegOpenKeyEx RegOpenKeyExA
#define RegCreateKeyEx RegCreateKeyExA
#define RegQueryValueEx RegQueryValueExA
#define RegSetValueEx RegSetValueExA
#define RegDeleteValue RegDeleteValueA
#define RegDeleteKey RegDeleteKeyA

// ---- Per-user data protection -----------------------------------------------------------------
// The protected bytes are enciphered and authenticated (AES-256-GCM) with a key of the current
// operating-system user: "$XDG_CONFIG_HOME/qelw/protect.key" (default "~/.config"), created on
// first use with mode 0600 in a folder of mode 0700; a key file of another owner is refused.
// The optional entropy must be given again to unprotect. Output bytes are freed with
// QelFreeDataBlob.

struct DATA_BLOB {
  DWORD cbData;
  BYTE* pbData;
};
typedef DATA_BLOB* PDATA_BLOB;

BOOL CryptProtectData(const DATA_BLOB* in, LPCWSTR description, const DATA_BLOB* entropy,
                      void* reserved, void* prompt, DWORD flags, DATA_BLOB* out);
BOOL CryptUnprotectData(const DATA_BLOB* in, LPWSTR* description, const DATA_BLOB* entropy,
                        void* reserved, void* prompt, DWORD flags, DATA_BLOB* out);
// Clears and frees the bytes of a blob returned by the two calls above.
void QelFreeDataBlob(DATA_BLOB* blob);
