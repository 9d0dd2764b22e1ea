// The quick-selection plans and the overlay settings (whole records, the repeat and countdown
// rules, the overlay switched off and its texts ended) and the free space of the run drive.
#include <cstring>
#include <string>

#include "app/globalstate.h"
#include "app/settings/smallfiles.h"
#include "appcore_fixture.h"

namespace {

class SmallFilesTest : public AppCoreTest {
 protected:
  void SetUp() override {
    AppCoreTest::SetUp();
    g_FastXgPlans.clear();
  }
  static std::string Plan(LONG repeat, LONG countdown, char fill) {
    std::string p(kFastXgPlanSize, fill);
    std::memcpy(&p[kFastXgRepeatAt], &repeat, 4);
    std::memcpy(&p[kFastXgCountdownAt], &countdown, 4);
    return p;
  }
};

TEST_F(SmallFilesTest, PlansAreWholeRecordsWithTheRepeatAndCountdownRules) {
  // 11,530 bytes: two plans and two bytes over.
  WriteFile(UserPath("fastxginfo.dat"), Plan(0, 77, 'a') + Plan(5, 77, 'b') + "zz");
  LoadFastXgInfo();
  ASSERT_EQ(2u, g_FastXgPlans.size());
  EXPECT_EQ(1, g_FastXgPlans[0].GetRepeat());
  EXPECT_EQ(-60, g_FastXgPlans[0].GetCountdown());
  EXPECT_EQ(5, g_FastXgPlans[1].GetRepeat());
  EXPECT_EQ(-300, g_FastXgPlans[1].GetCountdown());
  EXPECT_EQ('b', g_FastXgPlans[1].bytes[0]);
  // A negative repeat count is raised too; loading appends.
  WriteFile(UserPath("fastxginfo.dat"), Plan(-4, 0, 'c'));
  LoadFastXgInfo();
  ASSERT_EQ(3u, g_FastXgPlans.size());
  EXPECT_EQ(-60, g_FastXgPlans[2].GetCountdown());

  ASSERT_EQ(1, SaveFastXgInfo());
  std::string file = ReadFile(UserPath("fastxginfo.dat"));
  ASSERT_EQ(3u * kFastXgPlanSize, file.size());
  EXPECT_EQ(Plan(5, -300, 'b'), file.substr(kFastXgPlanSize, kFastXgPlanSize));
}

TEST_F(SmallFilesTest, NoMorePlansThanSectorsAreRead) {
  std::string many;
  for (int i = 0; i < kMaxFastXgPlans + 3; ++i) many += Plan(1, 0, 'p');
  WriteFile(UserPath("fastxginfo.dat"), many);
  LoadFastXgInfo();
  EXPECT_EQ(static_cast<size_t>(kMaxFastXgPlans), g_FastXgPlans.size());
}

TEST_F(SmallFilesTest, OverlaysStartSwitchedOffWithTheirTextsEnded) {
  WriteFile(UserPath("overlap.dat"), std::string(kOverlapSize, '\xff'));
  LoadOverlapSettings();
  EXPECT_EQ(0, g_OverlapSettings.bytes[0]);
  for (int at : {78, 101, 124, 155, 178, 201, 527, 550, 573, 604, 627, 650, 226, 675})
    EXPECT_EQ(0, g_OverlapSettings.bytes[at]) << at;
  EXPECT_EQ(0xff, g_OverlapSettings.bytes[56]);
  EXPECT_EQ(0xff, g_OverlapSettings.bytes[897]);
  ASSERT_EQ(1, SaveOverlapSettings());
  EXPECT_EQ(static_cast<size_t>(kOverlapSize), ReadFile(UserPath("overlap.dat")).size());
  // Missing or short: the zeroed block.
  WriteFile(UserPath("overlap.dat"), std::string(100, '\x01'));
  LoadOverlapSettings();
  EXPECT_EQ(0, g_OverlapSettings.bytes[1]);
}

TEST_F(SmallFilesTest, FreeSpaceIsFormedInFloatingPoint) {
  // 512 x 8 x 2,000,000 = 8,192,000,000 bytes, past what 32 bits hold.
  EXPECT_FLOAT_EQ(8.192e9f, DiskFreeBytes(512, 8, 2000000));
  EXPECT_TRUE(FreeBytesEnough(DiskFreeBytes(512, 8, 2000000)));
  EXPECT_FALSE(FreeBytesEnough(DiskFreeBytes(512, 8, 1000)));
  float bytes = -1;
  int drive = -1;
  EXPECT_EQ(1, GetRunDriveFreeSpace(&bytes, &drive));
  EXPECT_GT(bytes, 0.0f);
  EXPECT_EQ(0, drive);   // one tree: no drive letter
}

}  // namespace
