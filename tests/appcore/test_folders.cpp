// Program, user and data folders in the normal and both shared modes, the one-time copy of the
// default user files, and the pending updaters and resource libraries.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/folders.h"
#include "appcore_fixture.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"

namespace {

class FoldersTest : public AppCoreTest {
 protected:
  void SetUp() override {
    AppCoreTest::SetUp();
    g_bAutoConnect = 0;
    EmbUiSettings = EmbUiSettingsRec{};
    SetEmbUiStartDefaults(EmbUiSettings);
  }
  std::string Share() const { return m_root + "share/"; }
  std::string ShareSystem() const { return QelSystemPath(m_root + "share"); }
  void Yyb(const std::string& text) {
    WriteFile(ProgramPath("winyyb.cfg"), text);
    QelFlushProfileCache();
  }
};

TEST_F(FoldersTest, NormalInstallation) {
  Yyb("[YYB]\r\nInitAutoConnectHQ=1\r\n");
  SetupUserDirs();
  EXPECT_EQ(std::string(g_UserDir), std::string(g_ProgramDir) + "K0002\\");
  EXPECT_EQ(std::string(g_VipdocDir), std::string(g_ProgramDir) + "vipdoc\\");
  EXPECT_EQ(g_bAutoConnect, 1);
  EXPECT_EQ(std::strlen(g_szMachineStr), 12u);
}

TEST_F(FoldersTest, SharedModeOneGivesAPerMachineFolder) {
  WriteFile(ProgramPath("K0002/user_def.ini"), "[Other]\r\nAutoPageTime=9\r\n");
  Yyb("[YYB]\r\nShareMode=1\r\nHabitPath=" + ShareSystem() + "\r\n");
  SetupUserDirs();
  ASSERT_EQ(std::strlen(g_szMachineStr), 12u);
  std::string expected = ShareSystem() + "\\K" + g_szMachineStr + "\\";
  EXPECT_EQ(std::string(g_UserDir), expected);
  EXPECT_EQ(std::string(g_VipdocDir), expected + "vipdoc\\");
  EXPECT_TRUE(Exists(QelOsPath(g_UserDir)));
  // The default user files are copied once, and RunOnce is recorded.
  EXPECT_TRUE(Exists(UserPath("user_def.ini")));
  EXPECT_EQ(GetPrivateProfileIntA("YYB", "RunOnce", 0, (std::string(g_ProgramDir) + "winyyb.cfg").c_str()),
            1u);
  // A second start does not copy again.
  WriteFile(ProgramPath("K0002/user_def.ini"), "changed");
  SetupUserDirs();
  EXPECT_NE(ReadFile(UserPath("user_def.ini")), "changed");
}

TEST_F(FoldersTest, SharedModeTwoUsesTheFolderItself) {
  Yyb("[YYB]\r\nShareMode=2\r\nHabitPath=" + ShareSystem() + "\\\r\n");
  SetupUserDirs();
  EXPECT_EQ(std::string(g_UserDir), ShareSystem() + "\\");
  EXPECT_EQ(std::string(g_VipdocDir), ShareSystem() + "\\vipdoc\\");
}

TEST_F(FoldersTest, SharedModeWithEmptyHabitPathKeepsTheDefaults) {
  Yyb("[YYB]\r\nShareMode=1\r\nHabitPath=\r\n");
  SetupUserDirs();
  EXPECT_EQ(std::string(g_UserDir), std::string(g_ProgramDir) + "K0002\\");
  EXPECT_EQ(std::string(g_VipdocDir), std::string(g_ProgramDir) + "vipdoc\\");
}

TEST_F(FoldersTest, SharedModeIntoTheDefaultsFolderCopiesNothingOntoItself) {
  WriteFile(ProgramPath("K0002/user.ini"), "[Other]\r\nAutoPageTime=9\r\n");
  Yyb("[YYB]\r\nShareMode=2\r\nHabitPath=" + std::string(g_ProgramDir) + "K0002\\\r\n");
  SetupUserDirs();
  EXPECT_EQ(ReadFile(UserPath("user.ini")), "[Other]\r\nAutoPageTime=9\r\n");
}

TEST_F(FoldersTest, DataTreesAreCreated) {
  SetupUserDirs();
  CreateDataDirs();
  for (const char* dir : {"blocknew", "hq_cache", "diary/ds", "export", "cloud_cache"})
    EXPECT_TRUE(Exists(m_program + "K0002/" + dir)) << dir;
  for (const char* dir : {"sz/lday", "sh/minline", "ds/fzline"})
    EXPECT_TRUE(Exists(m_program + "vipdoc/" + dir)) << dir;
  // No cloud folders in a special edition.
  g_bBigData = 0;
  Yyb("[YYB]\r\nShareMode=2\r\nRunOnce=1\r\nHabitPath=" + ShareSystem() + "\r\n");
  SetupUserDirs();
  CreateDataDirs();
  EXPECT_TRUE(Exists(Share() + "zst_cache"));
  EXPECT_FALSE(Exists(Share() + "cloud_cfg"));
  EXPECT_TRUE(Exists(Share() + "vipdoc/sz/eday"));
}

TEST_F(FoldersTest, PendingUpdatersAndOldSettingsFiles) {
  SetupUserDirs();
  WriteFile(ProgramPath("Lusvenna.exe"), "new updater");
  WriteFile(ProgramPath("sorvane.exe"), "old updater");
  WriteFile(ProgramPath("user.ini"), "program copy");
  WriteFile(UserPath("user.ini"), "user copy");
  WriteFile(ProgramPath("Scheme.dat"), "scheme");
  InstallPendingUpdaters();
  EXPECT_EQ(ReadFile(ProgramPath("sorvane.exe")), "new updater");
  EXPECT_FALSE(Exists(ProgramPath("Lusvenna.exe")));
  EXPECT_EQ(ReadFile(UserPath("user.ini")), "program copy");
  EXPECT_FALSE(Exists(ProgramPath("user.ini")));
  EXPECT_EQ(ReadFile(UserPath("Scheme.dat")), "scheme");
}

TEST_F(FoldersTest, UserFolderThatIsTheProgramFolderLosesNothing) {
  Yyb("[YYB]\r\nShareMode=2\r\n");   // HabitPath defaults to the program folder
  SetupUserDirs();
  ASSERT_EQ(std::string(g_UserDir), std::string(g_ProgramDir));
  WriteFile(ProgramPath("user.ini"), "settings");
  WriteFile(ProgramPath("Quorvel.dll"), "library");
  InstallPendingUpdaters();
  InstallPendingResDll();
  EXPECT_EQ(ReadFile(ProgramPath("user.ini")), "settings");
  EXPECT_EQ(ReadFile(ProgramPath("Quorvel.dll")), "library");
}

TEST_F(FoldersTest, PendingResourceLibrariesComeOnlyFromTheUserFolder) {
  SetupUserDirs();
  WriteFile(UserPath("Quorvel.dll"), "new library");
  WriteFile(ProgramPath("Quorvel.dll"), "old library");
  WriteFile(UserPath("Orvak.dll"), "ribbon");
  InstallPendingResDll();
  EXPECT_EQ(ReadFile(ProgramPath("Quorvel.dll")), "new library");
  EXPECT_FALSE(Exists(UserPath("Quorvel.dll")));
  EXPECT_EQ(ReadFile(ProgramPath("Orvak.dll")), "ribbon");

  // A name that is a path, or a link leading out of the user folder, is not installed.
  WriteFile(m_root + "outside.dll", "outside");
  std::snprintf(g_ResDllName, sizeof g_ResDllName, "%s", "..\\outside.dll");
  InstallPendingResDll();
  EXPECT_TRUE(Exists(m_root + "outside.dll"));
  EXPECT_FALSE(Exists(ProgramPath("outside.dll")));
  ASSERT_EQ(symlink((m_root + "outside.dll").c_str(), UserPath("Link.dll").c_str()), 0);
  std::snprintf(g_ResDllName, sizeof g_ResDllName, "%s", "Link.dll");
  InstallPendingResDll();
  EXPECT_FALSE(Exists(ProgramPath("Link.dll")));
}

}  // namespace
