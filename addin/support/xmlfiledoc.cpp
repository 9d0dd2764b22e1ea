// The XML file document: byte-order marks and declarations on load, code pages and script
// conversion, the declaration and encodings on save.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "addin/support/clibverify.h"
#include "addin/support/textutil.h"
#include "addin/support/xmldoc.h"
#include "platform/sys/codepage.h"

namespace {

// Decodes UTF-16 bytes (little-endian unless swapped) into the code page.
std::string FromUtf16Bytes(const unsigned char* p, size_t n, bool bigEndian, unsigned codePage) {
  std::u16string w;
  w.reserve(n / 2);
  // A trailing odd byte is dropped: five bytes give two units. The bytes 4E 2D become 0x4E2D when
  // bigEndian is set and 0x2D4E otherwise.
  for (size_t i = 0; i + 1 < n; i += 2)
    w.push_back(bigEndian ? (char16_t)(p[i] << 8 | p[i + 1]) : (char16_t)(p[i] | p[i + 1] << 8));
  return QelFromUtf16(w, codePage);
}

// Text of code page from into code page to (936, 950, 65000 or 65001); false for other pages.
bool Recode(const std::string& in, unsigned from, unsigned to, std::string* out) {
  auto known = [](unsigned cp) { return cp == 936 || cp == 950 || cp == 65000 || cp == 65001; };
  // This check comes before the equal-page shortcut, so even a copy from a page to itself fails
  // outside the four pages, and *out is then left as it was.
  if (!known(from) || !known(to)) return false;
  *out = from == to ? in : QelFromUtf16(QelToUtf16(in, from), to);
  return true;
}

const char* EncodingName(unsigned cp) {
  switch (cp) {
    case 936: return "GB2312";
    case 950: return "BIG5";
    case 1200: return "UTF-16";
    case 1201: return "unicode";
    case 65000: return "UTF-7";
    case 65001: return "UTF-8";
    default: return "";
  }
}

}  // namespace

CXmlFileDoc::CXmlFileDoc(const char* rootName, unsigned displayCodePage)
    : CXmlDoc(rootName), m_displayCodePage(displayCodePage) {}

// The first bytes choose the decoding. Unicode input is brought into codePage; input in another
// declared page keeps its bytes and codePage is ignored. The old tree is removed first, so a
// failed parse loses the earlier content.
int CXmlFileDoc::Parse(const char* buffer, size_t length, unsigned codePage) {
  std::string rootName = m_rootName;
  RemoveNode(XMLNODE_ALL);
  const unsigned char* b = (const unsigned char*)buffer;
  std::string text;
  unsigned declared = 0;
  float version = 1.0f;
  bool ok = true;
  if (length >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    ok = Recode(std::string(buffer + 3, length - 3), 65001, codePage, &text);
    // The declaration is read from the recoded text, after the three mark bytes are cut off.
    // Marked input must also declare 65001, so a mark without a declaration fails.
    ReadXmlDeclaration(text.data(), text.size(), &declared, &version);
    ok = ok && declared == 65001;
    m_docCodePage = codePage;
  } else if (length >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
    text = FromUtf16Bytes(b + 2, length - 2, b[0] == 0xFE, codePage);
    ReadXmlDeclaration(text.data(), text.size(), &declared, &version);
    // The mark alone settles the byte order, so either UTF-16 page is accepted in the declaration.
    // Input that is nothing but the mark fails.
    ok = length > 2 && (declared == 1200 || declared == 1201);
    m_docCodePage = codePage;
  } else {
    ReadXmlDeclaration(buffer, length, &declared, &version);
    // A declaration that can be read byte by byte is not in UTF-16, so such a claim without a mark
    // is refused.
    if (declared == 1200 || declared == 1201) {
      ok = false;
    } else if (declared == 65000 || declared == 65001) {
      ok = Recode(std::string(buffer, length), declared, codePage, &text);
      m_docCodePage = codePage;
    } else {
      text.assign(buffer, length);
      m_docCodePage = declared;
    }
  }
  // Both fields are set before the outcome is known, so after a failure they describe the rejected
  // input.
  m_fileCodePage = declared;
  m_version = version;
  if (ok) {
    // Script conversion may lengthen nothing: it runs in place over the text's own size.
    text.push_back(0);
    ConvertScript(text.data(), text.size(), m_docCodePage, m_displayCodePage, true);
    // The length is measured again because the conversion works in a buffer that includes the
    // terminator; parsing stops at the first zero byte.
    ok = ParseTree(text.c_str(), std::strlen(text.c_str()));
  }
  if (!ok) {
    // The name held on entry is put back before the reset, whatever the steps above did to
    // m_rootName.
    std::snprintf(m_rootName, sizeof m_rootName, "%s", rootName.c_str());
    ResetToRoot();
    return 0;
  }
  return 1;
}

int CXmlFileDoc::Load(const char* path, unsigned codePage) {
  if (!path) return 0;
  std::FILE* f = std::fopen(QelPathToOs(path).c_str(), "rb");
  if (!f) return 0;
  std::vector<char> bytes;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize((size_t)size);
    // An empty file skips the read and still reaches Parse, with length 0.
    ok = size == 0 || std::fread(bytes.data(), 1, (size_t)size, f) == (size_t)size;
  }
  std::fclose(f);
  if (!ok) return 0;
  return Parse(bytes.data(), bytes.size(), codePage);
}

// Even a measuring call changes the tree: the declaration node is created or updated and stays
// there. sourceCodePage must be the page of the text in the tree, as m_docCodePage is not
// consulted.
int CXmlFileDoc::Serialize(char* buffer, size_t size, size_t* outLength, unsigned sourceCodePage,
                           unsigned targetCodePage) {
  if (outLength) *outLength = 0;
  XMLNODE decl = FindOrCreatePath("xml", kXmlPI, kXmlFirst);
  if (decl) {
    char version[32];
    std::snprintf(version, sizeof version, "%.1f", m_version);
    SetAttribute(decl, "version", version);
    SetAttribute(decl, "encoding", EncodingName(targetCodePage));
  }
  std::string text;
  WriteAll(&text);
  if (!text.empty()) {
    text.push_back(0);
    ConvertScript(text.data(), text.size(), sourceCodePage, m_displayCodePage, false);
    text.resize(std::strlen(text.c_str()));
  }
  std::string bytes;
  if (targetCodePage == 1200 || targetCodePage == 1201) {
    std::u16string w = QelToUtf16(text, sourceCodePage);
    bool big = targetCodePage == 1201;
    bytes.push_back(big ? '\xFE' : '\xFF');
    bytes.push_back(big ? '\xFF' : '\xFE');
    // U+4E2D is written as 2D 4E for page 1200 and as 4E 2D for 1201, matching the mark written
    // before it.
    for (char16_t c : w) {
      char lo = (char)(c & 0xFF), hi = (char)(c >> 8);
      bytes.push_back(big ? hi : lo);
      bytes.push_back(big ? lo : hi);
    }
  } else if (targetCodePage == 65000 || targetCodePage == 65001) {
    if (!Recode(text, sourceCodePage, targetCodePage, &bytes)) return 0;
  } else {
    bytes = text;
  }
  // The length is reported before the size check, so a caller whose buffer is too small gets 0
  // together with the size needed.
  if (outLength) *outLength = bytes.size();
  if (buffer) {
    if (size < bytes.size()) return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
  }
  return 1;
}

int CXmlFileDoc::Save(const char* path, unsigned sourceCodePage, unsigned targetCodePage) {
  if (!path) return 0;
  size_t n = 0;
  // The first pass only measures, and the second fills a buffer of exactly that size.
  if (!Serialize(nullptr, 0, &n, sourceCodePage, targetCodePage)) return 0;
  std::vector<char> bytes(n);
  if (!Serialize(bytes.data(), bytes.size(), &n, sourceCodePage, targetCodePage)) return 0;
  // Written beside the file and renamed over it, so a failed write leaves the old file whole.
  std::string target = QelPathToOs(path);
  std::string temp = target + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return 0;
  bool ok = n == 0 || std::fwrite(bytes.data(), 1, n, f) == n;
  // fclose stands first so that the file is closed even after a short write; its result counts
  // because buffered data may fail only when flushed.
  ok = std::fclose(f) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok ? 1 : 0;
}
