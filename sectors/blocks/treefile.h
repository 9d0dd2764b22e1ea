// The server's registry-like tree file (header, node table, data area) that holds the concept,
// style and index sectors: loaded whole from a buffer, found by path, and built in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TreeFile {
 public:
  static constexpr int kMaxNodes = 4096;
  static constexpr int kMaxPending = 32;
  static constexpr int kMaxPathParts = 6;

  explicit TreeFile(const char* signature);

  // 0 when loaded (or, with createEmpty or no file, an empty tree of the node "Root"); -1 when
  // the file is damaged: another signature, areas past its end or beyond the limits, links out
  // of range or in a cycle, data past its end.
  int Load(const char* path, bool createEmpty);
  int LoadBytes(const std::string& bytes);
  // 0 with min(length, dstLen) bytes copied (text kinds 3 and 67 terminated), else -1.
  int GetValue(const char* path, void* dst, int dstLen) const;
  int FindPath(const char* path) const;
  // kindSel 0: keys (0..63), 64: values (64..127), 256: both, else that kind only.
  int FindChild(const char* name, int parent, int kindSel) const;
  int AddNode(const char* name, int kind, const void* data, int len, int parent);
  int Status() const { return m_status; }

 private:
  struct Node {
    char name[64];
    int32_t kind, len, offset, prev, next, parent, child, inUse;
    std::vector<uint8_t> data;
  };
  void MakeEmpty();

  std::string m_signature;
  std::vector<Node> m_nodes;   // the slots in use so far (at most kMaxNodes)
  int m_used = 0;
  int m_status = -1;
};
