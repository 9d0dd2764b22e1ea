// The profile layer: sections, keys, defaults and lists over the node operations of CXmlDoc.
#include "addin/support/xmlprofile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "addin/support/clibverify.h"
#include "addin/support/textutil.h"

namespace {

// ASCII letters compared without case; other bytes (GB halves) as they are.
bool SameNoCase(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

bool IsDefaultMarker(const char* v) { return v && SameNoCase(v, "[default]"); }

void CopyBounded(const char* text, char* buffer, int size) {
  if (!buffer || size <= 0) return;
  size_t n = text ? std::strlen(text) : 0;
  if (n > (size_t)size - 1) n = (size_t)size - 1;
  if (n) std::memcpy(buffer, text, n);
  buffer[n] = 0;
}

}  // namespace

CXmlProfile::CXmlProfile(CXmlDoc* doc, bool loading, int flags)
    : m_loading(loading), m_flags(flags), m_doc(doc) {
  m_root = doc ? doc->GetRoot() : nullptr;
}

int CXmlProfile::SetDefaults(CXmlDoc* defaults, const char* sectionName) {
  m_defaultDoc = defaults;
  XMLNODE root = defaults ? defaults->GetRoot() : nullptr;
  m_defaultSection = root ? defaults->FindChild(root, sectionName) : nullptr;
  return 1;
}

CXmlSection CXmlProfile::GetRoot() { return CXmlSection(this, m_root, m_defaultSection); }

bool CXmlSection::CheckContext() const { return CLIBVERIFY_TEXT(m_pPX != nullptr, "m_pPX!=NULL"); }

CXmlSection CXmlSection::GetChild(const char* name, int flags) const {
  if (!CheckContext()) return CXmlSection();
  CXmlDoc* defDoc = m_pPX->DefaultDoc();
  XMLNODE def = m_default && defDoc ? defDoc->FindChild(m_default, name) : nullptr;
  if (!m_node) return CXmlSection(m_pPX, nullptr, def);
  CXmlDoc* doc = m_pPX->Doc();
  XMLNODE node = (!m_pPX->IsLoading() || (flags & 1)) ? doc->AddChild(m_node, name, kXmlElem, flags)
                                                      : doc->FindChild(m_node, name);
  return CXmlSection(m_pPX, node, def);
}

CXmlSectionEnum CXmlSection::GetChildren(const char* pattern, int count) const {
  CheckContext();
  return CXmlSectionEnum(m_pPX, m_node, pattern, count);
}

const char* CXmlSection::GetDefaultString(const char* key, const char* fallback) const {
  if (!CheckContext()) return fallback;
  CXmlDoc* defDoc = m_pPX->DefaultDoc();
  const char* v = m_default && defDoc ? defDoc->GetAttribute(m_default, key) : nullptr;
  return v ? v : fallback;
}

int CXmlSection::GetDefaultInt(const char* key, int def) const {
  const char* v = GetDefaultString(key, nullptr);
  return v ? std::atoi(v) : def;
}

int CXmlSection::ReadString(const char* key, char* buffer, int size, const char* def) const {
  if (!CheckContext()) return 0;
  bool handling = m_pPX->DefaultHandling();
  const char* v = m_node ? m_pPX->Doc()->GetAttribute(m_node, key) : nullptr;
  if (!v || (handling && IsDefaultMarker(v))) v = GetDefaultString(key, nullptr);
  if (!v || (handling && IsDefaultMarker(v))) {
    CopyBounded(def ? def : "", buffer, size);
    return 0;
  }
  CopyBounded(v, buffer, size);
  return 1;
}

int CXmlSection::ReadInt(const char* key, int* out, int def) const {
  char buffer[260];
  if (!ReadString(key, buffer, sizeof buffer, nullptr)) {
    if (out) *out = def;
    return 0;
  }
  if (out) *out = std::atoi(buffer);
  return 1;
}

int CXmlSection::ReadIntF(int number, int* out, int def) const {
  char key[32];
  std::snprintf(key, sizeof key, "F%d", number);
  return ReadInt(key, out, def);
}

int CXmlSection::ReadStringF(int number, char* buffer, int size, const char* def) const {
  char key[32];
  std::snprintf(key, sizeof key, "F%d", number);
  return ReadString(key, buffer, size, def);
}

int CXmlSection::ReadIntVal(const char* section, const char* key, int* out, int def) const {
  return GetChild(section, 2).GetChild(key, 2).ReadInt("Val", out, def);
}

int CXmlSection::ReadStringVal(const char* section, const char* key, char* buffer, int size,
                               const char* def) const {
  return GetChild(section, 2).GetChild(key, 2).ReadString("Val", buffer, size, def);
}

void CXmlSection::WriteString(const char* key, const char* text) const {
  if (!CheckContext() || !m_node) return;
  m_pPX->Doc()->SetAttribute(m_node, key, text ? text : "");
}

void CXmlSection::WriteInt(const char* key, int value) const {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  WriteString(key, text);
}

int CXmlSection::WriteDefault(const char* key) const {
  if (!CheckContext()) return 0;
  if (m_pPX->Flags() & kProfileDefaultText) {
    WriteString(key, "[default]");
    return 1;
  }
  if (m_pPX->Flags() & kProfileDefaultRemove) {
    if (m_node) m_pPX->Doc()->RemoveAttribute(m_node, key);
    return 1;
  }
  return 0;
}

int CXmlSection::ExchangeInt(const char* key, int* value, int def) const {
  if (!CheckContext() || !value) return 0;
  if (m_pPX->IsLoading()) return ReadInt(key, value, def);
  int d = GetDefaultInt(key, def);
  if (m_pPX->DefaultHandling() && *value == d) return WriteDefault(key);
  WriteInt(key, *value);
  return 1;
}

CXmlSectionEnum::CXmlSectionEnum(CXmlProfile* px, XMLNODE parent, const char* pattern, int count)
    : m_pPX(px), m_parent(parent) {
  std::snprintf(m_pattern, sizeof m_pattern, "%s", pattern ? pattern : "");
  m_bLikeCompare = std::strpbrk(m_pattern, "*?") != nullptr;
  if (!CLIBVERIFY_TEXT(m_pPX != nullptr, "m_pPX!=NULL")) return;
  if (!m_pPX->IsLoading() && m_bLikeCompare) {
    // A wildcard names no children to write.
    CLIBVERIFY_TEXT(false, "m_pPX->IsLoading()||!m_bLikeCompare");
    return;
  }
  if (!m_parent) return;
  CXmlDoc* doc = m_pPX->Doc();
  if (!m_pPX->IsLoading() && count >= 0) {
    doc->RemoveChildren(m_parent, m_pattern);
    for (int i = 0; i < count; ++i) doc->AddChild(m_parent, m_pattern, kXmlElem, kXmlAlwaysNew | 2);
  }
  for (XMLNODE c = doc->GetFirstChild(m_parent); c; c = doc->GetNextSibling(c))
    if (m_pattern[0] == 0 || Matches(c)) ++m_count;
}

bool CXmlSectionEnum::Matches(XMLNODE node) const {
  CXmlDoc* doc = m_pPX->Doc();
  int type = doc->GetNodeType(node);
  if (type == kXmlComment || type == kXmlCData) return false;
  const char* name = doc->GetNodeName(node);
  return m_bLikeCompare ? WildcardMatch(name, m_pattern) == 1 : SameNoCase(name, m_pattern);
}

XMLNODE CXmlSectionEnum::NextMatch(XMLNODE from) const {
  CXmlDoc* doc = m_pPX->Doc();
  for (XMLNODE c = from; c; c = doc->GetNextSibling(c))
    if (Matches(c)) return c;
  return nullptr;
}

XMLNODE CXmlSectionEnum::GetFirst() const {
  if (!m_pPX || !m_parent) return nullptr;
  return NextMatch(m_pPX->Doc()->GetFirstChild(m_parent));
}

CXmlSection CXmlSectionEnum::GetNext(XMLNODE* cursor) const {
  if (!m_pPX || !cursor || !*cursor) return CXmlSection();
  XMLNODE node = *cursor;
  *cursor = NextMatch(m_pPX->Doc()->GetNextSibling(node));
  return CXmlSection(m_pPX, node, nullptr);
}
