// Hash indices of the store's code lookups, built when the tables are loaded: a code of at most
// eight bytes packed into one 64-bit key, with or without ASCII case, and (market, code) keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The first `maxLen` bytes of the text, up to its terminator, packed little-endian into 64 bits;
// `fold` upper-cases ASCII letters (the case-insensitive compare of the code lookups). Texts of
// more than eight bytes are cut at eight.
inline uint64_t PackCodeKey(const char* text, size_t maxLen, bool fold) {
  uint64_t key = 0;
  if (!text) return 0;
  if (maxLen > 8) maxLen = 8;
  for (size_t i = 0; i < maxLen && text[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (fold && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    key |= static_cast<uint64_t>(c) << (8 * i);
  }
  return key;
}

// A key of one market byte and a packed code.
struct MarketCodeKey {
  uint64_t code;
  uint32_t market;
  bool operator==(const MarketCodeKey& o) const { return code == o.code && market == o.market; }
};

inline uint64_t HashIndexKey(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  return k ^ (k >> 33);
}
inline uint64_t HashIndexKey(const MarketCodeKey& k) {
  return HashIndexKey(k.code ^ (static_cast<uint64_t>(k.market) * 0x9e3779b97f4a7c15ULL));
}

// Open addressing from a key to a non-negative number; the first number stored for a key stays
// unless it is replaced on purpose. Lookups neither allocate nor throw.
template <class Key>
class CodeIndex {
 public:
  // Empties the index and sizes it for `expected` keys.
  void Reset(size_t expected) {
    size_t cap = 16;
    while (cap < expected * 2) cap <<= 1;
    m_slots.assign(cap, Slot{Key{}, -1});
    m_mask = cap - 1;
    m_count = 0;
  }
  void Clear() {
    m_slots.clear();
    m_mask = 0;
    m_count = 0;
  }
  size_t Size() const { return m_count; }

  // Stores the number for a new key; an existing key keeps its number. False when present.
  bool Insert(const Key& key, int value) {
    int* slot = Slot_(key, true);
    if (*slot >= 0) return false;
    *slot = value;
    ++m_count;
    return true;
  }
  // Stores the number whether or not the key is present.
  void Assign(const Key& key, int value) {
    int* slot = Slot_(key, true);
    if (*slot < 0) ++m_count;
    *slot = value;
  }
  // The number stored for the key, or -1.
  int Find(const Key& key) const {
    if (m_slots.empty()) return -1;
    size_t i = static_cast<size_t>(HashIndexKey(key)) & m_mask;
    for (;;) {
      const Slot& s = m_slots[i];
      if (s.value < 0) return -1;
      if (s.key == key) return s.value;
      i = (i + 1) & m_mask;
    }
  }

 private:
  struct Slot {
    Key key;
    int value;
  };
  int* Slot_(const Key& key, bool grow) {
    if (grow && (m_slots.empty() || (m_count + 1) * 2 > m_slots.size())) Rehash();
    size_t i = static_cast<size_t>(HashIndexKey(key)) & m_mask;
    for (;;) {
      Slot& s = m_slots[i];
      if (s.value < 0) {
        s.key = key;
        return &s.value;
      }
      if (s.key == key) return &s.value;
      i = (i + 1) & m_mask;
    }
  }
  void Rehash() {
    std::vector<Slot> old;
    old.swap(m_slots);
    Reset(old.size() < 8 ? 8 : old.size());
    for (const Slot& s : old)
      if (s.value >= 0) Insert(s.key, s.value);
  }

  std::vector<Slot> m_slots;
  size_t m_mask = 0;
  size_t m_count = 0;
};
