// The start-up fetch over a connection of its own: login with the keys of the program's login,
// the notice, the version answer and the packages named by BackGetZipName.
#include "comm/startupfetch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "app/appdirs.h"
#include "app/applogs.h"
#include "app/editions.h"
#include "comm/autoupflag.h"
#include "comm/commmsg.h"
#include "comm/directhost.h"
#include "comm/hostlist.h"
#include "comm/loginconfig.h"
#include "comm/wire/wirecodes.h"
#include "comm/wire/wiredata.h"
#include "datastore/storefile.h"
#include "platform/sys/files.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"

// Runs one detached worker that logs in on its own connection, asks for the notice, the version
// answer and two packages in turn, closes the connection and only then posts to the frame.
// g_hStartupFetchThread is non-null from before the thread starts until its last act, which is
// what WaitStartupFetch polls. g_bWorkerStop is tested between the steps, and once set it also
// suppresses the messages. The version answer is handed to other threads as a copy under
// g_updateLock.
std::atomic<bool> g_bWorkerStop{false};
std::atomic<HANDLE> g_hStartupFetchThread{nullptr};
char g_szUrgentFileName[64];

namespace {

std::mutex g_updateLock;
UpdateInfo g_update;
bool g_haveUpdate = false;

// One package of the host into the user folder, fetched only when its MD5 differs from the
// local copy's; written beside it and renamed over it.
void FetchPackage(CDirectHost& host, const char* name) {
  if (!name[0] || !IsValidFileName(name)) return;
  std::vector<BYTE> body, answer;
  if (!wire::EncodeFileInfoRequest(name, &body) || !host.Ask(body, wire::kKindFileInfo, &answer))
    return;
  wire::FileInfoAnswer info;
  if (wire::DecodeFileInfoAnswer(answer.data(), answer.size(), &info) != wire::Fault::None ||
      info.length <= 0)
    return;
  char path[MAX_PATH * 2], tmp[MAX_PATH * 2], md5[33];
  std::snprintf(path, sizeof path, "%s%s", g_UserDir, name);
  std::snprintf(tmp, sizeof tmp, "%s%s.~tmp", g_UserDir, name);
  // The size is compared first, so the local file is hashed only when the lengths agree. Without
  // md5Flag nothing proves the copy current and the package is fetched again.
  if (info.md5Flag && QelGetFileSize(path) == info.length && GetFileMD5Str(path, md5) &&
      std::strcmp(md5, info.md5) == 0)
    return;
  std::vector<BYTE> content;
  LONG chunk = FileChunkSize();
  // The bytes held so far are the next offset: with length 70000 and chunk 30000 the requests
  // start at 0, 30000 and 60000, and the last brings 10000. A chunk shorter than asked for, even
  // an empty one, ends the loop.
  while ((LONG)content.size() < info.length && !g_bWorkerStop.load()) {
    wire::FileChunkRequest q;
    q.name = name;
    q.offset = (LONG)content.size();
    q.chunkSize = chunk;
    body.clear();
    if (!wire::EncodeFileChunkRequest(q, &body) || !host.Ask(body, wire::kKindFileChunk, &answer))
      return;
    LONG offset = 0;
    const BYTE* data = nullptr;
    size_t n = 0;
    if (wire::DecodeFileChunkAnswer(answer.data(), answer.size(), &offset, &data, &n) !=
            wire::Fault::None ||
        offset != q.offset || content.size() + n > (size_t)info.length) {
      g_DebugLog.WriteLog("读到的长度有问题:%s", name);
      return;
    }
    content.insert(content.end(), data, data + n);
    if ((LONG)n < chunk) break;
  }
  // A stop or an early short chunk leaves too few bytes. Nothing has been written yet, so the
  // existing local copy stays as it was.
  if ((LONG)content.size() != info.length) return;
  if (info.md5Flag) {
    MD5_Buffer(content.data(), (int)content.size(), md5);
    if (std::strcmp(md5, info.md5) != 0) {
      g_DebugLog.WriteLog("package %s: MD5 differs from the host's", name);
      return;
    }
  }
  if (!StoreFileReplace(path, tmp, content.data(), content.size())) {
    g_DebugLog.WriteLog("文件写盘有问题:%s", name);
    return;
  }
  // The package stays in the user folder as the host sent it: no install step is named for the
  // packages of BackGetZipName (the synchronisation's ApplySyncedFile installs only its own entries).
}

void RunFetch(HWND frame) {
  char user[wire::kLoginUserField], realm[wire::kMaxRealm + 1];
  wire::LoginKeys keys;
  if (!g_pHqProtocol || !g_pHqProtocol->GetSessionKeys(user, sizeof user, &keys, realm,
                                                       sizeof realm))
    return;
  char address[64] = {};
  int port = 0;
  CDirectHost host;
  // Each step runs only if the one before succeeded; Connect reports success as 0, and the
  // time-out is turned from seconds into milliseconds.
  bool ok = GetPrimaryQuoteHost(address, sizeof address, &port) &&
            host.Connect(address, port, (DWORD)g_LoginCfg.nLogoTimeOut * 1000, &g_bWorkerStop) == 0 &&
            host.Login(user, realm, keys);
  // Only the login needs the keys, so they are wiped before the test of ok, on success and failure
  // alike.
  wire::WipeBytes(&keys, sizeof keys);
  if (!ok) {
    g_DebugLog.WriteLog("start-up fetch: no login at %s:%d", address, port);
    return;
  }
  bool urgent = false, update = false;
  std::vector<BYTE> body, answer;
  wire::EncodeCodeOnly(wire::kFuncNotice, &body);
  wire::NoticeAnswer notice;
  if (!g_bWorkerStop.load() && host.Ask(body, wire::kKindNotice, &answer) &&
      wire::DecodeNoticeAnswer(answer.data(), answer.size(), &notice) == wire::Fault::None &&
      WriteUrgentNotice(notice.text) && !notice.text.empty()) {
    std::snprintf(g_szUrgentFileName, sizeof g_szUrgentFileName, "%s", "tmp\\urgent.dat");
    urgent = true;
  }
  body.clear();
  wire::EncodeUserVerifyRequest((float)std::atof(g_MAINVERSION), &body);
  wire::UserVerifyAnswer verify;
  if (!g_bWorkerStop.load() && host.Ask(body, wire::kKindUserVerify, &answer) &&
      wire::DecodeUserVerifyAnswer(answer.data(), answer.size(), &verify) == wire::Fault::None &&
      verify.result == 1) {
    UpdateInfo u;
    UpdateInfoFromAnswer(verify, &u);
    WriteNeedAutoUpFlag(u);
    // At level 0 the flag is still written and the answer still kept; only the message to the
    // frame is left out.
    update = u.level > 0;
    // The lock ends with this block, so GetStartupUpdateInfo does not wait for the package
    // downloads below.
    std::lock_guard<std::mutex> g(g_updateLock);
    g_update = u;
    g_haveUpdate = true;
  }
  if (!g_bWorkerStop.load()) FetchPackage(host, g_szBackGetZipName);
  if (!g_bWorkerStop.load()) FetchPackage(host, g_szBackGetZipName2);
  host.Close();
  // A package that failed does not hold the messages back. With no frame window the fetch has
  // still done its work, and only the posting is skipped.
  if (g_bWorkerStop.load() || !frame) return;
  if (update) PostMessage(frame, UM_UPDATE_NOTICE_CHECK, 0, 0);
  if (urgent && !g_bNoUrgent && !UseSpecNet) PostMessage(frame, UM_URGENT_NOTICE_PAGE, 3, 1);
}

}  // namespace

DWORD StartupFetchThread(LPVOID pFrame) {
  CWnd* frame = static_cast<CWnd*>(pFrame);
  RunFetch(frame ? frame->GetSafeHwnd() : nullptr);
  g_hStartupFetchThread = nullptr;
  return 0;
}

BOOL StartStartupFetch(void* pFrame) {
  // The slot holds a mark of the running thread (it is detached; the slot is what is waited for).
  HANDLE expected = nullptr;
  const HANDLE running = reinterpret_cast<HANDLE>(&g_hStartupFetchThread);
  // Claiming the slot before the thread exists refuses a second start while one runs, and a thread
  // that finishes at once cannot have its clearing overwritten by a late mark.
  if (!g_hStartupFetchThread.compare_exchange_strong(expected, running)) return FALSE;
  try {
    std::thread(StartupFetchThread, pFrame).detach();
  } catch (...) {
    // No thread will clear the mark in this case; left set, it would refuse later starts and make
    // each wait time out.
    g_hStartupFetchThread = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL IsStartupFetchRunning() { return g_hStartupFetchThread.load() != nullptr; }

// Only waits: ending the fetch early takes g_bWorkerStop, set elsewhere. TRUE at once when no
// fetch runs; with dwMs 0 it tests once without sleeping.
BOOL WaitStartupFetch(DWORD dwMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMs);
  while (g_hStartupFetchThread.load() != nullptr) {
    if (std::chrono::steady_clock::now() >= end) return FALSE;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return TRUE;
}

// FALSE until a version answer with result 1 has been stored. A null pOut just asks whether there
// is one.
BOOL GetStartupUpdateInfo(UpdateInfo* pOut) {
  std::lock_guard<std::mutex> g(g_updateLock);
  if (!g_haveUpdate) return FALSE;
  if (pOut) *pOut = g_update;
  return TRUE;
}
