// The base-data update: one file's checks (the bound, the chunks, the MD5, the replacement), the
// archive that must be taken whole, and runs against the project's quote host serving the demo
// market (the answers handed to the dialog on this thread, as the main frame's 4045 does).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "../platform_ctl_ctrl/ctltestapp.h"
#include "app/appdirs.h"
#include "comm/commmsg.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/files.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "quotehost/zipfile.h"
#include "sectors/dialogs/dataupdatedlg.h"
#include "tests/comm/livehost.h"

namespace fs = std::filesystem;

namespace {

// Checks the base-data update at two levels. The file tests feed CFileFetch announcements and
// chunks by hand and compare the file on disk, and give the unpacker one good and one bad archive.
// The live tests start a quote host, run the real dialog against it and compare its counters and
// the stored files. There the arriving answers are only counted under a lock, and the test's own
// loop passes them on to the dialog one message at a time.
std::string ReadAll(const std::string& os) {
  std::ifstream f(os, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
void WriteAll(const std::string& os, const std::string& bytes) {
  std::ofstream f(os, std::ios::binary);
  f << bytes;
}
// The buffer holds the 32 hexadecimal digits and the closing zero.
std::string Md5(const std::string& bytes) {
  char out[33] = {};
  MD5_Buffer(bytes.data(), static_cast<int>(bytes.size()), out);
  return out;
}

class FileFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time apart, and anything
    // left by an earlier process with the same id is removed first.
    m_dir = fs::temp_directory_path() / ("qel_fetch_" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_local = (m_dir / "f.bin").string();
  }
  void TearDown() override { fs::remove_all(m_dir); }
  fs::path m_dir;
  std::string m_local;
};

TEST_F(FileFetchTest, ACurrentFileIsNotFetchedAndAFetchedOneMustMatch) {
  const std::string body = "0123456789";
  WriteAll(m_local, body);
  {
    CFileFetch f(m_local, 4);
    EXPECT_EQ(CFileFetch::kDone, f.OnInfo(10, 1, Md5(body).c_str()));
    EXPECT_TRUE(f.WasCurrent());
    CFileFetch g(m_local, 4);   // no MD5 announced: the length is enough
    EXPECT_EQ(CFileFetch::kDone, g.OnInfo(10, 0, ""));
    CFileFetch none(m_local, 4);
    // An announced length of 0 ends the fetch at once, but does not count as the local file being
    // current.
    EXPECT_EQ(CFileFetch::kDone, none.OnInfo(0, 0, ""));
    EXPECT_FALSE(none.WasCurrent());
    CFileFetch big(m_local, 4);
    // One byte above the bound is refused on the announcement alone, before any chunk.
    EXPECT_EQ(CFileFetch::kRefused, big.OnInfo(kMaxUpdateFileLength + 1, 0, ""));
  }
  // A new body in chunks of 4: 4, 4, 2.
  const std::string fresh = "abcdefghij";
  CFileFetch f(m_local, 4);
  // The old and the new body are both 10 bytes long, so only the differing MD5 makes the file be
  // fetched.
  ASSERT_EQ(CFileFetch::kFetch, f.OnInfo(10, 1, Md5(fresh).c_str()));
  EXPECT_EQ(CFileFetch::kFetch, f.OnChunk(reinterpret_cast<const BYTE*>("abcd"), 4, 0));
  EXPECT_EQ(CFileFetch::kFetch, f.OnChunk(reinterpret_cast<const BYTE*>("efgh"), 4, 4));
  // 8 + 2 reaches the announced 10 bytes and the MD5 fits, so this chunk completes the fetch: the
  // local file has the new body and no .part file remains.
  EXPECT_EQ(CFileFetch::kDone, f.OnChunk(reinterpret_cast<const BYTE*>("ij"), 2, 8));
  EXPECT_EQ(fresh, ReadAll(m_local));
  EXPECT_FALSE(fs::exists(m_local + ".part"));

  // Each case breaks one rule. The four bytes at 8 would end at 12, past 10. The offset 8 comes
  // when 4 is due. Two bytes at 4 are fewer than a full chunk although 10 is not reached. The last
  // has the right length and offsets, so only the MD5 at the end can refuse it.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, LONG>> chunks;
    std::string md5;
  } refused[] = {
      {"a chunk past the length", {{"abcd", 0}, {"efgh", 4}, {"ijkl", 8}}, Md5(fresh)},
      {"a chunk at another offset", {{"abcd", 0}, {"ijkl", 8}}, Md5(fresh)},
      {"a short file", {{"abcd", 0}, {"ef", 4}}, Md5(fresh)},
      {"another MD5", {{"abcd", 0}, {"efgh", 4}, {"iX", 8}}, Md5(fresh)},
  };
  for (const Case& c : refused) {
    // Every round starts from the old body again, so that the comparison after the refusal shows
    // the local file was not touched.
    WriteAll(m_local, body);
    CFileFetch r(m_local, 4);
    ASSERT_EQ(CFileFetch::kFetch, r.OnInfo(10, 1, c.md5.c_str()));
    CFileFetch::Step step = CFileFetch::kFetch;
    for (const auto& [bytes, offset] : c.chunks) {
      step = r.OnChunk(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()), offset);
      // A refusal ends the fetch, so no further chunk is handed in and step keeps the refusing
      // answer.
      if (step != CFileFetch::kFetch) break;
    }
    EXPECT_EQ(CFileFetch::kRefused, step) << c.what;
    EXPECT_EQ(body, ReadAll(m_local)) << c.what << ": the local file stays";
  }
}

TEST_F(FileFetchTest, DayFileNamesAndArchivesTakenWhole) {
  EXPECT_EQ("vipdoc/sh/lday/sh600000.day", UpdateDayFileName(1, "600000"));
  EXPECT_EQ("vipdoc/sz/lday/sz000001.day", UpdateDayFileName(0, "000001"));
  // The leading vipdoc/ is replaced by the given folder, which may lie elsewhere. A name that does
  // not start with it gives an empty path.
  EXPECT_EQ("/h/vipdoc\\sh/lday/sh600000.day", UpdateDayFileLocal("/h/vipdoc\\", "vipdoc/sh/lday/sh600000.day"));
  EXPECT_EQ("", UpdateDayFileLocal("/h/", "files/x"));

  const std::string folder = (m_dir / "cache").string() + "/";
  fs::create_directories(folder);
  std::string error;
  const std::string good = (m_dir / "good.zip").string(), bad = (m_dir / "bad.zip").string();
  ASSERT_TRUE(WriteZipFile(good, {{"jjbase.dat", "B"}, {"sub/jjhold.dat", "H"}}, &error)) << error;
  // The acceptable entry stands first on purpose: unpacking entry by entry would have written
  // a.dat before meeting the name that leads out of the folder.
  ASSERT_TRUE(WriteZipFile(bad, {{"a.dat", "A"}, {"../escape.dat", "E"}}, &error)) << error;
  EXPECT_TRUE(UnpackUpdateArchive(QelSystemPath(good).c_str(), QelSystemPath(folder)));
  EXPECT_EQ("B", ReadAll(folder + "jjbase.dat"));
  EXPECT_EQ("H", ReadAll(folder + "sub/jjhold.dat"));
  EXPECT_FALSE(UnpackUpdateArchive(QelSystemPath(bad).c_str(), QelSystemPath(folder)));
  EXPECT_FALSE(fs::exists(folder + "a.dat")) << "nothing of a refused archive is taken";
  EXPECT_FALSE(fs::exists(m_dir / "escape.dat"));
  EXPECT_FALSE(fs::exists(folder + "unpack.tmp"));
}

constexpr LONG kDate = 20150619;
constexpr int kMustComeMs = 20000;

// Runs the dialog against a live host. m_decode and Run share m_arrived, guarded by m_lock: the
// one counts an answer and wakes the wait, the other takes it off the count and sends the message
// that makes the dialog handle it.
class DataUpdateLiveTest : public LiveHostTest {
 protected:
  void SetUp() override {
    EnsureQApp();
    StartLiveHost("dataupd", kDate, 160000);
    g_bHostOnline[0] = TRUE;
    // Static, so the library is loaded once for all tests of the process. The dialog's template is
    // looked up through the resource handle set from it, and TearDown puts the previous handle
    // back.
    static HMODULE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
    ASSERT_NE(lib, nullptr);
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(lib);
    m_decode = [this](const wire::AnswerHead&) {
      std::lock_guard<std::mutex> hold(m_lock);
      ++m_arrived;
      m_cv.notify_one();
    };
    g_bFundBaseUpdated = 0;
  }
  void TearDown() override {
    m_decode = nullptr;
    AfxSetResourceHandle(m_previous);
    g_bHostOnline[0] = FALSE;
    StopLiveHost();
  }
  // Every answer handed to the dialog until it finished; a wait that runs out fails.
  bool Run(CDataUpdateDlg& dlg) {
    if (!dlg.Create(CDataUpdateDlg::IDD, nullptr)) return false;
    int idle = 0;
    while (!dlg.m_bFinished) {
      // Pumped on each round, so that posted messages of the dialog are handled even while no
      // answer comes.
      QelPumpMessages();
      bool got = false;
      {
        std::unique_lock<std::mutex> lk(m_lock);
        got = m_cv.wait_for(lk, std::chrono::milliseconds(5), [this] { return m_arrived > 0; });
        // One count is taken for each message sent, so two answers arriving together still give
        // the dialog two messages.
        if (got) --m_arrived;
      }
      if (got) {
        idle = 0;
        // The limit is on silence, not on the whole run: each empty wait counts as 5 ms, so the
        // 4001st in a row passes 20000 and gives up, and any answer starts the count again.
        dlg.SendMessage(UM_ANSWER_ARRIVED, 0, 0);
      } else if (++idle * 5 > kMustComeMs) {
        return false;
      }
    }
    QelPumpMessages();
    dlg.DestroyWindow();
    return true;
  }
  HINSTANCE m_previous = nullptr;
  std::mutex m_lock;
  std::condition_variable m_cv;
  int m_arrived = 0;
};

// The first run stores the archive and leaves its files in the cache folder. The second finds it
// current and stores nothing, yet sets g_bFundBaseUpdated again, which is why the flag is cleared
// in between.
TEST_F(DataUpdateLiveTest, TheFundArchiveIsFetchedOnceAndUnpacked) {
  QelCtlTest::Scope scope;
  {
    CDataUpdateDlg dlg;
    ASSERT_TRUE(Run(dlg));
    EXPECT_EQ(1, dlg.m_nStored);
    EXPECT_EQ(0, dlg.m_nRefused);
  }
  const std::string cache = QelOsPath((std::string(g_UserDir) + "hq_cache\\").c_str());
  EXPECT_TRUE(fs::is_regular_file(cache + "jjbase.dat"));
  EXPECT_TRUE(fs::is_regular_file(cache + "jjhold.dat"));
  EXPECT_EQ(1, g_bFundBaseUpdated);
  g_bFundBaseUpdated = 0;
  CDataUpdateDlg again;
  ASSERT_TRUE(Run(again));
  EXPECT_EQ(0, again.m_nStored);
  EXPECT_EQ(1, again.m_nCurrent);
  EXPECT_EQ(1, g_bFundBaseUpdated);
}

TEST_F(DataUpdateLiveTest, DayFilesOfTheListComeWholeFromTheHistory) {
  QelCtlTest::Scope scope;
  const int index = g_pHqDataMgr->GetIndexBySetCode("1600000");
  ASSERT_GE(index, 0);
  std::snprintf(g_VipdocDir, sizeof g_VipdocDir, "%svipdoc\\", g_UserDir);
  CDataUpdateDlg dlg;
  dlg.m_Request.mode = 6;
  // The -5 is no valid index: it must be passed over without a stored file and without keeping the
  // run from finishing.
  dlg.m_Request.stocks = {index, -5};
  ASSERT_TRUE(Run(dlg));
  EXPECT_EQ(1, dlg.m_nStored);
  const std::string local = QelOsPath((std::string(g_VipdocDir) + "sh\\lday\\sh600000.day").c_str());
  const std::string host = ReadAll(m_root + "/market/vipdoc/sh/lday/sh600000.day");
  // ReadAll gives an empty string for a file that cannot be opened, so without this check two
  // missing files would compare as equal.
  ASSERT_FALSE(host.empty());
  EXPECT_EQ(host, ReadAll(local));
}

}  // namespace
