// The class library's printing: a view's picture (its client area as painted now) put on one page
// of the printer, stretched to the page keeping its proportions, through the print dialog, straight
// to the default printer, or after the print preview; and the same page rendered to a PDF file.
#pragma once

#include <functional>
#include <string>

#include <QImage>

#include "platform/win/wintypes.h"

class QPrinter;

enum QelPrintMode {
  kQelPrintDialog = 0,   // the print dialog first (ID_FILE_PRINT)
  kQelPrintDirect = 1,   // the default printer at once (ID_FILE_PRINT_DIRECT)
  kQelPrintPreview = 2,  // the print preview, which prints from its own button (ID_FILE_PRINT_PREVIEW)
};

// One page to print: the picture and a frame of one pixel drawn around it (frame < 0: none).
struct QelPrintPage {
  std::string title;             // the job's name (GB)
  QImage picture;
  LONG frame = -1;               // COLORREF of the frame
  bool landscape = true;         // the page's default orientation
};

// The window's client area as it is painted now; a null image for a stale handle.
QImage QelCaptureClientPicture(HWND hWnd);

// Paints the page onto the printer's page: the picture scaled to the page's height (or width, when
// that is what limits it), its proportions kept, at the page's top left.
void QelPaintPrintPage(QPrinter* printer, const QelPrintPage& page);

// Prints the page in the mode; the owner window parents the dialogs. FALSE when nothing was printed
// (no picture, cancelled, no printer).
BOOL QelPrintPicture(HWND owner, const QelPrintPage& page, QelPrintMode mode);

// Renders the page into a PDF file through the PDF printer. FALSE when the file cannot be written.
BOOL QelPrintPictureToPdf(const QelPrintPage& page, const char* path);

// For tests: takes the place of the print dialog and the preview. It receives the printer set up for
// the job and the page painter (which paints onto the printer it is given) and answers whether the
// job was printed.
using QelPrintHook =
    std::function<BOOL(QPrinter* printer, const std::function<void(QPrinter*)>& paint, QelPrintMode mode)>;
void QelSetPrintHook(QelPrintHook hook);
