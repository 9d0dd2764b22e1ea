// qelrc: compiles the resources of resources/ (string table, images, icons and cursors, dialog
// templates, menus, tool bars) into the C++ source of a resource library: one byte array and the
// directory that platform/sys/resource.h reads.
//
//   qelrc --strings FILE [--images DIR] [--dialogs DIR] [--menus DIR] [--toolbars DIR] --out FILE.cpp
//
// Strings are UTF-8 in the source and stored in code page 950; a text that code page cannot hold
// is an error, as is a bad line, a duplicate id or an unknown image kind. Dialogs (*.dlg, format
// in docs/resources.md) become RT_DIALOG templates in the platform's classic layout.
#include <iconv.h>

#include "platform/ctl/ctlconst.h"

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
constexpr int kRtDialog = 5;
constexpr int kRtMenu = 4;
constexpr int kRtAccelerator = 9;
constexpr int kRtHtml = 23;
constexpr int kRtString = 6;
constexpr int kRtCursor = 1;
constexpr int kRtIcon = 3;
constexpr int kRtGroupCursor = 12;
constexpr int kRtGroupIcon = 14;
constexpr int kRtToolbar = 241;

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

// The source files of a resource folder in name order, less hidden ones.
std::vector<fs::path> SourceFiles(const std::string& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string stem = e.path().stem().string();
    if (e.is_regular_file() && !stem.empty() && stem[0] != '.') files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A file's stem names its resource: a number is its id, else a name of letters, digits and _.
void NameByStem(const fs::path& p, Resource& r) {
  std::string stem = p.stem().string();
  r.origin = p.string();
  if (ParseId(stem, r.id)) return;
  for (char c : stem) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) Fail(r.origin, "a resource name takes letters, digits and _ only");
  }
  r.name = Upper(stem);
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) Fail(p.string(), "cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
uint32_t Le32(const std::string& b, size_t at) {
  return Le16(b, at) | (static_cast<uint32_t>(Le16(b, at + 2)) << 16);
}
void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// An .ico or .cur file: its images become RT_ICON / RT_CURSOR resources (a cursor's image led by
// its hot spot, two 16-bit words), and the returned group directory names them by number.
std::string SplitIconFile(const std::string& file, bool cursor, const std::string& where,
                          std::vector<Resource>& out) {
  static int nextIcon = 1, nextCursor = 1;
  if (file.size() < 6 || Le16(file, 0) != 0 || Le16(file, 2) != (cursor ? 2 : 1))
    Fail(where, cursor ? "not a cursor file" : "not an icon file");
  size_t count = Le16(file, 4);
  if (count == 0 || 6 + 16 * count > file.size()) Fail(where, "its directory runs past the file");
  std::string group;
  Put16(group, 0);
  Put16(group, cursor ? 2 : 1);
  Put16(group, static_cast<uint32_t>(count));
  for (size_t i = 0; i < count; ++i) {
    size_t e = 6 + 16 * i;
    uint32_t size = Le32(file, e + 8), offset = Le32(file, e + 12);
    if (offset > file.size() || size > file.size() - offset || size < 40)
      Fail(where, "an image runs past the file");
    int id = cursor ? nextCursor++ : nextIcon++;
    if (id > 65535) Fail(where, "too many icon or cursor images");
    Resource img;
    img.typeId = cursor ? kRtCursor : kRtIcon;
    img.id = id;
    img.origin = where;
    std::string bits = file.substr(offset, size);
    int w = static_cast<unsigned char>(file[e]), h = static_cast<unsigned char>(file[e + 1]);
    if (cursor) {
      Put16(img.bytes, Le16(file, e + 4));   // hot spot x
      Put16(img.bytes, Le16(file, e + 6));   // hot spot y
      img.bytes += bits;
      // The group entry: width, height of the image's two halves, planes, bits, size, number.
      uint32_t planes = 1, bitCount = 1;
      if (bits.size() >= 16 && Le32(bits, 0) >= 40) {
        planes = Le16(bits, 12);
        bitCount = Le16(bits, 14);
      }
      Put16(group, w ? w : 256);
      Put16(group, 2u * (h ? h : 256));
      Put16(group, planes);
      Put16(group, bitCount);
      Put32(group, static_cast<uint32_t>(img.bytes.size()));
    } else {
      img.bytes = bits;
      group.append(file, e, 8);   // width, height, colours, reserved, planes, bit count
      Put32(group, static_cast<uint32_t>(img.bytes.size()));
    }
    Put16(group, static_cast<uint32_t>(id));
    out.push_back(std::move(img));
  }
  return group;
}

// File name stem: the number or name of the resource; extension: its kind.
void ReadImages(const std::string& dir, std::vector<Resource>& out) {
  for (const auto& p : SourceFiles(dir)) {
    std::string where = p.string();
    std::string ext = Upper(p.extension().string());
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
    } else if (ext == ".ICO" || ext == ".CUR") {
      // The group (a directory naming its images) under the file's key, each image a resource of
      // its own numbered after those before it, as the platform's resource compiler splits them.
      r.bytes = SplitIconFile(r.bytes, ext == ".CUR", where, out);
      r.typeId = ext == ".CUR" ? kRtGroupCursor : kRtGroupIcon;
    } else {
      Fail(where, "unknown image kind (png, gif, jpg, bmp, htm, ico, cur)");
    }
    NameByStem(p, r);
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
  for (const auto& p : SourceFiles(dir)) {
    std::string where = p.string();
    std::string ext = Upper(p.extension().string());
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
    NameByStem(p, r);
    out.push_back(std::move(r));
  }
}

// ---- Tool bars (resources/toolbars/<N>.toolbar): the image size, then one button a line.
//     size 16 15
//     button 57600
//     separator
std::string CompileToolbar(const fs::path& p) {
  std::istringstream in(ReadFile(p));
  std::string line;
  int n = 0, w = -1, h = -1;
  std::vector<int> items;
  while (std::getline(in, line)) {
    ++n;
    std::string where = p.string() + ":" + std::to_string(n);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ws(line);
    std::string key;
    if (!(ws >> key) || key[0] == '#') continue;
    if (key == "size") {
      std::string a, b, rest;
      if (!(ws >> a >> b) || (ws >> rest) || !ParseId(a, w) || !ParseId(b, h) || w < 1 || h < 1 || w > 255 || h > 255)
        Fail(where, "size takes a width and a height of 1 to 255");
    } else if (key == "button") {
      std::string a, rest;
      int id = 0;
      if (!(ws >> a) || (ws >> rest) || !ParseId(a, id) || id < 1) Fail(where, "button takes a command 1 to 65535");
      items.push_back(id);
    } else if (key == "separator") {
      std::string rest;
      if (ws >> rest) Fail(where, "separator takes nothing");
      items.push_back(0);
    } else {
      Fail(where, "unknown line (size, button, separator)");
    }
  }
  if (w < 0) Fail(p.string(), "a tool bar needs its size line");
  if (items.empty()) Fail(p.string(), "a tool bar needs a button");
  std::string out;
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(w));
  Put16(out, static_cast<uint32_t>(h));
  Put16(out, static_cast<uint32_t>(items.size()));
  for (int id : items) Put16(out, static_cast<uint32_t>(id));
  return out;
}

void ReadToolbars(const std::string& dir, std::vector<Resource>& out) {
  for (const auto& p : SourceFiles(dir)) {
    std::string where = p.string();
    if (Upper(p.extension().string()) != ".TOOLBAR") Fail(where, "unknown tool bar kind (toolbar)");
    Resource r;
    r.typeId = kRtToolbar;
    r.bytes = CompileToolbar(p);
    NameByStem(p, r);
    out.push_back(std::move(r));
  }
}

// ---------------------------------------------------------------------------------------------
// Dialog templates: one dialog a file (*.dlg), compiled into the classic DLGTEMPLATE layout.
namespace dlg {


struct Symbol {
  const char* name;
  uint32_t value;
};
#define QEL_SYM(x) {#x, static_cast<uint32_t>(x)}
const Symbol kSymbols[] = {
    // Window styles.
    QEL_SYM(WS_OVERLAPPED), QEL_SYM(WS_POPUP), QEL_SYM(WS_CHILD), QEL_SYM(WS_MINIMIZE),
    QEL_SYM(WS_VISIBLE), QEL_SYM(WS_DISABLED), QEL_SYM(WS_CLIPSIBLINGS), QEL_SYM(WS_CLIPCHILDREN),
    QEL_SYM(WS_MAXIMIZE), QEL_SYM(WS_CAPTION), QEL_SYM(WS_BORDER), QEL_SYM(WS_DLGFRAME),
    QEL_SYM(WS_VSCROLL), QEL_SYM(WS_HSCROLL), QEL_SYM(WS_SYSMENU), QEL_SYM(WS_THICKFRAME),
    QEL_SYM(WS_GROUP), QEL_SYM(WS_TABSTOP), QEL_SYM(WS_MINIMIZEBOX), QEL_SYM(WS_MAXIMIZEBOX),
    QEL_SYM(WS_SIZEBOX), QEL_SYM(WS_OVERLAPPEDWINDOW), QEL_SYM(WS_POPUPWINDOW), QEL_SYM(WS_CHILDWINDOW),
    QEL_SYM(WS_EX_DLGMODALFRAME), QEL_SYM(WS_EX_NOPARENTNOTIFY), QEL_SYM(WS_EX_TOPMOST),
    QEL_SYM(WS_EX_ACCEPTFILES), QEL_SYM(WS_EX_TRANSPARENT), QEL_SYM(WS_EX_TOOLWINDOW),
    QEL_SYM(WS_EX_WINDOWEDGE), QEL_SYM(WS_EX_CLIENTEDGE), QEL_SYM(WS_EX_CONTEXTHELP), QEL_SYM(WS_EX_RIGHT),
    QEL_SYM(WS_EX_LEFT), QEL_SYM(WS_EX_RTLREADING), QEL_SYM(WS_EX_LEFTSCROLLBAR), QEL_SYM(WS_EX_CONTROLPARENT),
    QEL_SYM(WS_EX_STATICEDGE), QEL_SYM(WS_EX_APPWINDOW), QEL_SYM(WS_EX_NOACTIVATE),
    // Dialogs.
    QEL_SYM(DS_ABSALIGN), QEL_SYM(DS_SYSMODAL), QEL_SYM(DS_LOCALEDIT), QEL_SYM(DS_SETFONT),
    QEL_SYM(DS_MODALFRAME), QEL_SYM(DS_NOIDLEMSG), QEL_SYM(DS_SETFOREGROUND), QEL_SYM(DS_3DLOOK),
    QEL_SYM(DS_FIXEDSYS), QEL_SYM(DS_NOFAILCREATE), QEL_SYM(DS_CONTROL), QEL_SYM(DS_CENTER),
    QEL_SYM(DS_CENTERMOUSE), QEL_SYM(DS_CONTEXTHELP), QEL_SYM(DS_SHELLFONT),
    // Buttons.
    QEL_SYM(BS_PUSHBUTTON), QEL_SYM(BS_DEFPUSHBUTTON), QEL_SYM(BS_CHECKBOX), QEL_SYM(BS_AUTOCHECKBOX),
    QEL_SYM(BS_RADIOBUTTON), QEL_SYM(BS_3STATE), QEL_SYM(BS_AUTO3STATE), QEL_SYM(BS_GROUPBOX),
    QEL_SYM(BS_USERBUTTON), QEL_SYM(BS_AUTORADIOBUTTON), QEL_SYM(BS_PUSHBOX), QEL_SYM(BS_OWNERDRAW),
    QEL_SYM(BS_LEFTTEXT), QEL_SYM(BS_TEXT), QEL_SYM(BS_ICON), QEL_SYM(BS_BITMAP), QEL_SYM(BS_LEFT),
    QEL_SYM(BS_RIGHT), QEL_SYM(BS_CENTER), QEL_SYM(BS_TOP), QEL_SYM(BS_BOTTOM), QEL_SYM(BS_VCENTER),
    QEL_SYM(BS_PUSHLIKE), QEL_SYM(BS_MULTILINE), QEL_SYM(BS_NOTIFY), QEL_SYM(BS_FLAT), QEL_SYM(BS_RIGHTBUTTON),
    // Statics.
    QEL_SYM(SS_LEFT), QEL_SYM(SS_CENTER), QEL_SYM(SS_RIGHT), QEL_SYM(SS_ICON), QEL_SYM(SS_BLACKRECT),
    QEL_SYM(SS_GRAYRECT), QEL_SYM(SS_WHITERECT), QEL_SYM(SS_BLACKFRAME), QEL_SYM(SS_GRAYFRAME),
    QEL_SYM(SS_WHITEFRAME), QEL_SYM(SS_USERITEM), QEL_SYM(SS_SIMPLE), QEL_SYM(SS_LEFTNOWORDWRAP),
    QEL_SYM(SS_OWNERDRAW), QEL_SYM(SS_BITMAP), QEL_SYM(SS_ENHMETAFILE), QEL_SYM(SS_ETCHEDHORZ),
    QEL_SYM(SS_ETCHEDVERT), QEL_SYM(SS_ETCHEDFRAME), QEL_SYM(SS_NOPREFIX), QEL_SYM(SS_NOTIFY),
    QEL_SYM(SS_CENTERIMAGE), QEL_SYM(SS_RIGHTJUST), QEL_SYM(SS_REALSIZEIMAGE), QEL_SYM(SS_SUNKEN),
    QEL_SYM(SS_ENDELLIPSIS), QEL_SYM(SS_PATHELLIPSIS), QEL_SYM(SS_WORDELLIPSIS),
    // Edits.
    QEL_SYM(ES_LEFT), QEL_SYM(ES_CENTER), QEL_SYM(ES_RIGHT), QEL_SYM(ES_MULTILINE), QEL_SYM(ES_UPPERCASE),
    QEL_SYM(ES_LOWERCASE), QEL_SYM(ES_PASSWORD), QEL_SYM(ES_AUTOVSCROLL), QEL_SYM(ES_AUTOHSCROLL),
    QEL_SYM(ES_NOHIDESEL), QEL_SYM(ES_OEMCONVERT), QEL_SYM(ES_READONLY), QEL_SYM(ES_WANTRETURN),
    QEL_SYM(ES_NUMBER),
    // Combo and list boxes.
    QEL_SYM(CBS_SIMPLE), QEL_SYM(CBS_DROPDOWN), QEL_SYM(CBS_DROPDOWNLIST), QEL_SYM(CBS_OWNERDRAWFIXED),
    QEL_SYM(CBS_OWNERDRAWVARIABLE), QEL_SYM(CBS_AUTOHSCROLL), QEL_SYM(CBS_OEMCONVERT), QEL_SYM(CBS_SORT),
    QEL_SYM(CBS_HASSTRINGS), QEL_SYM(CBS_NOINTEGRALHEIGHT), QEL_SYM(CBS_DISABLENOSCROLL),
    QEL_SYM(CBS_UPPERCASE), QEL_SYM(CBS_LOWERCASE),
    QEL_SYM(LBS_NOTIFY), QEL_SYM(LBS_SORT), QEL_SYM(LBS_NOREDRAW), QEL_SYM(LBS_MULTIPLESEL),
    QEL_SYM(LBS_OWNERDRAWFIXED), QEL_SYM(LBS_OWNERDRAWVARIABLE), QEL_SYM(LBS_HASSTRINGS),
    QEL_SYM(LBS_USETABSTOPS), QEL_SYM(LBS_NOINTEGRALHEIGHT), QEL_SYM(LBS_MULTICOLUMN),
    QEL_SYM(LBS_WANTKEYBOARDINPUT), QEL_SYM(LBS_EXTENDEDSEL), QEL_SYM(LBS_DISABLENOSCROLL),
    QEL_SYM(LBS_NODATA), QEL_SYM(LBS_NOSEL), QEL_SYM(LBS_STANDARD),
    // Scroll bars, spin, slider, progress.
    QEL_SYM(SBS_HORZ), QEL_SYM(SBS_VERT), QEL_SYM(SBS_TOPALIGN), QEL_SYM(SBS_LEFTALIGN),
    QEL_SYM(SBS_BOTTOMALIGN), QEL_SYM(SBS_RIGHTALIGN), QEL_SYM(SBS_SIZEBOX), QEL_SYM(SBS_SIZEGRIP),
    QEL_SYM(UDS_WRAP), QEL_SYM(UDS_SETBUDDYINT), QEL_SYM(UDS_ALIGNRIGHT), QEL_SYM(UDS_ALIGNLEFT),
    QEL_SYM(UDS_AUTOBUDDY), QEL_SYM(UDS_ARROWKEYS), QEL_SYM(UDS_HORZ), QEL_SYM(UDS_NOTHOUSANDS),
    QEL_SYM(UDS_HOTTRACK),
    QEL_SYM(TBS_AUTOTICKS), QEL_SYM(TBS_VERT), QEL_SYM(TBS_HORZ), QEL_SYM(TBS_TOP), QEL_SYM(TBS_BOTTOM),
    QEL_SYM(TBS_LEFT), QEL_SYM(TBS_RIGHT), QEL_SYM(TBS_BOTH), QEL_SYM(TBS_NOTICKS), QEL_SYM(TBS_ENABLESELRANGE),
    QEL_SYM(TBS_FIXEDLENGTH), QEL_SYM(TBS_NOTHUMB), QEL_SYM(TBS_TOOLTIPS), QEL_SYM(TBS_REVERSED),
    QEL_SYM(PBS_SMOOTH), QEL_SYM(PBS_VERTICAL),
    // The common controls.
    QEL_SYM(LVS_ICON), QEL_SYM(LVS_REPORT), QEL_SYM(LVS_SMALLICON), QEL_SYM(LVS_LIST), QEL_SYM(LVS_SINGLESEL),
    QEL_SYM(LVS_SHOWSELALWAYS), QEL_SYM(LVS_SORTASCENDING), QEL_SYM(LVS_SORTDESCENDING),
    QEL_SYM(LVS_SHAREIMAGELISTS), QEL_SYM(LVS_NOLABELWRAP), QEL_SYM(LVS_AUTOARRANGE), QEL_SYM(LVS_EDITLABELS),
    QEL_SYM(LVS_OWNERDRAWFIXED), QEL_SYM(LVS_ALIGNTOP), QEL_SYM(LVS_ALIGNLEFT), QEL_SYM(LVS_OWNERDATA),
    QEL_SYM(LVS_NOSCROLL), QEL_SYM(LVS_NOCOLUMNHEADER), QEL_SYM(LVS_NOSORTHEADER),
    QEL_SYM(TVS_HASBUTTONS), QEL_SYM(TVS_HASLINES), QEL_SYM(TVS_LINESATROOT), QEL_SYM(TVS_EDITLABELS),
    QEL_SYM(TVS_DISABLEDRAGDROP), QEL_SYM(TVS_SHOWSELALWAYS), QEL_SYM(TVS_RTLREADING), QEL_SYM(TVS_NOTOOLTIPS),
    QEL_SYM(TVS_CHECKBOXES), QEL_SYM(TVS_TRACKSELECT), QEL_SYM(TVS_SINGLEEXPAND), QEL_SYM(TVS_INFOTIP),
    QEL_SYM(TVS_FULLROWSELECT), QEL_SYM(TVS_NOSCROLL), QEL_SYM(TVS_NONEVENHEIGHT), QEL_SYM(TVS_NOHSCROLL),
    QEL_SYM(TCS_SCROLLOPPOSITE), QEL_SYM(TCS_BOTTOM), QEL_SYM(TCS_RIGHT), QEL_SYM(TCS_MULTISELECT),
    QEL_SYM(TCS_FLATBUTTONS), QEL_SYM(TCS_FORCEICONLEFT), QEL_SYM(TCS_FORCELABELLEFT), QEL_SYM(TCS_HOTTRACK),
    QEL_SYM(TCS_VERTICAL), QEL_SYM(TCS_TABS), QEL_SYM(TCS_BUTTONS), QEL_SYM(TCS_SINGLELINE),
    QEL_SYM(TCS_MULTILINE), QEL_SYM(TCS_RIGHTJUSTIFY), QEL_SYM(TCS_FIXEDWIDTH), QEL_SYM(TCS_RAGGEDRIGHT),
    QEL_SYM(TCS_FOCUSONBUTTONDOWN), QEL_SYM(TCS_OWNERDRAWFIXED), QEL_SYM(TCS_TOOLTIPS), QEL_SYM(TCS_FOCUSNEVER),
    QEL_SYM(DTS_UPDOWN), QEL_SYM(DTS_SHOWNONE), QEL_SYM(DTS_SHORTDATEFORMAT), QEL_SYM(DTS_LONGDATEFORMAT),
    QEL_SYM(DTS_SHORTDATECENTURYFORMAT), QEL_SYM(DTS_TIMEFORMAT), QEL_SYM(DTS_APPCANPARSE),
    QEL_SYM(DTS_RIGHTALIGN),
    // Control ids.
    {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5}, {"IDYES", 6},
    {"IDNO", 7}, {"IDCLOSE", 8}, {"IDHELP", 9}, {"IDC_STATIC", 0xFFFF},
};
#undef QEL_SYM

bool Lookup(const std::string& name, uint32_t* v) {
  for (const Symbol& s : kSymbols)
    if (name == s.name) {
      *v = s.value;
      return true;
    }
  return false;
}

bool Number(const std::string& t, long long* v) {
  if (t.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long n = (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) ? std::strtoll(t.c_str() + 2, &end, 16)
                                                                                : std::strtoll(t.c_str(), &end, 10);
  if (errno || !end || *end) return false;
  *v = n;
  return true;
}

// A style: names and numbers joined by "|"; "~NAME" takes bits away (also from the defaults).
uint32_t Style(const std::string& expr, uint32_t base, const std::string& where) {
  uint32_t add = 0, remove = 0;
  size_t p = 0;
  while (p <= expr.size()) {
    size_t q = expr.find('|', p);
    if (q == std::string::npos) q = expr.size();
    std::string item = expr.substr(p, q - p);
    bool neg = !item.empty() && item[0] == '~';
    if (neg) item.erase(0, 1);
    uint32_t v = 0;
    long long n = 0;
    if (Lookup(item, &v)) {
    } else if (Number(item, &n) && n >= 0 && n <= 0xFFFFFFFFll) {
      v = static_cast<uint32_t>(n);
    } else {
      Fail(where, "unknown style \"" + item + "\"");
    }
    (neg ? remove : add) |= v;
    p = q + 1;
  }
  return ((base | add) & ~remove);
}

// Words of a line; "..." is one word (escapes \" \\ \n \t \r), marked by a leading quote.
std::vector<std::string> Words(const std::string& line, const std::string& where) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      std::string w = "\"";
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          if (i >= line.size()) Fail(where, "a lone backslash at the end");
          char e = line[i++];
          switch (e) {
            case 'n': w += '\n'; break;
            case 't': w += '\t'; break;
            case 'r': w += '\r'; break;
            case '\\': w += '\\'; break;
            case '"': w += '"'; break;
            default: Fail(where, std::string("unknown escape \\") + e);
          }
          continue;
        }
        w += c;
      }
      if (!closed) Fail(where, "a text without its closing quote");
      out.push_back(w);
      continue;
    }
    size_t j = line.find_first_of(" \t", i);
    if (j == std::string::npos) j = line.size();
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string Quoted(const std::vector<std::string>& w, size_t i, const std::string& where) {
  if (i >= w.size() || w[i].empty() || w[i][0] != '"') Fail(where, "expected a text in quotes");
  return w[i].substr(1);
}

int Coord(const std::vector<std::string>& w, size_t i, const std::string& where) {
  long long n = 0;
  if (i >= w.size() || !Number(w[i], &n) || n < -32768 || n > 32767) Fail(where, "expected a number in dialog units");
  return static_cast<int>(n);
}

// UTF-8 to UTF-16, refusing what code page 950 cannot show.
std::u16string Wide(const std::string& utf8, const std::string& where) {
  std::string big5;
  if (!ToBig5(utf8, big5)) Fail(where, "the text is not UTF-8 or has no code page 950 form");
  iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
  if (cd == (iconv_t)-1) Fail("iconv", "no converter from UTF-8 to UTF-16");
  std::string out(utf8.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* o = out.data();
  size_t oLeft = out.size();
  size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
  iconv_close(cd);
  if (r == (size_t)-1) Fail(where, "the text is not UTF-8");
  out.resize(out.size() - oLeft);
  std::u16string w;
  for (size_t k = 0; k + 1 < out.size(); k += 2)
    w.push_back(static_cast<char16_t>(static_cast<unsigned char>(out[k]) | (static_cast<unsigned char>(out[k + 1]) << 8)));
  return w;
}

class Writer {
public:
  void Word(uint32_t v) {
    m_b.push_back(static_cast<char>(v & 0xFF));
    m_b.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  void Dword(uint32_t v) {
    Word(v & 0xFFFF);
    Word(v >> 16);
  }
  void Text(const std::u16string& t) {
    for (char16_t c : t) Word(c);
    Word(0);
  }
  void Ordinal(uint32_t n) {
    Word(0xFFFF);
    Word(n);
  }
  void Align(size_t a) {
    while (m_b.size() % a) m_b.push_back('\0');
  }
  std::string& Bytes() { return m_b; }

private:
  std::string m_b;
};

struct ControlKind {
  const char* kind;
  const char* cls;
  uint32_t style;
};
// Kinds with their class and default styles; any other kind is taken as a window class name.
const ControlKind kKinds[] = {
    {"pushbutton", "Button", BS_PUSHBUTTON | WS_TABSTOP},
    {"defpushbutton", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"checkbox", "Button", BS_AUTOCHECKBOX | WS_TABSTOP},
    {"radiobutton", "Button", BS_AUTORADIOBUTTON},
    {"groupbox", "Button", BS_GROUPBOX},
    {"ltext", "Static", SS_LEFT | WS_GROUP},
    {"ctext", "Static", SS_CENTER | WS_GROUP},
    {"rtext", "Static", SS_RIGHT | WS_GROUP},
    {"bitmap", "Static", SS_BITMAP},
    {"icon", "Static", SS_ICON},
    {"edittext", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"combobox", "ComboBox", WS_TABSTOP},
    {"listbox", "ListBox", LBS_NOTIFY | WS_BORDER | WS_TABSTOP},
    {"scrollbar", "ScrollBar", 0},
};

int AtomOf(const std::string& cls) {
  static const char* kAtoms[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
  for (int i = 0; i < 6; ++i)
    if (Upper(cls) == Upper(kAtoms[i])) return 0x80 + i;
  return 0;
}

struct DlgControl {
  uint32_t style, exStyle;
  int x, y, cx, cy;
  uint32_t id;
  std::string cls;
  std::string text;   // UTF-8; "#n" for an ordinal picture
  bool ordinalText;
  std::string where;
};

uint32_t ControlId(const std::string& t, const std::string& where) {
  uint32_t v = 0;
  long long n = 0;
  if (Lookup(t, &v) && (t.rfind("ID", 0) == 0)) return v;
  if (!Number(t, &n) || n < -1 || n > 0xFFFF) Fail(where, "a control id is a number of 0..65535, -1 or IDOK, IDCANCEL, ...");
  return n < 0 ? 0xFFFF : static_cast<uint32_t>(n);
}

void ReadDialog(const fs::path& path, std::vector<Resource>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path.string(), "cannot be read");
  Resource r;
  r.typeId = kRtDialog;
  bool haveId = false;
  std::string caption, face, menu, cls;
  int points = 0;
  int rect[4] = {0, 0, 0, 0};
  bool haveRect = false;
  uint32_t style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  uint32_t exStyle = 0;
  std::vector<DlgControl> controls;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string where = path.string() + ":" + std::to_string(number);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::vector<std::string> w = Words(line, where);
    const std::string key = w[0];
    if (!haveId && key != "dialog") Fail(where, "a dialog file starts with \"dialog <id>\"");
    if (key == "dialog") {
      if (haveId) Fail(where, "one dialog a file");
      if (w.size() != 2) Fail(where, "expected \"dialog <id>\"");
      if (!ParseId(w[1], r.id) || r.id == 0) {
        for (char c : w[1]) {
          bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
          if (!ok) Fail(where, "a dialog id is a number of 1..65535 or a name of letters, digits and _");
        }
        r.name = Upper(w[1]);
      }
      haveId = true;
    } else if (key == "caption") {
      caption = Quoted(w, 1, where);
      Wide(caption, where);
    } else if (key == "font") {
      if (w.size() != 3) Fail(where, "expected \"font <points> \\\"<face>\\\"\"");
      points = Coord(w, 1, where);
      face = Quoted(w, 2, where);
      Wide(face, where);
    } else if (key == "rect") {
      if (w.size() != 5) Fail(where, "expected \"rect <x> <y> <cx> <cy>\"");
      for (int k = 0; k < 4; ++k) rect[k] = Coord(w, static_cast<size_t>(k + 1), where);
      haveRect = true;
    } else if (key == "style") {
      if (w.size() != 2) Fail(where, "expected \"style <style>\"");
      style = Style(w[1], 0, where);
    } else if (key == "exstyle") {
      if (w.size() != 2) Fail(where, "expected \"exstyle <style>\"");
      exStyle = Style(w[1], 0, where);
    } else if (key == "class") {
      cls = Quoted(w, 1, where);
    } else if (key == "menu") {
      if (w.size() != 2) Fail(where, "expected \"menu <id>\"");
      menu = w[1];
    } else if (key == "control") {
      // control <id> <kind> "<text>" <x> <y> <cx> <cy> [<style> [<exstyle>]]
      if (w.size() < 8 || w.size() > 10) Fail(where, "expected \"control <id> <kind> \\\"<text>\\\" <x> <y> <cx> <cy> [<style> [<exstyle>]]\"");
      DlgControl c;
      c.where = where;
      c.id = ControlId(w[1], where);
      std::string kind = w[2];
      c.cls = kind;
      uint32_t base = WS_CHILD | WS_VISIBLE;
      for (const ControlKind& k : kKinds)
        if (Upper(kind) == Upper(k.kind)) {
          c.cls = k.cls;
          base |= k.style;
        }
      c.text = Quoted(w, 3, where);
      c.x = Coord(w, 4, where);
      c.y = Coord(w, 5, where);
      c.cx = Coord(w, 6, where);
      c.cy = Coord(w, 7, where);
      c.style = w.size() > 8 ? Style(w[8], base, where) : base;
      c.exStyle = w.size() > 9 ? Style(w[9], 0, where) : 0;
      bool picture = Upper(c.cls) == "STATIC" && ((c.style & SS_TYPEMASK) == SS_BITMAP || (c.style & SS_TYPEMASK) == SS_ICON);
      c.ordinalText = picture && c.text.size() > 1 && c.text[0] == '#';
      if (c.ordinalText) {
        long long n = 0;
        if (!Number(c.text.substr(1), &n) || n < 0 || n > 0xFFFF) Fail(where, "a picture is \"#<number>\" or a name");
      } else {
        Wide(c.text, where);
      }
      controls.push_back(std::move(c));
    } else {
      Fail(where, "unknown line \"" + key + "\"");
    }
  }
  if (!haveId) Fail(path.string(), "no dialog in the file");
  if (!haveRect) Fail(path.string(), "the dialog has no rect");
  if (controls.size() > 0xFFFF) Fail(path.string(), "too many controls");
  if (!face.empty()) style |= DS_SETFONT;
  else style &= ~DS_SETFONT;

  Writer b;
  b.Dword(style);
  b.Dword(exStyle);
  b.Word(static_cast<uint32_t>(controls.size()));
  for (int v : rect) b.Word(static_cast<uint32_t>(static_cast<uint16_t>(v)));
  std::string where = path.string();
  if (menu.empty()) {
    b.Word(0);
  } else {
    long long n = 0;
    if (Number(menu, &n) && n > 0 && n <= 0xFFFF) b.Ordinal(static_cast<uint32_t>(n));
    else b.Text(Wide(menu, where));
  }
  if (cls.empty()) b.Word(0);
  else b.Text(Wide(cls, where));
  b.Text(Wide(caption, where));
  if (style & DS_SETFONT) {
    b.Word(static_cast<uint32_t>(points));
    b.Text(Wide(face, where));
  }
  for (const DlgControl& c : controls) {
    b.Align(4);
    b.Dword(c.style);
    b.Dword(c.exStyle);
    b.Word(static_cast<uint32_t>(static_cast<uint16_t>(c.x)));
    b.Word(static_cast<uint32_t>(static_cast<uint16_t>(c.y)));
    b.Word(static_cast<uint32_t>(static_cast<uint16_t>(c.cx)));
    b.Word(static_cast<uint32_t>(static_cast<uint16_t>(c.cy)));
    b.Word(c.id);
    if (int atom = AtomOf(c.cls)) b.Ordinal(static_cast<uint32_t>(atom));
    else b.Text(Wide(c.cls, c.where));
    if (c.ordinalText) {
      long long n = 0;
      Number(c.text.substr(1), &n);
      b.Ordinal(static_cast<uint32_t>(n));
    } else {
      b.Text(Wide(c.text, c.where));
    }
    b.Word(0);  // no creation data
  }
  r.bytes = b.Bytes();
  r.origin = path.string();
  out.push_back(std::move(r));
}

void ReadDialogs(const std::string& dir, std::vector<Resource>& out) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && Upper(e.path().extension().string()) == ".DLG") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& p : files) ReadDialog(p, out);
}

}  // namespace dlg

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
  std::string strings, images, dialogs, menus, toolbars, out;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) Fail("arguments", "missing value after " + a);
    if (a == "--strings") strings = argv[++i];
    else if (a == "--images") images = argv[++i];
    else if (a == "--dialogs") dialogs = argv[++i];
    else if (a == "--menus") menus = argv[++i];
    else if (a == "--toolbars") toolbars = argv[++i];
    else if (a == "--out") out = argv[++i];
    else Fail("arguments", "unknown " + a);
  }
  if (strings.empty() || out.empty()) {
    std::cerr << "usage: qelrc --strings FILE [--images DIR] [--dialogs DIR] [--menus DIR] [--toolbars DIR] "
                 "--out FILE.cpp\n";
    return 2;
  }
  std::vector<Resource> res;
  ReadStrings(strings, res);
  if (!images.empty() && fs::is_directory(images)) ReadImages(images, res);
  if (!dialogs.empty() && fs::is_directory(dialogs)) dlg::ReadDialogs(dialogs, res);
  if (!menus.empty() && fs::is_directory(menus)) ReadMenus(menus, res);
  if (!toolbars.empty() && fs::is_directory(toolbars)) ReadToolbars(toolbars, res);
  Write(out, res);
  return 0;
}
