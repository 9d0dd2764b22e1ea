// The XML grid library's entries, looked up by name in Zintar.dll of the program folder; its start
// entries run when the program loads it.
#include "grid/engine/xmlgridlib.h"

#include <string>

#include "app/appdirs.h"
#include "formula/hostcallbacks.h"
#include "platform/sys/module.h"

namespace {
using NewFn = IXmlFunc* (*)(HWND, UINT);
using DelFn = void (*)(IXmlFunc*);
using InitFn = decltype(&XMLFunc_Init);
using RegisterFn = decltype(&XMLFunc_RegisterCallBack);

// The module handle and the four entries looked up in it; an entry whose name the module does not
// export stays null. Callers test the pointers before use, and the two start entries are optional
// while the grid pair is not.
struct XmlGridLibrary {
  HMODULE module = nullptr;
  NewFn create = nullptr;
  DelFn destroy = nullptr;
  InitFn init = nullptr;
  RegisterFn registerCallBacks = nullptr;
};

XmlGridLibrary& Library() {
  static XmlGridLibrary lib;
  // A failed load leaves module null, so the next call tries again; once loaded, the handle and
  // the entries are reused and the library is not freed here.
  if (!lib.module) {
    const std::string path = std::string(g_ProgramDir) + "Zintar.dll";
    lib.module = LoadLibraryA(path.c_str());
    if (lib.module) {
      lib.create = reinterpret_cast<NewFn>(GetProcAddress(lib.module, "NewXMLFunc"));
      lib.destroy = reinterpret_cast<DelFn>(GetProcAddress(lib.module, "DelXMLFunc"));
      lib.init = reinterpret_cast<InitFn>(GetProcAddress(lib.module, "XMLFunc_Init"));
      lib.registerCallBacks = reinterpret_cast<RegisterFn>(GetProcAddress(lib.module, "XMLFunc_RegisterCallBack"));
    }
  }
  return lib;
}
}  // namespace

BOOL LoadXmlGridLibrary() {
  const XmlGridLibrary& lib = Library();
  if (!lib.create || !lib.destroy) return FALSE;
  // Library() caches the load but not this step, so the start entries run on each call that gets
  // past the check above.
  if (lib.init) lib.init(g_ProgramDir, g_UserDir, g_ConnectCfg, 0);
  if (lib.registerCallBacks) lib.registerCallBacks(&CalcDataCallBack, &CalcCmdCallBack);
  return TRUE;
}

IXmlFunc* NewXmlGrid(HWND owner) {
  XmlGridLibrary& lib = Library();
  // Without the delete entry no grid is made, because DeleteXmlGrid could not release it.
  return lib.create && lib.destroy ? lib.create(owner, kMsgXmlGridNotify) : nullptr;
}

void DeleteXmlGrid(IXmlFunc* grid) {
  if (grid && Library().destroy) Library().destroy(grid);
}
