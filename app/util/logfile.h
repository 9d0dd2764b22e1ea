// CLogFile: one text log of the program, plain ("<folder><name>.log") or one file per day
// ("<folder><name>_YYYYMMDD.log"), each line time-stamped, written under the log's own lock.
#pragma once

#include <atomic>

#include "platform/sys/cstring.h"
#include "platform/sys/sync.h"

class CFile;

class CLogFile {
 public:
  CLogFile();
  virtual ~CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  // 1 when open. A file over 500 MB is refused with a warning box; a file that cannot be opened
  // leaves the log closed silently. The file is never truncated.
  int Open(int daily, const char* folder, const char* baseName);
  // One line "hh:mm:ss:mmm text", the text cut at 1000 bytes. Nothing when the log is closed.
  void WriteLog(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The text and CR LF, written and flushed under the lock. Nothing when the log is closed.
  void Write(const char* text);
  // Writes the closing banner and closes the file.
  void Close();

 private:
  CString m_strFolder;               // always ending with a separator
  CString m_strName;
  int m_bDaily = 0;
  std::atomic<CFile*> m_pFile{nullptr};
  CRITICAL_SECTION m_lock;
};
