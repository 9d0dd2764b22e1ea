// CLogFile on the layer's CFile: banners at opening and closing, the time-stamp prefix, the size
// limit of 500 MB, whole lines under the lock.
#include "app/util/logfile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/util/appmsgbox.h"
#include "platform/sys/clock.h"
#include "platform/sys/files.h"

namespace {
constexpr LONGLONG kMaxLogSize = 524288000;   // 500 MB
constexpr int kMaxLogText = 1000;
}  // namespace

CLogFile::CLogFile() { InitializeCriticalSection(&m_lock); }

CLogFile::~CLogFile() {
  Close();
  DeleteCriticalSection(&m_lock);
}

int CLogFile::Open(int daily, const char* folder, const char* baseName) {
  if (m_pFile.load()) Close();
  m_strFolder = folder;
  if (!m_strFolder.IsEmpty()) {
    char last = m_strFolder[m_strFolder.GetLength() - 1];
    if (last != '\\' && last != '/') m_strFolder += '\\';
  }
  m_strName = baseName;
  m_bDaily = daily;
  if (!m_strFolder.IsEmpty()) CreateDirectoryA(m_strFolder, nullptr);

  SYSTEMTIME st;
  GetLocalTime(&st);
  CString path;
  if (m_bDaily)
    path.Format("%s%s_%04d%02d%02d.log", m_strFolder.GetString(), m_strName.GetString(), st.wYear,
                st.wMonth, st.wDay);
  else
    path.Format("%s%s.log", m_strFolder.GetString(), m_strName.GetString());

  if (QelGetFileSize(path) > kMaxLogSize) {
    AppMessageBox(nullptr, "日志文件已经超过500M了,请进行清除!", MB_OK | MB_ICONWARNING);
    return 0;
  }

  CFile* file = new CFile;
  if (!file->Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite |
                            CFile::shareDenyNone)) {
    delete file;
    return 0;
  }
  file->SeekToEnd();
  char banner[64];
  std::snprintf(banner, sizeof banner, "%04d-%02d-%02d 开启--------------------\r\n", st.wYear,
                st.wMonth, st.wDay);
  file->Write(banner, static_cast<UINT>(std::strlen(banner)));
  file->Flush();
  m_pFile.store(file);
  return 1;
}

void CLogFile::WriteLog(const char* format, ...) {
  if (!m_pFile.load()) return;
  SYSTEMTIME st;
  GetLocalTime(&st);
  char line[1024] = {};
  std::snprintf(line, sizeof line, "%02d:%02d:%02d:%03d ", st.wHour, st.wMinute, st.wSecond,
                st.wMilliseconds);
  char text[1024] = {};
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, kMaxLogText + 1, format, args);
  va_end(args);
  std::strcat(line, text);
  Write(line);
}

void CLogFile::Write(const char* text) {
  if (!m_pFile.load()) return;
  std::string line(text ? text : "");
  line += "\r\n";
  // The file is tested again under the lock: Close may have run on another thread meanwhile.
  EnterCriticalSection(&m_lock);
  if (CFile* file = m_pFile.load()) {
    file->Write(line.data(), static_cast<UINT>(line.size()));
    file->Flush();
  }
  LeaveCriticalSection(&m_lock);
}

void CLogFile::Close() {
  if (!m_pFile.load()) return;
  // Under the lock, so that a write of another thread never meets a file being released.
  EnterCriticalSection(&m_lock);
  if (CFile* file = m_pFile.exchange(nullptr)) {
    SYSTEMTIME st;
    GetLocalTime(&st);
    char banner[80];
    std::snprintf(banner, sizeof banner, "%04d-%02d-%02d %02d:%02d:%02d 关闭-----------\r\n\r\n",
                  st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    file->Write(banner, static_cast<UINT>(std::strlen(banner)));
    file->Flush();
    file->Close();
    delete file;
  }
  LeaveCriticalSection(&m_lock);
}
