// Comparing a picture with one kept under tests/fixtures: the sizes must agree and only a few
// pixels may differ, by a little (text antialiasing). With QEL_UPDATE_GOLDEN set the picture is
// written there instead, to be looked at and committed. The picture of a failed comparison is
// saved in a folder of the test's own (under $TMPDIR) and named in the failure.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/common/testfolders.h"


inline ::testing::AssertionResult MatchesGolden(const QImage& shot, const std::string& name,
                                                double maxShare = 0.002, int maxDelta = 24) {
  const QString path = QString(QEL_FIXTURES) + "/" + QString::fromStdString(name);
  if (std::getenv("QEL_UPDATE_GOLDEN")) {
    QDir().mkpath(QFileInfo(path).path());
    if (!shot.save(path)) return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
    return ::testing::AssertionSuccess();
  }
  QImage want(path);
  if (want.isNull()) return ::testing::AssertionFailure() << "no picture " << path.toStdString();
  QImage got = shot.convertToFormat(QImage::Format_RGB32);
  want = want.convertToFormat(QImage::Format_RGB32);
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << name << ": size " << got.width() << "x" << got.height()
                                         << " against " << want.width() << "x" << want.height();
  long long off = 0;
  int worst = 0;
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x) {
      QRgb a = got.pixel(x, y), b = want.pixel(x, y);
      int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      if (d > maxDelta) ++off;
      worst = std::max(worst, d);
    }
  const long long allowed = static_cast<long long>(maxShare * got.width() * got.height());
  if (off > allowed) {
    static const std::string dir = MakeTestRoot("pictures");
    const QString failed =
        QString::fromStdString(dir) + "/" + QFileInfo(path).completeBaseName() + "-got.png";
    if (dir.empty() || !got.save(failed))
      return ::testing::AssertionFailure() << name << ": " << off << " pixels differ (allowed "
                                           << allowed << ", worst " << worst
                                           << "); this run's picture could not be saved";
    return ::testing::AssertionFailure() << name << ": " << off << " pixels differ (allowed " << allowed
                                         << ", worst " << worst << "); this run's picture: "
                                         << failed.toStdString();
  }
  return ::testing::AssertionSuccess();
}
