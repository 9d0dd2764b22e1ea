// CDataUpdateDlg (dialog 653, "更新數據"): whole files fetched from a host by their information
// and chunk requests — the fund base archive (mode 2), single files (3), data packages (4), a
// single file of the extended host (5) and the day files of securities behind (6). A local file
// of the announced length and MD5 is not fetched again; a fetched file replaces the local one
// only after its MD5 matched, through a temporary file and a rename.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "platform/win/wintypes.h"

// The largest file taken: an announced length beyond it is refused.
constexpr LONG kMaxUpdateFileLength = 64L * 1024 * 1024;

// One file's transfer, without a window.
class CFileFetch {
 public:
  enum Step { kDone = 0, kFetch = 1, kRefused = -1 };
  CFileFetch(std::string local, LONG chunkSize) : m_local(std::move(local)), m_chunk(chunkSize) {}
  // The information answer: kDone when there is no such file or the local copy is current
  // (its length, and its MD5 when one is announced, match), kFetch to ask for offset 0,
  // kRefused for a length beyond the bound.
  Step OnInfo(LONG length, BYTE md5Flag, const char* md5);
  // A chunk answer: kFetch to ask for Offset() next, kDone once the file was stored, kRefused
  // when the chunk is not at the expected offset, runs past the announced length, or the whole
  // file does not match the announced length and MD5 (the local file then stays as it was).
  Step OnChunk(const BYTE* data, int length, LONG offset);
  LONG Offset() const { return m_offset; }
  LONG Length() const { return m_length; }
  // The local copy was current (nothing fetched).
  bool WasCurrent() const { return m_current; }

 private:
  Step Store();
  std::string m_local;
  LONG m_chunk;
  LONG m_length = 0, m_offset = 0;
  bool m_hasMd5 = false, m_current = false;
  char m_md5[33] = {};
  std::vector<BYTE> m_buf;
};

// "vipdoc/<prefix>/lday/<prefix><code>.day" of a security and its local path under the history
// root (the name without "vipdoc/").
std::string UpdateDayFileName(int market, const char* code);
std::string UpdateDayFileLocal(const std::string& historyRoot, const std::string& remote);
// Unpacks an archive into `folder` only when every member can be taken: it is first extracted
// beside it, and a member with "..", an absolute name or a link fails the whole archive.
bool UnpackUpdateArchive(const std::string& archive, const std::string& folder);

struct DataUpdateRequest {
  int mode = 2;
  std::string remote, local;   // modes 3 to 5 (GB)
  std::vector<int> stocks;     // mode 6, at most 9900
};
// Set when the fund base data were fetched or found current in this run.
extern int g_bFundBaseUpdated;
// The request the main window's command 33659 runs (the fund base data unless a caller filled
// it); reset after each run.
extern DataUpdateRequest g_DataUpdateRequest;

class CDataUpdateDlg : public CDialog {
 public:
  enum { IDD = 653, kStatus = 4830, kProgress = 501, kViewKind = 16, kAnsInfo = 126, kAnsChunk = 127,
         kMaxStocks = 9900 };
  explicit CDataUpdateDlg(CWnd* parent = nullptr);
  DataUpdateRequest m_Request;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  // Files stored, found current and refused by this run; set once the last file is done.
  int m_nStored = 0, m_nCurrent = 0, m_nRefused = 0;
  BOOL m_bFinished = FALSE;

 protected:
  afx_msg LRESULT OnAnswer(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  bool StartFile();
  void FinishFile();
  bool NextDayFile();
  bool SendInfo();
  bool SendChunk();
  void Status(const char* text);
  bool Ext() const { return m_Request.mode == 5; }
  std::unique_ptr<CFileFetch> m_fetch;
  std::string m_remote, m_local;
  int m_nPos = -1;
  WORD m_wRequester = 0;
  static WORD s_wSeq;
};
