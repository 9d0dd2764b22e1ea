// The pictures of a PDF file written by the print layer: each image object's pixels decoded
// (deflated or JPEG), so a test can tell a printed page from a blank one.
#pragma once

#include <zlib.h>

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/docview/print.h"

namespace pdfcheck {

// Sends what the print layer prints into the PDF file `path` (a path of this system), noting the
// mode asked and whether the page is landscape, until QelSetPrintHook(nullptr).
inline void PrintIntoPdf(const std::string& path, int* mode, bool* landscape = nullptr) {
  QelSetPrintHook([path, mode, landscape](QPrinter* printer,
                                          const std::function<void(QPrinter*)>& paint,
                                          QelPrintMode m) -> BOOL {
    *mode = m;
    if (landscape) *landscape = printer->pageLayout().orientation() == QPageLayout::Landscape;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    paint(printer);
    return TRUE;
  });
}

inline int DictNumber(const std::string& dict, const char* key) {
  size_t at = dict.find(key);
  return at == std::string::npos ? 0 : std::atoi(dict.c_str() + at + std::strlen(key));
}

// The images of the file, as decoded pictures (RGB32); empty when it holds none.
inline std::vector<QImage> Images(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<QImage> out;
  for (size_t at = pdf.find("/Subtype /Image"); at != std::string::npos;
       at = pdf.find("/Subtype /Image", at + 1)) {
    const size_t open = pdf.rfind("<<", at), close = pdf.find(">>", at);
    const size_t start = pdf.find("stream", at), end = pdf.find("endstream", start);
    if (open == std::string::npos || close == std::string::npos || start == std::string::npos ||
        end == std::string::npos)
      break;
    const std::string dict = pdf.substr(open, close - open);
    size_t data = start + 6;
    if (pdf[data] == '\r') ++data;
    if (pdf[data] == '\n') ++data;
    const std::string bytes = pdf.substr(data, end - data);
    const int w = DictNumber(dict, "/Width "), h = DictNumber(dict, "/Height ");
    if (dict.find("/DCTDecode") != std::string::npos) {
      QImage img = QImage::fromData(QByteArray(bytes.data(), static_cast<int>(bytes.size())), "JPEG");
      if (!img.isNull()) out.push_back(img.convertToFormat(QImage::Format_RGB32));
    } else if (dict.find("/FlateDecode") != std::string::npos && w > 0 && h > 0) {
      const bool gray = dict.find("/DeviceGray") != std::string::npos;
      const int channels = gray ? 1 : 3;
      std::vector<unsigned char> raw(static_cast<size_t>(w) * h * channels);
      uLongf len = static_cast<uLongf>(raw.size());
      if (uncompress(raw.data(), &len, reinterpret_cast<const Bytef*>(bytes.data()),
                     static_cast<uLong>(bytes.size())) != Z_OK)
        continue;
      QImage img(w, h, QImage::Format_RGB32);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const unsigned char* p = raw.data() + (static_cast<size_t>(y) * w + x) * channels;
          img.setPixel(x, y, gray ? qRgb(p[0], p[0], p[0]) : qRgb(p[0], p[1], p[2]));
        }
      out.push_back(img);
    }
  }
  return out;
}

// The number of distinct colours of a picture, counted up to `enough`.
inline int Colours(const QImage& img, int enough = 3) {
  std::vector<QRgb> seen;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y) & 0xFFFFFF;
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
        seen.push_back(c);
        if (static_cast<int>(seen.size()) >= enough) return enough;
      }
    }
  return static_cast<int>(seen.size());
}

}  // namespace pdfcheck
