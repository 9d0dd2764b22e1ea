// The resource compiler's dialog files: what it refuses, with the file and line named.
#include <sys/wait.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/platform_ctl_dlg/ctlfixture.h"

namespace {

// What one compiler run left behind: the exit code, or -1 when the process did not exit normally,
// and everything it wrote to stderr.
struct Outcome {
  int status;
  std::string err;
};

Outcome Compile(const QTemporaryDir& dir, const std::string& dialog) {
  std::string base = dir.path().toStdString();
  // Each temporary stream closes at the end of its statement, so the text is on disk before the
  // command reads it.
  std::ofstream(base + "/strings.txt") << "1\tx\n";
  std::string dlgDir = base + "/dialogs";
  QDir().mkpath(QString::fromStdString(dlgDir));
  std::ofstream(dlgDir + "/one.dlg") << dialog;
  std::string cmd = std::string(QELRC_PATH) + " --strings " + base + "/strings.txt --dialogs " + dlgDir +
                    " --out " + base + "/out.cpp 2>" + base + "/err.txt";
  int rc = std::system(cmd.c_str());
  std::ifstream in(base + "/err.txt");
  std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A shell that cannot find the program exits with 127, so expecting exactly 1 tells a refusal
  // from a compiler that never ran.
  return Outcome{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, err};
}

}  // namespace

TEST(QelrcDialogs, RefusesBadDialogFiles) {
  struct Case {
    const char* what;
    const char8_t* text;
    const char* message;
  };
  // The number after one.dlg counts lines from 1: in the first case the control follows the dialog
  // and rect lines, hence 3.
  const Case cases[] = {
      {"unknown style", u8"dialog 5\nrect 0 0 10 10\ncontrol 1 edittext \"\" 0 0 5 5 ES_NONSENSE\n",
       "one.dlg:3: unknown style \"ES_NONSENSE\""},
      {"text without Big5", u8"dialog 5\nrect 0 0 10 10\ncaption \"\U0001F600\"\n", "one.dlg:3: the text"},
      {"no rect", u8"dialog 5\ncaption \"a\"\n", "the dialog has no rect"},
      {"no dialog line", u8"caption \"a\"\n", "one.dlg:1: a dialog file starts with"},
      {"bad id", u8"dialog 5\nrect 0 0 10 10\ncontrol 70000 ltext \"\" 0 0 5 5\n", "one.dlg:3: a control id"},
      {"open quote", u8"dialog 5\nrect 0 0 10 10\ncaption \"abc\n", "one.dlg:3: a text without its closing quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each case keeps an earlier one.dlg or out.cpp from affecting the result.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Outcome r = Compile(dir, reinterpret_cast<const char*>(c.text));
    EXPECT_EQ(r.status, 1);
    // Matches a substring, so the expected text may be just the start of the message.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  QTemporaryDir dir;
  // An accepted file, so the refusals above can't come from a compiler that rejects everything.
  Outcome ok = Compile(dir, reinterpret_cast<const char*>(
                            u8"# fine\ndialog 5\nrect 0 0 10 10\nfont 9 \"新細明體\"\n"
                            u8"control IDOK defpushbutton \"確定\" 1 1 5 5 ~WS_TABSTOP|WS_GROUP\n"));
  EXPECT_EQ(ok.status, 0) << ok.err;
}
