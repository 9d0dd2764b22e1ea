// CLogFile: file names, banners, the line prefix, the 1000-byte cut, the 500 MB limit, closed
// logs, and whole lines from several threads.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/util/logfile.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/msgbox.h"
#include "tests/common/testfolders.h"

namespace {

// Runs CLogFile on real files in a temporary folder and reads them back as bytes. Lines splits the
// text and Matches compares each line with a pattern, because dates and times differ from run to
// run. The fixture replaces the message box with a hook that records its text, so a refused log
// can be checked without a dialog waiting for an answer.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Succeeds for folders as well as files; a test below uses it on a folder.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// '#' in the pattern stands for one decimal digit; every other byte for itself.
bool Matches(const std::string& text, const std::string& pattern) {
  // Equal lengths are required first, so a pattern never matches just the start of a line and the
  // loop can index both strings.
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (pattern[i] == '#') {
      if (text[i] < '0' || text[i] > '9') return false;
    } else if (text[i] != pattern[i]) {
      return false;
    }
  }
  return true;
}

// A final line break adds no entry, but a blank line does: "a\r\n\r\n" gives "a" and "". The blank
// line after the closing banner therefore counts in the totals below.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

const std::string kOpenBanner = "####-##-## 开启--------------------";
// Unlike the opening banner, this one carries the time after the date.
const std::string kCloseBanner = "####-##-## ##:##:## 关闭-----------";
const std::string kPrefix = "##:##:##:### ";

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string tmpl = MakeTestRoot("log");
    ASSERT_FALSE(tmpl.empty());
    root = tmpl;
    // The hook captures this fixture, so it has to be removed in TearDown before the object is
    // gone. Returning IDOK lets the caller carry on at once.
    QelSetMessageBoxHook([this](HWND, LPCSTR text, LPCSTR caption, UINT type) {
      boxText = text;
      boxCaption = caption;
      boxType = type;
      ++boxes;
      return IDOK;
    });
  }
  void TearDown() override {
    QelSetMessageBoxHook(nullptr);
    std::string cmd = "rm -rf '" + root + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  std::string root;
  std::string boxText, boxCaption;
  UINT boxType = 0;
  int boxes = 0;
};

}  // namespace

TEST_F(LogFileTest, PlainLogNameBannersAndPrefix) {
  // The folder does not exist yet; opening the log creates it.
  std::string folder = root + "/K0001";   // no trailing separator: one is added
  std::string path = folder + "/qelsys.log";
  {
    CLogFile log;
    ASSERT_EQ(log.Open(0, folder.c_str(), "qelsys"), 1);
    EXPECT_TRUE(Exists(path));
    // Read while the log is still open: the banner must already be in the file and not wait for
    // Close.
    std::vector<std::string> lines = Lines(ReadAll(path));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Matches(lines[0], kOpenBanner)) << lines[0];
    log.WriteLog("step %d of %s", 3, "同步");
    log.Write("plain text");
    log.Close();
    log.WriteLog("after closing");
  }
  std::string text = ReadAll(path);
  std::vector<std::string> lines = Lines(text);
  // Opening banner, two texts, closing banner and a blank line. The text written after Close must
  // not appear.
  ASSERT_EQ(lines.size(), 5u) << text;
  EXPECT_TRUE(Matches(lines[1], kPrefix + "step 3 of 同步")) << lines[1];
  // Write puts the text down as it is, without the time prefix that WriteLog adds.
  EXPECT_EQ(lines[2], "plain text");
  EXPECT_TRUE(Matches(lines[3], kCloseBanner)) << lines[3];
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
  EXPECT_EQ(boxes, 0);
}

TEST_F(LogFileTest, DailyLogNameAndFolderWithBackslash) {
  // The date is taken before and after opening, and either name is accepted, so the test also
  // passes across midnight.
  time_t before = time(nullptr);
  CLogFile log;
  // The backslash counts as the separator, so the file lands directly in root.
  std::string folder = root + "\\";   // the system's own form of a folder
  ASSERT_EQ(log.Open(1, folder.c_str(), "qelw"), 1);
  time_t after = time(nullptr);
  log.Close();
  bool found = false;
  for (time_t t : {before, after}) {
    struct tm tm;
    localtime_r(&t, &tm);
    char name[64];
    std::snprintf(name, sizeof name, "/qelw_%04d%02d%02d.log", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday);
    found = found || Exists(root + name);
  }
  EXPECT_TRUE(found);
}

TEST_F(LogFileTest, ReopeningAppendsAndNeverTruncates) {
  for (int run = 0; run < 2; ++run) {
    CLogFile log;
    ASSERT_EQ(log.Open(0, root.c_str(), "qelsys"), 1);
    log.WriteLog("run %d", run);
  }   // the destructor closes
  std::vector<std::string> lines = Lines(ReadAll(root + "/qelsys.log"));
  // Each run adds four lines: opening banner, text, closing banner and a blank one. The second run
  // therefore starts at index 4.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_TRUE(Matches(lines[0], kOpenBanner));
  EXPECT_TRUE(Matches(lines[1], kPrefix + "run 0"));
  EXPECT_TRUE(Matches(lines[2], kCloseBanner));
  EXPECT_TRUE(Matches(lines[4], kOpenBanner));
  EXPECT_TRUE(Matches(lines[5], kPrefix + "run 1"));
}

TEST_F(LogFileTest, LongTextIsCutAt1000Bytes) {
  CLogFile log;
  ASSERT_EQ(log.Open(0, root.c_str(), "cut"), 1);
  std::string longText(1500, 'x');
  // A different letter marks every hundredth character, from 'a' at 0 to 'o' at 1400, so the
  // comparison shows that the first 1000 bytes were kept, not just any 1000.
  for (int i = 0; i < 1500; i += 100) longText[i] = static_cast<char>('a' + i / 100);
  log.WriteLog("%s", longText.c_str());
  // Exactly at the limit nothing may be lost. The prefix is not counted in the 1000 bytes.
  log.WriteLog("%s", std::string(1000, 'y').c_str());
  log.Close();
  std::vector<std::string> lines = Lines(ReadAll(root + "/cut.log"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(Matches(lines[1], kPrefix + longText.substr(0, 1000)));
  EXPECT_TRUE(Matches(lines[2], kPrefix + std::string(1000, 'y')));
}

TEST_F(LogFileTest, NeverOpenedLogIgnoresEverything) {
  CLogFile log;
  log.WriteLog("nothing %d", 1);
  log.Write("nothing");
  log.Close();
  CLogFile refused;
  // Only the last part of the path may be created, so a missing parent makes Open return 0 and
  // leaves nothing behind.
  EXPECT_EQ(refused.Open(0, (root + "/missing/deeper").c_str(), "x"), 0);   // one level only
  refused.WriteLog("nothing");
  EXPECT_FALSE(Exists(root + "/missing"));
  EXPECT_EQ(boxes, 0);
}

TEST_F(LogFileTest, FileOver500MegabytesIsRefused) {
  // 500 * 1024 * 1024 bytes.
  const off_t kLimit = 524288000;
  std::string path = root + "/big.log";
  { std::ofstream(path, std::ios::binary); }
  ASSERT_EQ(truncate(path.c_str(), kLimit), 0);   // sparse: fast and small on disk
  {
    CLogFile log;
    // A file of exactly the limit is still accepted; one byte more, set below, is refused.
    ASSERT_EQ(log.Open(0, root.c_str(), "big"), 1);
    log.WriteLog("appended");
  }
  EXPECT_EQ(boxes, 0);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_GT(st.st_size, kLimit);   // appended, not truncated

  ASSERT_EQ(truncate(path.c_str(), kLimit + 1), 0);
  CLogFile log;
  EXPECT_EQ(log.Open(0, root.c_str(), "big"), 0);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(boxCaption, "QelW");
  // The box receives its text in the Big5 code page, so the expected text is converted before
  // comparing.
  EXPECT_EQ(boxText, QelFromUtf8(reinterpret_cast<const char*>(
                                     u8"日志文件已經超過500M了,請進行清除!"),
                                 CP_BIG5));
  EXPECT_EQ(boxType & MB_ICONMASK, MB_ICONWARNING);
  // After a refused Open the object must behave like a closed log; the unchanged size below shows
  // that neither this text nor a banner was written.
  log.WriteLog("ignored");
  log.Close();
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, kLimit + 1);
}

TEST_F(LogFileTest, LinesOfSeveralThreadsNeverInterleave) {
  const int kThreads = 6, kLines = 400;
  const std::string pad(300, '.');
  {
    CLogFile log;
    ASSERT_EQ(log.Open(0, root.c_str(), "threads"), 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        // The thread number is a single digit and the counter has four, so each line's tag is 8
        // characters long.
        for (int i = 0; i < kLines; ++i) log.WriteLog("T%d-%04d-%s", t, i, pad.c_str());
      });
    // All threads must end before the block does, since the log and the captured locals are used
    // by reference.
    for (auto& th : threads) th.join();
  }
  std::vector<std::string> lines = Lines(ReadAll(root + "/threads.log"));
  // 6 * 400 lines plus the two banners and the final blank line make 2403.
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines + 3));
  std::vector<int> next(kThreads, 0);
  for (size_t i = 1; i <= static_cast<size_t>(kThreads * kLines); ++i) {
    const std::string& line = lines[i];
    // 13 characters of prefix, 8 of tag and 300 of padding give 321; a line broken by another
    // thread would miss this length.
    ASSERT_EQ(line.size(), kPrefix.size() + 8 + pad.size()) << line;
    int t = line[kPrefix.size() + 1] - '0';
    ASSERT_TRUE(t >= 0 && t < kThreads);
    char expected[16];
    // Threads may alternate in any way, but the lines of one thread must appear in the order it
    // wrote them, so each has its own counter.
    std::snprintf(expected, sizeof expected, "T%d-%04d-", t, next[t]++);
    EXPECT_TRUE(Matches(line, kPrefix + expected + pad)) << line;
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines);
}
