// The program as a user runs it, for the road tests: the quote host's demo market on free ports
// of this machine, QelW started with /hq in a program folder of its own (a copy of the build's),
// and a connection to the X display to drive it with real input and read back its screen.
#pragma once

#include <QImage>
#include <QRect>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resources/tools/xdrive.h"

class RoadApp;

// How the program is started: its arguments, what Connect.cfg gets besides the host's ports, and
// whether Start waits for the main window (not while a start-up login window asks for input).
struct RoadSetup {
  std::vector<std::string> appArgs = {"/hq"};
  std::string otherKeys;  // lines added to [Other]
  std::string sections;   // sections appended to the file
  bool waitForMain = true;
  // Runs in the new test folder before Connect.cfg is written and the program starts (companion
  // programs; what it adds to *sections goes into the file); false with *error set stops the
  // start.
  std::function<bool(RoadApp&, std::string* sections, std::string* error)> prepare;
  // Runs once the quote host listens, before the program starts (companion programs that ask the
  // host); false with *error set stops the start.
  std::function<bool(RoadApp&, std::string* error)> hostUp;
};

// A mapped top-level window of the program.
struct RoadWindow {
  Window id = 0;
  QRect rect;
  std::string title;
};

class RoadApp {
 public:
  RoadApp() = default;
  RoadApp(const RoadApp&) = delete;
  RoadApp& operator=(const RoadApp&) = delete;
  ~RoadApp();

  // Starts the host and the program and waits for the main window; false with *error set.
  // `hostArgs` are added to the quote host's command line (e.g. "--clock", "10:00").
  bool Start(const std::vector<std::string>& hostArgs, std::string* error, const RoadSetup& setup = {});
  void Stop();
  // A program of the build (QEL_PROGRAM_DIR) in the test's folder with `input` on its standard
  // input: StartProgram leaves it running until Stop, RunProgram waits for it and is true when
  // it ends with status 0.
  bool StartProgram(const std::string& name, const std::vector<std::string>& args, const std::string& input = "");
  bool RunProgram(const std::string& name, const std::vector<std::string>& args, const std::string& input = "");
  std::string Root() const { return m_root; }
  // The quote host's ports (known from the prepare hook on).
  int HostPort() const { return m_port; }
  int ExtPort() const { return m_ext; }

  Display* display() const { return m_display; }
  Window window();  // the main window (looked up again: the program may replace it)
  std::string Title();
  QImage Grab();                     // the main window's picture
  QImage Grab(const QRect& within);  // a rectangle of it (window coordinates)
  // The tokens of xdrive::TypeKeys; fails the running test on a bad token.
  void Keys(const std::string& keys);
  // The same into one window of the program (a login window, a message box).
  void KeysTo(Window w, const std::string& keys);
  // The program's mapped top-level windows, largest first.
  std::vector<RoadWindow> Windows();
  // Polls `done` every 100 ms until it holds or `seconds` have passed.
  template <class F>
  bool WaitUntil(double seconds, F done);
  // True when the window's picture changes within `seconds`.
  bool Repaints(const QRect& within, double seconds);
  std::string ProgramDir() const { return m_prog; }
  // The program's standard error so far.
  std::string ProgramLog() const;
  pid_t pid() const { return m_app; }
  // Saves the window's picture as shots/NAME.png beside the program folder; the path.
  std::string Shot(const std::string& name);

 private:
  std::string m_root, m_prog;
  int m_port = 0, m_ext = 0;
  pid_t m_host = -1, m_app = -1;
  std::vector<pid_t> m_others;
  Display* m_display = nullptr;
  Window m_window = 0;
  xdrive::Target m_target;
};

void RoadSleep(double seconds);

// A port of this machine nobody listens on now; 0 when there is none. Whether one accepts.
int RoadFreePort();
bool RoadAccepts(int port);

// A file's bytes ("" when it cannot be read).
std::string RoadReadFile(const std::string& path);

// The trading road's broker: the simulator's database `db` with the account 880001 (login
// password "login-pw"), made in the test's folder; false with *error set.
bool RoadAddBrokerAccount(RoadApp& app, const std::string& db, std::string* error);
// The broker simulator over `db` started on a free port of the loopback, and its [BROKER] section
// added to *sections once it listens; false with *error set.
bool RoadStartBroker(RoadApp& app, const std::string& db, std::string* sections, std::string* error);
// From the quote grid: 600000 typed (its K-line chart), then F5 its intraday chart. Fails the
// running test when a chart does not come.
void RoadOpenIntraday600000(RoadApp& a);
// The start-up login of a program started with DebugMode=1 and without waiting for the main
// window: OK to the debug-mode question (alone), then 880001 and its password typed into the
// login window, whose last Return logs in to quotes and trading. Fails the running test when a
// window does not come.
void RoadTradeLogin(RoadApp& app);

// The viewable top-level windows of the display other than the main window (screen rectangles):
// the program's popups, as nothing else runs on the test's server.
std::vector<QRect> RoadPopups(RoadApp& app);

// A real X server (the xcb platform with a display): the road tests run there only.
bool RoadOnX();
// The program of a suite, the demo market trading at 10:00 whatever the hour (the quotes move),
// once its first view shows (`shown` holds within 90 s); null with *error set otherwise.
std::unique_ptr<RoadApp> StartRoadSuite(const std::function<bool(RoadApp&)>& shown, std::string* error);
// After a failed test: the window's picture saved under the test's name, its path printed.
void ShotAfterFailure(RoadApp* app);
// ShotAfterFailure when the scope ends (a road's body that owns its program).
struct ShotOnFailure {
  RoadApp* app;
  ~ShotOnFailure() { ShotAfterFailure(app); }
};
// The share of pixels lighter than `grey` (0..255), sampled every `step` pixels both ways.
double LightShare(const QImage& img, int step, int grey);

template <class F>
bool RoadApp::WaitUntil(double seconds, F done) {
  for (double t = 0; t < seconds; t += 0.1) {
    if (done()) return true;
    RoadSleep(0.1);
  }
  return done();
}
