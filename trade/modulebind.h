// Inside the module host: opening a module of the program folder and binding its entries by name.
#pragma once

#include "platform/sys/module.h"
#include "trade/modulehost.h"

namespace modulehost {

// A file name without a folder, a drive or a leading dot.
bool IsBareModuleName(const char* fileName);
// LoadLibraryA of the module's file in the program folder (or its sub-folder, itself a bare
// name); NULL when it cannot be loaded or the name holds a path: nothing outside the program's
// folders is loaded.
HMODULE OpenModuleIn(const char* subFolder, const char* fileName);
HMODULE OpenModule(const char* fileName);
// The program folder the modules are started with (the executable's folder when none was set)
// and the user folder ("" when none was set).
const char* ProgramDir();
const char* UserDir();

// Looks the entry up into slot; false when it is missing and required.
template <typename Fn>
bool Bind(HMODULE module, const char* name, Fn& slot, bool required) {
  FARPROC entry = GetProcAddress(module, name);
  slot = reinterpret_cast<Fn>(reinterpret_cast<void*>(entry));
  return entry != nullptr || !required;
}

}  // namespace modulehost
