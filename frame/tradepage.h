// The assistant bar's page of the trading host: a host window for the page the trading host
// makes, which takes the order messages of the security menus (6469 to 6486) with the security
// and its order book.
#pragma once

#include "extlibs/jelk/jelkrecords.h"
#include "platform/wnd/wnd.h"

// The security argument of the order messages: the index, or -(index + 1) for a flash order, so
// that the security at index 0 keeps its flash mark.
LPARAM OrderSecurityArg(int index, bool flash);
// The security index of that argument, *flash set for a flash order.
int OrderSecurityIndex(LPARAM arg, bool* flash);

// The trading host's order of a menu message (wparam the book level, lparam the security argument;
// 6473 takes the index in wparam): FALSE for another message or an unknown security.
BOOL BuildPageOrder(UINT message, WPARAM level, LPARAM security, JelkPageOrder* order);

// A window holding a module's page: the module makes it inside the window, which sizes it.
class CModulePageHost : public CWnd {
  DECLARE_DYNAMIC(CModulePageHost)
 public:
  // The module's page inside it (null when the module made none).
  HWND HostedPage() const { return m_hPage; }

 protected:
  virtual HWND MakePage(HWND parent) { (void)parent; return nullptr; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND m_hPage = nullptr;
};

// The trading host's page; it also takes the order messages of the menus.
class CJelkPageHost : public CModulePageHost {
  DECLARE_DYNCREATE(CJelkPageHost)

 protected:
  HWND MakePage(HWND parent) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The futures plug-in's page on the assistant bar.
class CCtpPageHost : public CModulePageHost {
  DECLARE_DYNCREATE(CCtpPageHost)

 protected:
  HWND MakePage(HWND parent) override;
};
