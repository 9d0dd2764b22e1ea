// Printing of a view's picture on Qt's print support: the print dialog, the default printer, the
// print preview and the PDF printer.
#include "platform/docview/print.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/sys/codepage.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/wndimpl.h"

namespace {

QelPrintHook g_hook;

// The title holds bytes in the GB code page, so it is turned into UTF-8 before Qt makes a string
// of it.
void SetUp(QPrinter* printer, const QelPrintPage& page) {
  printer->setDocName(QString::fromStdString(QelToUtf8(page.title, CP_GB)));
  printer->setPageOrientation(page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QWidget* ParentOf(HWND owner) {
  CWnd* w = owner ? CWnd::FromHandle(owner) : nullptr;
  return w ? w->QelWidget() : nullptr;
}

}  // namespace

// A null image from here is refused by both print functions, so a stale handle ends as FALSE and
// never as an empty page.
QImage QelCaptureClientPicture(HWND hWnd) {
  qelwnd::WndState* st = hWnd ? qelwnd::LookupUi(hWnd) : nullptr;
  return st ? qelwnd::RenderWindow(st) : QImage();
}

void QelPaintPrintPage(QPrinter* printer, const QelPrintPage& page) {
  if (!printer || page.picture.isNull()) return;
  QPainter p;
  if (!p.begin(printer)) return;
  // Only the size of this rectangle is used. For a picture of 800 by 400 and an area of 4000 by
  // 3000 the scale is the smaller of 5 and 7.5, which gives 4000 by 2000.
  const QRect area = printer->pageLayout().paintRectPixels(printer->resolution());
  QImage pic = page.picture;
  if (page.frame >= 0) {
    // The frame goes onto a converted copy, so the caller's picture stays as it was. The painter
    // on that copy ends with this block, before the copy is drawn to the page.
    pic = pic.convertToFormat(QImage::Format_RGB32);
    QPainter f(&pic);
    const COLORREF c = static_cast<COLORREF>(page.frame);
    f.setPen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    // A one-pixel outline covers one pixel more than its width and height, so a picture 100 wide
    // needs 99 here to keep the right edge inside.
    f.drawRect(0, 0, pic.width() - 1, pic.height() - 1);
  }
  // The picture at the page's height, unless its width would not fit.
  QSize size = pic.size().scaled(area.size(), Qt::KeepAspectRatio);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRect(QPoint(0, 0), size), pic);
  p.end();
}

BOOL QelPrintPicture(HWND owner, const QelPrintPage& page, QelPrintMode mode) {
  if (page.picture.isNull()) return FALSE;
  QPrinter printer(QPrinter::HighResolution);
  SetUp(&printer, page);
  auto paint = [&page](QPrinter* to) { QelPaintPrintPage(to, page); };
  // The hook is asked before the check for printers, so a test needs no printer installed.
  if (g_hook) return g_hook(&printer, paint, mode);
  switch (mode) {
    case kQelPrintDirect:
      if (QPrinterInfo::availablePrinterNames().isEmpty()) return FALSE;
      paint(&printer);
      return TRUE;
    case kQelPrintPreview: {
      QPrintPreviewDialog dlg(&printer, ParentOf(owner));
      // The preview can ask for its pages more than once, so painting must be repeatable and must
      // leave the page unchanged.
      QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, [&](QPrinter* to) { paint(to); });
      return dlg.exec() == QDialog::Accepted ? TRUE : FALSE;
    }
    case kQelPrintDialog:
    default: {
      QPrintDialog dlg(&printer, ParentOf(owner));
      if (dlg.exec() != QDialog::Accepted) return FALSE;
      paint(&printer);
      return TRUE;
    }
  }
}

BOOL QelPrintPictureToPdf(const QelPrintPage& page, const char* path) {
  if (page.picture.isNull() || !path || !*path) return FALSE;
  QPrinter printer(QPrinter::HighResolution);
  SetUp(&printer, page);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromUtf8(path));
  QelPaintPrintPage(&printer, page);
  return QFileInfo(QString::fromUtf8(path)).size() > 0 ? TRUE : FALSE;
}

void QelSetPrintHook(QelPrintHook hook) { g_hook = std::move(hook); }
