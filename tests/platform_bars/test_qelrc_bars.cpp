// The resource compiler's tool bars and icon and cursor files: what it refuses, naming the file.
#include <sys/wait.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// status is the exit code, or -1 when the command did not exit normally; err is the whole error
// output.
struct Outcome {
  int status;
  std::string err;
};

// One source file in its folder ("toolbars" or "images"), compiled alone.
Outcome Compile(const QTemporaryDir& dir, const std::string& folder, const std::string& name,
                const std::string& bytes) {
  std::string base = dir.path().toStdString();
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // command reads it.
  std::ofstream(base + "/strings.txt") << "1\tx\n";
  QDir().mkpath(QString::fromStdString(base + "/" + folder));
  // Binary mode and std::string keep zero bytes and line ends exactly as the case gives them.
  std::ofstream(base + "/" + folder + "/" + name, std::ios::binary) << bytes;
  std::string cmd = std::string(QELRC_PATH) + " --strings " + base + "/strings.txt --" + folder + " " + base +
                    "/" + folder + " --out " + base + "/out.cpp 2>" + base + "/err.txt";
  int rc = std::system(cmd.c_str());
  std::ifstream in(base + "/err.txt");
  // system() returns a wait status, not the exit code: an exit with 1 typically arrives as 256,
  // and WEXITSTATUS turns it back into 1.
  return Outcome{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1,
                 std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
}

TEST(QelrcBars, RefusesBadToolBarsAndIconFiles) {
  struct Case {
    const char* what;
    const char* folder;
    const char* name;
    std::string bytes;
    const char* message;
  };
  // An icon directory naming one image that lies past the file's end.
  std::string shortIco("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\x40\0\0\0\x16\0\0\0", 22);
  // Expected messages with a place read name:line:, so a bad button after the size line is
  // reported at 2. In 2.ico the entry asks for 64 bytes from offset 22, where the 22-byte file
  // already ends. 3.cur carries type 1, an icon's, where a cursor file has 2.
  const Case cases[] = {
      {"no size", "toolbars", "1.toolbar", "button 5\n", "needs its size line"},
      {"no button", "toolbars", "1.toolbar", "size 16 15\n", "needs a button"},
      {"size out of range", "toolbars", "1.toolbar", "size 0 15\nbutton 1\n", "1.toolbar:1: size takes"},
      {"command 0", "toolbars", "1.toolbar", "size 16 15\nbutton 0\n", "1.toolbar:2: button takes"},
      {"unknown line", "toolbars", "1.toolbar", "size 16 15\nbuton 3\n", "1.toolbar:2: unknown line"},
      {"other kind", "toolbars", "1.bar", "size 16 15\nbutton 3\n", "unknown tool bar kind"},
      {"not an icon", "images", "1.ico", "hello", "not an icon file"},
      {"image past the end", "images", "2.ico", shortIco, "an image runs past the file"},
      {"a cursor as icon", "images", "3.cur", std::string("\0\0\1\0\1\0", 6), "not a cursor file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case, so the compiler never meets an earlier case's bad file.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Outcome r = Compile(dir, c.folder, c.name, c.bytes);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  QTemporaryDir dir;
  // The accepted counterpart, with a comment line, a separator and a name instead of a number.
  Outcome ok = Compile(dir, "toolbars", "IDR_MAIN.toolbar", "# fine\nsize 16 15\nbutton 100\nseparator\nbutton 101\n");
  EXPECT_EQ(ok.status, 0) << ok.err;
}

}  // namespace
