// The support library's pointer collections: a first-in first-out pointer list and a pointer
// hash set, both carving their entries from blocks that are recycled and freed together.
#pragma once

#include <cstddef>

namespace ivrana {

// Entry blocks: one allocation of count entries of entrySize bytes plus a link word, chained so
// that the owner frees them all at once.
void* AllocNodeBlock(void** chain, size_t count, size_t entrySize);
void FreeNodeBlocks(void** chain);

class CPtrList {
 public:
  explicit CPtrList(size_t entriesPerBlock = 10);
  ~CPtrList();
  CPtrList(const CPtrList&) = delete;
  CPtrList& operator=(const CPtrList&) = delete;

  bool Push(void* p);     // appends at the tail; false when no entry could be had
  void* Pop();            // takes from the head; null when empty
  bool IsEmpty() const { return m_head == nullptr; }
  size_t GetCount() const { return m_count; }
  // Walks from the head: cursor null starts; returns the next pointer, or null at the end.
  void* const* Next(const void** cursor) const;
  void RemoveAll();

 private:
  struct Node { Node* next; Node* prev; void* data; };
  Node* NewNode();
  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  Node* m_free = nullptr;
  void* m_blocks = nullptr;
  size_t m_perBlock;
  size_t m_count = 0;
};

class CPtrHashSet {
 public:
  explicit CPtrHashSet(size_t buckets = 1024);
  ~CPtrHashSet();
  CPtrHashSet(const CPtrHashSet&) = delete;
  CPtrHashSet& operator=(const CPtrHashSet&) = delete;

  bool IsValid() const { return m_table != nullptr; }
  bool Insert(void* p);   // false when no entry could be had
  bool Remove(void* p);   // false when p was not in the set
  bool Contains(void* p) const;
  size_t GetCount() const { return m_count; }
  size_t GetBucketCount() const { return m_buckets; }
  // One member per call, bucket by bucket: start with a cursor of (void*)-1; the cursor becomes
  // null after the last member. An empty set gives null at once.
  void* Next(void** cursor) const;

 private:
  struct Entry { Entry* next; void* data; };
  size_t Bucket(const void* p) const { return ((size_t)p >> 4) % m_buckets; }
  Entry** m_table = nullptr;
  Entry* m_free = nullptr;
  void* m_blocks = nullptr;
  size_t m_buckets;
  size_t m_count = 0;
};

}  // namespace ivrana
