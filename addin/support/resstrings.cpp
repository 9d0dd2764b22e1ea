// The string table cache of the support library.
#include "addin/support/resstrings.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "addin/support/ptrcoll.h"
#include "platform/sys/resource.h"

namespace {

// Serves strings by id from a cache. GetResString looks in the table's buckets first; on a miss it
// lets LoadModuleString write the text at the arena's free end, from a registered in-code table or
// through LoadStringA, and adds an entry pointing there. g_current, set by InitResStrings, stands
// in when the caller passes a null table. Returned texts lie in the arena, so they hold only until
// the table is reset, initialised again or destroyed.
struct BuiltinTable {
  const ResStringEntry* table;
  size_t count;
};
// A local static exists from the first call on, so registration may run during static
// initialisation.
std::map<HINSTANCE, BuiltinTable>& Builtins() {
  static std::map<HINSTANCE, BuiltinTable> m;
  return m;
}

CResStringTable* g_current = nullptr;

// The text of id from module into buffer: its length, 0 when the module has none.
int LoadModuleString(HINSTANCE module, WORD id, char* buffer, int size) {
  if (size < 1) return 0;
  buffer[0] = 0;
  auto it = Builtins().find(module);
  if (it != Builtins().end()) {
    for (size_t i = 0; i < it->second.count; ++i) {
      if (it->second.table[i].id != id) continue;
      size_t n = std::strlen(it->second.table[i].text);
      if (n > (size_t)size - 1) n = (size_t)size - 1;
      std::memcpy(buffer, it->second.table[i].text, n);
      buffer[n] = 0;
      return (int)n;
    }
    // A registered module is answered from its table alone; an id missing there does not go on to
    // LoadStringA.
    return 0;
  }
  return module ? LoadStringA(module, id, buffer, size) : 0;
}

}  // namespace

void RegisterBuiltinStrings(HINSTANCE module, const ResStringEntry* table, size_t count) {
  Builtins()[module] = BuiltinTable{table, count};
}

CResStringTable::~CResStringTable() {
  // Later calls with a null table must not reach a destroyed one.
  if (g_current == this) g_current = nullptr;
  Clear();
  ivrana::FreeNodeBlocks(&m_blocks);
  std::free(m_arena);
}

void CResStringTable::Clear() {
  for (Entry*& head : m_buckets) {
    while (head) {
      Entry* e = head;
      head = e->next;
      // Entries are kept for reuse; their blocks are freed in the destructor.
      e->next = m_free;
      m_free = e;
    }
  }
  if (m_arena) std::memset(m_arena, 0, m_arenaSize);
  m_used = 0;
}

const char* CResStringTable::Lookup(WORD id) const {
  for (Entry* e = m_buckets[id % 256]; e; e = e->next)
    if (e->id == id) return e->text;
  return nullptr;
}

bool CResStringTable::Add(WORD id, const char* text) {
  if (!m_free) {
    Entry* pair = (Entry*)ivrana::AllocNodeBlock(&m_blocks, 2, sizeof(Entry));
    if (!pair) return false;
    pair[0].next = &pair[1];
    pair[1].next = nullptr;
    m_free = pair;
  }
  Entry* e = m_free;
  m_free = e->next;
  e->id = id;
  e->text = text;
  e->next = m_buckets[id % 256];
  m_buckets[id % 256] = e;
  return true;
}

void InitResStrings(CResStringTable* table, HINSTANCE module, const char* name, size_t arena) {
  if (g_current) ResetResStrings(g_current, nullptr);
  g_current = table;
  if (!table) return;
  table->Clear();
  table->m_default = module;
  table->m_module = module;
  std::strncpy(table->m_name, name && *name ? name : "noname", sizeof table->m_name - 1);
  table->m_name[sizeof table->m_name - 1] = 0;
  if (arena < 2048) arena = 2048;
  // An arena of the same size is kept, already zeroed by Clear. If allocation fails the size
  // becomes 0 and GetResString returns "".
  if (table->m_arenaSize != arena) {
    std::free(table->m_arena);
    table->m_arena = (char*)std::calloc(arena, 1);
    table->m_arenaSize = table->m_arena ? arena : 0;
  }
}

void ResetResStrings(CResStringTable* table, HINSTANCE module) {
  if (!table) table = g_current;
  if (!table) return;
  table->Clear();
  table->m_module = module ? module : table->m_default;
}

const char* GetResString(CResStringTable* table, UINT id) {
  if (!table) table = g_current;
  if (!table || !table->m_arena) return "";
  WORD key = (WORD)(id & 0xFFFF);
  if (const char* text = table->Lookup(key)) return text;
  size_t left = table->m_arenaSize - table->m_used;
  if (left < 2) return "";
  char* at = table->m_arena + table->m_used;
  int n = LoadModuleString(table->m_module, key, at, (int)left);
  // m_used has not moved yet, so after a failed Add the next load overwrites these bytes.
  if (!table->Add(key, at)) return "";
  // A 5-byte text takes 6 bytes. An unknown id takes 1 and is cached as "", so it is not searched
  // for again.
  table->m_used += (size_t)n + 1;
  return at;
}
