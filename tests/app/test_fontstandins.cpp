// The face table's stand-ins on a machine without the preferred Latin families: ctest runs this
// program with the tests' font configuration less the Liberation files. Each Latin face is drawn
// with the next installed family of its list, and the start-up log names each stand-in once.
#include <QFontDatabase>
#include <QString>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/applogs.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_internal.h"
#include "tests/common/testfolders.h"

namespace {

std::vector<std::string> LogLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(FontStandIns, AMissingPreferredFamilyIsReplacedByTheNextInstalledAndLogged) {
  ASSERT_FALSE(QFontDatabase::hasFamily("Liberation Sans")) << "the test's font configuration";
  ASSERT_TRUE(QFontDatabase::hasFamily("DejaVu Sans"));

  struct Face {
    const char* face;
    const char* preferred;
    const char* standIn;
  } const latin[] = {
      {"Arial", "Liberation Sans", "DejaVu Sans"},
      {"Times New Roman", "Liberation Serif", "DejaVu Serif"},
      {"Courier New", "Liberation Mono", "DejaVu Sans Mono"},
  };
  for (const Face& f : latin) {
    SCOPED_TRACE(f.face);
    EXPECT_EQ(qelgdi::ResolveFamily(f.face).toStdString(), f.standIn);
  }
  // The faces whose first family is installed keep it.
  EXPECT_EQ(qelgdi::ResolveFamily("Tahoma").toStdString(), "DejaVu Sans");
  EXPECT_EQ(qelgdi::ResolveFamily("宋体").toStdString(), "WenQuanYi Micro Hei");

  const std::vector<QelFontStandIn> standIns = QelFontStandIns();
  ASSERT_EQ(standIns.size(), std::size(latin));
  for (size_t i = 0; i < standIns.size(); ++i) {
    EXPECT_EQ(standIns[i].face, latin[i].face);
    EXPECT_EQ(standIns[i].preferred, latin[i].preferred);
    EXPECT_EQ(standIns[i].family, latin[i].standIn);
  }

  const std::string dir = MakeTestRoot("standins");
  ASSERT_FALSE(dir.empty());
  {
    CLogFile log;
    ASSERT_EQ(log.Open(0, dir.c_str(), "qelsys"), 1);
    LogFontStandIns(log);
    log.Close();
  }
  std::vector<std::string> logged;
  for (const std::string& line : LogLines(dir + "/qelsys.log"))
    if (line.find("字体") != std::string::npos) logged.push_back(line);
  ASSERT_EQ(logged.size(), std::size(latin));
  for (size_t i = 0; i < logged.size(); ++i) {
    const std::string want = std::string("字体") + latin[i].face + ": 未安装" + latin[i].preferred +
                             ", 以" + latin[i].standIn + "代替";
    EXPECT_NE(logged[i].find(want), std::string::npos) << logged[i];
  }
}

}  // namespace
