// The image module's image object: pictures from files and resources, their size, saving as PNG
// (the picture export), and the refusals.
#include <QColor>
#include <QImage>

#include "extlibs/qelimage/qelimage.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "tests/extlibs_modules/modtest.h"

using modtest::Module;
using modtest::ProgramFile;
using modtest::TempDir;

namespace {

// Drives the image module through function pointers looked up in the opened library, with Qt as
// the independent judge of the files. Before each test a module object is created and a 20x10
// picture of one colour is written as PNG and BMP into a temporary folder. The tests load those
// files or resources, ask for the size, export to PNG and read the export back with Qt. The object
// must be given back through the module's own delete entry while the library is still open.
class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_module.loaded());
    // decltype takes the pointer type from the header without calling or linking the function, so
    // the looked-up entry and its declaration stay in step.
    m_new = m_module.Get<decltype(&NewQelImg)>("NewQelImg");
    m_delete = m_module.Get<decltype(&DeleteQelImg)>("DeleteQelImg");
    ASSERT_TRUE(m_new && m_delete);
    m_img = m_new();
    ASSERT_NE(m_img, nullptr);
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 40));
    ASSERT_TRUE(picture.save(QString::fromStdString(m_dir.str() + "red.png"), "PNG"));
    ASSERT_TRUE(picture.save(QString::fromStdString(m_dir.str() + "red.bmp"), "BMP"));
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when no object may exist yet.
    if (m_img != nullptr) m_delete(m_img);
  }
  std::string Path(const char* name) const { return m_dir.str() + name; }

  // Built before SetUp and destroyed after TearDown, so the library stays open for the object's
  // whole life.
  Module m_module{ProgramFile("QelImage.dll")};
  TempDir m_dir;
  decltype(&NewQelImg) m_new = nullptr;
  decltype(&DeleteQelImg) m_delete = nullptr;
  IQelImg* m_img = nullptr;
};

TEST_F(ImageTest, LoadsFilesByFormatAndTellsTheirSize) {
  EXPECT_EQ(m_img->IsLoaded(), 0);
  EXPECT_EQ(m_img->GetWidth(), 0);
  EXPECT_EQ(m_img->GetHeight(), 0);
  EXPECT_EQ(m_img->LoadFile(Path("red.png").c_str(), QELIMG_PNG), 1);
  EXPECT_EQ(m_img->IsLoaded(), 1);
  EXPECT_EQ(m_img->GetWidth(), 20);
  EXPECT_EQ(m_img->GetHeight(), 10);
  EXPECT_EQ(m_img->LoadFile(Path("red.bmp").c_str(), QELIMG_BMP), 1);
  EXPECT_EQ(m_img->LoadFile(Path("red.png").c_str(), QELIMG_ANY), 1);

  // A failed load says so and keeps the picture held before.
  EXPECT_EQ(m_img->LoadFile(Path("red.png").c_str(), QELIMG_BMP), 0);
  EXPECT_EQ(m_img->LoadFile(Path("none.png").c_str(), QELIMG_PNG), 0);
  EXPECT_EQ(m_img->LoadFile(Path("red.png").c_str(), 99), 0);
  EXPECT_EQ(m_img->LoadFile("", QELIMG_PNG), 0);
  EXPECT_EQ(m_img->GetWidth(), 20);
}

TEST_F(ImageTest, SavesABitmapAsPng) {
  EXPECT_EQ(m_img->SaveFile(Path("empty.png").c_str(), QELIMG_PNG), 0);   // nothing held
  ASSERT_EQ(m_img->LoadFile(Path("red.bmp").c_str(), QELIMG_BMP), 1);
  // Loading accepts ANY, but a save needs a named format.
  EXPECT_EQ(m_img->SaveFile(Path("out.png").c_str(), QELIMG_ANY), 0);
  ASSERT_EQ(m_img->SaveFile(Path("out.png").c_str(), QELIMG_PNG), 1);
  QImage back;
  ASSERT_TRUE(back.load(QString::fromStdString(Path("out.png")), "PNG"));
  EXPECT_EQ(back.size(), QSize(20, 10));
  EXPECT_EQ(QColor(back.pixel(5, 5)), QColor(200, 30, 40));
  EXPECT_EQ(m_img->SaveFile(Path("no/such/folder/out.png").c_str(), QELIMG_PNG), 0);
}

TEST_F(ImageTest, DrawingWaitsForTheGdiLayerAndSaysSo) {
  ASSERT_EQ(m_img->LoadFile(Path("red.png").c_str(), QELIMG_PNG), 1);
  EXPECT_EQ(m_img->Draw(nullptr, 0, 0, -1, -1, 0, 0), 0);
}

TEST_F(ImageTest, LoadsPngAndBitmapResourcesOfAResourceLibrary) {
  HMODULE res = LoadLibraryA(ProgramFile("Quorvel.dll").c_str());
  ASSERT_NE(res, nullptr);
  HRSRC help = FindResourceA(res, MAKEINTRESOURCE(986), "PNG");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(m_img->LoadResource(help, QELIMG_PNG, res), 1);
  EXPECT_EQ(m_img->GetWidth(), 10);
  EXPECT_EQ(m_img->GetHeight(), 10);
  EXPECT_EQ(m_img->LoadResource(nullptr, QELIMG_PNG, res), 0);
  FreeLibrary(res);

  HMODULE test = LoadLibraryA(TEST_RES_PATH);
  ASSERT_NE(test, nullptr);
  HRSRC bmp = FindResourceA(test, "IDB_TESTBMP", RT_BITMAP);
  ASSERT_NE(bmp, nullptr);
  ASSERT_EQ(m_img->LoadResource(bmp, QELIMG_BMP, test), 1);   // the DIB without its file header
  EXPECT_EQ(m_img->GetWidth(), 3);
  EXPECT_EQ(m_img->GetHeight(), 2);
  // The colours are checked through the export. A DIB normally stores its bottom row first, so a
  // load that missed this would swap the red row at y=1 and the blue row at y=0.
  ASSERT_EQ(m_img->SaveFile(Path("bmp.png").c_str(), QELIMG_PNG), 1);
  QImage back(QString::fromStdString(Path("bmp.png")));
  EXPECT_EQ(QColor(back.pixel(0, 1)), QColor(255, 0, 0));   // bottom row
  EXPECT_EQ(QColor(back.pixel(0, 0)), QColor(0, 0, 255));
  FreeLibrary(test);
}

}  // namespace
