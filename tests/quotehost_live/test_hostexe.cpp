// The quote host program as the run command starts and stops it: the demo market it writes to a
// folder of its own is gone again once the host has been stopped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/common/childprocess.h"
#include "tests/common/testfolders.h"

namespace {

TEST(QuoteHostProgram, ADemoFolderOfItsOwnIsRemovedWhenTheHostStops) {
  for (int sig : {SIGTERM, SIGINT}) {
    ChildProcess run;
    ASSERT_TRUE(run.Start(QUOTEHOST_PATH, {"--demo", "--bind", "127.0.0.1", "--port", "0", "--ext-port",
                                           "0", "--f10-port", "0", "--comment-port", "0"}));
    std::string folder;
    ASSERT_TRUE(run.WaitFor("demo market in ", &folder));
    ASSERT_TRUE(run.WaitFor("listening on port "));
    EXPECT_TRUE(std::filesystem::exists(folder + "/market.ini")) << folder;
    EXPECT_EQ(run.Stop(sig), 0);
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
  }
}

TEST(QuoteHostProgram, AMarketFolderGivenToTheDemoIsKept) {
  const std::string tmpl = MakeTestRoot("hostexe");
  ASSERT_FALSE(tmpl.empty());
  const std::string folder = tmpl;
  ChildProcess run;
  ASSERT_TRUE(run.Start(QUOTEHOST_PATH, {"--demo", "--market", folder, "--bind", "127.0.0.1", "--port", "0",
                                         "--ext-port", "0", "--f10-port", "0", "--comment-port", "0"}));
  ASSERT_TRUE(run.WaitFor("listening on port "));
  EXPECT_EQ(run.Stop(SIGTERM), 0);
  EXPECT_TRUE(std::filesystem::exists(folder + "/market.ini"));
  std::filesystem::remove_all(folder);
}

}  // namespace
