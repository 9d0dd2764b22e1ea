// The add-in module Pelvar: its one export, and the module object's start and end at load and
// unload.
#include "addin/core/addinapp.h"
#include "platform/sys/module.h"

namespace {
struct ModuleLife {
  ModuleLife() { TheApp().InitInstance(); }
  ~ModuleLife() { TheApp().ExitInstance(); }
};
ModuleLife g_life;
}  // namespace

QEL_EXPORT IAddin* Addin_GetObject() { return TheApp().m_pAddin; }
