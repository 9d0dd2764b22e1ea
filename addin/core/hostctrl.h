// Host-made controls placed in add-in pages: CHostCtrl wraps the host control's window in place
// of a placeholder of the page's template, the typed wrappers add the control's typed interface.
#pragma once

#include <string>

#include "addin/core/modalstate.h"
#include "extlibs/jelk/addinapi.h"
#include "platform/wnd/wnd.h"

class CHostCtrl : public CWnd {
 public:
  explicit CHostCtrl(const char* typeName) : m_type(typeName) {}
  ~CHostCtrl() override { Release(); }

  // Replaces the dialog's item id by a host control; 1, or 0 when nothing was replaced.
  virtual BOOL AttachToDlgItem(IAddinPort* creator, CWnd* dialog, UINT id);
  virtual BOOL CreateByHost(IAddinPort* creator, CWnd* parent, const RECT& rect, UINT id,
                            DWORD style, const char* text);
  virtual BOOL Create(IAddinPort* creator, CWnd* parent, const RECT& rect, UINT id);
  BOOL ReplaceDlgItem(IAddinPort* creator, CWnd* dialog, UINT id);
  void Release();

  IControl* Control() const { return m_control; }
  const std::string& TypeName() const { return m_type; }
  void BeginModalState() override { m_modal.Begin(m_hWnd); }
  void EndModalState() override { m_modal.End(m_hWnd); }

 protected:
  virtual void QueryTyped() {}
  std::string m_type;
  IAddinPort* m_creator = nullptr;
  IControl* m_control = nullptr;
  CAddinModalState m_modal;
};

// A wrapper that asks the control for its typed interface T with parameter 0.
template <typename T>
class CHostTypedCtrl : public CHostCtrl {
 public:
  explicit CHostTypedCtrl(const char* typeName) : CHostCtrl(typeName) {}
  T* Typed() const { return m_typed; }

 protected:
  void QueryTyped() override {
    m_typed = m_control ? static_cast<T*>(m_control->QueryTyped(m_param)) : nullptr;
  }
  int m_param = 0;
  T* m_typed = nullptr;
};
