// Files and paths: backslash and drive spellings, case-insensitive lookup of every component, GB
// names on a UTF-8 disk, folder calls, copies and moves, find handles with wildcards, CFile and
// CStdioFile.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/files.h"
#include "tests/common/testfolders.h"

namespace {

namespace fs = std::filesystem;

// A u8 literal has type char8_t in C++20, so its bytes are viewed as char to fit std::string. Disk
// names are given this way, because plain literals reach the calls under test as GB bytes.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Each test works in a fresh folder of its own. Put and Get reach the disk through the standard
// library with the exact spelling, so they check the platform calls, which get their paths from
// Win, independently.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string tmpl = MakeTestRoot("files");
    // A fatal failure here skips the test body, and root stays empty.
    ASSERT_FALSE(tmpl.empty());
    root = tmpl;
  }
  void TearDown() override { fs::remove_all(root); }

  // Creates the parent folders and replaces existing content. The stream is a temporary, so it is
  // flushed and closed before Put returns and the next call sees the bytes.
  void Put(const std::string& rel, const std::string& bytes) {
    fs::create_directories(fs::path(root + "/" + rel).parent_path());
    std::ofstream(root + "/" + rel, std::ios::binary) << bytes;
  }
  // A missing file also reads as an empty string, so a comparison with "" does not prove that the
  // file exists.
  std::string Get(const std::string& rel) {
    std::ifstream in(root + "/" + rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The root as the system writes paths.
  std::string Win(const std::string& rel) {
    // With a root of /tmp/r, "data\\x" becomes \tmp\r\data\x, without a drive letter.
    std::string s = root + "\\" + rel;
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
  }
  // Names are returned in the order the find calls give them, so the comparisons in the tests
  // check the sorting too. No match gives an empty list.
  std::vector<std::string> FindAll(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(Win(pattern).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already filled fd with the first match, so it is stored before the next
    // one is asked for.
    do names.push_back(fd.cFileName);
    while (FindNextFileA(h, &fd));
    // Read before FindClose, which could change the last error.
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_MORE_FILES), GetLastError());
    EXPECT_TRUE(FindClose(h));
    return names;
  }

  std::string root;
};

TEST_F(FilesTest, PathsAreFoundWithoutCaseComponentByComponent) {
  Put("Data/Sub/Connect.cfg", "x");
  EXPECT_EQ(root + "/Data/Sub/Connect.cfg", QelOsPath(Win("data\\SUB\\connect.CFG")));
  // Forward slashes and doubled separators are accepted as well.
  EXPECT_EQ(root + "/Data/Sub/Connect.cfg", QelOsPath(root + "/data//sub/CONNECT.cfg"));
  // A missing tail keeps the caller's spelling under the folders that exist.
  EXPECT_EQ(root + "/Data/Sub/New/File.TXT", QelOsPath(Win("DATA\\sub\\New\\File.TXT")));
  // A closing separator is kept, turned into a slash.
  EXPECT_EQ(root + "/Data/", QelOsPath(Win("data\\")));
  // The exact spelling wins when both exist.
  Put("Data/Sub/connect.cfg", "y");
  // Two files that differ in case alone need a case-sensitive disk under the test root.
  EXPECT_EQ(root + "/Data/Sub/connect.cfg", QelOsPath(Win("Data\\Sub\\connect.cfg")));
  EXPECT_EQ(root + "/Data/Sub/Connect.cfg", QelOsPath(Win("Data\\Sub\\Connect.cfg")));
  // A drive prefix names the one tree.
  EXPECT_EQ(root + "/Data", QelOsPath("C:" + Win("Data")));
  // GB names reach the disk as UTF-8, and the system's paths come back as GB with backslashes.
  Put(U8(u8"行情/日线.day"), "z");
  EXPECT_EQ(root + U8(u8"/行情/日线.day"), QelOsPath(Win("行情\\日线.DAY")));
  EXPECT_EQ(Win("行情\\日线.day"), QelSystemPath(root + U8(u8"/行情/日线.day")));
}

TEST_F(FilesTest, NewFilesLandInTheExistingFolderOfAnotherCase) {
  fs::create_directories(root + "/K0002");
  // The folder exists as K0002, so the other spelling must count as the same folder and not make a
  // second one.
  EXPECT_FALSE(CreateDirectoryA(Win("k0002").c_str(), nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  EXPECT_TRUE(CreateDirectoryA(Win("k0002\\Cache\\").c_str(), nullptr));
  EXPECT_TRUE(fs::is_directory(root + "/K0002/Cache"));
  // Just one level is created per call; a missing parent is an error.
  EXPECT_FALSE(CreateDirectoryA(Win("none\\deeper").c_str(), nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
  CFile f;
  ASSERT_TRUE(f.Open(Win("K0002\\CACHE\\user.ini").c_str(), CFile::modeCreate | CFile::modeWrite));
  f.Write("abc", 3);
  f.Close();
  EXPECT_EQ("abc", Get("K0002/Cache/user.ini"));
  // The folder check masks one bit and allows others, while the file check below wants exactly the
  // archive attribute.
  EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesA(Win("k0002").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, GetFileAttributesA(Win("k0002\\cache\\USER.INI").c_str()));
  // The last error tells the two cases apart: a missing last name in an existing folder is "file
  // not found", a missing folder on the way is "path not found".
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(Win("k0002\\nothing").c_str()));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(Win("nofolder\\nothing").c_str()));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
  // user.ini is still inside, so the folder may not go until the file is deleted below.
  EXPECT_FALSE(RemoveDirectoryA(Win("k0002\\cache").c_str()));
  EXPECT_EQ(static_cast<DWORD>(ERROR_DIR_NOT_EMPTY), GetLastError());
  EXPECT_FALSE(DeleteFileA(Win("k0002\\cache").c_str()));
  EXPECT_TRUE(DeleteFileA(Win("k0002\\cache\\user.INI").c_str()));
  EXPECT_TRUE(RemoveDirectoryA(Win("K0002\\CACHE").c_str()));
  // The folder itself is gone by now, so the error is about the path and not the file.
  EXPECT_FALSE(DeleteFileA(Win("k0002\\cache\\user.ini").c_str()));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
}

TEST_F(FilesTest, CopyAndMove) {
  Put("a.txt", "first");
  Put("b.txt", "second");
  // An unusual mode, so that the permission check after the copy shows they were carried over to
  // the existing b.txt.
  chmod((root + "/a.txt").c_str(), 0640);
  // The last argument TRUE means: fail if the target exists. The target is found without regard to
  // case.
  EXPECT_FALSE(CopyFileA(Win("A.TXT").c_str(), Win("b.txt").c_str(), TRUE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_EXISTS), GetLastError());
  EXPECT_TRUE(CopyFileA(Win("A.TXT").c_str(), Win("B.txt").c_str(), FALSE));
  EXPECT_EQ("first", Get("b.txt"));
  EXPECT_EQ(fs::perms(0640), fs::status(root + "/b.txt").permissions());
  // A copy onto itself in another spelling would empty it: refused.
  EXPECT_FALSE(CopyFileA(Win("a.txt").c_str(), Win("A.txt").c_str(), FALSE));
  EXPECT_EQ("first", Get("a.txt"));
  EXPECT_FALSE(CopyFileA(Win("none.txt").c_str(), Win("c.txt").c_str(), FALSE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  EXPECT_TRUE(CopyFileA(Win("a.txt").c_str(), Win("c.txt").c_str(), TRUE));

  // The target exists as c.txt. A move reports ERROR_ALREADY_EXISTS where the copy above reported
  // ERROR_FILE_EXISTS.
  EXPECT_FALSE(MoveFileA(Win("a.txt").c_str(), Win("C.TXT").c_str()));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  Put("c.txt", "third");
  // The target A.txt resolves to the existing a.txt, whose spelling stays while its content is
  // replaced.
  EXPECT_TRUE(MoveFileExA(Win("c.txt").c_str(), Win("A.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ("third", Get("a.txt"));
  EXPECT_FALSE(fs::exists(root + "/c.txt"));
  // Renaming to another case of the same name changes the spelling.
  EXPECT_TRUE(MoveFileA(Win("a.txt").c_str(), Win("Alpha.txt").c_str()));
  // Here the target must not be resolved to the existing Alpha.txt, or the rename would change
  // nothing.
  EXPECT_TRUE(MoveFileA(Win("alpha.txt").c_str(), Win("ALPHA.TXT").c_str()));
  EXPECT_TRUE(fs::exists(root + "/ALPHA.TXT"));
  EXPECT_FALSE(fs::exists(root + "/Alpha.txt"));
  // No temporary file stays behind.
  for (auto& e : fs::directory_iterator(root)) EXPECT_EQ(std::string::npos, e.path().string().find("qelcopy"));
}

TEST_F(FilesTest, FindWithWildcards) {
  Put("Dir/a.txt", "12345");
  Put("Dir/B.TXT", "");
  Put("Dir/ab.c.txt", "");
  Put("Dir/abc", "");
  Put("Dir/c.dat", "");
  Put(U8(u8"Dir/行情.txt"), "");
  fs::create_directories(root + "/Dir/Sub");
  using V = std::vector<std::string>;
  // The star may span dots, so ab.c.txt matches. The order ignores ASCII case, which puts B.TXT
  // after ab.c.txt, and the GB name comes last.
  EXPECT_EQ((V{"a.txt", "ab.c.txt", "B.TXT", "行情.txt"}), FindAll("dir\\*.TXT"));
  EXPECT_EQ((V{"a.txt", "B.TXT"}), FindAll("DIR\\?.txt"));
  // Two characters, four GB bytes. a.txt is not listed, so each "?" needs a character of its own
  // here.
  EXPECT_EQ((V{"行情.txt"}), FindAll("Dir\\??.txt"));   // "?" is one character, not one byte
  // A pattern ending in ".*" also matches a name that has no dot.
  EXPECT_EQ((V{"abc"}), FindAll("Dir\\abc.*"));
  EXPECT_EQ((V{".", "..", "abc", "Sub"}), FindAll("Dir\\*."));   // names without extension
  // By the same rule "*.*" lists everything, including names without a dot and the two folder
  // entries.
  EXPECT_EQ((V{".", "..", "a.txt", "ab.c.txt", "abc", "B.TXT", "c.dat", "Sub", "行情.txt"}), FindAll("Dir\\*.*"));
  // Without wildcards the folder itself is the single match, not its content.
  EXPECT_EQ((V{"Sub"}), FindAll("dir\\sub"));

  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(Win("dir\\A.txt").c_str(), &fd);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  EXPECT_STREQ("a.txt", fd.cFileName);
  EXPECT_EQ(5u, fd.nFileSizeLow);
  EXPECT_EQ(0u, fd.nFileSizeHigh);
  EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, fd.dwFileAttributes);
  // The minute of tolerance covers a slow run between writing the file and this check.
  EXPECT_NEAR(static_cast<double>(time(nullptr)), static_cast<double>(QelFileTimeToTime(fd.ftLastWriteTime)), 60.0);
  EXPECT_TRUE(FindClose(h));
  // A closed handle must be recognised and refused, both here and on a second FindClose.
  EXPECT_FALSE(FindNextFileA(h, &fd));   // closed
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_FALSE(FindClose(h));

  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFileA(Win("dir\\*.none").c_str(), &fd));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFileA(Win("nodir\\*.*").c_str(), &fd));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
}

TEST_F(FilesTest, CurrentFolderAndSystemPaths) {
  char saved[4096];
  // The current folder belongs to the whole process, so it is put back below before TearDown
  // removes the tree it points into.
  ASSERT_NE(nullptr, getcwd(saved, sizeof saved));
  fs::create_directories(root + "/Work");
  ASSERT_TRUE(SetCurrentDirectoryA(Win("WORK").c_str()));
  char buf[4096];
  DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
  // The folder was set as WORK but is reported in its spelling on disk.
  EXPECT_EQ(Win("Work"), std::string(buf));
  EXPECT_EQ(std::string(buf).size(), n);
  // The size needed counts the closing zero. The next line reads buf again, so a call that finds
  // it too small must leave the earlier text in place.
  EXPECT_EQ(n + 1, GetCurrentDirectoryA(3, buf));   // too small: the size needed
  EXPECT_EQ(root + "/Work", QelOsPath(buf));
  Put("Work/rel.txt", "r");
  EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, GetFileAttributesA("REL.txt"));
  LPSTR part = nullptr;
  // Neither sub nor x.txt exists: the path is worked out from its text alone. part is set to the
  // last component inside buf.
  n = GetFullPathNameA("sub\\..\\x.txt", sizeof buf, buf, &part);
  EXPECT_EQ(Win("Work\\x.txt"), std::string(buf));
  ASSERT_NE(nullptr, part);
  EXPECT_STREQ("x.txt", part);
  EXPECT_FALSE(SetCurrentDirectoryA(Win("none").c_str()));
  ASSERT_EQ(0, chdir(saved));

  n = GetTempPathA(sizeof buf, buf);
  ASSERT_GT(n, 0u);
  // Callers can append a file name directly, because the folder ends with a backslash.
  EXPECT_EQ('\\', buf[n - 1]);
  EXPECT_TRUE(QelIsDirectory(buf));
  n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  EXPECT_NE(std::string::npos, std::string(buf).find("\\test_platform_files"));
  EXPECT_TRUE(QelFileExists(buf));

  ULARGE_INTEGER freeBytes, total, totalFree;
  // With no path given, the disk of the current folder is measured.
  ASSERT_TRUE(GetDiskFreeSpaceExA(nullptr, &freeBytes, &total, &totalFree));
  EXPECT_GT(total.QuadPart, 0u);
  EXPECT_LE(freeBytes.QuadPart, total.QuadPart);
  DWORD spc = 0, bps = 0, freeClusters = 0, clusters = 0;
  ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &spc, &bps, &freeClusters, &clusters));
  EXPECT_EQ(512u, bps);
  EXPECT_GT(clusters, 0u);
  EXPECT_FALSE(GetDiskFreeSpaceExA(Win("none\\").c_str(), &freeBytes, nullptr, nullptr));

  char name[MAX_PATH];
  // A unique number of 0 asks for a free name, and the file is created at once, as the next check
  // shows.
  UINT u = GetTempFileNameA(Win("").c_str(), "qelw", 0, name);
  ASSERT_NE(0u, u);
  EXPECT_TRUE(QelFileExists(name));
  EXPECT_NE(std::string::npos, std::string(name).find("\\qel"));
}

TEST_F(FilesTest, CFileReadWriteSeekLength) {
  CFile f;
  CFileException e;
  // A failed Open returns false and puts the reason in e; the same e is used again for each
  // attempt.
  EXPECT_FALSE(f.Open(Win("missing.bin").c_str(), CFile::modeRead, &e));
  EXPECT_EQ(CFileException::fileNotFound, e.m_cause);
  EXPECT_FALSE(f.Open(Win("nofolder\\x.bin").c_str(), CFile::modeRead, &e));
  EXPECT_EQ(CFileException::badPath, e.m_cause);
  EXPECT_FALSE(f.Open(root.c_str(), CFile::modeRead, &e));   // a folder
  EXPECT_EQ(CFileException::accessDenied, e.m_cause);
  // Failed attempts leave no handle behind, so the same object can be opened below.
  EXPECT_EQ(CFile::hFileNull, f.m_hFile);

  ASSERT_TRUE(f.Open(Win("Data.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary));
  f.Write("0123456789", 10);
  EXPECT_EQ(10u, f.GetLength());
  EXPECT_EQ(10u, f.GetPosition());
  EXPECT_EQ(2u, f.Seek(2, CFile::begin));
  char buf[16] = {};
  EXPECT_EQ(3u, f.Read(buf, 3));
  EXPECT_STREQ("234", buf);
  // Reading 3 bytes from offset 2 left the position at 5, and 5 + 2 = 7.
  EXPECT_EQ(7u, f.Seek(2, CFile::current));
  EXPECT_EQ(8u, f.Seek(-2, CFile::end));
  // Only two bytes remain after offset 8; a short read is not a failure.
  EXPECT_EQ(2u, f.Read(buf, 10));
  // A position before the start is refused: the result is all ones and the failure is remembered
  // for HasFailed.
  EXPECT_EQ(static_cast<ULONGLONG>(-1), f.Seek(-100, CFile::begin));
  EXPECT_TRUE(f.HasFailed());
  // Cuts the content to "0123"; SeekToEnd then lands on the new end.
  f.SetLength(4);
  EXPECT_EQ(4u, f.GetLength());
  EXPECT_EQ(4u, f.SeekToEnd());
  f.Flush();
  EXPECT_EQ("Data.bin", std::string(f.GetFileName()));
  CFileStatus st;
  ASSERT_TRUE(f.GetStatus(st));
  EXPECT_EQ(4, st.m_size);
  f.Close();
  EXPECT_EQ("0123", Get("Data.bin"));

  // modeNoTruncate keeps the content; modeCreate alone empties it.
  ASSERT_TRUE(f.Open(Win("data.BIN").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
  // Needed for appending: an opened file starts at offset 0, where "45" would overwrite "01" and
  // give "4523".
  f.SeekToEnd();
  f.Write("45", 2);
  f.Close();
  EXPECT_EQ("012345", Get("Data.bin"));
  ASSERT_TRUE(CFile::GetStatus(Win("DATA.bin").c_str(), st));
  EXPECT_EQ(6, st.m_size);
  // The full name keeps the caller's spelling, although the file on disk is Data.bin.
  EXPECT_EQ(Win("DATA.bin"), std::string(st.m_szFullName));
  ASSERT_TRUE(f.Open(Win("data.bin").c_str(), CFile::modeCreate | CFile::modeWrite));
  f.Close();
  EXPECT_EQ("", Get("Data.bin"));
  EXPECT_TRUE(CFile::Rename(Win("data.bin").c_str(), Win("other.bin").c_str()));
  EXPECT_TRUE(CFile::Remove(Win("OTHER.bin").c_str()));
  EXPECT_FALSE(CFile::GetStatus(Win("other.bin").c_str(), st));
}

TEST_F(FilesTest, StdioFileLines) {
  CStdioFile out;
  ASSERT_TRUE(out.Open(Win("t.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
  out.WriteString("行一\nsecond\n\nlast");
  out.Close();
  // Text mode writes each "\n" as "\r\n" and adds nothing after an unended last line.
  EXPECT_EQ("行一\r\nsecond\r\n\r\nlast", Get("t.txt"));

  CStdioFile in;
  ASSERT_TRUE(in.Open(Win("T.TXT").c_str(), CFile::modeRead));
  CString line;
  std::vector<std::string> lines;
  while (in.ReadString(line)) lines.push_back(line.Str());
  // The line ends are dropped, an empty line still counts as read, and the last line is returned
  // although nothing ends it.
  EXPECT_EQ((std::vector<std::string>{"行一", "second", "", "last"}), lines);
  // The loop above ran into the end of the file, so reading must work again after going back.
  in.SeekToBegin();
  char buf[8];
  // Unlike the CString form, this one keeps the "\n". The line takes four GB bytes, the "\n" and
  // the closing zero, six of the eight bytes.
  ASSERT_NE(nullptr, in.ReadString(buf, sizeof buf));
  EXPECT_STREQ("行一\n", buf);
  in.Close();

  // Binary mode: nothing translated, only "\n" dropped.
  Put("b.txt", "a\r\nb\n");
  ASSERT_TRUE(in.Open(Win("b.txt").c_str(), CFile::modeRead | CFile::typeBinary));
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ("a\r", line);
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ("b", line);
  // The final "\n" ends line b and does not start another, empty line.
  EXPECT_FALSE(in.ReadString(line));
}

}  // namespace
