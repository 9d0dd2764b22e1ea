// The trading host's profiles over pugixml, with the node operations add-ins use.
#include "extlibs/jelk/hostprofile.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sstream>
#include <string_view>

namespace {

// ASCII letters compared without case; other bytes (GB halves) as they are.
bool SameName(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// A handle is pugixml's own node pointer, owned by the document and not counted. It goes stale
// once the node is removed or the document is reset or loaded again. An empty node becomes
// nullptr, so callers need just a null test.
XMLNODE H(pugi::xml_node n) { return n ? (XMLNODE)n.internal_object() : nullptr; }
XMLATTR H(pugi::xml_attribute a) { return a ? (XMLATTR)a.internal_object() : nullptr; }
// Turns a handle back into pugixml's wrapper. A null handle gives an empty attribute, on which
// pugixml's calls do nothing.
pugi::xml_attribute A(XMLATTR a) { return pugi::xml_attribute((pugi::xml_attribute_struct*)a); }

// The interface's numbers for node kinds. A kind without a number, such as the document itself or
// a doctype, gives -1.
int TypeOf(pugi::xml_node n) {
  switch (n.type()) {
    case pugi::node_pi: case pugi::node_declaration: return 0;
    case pugi::node_element: return 2;
    case pugi::node_pcdata: return 3;
    case pugi::node_comment: return 5;
    case pugi::node_cdata: return 6;
    default: return -1;
  }
}

// The way back from TypeOf for 0, 3, 5 and 6. Any other number makes an element, so 1, 2 and 4
// come to the same kind.
pugi::xml_node_type PugiType(int type) {
  switch (type) {
    case 0: return pugi::node_pi;
    case 3: return pugi::node_pcdata;
    case 5: return pugi::node_comment;
    case 6: return pugi::node_cdata;
    default: return pugi::node_element;
  }
}

// FindChild passes over these, because NameOf answers their content, which could happen to equal
// the name looked for. Text nodes are not passed over and can be found by their text.
bool Skipped(pugi::xml_node n) { return n.type() == pugi::node_comment || n.type() == pugi::node_cdata; }

// Elements and processing instructions answer their name. Text, comments and CDATA have no name in
// pugixml, so their content stands in for it.
const char* NameOf(pugi::xml_node n) {
  return n.type() == pugi::node_element || n.type() == pugi::node_pi ? n.name() : n.value();
}

// Picks name or value by the same test as NameOf, so what is set here is what NameOf reads back.
void SetNameOf(pugi::xml_node n, const std::string& s) {
  if (n.type() == pugi::node_element || n.type() == pugi::node_pi) n.set_name(s.c_str());
  else n.set_value(s.c_str());
}

}  // namespace

CHostProfile::CHostProfile() { EnsureRoot(); }

// Any top-level element counts as the root, whatever its name, so a loaded file keeps its own.
// ROOT is added just when there is none, which makes repeated calls harmless.
void CHostProfile::EnsureRoot() {
  for (pugi::xml_node c : m_doc.children())
    if (c.type() == pugi::node_element) return;
  m_doc.append_child("ROOT");
}

bool CHostProfile::Load(const std::string& path) {
  // The forced UTF-8 setting makes pugixml take the bytes unconverted, so GB text stays GB in
  // memory. parse_default drops comments, processing instructions and the XML declaration, so
  // these do not survive a load and a save.
  pugi::xml_parse_result r = m_doc.load_file(path.c_str(), pugi::parse_default, pugi::encoding_utf8);
  // pugixml can leave the part it parsed before an error in the document, so that part is dropped
  // before the root is put back.
  if (!r) m_doc.reset();
  EnsureRoot();
  // The result tells whether the file was read. The profile has a root in either case.
  return (bool)r;
}

bool CHostProfile::Save(const std::string& path) const {
  std::ostringstream out;
  // The declaration is written by hand because the tree holds GB bytes, which are then saved
  // unconverted. pugixml's own declaration is switched off so that there are not two.
  out << "<?xml version=\"1.0\" encoding=\"GBK\"?>\n";
  m_doc.save(out, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
  std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  std::string s = out.str();
  bool ok = std::fwrite(s.data(), 1, s.size(), f) == s.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // too, since buffered bytes may fail to reach the disk only at this point.
  ok = std::fclose(f) == 0 && ok;
  // The old file stays as it was until this rename. A failure before it costs nothing but the
  // temporary file, which is removed below.
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

// Walks the path step by step from the root and makes the steps that are missing. "A/B" with value
// "1" ends as an element B inside A with Val="1". An existing Val is overwritten, not doubled.
void CHostProfile::SetVal(const std::string& path, const std::string& value) {
  pugi::xml_node n = Root();
  size_t at = 0;
  for (;;) {
    size_t slash = path.find('/', at);
    std::string step = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    // child() compares names exactly, unlike FindChild. "Font" and "font" are therefore two
    // different steps here.
    pugi::xml_node next = n.child(step.c_str());
    n = next ? next : n.append_child(step.c_str());
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  (n.attribute("Val") ? n.attribute("Val") : n.append_attribute("Val")).set_value(value.c_str());
}

// A null handle stands for the document itself, which lets a null parent mean the top level.
// Methods for which that makes no sense test for null before they call this.
pugi::xml_node CHostProfile::Node(XMLNODE n) {
  return n ? pugi::xml_node((pugi::xml_node_struct*)n) : pugi::xml_node(m_doc);
}

int CHostProfile::GetNodeType(XMLNODE n) { return n ? TypeOf(Node(n)) : -1; }
const char* CHostProfile::GetNodeName(XMLNODE n) { return n ? NameOf(Node(n)) : nullptr; }
// Looks at the first child alone. An element that is empty or starts with another element or CDATA
// answers nullptr, even if text follows later.
const char* CHostProfile::GetNodeText(XMLNODE n) {
  pugi::xml_node c = n ? Node(n).first_child() : pugi::xml_node();
  return c && c.type() == pugi::node_pcdata ? c.value() : nullptr;
}
// The document is not shown as a node, so a walk upwards ends with nullptr after the top element.
XMLNODE CHostProfile::GetParent(XMLNODE n) {
  pugi::xml_node p = n ? Node(n).parent() : pugi::xml_node();
  return p && p.type() != pugi::node_document ? H(p) : nullptr;
}
// With a null handle this gives the first top-level node, which is where a walk over the tree can
// start.
XMLNODE CHostProfile::GetFirstChild(XMLNODE n) { return H(Node(n).first_child()); }
XMLNODE CHostProfile::GetNextSibling(XMLNODE n) { return n ? H(Node(n).next_sibling()) : nullptr; }

// The first match in document order, names compared without case. A null name matches nothing.
XMLNODE CHostProfile::FindChild(XMLNODE parent, const char* name) {
  for (pugi::xml_node c : Node(parent).children())
    if (!Skipped(c) && SameName(NameOf(c), name)) return H(c);
  return nullptr;
}

// A negative length takes the text up to its zero, any other length exactly that many bytes. The
// text becomes the name or the content, depending on the type.
XMLNODE CHostProfile::InsertNode(XMLNODE parent, XMLNODE after, const char* text, int length,
                                 int type) {
  std::string s = text ? (length < 0 ? std::string(text) : std::string(text, (size_t)length)) : "";
  pugi::xml_node p = Node(parent);
  // At the top level an element type does not add a second root. The existing one is renamed and
  // keeps its children and attributes. Text, comments, CDATA and processing instructions go on to
  // a normal insert.
  if (!parent && type != 0 && type != 5 && type != 6 && type != 3) {
    for (pugi::xml_node c : m_doc.children())
      if (c.type() == pugi::node_element) {
        c.set_name(s.c_str());
        return H(c);
      }
  }
  if (p.type() == pugi::node_pi || p.type() == pugi::node_pcdata) return nullptr;
  // Without a node to follow, the new one comes first. pugixml refuses a node whose parent is not
  // this one, and the null check below turns that into nullptr.
  pugi::xml_node n = after ? p.insert_child_after(PugiType(type), Node(after))
                           : p.prepend_child(PugiType(type));
  if (!n) return nullptr;
  SetNameOf(n, s);
  return H(n);
}

// Answers an existing child of that name or makes one. Flag 4 puts a new child first instead of
// last, 8 makes a new one without looking, and 0x10 empties a child that was found.
XMLNODE CHostProfile::AddChild(XMLNODE parent, const char* name, int type, int flags) {
  pugi::xml_node p = Node(parent);
  if (p.type() == pugi::node_pi || p.type() == pugi::node_pcdata) return nullptr;
  std::string s = name ? name : "";
  // Empties a node in place, so handles to the node itself stay good while those to its children
  // and attributes do not.
  auto clear = [](pugi::xml_node n) {
    while (n.first_child()) n.remove_child(n.first_child());
    while (n.first_attribute()) n.remove_attribute(n.first_attribute());
  };
  // For a null parent and any type but 0 the existing top element is taken, even with flag 8, so
  // there stays one root.
  if (!parent && type != 0) {
    for (pugi::xml_node c : m_doc.children())
      if (c.type() == pugi::node_element) {
        // A name that differs only in case is left as it is: "root" does not change a stored
        // "ROOT".
        if (!SameName(c.name(), s.c_str())) c.set_name(s.c_str());
        if (flags & 0x10) clear(c);
        return H(c);
      }
  }
  if (!(flags & 8)) {
    // A child found by name is returned whatever its kind. The type matters just for a new node.
    if (XMLNODE found = FindChild(parent, s.c_str())) {
      if (flags & 0x10) clear(Node(found));
      return found;
    }
  }
  pugi::xml_node n = (flags & 4) ? p.prepend_child(PugiType(type)) : p.append_child(PugiType(type));
  if (!n) return nullptr;
  SetNameOf(n, s);
  return H(n);
}

// Follows a path of steps parted by "/", making missing ones unless type is negative. "//A/B"
// starts inside ROOT. Without the "//" the first step is looked up at the top level, so "ROOT/A/B"
// finds the same node. An empty path answers nullptr.
XMLNODE CHostProfile::FindOrCreatePath(const char* path, int type, int flags) {
  if (!path) return nullptr;
  std::string_view p(path);
  while (!p.empty() && (p[0] == ' ' || p[0] == '\t')) p.remove_prefix(1);
  XMLNODE cur = nullptr;
  if (p.substr(0, 2) == "//") {
    // The top element must be called ROOT in some case. If a loaded file names it otherwise, such
    // a path answers nullptr and makes nothing.
    cur = FindChild(nullptr, "ROOT");
    if (!cur) return nullptr;
    p.remove_prefix(2);
  }
  while (!p.empty()) {
    size_t slash = p.find('/');
    std::string step(p.substr(0, slash));
    p = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
    while (!step.empty() && (step.back() == ' ' || step.back() == '\t')) step.pop_back();
    while (!step.empty() && (step[0] == ' ' || step[0] == '\t')) step.erase(0, 1);
    // Empty steps are passed over, so "A//B" and "A/B/" lead to the same places as "A/B".
    if (step.empty()) continue;
    XMLNODE next = FindChild(cur, step.c_str());
    if (!next) {
      if (type < 0) return nullptr;   // FindPath
      // Steps already made stay when a later one fails here.
      if (cur && GetNodeType(cur) != 2) return nullptr;
      pugi::xml_node parent = Node(cur);
      // Each missing step gets the given type, not just the last one. A path with several new
      // steps thus needs an element type, or the check above stops at the second.
      pugi::xml_node n = (flags & 4) ? parent.prepend_child(PugiType(type))
                                     : parent.append_child(PugiType(type));
      SetNameOf(n, step);
      next = H(n);
    }
    cur = next;
  }
  return cur;
}

// The type -1 turns creation off, so a lookup leaves the tree unchanged.
XMLNODE CHostProfile::FindPath(const char* path) { return FindOrCreatePath(path, -1, 0); }

// A null name, attribute name or value drops that condition. Names are compared without case, the
// attribute's value exactly. The answer is 1 even when nothing matched.
int CHostProfile::RemoveChildrenWhere(XMLNODE parent, const char* name, const char* attribName,
                                      const char* attribValue) {
  pugi::xml_node p = Node(parent);
  for (pugi::xml_node c = p.first_child(); c;) {
    // The sibling is fetched first because removing a node frees it.
    pugi::xml_node next = c.next_sibling();
    bool nameOk = !name || SameName(NameOf(c), name);
    XMLATTR a = attribName ? FindAttrib(H(c), attribName) : nullptr;
    bool attrOk = !attribName || (a && (!attribValue || std::strcmp(A(a).value(), attribValue) == 0));
    if (nameOk && attrOk) p.remove_child(c);
    c = next;
  }
  // With a null parent the top element itself may have gone, so a root is put back.
  EnsureRoot();
  return 1;
}

// A null name removes the children of any kind, text and comments included. As above, the next
// sibling is read before the removal, and 1 does not mean that something was removed.
int CHostProfile::RemoveChildren(XMLNODE parent, const char* name) {
  pugi::xml_node p = Node(parent);
  for (pugi::xml_node c = p.first_child(); c;) {
    pugi::xml_node next = c.next_sibling();
    if (!name || SameName(NameOf(c), name)) p.remove_child(c);
    c = next;
  }
  EnsureRoot();
  return 1;
}

int CHostProfile::RemoveNode(XMLNODE node) {
  if (!node) return 0;
  // The handle -1 means the whole document. It must be tested before Node(), which would treat it
  // as a pointer.
  if (node == (XMLNODE)(intptr_t)-1) {
    // No root is put back here. The next top-level AddChild or InsertNode of an element makes one
    // under its own name.
    m_doc.reset();
    return 1;
  }
  pugi::xml_node n = Node(node);
  n.parent().remove_child(n);
  EnsureRoot();
  return 1;
}

// Sets the text that GetNodeText reads, the first child. A node without children gets a new text
// child; one that starts with something other than text is refused with 0. A null text counts as
// empty.
int CHostProfile::SetNodeText(XMLNODE node, const char* text) {
  if (!node) return 0;
  pugi::xml_node n = Node(node);
  pugi::xml_node c = n.first_child();
  if (!c) return n.append_child(pugi::node_pcdata).set_value(text ? text : "") ? 1 : 0;
  if (c.type() != pugi::node_pcdata) return 0;
  return c.set_value(text ? text : "") ? 1 : 0;
}

// A node keeps its kind here: the element kinds (empty, with content, still open) are one kind
// of the document, so only those stand for an element; any other change is refused.
int CHostProfile::SetNodeType(XMLNODE node, int type) {
  if (!node) return 0;
  const int now = TypeOf(Node(node));
  if (now == 2) return type == 1 || type == 2 || type == 4 ? 1 : 0;
  return type == now ? 1 : 0;
}

const char* CHostProfile::GetAttribName(XMLATTR a) { return a ? A(a).name() : nullptr; }
// nullptr means that there is no such attribute, while one with an empty value answers "".
const char* CHostProfile::GetAttribute(XMLNODE node, const char* name) {
  XMLATTR a = FindAttrib(node, name);
  return a ? A(a).value() : nullptr;
}
const char* CHostProfile::GetAttribValue(XMLATTR a) { return a ? A(a).value() : nullptr; }
XMLATTR CHostProfile::GetFirstAttrib(XMLNODE node) { return node ? H(Node(node).first_attribute()) : nullptr; }
XMLATTR CHostProfile::GetNextAttrib(XMLATTR a) { return a ? H(A(a).next_attribute()) : nullptr; }

// Attribute names are compared without case, and the first match wins. The setters below go
// through here, so setting "val" changes an existing "Val" and keeps its spelling.
XMLATTR CHostProfile::FindAttrib(XMLNODE node, const char* name) {
  if (!node || !name) return nullptr;
  for (pugi::xml_attribute a : Node(node).attributes())
    if (SameName(a.name(), name)) return H(a);
  return nullptr;
}

// Without an attribute to follow, the new one comes first.
XMLATTR CHostProfile::NewAttrib(XMLNODE node, XMLATTR after) {
  if (!node) return nullptr;
  pugi::xml_node n = Node(node);
  // An attribute needs a name in this tree: a placeholder until SetAttrib names it.
  pugi::xml_attribute a = after ? n.insert_attribute_after("_", A(after)) : n.prepend_attribute("_");
  return H(a);
}

// Leaves the attribute present with an empty value and makes it if it is missing, where
// RemoveAttribute takes it away.
XMLATTR CHostProfile::ClearAttribute(XMLNODE node, const char* name) {
  if (!node || !name) return nullptr;
  XMLATTR a = FindAttrib(node, name);
  if (!a) a = H(Node(node).append_attribute(name));
  if (a) A(a).set_value("");
  return a;
}

int CHostProfile::SetAttribute(XMLNODE node, const char* name, const char* value) {
  if (!node || !name || !value) return 0;
  XMLATTR a = FindAttrib(node, name);
  if (!a) a = H(Node(node).append_attribute(name));
  return a && A(a).set_value(value) ? 1 : 0;
}

// A null name or value leaves that part unchanged. Other attributes are not checked for the same
// name; if two share one, FindAttrib answers the first.
int CHostProfile::SetAttrib(XMLATTR attrib, const char* name, const char* value) {
  if (!attrib) return 0;
  if (name) A(attrib).set_name(name);
  if (value) A(attrib).set_value(value);
  return 1;
}

// Goes through the whole list, so attributes that share the name all go. The next one is read
// before the removal frees the current one.
int CHostProfile::RemoveAttribute(XMLNODE node, const char* name) {
  if (!node || !name) return 0;
  pugi::xml_node n = Node(node);
  for (pugi::xml_attribute a = n.first_attribute(); a;) {
    pugi::xml_attribute next = a.next_attribute();
    if (SameName(a.name(), name)) n.remove_attribute(a);
    a = next;
  }
  return 1;
}

int CHostProfile::RemoveAllAttribs(XMLNODE node) {
  if (!node) return 0;
  pugi::xml_node n = Node(node);
  while (n.first_attribute()) n.remove_attribute(n.first_attribute());
  return 1;
}
