// Processes and the shell: starting programs with posix_spawn (never through a shell), command
// lines split by the platform's quoting rules, process handles, and ShellExecute/xdg-open.
#pragma once

#include <string>
#include <vector>

#include "platform/sys/sync.h"
#include "platform/win/winbase.h"
#include "platform/win/wintypes.h"

// Splits a command line as the platform's start-up code does: blanks separate arguments, "..."
// groups, 2n backslashes before a quote give n and the quote is special, 2n+1 give n and a
// literal quote, other backslashes are literal, "" inside quotes is a literal quote. The first
// argument (the program) ends at its closing quote or the first blank, without backslash rules.
std::vector<std::string> QelSplitCommandLine(const char* commandLine);

// Finds the program as the platform would for a name without folder: the executable's folder,
// the current folder, then PATH, trying the name and then with ".exe"; a name with a folder is
// taken as a path (case-insensitively). Empty when not found. The result is an OS path.
std::string QelFindProgram(const char* program);

// The program comes from appName, or else from the first argument of commandLine. Arguments
// reach the child as UTF-8 (the system's texts are GB). currentDirectory NULL keeps the current
// folder. Handles in PROCESS_INFORMATION are waitable (signalled when the process ends) and must
// be closed; hThread is a second handle to the process. Not found: FALSE, ERROR_FILE_NOT_FOUND.
BOOL CreateProcessA(LPCSTR appName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                    LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInfo);
// STILL_ACTIVE while the process runs; 128 + signal number when it was killed by a signal.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// Sends SIGKILL; FALSE when the process has already ended.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
// Ends this process at once with the code: open C streams are flushed, no destructor or exit
// handler runs.
[[noreturn]] void ExitProcess(UINT exitCode);
DWORD GetProcessId(HANDLE process);
DWORD GetCurrentProcessId();

// Above 31 on success; ERROR_FILE_NOT_FOUND (2), ERROR_PATH_NOT_FOUND (3) or ERROR_BAD_FORMAT
// (11) on failure.
UINT WinExec(LPCSTR commandLine, UINT showCommand);

// "open" (or NULL) on an executable file starts it with the parameters split by the rules above;
// on a folder, a document or a URL ("scheme:..." with a scheme of two letters or more) it runs
// xdg-open with the target as its one argument (documents and folders as absolute paths).
// "explore" opens a folder. Returns a value above 32 on success, SE_ERR_* / 2 / 3 at or below 32.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, INT showCommand);

#define CreateProcess CreateProcessA
#define ShellExecute ShellExecuteA
