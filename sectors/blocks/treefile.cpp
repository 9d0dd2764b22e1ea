// Tree file reader: the 84-byte header, 100-byte node slots and the data area they point into.
// Every count, offset and link of the file is checked before it is followed.
#include "sectors/blocks/treefile.h"

#include <cstring>

#include "sectors/blocks/memberfile.h"

namespace {

// Reads a tree file into a vector of nodes linked by slot number, and answers path lookups on it.
// LoadBytes checks the header, reads all slots, then walks from slot 0 to copy the data of the
// nodes it reaches. FindPath descends from slot 0 with one FindChild per part, and GetValue copies
// out what it finds, but only while m_status is 0. AddNode builds a tree in memory instead.
constexpr size_t kHeaderSize = 84, kNodeSize = 100;

// Little-endian whatever the host: bytes 01 02 00 00 give 513. The caller must make sure that four
// bytes exist at the offset.
int32_t I32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | (uint8_t)b[at + (size_t)i];
  return (int32_t)v;
}

bool IsKey(int kind) { return kind >= 0 && kind <= 63; }
bool IsValue(int kind) { return kind >= 64 && kind <= 127; }
// The loader ignores length and offset for these two kinds, and GetValue answers -1 for them.
bool NoData(int kind) { return kind == 0 || kind == 64; }

}  // namespace

TreeFile::TreeFile(const char* signature) : m_signature(signature ? signature : "") {}

// The nodes are cleared first so that "Root" lands in slot 0, where FindPath starts.
void TreeFile::MakeEmpty() {
  m_nodes.clear();
  m_used = 0;
  AddNode("Root", 0, nullptr, 0, -1);
  m_status = 0;
}

// A file that cannot be read is no error: the result is 0 and a lone root. Only bytes actually
// read can give -1.
int TreeFile::Load(const char* path, bool createEmpty) {
  std::string bytes;
  if (createEmpty || !path || !ReadMemberFile(path, bytes)) {
    MakeEmpty();
    return 0;
  }
  return LoadBytes(bytes);
}

int TreeFile::LoadBytes(const std::string& bytes) {
  m_nodes.clear();
  m_used = 0;
  // Stays -1 until the end, so that after any early return GetValue refuses the half-read tree.
  m_status = -1;
  if (bytes.size() < kHeaderSize) return -1;
  // A terminator must lie within the first 64 bytes, which keeps the string compare inside the
  // signature field.
  if (strnlen(bytes.data(), 64) == 64 || m_signature != bytes.c_str()) return -1;
  uint32_t table = (uint32_t)I32(bytes, 64);
  int32_t dataArea = I32(bytes, 68), slots = I32(bytes, 72), used = I32(bytes, 80);
  size_t size = bytes.size();
  if (slots <= 0 || slots > kMaxNodes || used < 0 || used > slots) return -1;
  // Summed in 64 bits so that it cannot wrap: 10 slots at offset 84 need 1084 bytes.
  if ((uint64_t)table + (uint64_t)slots * kNodeSize > size) return -1;
  if (dataArea < 0 || (size_t)dataArea > size) return -1;
  m_nodes.resize((size_t)slots);
  for (int i = 0; i < slots; ++i) {
    size_t at = table + (size_t)i * kNodeSize;
    Node& n = m_nodes[(size_t)i];
    std::memcpy(n.name, bytes.data() + at, 64);
    n.name[63] = 0;
    n.kind = I32(bytes, at + 64);
    n.len = I32(bytes, at + 72);
    n.offset = I32(bytes, at + 76);
    n.prev = I32(bytes, at + 80);
    n.next = I32(bytes, at + 84);
    n.parent = I32(bytes, at + 88);
    n.child = I32(bytes, at + 92);
    n.inUse = I32(bytes, at + 96);
    // Covers unused slots too, so the walk below can index by any link without a check.
    for (int32_t link : {n.prev, n.next, n.parent, n.child})
      if (link < -1 || link >= slots) return -1;
  }
  // Depth first from the root; a node met twice is a cycle.
  std::vector<bool> seen((size_t)slots, false);
  std::vector<int> pending{0};
  bool fault = false;
  while (!pending.empty()) {
    int i = pending.back();
    pending.pop_back();
    if (seen[(size_t)i]) return -1;
    seen[(size_t)i] = true;
    Node& n = m_nodes[(size_t)i];
    if (!NoData(n.kind)) {
      // Bounds the length before the allocation, so a damaged value cannot ask for more than the
      // file's size.
      if (n.len < 0 || n.len > (int32_t)size) return -1;
      n.data.assign((size_t)n.len, 0);
      uint64_t from = (uint64_t)(uint32_t)dataArea + (uint64_t)(int64_t)n.offset;
      if (n.offset < 0 || from + (uint64_t)n.len > size)
        fault = true;
      else
        std::memcpy(n.data.data(), bytes.data() + from, (size_t)n.len);
    }
    // The child is pushed last and so visited first, leaving at most one waiting sibling per
    // level. kMaxPending therefore limits depth, not the number of siblings.
    for (int32_t link : {n.next, n.child}) {
      if (link == -1) continue;
      if ((int)pending.size() >= kMaxPending) return -1;
      pending.push_back(link);
    }
  }
  m_used = used;
  m_status = fault ? -1 : 0;
  if (fault) m_nodes.clear();
  return m_status;
}

int TreeFile::FindChild(const char* name, int parent, int kindSel) const {
  if (!name || parent < 0 || parent >= (int)m_nodes.size()) return -1;
  int guard = 0;
  // The guard ends the loop even if the sibling links form a ring.
  for (int c = m_nodes[(size_t)parent].child; c != -1 && guard <= (int)m_nodes.size();
       c = m_nodes[(size_t)c].next, ++guard) {
    const Node& n = m_nodes[(size_t)c];
    bool kindOk = kindSel == 0     ? IsKey(n.kind)
                  : kindSel == 64  ? IsValue(n.kind)
                  : kindSel == 256 ? (n.kind >= 0 && n.kind <= 127)
                                   : n.kind == kindSel;
    if (kindOk && std::strcmp(n.name, name) == 0) return c;
  }
  return -1;
}

// A closing backslash asks for a key, otherwise the last part must be a value; the parts before it
// are always keys. An empty part, as from a leading or doubled backslash, fails.
int TreeFile::FindPath(const char* path) const {
  if (!path || !*path || m_used <= 0 || m_nodes.empty()) return -1;
  std::string p(path);
  bool keyPath = p.back() == '\\';
  if (keyPath) p.pop_back();
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    size_t bs = p.find('\\', from);
    std::string part = p.substr(from, bs == std::string::npos ? std::string::npos : bs - from);
    if (part.empty() || part.size() > 63) return -1;
    parts.push_back(part);
    if (bs == std::string::npos) break;
    from = bs + 1;
  }
  if ((int)parts.size() > kMaxPathParts) return -1;
  int node = 0;
  for (size_t i = 0; i < parts.size() && node != -1; ++i) {
    bool last = i + 1 == parts.size();
    node = FindChild(parts[i].c_str(), node, last && !keyPath ? 64 : 0);
  }
  return node;
}

int TreeFile::GetValue(const char* path, void* dst, int dstLen) const {
  if (m_status != 0) return -1;
  int i = FindPath(path);
  if (i < 0) return -1;
  const Node& n = m_nodes[(size_t)i];
  if (NoData(n.kind)) return -1;
  // Without a buffer the call only tells whether a value with data exists.
  if (!dst || dstLen <= 0) return 0;
  bool text = n.kind == 3 || n.kind == 67;
  int copy = n.len < dstLen ? n.len : dstLen;
  // Text leaves room for the terminator: 10 characters into a 4-byte buffer give 3 and a zero,
  // while other kinds fill all 4.
  if (text && copy > dstLen - 1) copy = dstLen - 1;
  if (copy > 0) std::memcpy(dst, n.data.data(), (size_t)copy);
  if (text) static_cast<char*>(dst)[copy < 0 ? 0 : copy] = 0;
  return 0;
}

int TreeFile::AddNode(const char* name, int kind, const void* data, int len, int parent) {
  int slot = -1;
  for (size_t i = 0; i < m_nodes.size(); ++i)
    if (!m_nodes[i].inUse) {
      slot = (int)i;
      break;
    }
  if (slot < 0) {
    if ((int)m_nodes.size() >= kMaxNodes) return -1;
    m_nodes.emplace_back();
    slot = (int)m_nodes.size() - 1;
  }
  // Taken only after the vector has grown, since growth would invalidate the reference.
  Node& n = m_nodes[(size_t)slot];
  std::memset(n.name, 0, sizeof n.name);
  std::strncpy(n.name, name ? name : "", sizeof n.name - 1);
  n.kind = kind;
  n.len = len > 0 ? len : 0;
  n.offset = 0;
  n.prev = n.next = n.child = -1;
  n.parent = parent >= 0 && parent < (int)m_nodes.size() ? parent : -1;
  n.inUse = 1;
  n.data.assign((size_t)n.len, 0);
  if (data && n.len) std::memcpy(n.data.data(), data, (size_t)n.len);
  if (n.parent >= 0) {
    Node& p = m_nodes[(size_t)n.parent];
    // The new node goes to the front of the parent's list, so among equal names FindChild meets
    // the latest first.
    n.next = p.child;
    if (p.child >= 0) m_nodes[(size_t)p.child].prev = slot;
    p.child = slot;
  }
  ++m_used;
  return slot;
}
