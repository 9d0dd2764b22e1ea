// The host-profile adapter: operations 2 to 29 of the document call the host's profile.
#include "addin/core/addinprofile.h"

// Passes the document operations on to a host profile one for one, with the arguments and the
// host's result unchanged. The state the methods share is m_host, set here from the argument, and
// each tests it before its call. An adapter built over a null profile therefore still answers:
// null for nodes, attributes and texts, -1 for a node type, and 0 for the edits that return a
// number. The root name goes to the CXmlDoc base and is not passed to the host.
CAddinProfile::CAddinProfile(IXMLProfile* host, const char* rootName, unsigned codePage)
    : CXmlDoc(rootName), m_host(host) {}

// The other int methods here answer 0 without a host, so a caller cannot use one test for both.
int CAddinProfile::GetNodeType(XMLNODE node) {
  return m_host ? m_host->GetNodeType(node) : -1;
}
// The text is the host's own pointer and not a copy made here, so how long it stays valid depends
// on the host.
const char* CAddinProfile::GetNodeName(XMLNODE node) {
  return m_host ? m_host->GetNodeName(node) : nullptr;
}
const char* CAddinProfile::GetNodeText(XMLNODE node) {
  return m_host ? m_host->GetNodeText(node) : nullptr;
}
XMLNODE CAddinProfile::GetParent(XMLNODE node) {
  return m_host ? m_host->GetParent(node) : nullptr;
}
// Without a host a walk over the children ends before its first turn, since the starting node is
// null.
XMLNODE CAddinProfile::GetFirstChild(XMLNODE node) {
  return m_host ? m_host->GetFirstChild(node) : nullptr;
}
XMLNODE CAddinProfile::GetNextSibling(XMLNODE node) {
  return m_host ? m_host->GetNextSibling(node) : nullptr;
}
XMLNODE CAddinProfile::FindChild(XMLNODE parent, const char* name) {
  return m_host ? m_host->FindChild(parent, name) : nullptr;
}
XMLNODE CAddinProfile::InsertNode(XMLNODE parent, XMLNODE after, const char* text, int length, int type) {
  return m_host ? m_host->InsertNode(parent, after, text, length, type) : nullptr;
}
XMLNODE CAddinProfile::AddChild(XMLNODE parent, const char* name, int type, int flags) {
  return m_host ? m_host->AddChild(parent, name, type, flags) : nullptr;
}
// Null is possible even from this creating call, namely without a host, so the result needs a
// check before it is used as a parent.
XMLNODE CAddinProfile::FindOrCreatePath(const char* path, int type, int flags) {
  return m_host ? m_host->FindOrCreatePath(path, type, flags) : nullptr;
}
XMLNODE CAddinProfile::FindPath(const char* path) {
  return m_host ? m_host->FindPath(path) : nullptr;
}
int CAddinProfile::RemoveChildrenWhere(XMLNODE parent, const char* name, const char* attribName, const char* attribValue) {
  return m_host ? m_host->RemoveChildrenWhere(parent, name, attribName, attribValue) : 0;
}
int CAddinProfile::RemoveChildren(XMLNODE parent, const char* name) {
  return m_host ? m_host->RemoveChildren(parent, name) : 0;
}
// A 0 from the missing host looks the same as a 0 from the host itself.
int CAddinProfile::RemoveNode(XMLNODE node) {
  return m_host ? m_host->RemoveNode(node) : 0;
}
int CAddinProfile::SetNodeText(XMLNODE node, const char* text) {
  return m_host ? m_host->SetNodeText(node, text) : 0;
}
int CAddinProfile::SetNodeType(XMLNODE node, int type) {
  return m_host ? m_host->SetNodeType(node, type) : 0;
}
const char* CAddinProfile::GetAttribName(XMLATTR attrib) {
  return m_host ? m_host->GetAttribName(attrib) : nullptr;
}
const char* CAddinProfile::GetAttribute(XMLNODE node, const char* name) {
  return m_host ? m_host->GetAttribute(node, name) : nullptr;
}
const char* CAddinProfile::GetAttribValue(XMLATTR attrib) {
  return m_host ? m_host->GetAttribValue(attrib) : nullptr;
}
// Starts the walk that GetNextAttrib continues from the returned handle; a null ends it.
XMLATTR CAddinProfile::GetFirstAttrib(XMLNODE node) {
  return m_host ? m_host->GetFirstAttrib(node) : nullptr;
}
XMLATTR CAddinProfile::GetNextAttrib(XMLATTR attrib) {
  return m_host ? m_host->GetNextAttrib(attrib) : nullptr;
}
XMLATTR CAddinProfile::FindAttrib(XMLNODE node, const char* name) {
  return m_host ? m_host->FindAttrib(node, name) : nullptr;
}
XMLATTR CAddinProfile::NewAttrib(XMLNODE node, XMLATTR after) {
  return m_host ? m_host->NewAttrib(node, after) : nullptr;
}
// Gives back an attribute handle, or null without a host, whereas RemoveAttribute gives a number.
XMLATTR CAddinProfile::ClearAttribute(XMLNODE node, const char* name) {
  return m_host ? m_host->ClearAttribute(node, name) : nullptr;
}
int CAddinProfile::SetAttribute(XMLNODE node, const char* name, const char* value) {
  return m_host ? m_host->SetAttribute(node, name, value) : 0;
}
int CAddinProfile::SetAttrib(XMLATTR attrib, const char* name, const char* value) {
  return m_host ? m_host->SetAttrib(attrib, name, value) : 0;
}
int CAddinProfile::RemoveAttribute(XMLNODE node, const char* name) {
  return m_host ? m_host->RemoveAttribute(node, name) : 0;
}
int CAddinProfile::RemoveAllAttribs(XMLNODE node) {
  return m_host ? m_host->RemoveAllAttribs(node) : 0;
}
