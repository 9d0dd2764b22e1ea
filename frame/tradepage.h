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

class CJelkPageHost : public CWnd {
  DECLARE_DYNCREATE(CJelkPageHost)
 public:
  // The trading host's page inside it (null when the host made none).
  HWND HostedPage() const { return m_hPage; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND m_hPage = nullptr;
};

// The futures plug-in's page on the assistant bar: made by the plug-in inside this window and
// sized with it.
class CCtpPageHost : public CWnd {
  DECLARE_DYNCREATE(CCtpPageHost)
 public:
  HWND HostedPage() const { return m_hPage; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND m_hPage = nullptr;
};
