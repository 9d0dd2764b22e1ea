// Files and folders: the system's GB paths with "\" separators mapped to the operating system's,
// the file and folder calls, find handles, disk space, and the class library's CFile/CStdioFile.
// With module.*, one piece: this header also brings the module calls, which map their paths here.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/sys/clock.h"
#include "platform/sys/cstring.h"
#include "platform/sys/module.h"
#include "platform/win/winbase.h"
#include "platform/win/wintypes.h"

// Paths. The layer takes a path as the system writes it: GB-coded, "\" or "/" between components,
// an optional drive prefix "X:" (ignored: there is one tree). It converts the text to UTF-8 and,
// when the exact name does not exist, finds each component case-insensitively (ASCII case); a
// component that exists in no spelling is kept as written, so new files get the caller's spelling.
// Paths the layer hands back (GetCurrentDirectoryA, GetModuleFileNameA, GetTempPathA, CFile
// names) are GB-coded with "\" separators, e.g. "\home\qel\QelW\" for /home/qel/QelW/, so the
// system's "cut after the last backslash" works; QelOsPath turns them back.
std::string QelOsPath(const char* path);
std::string QelOsPath(std::string_view path);
// An operating-system path (UTF-8, "/") as the system writes paths (GB, "\").
std::string QelSystemPath(std::string_view osPath);

DWORD GetFileAttributesA(LPCSTR path);
BOOL GetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info);
BOOL SetFileAttributesA(LPCSTR path, DWORD attributes);   // only READONLY is kept (write bits)
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES sa);   // one level
BOOL RemoveDirectoryA(LPCSTR path);
BOOL DeleteFileA(LPCSTR path);
// Copies bytes, mode and last-write time; the target appears whole or not at all.
BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists);
BOOL MoveFileA(LPCSTR existing, LPCSTR target);
BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);
DWORD GetTempPathA(DWORD size, LPSTR buffer);
// Creates the file "<path><first 3 of prefix><hex>.TMP" (unique 0) or only names it.
UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR buffer);
// Full path of a file name against the current folder, in the layer's form; filePart may be NULL.
DWORD GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart);

// Wildcards "*" and "?" in the last component, matched without case; "*.*" matches every name.
// The names "." and ".." are returned as the platform returns them.
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE find);

// NULL or an empty root means the current folder.
BOOL GetDiskFreeSpaceExA(LPCSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree);
BOOL GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD freeClusters, LPDWORD totalClusters);

// Helpers of the layer: size in bytes, or -1 when missing or a folder; last-write time as time_t,
// or -1.
LONGLONG QelGetFileSize(const char* path);
LONGLONG QelGetFileTime(const char* path);
bool QelFileExists(const char* path);     // a file or a folder
bool QelIsDirectory(const char* path);
// The platform's last-error code for an errno value (ENOENT gives ERROR_FILE_NOT_FOUND).
DWORD QelErrorFromErrno(int err);

#define GetFileAttributes GetFileAttributesA
#define GetFileAttributesEx GetFileAttributesExA
#define SetFileAttributes SetFileAttributesA
#define CreateDirectory CreateDirectoryA
#define RemoveDirectory RemoveDirectoryA
#define DeleteFile DeleteFileA
#define CopyFile CopyFileA
#define MoveFile MoveFileA
#define MoveFileEx MoveFileExA
#define GetCurrentDirectory GetCurrentDirectoryA
#define SetCurrentDirectory SetCurrentDirectoryA
#define GetTempPath GetTempPathA
#define GetTempFileName GetTempFileNameA
#define GetFullPathName GetFullPathNameA
#define FindFirstFile FindFirstFileA
#define FindNextFile FindNextFileA
#define GetDiskFreeSpaceEx GetDiskFreeSpaceExA
#define GetDiskFreeSpace GetDiskFreeSpaceA

// Failure details of CFile::Open (the class library's exception object, never thrown here).
class CFileException {
 public:
  enum {
    none = 0, generic = 1, fileNotFound = 2, badPath = 3, tooManyOpenFiles = 4, accessDenied = 5,
    invalidFile = 6, removeCurrentDir = 7, directoryFull = 8, badSeek = 9, hardIO = 10,
    sharingViolation = 11, lockViolation = 12, diskFull = 13, endOfFile = 14
  };
  int m_cause = none;
  LONG m_lOsError = 0;    // the platform's last-error code
  CString m_strFileName;
};

struct CFileStatus {
  CTime m_ctime;
  CTime m_mtime;
  CTime m_atime;
  LONGLONG m_size = 0;
  BYTE m_attribute = 0;   // FILE_ATTRIBUTE_* low byte
  TCHAR m_szFullName[MAX_PATH] = {};
};

// The class library's file object over a POSIX descriptor. Failures are results: Open returns
// FALSE (details in the CFileException given), Read returns the bytes read, Write and the others
// leave the file state as it is and set the last error. Share flags are accepted and not enforced.
class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000, modeWrite = 0x0001, modeReadWrite = 0x0002,
    shareCompat = 0x0000, shareExclusive = 0x0010, shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030, shareDenyNone = 0x0040, modeNoInherit = 0x0080,
    modeCreate = 0x1000, modeNoTruncate = 0x2000, typeText = 0x4000, typeBinary = 0x8000
  };
  enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };
  static constexpr UINT hFileNull = static_cast<UINT>(-1);

  CFile() = default;
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetLength() const;
  virtual ULONGLONG GetPosition() const;
  virtual void SetLength(ULONGLONG newLength);
  virtual void Flush();
  virtual void Close();
  virtual void Abort();                 // Close without errors
  CString GetFileName() const;          // last component as given to Open
  CString GetFilePath() const;          // the path as given to Open
  BOOL GetStatus(CFileStatus& status) const;
  // True after a Write, Seek, SetLength or Flush that failed (the class library would throw).
  bool HasFailed() const { return m_failed; }

  static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
  static BOOL Remove(LPCTSTR fileName);
  static BOOL Rename(LPCTSTR oldName, LPCTSTR newName);

  UINT m_hFile = hFileNull;             // the descriptor, or hFileNull when closed

 protected:
  CString m_strFileName;
  bool m_failed = false;
};

// Text lines over CFile. In text mode (the default) ReadString drops "\n" or "\r\n" and
// WriteString writes "\n" as "\r\n"; with typeBinary nothing is translated and ReadString drops
// the "\n" only. Read/Write move bytes untranslated in both modes.
class CStdioFile : public CFile {
 public:
  CStdioFile() = default;
  ~CStdioFile() override;

  BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetLength() const override;
  ULONGLONG GetPosition() const override;
  void SetLength(ULONGLONG newLength) override;
  void Flush() override;
  void Close() override;
  void Abort() override;

  // FALSE at the end of the file with nothing read.
  BOOL ReadString(CString& line);
  // At most maxChars-1 bytes, the newline kept (translated to "\n" in text mode); NULL at the end.
  LPTSTR ReadString(LPTSTR buffer, UINT maxChars);
  void WriteString(LPCTSTR text);

  FILE* m_pStream = nullptr;

 private:
  bool m_text = true;
};
