// The control factory's table of window class names and their creators.
#include "platform/ctl/ctlfactory.h"

#include <map>
#include <mutex>
#include <string>

#include <strings.h>

namespace {
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};
// Built on first use: registrars run during static initialisation in any order.
std::map<std::string, QelControlCreator, NoCaseLess>& Table() {
  static std::map<std::string, QelControlCreator, NoCaseLess> table;
  return table;
}
std::mutex& TableLock() {
  static std::mutex m;
  return m;
}
}  // namespace

void QelRegisterControlClass(const char* className, QelControlCreator create) {
  if (!className || !*className) return;
  std::lock_guard<std::mutex> lock(TableLock());
  if (create)
    Table()[className] = create;
  else
    Table().erase(className);
}

CWnd* QelCreateControlObject(const char* className) {
  if (!className) return nullptr;
  QelControlCreator create = nullptr;
  {
    std::lock_guard<std::mutex> lock(TableLock());
    auto it = Table().find(className);
    if (it != Table().end()) create = it->second;
  }
  return create ? create() : nullptr;
}
