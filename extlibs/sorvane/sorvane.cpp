// Sorvane.exe, the updater: applies an update package that lies in the program folder, after the
// QelW of that folder has exited, and starts QelW again with "connect". Nothing is downloaded.
// A package is unpacked only when its SHA-256 digest is the one the program folder's Connect.cfg
// lists for its file name: [AutoupSHA256] <file name>=<64 hex digits>.
//
//   Sorvane [Sorvane] <package>&qelw&<version>[&<mode>]      mode 0 background, 1 forced, 2 silent
//
// Exit codes: 0 applied and restarted; 2 bad command line; 3 the package is an address (there is
// no update server); 4 not a zip file of the program folder; 5 package missing; 6 QelW did not
// exit; 7 the package could not be unpacked; 8 QelW could not be started again; 9 the package's
// digest is not listed or differs (nothing is unpacked).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "extlibs/glimra/unzip.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"
#include "platform/sys/module.h"
#include "platform/sys/mutex.h"
#include "platform/sys/process.h"
#include "platform/sys/profile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExitOk = 0, kExitUsage = 2, kExitUrl = 3, kExitRefused = 4, kExitMissing = 5,
              kExitStillRunning = 6, kExitUnzip = 7, kExitRestart = 8, kExitDigest = 9;
constexpr auto kWaitForExit = std::chrono::seconds(60);
constexpr auto kPollEvery = std::chrono::milliseconds(200);

// Messages are UTF-8 for the terminal.
std::string FromU8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
#define U8(text) FromU8(u8##text)

void Say(const std::string& text) { std::fprintf(stderr, "Sorvane: %s\n", text.c_str()); }

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

struct Request {
  std::string package;   // UTF-8, as it came
  std::string version;
  int mode = -1;         // -1: started by hand (no mode)
};

bool ParseCommandLine(int argc, char** argv, Request& r) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  line = Trim(line);
  if (Lower(line.substr(0, 7)) == "sorvane" && (line.size() == 7 || line[7] == ' ')) {
    line = Trim(line.substr(7));
  }
  std::vector<std::string> f = Split(line, '&');
  if (f.size() < 3 || f.size() > 4 || Lower(Trim(f[1])) != "qelw") return false;
  r.package = Trim(f[0]);
  r.version = Trim(f[2]);
  if (r.package.empty()) return false;
  if (f.size() == 4) {
    std::string m = Trim(f[3]);
    if (m != "0" && m != "1" && m != "2") return false;
    r.mode = m[0] - '0';
  }
  return true;
}

bool IsAddress(const std::string& s) {
  std::string l = Lower(s);
  return l.find("://") != std::string::npos || l.rfind("http:", 0) == 0 ||
         l.rfind("https:", 0) == 0 || l.rfind("ftp:", 0) == 0;
}

bool EndsWithZip(const std::string& s) {
  return s.size() > 4 && Lower(s.substr(s.size() - 4)) == ".zip";
}

bool Inside(const fs::path& folder, const fs::path& file) {
  auto f = folder.begin(), p = file.begin();
  for (; f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;   // the trailing separator of the folder
    if (p == file.end() || *f != *p) return false;
  }
  return p != file.end();
}

// The QelW of this folder holds the single-instance mutex named from its program folder.
std::string InstanceMutexName(const std::string& programDirGb) {
  std::string name = programDirGb + "Qelw Mutex";
  for (char& c : name) {
    if (c == '\\') c = ' ';
  }
  return Lower(name);
}

bool WaitForExit(const std::string& mutexName) {
  auto until = std::chrono::steady_clock::now() + kWaitForExit;
  for (;;) {
    HANDLE h = OpenMutexA(SYNCHRONIZE, FALSE, mutexName.c_str());
    if (h == nullptr) return true;
    CloseHandle(h);
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(kPollEvery);
  }
}

bool Restart(const fs::path& programDir) {
  for (const char* name : {"QelW", "QelW.exe"}) {
    fs::path exe = programDir / name;
    std::error_code ec;
    if (!fs::is_regular_file(exe, ec)) continue;
    std::string exeGb = QelSystemPath(exe.string());
    std::string dirGb = QelSystemPath(programDir.string());
    std::string cmd = "\"" + exeGb + "\" connect";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(exeGb.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        dirGb.c_str(), &si, &pi)) {
      return false;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
  }
  return false;
}

// The package's digest equals the one listed for its file name (case of the hex digits aside).
bool DigestListed(const std::string& programDirGb, const fs::path& package) {
  const std::string cfg = programDirGb + "Connect.cfg";
  const std::string name = QelSystemPath(package.filename().string());
  char listed[80] = {};
  GetPrivateProfileStringA("AutoupSHA256", name.c_str(), "", listed, sizeof listed, cfg.c_str());
  char actual[65];
  return std::strlen(listed) == 64 && GetFileSHA256Str(QelSystemPath(package.string()).c_str(), actual) &&
         Lower(listed) == actual;
}

}  // namespace

int main(int argc, char** argv) {
  Request r;
  if (!ParseCommandLine(argc, argv, r)) {
    Say(U8("命令行不正確，應為: Sorvane <升級包>&qelw&<版本>[&<方式>]"));
    return kExitUsage;
  }
  if (IsAddress(r.package)) {
    Say(U8("升級包是網址(") + r.package + U8(")：") + U8("本機沒有升級服務器，不能下載升級包。"));
    return kExitUrl;
  }
  if (!EndsWithZip(r.package)) {
    Say(U8("升級包不是zip文件: ") + r.package);
    return kExitRefused;
  }

  std::error_code ec;
  fs::path programDir = fs::canonical(QelExecutableDir(), ec);
  if (ec) {
    Say(U8("找不到程序目錄"));
    return kExitRefused;
  }
  // The package as the system names it (GB, "\" or "/", relative to the program folder), found
  // without regard to case as the layer finds files.
  std::string packageGb = QelFromUtf8(r.package, CP_GB);
  bool absolute = !packageGb.empty() && (packageGb[0] == '\\' || packageGb[0] == '/' ||
                                         (packageGb.size() > 1 && packageGb[1] == ':'));
  std::string programDirGb = QelSystemPath(programDir.string() + "/");
  if (!absolute) packageGb = programDirGb + packageGb;
  fs::path package = fs::weakly_canonical(QelOsPath(packageGb), ec);
  if (ec || !Inside(programDir, package)) {
    Say(U8("升級包不在程序目錄內，不予採用: ") + r.package);
    return kExitRefused;
  }
  if (!fs::is_regular_file(package, ec)) {
    Say(U8("找不到升級包: ") + r.package);
    return kExitMissing;
  }

  if (!WaitForExit(InstanceMutexName(programDirGb))) {
    Say(U8("本目錄的QelW仍在運行，請退出後再升級"));
    return kExitStillRunning;
  }

  // Checked right before the unpacking, after the wait.
  if (!DigestListed(programDirGb, package)) {
    Say(U8("升級包校驗失敗，不予採用: ") + r.package);
    return kExitDigest;
  }
  int figs, pages, jsPages, newHost, qhJsPage, jelkJsPage, files, jelkPad, aldrosk;
  if (!UnZipSomeFile_Detect(QelSystemPath(package.string()).c_str(), programDirGb.c_str(), figs,
                            pages, jsPages, newHost, qhJsPage, jelkJsPage, files, jelkPad,
                            aldrosk)) {
    Say(U8("解壓升級包失敗: ") + r.package);
    return kExitUnzip;
  }
  if (r.mode != 2) Say(U8("已升級到版本 ") + r.version);

  if (!Restart(programDir)) {
    Say(U8("升級已完成，但不能重新啟動QelW"));
    return kExitRestart;
  }
  return kExitOk;
}
