// The demo market's sector files, written little-endian field by field: an 84-byte header, one
// 100-byte record a node, the data area.
#include "quotehost/demosectors.h"

#include <cstdint>
#include <algorithm>
#include <cstring>

namespace {

constexpr char kSignature[] = "Registry ver:1.0 (1999-9-28)";
constexpr size_t kHeaderSize = 84, kNodeSize = 100, kEntrySize = 2813, kMaxMembers = 400;

void Put32(std::string& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + (size_t)i] = (char)((uint32_t)v >> (8 * i));
}

struct Node {
  const char* name;
  int32_t kind;
  std::string data;
  int32_t parent, child;
};

// Entry: name[9], i16 count, 2 bytes, 400 codes of 7 bytes.
std::string Entry(const DemoSector& s) {
  std::string e(kEntrySize, '\0');
  std::memcpy(&e[0], s.first.data(), std::min<size_t>(s.first.size(), 8));
  const size_t n = std::min(s.second.size(), kMaxMembers);
  e[9] = (char)(n & 0xFF);
  e[10] = (char)(n >> 8);
  for (size_t i = 0; i < n; ++i)
    std::memcpy(&e[13 + 7 * i], s.second[i].data(), std::min<size_t>(s.second[i].size(), 6));
  return e;
}

}  // namespace

std::string MakeSectorTreeFile(const std::vector<DemoSector>& sectors) {
  std::string entries;
  for (const DemoSector& s : sectors) entries += Entry(s);
  const uint16_t count = (uint16_t)sectors.size();
  std::string countBytes{(char)(count & 0xFF), (char)(count >> 8)};
  const Node nodes[] = {{"Root", 0, "", -1, 1}, {"Block", 1, countBytes, 0, 2},
                        {"Val", 65, entries, 1, -1}};
  const size_t nodeCount = sizeof nodes / sizeof nodes[0];
  std::string b(kHeaderSize + nodeCount * kNodeSize, '\0');
  std::memcpy(&b[0], kSignature, sizeof kSignature - 1);
  Put32(b, 64, (int32_t)kHeaderSize);
  Put32(b, 68, (int32_t)b.size());
  Put32(b, 72, (int32_t)nodeCount);
  Put32(b, 80, (int32_t)nodeCount);
  std::string data;
  for (size_t i = 0; i < nodeCount; ++i) {
    const size_t at = kHeaderSize + i * kNodeSize;
    std::memcpy(&b[at], nodes[i].name, std::strlen(nodes[i].name));
    Put32(b, at + 64, nodes[i].kind);
    Put32(b, at + 72, (int32_t)nodes[i].data.size());
    Put32(b, at + 76, (int32_t)data.size());
    Put32(b, at + 80, -1);
    Put32(b, at + 84, -1);
    Put32(b, at + 88, nodes[i].parent);
    Put32(b, at + 92, nodes[i].child);
    Put32(b, at + 96, 1);
    data += nodes[i].data;
  }
  return b + data;
}

std::vector<std::pair<std::string, std::string>> DemoSectorFiles() {
  return {
      {"block_gn.dat", MakeSectorTreeFile({{"银行", {"000001", "600000", "600016"}},
                                           {"新能源", {"000005", "600011", "601001"}},
                                           {"科创板", {"688001", "688002", "688003"}},
                                           {"医药", {"000011", "002004", "300003"}}})},
      {"block_fg.dat", MakeSectorTreeFile({{"高价股", {"600009", "688002", "300003"}},
                                           {"低价股", {"600010", "000005", "600008"}}})},
      {"block_zs.dat", MakeSectorTreeFile({{"沪深300", {"000002", "600000", "600004", "600016"}},
                                           {"上证50", {"600000", "600016", "600018"}}})},
  };
}

std::string DemoIndexDefs() {
  // name|code|kind (4 concept)|0|0|member sector
  return "银行指数|880301|4|0|0|银行\r\n"
         "能源指数|880302|4|0|0|新能源\r\n"
         "科创指数|880303|4|0|0|科创板\r\n"
         "医药指数|880304|4|0|0|医药\r\n";
}
