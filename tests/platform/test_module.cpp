// Run-time modules: a real module loaded by path and by bare name beside the program, its entries,
// reference counts, stale module handles, and missing or broken modules and entries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys/module.h"
#include "tests/common/testfolders.h"

namespace {

namespace fs = std::filesystem;

// QEL_TEST_MODULE may hold forward slashes, while the module calls report paths with backslashes.
// The load and the expected file name both go through this helper, so the comparison in the first
// test is between like and like.
std::string Backslashed(std::string s) {
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

TEST(Module, LoadsARealModuleAndFindsItsEntries) {
  HMODULE m = LoadLibraryA(Backslashed(QEL_TEST_MODULE).c_str());
  ASSERT_NE(nullptr, m) << QelLastModuleError();
  auto add = reinterpret_cast<int (*)(int, int)>(reinterpret_cast<void*>(GetProcAddress(m, "QelTestAdd")));
  ASSERT_NE(nullptr, add);
  EXPECT_EQ(5, add(2, 3));
  // Clearing the last error first proves that the code checked below was set by the failed lookup
  // and is not left from an earlier call.
  SetLastError(0);
  EXPECT_EQ(nullptr, GetProcAddress(m, "QelNoSuchEntry"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PROC_NOT_FOUND), GetLastError());
  // The value 1 is an ordinal in pointer form, not the address of a string, so the lookup must
  // refuse it without reading through it.
  EXPECT_EQ(nullptr, GetProcAddress(m, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(1))));   // ordinals

  char path[4096];
  DWORD n = GetModuleFileNameA(m, path, sizeof path);
  // The count leaves out the terminating zero, so it can serve directly as the string's length.
  EXPECT_EQ(Backslashed(QEL_TEST_MODULE), std::string(path, n));
  // The lookup ignores case and does without the extension: both spellings must give the handle
  // from the load.
  EXPECT_EQ(m, GetModuleHandleA("qeltestmod.DLL"));
  EXPECT_EQ(m, GetModuleHandleA("QelTestMod"));
  char small[8];
  // A buffer that is too small gets a cut, terminated path and its own size as the result: with 8
  // bytes that is 7 characters and a zero, returned as 8.
  EXPECT_EQ(8u, GetModuleFileNameA(m, small, sizeof small));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  EXPECT_EQ(7u, std::string(small).size());

  // A bare name, any case, without extension: found beside the program.
  HMODULE again = LoadLibraryA("qeltestmod");
  ASSERT_NE(nullptr, again) << QelLastModuleError();
  // Loading a loaded module returns the same handle and adds a reference. Two loads therefore need
  // two FreeLibrary calls, and the entry must still work after the first of them.
  EXPECT_EQ(m, again);
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_EQ(5, reinterpret_cast<int (*)(int, int)>(reinterpret_cast<void*>(GetProcAddress(m, "QelTestAdd")))(2, 3));   // still loaded
  EXPECT_TRUE(FreeLibrary(m));
  SetLastError(0);
  // The last reference is gone, so m is stale. It must be recognised by its value and refused, by
  // lookup, release and name alike.
  EXPECT_EQ(nullptr, GetProcAddress(m, "QelTestAdd"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_FALSE(FreeLibrary(m));
  EXPECT_EQ(nullptr, GetModuleHandleA("QelTestMod.dll"));
}

TEST(Module, MissingAndBrokenModules) {
  SetLastError(0);
  EXPECT_EQ(nullptr, LoadLibraryA("Gosmer_NotThere.dll"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
  EXPECT_FALSE(QelLastModuleError().empty());
  EXPECT_EQ(nullptr, LoadLibraryA("\\no\\such\\folder\\x.dll"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
  EXPECT_EQ(nullptr, LoadLibraryA(nullptr));

  const std::string tmpl = MakeTestRoot("mod");
  ASSERT_FALSE(tmpl.empty());
  std::string dir = tmpl;
  // The unnamed stream is destroyed at the end of this statement, so the bytes are on disk before
  // the load below opens the file.
  std::ofstream(dir + "/Broken.dll") << "this is not a shared object";
  // Found in the current folder by its bare name; the loader's text explains the refusal.
  char saved[4096];
  // The current folder belongs to the whole process, so it is saved here and restored before the
  // temporary folder is removed.
  ASSERT_NE(nullptr, getcwd(saved, sizeof saved));
  ASSERT_EQ(0, chdir(dir.c_str()));
  EXPECT_EQ(nullptr, LoadLibraryA("BROKEN.DLL"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
  // The error code is the same as for a missing file. Only the text, with the name as spelled on
  // disk and not as asked for, shows that the file was found.
  EXPECT_NE(std::string::npos, QelLastModuleError().find("Broken.dll"));
  ASSERT_EQ(0, chdir(saved));
  fs::remove_all(dir);

  HMODULE self = GetModuleHandleA(nullptr);
  ASSERT_NE(nullptr, self);
  EXPECT_EQ(self, GetModuleHandleA(nullptr));
  char path[4096];
  ASSERT_GT(GetModuleFileNameA(self, path, sizeof path), 0u);
  EXPECT_NE(std::string::npos, std::string(path).find("\\test_platform_module"));
  EXPECT_TRUE(FreeLibrary(self));   // the program itself is never unloaded
  EXPECT_EQ(self, GetModuleHandleA(nullptr));
  // 0x1234 came from no load call, so it must be refused without being followed as a pointer.
  EXPECT_EQ(nullptr, GetProcAddress(reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x1234)), "x"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

}  // namespace
