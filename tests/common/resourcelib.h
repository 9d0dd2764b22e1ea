// The resource library of the program folder for the dialog tests: loaded once, made the
// program's resource module.
#pragma once

#include <string>

#include "platform/sys/module.h"
#include "platform/sys/resource.h"

// Quorvel.dll of the program folder, loaded on the first call; null when it cannot be loaded
// (QelLastModuleError says why).
inline void* TestResourceLibrary() {
  static void* lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  return lib;
}
// Makes it the resource module; false when it is not there.
inline bool UseTestResourceLibrary() {
  void* lib = TestResourceLibrary();
  if (lib) AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(lib));
  return lib != nullptr;
}
