// The pointer list and hash set of the support library, with their entry blocks.
#include "addin/support/ptrcoll.h"

#include <cstdlib>
#include <cstring>

#include "addin/support/clibverify.h"

namespace ivrana {

// Supplies the list and the hash set with entries cut from larger blocks. The first word of a
// block links to the block allocated before it, and the entries follow that word. Both containers
// take entries from their m_free chain and put removed ones back there, so the memory returns to
// the system when FreeNodeBlocks walks the chain in their destructors. The stored pointers are
// plain values: the containers neither follow nor free them.
void* AllocNodeBlock(void** chain, size_t count, size_t entrySize) {
  void** block = (void**)std::malloc(sizeof(void*) + count * entrySize);
  if (!CLIBVERIFY_TEXT(block != nullptr, "pBucket!=NULL")) return nullptr;
  block[0] = *chain;
  *chain = block;
  return block + 1;
}

void FreeNodeBlocks(void** chain) {
  void** block = (void**)*chain;
  while (block) {
    // The link lies inside the block, so it is read before the block is freed.
    void** next = (void**)block[0];
    std::free(block);
    block = next;
  }
  *chain = nullptr;
}

CPtrList::CPtrList(size_t entriesPerBlock) : m_perBlock(entriesPerBlock ? entriesPerBlock : 10) {}

CPtrList::~CPtrList() { FreeNodeBlocks(&m_blocks); }

CPtrList::Node* CPtrList::NewNode() {
  if (!m_free) {
    Node* nodes = (Node*)AllocNodeBlock(&m_blocks, m_perBlock, sizeof(Node));
    if (!nodes) return nullptr;
    for (size_t i = 0; i < m_perBlock; ++i) {
      nodes[i].next = m_free;
      m_free = &nodes[i];
    }
  }
  Node* n = m_free;
  m_free = n->next;
  return n;
}

bool CPtrList::Push(void* p) {
  Node* n = NewNode();
  if (!n) return false;
  n->data = p;
  n->next = nullptr;
  n->prev = m_tail;
  if (m_tail) m_tail->next = n; else m_head = n;
  m_tail = n;
  ++m_count;
  return true;
}

void* CPtrList::Pop() {
  Node* n = m_head;
  if (!n) return nullptr;
  m_head = n->next;
  if (m_head) m_head->prev = nullptr; else m_tail = nullptr;
  void* p = n->data;
  n->next = m_free;
  m_free = n;
  --m_count;
  return p;
}

void* const* CPtrList::Next(const void** cursor) const {
  // The cursor is the node returned last, so that node must stay in the list between calls. After
  // the end the cursor is null, and a further call starts again at the head.
  const Node* n = *cursor ? ((const Node*)*cursor)->next : m_head;
  *cursor = n;
  return n ? &n->data : nullptr;
}

void CPtrList::RemoveAll() {
  while (m_head) Pop();
}

CPtrHashSet::CPtrHashSet(size_t buckets) : m_buckets(buckets ? buckets : 1) {
  m_table = (Entry**)std::calloc(m_buckets, sizeof(Entry*));
  // Without a table the set stays usable but empty: Insert, Remove and Contains return false and
  // Next returns null.
  CLIBVERIFY_TEXT(m_table != nullptr, "m_pHashTable!=NULL");
}

CPtrHashSet::~CPtrHashSet() {
  std::free(m_table);
  FreeNodeBlocks(&m_blocks);
}

bool CPtrHashSet::Insert(void* p) {
  if (!m_table) return false;
  if (!m_free) {
    constexpr size_t kPerBlock = 10;
    Entry* e = (Entry*)AllocNodeBlock(&m_blocks, kPerBlock, sizeof(Entry));
    if (!e) return false;
    for (size_t i = 0; i < kPerBlock; ++i) {
      e[i].next = m_free;
      m_free = &e[i];
    }
  }
  Entry* e = m_free;
  m_free = e->next;
  // The low four address bits are dropped: 0x4010 gives 0x401, or 1025, which is bucket 1 of 1024.
  size_t b = Bucket(p);
  e->data = p;
  e->next = m_table[b];
  m_table[b] = e;
  ++m_count;
  return true;
}

bool CPtrHashSet::Remove(void* p) {
  if (!m_table) return false;
  // Points at the link leading to the entry, so a bucket's first entry needs no special case.
  for (Entry** at = &m_table[Bucket(p)]; *at; at = &(*at)->next) {
    if ((*at)->data == p) {
      Entry* e = *at;
      *at = e->next;
      e->next = m_free;
      m_free = e;
      --m_count;
      return true;
    }
  }
  return false;
}

bool CPtrHashSet::Contains(void* p) const {
  if (!m_table) return false;
  for (Entry* e = m_table[Bucket(p)]; e; e = e->next)
    if (e->data == p) return true;
  return false;
}

void* CPtrHashSet::Next(void** cursor) const {
  // The cursor names the entry to return next; (void*)-1 the first one.
  Entry* e = (Entry*)*cursor;
  if (e == (Entry*)-1) {
    e = nullptr;
    for (size_t b = 0; m_table && !e && b < m_buckets; ++b) e = m_table[b];
  }
  if (!e) {
    *cursor = nullptr;
    return nullptr;
  }
  void* data = e->data;
  // The successor is found before returning, so the caller may remove the returned member without
  // upsetting the walk.
  Entry* n = e->next;
  for (size_t b = Bucket(data) + 1; !n && b < m_buckets; ++b) n = m_table[b];
  *cursor = n;
  return data;
}

}  // namespace ivrana
