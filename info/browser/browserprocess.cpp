// The web engine's process settings, made before the application object exists.
#include <QCoreApplication>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "info/browser/qelbrowser.h"

void PrepareBrowserProcess() {
  if (!QelBrowserHasScripts()) return;
  // Web views in several windows share one set of GL contexts.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The engine cannot start its sandbox as root; a test asks for the same (QEL_WEB_NO_SANDBOX).
  // A normal user's sandbox stays as it is.
  const bool root = geteuid() == 0;
  const bool test = std::getenv("QEL_WEB_NO_SANDBOX") != nullptr;
  if (!root && !test) return;
  std::string flags;
  if (const char* old = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")) flags = old;
  for (const char* f : {"--no-sandbox", "--disable-gpu"}) {
    if (flags.find(f) != std::string::npos) continue;
    if (!flags.empty()) flags += ' ';
    flags += f;
  }
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
}
