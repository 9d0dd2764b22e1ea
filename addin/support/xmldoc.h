// The support library's XML engine: a document kept as a tree of nodes drawn from block heaps,
// parsed from text and written back in one fixed layout (CXmlDoc, CXmlFileDoc).
#pragma once

#include <cstddef>
#include <string>

#include "extlibs/jelk/addinapi.h"

namespace ivrana { class CBlockHeap; }

// Node types.
constexpr int kXmlPI = 0;          // processing instruction
constexpr int kXmlEmptyElem = 1;   // element written as an empty-element tag
constexpr int kXmlElem = 2;        // element with content, or made by the program
constexpr int kXmlText = 3;
constexpr int kXmlOpenElem = 4;    // start tag still being parsed
constexpr int kXmlComment = 5;
constexpr int kXmlCData = 6;

// AddChild and FindOrCreatePath flags.
constexpr int kXmlFirst = 4;       // insert as first child
constexpr int kXmlAlwaysNew = 8;   // always create a new child
constexpr int kXmlClearFound = 0x10;

#define XMLNODE_ALL ((XMLNODE)(intptr_t)-1)

struct XmlStr {
  char* m_pStr;
  int m_small;   // 1: a 16-byte block of the small-string heap
};
struct XmlAttrib {
  XmlAttrib* next;
  XmlStr name;
  XmlStr value;
};
struct XmlNode {
  XmlNode* parent;
  XmlNode* next;
  XmlNode* child;
  XmlStr name;
  XmlAttrib* attr;
  int type;
};

class CXmlDoc {
 public:
  explicit CXmlDoc(const char* rootName = nullptr);
  CXmlDoc(const CXmlDoc&) = delete;
  CXmlDoc& operator=(const CXmlDoc&) = delete;

  // The interface table, in order (the profile adapter relies on it). A null node is the top level.
  virtual ~CXmlDoc();
  virtual int GetNodeType(XMLNODE node);
  virtual const char* GetNodeName(XMLNODE node);
  virtual const char* GetNodeText(XMLNODE node);
  virtual XMLNODE GetParent(XMLNODE node);
  virtual XMLNODE GetFirstChild(XMLNODE node);
  virtual XMLNODE GetNextSibling(XMLNODE node);
  virtual XMLNODE FindChild(XMLNODE parent, const char* name);
  virtual XMLNODE InsertNode(XMLNODE parent, XMLNODE after, const char* text, int length,
                             int type);
  virtual XMLNODE AddChild(XMLNODE parent, const char* name, int type, int flags);
  virtual XMLNODE FindOrCreatePath(const char* path, int type, int flags);
  virtual XMLNODE FindPath(const char* path);
  virtual int RemoveChildrenWhere(XMLNODE parent, const char* name, const char* attribName,
                                  const char* attribValue);
  virtual int RemoveChildren(XMLNODE parent, const char* name);
  virtual int RemoveNode(XMLNODE node);
  virtual int SetNodeText(XMLNODE node, const char* text);
  virtual int SetNodeType(XMLNODE node, int type);
  virtual const char* GetAttribName(XMLATTR attrib);
  virtual const char* GetAttribute(XMLNODE node, const char* name);
  virtual const char* GetAttribValue(XMLATTR attrib);
  virtual XMLATTR GetFirstAttrib(XMLNODE node);
  virtual XMLATTR GetNextAttrib(XMLATTR attrib);
  virtual XMLATTR FindAttrib(XMLNODE node, const char* name);
  virtual XMLATTR NewAttrib(XMLNODE node, XMLATTR after);
  virtual XMLATTR ClearAttribute(XMLNODE node, const char* name);
  virtual int SetAttribute(XMLNODE node, const char* name, const char* value);
  virtual int SetAttrib(XMLATTR attrib, const char* name, const char* value);
  virtual int RemoveAttribute(XMLNODE node, const char* name);
  virtual int RemoveAllAttribs(XMLNODE node);
  virtual int UnwrapNode(XMLNODE node);
  virtual int SetNodeName(XMLNODE node, const char* name);
  virtual int SetAttribName(XMLATTR attrib, const char* name);
  virtual int SetAttribValue(XMLATTR attrib, const char* value);

  const char* GetRootName() const { return m_rootName; }
  // The root element (the top-level element named by the root name), or null.
  XMLNODE GetRoot();
  bool UsesSharedHeaps() const { return !m_privateHeaps; }

 protected:
  // The tree parser over a terminated text; false on a syntax error.
  bool ParseTree(const char* text, size_t length);
  // Writes the whole document at depth 0 in the text's own bytes.
  void WriteAll(std::string* out);
  // Empties the document and puts a fresh root element in.
  void ResetToRoot();

  char m_rootName[256];

 private:
  XmlNode* NewNode(const char* text, size_t length, int type);
  void FreeSubtree(XmlNode* node);
  void FreeAttrib(XmlAttrib* a);
  bool SetStr(XmlStr* s, const char* text, size_t length);
  void FreeStr(XmlStr* s);
  XmlNode** ListOf(XmlNode* parent);
  XmlNode* TopElement();
  void Link(XmlNode* parent, XmlNode* after, XmlNode* node);   // after null: first
  void LinkLast(XmlNode* parent, XmlNode* node);
  void Unlink(XmlNode* node);
  void EnsureTopLevel();
  XMLNODE StepPath(const char* path, int type, int flags, bool create);
  void WriteNode(XmlNode* node, int depth, std::string* out);

  ivrana::CBlockHeap* m_heapNodes = nullptr;
  ivrana::CBlockHeap* m_heapAttribs = nullptr;
  ivrana::CBlockHeap* m_heapSmall = nullptr;
  bool m_privateHeaps = false;
  XmlNode* m_first = nullptr;
};

class CXmlFileDoc : public CXmlDoc {
 public:
  CXmlFileDoc(const char* rootName, unsigned displayCodePage);
  // 1 on success; on failure the document is left untouched (no file) or holds a fresh root.
  int Load(const char* path, unsigned codePage);
  int Parse(const char* buffer, size_t length, unsigned codePage);
  int Save(const char* path, unsigned sourceCodePage, unsigned targetCodePage);
  // Null buffer: measures only. Writes the whole document with its declaration.
  int Serialize(char* buffer, size_t size, size_t* outLength, unsigned sourceCodePage,
                unsigned targetCodePage);

  unsigned DocCodePage() const { return m_docCodePage; }
  unsigned DeclaredCodePage() const { return m_fileCodePage; }
  float Version() const { return m_version; }

 private:
  unsigned m_displayCodePage;
  unsigned m_docCodePage = 936;
  unsigned m_fileCodePage = 65001;
  float m_version = 1.0f;
};

// Escapes into a 4096-byte buffer ("&#%d;" for bytes 1..31, & < > and "); returns the text.
const char* XmlEscape(const char* in, char* out, size_t outSize);
// Unescapes length bytes into a bounded buffer; returns the bytes written.
size_t XmlUnescape(const char* in, size_t length, char* out, size_t outSize);
// The declaration of a text: the declared code page (0 when none or unknown name) and version.
void ReadXmlDeclaration(const char* text, size_t length, unsigned* codePage, float* version);
