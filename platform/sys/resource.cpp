// The platform's resource calls over the directory a resource library exports, string loading
// with the platform's truncation, and the class library's current resource module.
#include "platform/sys/resource.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/sys/module.h"
#include "platform/sys/cstring.h"

namespace {

// Resource lookups turn the caller's name and type into keys, get the directory through the
// module's exported function and scan it for the first entry that fits both. The entry's own
// address serves as the resource handle, so loading and sizing need no module and copy nothing.
// String loading runs the same search with numeric keys and then copies whole characters. The
// current resource module is one atomic variable, independent of these lookups.
std::atomic<HINSTANCE> g_resourceHandle{nullptr};

// Upper-cases wanted alone, so stored must already be upper case: "png" finds "PNG", but a stored
// "png" would match nothing. The loop ends at the first difference or the shared terminator.
bool NameEquals(const char* stored, const char* wanted) {
  for (;; ++stored, ++wanted) {
    char a = *stored, b = *wanted;
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
    if (a == 0) return true;
  }
}

// A name or type as the caller gives it: a number (MAKEINTRESOURCE or "#123") or a text.
struct ResKey {
  bool numeric = false;
  WORD number = 0;
  // Borrowed from the caller, so the text must outlive the key.
  const char* text = nullptr;
};

// Null is refused first because it would also pass as number 0, and small numbers are recognised
// before the pointer is read. "#123" becomes 123, while "#", "#12x" and "#70000" fail.
bool ParseKey(LPCSTR given, ResKey& key) {
  if (given == nullptr) return false;
  if (IS_INTRESOURCE(given)) {
    key.numeric = true;
    key.number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(given));
    return true;
  }
  if (given[0] == '#') {
    char* end = nullptr;
    unsigned long n = std::strtoul(given + 1, &end, 10);
    if (end == given + 1 || *end != 0 || n > 0xFFFF) return false;
    key.numeric = true;
    key.number = static_cast<WORD>(n);
    return true;
  }
  key.text = given;
  return true;
}

bool TypeMatches(const QelResEntry& e, const ResKey& k) {
  // A number never matches a named entry, whose typeId has no meaning, nor does a text match a
  // numbered one.
  if (k.numeric) return e.typeName == nullptr && e.typeId == k.number;
  return e.typeName != nullptr && NameEquals(e.typeName, k.text);
}

bool NameMatches(const QelResEntry& e, const ResKey& k) {
  if (k.numeric) return e.name == nullptr && e.id == k.number;
  return e.name != nullptr && NameEquals(e.name, k.text);
}

// The magic test reads through the handle, so it can reject a wrong object but needs readable
// memory, which means the library must still be loaded.
const QelResEntry* ValidEntry(HRSRC resource) {
  auto* e = static_cast<const QelResEntry*>(resource);
  if (e == nullptr || e->magic != kQelResMagic) return nullptr;
  return e;
}

const QelResEntry* FindEntry(HMODULE module, const ResKey& name, const ResKey& type,
                             DWORD& error) {
  const QelResDirectory* dir = QelResourceDirectory(module);
  if (dir == nullptr) {
    error = ERROR_RESOURCE_DATA_NOT_FOUND;
    return nullptr;
  }
  // Tells a missing type from a missing name: if some entry had the type, the name is reported as
  // not found, otherwise the type.
  bool typeSeen = false;
  for (uint32_t i = 0; i < dir->count; ++i) {
    const QelResEntry& e = dir->entries[i];
    if (!TypeMatches(e, type)) continue;
    typeSeen = true;
    if (NameMatches(e, name)) return &e;
  }
  error = typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND;
  return nullptr;
}

bool IsBig5Lead(unsigned char c) { return QelIsLeadByte(c); }

}  // namespace

const QelResDirectory* QelResourceDirectory(HMODULE module) {
  if (module == nullptr) module = GetModuleHandleA(nullptr);
  if (module == nullptr) return nullptr;
  // The lookup may change the last error. It is put back because a module without resources is an
  // ordinary answer here, and callers set their own code.
  DWORD saved = GetLastError();
  FARPROC entry = GetProcAddress(module, QEL_RESOURCE_ENTRY);
  SetLastError(saved);
  if (entry == nullptr) return nullptr;
  const QelResDirectory* dir =
      reinterpret_cast<QelGetResourceDirectoryFn>(reinterpret_cast<void*>(entry))();
  // Version is compared for equality, so a directory with another layout number is treated as
  // absent.
  if (dir == nullptr || dir->magic != kQelResMagic || dir->version != kQelResVersion) {
    return nullptr;
  }
  return dir;
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  ResKey nameKey, typeKey;
  if (!ParseKey(name, nameKey)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  if (!ParseKey(type, typeKey)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  DWORD error = 0;
  const QelResEntry* e = FindEntry(module, nameKey, typeKey, error);
  if (e == nullptr) {
    SetLastError(error);
    return nullptr;
  }
  // The const is cast away only to fit the handle type; the entry belongs to the library.
  return const_cast<QelResEntry*>(e);
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  const QelResEntry* e = ValidEntry(resource);
  if (e == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Points straight into the library's bytes, so it is valid while the library stays loaded. Texts
  // have no terminator; use SizeofResource for the length.
  return const_cast<unsigned char*>(e->base + e->offset);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  const QelResEntry* e = ValidEntry(resource);
  if (e == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return e->size;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (buffer == nullptr || size < 1) return 0;
  buffer[0] = 0;
  // Checked before the cast to WORD, which would turn 0x10001 into string 1.
  if (id > 0xFFFF) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  ResKey nameKey, typeKey;
  nameKey.numeric = true;
  nameKey.number = static_cast<WORD>(id);
  typeKey.numeric = true;
  typeKey.number = 6;   // RT_STRING
  DWORD error = 0;
  const QelResEntry* e = FindEntry(instance, nameKey, typeKey, error);
  if (e == nullptr) {
    SetLastError(error);
    return 0;
  }
  const unsigned char* text = e->base + e->offset;
  // Whole characters only, as the platform converts into the caller's room.
  uint32_t limit = static_cast<uint32_t>(size - 1), n = 0;
  while (n < e->size) {
    // With size 4 the limit is 3: for two double-byte characters n reaches 2, the next step would
    // make 4, and the copy stops at 2. A lead byte at the very end of the data counts as a single
    // byte.
    uint32_t step = IsBig5Lead(text[n]) && n + 1 < e->size ? 2 : 1;
    if (n + step > limit) break;
    n += step;
  }
  std::memcpy(buffer, text, n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

HINSTANCE AfxGetResourceHandle() {
  // Loaded once, so the test and the result agree even if another thread sets the handle
  // meanwhile. Setting null restores the program's own module.
  HINSTANCE h = g_resourceHandle.load();
  return h != nullptr ? h : GetModuleHandleA(nullptr);
}

void AfxSetResourceHandle(HINSTANCE resource) { g_resourceHandle.store(resource); }
