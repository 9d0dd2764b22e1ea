// Named heaps of fixed-size blocks: pooled heaps carve blocks from chunks and reuse freed blocks
// first in, first out; every handed-out block is tracked, so the heap releases all at once.
#pragma once

#include <cstddef>
#include <mutex>

#include "addin/support/ptrcoll.h"

namespace ivrana {

class CBlockHeap {
 public:
  CBlockHeap(const char* name, int tag, size_t blocksPerChunk, size_t blockSize, size_t limit,
             bool pooled);
  virtual const char* GetName() const { return m_name; }
  virtual int GetTag() const { return m_tag; }
  virtual void* Alloc();
  virtual void Free(void* block);
  // Writes every chunk's bytes in list order to the file; returns 0.
  virtual int DumpChunks(const char* path);
  virtual size_t GetChunkCount() const { return m_chunks.GetCount(); }
  virtual size_t GetBlockSize() const { return m_blockSize; }
  virtual size_t GetCapacity() const { return m_chunks.GetCount() * m_perChunk; }
  virtual size_t GetLiveCount() const { return m_live; }
  virtual size_t GetFreeCount() const { return m_free.GetCount(); }
  virtual size_t GetMaxBlocks() const { return m_limit; }
  virtual size_t HasLiveBlocks() const { return m_liveSet.GetCount() ? ~(size_t)0 : 0; }
  // From a cursor of (void*)-1, one handed-out block per call; the cursor is null after the last.
  virtual void* NextLive(void** cursor) const { return m_liveSet.Next(cursor); }
  virtual ~CBlockHeap();

  bool AddChunk();   // for creation; callers hold the lock otherwise

 private:
  char m_name[64];
  int m_tag;
  size_t m_perChunk;
  size_t m_blockSize;
  size_t m_limit;
  bool m_pooled;
  size_t m_live = 0;
  CPtrList m_chunks;
  CPtrList m_free;
  CPtrHashSet m_liveSet;
  mutable std::mutex m_lock;
};

// A new heap, or null when memory runs out. A limit above 0 is rounded up to whole chunks.
CBlockHeap* CreateBlockHeap(const char* name, int tag, size_t reserveChunks,
                            size_t blocksPerChunk, size_t blockSize, size_t limit, bool pooled);
void DestroyBlockHeap(CBlockHeap* heap);   // null is accepted

}  // namespace ivrana
