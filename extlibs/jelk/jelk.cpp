// The trading host Jelk.dll: checks and keeps what the program initialises it with, answers its
// version and its status, keeps its settings, runs the book functions of a logged-in account and
// refuses the rest.
#include "extlibs/jelk/jelk.h"

#include <cstring>
#include <mutex>
#include <string>

#include "extlibs/jelk/jelkrecords.h"
#include "extlibs/jelk/jelkstate.h"
#include "platform/sys/files.h"

namespace {

constexpr char kBuild[] = "1.00.0001";
// sizeof counts the final zero, hence the -1: the nine characters here must fit the limit promised
// to callers.
static_assert(sizeof kBuild - 1 <= JELK_BUILD_TEXT_MAX);
constexpr size_t kBrokerIdMax = 10;
// For this function 0 means success, so Jelk_DoBrannokGN has to translate its result.
constexpr int kFunctionZeroIsSuccess = kJelkFnOrderCheck;

struct JelkState {
  bool initialised = false;
  std::string brokerId, programDir, userDir, connectCfg, resDllName;
  JelkCallbacks callbacks{};
};

// Guards g_state. The lock is not recursive, so code that holds it must not call
// JelkInitialisedWith or JelkUserDir.
std::mutex g_lock;
JelkState g_state;

bool FolderExists(const char* path) {
  return path != nullptr && *path != 0 && QelIsDirectory(path);
}

// The folder part of a file path ("" for a bare name: the current folder).
std::string FolderOf(const std::string& path) {
  // The separator stays with the folder: "C:\T\Connect.cfg" gives "C:\T\". A bare "Connect.cfg"
  // gives ".", which passes the folder check that follows.
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string(".") : path.substr(0, cut + 1);
}

}  // namespace

QEL_EXPORT BOOL Jelk_Init(const char* brokerId, const char* programDir, const char* userDir,
                          const char* connectCfg, const char* resDllName,
                          const JelkCallbacks* callbacks) {
  if (brokerId == nullptr || *brokerId == 0 || std::strlen(brokerId) > kBrokerIdMax) return FALSE;
  if (!FolderExists(programDir) || !FolderExists(userDir)) return FALSE;
  if (connectCfg == nullptr || *connectCfg == 0) return FALSE;
  std::string cfgFolder = FolderOf(connectCfg);
  if (!QelIsDirectory(cfgFolder.c_str())) return FALSE;
  if (resDllName == nullptr || *resDllName == 0) return FALSE;

  // The arguments are checked before this point, so a refused call leaves an earlier
  // initialisation as it was, and no disk access happens under the lock.
  std::lock_guard<std::mutex> hold(g_lock);
  g_state.initialised = true;
  g_state.brokerId = brokerId;
  g_state.programDir = programDir;
  g_state.userDir = userDir;
  g_state.connectCfg = connectCfg;
  g_state.resDllName = resDllName;
  // The callbacks are copied, so the caller's record need not outlive the call.
  g_state.callbacks = callbacks != nullptr ? *callbacks : JelkCallbacks{};
  return TRUE;
}

// The other parts are cleared before the lock is taken, so they may still ask for the state while
// they close down.
QEL_EXPORT void Jelk_Exit() {
  JelkForgetPage();
  JelkForgetLogin();
  JelkCloseBroker();
  JelkForgetSettings();
  JelkForgetFrame();
  std::lock_guard<std::mutex> hold(g_lock);
  g_state = JelkState{};
}

// Copies the path out under the lock. A null pointer just asks whether the host is initialised.
bool JelkInitialisedWith(std::string* connectCfg) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (!g_state.initialised) return false;
  if (connectCfg) *connectCfg = g_state.connectCfg;
  return true;
}

bool JelkUserDir(std::string* userDir) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (!g_state.initialised) return false;
  *userDir = g_state.userDir;
  return true;
}

// Either pointer may be null. The build buffer needs room for the text and its zero.
QEL_EXPORT BOOL Jelk_GetVersion(float* version, char* build) {
  if (version != nullptr) *version = JELK_VERSION;
  if (build != nullptr) std::memcpy(build, kBuild, sizeof kBuild);
  return TRUE;
}

// The text and the number are emptied whatever the login state; the answer lies in the returned
// bits alone.
QEL_EXPORT int Jelk_GetJyStatus(char* text, int* number, int flags) {
  if (text != nullptr) text[0] = 0;
  if (number != nullptr) *number = 0;
  return JelkLoginStatusBits();
}

QEL_EXPORT BOOL Jelk_GetDlg(int tool) {
  (void)tool;
  return FALSE;
}

QEL_EXPORT int Jelk_CallExtrenURL(const char* url) {
  (void)url;
  return 0;
}

// Offers the function to the settings, then the frame, then the books. A negative result means
// "not mine" and passes it on. The books are asked only with an account logged in.
QEL_EXPORT int Jelk_DoBrannokGN(int function, const void* in, int inLen, void* out, int* outLen,
                                int flag) {
  (void)flag;
  const int set = JelkSettingFunction(function, in, inLen, out, outLen);
  if (set >= 0) {
    if (set == 0 && outLen != nullptr) *outLen = 0;
    return set;
  }
  const int frame = JelkFrameFunction(function, in, inLen, out, outLen);
  if (frame >= 0) return frame;
  if ((JelkLoginStatusBits() & JELK_STATUS_LOGGED_IN) != 0) {
    int done = JelkBookFunction(function, in, inLen, out, outLen);
    if (done >= 0) {
      // A refused option order or terminal command keeps its answer: the reason the caller shows.
      if (done == 0 && outLen != nullptr && function != kJelkFnOptionOrder && function != kJelkFnTerminalCommand &&
          function != kJelkFnZxgSync && function != kJelkFnZxgSite)
        *outLen = 0;
      // The books answer 1 for done and 0 for refused. For 904 that becomes 0 and -1.
      if (function == kFunctionZeroIsSuccess) return done == 1 ? 0 : -1;
      return done;
    }
  }
  // Reached by unknown numbers and by book functions without a login.
  if (outLen != nullptr) *outLen = 0;
  return function == kFunctionZeroIsSuccess ? -1 : 0;
}
