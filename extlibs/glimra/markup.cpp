// CMarkup on pugixml: the document is parsed byte for byte and its texts are handed out GB-coded,
// converted from UTF-8 when the document is UTF-8 (by its declaration, BOM or bytes).
#include "extlibs/glimra/markup.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "extlibs/umbrel/ospath.h"
#include "platform/sys/codepage.h"

struct CMarkup::Impl {
  pugi::xml_document doc;
  bool wellFormed = true;
  bool utf8 = false;
  pugi::xml_node parent;  // the node whose children the main position walks
  pugi::xml_node main;
  pugi::xml_node child;

  void Reset() {
    parent = doc;
    main = pugi::xml_node();
    child = pugi::xml_node();
  }

  CString Out(const char* text) const {
    if (!text || !*text) return CString();
    if (!utf8) return CString(text);
    return CString(QelFromUtf8(text, CP_GB));
  }
};

namespace {

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || (n > 1 && c < 0xC2 && n == 2) || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// The encoding named by the XML declaration, lower-cased; empty when none is named.
std::string DeclaredEncoding(std::string_view s) {
  if (s.compare(0, 5, "<?xml") != 0) return std::string();
  size_t end = s.find("?>");
  std::string_view decl = s.substr(0, end == std::string_view::npos ? s.size() : end);
  size_t pos = decl.find("encoding");
  if (pos == std::string_view::npos) return std::string();
  pos = decl.find_first_of("\"'", pos);
  if (pos == std::string_view::npos) return std::string();
  char quote = decl[pos];
  size_t close = decl.find(quote, pos + 1);
  if (close == std::string_view::npos) return std::string();
  std::string enc(decl.substr(pos + 1, close - pos - 1));
  for (char& c : enc) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return enc;
}

bool Matches(const pugi::xml_node& n, const char* name) {
  return n.type() == pugi::node_element && (!name || !*name || std::strcmp(n.name(), name) == 0);
}

pugi::xml_node NextElement(pugi::xml_node from, const char* name) {
  for (; from; from = from.next_sibling())
    if (Matches(from, name)) return from;
  return pugi::xml_node();
}

}  // namespace

CMarkup::CMarkup() : m(std::make_unique<Impl>()) { m->Reset(); }

CMarkup::~CMarkup() = default;

bool CMarkup::SetDoc(const char* text) {
  m->doc.reset();
  m->Reset();
  m->utf8 = false;
  m->wellFormed = true;
  if (!text || !*text) return true;
  std::string_view s(text);
  pugi::xml_encoding encoding = pugi::encoding_utf8;
  if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    m->utf8 = true;
  } else {
    std::string declared = DeclaredEncoding(s);
    if (declared.empty())
      m->utf8 = ValidUtf8(s);
    else
      m->utf8 = declared == "utf-8" || declared == "utf8";
  }
  // Byte-transparent parse: GB bytes pass through as they are.
  pugi::xml_parse_result r = m->doc.load_buffer(s.data(), s.size(), pugi::parse_default, encoding);
  m->wellFormed = r.status == pugi::status_ok;
  if (!m->wellFormed) m->doc.reset();
  m->Reset();
  return m->wellFormed;
}

bool CMarkup::Load(const char* path) {
  m->doc.reset();
  m->Reset();
  m->wellFormed = false;
  std::string data;
  if (!UmbrelReadWholeFile(path, data)) return false;
  // UTF-16 files: pugixml converts them to UTF-8.
  if (data.size() >= 2 &&
      ((data[0] == '\xFF' && data[1] == '\xFE') || (data[0] == '\xFE' && data[1] == '\xFF'))) {
    pugi::xml_parse_result r =
        m->doc.load_buffer(data.data(), data.size(), pugi::parse_default, pugi::encoding_auto);
    m->wellFormed = r.status == pugi::status_ok;
    m->utf8 = true;
    if (!m->wellFormed) m->doc.reset();
    m->Reset();
    return m->wellFormed;
  }
  if (data.empty()) return false;  // an empty file holds no document
  return SetDoc(data.c_str()) && m->doc.document_element();
}

bool CMarkup::IsWellFormed() const { return m->wellFormed && m->doc.document_element(); }

void CMarkup::ResetPos() { m->Reset(); }

void CMarkup::ResetChildPos() { m->child = pugi::xml_node(); }

bool CMarkup::FindElem(const char* name) {
  pugi::xml_node from = m->main ? m->main.next_sibling() : m->parent.first_child();
  pugi::xml_node found = NextElement(from, name);
  if (!found) return false;
  m->main = found;
  m->child = pugi::xml_node();
  return true;
}

bool CMarkup::FindChildElem(const char* name) {
  if (!m->main && !FindElem()) return false;
  pugi::xml_node from = m->child ? m->child.next_sibling() : m->main.first_child();
  pugi::xml_node found = NextElement(from, name);
  if (!found) return false;
  m->child = found;
  return true;
}

bool CMarkup::IntoElem() {
  if (!m->child) return false;
  m->parent = m->main;
  m->main = m->child;
  m->child = pugi::xml_node();
  return true;
}

bool CMarkup::OutOfElem() {
  if (m->parent == m->doc || !m->parent) return false;
  m->child = m->main;
  m->main = m->parent;
  m->parent = m->parent.parent();
  return true;
}

CString CMarkup::GetTagName() const { return m->main ? m->Out(m->main.name()) : CString(); }

CString CMarkup::GetChildTagName() const { return m->child ? m->Out(m->child.name()) : CString(); }

CString CMarkup::GetAttrib(const char* name) const {
  if (!m->main || !name) return CString();
  return m->Out(m->main.attribute(name).value());
}

CString CMarkup::GetChildAttrib(const char* name) const {
  if (!m->child || !name) return CString();
  return m->Out(m->child.attribute(name).value());
}

CString CMarkup::GetData() const { return m->main ? m->Out(m->main.child_value()) : CString(); }

CString CMarkup::GetChildData() const {
  return m->child ? m->Out(m->child.child_value()) : CString();
}
