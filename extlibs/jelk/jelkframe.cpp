// The trading host's functions for the frame and the login windows: the UKey certificates (15),
// the unified sub-accounts (33), the frame's creation (37) and a page's trading function (200).
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "extlibs/jelk/jelkrecords.h"
#include "extlibs/jelk/jelkstate.h"

namespace {

// What the host keeps of a handed-over sub-account (never its password area).
struct SubAccount {
  std::string brokerId, branchId, account;
  int hostType = 0, kind = 0;
};

std::mutex g_lock;
std::vector<SubAccount> g_subAccounts;

int UInt16At(const char* p, size_t offset) {
  uint16_t v;
  std::memcpy(&v, p + offset, sizeof v);
  return v;
}

// 33: 1 to 100 whole records, each naming an account; they replace the ones kept before.
int TakeSubAccounts(const char* in, int inLen) {
  if (in == nullptr || inLen <= 0 || inLen % kJelkSubAccountSize != 0 ||
      inLen / kJelkSubAccountSize > kJelkMaxSubAccounts)
    return 0;
  std::vector<SubAccount> taken;
  for (int i = 0; i < inLen / kJelkSubAccountSize; ++i) {
    const char* r = in + static_cast<size_t>(i) * kJelkSubAccountSize;
    SubAccount s;
    s.brokerId = JelkFieldText(r + 0, 11);
    s.branchId = JelkFieldText(r + 11, 6);
    s.hostType = UInt16At(r, 17);
    s.kind = UInt16At(r, 19);
    s.account = JelkFieldText(r + 21, 62);
    if (s.account.empty()) return 0;
    taken.push_back(std::move(s));
  }
  std::lock_guard<std::mutex> hold(g_lock);
  g_subAccounts = std::move(taken);
  return 1;
}

// 200: "http://www.treeid/" and the page's command, ended within the 304 bytes. This host serves
// no trading pages: a well-formed command is refused with its reason in the answer.
int PageFunction(const char* in, int inLen, void* out, int* outLen) {
  const int room = outLen != nullptr ? *outLen : 0;
  if (outLen != nullptr) *outLen = 0;
  if (in == nullptr || inLen <= 0 || inLen > kJelkPageCommandSize) return 0;
  const void* end = std::memchr(in, 0, static_cast<size_t>(inLen));
  if (end == nullptr) return 0;
  const std::string command(in);
  const size_t prefix = sizeof kJelkPagePrefix - 1;
  if (command.compare(0, prefix, kJelkPagePrefix) != 0) return 0;
  if (out != nullptr && room > 0) {
    char text[kJelkPageCommandSize];
    std::snprintf(text, sizeof text, "页面功能%.200s暂不支持", command.c_str() + prefix);
    const size_t n = std::strlen(text) + 1;
    if (n <= static_cast<size_t>(room)) {
      std::memcpy(out, text, n);
      *outLen = static_cast<int>(n);
    }
  }
  return 0;
}

}  // namespace

int JelkFrameFunction(int function, const void* in, int inLen, void* out, int* outLen) {
  if (function != kJelkFnCertificates && function != kJelkFnSubAccounts &&
      function != kJelkFnFrameCreated && function != kJelkFnPageFunction)
    return -1;
  if (!JelkInitialisedWith(nullptr)) {
    if (outLen != nullptr) *outLen = 0;
    return 0;
  }
  const char* input = static_cast<const char*>(in);
  switch (function) {
    case kJelkFnCertificates:
      // No certificate reader exists on this platform: the list is empty.
      if (outLen != nullptr) *outLen = 0;
      return 1;
    case kJelkFnSubAccounts:
      if (outLen != nullptr) *outLen = 0;
      return TakeSubAccounts(input, inLen);
    case kJelkFnFrameCreated:
      // The frame's notice: the host has nothing to prepare for it.
      if (outLen != nullptr) *outLen = 0;
      return 1;
    default:
      return PageFunction(input, inLen, out, outLen);
  }
}

void JelkForgetFrame() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_subAccounts.clear();
}
