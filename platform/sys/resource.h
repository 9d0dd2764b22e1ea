// Resources of run-time modules: the directory a resource library exports (type, id or name ->
// bytes), the platform's resource calls over it, string loading and the current resource module.
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_HTML MAKEINTRESOURCE(23)
#define RT_MANIFEST MAKEINTRESOURCE(24)

#ifndef ERROR_RESOURCE_DATA_NOT_FOUND
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#endif
#ifndef ERROR_RESOURCE_TYPE_NOT_FOUND
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#endif
#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#endif

// Strings of the class library's own frames (window title, idle status text).
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001

// One resource of a library. The entry is self-contained (it points at the library's bytes), so
// an HRSRC is the entry's address and any module can read it; it is valid while the library that
// holds it stays loaded, as the platform's resource handles are.
constexpr uint32_t kQelResMagic = 0x53455251u;   // "QRES"
struct QelResEntry {
  uint32_t magic;               // kQelResMagic
  uint16_t typeId;              // RT_* number when typeName is null
  uint16_t id;                  // resource number when name is null
  const char* typeName;         // upper-case ASCII type name ("PNG"), or null
  const char* name;             // upper-case ASCII resource name, or null
  const unsigned char* base;    // the library's byte array
  uint32_t offset;              // of the resource's bytes in base
  uint32_t size;                // in bytes; texts are code page 950 without a terminating zero
};
struct QelResDirectory {
  uint32_t magic;               // kQelResMagic
  uint32_t version;             // kQelResVersion
  uint32_t count;
  const QelResEntry* entries;   // sorted: numeric types, then named; numeric ids, then names
};
constexpr uint32_t kQelResVersion = 1;
// The one entry a resource library exports: returns its directory.
#define QEL_RESOURCE_ENTRY "QelGetResourceDirectory"
typedef const QelResDirectory* (*QelGetResourceDirectoryFn)();

// The directory of a module, or null when it has none (NULL: the program itself).
const QelResDirectory* QelResourceDirectory(HMODULE module);

// name and type are MAKEINTRESOURCE numbers, "#123" texts or names (compared without ASCII case).
// NULL with ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND when missing,
// ERROR_RESOURCE_DATA_NOT_FOUND when the module holds no resources.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// The resource's bytes (the module argument is not needed: the handle names its library).
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);   // nothing to free: FALSE, as the platform's
// Copies string resource id (code page 950) into buffer: at most size-1 bytes, never half of a
// double-byte character, then a zero. Returns the bytes copied; 0 (buffer emptied when it has
// room) for an unknown id, an empty string, no buffer or size below 1.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// The module the class library takes its resources from (the program until one is set).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resource);

#define FindResource FindResourceA
#define LoadString LoadStringA
