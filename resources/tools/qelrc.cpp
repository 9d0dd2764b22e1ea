// qelrc: compiles the resources of resources/ (string table, images) into the C++ source of a
// resource library: one byte array and the directory that platform/sys/resource.h reads.
//
//   qelrc --strings FILE [--images DIR] --out FILE.cpp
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
  std::string strings, images, out;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) Fail("arguments", "missing value after " + a);
    if (a == "--strings") strings = argv[++i];
    else if (a == "--images") images = argv[++i];
    else if (a == "--out") out = argv[++i];
    else Fail("arguments", "unknown " + a);
  }
  if (strings.empty() || out.empty()) {
    std::cerr << "usage: qelrc --strings FILE [--images DIR] --out FILE.cpp\n";
    return 2;
  }
  std::vector<Resource> res;
  ReadStrings(strings, res);
  if (!images.empty() && fs::is_directory(images)) ReadImages(images, res);
  Write(out, res);
  return 0;
}
