// Tests of the Umbrel file routines: existence tests with the system's path spelling, open-file
// length, the recent-file test, read-only attribute, emptying a folder, deleting by pattern and
// copying trees.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "extlibs/umbrel/umbrel.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

class UmbrelFiles : public testing::Test {
 protected:
  void SetUp() override {
    root = MakeTestRoot("umbrel_files");
    fs::create_directories(root / "data" / "sub");
    Write(root / "data" / "a.cah", "1");
    Write(root / "data" / "B.CAH", "22");
    Write(root / "data" / "keep.txt", "333");
    Write(root / "data" / "sub" / "c.cah", "4444");
  }
  void TearDown() override {
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root);
  }
  static void Write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
  // The system's spelling: backslashes and a trailing one for folders.
  std::string Sys(const fs::path& p, bool folder = false) const {
    std::string s = p.string();
    for (char& c : s)
      if (c == '/') c = '\\';
    return folder ? s + "\\" : s;
  }
  fs::path root;
};

}  // namespace

TEST_F(UmbrelFiles, ExistenceWithSystemPathsAndAnyCase) {
  EXPECT_TRUE(TestFileExist(Sys(root / "data" / "a.cah").c_str()));
  EXPECT_TRUE(TestFileExist(Sys(root / "DATA" / "KEEP.TXT").c_str()));   // found without case
  EXPECT_TRUE(TestFileExist(Sys(root / "data", true).c_str()));
  EXPECT_FALSE(TestFileExist(Sys(root / "data" / "none.txt").c_str()));
  EXPECT_FALSE(TestFileExist(""));
  EXPECT_TRUE(TestFileExist_Ex(Sys(root / "data" / "keep.txt").c_str()));
  EXPECT_FALSE(TestFileExist_Ex(Sys(root / "data").c_str()));
}

TEST_F(UmbrelFiles, FileLengthKeepsThePosition) {
  FILE* f = std::fopen((root / "data" / "keep.txt").c_str(), "rb+");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 1, SEEK_SET);
  EXPECT_EQ(qel_filelength(f), 3);
  EXPECT_EQ(std::ftell(f), 1);
  std::fseek(f, 0, SEEK_END);
  std::fputs("xy", f);             // still buffered
  EXPECT_EQ(qel_filelength(f), 5);
  std::fclose(f);
  EXPECT_EQ(qel_filelength(nullptr), -1);
}

TEST_F(UmbrelFiles, RecentFileByItsLastWriteInMinutes) {
  const fs::path file = root / "data" / "keep.txt";
  const auto now = fs::file_time_type::clock::now();
  const struct {
    std::chrono::seconds age;
    int minutes;
    BOOL recent;
  } cases[] = {
      {std::chrono::seconds(0), 10, TRUE},
      {std::chrono::seconds(9 * 60), 10, TRUE},
      {std::chrono::seconds(11 * 60), 10, FALSE},
      {std::chrono::seconds(11 * 60), 20, TRUE},
      {std::chrono::seconds(-3600), 10, FALSE},   // written "in the future": the clock went back
  };
  for (const auto& c : cases) {
    fs::last_write_time(file, now - c.age);
    EXPECT_EQ(c.recent, IsRecentFile(Sys(file).c_str(), c.minutes)) << c.age.count() << "s " << c.minutes;
  }
  EXPECT_FALSE(IsRecentFile(Sys(root / "data" / "none.txt").c_str(), 10));
  EXPECT_FALSE(IsRecentFile(Sys(root / "data", true).c_str(), 10)) << "a folder is no file";
  // A file written just now is recent, also in the moment its stamp has reached the next second
  // and the whole-second clock has not.
  for (int i = 0; i < 2000; ++i) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(nullptr, f);
    std::fputc('x', f);
    std::fclose(f);
    ASSERT_TRUE(IsRecentFile(Sys(file).c_str(), 10)) << "write " << i;
  }
}

TEST_F(UmbrelFiles, RemoveReadOnlyStatus) {
  fs::path p = root / "data" / "keep.txt";
  fs::permissions(p, fs::perms::owner_read);
  ASSERT_TRUE(RemoveReadOnlyStatus(Sys(p).c_str()));
  EXPECT_NE(fs::status(p).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(UmbrelFiles, DeleteMatchFileIsCaseInsensitiveAndNotRecursive) {
  ASSERT_TRUE(DeleteMatchFile(Sys(root / "data", true).c_str(), "*.cah"));
  EXPECT_FALSE(fs::exists(root / "data" / "a.cah"));
  EXPECT_FALSE(fs::exists(root / "data" / "B.CAH"));
  EXPECT_TRUE(fs::exists(root / "data" / "keep.txt"));
  EXPECT_TRUE(fs::exists(root / "data" / "sub" / "c.cah"));
  ASSERT_TRUE(DeleteMatchFile(Sys(root / "data").c_str(), "*.*"));
  EXPECT_FALSE(fs::exists(root / "data" / "keep.txt"));
  EXPECT_TRUE(fs::exists(root / "data" / "sub"));
  EXPECT_FALSE(DeleteMatchFile(Sys(root / "nothere").c_str(), "*.*"));
}

TEST_F(UmbrelFiles, DeleteDirInfoEmptiesButKeepsTheFolder) {
  ASSERT_TRUE(DeleteDirInfo(Sys(root / "data", true).c_str()));
  EXPECT_TRUE(fs::is_directory(root / "data"));
  EXPECT_TRUE(fs::is_empty(root / "data"));
  EXPECT_FALSE(DeleteDirInfo(Sys(root / "nothere").c_str()));
}

TEST_F(UmbrelFiles, CopyItCopiesTreesAndHonoursTheOverwriteFlag) {
  fs::path target = root / "user";
  fs::create_directories(target);
  Write(target / "keep.txt", "old");
  ASSERT_TRUE(CopyIt(Sys(root / "data", true).c_str(), Sys(target, true).c_str(), FALSE));
  EXPECT_EQ(fs::file_size(target / "sub" / "c.cah"), 4u);
  EXPECT_EQ(fs::file_size(target / "keep.txt"), 3u);   // "old" kept
  std::ifstream in(target / "keep.txt");
  std::string s;
  in >> s;
  EXPECT_EQ(s, "old");
  fs::permissions(target / "keep.txt", fs::perms::owner_read);
  ASSERT_TRUE(CopyIt(Sys(root / "data", true).c_str(), Sys(target, true).c_str(), TRUE));
  std::ifstream in2(target / "keep.txt");
  in2 >> s;
  EXPECT_EQ(s, "333");
  // A single file into an existing folder keeps its name.
  fs::create_directories(root / "one");
  ASSERT_TRUE(CopyIt(Sys(root / "data" / "a.cah").c_str(), Sys(root / "one", true).c_str(), TRUE));
  EXPECT_TRUE(fs::exists(root / "one" / "a.cah"));
  EXPECT_FALSE(CopyIt(Sys(root / "missing").c_str(), Sys(root / "one").c_str(), TRUE));
}

TEST(UmbrelMachine, NetCardAndBuildNumber) {
  char card[13] = "x";
  if (GetNetCardStr(card)) {
    EXPECT_EQ(std::string(card).size(), 12u);
    EXPECT_EQ(std::string(card).find_first_not_of("0123456789ABCDEF"), std::string::npos);
  } else {
    EXPECT_STREQ(card, "");
  }
  char build[9];
  EXPECT_STREQ(MakeBuildNo("Dec 27 2024", "16:44:05", build), "24122716");
  EXPECT_STREQ(MakeBuildNo("Feb  3 2025", "09:00:00", build), "25020309");
  EXPECT_STREQ(MakeBuildNo("Xyz 3 2025", "09:00:00", build), "");
  EXPECT_STREQ(MakeBuildNo(__DATE__, __TIME__, build), build);
  EXPECT_EQ(std::string(build).size(), 8u);
}
