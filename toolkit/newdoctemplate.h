// CNewMultiDocTemplate: a document template whose shared menu is an owner-drawn menu with the
// images of the tool bar of the template's resource number.
#pragma once

#include "platform/docview/doctemplate.h"
#include "toolkit/newmenu.h"

class CNewMultiDocTemplate : public CMultiDocTemplate {
 public:
  CNewMultiDocTemplate(UINT resource, CRuntimeClass* doc, CRuntimeClass* frame, CRuntimeClass* view)
      : CMultiDocTemplate(resource, doc, frame, view) {}
  // The shared menu is the template's menu object's; the platform template does not destroy it.
  ~CNewMultiDocTemplate() override;
  void LoadTemplate() override;
  CNewMenu& Menu() { return m_menu; }

 private:
  CNewMenu m_menu;
};
