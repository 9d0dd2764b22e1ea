// The XML grid library's two entries, looked up by name in Zintar.dll of the program folder.
#include "grid/engine/xmlgridlib.h"

#include <string>

#include "app/appdirs.h"
#include "platform/sys/module.h"

namespace {
using NewFn = IXmlFunc* (*)(HWND, UINT);
using DelFn = void (*)(IXmlFunc*);

struct XmlGridLibrary {
  HMODULE module = nullptr;
  NewFn create = nullptr;
  DelFn destroy = nullptr;
};

XmlGridLibrary& Library() {
  static XmlGridLibrary lib;
  if (!lib.module) {
    const std::string path = std::string(g_ProgramDir) + "Zintar.dll";
    lib.module = LoadLibraryA(path.c_str());
    if (lib.module) {
      lib.create = reinterpret_cast<NewFn>(GetProcAddress(lib.module, "NewXMLFunc"));
      lib.destroy = reinterpret_cast<DelFn>(GetProcAddress(lib.module, "DelXMLFunc"));
    }
  }
  return lib;
}
}  // namespace

BOOL LoadXmlGridLibrary() {
  const XmlGridLibrary& lib = Library();
  return lib.create && lib.destroy ? TRUE : FALSE;
}

IXmlFunc* NewXmlGrid(HWND owner) {
  XmlGridLibrary& lib = Library();
  return lib.create && lib.destroy ? lib.create(owner, kMsgXmlGridNotify) : nullptr;
}

void DeleteXmlGrid(IXmlFunc* grid) {
  if (grid && Library().destroy) Library().destroy(grid);
}
