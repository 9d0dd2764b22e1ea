// The demo market's sector files: the concept, style and index sectors the client's login
// synchronisation fetches (block_gn.dat, block_fg.dat, block_zs.dat), in the tree-file layout.
#pragma once

#include <string>
#include <utility>
#include <vector>

// A sector: its name (GB, at most 8 bytes) and its member codes (at most 400).
using DemoSector = std::pair<std::string, std::vector<std::string>>;

// The tree file of one list: signature, header, the nodes Root, "Block" (the 16-bit sector count)
// and its value "Val" (2813-byte entries), then the data area.
std::string MakeSectorTreeFile(const std::vector<DemoSector>& sectors);

// The three files of the demo market, file name and bytes.
std::vector<std::pair<std::string, std::string>> DemoSectorFiles();
// qelzs.cfg of the information package: the demo's sector indices (880xxx of the Shanghai code
// table), each bound to the concept sector of its name in block_gn.dat.
std::string DemoIndexDefs();
