// qelrc: compiles the resources of resources/ (string table, images) into the C++ source of a
// resource library: one byte array and the directory that platform/sys/resource.h reads.
//
//   qelrc --strings FILE [--images DIR] [--menus DIR] --out FILE.cpp
//
// Strings are UTF-8 in the source and stored in code page 950; a text that code page cannot hold
// is an error, as is a bad line, a duplicate id or an unknown image kind.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRtBitmap = 2;
constexpr int kRtMenu = 4;
constexpr int kRtAccelerator = 9;
constexpr int kRtHtml = 23;
constexpr int kRtString = 6;

struct Resource {
  int typeId = 0;             // when typeName is empty
  std::string typeName;       // upper case
  int id = 0;                 // when name is empty
  std::string name;           // upper case
  std::string bytes;
  std::string origin;         // for messages
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  std::cerr << "qelrc: " << where << ": " << what << "\n";
  std::exit(1);
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// UTF-8 to code page 950; false when a character has no Big5 form or the text is not UTF-8.
bool ToBig5(const std::string& utf8, std::string& out) {
  iconv_t cd = iconv_open("CP950", "UTF-8");
  if (cd == (iconv_t)-1) Fail("iconv", "no converter from UTF-8 to CP950");
  out.assign(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* o = out.data();
  size_t oLeft = out.size();
  size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
  iconv_close(cd);
  if (r == (size_t)-1 || r > 0) return false;   // r > 0: irreversible (substituted) characters
  out.resize(out.size() - oLeft);
  return true;
}

std::string Unescape(const std::string& text, const std::string& where) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) Fail(where, "a lone backslash at the end");
    switch (text[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default: Fail(where, std::string("unknown escape \\") + text[i]);
    }
  }
  return out;
}

bool ParseId(const std::string& s, int& id) {
  if (s.empty() || s.size() > 5) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  id = std::atoi(s.c_str());
  return id <= 0xFFFF;
}

void ReadStrings(const std::string& path, std::vector<Resource>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot be read");
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string where = path + ":" + std::to_string(number);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string::npos) Fail(where, "expected \"id<TAB>text\"");
    Resource r;
    r.typeId = kRtString;
    if (!ParseId(line.substr(0, tab), r.id)) Fail(where, "the id is not a number of 0..65535");
    std::string text = Unescape(line.substr(tab + 1), where);
    if (!ToBig5(text, r.bytes)) Fail(where, "the text is not UTF-8 or has no code page 950 form");
    r.origin = where;
    out.push_back(std::move(r));
  }
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) Fail(p.string(), "cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// File name stem: the number or name of the resource; extension: its kind.
void ReadImages(const std::string& dir, std::vector<Resource>& out) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& p : files) {
    std::string where = p.string();
    std::string ext = Upper(p.extension().string());
    std::string stem = p.stem().string();
    if (stem.empty() || stem[0] == '.') continue;
    Resource r;
    r.bytes = ReadFile(p);
    if (ext == ".PNG") {
      r.typeName = "PNG";
    } else if (ext == ".GIF") {
      r.typeName = "GIF";
    } else if (ext == ".JPG" || ext == ".JPEG") {
      r.typeName = "JPG";
    } else if (ext == ".BMP") {
      // Bitmaps are kept as the platform keeps them: the DIB without the 14-byte file header.
      if (r.bytes.size() < 14 + 40 || r.bytes.compare(0, 2, "BM") != 0) {
        Fail(where, "not a BMP file");
      }
      r.typeId = kRtBitmap;
      r.bytes.erase(0, 14);
    } else if (ext == ".HTM" || ext == ".HTML") {
      r.typeId = kRtHtml;   // a text resource, its bytes as they stand
    } else {
      Fail(where, "unknown image kind (png, gif, jpg, bmp, htm)");
    }
    if (!ParseId(stem, r.id)) {
      for (char c : stem) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_';
        if (!ok) Fail(where, "a resource name takes letters, digits and _ only");
      }
      r.name = Upper(stem);
    }
    r.origin = where;
    out.push_back(std::move(r));
  }
}

// ---- Menus and accelerator tables (resources/menus/): text sources, the platform's layouts.

// Splits a line into words; "quoted texts" (with the escapes of the string table and \") are one
// word each, marked by a leading '"'.
std::vector<std::string> Words(const std::string& line, const std::string& where) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    if (c == '#') break;
    if (c == '"') {
      std::string text = "\"";
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          // \" is a quote in the text; other escapes are left to Unescape.
          if (line[i + 1] == '"') {
            text += '"';
          } else {
            text += line[i];
            text += line[i + 1];
          }
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          text += line[i++];
        }
      }
      if (!closed) Fail(where, "a text without its closing quote");
      out.push_back("\"" + Unescape(text.substr(1), where));
      continue;
    }
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

void PutWord(std::string& out, int w) {
  out += static_cast<char>(w & 0xFF);
  out += static_cast<char>((w >> 8) & 0xFF);
}

// A menu source: "popup TEXT [flags]" ... "end", "item ID TEXT [flags]", "separator [flags]";
// flags: grayed, disabled, checked, menubreak, menubarbreak, help. The template: WORD 0, WORD 0,
// then per item WORD flags (MF_POPUP 0x10 for a popup, MF_END 0x80 on the last of a level),
// WORD id (not for popups), the text in code page 950 and a zero.
std::string CompileMenu(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) Fail(p.string(), "cannot be read");
  struct Node {
    int flags = 0;
    int id = 0;
    std::string text;
    std::vector<Node> items;
    std::string where;
  };
  Node root;
  std::vector<Node*> open{&root};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string where = p.string() + ":" + std::to_string(number);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = Words(line, where);
    if (w.empty()) continue;
    const std::string& kind = w[0];
    if (kind == "end") {
      if (open.size() < 2 || w.size() != 1) Fail(where, "\"end\" without a popup");
      if (open.back()->items.empty()) Fail(open.back()->where, "a popup needs at least one item");
      open.pop_back();
      continue;
    }
    Node n;
    n.where = where;
    size_t at = 1;
    if (kind == "popup") {
      n.flags = 0x10;
    } else if (kind == "item") {
      if (w.size() < 2 || !ParseId(w[1], n.id)) Fail(where, "an item needs a command id of 0..65535");
      at = 2;
    } else if (kind == "separator") {
      n.flags = 0x800;
    } else {
      Fail(where, "expected popup, item, separator or end");
    }
    if (kind != "separator") {
      if (w.size() <= at || w[at][0] != '"') Fail(where, "expected the item's text in quotes");
      if (!ToBig5(w[at].substr(1), n.text)) Fail(where, "the text is not UTF-8 or has no code page 950 form");
      ++at;
    }
    for (; at < w.size(); ++at) {
      const std::string& f = w[at];
      if (f == "grayed") n.flags |= 0x01;
      else if (f == "disabled") n.flags |= 0x02;
      else if (f == "checked") n.flags |= 0x08;
      else if (f == "menubarbreak") n.flags |= 0x20;
      else if (f == "menubreak") n.flags |= 0x40;
      else if (f == "help") n.flags |= 0x4000;
      else Fail(where, "unknown flag " + f);
    }
    open.back()->items.push_back(std::move(n));
    if (kind == "popup") open.push_back(&open.back()->items.back());
  }
  if (open.size() != 1) Fail(open.back()->where, "a popup without its \"end\"");
  std::string out;
  PutWord(out, 0);
  PutWord(out, 0);
  struct Writer {
    std::string& out;
    void Level(const std::vector<Node>& items) {
      for (size_t i = 0; i < items.size(); ++i) {
        const Node& n = items[i];
        PutWord(out, n.flags | (i + 1 == items.size() ? 0x80 : 0));
        if (!(n.flags & 0x10)) PutWord(out, n.id);
        out += n.text;
        out += '\0';
        if (n.flags & 0x10) Level(n.items);
      }
    }
  };
  Writer{out}.Level(root.items);
  return out;
}

int VirtualKey(const std::string& name) {
  static const std::map<std::string, int> keys = {
      {"BACK", 0x08},     {"TAB", 0x09},      {"RETURN", 0x0D},   {"ESCAPE", 0x1B},
      {"SPACE", 0x20},    {"PRIOR", 0x21},    {"NEXT", 0x22},     {"END", 0x23},
      {"HOME", 0x24},     {"LEFT", 0x25},     {"UP", 0x26},       {"RIGHT", 0x27},
      {"DOWN", 0x28},     {"INSERT", 0x2D},   {"DELETE", 0x2E},   {"MULTIPLY", 0x6A},
      {"ADD", 0x6B},      {"SUBTRACT", 0x6D}, {"DECIMAL", 0x6E},  {"DIVIDE", 0x6F}};
  std::string n = Upper(name);
  if (n.rfind("VK_", 0) == 0) n = n.substr(3);
  auto it = keys.find(n);
  if (it != keys.end()) return it->second;
  if (n.size() == 1 && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= '0' && n[0] <= '9'))) return n[0];
  if (n.size() >= 2 && n[0] == 'F') {
    int f = 0;
    if (ParseId(n.substr(1), f) && f >= 1 && f <= 24) return 0x6F + f;
  }
  if (n.rfind("NUMPAD", 0) == 0 && n.size() == 7 && n[6] >= '0' && n[6] <= '9') return 0x60 + (n[6] - '0');
  return -1;
}

// An accelerator source: "KEY COMMAND [ctrl] [shift] [alt] [noinvert]" a line; KEY is a virtual
// key (F5, A, VK_DELETE, NUMPAD0, ...) or a character in quotes ("q", matched as typed). The
// table: 8-byte entries (WORD flags, WORD key, WORD command, WORD 0), 0x80 in the last one's flags.
std::string CompileAccelerators(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) Fail(p.string(), "cannot be read");
  std::string out, line;
  int number = 0;
  size_t last = std::string::npos;
  while (std::getline(in, line)) {
    ++number;
    std::string where = p.string() + ":" + std::to_string(number);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = Words(line, where);
    if (w.empty()) continue;
    if (w.size() < 2) Fail(where, "expected \"KEY COMMAND [ctrl] [shift] [alt]\"");
    int flags = 0, key = 0, cmd = 0;
    if (w[0][0] == '"') {
      if (w[0].size() != 2 || static_cast<unsigned char>(w[0][1]) >= 0x80) Fail(where, "a quoted key is one ASCII character");
      key = static_cast<unsigned char>(w[0][1]);
    } else {
      key = VirtualKey(w[0]);
      if (key < 0) Fail(where, "unknown key " + w[0]);
      flags |= 0x01;  // FVIRTKEY
    }
    if (!ParseId(w[1], cmd)) Fail(where, "the command is not a number of 0..65535");
    for (size_t i = 2; i < w.size(); ++i) {
      if (w[i] == "noinvert") flags |= 0x02;
      else if (w[i] == "shift") flags |= 0x04;
      else if (w[i] == "ctrl") flags |= 0x08;
      else if (w[i] == "alt") flags |= 0x10;
      else Fail(where, "unknown flag " + w[i]);
    }
    if ((flags & 0x0C) && !(flags & 0x01)) Fail(where, "ctrl and shift need a virtual key");
    last = out.size();
    PutWord(out, flags);
    PutWord(out, key);
    PutWord(out, cmd);
    PutWord(out, 0);
  }
  if (last == std::string::npos) Fail(p.string(), "an accelerator table needs at least one entry");
  out[last] = static_cast<char>(out[last] | 0x80);
  return out;
}

// File name stem: the resource's number or name; ".menu" a menu, ".accel" an accelerator table.
void ReadMenus(const std::string& dir, std::vector<Resource>& out) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& p : files) {
    std::string where = p.string();
    std::string ext = Upper(p.extension().string());
    std::string stem = p.stem().string();
    if (stem.empty() || stem[0] == '.') continue;
    Resource r;
    if (ext == ".MENU") {
      r.typeId = kRtMenu;
      r.bytes = CompileMenu(p);
    } else if (ext == ".ACCEL") {
      r.typeId = kRtAccelerator;
      r.bytes = CompileAccelerators(p);
    } else {
      Fail(where, "unknown menu kind (menu, accel)");
    }
    if (!ParseId(stem, r.id)) {
      for (char c : stem) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_';
        if (!ok) Fail(where, "a resource name takes letters, digits and _ only");
      }
      r.name = Upper(stem);
    }
    r.origin = where;
    out.push_back(std::move(r));
  }
}

bool Before(const Resource& a, const Resource& b) {
  bool an = a.typeName.empty(), bn = b.typeName.empty();
  if (an != bn) return an;
  if (an ? a.typeId != b.typeId : a.typeName != b.typeName) {
    return an ? a.typeId < b.typeId : a.typeName < b.typeName;
  }
  bool ai = a.name.empty(), bi = b.name.empty();
  if (ai != bi) return ai;
  return ai ? a.id < b.id : a.name < b.name;
}

bool Same(const Resource& a, const Resource& b) { return !Before(a, b) && !Before(b, a); }

std::string Quote(const std::string& s) { return s.empty() ? "nullptr" : "\"" + s + "\""; }

void Write(const std::string& path, std::vector<Resource>& res) {
  std::sort(res.begin(), res.end(), Before);
  for (size_t i = 1; i < res.size(); ++i) {
    if (Same(res[i - 1], res[i])) Fail(res[i].origin, "the same resource as " + res[i - 1].origin);
  }
  std::string data;
  std::vector<uint32_t> offsets;
  for (const auto& r : res) {
    while (data.size() % 4 != 0) data += '\0';
    offsets.push_back(static_cast<uint32_t>(data.size()));
    data += r.bytes;
  }
  if (data.size() > 0xFFFFFFF0u) Fail(path, "too much data");

  std::ostringstream o;
  o << "// The resources of the resource library, made by qelrc from resources/: do not edit.\n"
       "// One byte array and the directory of platform/sys/resource.h.\n"
       "#include \"platform/sys/module.h\"\n"
       "#include \"platform/sys/resource.h\"\n\n"
       "namespace {\n\n"
       "alignas(16) const unsigned char kData[" << std::max<size_t>(data.size(), 1) << "] = {";
  for (size_t i = 0; i < data.size(); ++i) {
    if (i % 16 == 0) o << "\n ";
    char hex[8];
    std::snprintf(hex, sizeof hex, " 0x%02x,", static_cast<unsigned char>(data[i]));
    o << hex;
  }
  o << "\n};\n\nconst QelResEntry kEntries[" << std::max<size_t>(res.size(), 1) << "] = {\n";
  for (size_t i = 0; i < res.size(); ++i) {
    const auto& r = res[i];
    o << "  {kQelResMagic, " << r.typeId << ", " << r.id << ", " << Quote(r.typeName) << ", "
      << Quote(r.name) << ", kData, " << offsets[i] << "u, " << r.bytes.size() << "u},\n";
  }
  if (res.empty()) o << "  {},\n";
  o << "};\n\nconst QelResDirectory kDirectory = {kQelResMagic, kQelResVersion, " << res.size()
    << "u, kEntries};\n\n}  // namespace\n\n"
       "QEL_EXPORT const QelResDirectory* QelGetResourceDirectory() { return &kDirectory; }\n";

  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) Fail(tmp, "cannot be written");
    out << o.str();
    if (!out.flush()) Fail(tmp, "cannot be written");
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) Fail(path, "cannot be written: " + ec.message());
}

}  // namespace

int main(int argc, char** argv) {
  std::string strings, images, menus, out;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) Fail("arguments", "missing value after " + a);
    if (a == "--strings") strings = argv[++i];
    else if (a == "--images") images = argv[++i];
    else if (a == "--menus") menus = argv[++i];
    else if (a == "--out") out = argv[++i];
    else Fail("arguments", "unknown " + a);
  }
  if (strings.empty() || out.empty()) {
    std::cerr << "usage: qelrc --strings FILE [--images DIR] [--menus DIR] --out FILE.cpp\n";
    return 2;
  }
  std::vector<Resource> res;
  ReadStrings(strings, res);
  if (!images.empty() && fs::is_directory(images)) ReadImages(images, res);
  if (!menus.empty() && fs::is_directory(menus)) ReadMenus(menus, res);
  Write(out, res);
  return 0;
}
