// Export of the quote grid: the text forms written by one paint in export mode, and the picture of
// a window saved as PNG.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "app/util/appmsgbox.h"
#include "app/util/gbfile.h"
#include "app/util/tradstr.h"
#include "grid/engine/gridexport.h"
#include "grid/engine/hqgrid.h"
#include "platform/gdi/gdiobj.h"
#include "platform/sys/process.h"
#include "platform/win/winuser.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/exportdlg.h"

// The painters write lines ending in "\n"; on disk a line ends in CR LF.
std::string ToCrLf(const char* data, size_t size) {
  std::string out;
  // The extra sixteenth is room for the added CRs; text with shorter lines just makes the string
  // grow.
  out.reserve(size + size / 16);
  for (size_t i = 0; i < size; ++i) {
    // A line feed that already has its CR is copied unchanged, so "a\nb\r\n" becomes "a\r\nb\r\n"
    // and no CR is doubled.
    if (data[i] == '\n' && (i == 0 || data[i - 1] != '\r')) out += '\r';
    out += data[i];
  }
  return out;
}

void ShowCreateError(HWND owner, int error) {
  char reason[1024];
  std::snprintf(reason, sizeof reason, "%s", std::strerror(error));
  std::string text = std::string("文件创建错误!\n") + reason;
  AppMessageBox(owner, text.c_str(), MB_OK | MB_ICONWARNING);
}

BOOL CHqGrid::ExportText(const char* path, int kind) {
  m_strExportLine.clear();
  HWND owner = m_pOwnerWnd ? m_pOwnerWnd->GetSafeHwnd() : nullptr;
  FILE* file = path ? GbFileOpen(path, "wb") : nullptr;
  if (!file) {
    // With a null path nothing was opened and errno says nothing about it, so ENOENT stands in as
    // the reason.
    ShowCreateError(owner, path ? errno : ENOENT);
    return FALSE;
  }
  // The paint writes into memory; the lines reach the file with their CR LF afterwards.
  char* buffer = nullptr;
  // open_memstream brings buffer and size up to date on a flush or close. They may be read only
  // after fclose(lines), and the buffer is then freed here with free.
  size_t size = 0;
  FILE* lines = open_memstream(&buffer, &size);
  if (!lines) {
    std::fclose(file);
    ShowCreateError(owner, ENOMEM);
    return FALSE;
  }
  // The stream and the mode are set just around PaintGrid and cleared before the stream is closed,
  // so a later ordinary paint finds no export under way and no closed FILE.
  m_pExportFile = lines;
  m_nExportMode = kind;
  bool release = false;
  CDC* dc = OwnerDC(nullptr, &release);
  CDC scratch;
  if (!dc && scratch.CreateCompatibleDC(nullptr)) dc = &scratch;
  if (dc) PaintGrid(dc, TRUE);
  if (release) delete dc;
  m_pExportFile = nullptr;
  m_nExportMode = 0;
  m_strExportLine.clear();
  std::fclose(lines);
  const std::string out = ToCrLf(buffer, size);
  std::free(buffer);
  // fwrite may leave data in the stdio buffer, so a full disk can show up as late as fclose; both
  // results count. writeError is read before the close, and a failure without an errno is shown as
  // EIO.
  errno = 0;
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    ShowCreateError(owner, writeError ? writeError : EIO);
    return FALSE;
  }
  return TRUE;
}

BOOL CHqGrid::ExportAs(const char* path, int kind, BOOL allRows) {
  if (kind == 2) return ExportWindowPicture(path, m_pOwnerWnd);
  if (allRows) {
    m_bExportAllRows = TRUE;
    // For a list sorted by the host, m_Rows is in order only where pages have been taken. The
    // local sort orders the whole table before all of it is written.
    if (IsSorted()) LocalSort();
  }
  const BOOL ok = ExportText(path, kind);
  m_bExportAllRows = FALSE;
  return ok;
}

void CHqGrid::Export() {
  CExportDlg dlg(m_pOwnerWnd);
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char date[16];
  // tm_year counts from 1900 and tm_mon from 0: 124, 2 and 5 give "20240305".
  std::snprintf(date, sizeof date, "%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  dlg.m_strDefaultName = ExportFileTitle(m_pOwner ? m_pOwner->GetTitle() : "") + date;
  dlg.m_bAllDataOffered = TRUE;
  if (dlg.DoModal() != IDOK) return;
  HWND owner = m_pOwnerWnd ? m_pOwnerWnd->GetSafeHwnd() : nullptr;
  if (!ExportAs(dlg.m_strPath.c_str(), dlg.m_nKind, dlg.m_nRange == 1)) return;
  if (AppMessageBox(owner, "导出成功,是否打开此文件?", MB_YESNO | MB_ICONQUESTION) == IDYES)
    ShellExecute(owner, "open", dlg.m_strPath.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

