// CFile over a POSIX descriptor and CStdioFile over a stdio stream, with the class library's open
// flags; paths go through QelOsPath.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sys/files.h"

namespace {

int CauseOf(int err, DWORD winError) {
  switch (err) {
    case ENOENT: return winError == ERROR_PATH_NOT_FOUND ? CFileException::badPath : CFileException::fileNotFound;
    case ENOTDIR: return CFileException::badPath;
    case EACCES: case EPERM: case EROFS: case EISDIR: return CFileException::accessDenied;
    case EMFILE: case ENFILE: return CFileException::tooManyOpenFiles;
    case ENOSPC: return CFileException::diskFull;
    case EBUSY: case ETXTBSY: return CFileException::sharingViolation;
    default: return CFileException::generic;
  }
}

int OpenDescriptor(LPCTSTR fileName, UINT flags, CFileException* error, std::string* osOut) {
  if (error) *error = CFileException();
  if (!fileName || !*fileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    if (error) error->m_cause = CFileException::badPath, error->m_lOsError = ERROR_PATH_NOT_FOUND;
    return -1;
  }
  std::string os = QelOsPath(fileName);
  int oflags = O_CLOEXEC;
  switch (flags & 3) {
    case CFile::modeWrite: oflags |= O_WRONLY; break;
    case CFile::modeReadWrite: oflags |= O_RDWR; break;
    default: oflags |= O_RDONLY; break;
  }
  if (flags & CFile::modeCreate) oflags |= O_CREAT | ((flags & CFile::modeNoTruncate) ? 0 : O_TRUNC);
  int fd = open(os.c_str(), oflags, 0666);
  int err = errno;
  if (fd >= 0) {
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      close(fd);
      fd = -1;
      err = EISDIR;
    }
  }
  if (fd < 0) {
    DWORD win = QelErrorFromErrno(err);
    if (err == ENOENT) {
      // A missing folder on the way is a bad path, as the platform tells them apart.
      std::string parent = os.substr(0, os.find_last_of('/') == std::string::npos ? 0 : os.find_last_of('/'));
      struct stat st;
      if (!parent.empty() && (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
        win = ERROR_PATH_NOT_FOUND;
    }
    SetLastError(win);
    if (error) {
      error->m_cause = CauseOf(err, win);
      error->m_lOsError = static_cast<LONG>(win);
      error->m_strFileName = fileName;
    }
    return -1;
  }
  if (osOut) *osOut = os;
  return fd;
}

CString FullName(LPCTSTR fileName) {
  char full[4096];
  DWORD n = GetFullPathNameA(fileName, sizeof full, full, nullptr);
  return (n > 0 && n < sizeof full) ? CString(full) : CString(fileName);
}

}  // namespace

CFile::~CFile() {
  if (m_hFile != hFileNull) close(static_cast<int>(m_hFile));
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  if (m_hFile != hFileNull) Close();
  m_failed = false;
  int fd = OpenDescriptor(fileName, openFlags, error, nullptr);
  if (fd < 0) return FALSE;
  m_hFile = static_cast<UINT>(fd);
  m_strFileName = FullName(fileName);
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_hFile == hFileNull) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  UINT done = 0;
  char* p = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = read(static_cast<int>(m_hFile), p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastError(QelErrorFromErrno(errno));
      m_failed = true;
      break;
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  if (m_hFile == hFileNull) {
    SetLastError(ERROR_INVALID_HANDLE);
    m_failed = true;
    return;
  }
  const char* p = static_cast<const char*>(buffer);
  for (UINT done = 0; done < count;) {
    ssize_t n = write(static_cast<int>(m_hFile), p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetLastError(n < 0 ? QelErrorFromErrno(errno) : ERROR_DISK_FULL);
      m_failed = true;
      return;
    }
    done += static_cast<UINT>(n);
  }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  off_t r = m_hFile == hFileNull ? -1 : lseek(static_cast<int>(m_hFile), offset, whence);
  if (r < 0) {
    SetLastError(m_hFile == hFileNull ? ERROR_INVALID_HANDLE
                 : errno == EINVAL ? ERROR_NEGATIVE_SEEK : QelErrorFromErrno(errno));
    m_failed = true;
    return static_cast<ULONGLONG>(-1);
  }
  return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetLength() const {
  struct stat st;
  if (m_hFile == hFileNull || fstat(static_cast<int>(m_hFile), &st) != 0) return 0;
  return static_cast<ULONGLONG>(st.st_size);
}

ULONGLONG CFile::GetPosition() const {
  if (m_hFile == hFileNull) return 0;
  off_t r = lseek(static_cast<int>(m_hFile), 0, SEEK_CUR);
  return r < 0 ? 0 : static_cast<ULONGLONG>(r);
}

void CFile::SetLength(ULONGLONG newLength) {
  if (m_hFile == hFileNull || ftruncate(static_cast<int>(m_hFile), static_cast<off_t>(newLength)) != 0) {
    SetLastError(m_hFile == hFileNull ? ERROR_INVALID_HANDLE : QelErrorFromErrno(errno));
    m_failed = true;
  }
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  if (fdatasync(static_cast<int>(m_hFile)) != 0 && errno != EINVAL) {
    SetLastError(QelErrorFromErrno(errno));
    m_failed = true;
  }
}

void CFile::Close() {
  if (m_hFile != hFileNull) {
    if (close(static_cast<int>(m_hFile)) != 0) {
      SetLastError(QelErrorFromErrno(errno));
      m_failed = true;
    }
  }
  m_hFile = hFileNull;
  m_strFileName.Empty();
}

void CFile::Abort() {
  if (m_hFile != hFileNull) close(static_cast<int>(m_hFile));
  m_hFile = hFileNull;
  m_strFileName.Empty();
}

CString CFile::GetFileName() const {
  int cut = m_strFileName.ReverseFind('\\');
  int slash = m_strFileName.ReverseFind('/');
  if (slash > cut) cut = slash;
  return m_strFileName.Mid(cut + 1);
}

CString CFile::GetFilePath() const { return m_strFileName; }

BOOL CFile::GetStatus(CFileStatus& status) const {
  if (m_hFile == hFileNull) return FALSE;
  struct stat st;
  if (fstat(static_cast<int>(m_hFile), &st) != 0) return FALSE;
  status = CFileStatus();
  status.m_ctime = CTime(st.st_ctim.tv_sec);
  status.m_mtime = CTime(st.st_mtim.tv_sec);
  status.m_atime = CTime(st.st_atim.tv_sec);
  status.m_size = st.st_size;
  status.m_attribute = static_cast<BYTE>(GetFileAttributesA(m_strFileName) & 0xFF);
  std::strncpy(status.m_szFullName, m_strFileName, MAX_PATH - 1);
  return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status) {
  std::string os = QelOsPath(fileName);
  struct stat st;
  if (os.empty() || stat(os.c_str(), &st) != 0) {
    SetLastError(QelErrorFromErrno(errno));
    return FALSE;
  }
  status = CFileStatus();
  status.m_ctime = CTime(st.st_ctim.tv_sec);
  status.m_mtime = CTime(st.st_mtim.tv_sec);
  status.m_atime = CTime(st.st_atim.tv_sec);
  status.m_size = st.st_size;
  status.m_attribute = static_cast<BYTE>(GetFileAttributesA(fileName) & 0xFF);
  CString full = FullName(fileName);
  std::strncpy(status.m_szFullName, full, MAX_PATH - 1);
  return TRUE;
}

BOOL CFile::Remove(LPCTSTR fileName) { return DeleteFileA(fileName); }
BOOL CFile::Rename(LPCTSTR oldName, LPCTSTR newName) { return MoveFileA(oldName, newName); }

CStdioFile::~CStdioFile() {
  if (m_pStream) {
    fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
  }
}

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  if (m_pStream || m_hFile != hFileNull) Close();
  m_failed = false;
  int fd = OpenDescriptor(fileName, openFlags, error, nullptr);
  if (fd < 0) return FALSE;
  const char* mode = "rb";
  if ((openFlags & 3) == modeWrite) mode = "wb";
  else if ((openFlags & 3) == modeReadWrite) mode = "r+b";
  m_pStream = fdopen(fd, mode);
  if (!m_pStream) {
    close(fd);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    if (error) error->m_cause = CFileException::generic, error->m_lOsError = ERROR_NOT_ENOUGH_MEMORY;
    return FALSE;
  }
  m_hFile = static_cast<UINT>(fd);
  m_text = (openFlags & typeBinary) == 0;
  m_strFileName = FullName(fileName);
  return TRUE;
}

UINT CStdioFile::Read(void* buffer, UINT count) {
  if (!m_pStream) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  size_t n = fread(buffer, 1, count, m_pStream);
  if (n < count && ferror(m_pStream)) {
    SetLastError(QelErrorFromErrno(errno));
    m_failed = true;
    clearerr(m_pStream);
  }
  return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* buffer, UINT count) {
  if (!m_pStream || fwrite(buffer, 1, count, m_pStream) != count) {
    SetLastError(m_pStream ? QelErrorFromErrno(errno) : ERROR_INVALID_HANDLE);
    m_failed = true;
  }
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
  int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  if (!m_pStream || fseeko(m_pStream, offset, whence) != 0) {
    SetLastError(m_pStream ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_HANDLE);
    m_failed = true;
    return static_cast<ULONGLONG>(-1);
  }
  return static_cast<ULONGLONG>(ftello(m_pStream));
}

ULONGLONG CStdioFile::GetLength() const {
  if (!m_pStream) return 0;
  fflush(m_pStream);
  return CFile::GetLength();
}

ULONGLONG CStdioFile::GetPosition() const {
  if (!m_pStream) return 0;
  off_t r = ftello(m_pStream);
  return r < 0 ? 0 : static_cast<ULONGLONG>(r);
}

void CStdioFile::SetLength(ULONGLONG newLength) {
  if (m_pStream) fflush(m_pStream);
  CFile::SetLength(newLength);
}

void CStdioFile::Flush() {
  if (m_pStream && fflush(m_pStream) != 0) {
    SetLastError(QelErrorFromErrno(errno));
    m_failed = true;
  }
}

void CStdioFile::Close() {
  if (m_pStream) {
    if (fclose(m_pStream) != 0) {
      SetLastError(QelErrorFromErrno(errno));
      m_failed = true;
    }
  }
  m_pStream = nullptr;
  m_hFile = hFileNull;
  m_strFileName.Empty();
}

void CStdioFile::Abort() {
  if (m_pStream) fclose(m_pStream);
  m_pStream = nullptr;
  m_hFile = hFileNull;
  m_strFileName.Empty();
}

BOOL CStdioFile::ReadString(CString& line) {
  line.Empty();
  if (!m_pStream) return FALSE;
  std::string text;
  bool any = false;
  int c;
  flockfile(m_pStream);
  while ((c = getc_unlocked(m_pStream)) != EOF) {
    any = true;
    if (c == '\n') break;
    text += static_cast<char>(c);
  }
  funlockfile(m_pStream);
  if (c == '\n' && m_text && !text.empty() && text.back() == '\r') text.pop_back();
  line = CString(std::string_view(text));
  return any;
}

LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT maxChars) {
  if (!m_pStream || !buffer || maxChars == 0) return nullptr;
  if (!fgets(buffer, static_cast<int>(maxChars), m_pStream)) return nullptr;
  if (m_text) {
    size_t n = std::strlen(buffer);
    if (n >= 2 && buffer[n - 2] == '\r' && buffer[n - 1] == '\n') {
      buffer[n - 2] = '\n';
      buffer[n - 1] = 0;
    }
  }
  return buffer;
}

void CStdioFile::WriteString(LPCTSTR text) {
  if (!text) return;
  if (!m_text) {
    Write(text, static_cast<UINT>(std::strlen(text)));
    return;
  }
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') out += '\r';
    out += *p;
  }
  Write(out.data(), static_cast<UINT>(out.size()));
}
