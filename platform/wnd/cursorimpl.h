// The cursor objects behind HCURSOR handles, for the window layer's sources.
#pragma once

#include <QImage>
#include <QPoint>

#include "platform/win/winuser.h"

class QWidget;

// Shows the cursor on a window's widget (NULL hides it, as SetCursor(NULL) does).
void QelApplyCursor(QWidget* widget, HCURSOR cursor);
// The window the current mouse message is for: SetCursor shows its cursor there.
void QelSetCursorTarget(HWND hWnd);
// A cursor made from a picture and its hot spot (the layer's way to "our own" cursors).
HCURSOR QelCreateCursor(const QImage& image, QPoint hotSpot);
// Decodes a cursor or icon image of the platform's formats (a DIB with its AND mask, or PNG).
QImage QelDecodeCursorImage(const unsigned char* data, size_t size);
