// QelShowWindowNow: waits for the window's exposure, then a synchronous repaint.
#include "platform/wnd/shownow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>

#include "platform/wnd/wndimpl.h"

using namespace qelwnd;

// Spins the event loop until the top-level window holding hWnd is exposed, so a child's handle
// works too, then paints that whole window.
BOOL QelShowWindowNow(HWND hWnd, int timeoutMs) {
  WndState* st = LookupUi(hWnd);
  if (!st || !st->widget || !st->widget->isVisible()) return FALSE;
  QWidget* top = st->widget->window();
  QWindow* win = top->windowHandle();
  if (!win) return FALSE;
  QElapsedTimer clock;
  clock.start();
  // With timeoutMs 0 the loop never runs, and only a window already exposed gets painted.
  while (!win->isExposed() && clock.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  if (!win->isExposed()) return FALSE;
  top->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return TRUE;
}
