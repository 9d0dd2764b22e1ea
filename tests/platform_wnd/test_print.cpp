// The print layer: a window's picture put on the page of Qt's PDF printer, its proportions kept,
// its frame drawn; the dialogs' place taken by the test hook.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>

#include <string>

#include "platform/docview/print.h"
#include "tests/common/pdfcheck.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"

namespace {

QImage Picture() {
  QImage img(300, 150, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.fillRect(20, 20, 100, 60, Qt::red);
  p.fillRect(160, 50, 100, 80, Qt::blue);
  return img;
}

TEST(Print, APictureRendersToAPdfPageWithItsFrame) {
  EnsureQApp();
  const std::string pdf = MakeTestRoot("print") + "/page.pdf";
  QelPrintPage page;
  page.title = "分析图";
  page.picture = Picture();
  page.frame = RGB(0, 128, 0);
  ASSERT_TRUE(QelPrintPictureToPdf(page, pdf.c_str()));
  const std::vector<QImage> images = pdfcheck::Images(pdf);
  ASSERT_EQ(1u, images.size());
  const QImage& img = images[0];
  EXPECT_GE(pdfcheck::Colours(img, 4), 4);   // white, red, blue and the frame
  EXPECT_NEAR(2.0, double(img.width()) / img.height(), 0.05);
  const QRgb frame = img.pixel(0, img.height() / 2);   // green, as far as scaling keeps it
  EXPECT_GT(qGreen(frame), qRed(frame) + 40);
  EXPECT_GT(qGreen(frame), qBlue(frame) + 40);
  // Nothing to print: no file.
  page.picture = QImage();
  EXPECT_FALSE(QelPrintPictureToPdf(page, (pdf + "2").c_str()));
}

TEST(Print, TheHookTakesThePlaceOfTheDialogsAndPrintsThePage) {
  EnsureQApp();
  const std::string pdf = MakeTestRoot("printhook") + "/preview.pdf";
  int seen = -1;
  QelSetPrintHook([&](QPrinter* printer, const std::function<void(QPrinter*)>& paint,
                      QelPrintMode mode) -> BOOL {
    seen = mode;
    EXPECT_EQ(QPageLayout::Landscape, printer->pageLayout().orientation());
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(pdf));
    paint(printer);
    return TRUE;
  });
  QelPrintPage page;
  page.picture = Picture();
  EXPECT_TRUE(QelPrintPicture(nullptr, page, kQelPrintPreview));
  EXPECT_EQ(kQelPrintPreview, seen);
  const std::vector<QImage> images = pdfcheck::Images(pdf);
  ASSERT_EQ(1u, images.size());
  EXPECT_GE(pdfcheck::Colours(images[0]), 3);
  QelSetPrintHook(nullptr);
}

}  // namespace
