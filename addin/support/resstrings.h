// The string table cache: texts of the add-in's string table fetched by id, loaded once per
// resource module into a fixed arena and served from a 256-bucket map until the next reset.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

// One text of a built-in string table (GBK).
struct ResStringEntry {
  WORD id;
  const char* text;
};

// Registers the string table of a module that carries its table in code rather than as a
// resource library (the add-in's own module); other modules are read with LoadStringA.
void RegisterBuiltinStrings(HINSTANCE module, const ResStringEntry* table, size_t count);

class CResStringTable {
 public:
  CResStringTable() = default;
  ~CResStringTable();
  CResStringTable(const CResStringTable&) = delete;
  CResStringTable& operator=(const CResStringTable&) = delete;

  HINSTANCE DefaultModule() const { return m_default; }
  HINSTANCE CurrentModule() const { return m_module; }
  const char* Name() const { return m_name; }
  size_t Used() const { return m_used; }
  size_t ArenaSize() const { return m_arenaSize; }

 private:
  friend void InitResStrings(CResStringTable*, HINSTANCE, const char*, size_t);
  friend void ResetResStrings(CResStringTable*, HINSTANCE);
  friend const char* GetResString(CResStringTable*, UINT);
  struct Entry { Entry* next; WORD id; const char* text; };
  void Clear();
  const char* Lookup(WORD id) const;
  bool Add(WORD id, const char* text);

  HINSTANCE m_default = nullptr;
  char m_name[260] = "noname";
  HINSTANCE m_module = nullptr;
  Entry* m_buckets[256] = {};
  Entry* m_free = nullptr;
  void* m_blocks = nullptr;
  char* m_arena = nullptr;
  size_t m_arenaSize = 0;
  size_t m_used = 0;
};

// Resets the table that was current, then initialises this one (arena of at least 2048 bytes)
// and makes it current; a null table leaves no current table.
void InitResStrings(CResStringTable* table, HINSTANCE module, const char* name, size_t arena);
// Drops every cached text and makes module (0: the default) the resource module.
void ResetResStrings(CResStringTable* table, HINSTANCE module);
// The text of string id; never null ("" without a table, for an unknown id or a full arena).
const char* GetResString(CResStringTable* table, UINT id);
inline const char* GetResString(UINT id) { return GetResString(nullptr, id); }
