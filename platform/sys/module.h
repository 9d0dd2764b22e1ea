// Run-time modules: shared objects loaded by their Windows file names ("Gosmer.dll" is an ELF
// shared object of that name) with dlopen, their entries found by name, and module file names.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

// A name without a folder is looked up in the executable's folder, then in the current folder
// (case-insensitively; ".dll" is added to a name without extension); a path is taken as it is
// written ("\" accepted). Loads with RTLD_NOW | RTLD_LOCAL; loading a module twice counts up.
// Failure: NULL with ERROR_MOD_NOT_FOUND, the loader's text in QelLastModuleError().
HMODULE LoadLibraryA(LPCSTR fileName);
// NULL with ERROR_PROC_NOT_FOUND when the entry is missing, ERROR_INVALID_HANDLE for a bad module.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
// NULL: the program itself. A name: a module this layer loaded, by file name without case.
HMODULE GetModuleHandleA(LPCSTR name);
// NULL: the running executable; else the file a loaded module came from. The path is GB-coded
// with "\" separators (see files.h). Returns the length copied; a cut path returns size with
// ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
// The loader's message of this thread's last failed LoadLibraryA ("" when none).
std::string QelLastModuleError();
// The executable's folder as an OS path with a trailing "/".
std::string QelExecutableDir();

#define LoadLibrary LoadLibraryA
#define GetModuleHandle GetModuleHandleA
#define GetModuleFileName GetModuleFileNameA

// Marks an entry of a module so that GetProcAddress finds it (modules build with hidden symbols).
#define QEL_EXPORT extern "C" __attribute__((visibility("default")))
