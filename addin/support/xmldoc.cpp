// The XML engine's document: nodes, attributes and strings on block heaps, the node operations,
// the tree parser, escaping, and the writer.
#include "addin/support/xmldoc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "addin/support/blockheap.h"
#include "addin/support/clibverify.h"

using ivrana::CBlockHeap;

namespace {

// Keeps an XML document as a tree of node and attribute records in singly linked lists, with the
// top level starting at m_first. Records and short strings come from block heaps that documents
// normally share, longer strings from calloc. ParseTree builds the tree through InsertNode and
// NewAttrib, the editing methods change the same links, and WriteNode turns the tree into indented
// text. Names, values and texts pass through XmlUnescape on the way in and XmlEscape on the way
// out.
constexpr size_t kSmallStr = 16;
// Size of the parser's buffers for an unescaped name, value or text and of the writer's escape
// buffer, terminator included. Comments and CDATA bypass the parser's buffers.
constexpr size_t kWorkBuf = 4096;

struct SharedHeaps {
  CBlockHeap* nodes;
  CBlockHeap* attribs;
  CBlockHeap* small;
  bool valid;
  SharedHeaps() {
    nodes = ivrana::CreateBlockHeap("XMLNODE", 0, 1, 128, sizeof(XmlNode), 0, true);
    attribs = ivrana::CreateBlockHeap("XMLATTRIB", 0, 1, 128, sizeof(XmlAttrib), 0, true);
    small = ivrana::CreateBlockHeap("XMLSMALLSTR", 0, 1, 128, kSmallStr, 0, true);
    // One missing heap makes the set unusable; a document then creates heaps of its own.
    valid = nodes && attribs && small;
  }
  ~SharedHeaps() {
    valid = false;
    ivrana::DestroyBlockHeap(nodes);
    ivrana::DestroyBlockHeap(attribs);
    ivrana::DestroyBlockHeap(small);
  }
};

// The heaps are built when the first document asks for them and then serve the later ones.
SharedHeaps& Shared() {
  static SharedHeaps heaps;
  return heaps;
}

int LowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// ASCII letters compared without case; other bytes (GB halves) as they are.
bool SameName(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// Fails as soon as the text runs out, so the text needs no terminator.
bool StartsNoCase(const char* p, const char* end, const char* word) {
  for (; *word; ++p, ++word)
    if (p >= end || LowerAscii((unsigned char)*p) != LowerAscii((unsigned char)*word)) return false;
  return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool EndsName(char c) {
  return IsSpace(c) || c == '<' || c == '>' || c == '/' || c == '?' || c == '=' || c == '"' || c == 0;
}

// The bytes that are written as character references.
struct EscapeTable {
  bool escaped[256] = {};
  EscapeTable() {
    // Zero is left out because it ends the string. Bytes from 0x80 up pass unchanged, and the
    // second byte of a GBK pair starts at 0x40, above the four marks below, so escaping byte by
    // byte does not split a character.
    for (int c = 1; c < 0x20; ++c) escaped[c] = true;
    escaped[(unsigned char)'&'] = escaped[(unsigned char)'<'] = true;
    escaped[(unsigned char)'>'] = escaped[(unsigned char)'"'] = true;
  }
};
const EscapeTable g_escape;

XmlNode* N(XMLNODE n) { return (XmlNode*)n; }
XmlAttrib* A(XMLATTR a) { return (XmlAttrib*)a; }

}  // namespace

const char* XmlEscape(const char* in, char* out, size_t outSize) {
  if (!CLIBVERIFY_TEXT(out != nullptr, "pszTemp!=NULL") ||
      !CLIBVERIFY_TEXT(outSize > 0, "cbTemp>0"))
    return "";
  out[0] = 0;
  if (!CLIBVERIFY_TEXT(in != nullptr, "pszIn!=NULL")) return out;
  size_t o = 0;
  for (const unsigned char* p = (const unsigned char*)in; *p; ++p) {
    size_t room = outSize - o;
    if (g_escape.escaped[*p]) {
      // A reference here has at most five characters, as for '>' (62), plus the terminator. Output
      // stops in front of one that might not fit instead of cutting it in half.
      if (room < 7) break;
      o += (size_t)std::snprintf(out + o, room, "&#%d;", *p);
    } else {
      if (room <= 1) break;
      out[o++] = (char)*p;
    }
  }
  out[o] = 0;
  return out;
}

size_t XmlUnescape(const char* in, size_t length, char* out, size_t outSize) {
  if (!out || outSize == 0) return 0;
  size_t o = 0;
  const char* end = in + length;
  // The test on o keeps one byte for the terminator.
  for (const char* p = in; p < end && *p && o + 1 < outSize;) {
    if (*p != '&') {
      out[o++] = *p++;
      continue;
    }
    const char* semi = (const char*)std::memchr(p, ';', (size_t)(end - p));
    if (!semi) break;   // an ampersand without a semicolon ends the value
    const char* body = p + 1;
    size_t n = (size_t)(semi - body);
    char c = -1;
    bool known = true;
    if (n >= 1 && body[0] == '#') {
      int value = 0;
      bool digits = n >= 2;
      for (const char* d = body + 1; d < semi; ++d) {
        if (*d < '0' || *d > '9') { digits = false; break; }
        value = value * 10 + (*d - '0');
        // The clamp keeps the next multiplication by ten within int, however many digits follow.
        if (value > 0xFFFF) value = 0xFFFF;
      }
      // Only the low byte counts: 321 gives 65, the letter A. A reference without digits or with
      // another character in it gives 0, which ends the value below.
      c = digits ? (char)(value & 0xFF) : 0;
    } else if (n == 2 && StartsNoCase(body, semi, "lt")) c = '<';
    else if (n == 2 && StartsNoCase(body, semi, "gt")) c = '>';
    else if (n == 3 && StartsNoCase(body, semi, "amp")) c = '&';
    else if (n == 4 && StartsNoCase(body, semi, "apos")) c = '\'';
    else if (n == 4 && StartsNoCase(body, semi, "quot")) c = '"';
    else known = false;
    p = semi + 1;
    if (!known) continue;   // an unknown entity disappears
    if (c == 0) break;      // a zero byte ends the value
    out[o++] = c;
  }
  out[o] = 0;
  return o;
}

void ReadXmlDeclaration(const char* text, size_t length, unsigned* codePage, float* version) {
  const char* p = text;
  const char* end = text + length;
  *version = 1.0f;
  while (p < end && IsSpace(*p)) ++p;
  // Without a declaration the code page is 0. With one that names no known encoding, *codePage
  // keeps the caller's value, so it must be set before the call.
  if (!StartsNoCase(p, end, "<?xml")) {
    *codePage = 0;
    return;
  }
  p += 5;
  while (p < end) {
    while (p < end && IsSpace(*p)) ++p;
    if (p >= end || *p == '<' || *p == '>' || *p == '?' || *p == 0) return;
    const char* name = p;
    while (p < end && !IsSpace(*p) && *p != '=' && *p != '<' && *p != '>' && *p != '?' && *p)
      ++p;
    size_t nameLen = (size_t)(p - name);
    while (p < end && IsSpace(*p)) ++p;
    if (p >= end || *p != '=') return;
    ++p;
    while (p < end && IsSpace(*p)) ++p;
    if (p >= end || *p != '"') return;
    const char* value = ++p;
    while (p < end && *p != '"' && *p) ++p;
    if (p >= end || *p != '"') return;   // an unterminated value ends the scan
    size_t valueLen = (size_t)(p - value);
    ++p;
    // An overlong name or value is passed over and the scan goes on with the next pair.
    if (nameLen > 259 || valueLen > 259) continue;
    std::string n(name, nameLen), v(value, valueLen);
    if (SameName(n.c_str(), "version")) {
      *version = (float)std::atof(v.c_str());
    } else if (SameName(n.c_str(), "encoding")) {
      static const struct { const char* name; unsigned cp; } kPages[] = {
          {"UTF-7", 65000}, {"UTF-8", 65001}, {"UTF-16", 1200}, {"UNICODE", 1201},
          {"GBK", 936}, {"GB2312", 936}, {"GB18030", 936}, {"BIG5", 950}};
      for (const auto& e : kPages)
        if (SameName(v.c_str(), e.name)) *codePage = e.cp;
    }
  }
}

// ---------------------------------------------------------------------------------------------

CXmlDoc::CXmlDoc(const char* rootName) {
  // A null or empty name becomes "ROOT"; a longer one is cut to the field's size.
  std::snprintf(m_rootName, sizeof m_rootName, "%s", rootName && *rootName ? rootName : "ROOT");
  SharedHeaps& s = Shared();
  if (s.valid) {
    m_heapNodes = s.nodes;
    m_heapAttribs = s.attribs;
    m_heapSmall = s.small;
  } else {
    // Tells the destructor that these heaps belong to this document; the shared ones must outlive
    // it.
    m_privateHeaps = true;
    m_heapNodes = ivrana::CreateBlockHeap("XMLNODE", 0, 1, 128, sizeof(XmlNode), 0, true);
    m_heapAttribs = ivrana::CreateBlockHeap("XMLATTRIB", 0, 1, 128, sizeof(XmlAttrib), 0, true);
    m_heapSmall = ivrana::CreateBlockHeap("XMLSMALLSTR", 0, 1, 128, kSmallStr, 0, true);
  }
  CLIBVERIFY_TEXT(m_heapNodes != nullptr, "m_pheapXmlNodes");
  CLIBVERIFY_TEXT(m_heapAttribs != nullptr, "m_pheapXmlAttribs");
  CLIBVERIFY_TEXT(m_heapSmall != nullptr, "m_pheapXmlSmallStrs");
  ResetToRoot();
}

CXmlDoc::~CXmlDoc() {
  // The shared heaps live on, so the document's blocks and strings are handed back one by one.
  // With private heaps this must come before they are destroyed.
  RemoveNode(XMLNODE_ALL);
  if (m_privateHeaps) {
    ivrana::DestroyBlockHeap(m_heapNodes);
    ivrana::DestroyBlockHeap(m_heapAttribs);
    ivrana::DestroyBlockHeap(m_heapSmall);
  }
}

bool CXmlDoc::SetStr(XmlStr* s, const char* text, size_t length) {
  if (!text) length = 0;
  char* p;
  int small;
  // The terminator counts: 15 characters still fit a 16-byte block, 16 go to calloc.
  if (length + 1 <= kSmallStr && m_heapSmall) {
    p = (char*)m_heapSmall->Alloc();
    small = 1;
  } else {
    p = (char*)std::calloc(length + 1, 1);
    small = 0;
  }
  if (!CLIBVERIFY_TEXT(p != nullptr, "XmlStr.m_pStr")) return false;
  if (length) std::memcpy(p, text, length);
  p[length] = 0;
  // The old string is released after the copy, so text may point into it, and a failed allocation
  // leaves the old value in place.
  FreeStr(s);
  s->m_pStr = p;
  // Records which allocator the string came from, since FreeStr has to return it to the same one.
  s->m_small = small;
  return true;
}

void CXmlDoc::FreeStr(XmlStr* s) {
  if (!s->m_pStr) return;
  if (s->m_small) m_heapSmall->Free(s->m_pStr); else std::free(s->m_pStr);
  s->m_pStr = nullptr;
  s->m_small = 0;
}

XmlNode* CXmlDoc::NewNode(const char* text, size_t length, int type) {
  XmlNode* n = m_heapNodes ? (XmlNode*)m_heapNodes->Alloc() : nullptr;
  if (!CLIBVERIFY_TEXT(n != nullptr, "pNode")) return nullptr;
  // A recycled block still holds old bytes. Zeroing clears the links and the name pointer, which
  // SetStr would otherwise try to free.
  std::memset(n, 0, sizeof *n);
  n->type = type;
  if (!SetStr(&n->name, text, length)) {
    m_heapNodes->Free(n);
    return nullptr;
  }
  return n;
}

// Does not unlink the attribute: the caller takes it out of the node's list first. Strings that
// were never set are null and are skipped.
void CXmlDoc::FreeAttrib(XmlAttrib* a) {
  FreeStr(&a->name);
  FreeStr(&a->value);
  m_heapAttribs->Free(a);
}

// Frees the children depth first, then the attributes, the name and the node itself. Links leading
// to the node are left alone, so callers unlink it beforehand.
void CXmlDoc::FreeSubtree(XmlNode* node) {
  XmlNode* c = node->child;
  while (c) {
    // Read before the child's block goes back to the heap, where it may be reused.
    XmlNode* next = c->next;
    FreeSubtree(c);
    c = next;
  }
  XmlAttrib* a = node->attr;
  while (a) {
    XmlAttrib* next = a->next;
    FreeAttrib(a);
    a = next;
  }
  FreeStr(&node->name);
  m_heapNodes->Free(node);
}

// A null parent stands for the top level, so linking and searching work there as they do below an
// element.
XmlNode** CXmlDoc::ListOf(XmlNode* parent) { return parent ? &parent->child : &m_first; }

// Open elements count too, so the parser's root is found while it is still being read.
XmlNode* CXmlDoc::TopElement() {
  for (XmlNode* n = m_first; n; n = n->next)
    if (n->type == kXmlEmptyElem || n->type == kXmlElem || n->type == kXmlOpenElem) return n;
  return nullptr;
}

// A null after puts the node first; otherwise after must already be in the list of parent.
void CXmlDoc::Link(XmlNode* parent, XmlNode* after, XmlNode* node) {
  node->parent = parent;
  if (after) {
    node->next = after->next;
    after->next = node;
  } else {
    XmlNode** list = ListOf(parent);
    node->next = *list;
    *list = node;
  }
  // An empty element is written without its children, so gaining one has to change its type.
  if (parent && parent->type == kXmlEmptyElem) parent->type = kXmlElem;
}

void CXmlDoc::LinkLast(XmlNode* parent, XmlNode* node) {
  XmlNode* last = nullptr;
  // Lists keep no tail pointer, so appending walks all siblings.
  for (XmlNode* c = *ListOf(parent); c; c = c->next) last = c;
  Link(parent, last, node);
}

void CXmlDoc::Unlink(XmlNode* node) {
  // The list is found through node->parent, which must therefore still be right. It stays set
  // afterwards.
  for (XmlNode** at = ListOf(node->parent); *at; at = &(*at)->next) {
    if (*at == node) {
      *at = node->next;
      node->next = nullptr;
      return;
    }
  }
}

void CXmlDoc::ResetToRoot() {
  RemoveNode(XMLNODE_ALL);
  EnsureTopLevel();
}

void CXmlDoc::EnsureTopLevel() {
  // A comment or processing instruction at the top level is enough to stop a root from being made.
  if (m_first) return;
  XmlNode* root = NewNode(m_rootName, std::strlen(m_rootName), kXmlElem);
  if (root) Link(nullptr, nullptr, root);
}

XMLNODE CXmlDoc::GetRoot() {
  // Through the interface table, so that an adapter over another tree finds its own root.
  for (XMLNODE n = GetFirstChild(nullptr); n; n = GetNextSibling(n)) {
    int type = GetNodeType(n);
    if ((type == kXmlElem || type == kXmlEmptyElem) && SameName(GetNodeName(n), m_rootName))
      return n;
  }
  return nullptr;
}

int CXmlDoc::GetNodeType(XMLNODE node) { return node ? N(node)->type : -1; }
const char* CXmlDoc::GetNodeName(XMLNODE node) { return node ? N(node)->name.m_pStr : nullptr; }
const char* CXmlDoc::GetNodeText(XMLNODE node) {
  XmlNode* c = node ? N(node)->child : nullptr;
  // Looks at the first child alone: text that follows a comment or an element is not reported.
  return c && c->type == kXmlText ? c->name.m_pStr : nullptr;
}
XMLNODE CXmlDoc::GetParent(XMLNODE node) { return node ? N(node)->parent : nullptr; }
XMLNODE CXmlDoc::GetFirstChild(XMLNODE node) { return node ? N(node)->child : m_first; }
XMLNODE CXmlDoc::GetNextSibling(XMLNODE node) { return node ? N(node)->next : nullptr; }

// Gives the first match in list order. Comments and CDATA are passed over because their name field
// holds their content.
XMLNODE CXmlDoc::FindChild(XMLNODE parent, const char* name) {
  for (XmlNode* c = *ListOf(N(parent)); c; c = c->next)
    if (c->type != kXmlComment && c->type != kXmlCData && SameName(c->name.m_pStr, name)) return c;
  return nullptr;
}

XMLNODE CXmlDoc::InsertNode(XMLNODE parent, XMLNODE after, const char* text, int length,
                            int type) {
  if (!text) text = "";
  size_t len = length < 0 ? std::strlen(text) : (size_t)length;
  // The top level holds one element. Inserting another renames the existing one, returns it and
  // ignores after; in both cases the text becomes m_rootName, which GetRoot and "//" paths look
  // for.
  if (!parent && type != kXmlPI && type != kXmlComment && type != kXmlCData && type != kXmlText) {
    size_t n = len > 255 ? 255 : len;
    std::memcpy(m_rootName, text, n);
    m_rootName[n] = 0;
    if (XmlNode* top = TopElement()) {
      if (std::strcmp(top->name.m_pStr, m_rootName) != 0) SetStr(&top->name, m_rootName, n);
      return top;
    }
  }
  // Processing instructions and text nodes take no children.
  if (parent && (N(parent)->type == kXmlPI || N(parent)->type == kXmlText)) return nullptr;
  XmlNode* node = NewNode(text, len, type);
  if (!node) return nullptr;
  Link(N(parent), N(after), node);
  return node;
}

XMLNODE CXmlDoc::AddChild(XMLNODE parent, const char* name, int type, int flags) {
  XmlNode* p = N(parent);
  if (p && (p->type == kXmlPI || p->type == kXmlText)) return nullptr;
  if (!name) name = "";
  if (!p && type != kXmlPI) {
    std::snprintf(m_rootName, sizeof m_rootName, "%s", name);
    if (XmlNode* top = TopElement()) {
      if (std::strcmp(top->name.m_pStr, m_rootName) != 0)
        SetStr(&top->name, m_rootName, std::strlen(m_rootName));
      // Reuses the element as if new: the children go first, then the attributes, while the node
      // and pointers to it stay valid.
      if (flags & kXmlClearFound) {
        while (top->child) RemoveNode(top->child);
        RemoveAllAttribs(top);
      }
      return top;
    }
  }
  // Unless a new node is demanded, an existing child of that name is returned as it is, and the
  // type argument has no effect on it.
  if (!(flags & kXmlAlwaysNew)) {
    if (XmlNode* found = N(FindChild(p, name))) {
      if (flags & kXmlClearFound) {
        while (found->child) RemoveNode(found->child);
        RemoveAllAttribs(found);
      }
      return found;
    }
  }
  XmlNode* node = NewNode(name, std::strlen(name), type);
  if (!node) return nullptr;
  if (flags & kXmlFirst) Link(p, nullptr, node); else LinkLast(p, node);
  return node;
}

XMLNODE CXmlDoc::StepPath(const char* path, int type, int flags, bool create) {
  if (!path) return nullptr;
  while (*path == ' ' || *path == '\t') ++path;
  XmlNode* cur = nullptr;
  // A leading "//" starts below the root element, other paths at the top level. With the root
  // named ROOT, "//A/B" and "ROOT/A/B" lead to the same node.
  if (path[0] == '/' && path[1] == '/') {
    cur = N(FindChild(nullptr, m_rootName));
    if (!cur) return nullptr;
    path += 2;
  }
  while (*path) {
    const char* slash = std::strchr(path, '/');
    const char* stepEnd = slash ? slash : path + std::strlen(path);
    const char* a = path;
    const char* b = stepEnd;
    while (a < b && (*a == ' ' || *a == '\t')) ++a;
    while (b > a && (b[-1] == ' ' || b[-1] == '\t')) --b;
    path = slash ? slash + 1 : stepEnd;
    // Empty steps are skipped, so "A//B" means "A/B" and a single leading slash changes nothing.
    if (a == b) continue;
    std::string step(a, (size_t)(b - a));
    XmlNode* next = N(FindChild(cur, step.c_str()));
    if (!next) {
      // FindPath stops here. When creating, steps already added stay in the tree even if a later
      // one fails.
      if (!create) return nullptr;
      if (cur && cur->type != kXmlElem) return nullptr;
      next = NewNode(step.c_str(), step.size(), type);
      if (!next) return nullptr;
      if (flags & kXmlFirst) {
        Link(cur, nullptr, next);
      } else if (type != kXmlPI) {
        LinkLast(cur, next);
      } else {
        // A new processing instruction goes behind the leading run of them, ahead of the elements:
        // with two in front of the root it becomes the third node.
        XmlNode* after = nullptr;
        for (XmlNode* c = *ListOf(cur); c && c->type == kXmlPI; c = c->next) after = c;
        Link(cur, after, next);
      }
      if (cur) cur->type = kXmlElem;
    }
    cur = next;
  }
  return cur;
}

XMLNODE CXmlDoc::FindOrCreatePath(const char* path, int type, int flags) {
  return StepPath(path, type, flags, true);
}
XMLNODE CXmlDoc::FindPath(const char* path) { return StepPath(path, 0, 0, false); }

int CXmlDoc::RemoveChildrenWhere(XMLNODE parent, const char* name, const char* attribName,
                                 const char* attribValue) {
  XmlNode* c = *ListOf(N(parent));
  while (c) {
    XmlNode* next = c->next;
    // A null name accepts every node. With attribName set and a null attribValue, having the
    // attribute is enough; a given value is compared with case, unlike the names.
    bool nameOk = !name || SameName(c->name.m_pStr, name);
    XmlAttrib* a = attribName ? A(FindAttrib(c, attribName)) : nullptr;
    bool attrOk = attribName ? (a && (!attribValue || std::strcmp(a->value.m_pStr, attribValue) == 0))
                             : true;
    if (nameOk && attrOk) {
      Unlink(c);
      FreeSubtree(c);
    }
    c = next;
  }
  // Clearing the top level brings back a bare root element named m_rootName.
  EnsureTopLevel();
  return 1;
}

int CXmlDoc::RemoveChildren(XMLNODE parent, const char* name) {
  XmlNode* c = *ListOf(N(parent));
  while (c) {
    XmlNode* next = c->next;
    // A null name removes every child, whatever its type.
    if (!name || SameName(c->name.m_pStr, name)) {
      Unlink(c);
      FreeSubtree(c);
    }
    c = next;
  }
  EnsureTopLevel();
  return 1;
}

int CXmlDoc::RemoveNode(XMLNODE node) {
  if (!node) return 0;
  // Leaves the top level empty, without a new root. The destructor and ParseTree rely on that, and
  // ResetToRoot adds the root itself.
  if (node == XMLNODE_ALL) {
    while (m_first) {
      XmlNode* n = m_first;
      m_first = n->next;
      FreeSubtree(n);
    }
    return 1;
  }
  XmlNode* n = N(node);
  Unlink(n);
  FreeSubtree(n);
  EnsureTopLevel();
  return 1;
}

int CXmlDoc::SetNodeText(XMLNODE node, const char* text) {
  XmlNode* n = N(node);
  if (!n) return 0;
  if (!n->child) {
    XmlNode* t = NewNode(text, text ? std::strlen(text) : 0, kXmlText);
    if (!t) return 0;
    Link(n, nullptr, t);
    return 1;
  }
  // If the first child is not text, the call fails and leaves the tree unchanged.
  if (n->child->type != kXmlText) return 0;
  return SetStr(&n->child->name, text, text ? std::strlen(text) : 0) ? 1 : 0;
}

int CXmlDoc::SetNodeType(XMLNODE node, int type) {
  if (node) N(node)->type = type;
  return 1;
}

const char* CXmlDoc::GetAttribName(XMLATTR a) { return a ? A(a)->name.m_pStr : nullptr; }
const char* CXmlDoc::GetAttribute(XMLNODE node, const char* name) {
  XmlAttrib* a = A(FindAttrib(node, name));
  return a ? a->value.m_pStr : nullptr;
}
const char* CXmlDoc::GetAttribValue(XMLATTR a) { return a ? A(a)->value.m_pStr : nullptr; }
XMLATTR CXmlDoc::GetFirstAttrib(XMLNODE node) { return node ? N(node)->attr : nullptr; }
XMLATTR CXmlDoc::GetNextAttrib(XMLATTR a) { return a ? A(a)->next : nullptr; }

XMLATTR CXmlDoc::FindAttrib(XMLNODE node, const char* name) {
  if (!node || !name) return nullptr;
  for (XmlAttrib* a = N(node)->attr; a; a = a->next)
    if (SameName(a->name.m_pStr, name)) return a;
  return nullptr;
}

XMLATTR CXmlDoc::NewAttrib(XMLNODE node, XMLATTR after) {
  if (!node) return nullptr;
  XmlAttrib* a = m_heapAttribs ? (XmlAttrib*)m_heapAttribs->Alloc() : nullptr;
  if (!CLIBVERIFY_TEXT(a != nullptr, "pAttrib")) return nullptr;
  std::memset(a, 0, sizeof *a);
  // Name and value start as "" and not null, so the comparing and writing code can use them
  // without a test.
  if (!SetStr(&a->name, "", 0) || !SetStr(&a->value, "", 0)) {
    FreeAttrib(a);
    return nullptr;
  }
  if (after) {
    a->next = A(after)->next;
    A(after)->next = a;
  } else {
    a->next = N(node)->attr;
    N(node)->attr = a;
  }
  return a;
}

namespace {
XmlAttrib* LastAttrib(XmlNode* n) {
  XmlAttrib* last = nullptr;
  for (XmlAttrib* a = n->attr; a; a = a->next) last = a;
  return last;
}
}  // namespace

XMLATTR CXmlDoc::ClearAttribute(XMLNODE node, const char* name) {
  if (!node || !name) return nullptr;
  XmlAttrib* a = A(FindAttrib(node, name));
  if (!a) {
    // New attributes go to the end, so they are written in the order in which they were added.
    a = A(NewAttrib(node, LastAttrib(N(node))));
    if (!a || !SetStr(&a->name, name, std::strlen(name))) return nullptr;
  }
  SetStr(&a->value, "", 0);
  return a;
}

int CXmlDoc::SetAttribute(XMLNODE node, const char* name, const char* value) {
  // A null value is refused and does not remove the attribute.
  if (!node || !name || !value) return 0;
  XmlAttrib* a = A(FindAttrib(node, name));
  if (!a) {
    a = A(NewAttrib(node, LastAttrib(N(node))));
    if (!a || !SetStr(&a->name, name, std::strlen(name))) return 0;
  }
  return SetStr(&a->value, value, std::strlen(value)) ? 1 : 0;
}

int CXmlDoc::SetAttrib(XMLATTR attrib, const char* name, const char* value) {
  if (!attrib) return 0;
  // A null name or value leaves that part of the attribute as it was.
  if (name) SetStr(&A(attrib)->name, name, std::strlen(name));
  if (value) SetStr(&A(attrib)->value, value, std::strlen(value));
  return 1;
}

int CXmlDoc::RemoveAttribute(XMLNODE node, const char* name) {
  if (!node || !name) return 0;
  // Runs through the whole list, since the parser does not merge attributes of the same name. The
  // link moves on only when nothing was removed, and finding no match still returns 1.
  for (XmlAttrib** at = &N(node)->attr; *at;) {
    if (SameName((*at)->name.m_pStr, name)) {
      XmlAttrib* a = *at;
      *at = a->next;
      FreeAttrib(a);
    } else {
      at = &(*at)->next;
    }
  }
  return 1;
}

int CXmlDoc::RemoveAllAttribs(XMLNODE node) {
  if (!node) return 0;
  while (XmlAttrib* a = N(node)->attr) {
    N(node)->attr = a->next;
    FreeAttrib(a);
  }
  return 1;
}

int CXmlDoc::UnwrapNode(XMLNODE node) {
  XmlNode* n = N(node);
  // A top-level node has no parent to take over its children, so it is refused.
  if (!n || !n->parent) return 0;
  XmlNode* after = n;
  // Moves the children one by one to the place behind the node, keeping their order: A, n(x, y), B
  // ends as A, x, y, B.
  while (XmlNode* c = n->child) {
    n->child = c->next;
    c->next = nullptr;
    Link(n->parent, after, c);
    after = c;
  }
  Unlink(n);
  // The node has no children left by now, so just its attributes, its name and the node itself are
  // freed.
  FreeSubtree(n);
  return 1;
}

int CXmlDoc::SetNodeName(XMLNODE node, const char* name) {
  return node && SetStr(&N(node)->name, name, name ? std::strlen(name) : 0) ? 1 : 0;
}
int CXmlDoc::SetAttribName(XMLATTR a, const char* name) {
  return a && SetStr(&A(a)->name, name, name ? std::strlen(name) : 0) ? 1 : 0;
}
int CXmlDoc::SetAttribValue(XMLATTR a, const char* value) {
  return a && SetStr(&A(a)->value, value, value ? std::strlen(value) : 0) ? 1 : 0;
}

// ---- The tree parser ------------------------------------------------------------------------

bool CXmlDoc::ParseTree(const char* text, size_t length) {
  // The old tree goes first, so a failed parse leaves the part built so far and not the earlier
  // document.
  RemoveNode(XMLNODE_ALL);
  const char* p = text;
  const char* end = text + length;
  // The element now open, or null at the top level; last is the sibling behind which the next node
  // goes, null for the front of the list.
  XmlNode* parent = nullptr;
  XmlNode* last = nullptr;
  char buf[kWorkBuf];
  char vbuf[kWorkBuf];
  auto lastChild = [this](XmlNode* of) {
    XmlNode* l = nullptr;
    for (XmlNode* c = *ListOf(of); c; c = c->next) l = c;
    return l;
  };
  for (;;) {
    while (p < end && IsSpace(*p)) ++p;
    // A zero byte ends the text like its real end. Reaching it counts as success only when no
    // element is still open.
    if (p >= end || *p == 0) return parent == nullptr;
    if (end - p >= 4 && std::memcmp(p, "<!--", 4) == 0) {
      const char* close = nullptr;
      // The search starts behind the opening mark, so its dashes cannot serve as part of the
      // closing one.
      for (const char* q = p + 4; q + 3 <= end; ++q)
        if (std::memcmp(q, "-->", 3) == 0) { close = q; break; }
      if (!close) return false;
      // The content is stored as it stands, without unescaping; the writer likewise puts it out
      // unescaped.
      XmlNode* n = N(InsertNode(parent, last, p + 4, (int)(close - p - 4), kXmlComment));
      if (!n) return false;
      last = n;
      p = close + 3;
      continue;
    }
    if (StartsNoCase(p, end, "<![CDATA[")) {
      const char* close = nullptr;
      for (const char* q = p + 9; q + 3 <= end; ++q)
        if (std::memcmp(q, "]]>", 3) == 0) { close = q; break; }
      if (!close) return false;
      XmlNode* n = N(InsertNode(parent, last, p + 9, (int)(close - p - 9), kXmlCData));
      if (!n) return false;
      last = n;
      p = close + 3;
      continue;
    }
    if (end - p >= 2 && p[0] == '<' && p[1] == '/') {
      p += 2;
      while (p < end && IsSpace(*p)) ++p;
      const char* name = p;
      while (p < end && *p != '>') ++p;
      if (p >= end) return false;
      const char* nameEnd = p;
      while (nameEnd > name && IsSpace(nameEnd[-1])) --nameEnd;
      XmlUnescape(name, (size_t)(nameEnd - name), buf, sizeof buf);
      // The closing name must match the innermost open element, apart from ASCII case. A close
      // without an open element fails too.
      if (!parent || !SameName(parent->name.m_pStr, buf)) return false;
      parent = parent->parent;
      // Back in the outer list, the next node goes behind its last member.
      last = lastChild(parent);
      ++p;
      continue;
    }
    if (*p == '<') {
      bool pi = p + 1 < end && p[1] == '?';
      p += pi ? 2 : 1;
      const char* name = p;
      while (p < end && !EndsName(*p)) ++p;
      size_t nameLen = XmlUnescape(name, (size_t)(p - name), buf, sizeof buf);
      // A blank directly after the opening bracket gives an empty name, which is an error.
      if (nameLen == 0) return false;
      // At the top level this also sets m_rootName from the text. A second top-level element gets
      // the first one back, renamed, so its attributes and children are added there.
      XmlNode* node = N(InsertNode(parent, last, buf, (int)nameLen, pi ? kXmlPI : kXmlOpenElem));
      if (!node) return false;
      if (!pi && !node->parent && node->type != kXmlOpenElem) {
        // A later top-level element takes over the root and adds to it.
        node->type = kXmlOpenElem;
      }
      last = node;
      // Null for a new node; a root used again gets its further attributes behind those it has.
      XmlAttrib* lastAttr = LastAttrib(node);
      for (;;) {
        while (p < end && IsSpace(*p)) ++p;
        if (p >= end || *p == '?' || *p == '/' || *p == '>') break;
        const char* an = p;
        while (p < end && !EndsName(*p)) ++p;
        size_t anLen = (size_t)(p - an);
        if (anLen == 0) return false;
        while (p < end && IsSpace(*p)) ++p;
        if (p >= end || *p != '=') return false;
        ++p;
        while (p < end && IsSpace(*p)) ++p;
        if (p >= end || (*p != '"' && *p != '\'')) return false;
        // Either quote opens a value and the same one must close it, so the other kind may stand
        // inside. The writer puts out double quotes.
        char quote = *p++;
        const char* av = p;
        while (p < end && *p != quote) ++p;
        if (p >= end) return false;
        // buf can be reused because InsertNode has already copied the node's name.
        XmlUnescape(an, anLen, buf, sizeof buf);
        XmlUnescape(av, (size_t)(p - av), vbuf, sizeof vbuf);
        ++p;
        XmlAttrib* a = A(NewAttrib(node, lastAttr));
        if (!a || !SetAttrib(a, buf, vbuf)) return false;
        lastAttr = a;
      }
      if (pi) {
        if (end - p >= 2 && p[0] == '?' && p[1] == '>') {
          node->type = kXmlPI;
          p += 2;
          continue;
        }
        return false;
      }
      if (end - p >= 2 && p[0] == '/' && p[1] == '>') {
        // parent stays as it is, so what follows becomes a sibling of this element.
        node->type = kXmlEmptyElem;
        p += 2;
        continue;
      }
      if (p < end && *p == '>') {
        // From here on nodes go inside this element, until its closing name returns parent to the
        // outer one.
        node->type = kXmlElem;
        parent = node;
        last = lastChild(node);
        ++p;
        continue;
      }
      return false;
    }
    // Text up to the next markup.
    const char* t = p;
    while (p < end && *p != '<' && *p) ++p;
    // Text must stand inside an open element and be followed by further markup; loose text at the
    // top level fails the parse.
    if (p >= end || *p != '<' || !parent) return false;
    const char* tEnd = p;
    while (tEnd > t && IsSpace(tEnd[-1])) --tEnd;
    // Leading blanks were skipped at the top of the loop and trailing ones just above, so blanks
    // within the text are the ones that remain.
    size_t n = XmlUnescape(t, (size_t)(tEnd - t), buf, sizeof buf);
    XmlNode* tn = N(InsertNode(parent, last, buf, (int)n, kXmlText));
    if (!tn) return false;
    last = tn;
  }
}

// ---- The writer -----------------------------------------------------------------------------

namespace {
void AppendLine(std::string* out, const std::string& line) {
  out->append(line, 0, line.size() > kWorkBuf - 1 ? kWorkBuf - 1 : line.size());
}
}  // namespace

void CXmlDoc::WriteNode(XmlNode* node, int depth, std::string* out) {
  // One tab per level, with no further growth beyond 259.
  std::string indent((size_t)(depth > 259 ? 259 : depth), '\t');
  char esc[kWorkBuf];
  auto attribs = [&](std::string* line) {
    for (XmlAttrib* a = node->attr; a; a = a->next) {
      *line += ' ';
      *line += XmlEscape(a->name.m_pStr, esc, sizeof esc);
      *line += "=\"";
      *line += XmlEscape(a->value.m_pStr, esc, sizeof esc);
      *line += '"';
    }
  };
  std::string line = indent;
  switch (node->type) {
    case kXmlPI:
      line += "<?";
      line += XmlEscape(node->name.m_pStr, esc, sizeof esc);
      attribs(&line);
      line += "?>\r\n";
      AppendLine(out, line);
      return;
    case kXmlEmptyElem:
      line += "<";
      line += XmlEscape(node->name.m_pStr, esc, sizeof esc);
      attribs(&line);
      line += "/>\r\n";
      AppendLine(out, line);
      return;
    case kXmlElem: {
      // Copied out of esc because attribs overwrites that buffer, and the name is needed again for
      // the closing tag.
      std::string name = XmlEscape(node->name.m_pStr, esc, sizeof esc);
      line += "<" + name;
      attribs(&line);
      XmlNode* c = node->child;
      // A lone text child shares the element's line. Without a child, or with an empty text, the
      // short closed form is written, which ParseTree reads back as kXmlEmptyElem.
      if (!c || (!c->next && c->type == kXmlText)) {
        if (c && c->name.m_pStr[0]) {
          line += ">";
          line += XmlEscape(c->name.m_pStr, esc, sizeof esc);
          line += "</" + name + ">\r\n";
        } else {
          line += "/>\r\n";
        }
        AppendLine(out, line);
        return;
      }
      line += ">\r\n";
      AppendLine(out, line);
      // Several children, or one that is not text, get lines of their own one level deeper. The
      // blanks and line ends this puts around a text are dropped again by ParseTree.
      for (; c; c = c->next) WriteNode(c, depth + 1, out);
      AppendLine(out, indent + "</" + name + ">\r\n");
      return;
    }
    case kXmlText:
      line += XmlEscape(node->name.m_pStr, esc, sizeof esc);
      line += "\r\n";
      AppendLine(out, line);
      return;
    case kXmlComment:
      AppendLine(out, line + "<!--" + node->name.m_pStr + "-->\r\n");
      return;
    case kXmlCData:
      AppendLine(out, line + "<![CDATA[" + node->name.m_pStr + "]]>\r\n");
      return;
    // Other types, such as an element the parser left open, write nothing.
    default:
      return;
  }
}

void CXmlDoc::WriteAll(std::string* out) {
  for (XmlNode* n = m_first; n; n = n->next) WriteNode(n, 0, out);
}
