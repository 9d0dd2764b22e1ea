// A profile of the trading host (client, user and default profiles): an XML tree under a root
// element "ROOT" offered to add-ins as IXMLProfile, kept in a GB-coded file.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "extlibs/jelk/addinapi.h"

class CHostProfile : public IXMLProfile {
 public:
  CHostProfile();
  // Reads the file (a missing or broken file leaves an empty root); writes it beside and renames.
  bool Load(const std::string& path);
  bool Save(const std::string& path) const;
  pugi::xml_node Root() { return m_doc.document_element(); }
  // Sets section/.../key attribute "Val" (creating the path under the root).
  void SetVal(const std::string& path, const std::string& value);

  int GetNodeType(XMLNODE node) override;
  const char* GetNodeName(XMLNODE node) override;
  const char* GetNodeText(XMLNODE node) override;
  XMLNODE GetParent(XMLNODE node) override;
  XMLNODE GetFirstChild(XMLNODE node) override;
  XMLNODE GetNextSibling(XMLNODE node) override;
  XMLNODE FindChild(XMLNODE parent, const char* name) override;
  XMLNODE InsertNode(XMLNODE parent, XMLNODE after, const char* text, int length,
                     int type) override;
  XMLNODE AddChild(XMLNODE parent, const char* name, int type, int flags) override;
  XMLNODE FindOrCreatePath(const char* path, int type, int flags) override;
  XMLNODE FindPath(const char* path) override;
  int RemoveChildrenWhere(XMLNODE parent, const char* name, const char* attribName,
                          const char* attribValue) override;
  int RemoveChildren(XMLNODE parent, const char* name) override;
  int RemoveNode(XMLNODE node) override;
  int SetNodeText(XMLNODE node, const char* text) override;
  int SetNodeType(XMLNODE node, int type) override;
  const char* GetAttribName(XMLATTR attrib) override;
  const char* GetAttribute(XMLNODE node, const char* name) override;
  const char* GetAttribValue(XMLATTR attrib) override;
  XMLATTR GetFirstAttrib(XMLNODE node) override;
  XMLATTR GetNextAttrib(XMLATTR attrib) override;
  XMLATTR FindAttrib(XMLNODE node, const char* name) override;
  XMLATTR NewAttrib(XMLNODE node, XMLATTR after) override;
  XMLATTR ClearAttribute(XMLNODE node, const char* name) override;
  int SetAttribute(XMLNODE node, const char* name, const char* value) override;
  int SetAttrib(XMLATTR attrib, const char* name, const char* value) override;
  int RemoveAttribute(XMLNODE node, const char* name) override;
  int RemoveAllAttribs(XMLNODE node) override;

 private:
  pugi::xml_node Node(XMLNODE n);
  void EnsureRoot();
  pugi::xml_document m_doc;
};
