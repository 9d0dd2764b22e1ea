// The input context of a window: the widget's input-method attribute, which the platform's input
// method asks through the top-level widget for the window that has the focus.
#include "platform/wnd/imm.h"

#include <QGuiApplication>
#include <QInputMethod>

#include "platform/wnd/winapi.h"
#include "platform/wnd/wndimpl.h"

namespace {
HIMC__ g_context{};
HIMC TheContext() { return &g_context; }
}  // namespace

HIMC ImmAssociateContext(HWND h, HIMC imc) {
  qelwnd::WndState* st = qelwnd::LookupUi(h);
  if (!st) return nullptr;
  HIMC before = st->imeOff ? nullptr : TheContext();
  st->imeOff = imc == nullptr;
  if (st->widget) st->widget->setAttribute(Qt::WA_InputMethodEnabled, !st->imeOff);
  if (GetFocus() == h && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
  return before;
}

HIMC ImmGetContext(HWND h) {
  qelwnd::WndState* st = qelwnd::LookupUi(h);
  return st && !st->imeOff ? TheContext() : nullptr;
}

BOOL ImmReleaseContext(HWND h, HIMC) { return qelwnd::LookupUi(h) != nullptr; }
