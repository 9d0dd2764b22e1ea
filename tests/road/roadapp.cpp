// The program and its quote host for the road tests (see roadapp.h).
#include "tests/road/roadapp.h"

#include <QString>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/common/testfolders.h"

// Xlib last: its macros (None, Status, ...) would break the headers above.
#include <X11/Xlib.h>

// Runs a quote host and a private copy of the program as child processes below a new test folder,
// then drives the program through X input and judges it by its screen. Start goes in a fixed
// order: ports, prepare hook, Connect.cfg, host, hostUp hook, display, program, main window. Each
// step relies on the ones before it, and Stop ends the program and its companions before the host.
// The free functions are scripts over a RoadApp; they wait by polling windows, ports or pictures.
extern char** environ;

namespace fs = std::filesystem;

// The system's choice for port 0, given up again.
int RoadFreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  int port = 0;
  // The port in `a` is zero, so bind picks one and getsockname writes it back into `a`. When
  // either call fails, port stays 0, which callers take as none free.
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

bool RoadAccepts(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

namespace {

// exe with args in folder dir, its output into log, its input from the file `in`; -1 when it
// cannot be started.
pid_t Spawn(const std::string& exe, const std::vector<std::string>& args, const std::string& dir,
            const std::string& log, const std::string& in = "/dev/null") {
  // argv holds pointers into `copy` and `path`, so neither may change until posix_spawn has
  // returned.
  std::vector<std::string> copy = args;
  std::string path = exe;
  std::vector<char*> argv{path.data()};
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
  // Appending keeps the output of earlier runs under the same log name, such as brokersim adding
  // an account and then serving.
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  // File actions run in the order they were added: the input and log paths are opened before the
  // folder changes, so relative ones would count from the caller's folder.
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  pid_t pid = -1;
  if (posix_spawn(&pid, path.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

// Asks with SIGTERM, polls for about 10 s (100 times 0.1 s), then kills and waits, so the child is
// reaped either way. The pid becomes -1, which makes a second call do nothing. The guard at the
// top matters: kill with 0 or -1 would signal a whole group or every process it may reach.
void End(pid_t* pid) {
  if (*pid <= 0) return;
  kill(*pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100; ++i) {
    if (waitpid(*pid, &status, WNOHANG) == *pid) {
      *pid = -1;
      return;
    }
    RoadSleep(0.1);
  }
  kill(*pid, SIGKILL);
  waitpid(*pid, &status, 0);
  *pid = -1;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Changes the first match only. Without a match the text stays as it is and the caller is not
// told, so the patterns must agree with the Connect.cfg that was copied.
void ReplaceOnce(std::string* text, const std::string& what, const std::string& with) {
  const size_t at = text->find(what);
  if (at != std::string::npos) text->replace(at, what.size(), with);
}

}  // namespace

std::string RoadReadFile(const std::string& path) { return ReadFile(path); }

void RoadOpenIntraday600000(RoadApp& a) {
  const QRect heading(4, 22, 1550, 22), chartTitle(4, 24, 120, 18);
  const QImage grid = a.Grab(heading);
  a.Keys("6 0 0 0 0 0 Return");
  ASSERT_TRUE(a.WaitUntil(30, [&] { return a.Grab(heading) != grid; })) << "no chart";
  // The heading can change before the chart is fully painted. A reference picture taken too early
  // would differ by itself and let the F5 check pass without an intraday chart.
  RoadSleep(3);
  const QImage kline = a.Grab(chartTitle);
  a.Keys("F5");
  ASSERT_TRUE(a.WaitUntil(30, [&] { return a.Grab(chartTitle) != kline; })) << "no intraday chart";
}

// Meant for the prepare hook: the section has to be in *sections before Start writes Connect.cfg.
// The simulator is left running and ends with Stop.
bool RoadStartBroker(RoadApp& app, const std::string& db, std::string* sections, std::string* error) {
  const int port = RoadFreePort();
  if (!port || !app.StartProgram("brokersim", {"--db", db, "--port", std::to_string(port), "--bind", "127.0.0.1"}) ||
      !app.WaitUntil(60, [&] { return RoadAccepts(port); })) {
    *error = "the broker simulator does not listen";
    return false;
  }
  *sections += "[BROKER]\nIPAddress01=127.0.0.1\nPort01=" + std::to_string(port) + "\n";
  return true;
}

// RunProgram returns after the process has ended, so the account is stored before a later
// RoadStartBroker opens the same database. The two input lines are the login and the trading
// password.
bool RoadAddBrokerAccount(RoadApp& app, const std::string& db, std::string* error) {
  if (app.RunProgram("brokersim", {"--db", db, "--add-account", "880001", "--name", "Demo", "--funds", "1000000"},
                     "login-pw\ntrade-pw\n"))
    return true;
  *error = "the broker account cannot be made";
  return false;
}

void RoadTradeLogin(RoadApp& a) {
  std::vector<RoadWindow> shown;
  ASSERT_TRUE(a.WaitUntil(120, [&] { return !(shown = a.Windows()).empty(); })) << a.ProgramLog();
  ASSERT_EQ(1u, shown.size()) << shown[0].title;
  const Window box = shown[0].id;
  a.KeysTo(box, "Return");
  // The account box has the focus; Return moves on to the password and the security field.
  Window login = 0;
  ASSERT_TRUE(a.WaitUntil(60, [&] {
    shown = a.Windows();
    // The login window counts only when it is alone and is not the question box; while both or
    // neither are mapped, polling goes on.
    login = shown.size() == 1 && shown[0].id != box ? shown[0].id : 0;
    return login != 0;
  })) << shown.size() << " windows";
  a.KeysTo(login, "8 8 0 0 0 1 Return l o g i n - p w Return Return");
}

bool RoadOnX() {
  return qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("xcb") && !qEnvironmentVariableIsEmpty("DISPLAY");
}

std::unique_ptr<RoadApp> StartRoadSuite(const std::function<bool(RoadApp&)>& shown, std::string* error) {
  auto app = std::make_unique<RoadApp>();
  // On an early return the unique_ptr destroys the RoadApp, whose destructor ends whatever had
  // been started.
  if (!app->Start({"--clock", "10:00", "--quiet"}, error)) return nullptr;
  RoadApp& a = *app;
  if (!a.WaitUntil(90, [&] { return shown(a); })) {
    *error = "the first view never showed: " + a.ProgramLog();
    return nullptr;
  }
  return app;
}

// Takes null, so it can be called when the suite never started. It must run while a test is
// current, as the picture is named after that test.
void ShotAfterFailure(RoadApp* app) {
  if (!app || !::testing::Test::HasFailure()) return;
  std::printf("picture after the failure: %s\n",
              app->Shot(::testing::UnitTest::GetInstance()->current_test_info()->name()).c_str());
}

void RoadSleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
}

RoadApp::~RoadApp() { Stop(); }

// Returns at the first step that fails and leaves the processes started so far running; Stop or
// the destructor ends them.
bool RoadApp::Start(const std::vector<std::string>& hostArgs, std::string* error, const RoadSetup& setup) {
  m_root = MakeTestRoot("road", {"prog", "market", "shots"});
  if (m_root.empty()) {
    *error = "no temporary folder";
    return false;
  }
  m_prog = m_root + "/prog";
  // The program folder as the build leaves it, without the companion programs of other jobs.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(QEL_PROGRAM_DIR)) {
    const std::string name = e.path().filename().string();
    // The host and the simulator are started straight from the build folder, so the copy can do
    // without them.
    if (name == "quotehost" || name == "brokersim" || name == "jelkhost" || name == "K0001") continue;
    fs::copy(e.path(), m_prog + "/" + name, fs::copy_options::recursive, ec);
    if (ec) {
      *error = "cannot copy " + name + ": " + ec.message();
      return false;
    }
  }
  const int port = RoadFreePort(), ext = RoadFreePort(), f10 = RoadFreePort();
  if (!port || !ext || !f10) {
    *error = "no free port";
    return false;
  }
  // Stored before the hooks run, so that these can already ask for HostPort and ExtPort.
  m_port = port;
  m_ext = ext;
  std::string sections = setup.sections;
  if (setup.prepare && !setup.prepare(*this, &sections, error)) return false;
  // Connect.cfg names the host's ports: the quote host, its extended markets, the F10 pages.
  std::string cfg = ReadFile(m_prog + "/Connect.cfg");
  ReplaceOnce(&cfg, "Port01=7709", "Port01=" + std::to_string(port));
  ReplaceOnce(&cfg, "Port01=7721", "Port01=" + std::to_string(ext));
  // The new keys go directly below the section's heading. Each line in otherKeys must bring its
  // own newline, or it would run into the key that follows.
  ReplaceOnce(&cfg, "[Other]\n",
              "[Other]\nF10Url=http://127.0.0.1:" + std::to_string(f10) +
                  "/f10/##SETCODE##/##SC##/index.html\n" + setup.otherKeys);
  // Without this newline the first appended section heading would join the file's last line.
  if (!cfg.empty() && cfg.back() != '\n') cfg += '\n';
  cfg += sections;
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // program starts.
  std::ofstream(m_prog + "/Connect.cfg", std::ios::binary) << cfg;

  std::vector<std::string> args = {"--demo", "--bind", "127.0.0.1", "--market", m_root + "/market",
                                   "--port", std::to_string(port), "--ext-port", std::to_string(ext),
                                   "--f10-port", std::to_string(f10), "--comment-port", "0"};
  args.insert(args.end(), hostArgs.begin(), hostArgs.end());
  m_host = Spawn(QEL_PROGRAM_DIR "/quotehost", args, m_root, m_root + "/quotehost.log");
  if (m_host <= 0) {
    *error = "the quote host cannot be started";
    return false;
  }
  if (!WaitUntil(120, [&] { return RoadAccepts(port) && RoadAccepts(f10); })) {
    *error = "the quote host does not listen: " + ReadFile(m_root + "/quotehost.log");
    return false;
  }
  if (setup.hostUp && !setup.hostUp(*this, error)) return false;
  m_display = XOpenDisplay(nullptr);
  if (!m_display || !xdrive::HasXTest(m_display)) {
    *error = "no X display with the test extension";
    return false;
  }
  m_app = Spawn(m_prog + "/QelW", setup.appArgs, m_prog, m_root + "/qelw.log");
  if (m_app <= 0) {
    *error = "QelW cannot be started";
    return false;
  }
  // m_window is still 0 here; window() fills it in once the main window can be found.
  if (!setup.waitForMain) return true;
  if (!WaitUntil(180, [&] { return (m_window = xdrive::FindWindow(m_display, m_target)) != 0; })) {
    *error = "no main window: " + ProgramLog();
    return false;
  }
  return true;
}

bool RoadApp::StartProgram(const std::string& name, const std::vector<std::string>& args,
                           const std::string& input) {
  const std::string in = m_root + "/" + name + ".in";
  std::ofstream(in, std::ios::binary) << input;
  const pid_t pid = Spawn(QEL_PROGRAM_DIR "/" + name, args, m_root, m_root + "/" + name + ".log", in);
  if (pid <= 0) return false;
  m_others.push_back(pid);
  return true;
}

// Waits without a time limit. The pid is taken off m_others because waitpid reaps it here, and
// Stop must not signal a number the system may have given to another process. An end by signal
// counts as failure.
bool RoadApp::RunProgram(const std::string& name, const std::vector<std::string>& args, const std::string& input) {
  if (!StartProgram(name, args, input)) return false;
  const pid_t pid = m_others.back();
  m_others.pop_back();
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Can be called again, as from the destructor after an explicit call: ended pids are -1, the list
// is empty and the display is null.
void RoadApp::Stop() {
  End(&m_app);
  for (pid_t& p : m_others) End(&p);
  m_others.clear();
  End(&m_host);
  if (m_display) XCloseDisplay(m_display);
  m_display = nullptr;
}

// When the lookup finds nothing, the last known window is kept; the result is 0 only if none was
// ever found.
Window RoadApp::window() {
  if (Window w = m_display ? xdrive::FindWindow(m_display, m_target) : 0) m_window = w;
  return m_window;
}

std::string RoadApp::Title() { return xdrive::WindowTitle(m_display, window()); }

QImage RoadApp::Grab() { return xdrive::GrabWindow(m_display, window()); }

QImage RoadApp::Grab(const QRect& within) {
  const QRect w = xdrive::WindowRect(m_display, window());
  // Moves the rectangle from window to screen coordinates and cuts it to the window: with the
  // window at (100, 50), (4, 24) becomes (104, 74).
  return xdrive::GrabScreen(m_display, within.translated(w.topLeft()).intersected(w));
}

void RoadApp::Keys(const std::string& keys) {
  Window w = window();
  std::string error;
  EXPECT_TRUE(xdrive::TypeKeys(m_display, m_target, &w, keys, &error)) << error;
  m_window = w;
}

void RoadApp::KeysTo(Window w, const std::string& keys) {
  // A target no window matches: the keys stay with w.
  xdrive::Target pinned;
  // 1 << 20 is 1,048,576 pixels, more than an X window can measure, as its sizes have 16 bits.
  pinned.minWidth = pinned.minHeight = 1 << 20;
  std::string error;
  EXPECT_TRUE(xdrive::TypeKeys(m_display, pinned, &w, keys, &error)) << error;
}

std::vector<RoadWindow> RoadApp::Windows() {
  std::vector<RoadWindow> found;
  if (!m_display) return found;
  for (Window w : xdrive::MappedWindows(m_display, m_target.cls))
    found.push_back({w, xdrive::WindowRect(m_display, w), xdrive::WindowTitle(m_display, w)});
  // Sorted by area, so 800 by 600 comes before 400 by 300; equal areas keep the order they were
  // found in.
  std::stable_sort(found.begin(), found.end(), [](const RoadWindow& a, const RoadWindow& b) {
    return a.rect.width() * a.rect.height() > b.rect.width() * b.rect.height();
  });
  return found;
}

bool RoadApp::Repaints(const QRect& within, double seconds) {
  // The reference is taken on entry, so a change that was finished before the call does not count.
  const QImage before = Grab(within);
  return WaitUntil(seconds, [&] { return Grab(within) != before; });
}

std::string RoadApp::ProgramLog() const { return ReadFile(m_root + "/qelw.log"); }

std::string RoadApp::Shot(const std::string& name) {
  const std::string path = m_root + "/shots/" + name + ".png";
  Grab().save(QString::fromStdString(path), "PNG");
  return path;
}

// Needs a step above 0, or the loops would not end. An image of 100 by 50 with step 10 gives 50
// samples; 5 of them lighter than `grey` make 0.1. A null image gives 0.
double LightShare(const QImage& img, int step, int grey) {
  if (img.isNull()) return 0;
  int light = 0, all = 0;
  for (int y = 0; y < img.height(); y += step)
    for (int x = 0; x < img.width(); x += step, ++all)
      if (qGray(img.pixel(x, y)) > grey) ++light;
  return all ? static_cast<double>(light) / all : 0;
}

std::vector<QRect> RoadPopups(RoadApp& app) {
  Display* d = app.display();
  const Window main = app.window();
  std::vector<QRect> out;
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return out;
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes a{};
    if (children[i] == main || !XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
      continue;
    // These are children of the root window, so their x and y are already screen coordinates.
    out.emplace_back(a.x, a.y, a.width, a.height);
  }
  if (children) XFree(children);
  return out;
}
