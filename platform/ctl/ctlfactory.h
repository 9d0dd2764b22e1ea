// The control factory: window class names ("Button", "Edit", "SysListView32", ...) mapped to the
// functions that create their CWnd objects; dialog templates create every control through it.
#pragma once

#include "platform/wnd/wnd.h"

// Creates the CWnd object for a window class name ("Button", "Edit", "Static", "ComboBox",
// "ListBox", "ScrollBar", "SysListView32", "SysTreeView32", "SysTabControl32",
// "msctls_updown32", "msctls_trackbar32", "msctls_progress32", "SysDateTimePick32",
// "msctls_hotkey32", "RichEdit20A", ...); NULL for an unknown class.
using QelControlCreator = CWnd* (*)();
// Class names compare case-insensitively; a second registration of a name replaces the first.
void QelRegisterControlClass(const char* className, QelControlCreator create);
CWnd* QelCreateControlObject(const char* className);

// Registers a class from a static object in the file that builds it:
//   static QelControlRegistrar s_reg("Button", [] () -> CWnd* { return new CButton; });
struct QelControlRegistrar {
  QelControlRegistrar(const char* className, QelControlCreator create) {
    QelRegisterControlClass(className, create);
  }
};
