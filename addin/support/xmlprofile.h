// The profile layer over XML documents: sections are elements, keys are attributes, one code
// path that reads or stores by the direction its context was made with, with optional defaults.
#pragma once

#include "addin/support/xmldoc.h"

constexpr int kProfileDefaultText = 1;     // a value equal to its default is written "[default]"
constexpr int kProfileDefaultRemove = 2;   // such a value's attribute is removed

class CXmlSection;

class CXmlProfile {
 public:
  CXmlProfile(CXmlDoc* doc, bool loading, int flags);
  bool IsLoading() const { return m_loading; }
  int Flags() const { return m_flags; }
  bool DefaultHandling() const { return (m_flags & 3) != 0; }
  CXmlDoc* Doc() const { return m_doc; }
  int SetDefaults(CXmlDoc* defaults, const char* sectionName);
  CXmlSection GetRoot();

  CXmlDoc* DefaultDoc() const { return m_defaultDoc; }

 private:
  bool m_loading;
  int m_flags;
  CXmlDoc* m_doc;
  XMLNODE m_root;
  CXmlDoc* m_defaultDoc = nullptr;
  XMLNODE m_defaultSection = nullptr;
};

class CXmlSectionEnum;

class CXmlSection {
 public:
  CXmlSection() = default;
  CXmlSection(CXmlProfile* px, XMLNODE node, XMLNODE defaultNode)
      : m_pPX(px), m_node(node), m_default(defaultNode) {}
  bool IsValid() const { return m_node != nullptr; }
  XMLNODE Node() const { return m_node; }

  CXmlSection GetChild(const char* name, int flags = 2) const;
  CXmlSectionEnum GetChildren(const char* pattern, int count) const;

  int ReadString(const char* key, char* buffer, int size, const char* def = nullptr) const;
  int ReadInt(const char* key, int* out, int def) const;
  int ReadIntF(int number, int* out, int def) const;
  int ReadStringF(int number, char* buffer, int size, const char* def = nullptr) const;
  int ReadIntVal(const char* section, const char* key, int* out, int def) const;
  int ReadStringVal(const char* section, const char* key, char* buffer, int size,
                    const char* def = nullptr) const;
  void WriteString(const char* key, const char* text) const;
  void WriteInt(const char* key, int value) const;
  int WriteDefault(const char* key) const;
  const char* GetDefaultString(const char* key, const char* fallback) const;
  int GetDefaultInt(const char* key, int def) const;
  // Reads into *value when loading; stores *value (or its default marker) when storing.
  int ExchangeInt(const char* key, int* value, int def) const;

 private:
  bool CheckContext() const;
  CXmlProfile* m_pPX = nullptr;
  XMLNODE m_node = nullptr;
  XMLNODE m_default = nullptr;
};

class CXmlSectionEnum {
 public:
  CXmlSectionEnum(CXmlProfile* px, XMLNODE parent, const char* pattern, int count);
  int GetCount() const { return m_count; }
  XMLNODE GetFirst() const;
  // The section of the cursor's element; the cursor moves to the next match (or null).
  CXmlSection GetNext(XMLNODE* cursor) const;

 private:
  bool Matches(XMLNODE node) const;
  XMLNODE NextMatch(XMLNODE from) const;
  CXmlProfile* m_pPX;
  XMLNODE m_parent;
  char m_pattern[260];
  bool m_bLikeCompare;
  int m_count = 0;
};
