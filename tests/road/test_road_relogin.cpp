// 重新登录 with real input: with the company page open (the web engine's helper programs running),
// Alt+F4 and the exit dialog's second button end the program and start it again. The new instance
// holds none of the old one's descriptors, so the old helpers end with the old program instead of
// living on beside the new one. Runs under Xvfb (scripts/ci/40-xvfb.sh); skips on the offscreen
// platform.
#include <gtest/gtest.h>

#include <QImage>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/road/roadapp.h"

namespace {

const QRect kGridHeading(4, 22, 1550, 22);
const QRect kPanelHeading(1362, 24, 194, 24);

bool HasContent(const QImage& img) {
  for (int y = 0; y < img.height(); y += 3) {
    const QRgb first = img.pixel(0, y);
    for (int x = 1; x < img.width(); x += 3)
      if (img.pixel(x, y) != first) return true;
  }
  return false;
}

struct ProcInfo {
  pid_t pid = 0, parent = 0;
  std::string name, exe;
};

std::vector<ProcInfo> Processes() {
  std::vector<ProcInfo> all;
  DIR* d = opendir("/proc");
  if (!d) return all;
  while (dirent* e = readdir(d)) {
    const pid_t pid = (pid_t)std::atoi(e->d_name);
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state parent ...: the name may hold spaces and brackets.
    const size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 > line.size()) continue;
    ProcInfo p;
    p.pid = pid;
    p.name = line.substr(open + 1, close - open - 1);
    p.parent = (pid_t)std::atoi(line.c_str() + close + 4);
    char buf[4096] = {};
    const ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), buf, sizeof buf - 1);
    if (n > 0) p.exe.assign(buf, (size_t)n);
    all.push_back(p);
  }
  closedir(d);
  return all;
}

// Every process below `root`.
std::set<pid_t> Descendants(pid_t root) {
  const std::vector<ProcInfo> all = Processes();
  std::set<pid_t> found{root};
  for (bool grew = true; grew;) {
    grew = false;
    for (const ProcInfo& p : all)
      if (found.count(p.parent) && found.insert(p.pid).second) grew = true;
  }
  found.erase(root);
  return found;
}

bool Alive(pid_t pid) { return kill(pid, 0) == 0 && std::ifstream("/proc/" + std::to_string(pid) + "/stat").good(); }

TEST(RoadRelogin, TheOldWebHelpersEndWithTheOldProgram) {
  if (!RoadOnX()) GTEST_SKIP() << "needs a real X server (scripts/ci/40-xvfb.sh)";
  std::string error;
  std::unique_ptr<RoadApp> app =
      StartRoadSuite([](RoadApp& a) { return HasContent(a.Grab(kGridHeading)); }, &error);
  ASSERT_TRUE(app) << error;
  RoadApp& a = *app;
  pid_t relaunched = 0;
  std::set<pid_t> helpers;
  // The new instance and, after a failure, the helpers that lived on end with the test.
  struct Cleanup {
    pid_t* pid;
    std::set<pid_t>* helpers;
    ~Cleanup() {
      if (*pid > 0) kill(*pid, SIGKILL);
      for (pid_t p : *helpers) kill(p, SIGKILL);
    }
  } cleanup{&relaunched, &helpers};

  // The company page of a chart starts the web engine.
  a.Keys("6 0 0 0 0 0 Return");
  RoadSleep(3);
  const QImage heading = a.Grab(kPanelHeading);
  a.Keys("F10");
  ASSERT_TRUE(a.WaitUntil(30, [&] { return a.Grab(kPanelHeading) != heading; }));
  const pid_t old = a.pid();
  ASSERT_TRUE(a.WaitUntil(60, [&] {
    helpers.clear();
    for (pid_t p : Descendants(old))
      for (const ProcInfo& q : Processes())
        if (q.pid == p && q.name.rfind("QtWebEngine", 0) == 0) helpers.insert(p);
    return !helpers.empty();
  })) << "no web engine helper under the program";

  // Alt+F4, then the second button, "重新登录" (the first has the focus).
  a.Keys("Escape");
  RoadSleep(2);
  a.Keys("alt+F4");
  RoadSleep(3);
  a.Keys("Tab space");
  // The old program ends and another QelW of the same folder starts.
  const std::string exe = a.ProgramDir() + "/QelW";
  ASSERT_TRUE(a.WaitUntil(90, [&] {
    for (const ProcInfo& p : Processes())
      if (p.pid != old && p.exe == exe && Alive(p.pid)) relaunched = p.pid;
    return relaunched > 0;
  })) << "the program was not started again:\n" << a.ProgramLog();
  ASSERT_TRUE(a.WaitUntil(90, [&] {
    std::ifstream stat("/proc/" + std::to_string(old) + "/stat");
    std::string line;
    std::getline(stat, line);
    return line.empty() || line.find(") Z") != std::string::npos;
  })) << "the old program did not end";
  // Its helpers go with it while the new instance runs.
  EXPECT_TRUE(a.WaitUntil(60, [&] {
    for (pid_t p : helpers)
      if (Alive(p)) {
        std::ifstream stat("/proc/" + std::to_string(p) + "/stat");
        std::string line;
        std::getline(stat, line);
        if (line.find(") Z") == std::string::npos) return false;
      }
    return true;
  })) << helpers.size() << " helpers of the old program live on beside the new one";
  EXPECT_TRUE(Alive(relaunched)) << "the new instance ended";
}

}  // namespace
