// The support library's block heaps.
#include "addin/support/blockheap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "addin/support/clibverify.h"
#include "platform/sys/codepage.h"

namespace ivrana {

// Hands out fixed-size blocks under one mutex, taken from a free list that is refilled chunk by
// chunk when the heap is pooled, or from malloc one at a time when it is not. A block is entered
// in m_liveSet before it leaves Alloc, and Free takes back just what it finds there, so the live
// count and the free list stay in step. CreateBlockHeap reserves chunks up front for a pooled
// heap.
CBlockHeap::CBlockHeap(const char* name, int tag, size_t blocksPerChunk, size_t blockSize,
                       size_t limit, bool pooled)
    : m_tag(tag),
      m_perChunk(blocksPerChunk ? blocksPerChunk : 1),
      m_blockSize(blockSize ? blockSize : 1),
      m_limit(limit),
      m_pooled(pooled),
      m_chunks(m_perChunk),
      m_free(m_perChunk),
      m_liveSet(1024) {
  std::snprintf(m_name, sizeof m_name, "%s", name ? name : "");
  // Whole chunks: with 128 blocks per chunk a limit of 100 becomes 128 and 129 becomes 256; 0
  // stays "no limit".
  if (m_limit > 0) m_limit = (m_limit + m_perChunk - 1) / m_perChunk * m_perChunk;
}

CBlockHeap::~CBlockHeap() {
  m_free.RemoveAll();
  const void* cursor = nullptr;
  while (void* const* chunk = m_chunks.Next(&cursor)) std::free(*chunk);
  // Pooled blocks lie inside the chunks freed above; unpooled ones still handed out must be freed
  // singly.
  if (!m_pooled) {
    void* c = (void*)-1;
    while (void* block = m_liveSet.Next(&c)) std::free(block);
  }
}

bool CBlockHeap::AddChunk() {
  unsigned char* chunk = (unsigned char*)std::malloc(m_perChunk * m_blockSize);
  if (!CLIBVERIFY_TEXT(chunk != nullptr, "pBlock!=NULL")) return false;
  if (!m_chunks.Push(chunk)) {
    std::free(chunk);
    return false;
  }
  for (size_t i = 0; i < m_perChunk; ++i) m_free.Push(chunk + i * m_blockSize);
  return true;
}

void* CBlockHeap::Alloc() {
  std::lock_guard<std::mutex> hold(m_lock);
  void* block = nullptr;
  if (m_pooled) {
    if (m_free.IsEmpty()) {
      // With the free list empty the whole capacity is live, so a limit in whole chunks is never
      // overshot by the next chunk.
      if (m_limit > 0 && m_live >= m_limit) return nullptr;
      if (!AddChunk()) return nullptr;
    }
    block = m_free.Pop();
  } else {
    if (m_limit > 0 && m_live >= m_limit) return nullptr;
    block = std::malloc(m_blockSize);
    if (!block) return nullptr;
  }
  // Free would refuse an untracked block, so it goes back at once and the call fails.
  if (!m_liveSet.Insert(block)) {
    if (m_pooled) m_free.Push(block); else std::free(block);
    return nullptr;
  }
  ++m_live;
  return block;
}

void CBlockHeap::Free(void* block) {
  if (!block) return;
  std::lock_guard<std::mutex> hold(m_lock);
  // A block this heap did not hand out (or already took back) is refused, not counted.
  if (!m_liveSet.Remove(block)) return;
  --m_live;
  if (m_pooled) m_free.Push(block); else std::free(block);
}

int CBlockHeap::DumpChunks(const char* path) {
  std::lock_guard<std::mutex> hold(m_lock);
  std::FILE* f = path ? std::fopen(QelPathToOs(path).c_str(), "wb") : nullptr;
  if (!f) return 0;
  const void* cursor = nullptr;
  while (void* const* chunk = m_chunks.Next(&cursor))
    std::fwrite(*chunk, 1, m_perChunk * m_blockSize, f);
  std::fclose(f);
  return 0;
}

CBlockHeap* CreateBlockHeap(const char* name, int tag, size_t reserveChunks,
                            size_t blocksPerChunk, size_t blockSize, size_t limit, bool pooled) {
  CBlockHeap* heap = new (std::nothrow) CBlockHeap(name, tag, blocksPerChunk, blockSize, limit,
                                                   pooled);
  if (!heap) return nullptr;
  if (pooled) {
    for (size_t i = 0; i < reserveChunks; ++i) {
      // No lock is needed, as the heap is not yet known to another caller.
      if (!heap->AddChunk()) {
        delete heap;
        return nullptr;
      }
    }
  }
  return heap;
}

void DestroyBlockHeap(CBlockHeap* heap) { delete heap; }

}  // namespace ivrana
