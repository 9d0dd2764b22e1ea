// The base-data update: one file's transfer with its checks, the archive unpacking, and the
// dialog that walks the request's files against the quote host or the extended host.
#include "sectors/dialogs/dataupdatedlg.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/appdirs.h"
#include "app/util/tradstr.h"
#include "comm/commmsg.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/requester.h"
#include "comm/wire/wiredata.h"
#include "comm/wire/wireformat.h"
#include "datastore/classify/sessions.h"
#include "datastore/hisdatacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localdates.h"
#include "datastore/storefile.h"
#include "extlibs/glimra/unzip.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/ctl/controls.h"
#include "platform/sys/files.h"

int g_bFundBaseUpdated = 0;
DataUpdateRequest g_DataUpdateRequest;
WORD CDataUpdateDlg::s_wSeq = 0;

namespace {

// The whole local file, or false when it cannot be read.
bool ReadLocal(const std::string& path, std::vector<BYTE>* out) {
  FILE* f = StoreFileOpen(path.c_str(), "rb");
  if (!f) return false;
  out->clear();
  BYTE buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    out->insert(out->end(), buf, buf + n);
    // Reading stops once the content exceeds the limit. OnInfo has by then refused announced
    // lengths that large, so its size comparison fails and a cut-off read cannot pass for a
    // current file.
    if (out->size() > static_cast<size_t>(kMaxUpdateFileLength)) break;
  }
  std::fclose(f);
  return true;
}

std::string Md5Of(const std::vector<BYTE>& bytes, size_t length) {
  char md5[33] = {};
  MD5_Buffer(bytes.data(), static_cast<int>(length), md5);
  return md5;
}

}  // namespace

// Decides from the announced length and MD5 whether a transfer is needed. Without a usable MD5,
// one flagged 1 and 32 characters long, an equal length alone makes the local file current.
CFileFetch::Step CFileFetch::OnInfo(LONG length, BYTE md5Flag, const char* md5) {
  m_length = length;
  m_offset = 0;
  m_hasMd5 = md5Flag == 1 && md5 && std::strlen(md5) == 32;
  if (m_hasMd5) std::memcpy(m_md5, md5, 33);
  // No such file also ends as kDone, but m_current stays false, so the dialog counts it neither as
  // current nor as stored.
  if (length <= 0) return kDone;
  if (length > kMaxUpdateFileLength) return kRefused;
  std::vector<BYTE> local;
  if (ReadLocal(m_local, &local) && local.size() == static_cast<size_t>(length) &&
      (!m_hasMd5 || Md5Of(local, local.size()) == m_md5)) {
    m_current = true;
    return kDone;
  }
  // The buffer takes the full announced length at once. OnChunk copies into it by offset and
  // treats an empty buffer as a transfer that was never accepted.
  m_buf.assign(static_cast<size_t>(length), 0);
  return kFetch;
}

// Chunks must arrive in order and without gaps. With a length of 70000 and a chunk size of 30000
// the offsets are 0, 30000 and 60000; the last chunk brings 10000 bytes, reaches the length and
// goes to Store.
CFileFetch::Step CFileFetch::OnChunk(const BYTE* data, int length, LONG offset) {
  if (m_buf.empty() || length < 0 || offset != m_offset || length > m_chunk ||
      static_cast<long long>(offset) + length > m_length)
    return kRefused;
  if (length > 0) std::memcpy(m_buf.data() + offset, data, static_cast<size_t>(length));
  m_offset += length;
  // A full chunk means more follows, unless the file is complete.
  if (length == m_chunk && m_offset < m_length) return kFetch;
  // A chunk shorter than the full size is the last one, so a total still below the announced
  // length means the file is incomplete.
  if (m_offset != m_length) return kRefused;
  return Store();
}

CFileFetch::Step CFileFetch::Store() {
  if (m_hasMd5 && Md5Of(m_buf, m_buf.size()) != m_md5) return kRefused;
  const std::string temp = m_local + ".part";
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(QelOsPath(temp.c_str())).parent_path(), ec);
  FILE* f = StoreFileOpen(temp.c_str(), "wb");
  if (!f) return kRefused;
  const bool written = std::fwrite(m_buf.data(), 1, m_buf.size(), f) == m_buf.size();
  // fclose comes first because it flushes the buffered bytes and can itself fail, and because the
  // file has to be closed before it is renamed or deleted.
  if (std::fclose(f) != 0 || !written || !MoveFileExA(temp.c_str(), m_local.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(temp.c_str());
    return kRefused;
  }
  return kDone;
}

// Market 1 gives "sh" and any other value "sz": market 1 with code 600000 becomes
// vipdoc/sh/lday/sh600000.day.
std::string UpdateDayFileName(int market, const char* code) {
  const char* prefix = market == 1 ? "sh" : "sz";
  char name[64];
  std::snprintf(name, sizeof name, "vipdoc/%s/lday/%s%s.day", prefix, prefix, code ? code : "");
  return name;
}

// Drops the seven characters of "vipdoc/" and appends the rest directly, so the root must end with
// a separator. Another prefix gives an empty path, which StartFile turns down.
std::string UpdateDayFileLocal(const std::string& historyRoot, const std::string& remote) {
  if (remote.size() <= 7 || remote.compare(0, 7, "vipdoc/") != 0) return {};
  return historyRoot + remote.substr(7);
}

bool UnpackUpdateArchive(const std::string& archive, const std::string& folder) {
  const std::string stage = folder + "unpack.tmp\\";
  const std::string osStage = QelOsPath(stage.c_str());
  std::error_code ec;
  // Leftovers of an interrupted run would otherwise be moved into the folder together with the new
  // members.
  std::filesystem::remove_all(osStage, ec);
  int f[9] = {};
  const bool ok = UnZipSomeFile_Detect(archive.c_str(), stage.c_str(), f[0], f[1], f[2], f[3], f[4], f[5], f[6],
                                       f[7], f[8]);
  bool moved = ok;
  if (ok) {
    // Every member was taken: the files move over into the folder.
    const std::string osFolder = QelOsPath(folder.c_str());
    for (auto it = std::filesystem::recursive_directory_iterator(osStage, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const auto rel = std::filesystem::relative(it->path(), osStage, ec);
      const auto target = std::filesystem::path(osFolder) / rel;
      if (it->is_directory()) {
        std::filesystem::create_directories(target, ec);
      } else if (it->is_regular_file()) {
        std::filesystem::create_directories(target.parent_path(), ec);
        std::filesystem::rename(it->path(), target, ec);
        // One failed rename makes the result false, while the files moved before it remain in the
        // folder.
        if (ec) moved = false;
      }
    }
  }
  std::filesystem::remove_all(osStage, ec);
  return moved;
}

// ---- The dialog --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDataUpdateDlg, CDialog)
  ON_MESSAGE(UM_ANSWER_ARRIVED, OnAnswer)
END_MESSAGE_MAP()

CDataUpdateDlg::CDataUpdateDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CDataUpdateDlg::Status(const char* text) { SetDlgItemText(kStatus, ToTradStr(text)); }

BOOL CDataUpdateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_wRequester = s_wSeq;
  SetWindowText(ToTradStr("更新数据"));
  const int mode = m_Request.mode;
  switch (mode) {
    case 2:
      Status("正在更新基金基本资料信息...");
      m_remote = "jjbase.zip";
      m_local = std::string(g_UserDir) + "hq_cache\\jjbase.zip";
      break;
    case 3: case 5:
      Status("正在更新数据文件...");
      m_remote = m_Request.remote.substr(0, 39);
      m_local = m_Request.local;
      break;
    case 4:
      Status("正在更新数据包文件...");
      m_remote = m_Request.remote.substr(0, 39);
      m_local = m_Request.local;
      break;
    case 6:
      Status("正在更新数据文件...");
      // Entries past kMaxStocks are dropped before the progress range is set, so the bar and
      // NextDayFile work with the same count.
      if (m_Request.stocks.size() > static_cast<size_t>(kMaxStocks)) m_Request.stocks.resize(kMaxStocks);
      if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(kProgress)))
        bar->SetRange32(0, static_cast<int>(m_Request.stocks.size()));
      break;
    default:
      m_bFinished = TRUE;
      // The close is posted rather than done here, so that it runs after the dialog has finished
      // initialising.
      PostMessage(WM_COMMAND, IDCANCEL, 0);
      return TRUE;
  }
  const bool started = mode == 6 ? NextDayFile() : StartFile();
  if (!started) {
    m_bFinished = TRUE;
    PostMessage(WM_COMMAND, IDCANCEL, 0);
  }
  return TRUE;
}

// Each request takes a new requester id, which OnAnswer compares to drop answers to earlier
// requests. The answer kind set here comes back in the answer's head and tells information from
// chunks.
bool CDataUpdateDlg::SendInfo() {
  if (!g_pHqProtocol) return false;
  m_wRequester = NextRequesterId(&s_wSeq, kViewKind);
  g_CurRequest.answerKind = kAnsInfo;
  return Ext() ? g_pHqProtocol->ReqDsFileInfo(m_remote.c_str()) : g_pHqProtocol->ReqFileInfo(m_remote.c_str());
}

bool CDataUpdateDlg::SendChunk() {
  if (!g_pHqProtocol || !m_fetch) return false;
  m_wRequester = NextRequesterId(&s_wSeq, kViewKind);
  g_CurRequest.answerKind = kAnsChunk;
  return Ext() ? g_pHqProtocol->ReqDsFileChunk(m_remote.c_str(), m_fetch->Offset())
               : g_pHqProtocol->ReqFileChunk(m_remote.c_str(), m_fetch->Offset());
}

bool CDataUpdateDlg::StartFile() {
  if (m_remote.empty() || m_local.empty()) return false;
  // The chunk size has to be the one the host really uses, because OnChunk recognises the last
  // chunk by its being shorter.
  m_fetch = std::make_unique<CFileFetch>(m_local, Ext() ? wire::kFileChunkSize : FileChunkSize());
  return SendInfo();
}

// Mode 6: the next security whose local day file is behind; false when none is left.
bool CDataUpdateDlg::NextDayFile() {
  const int count = static_cast<int>(m_Request.stocks.size());
  const LONG today = GetTodayDate();
  if (!g_VipdocDir[0]) return false;   // no local history to write into
  // m_nPos starts at -1 and keeps its place between calls, so each call goes on behind the
  // security handled last.
  while (++m_nPos < count) {
    char text[32];
    std::snprintf(text, sizeof text, "更新数据%3d%%", count ? m_nPos * 100 / count : 100);
    Status(text);
    if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(kProgress))) bar->SetPos(m_nPos);
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(m_Request.stocks[static_cast<size_t>(m_nPos)]) : nullptr;
    if (!s) continue;
    LONG first = 0;
    const LONG last = GetDayFileDateRange(s, &first);
    // A file that reaches yesterday counts as up to date: on 20240105 a last date of 20240104 is
    // skipped, while 20240103 is fetched. A security without a last date is fetched too.
    if (last > 0 && (last >= today || GetForwardDate(last, 1) >= today)) continue;
    const std::string code(s->Code, strnlen(s->Code, sizeof s->Code));
    // The code becomes part of a local path, so one that is no valid file name is passed over.
    if (!IsValidFileName(code.c_str())) continue;
    g_HisDataCache.Remove(code.c_str(), s->nMarket, 4);
    m_remote = UpdateDayFileName(s->nMarket, code.c_str());
    m_local = UpdateDayFileLocal(g_VipdocDir, m_remote);
    for (char& c : m_local)
      if (c == '/') c = '\\';
    if (StartFile()) return true;
  }
  return false;
}

// Ends one file whatever its outcome. In mode 6 the walk goes on with the next security;
// otherwise, or when none is left, the dialog closes itself.
void CDataUpdateDlg::FinishFile() {
  m_fetch.reset();
  if (m_Request.mode == 6 && NextDayFile()) return;
  m_bFinished = TRUE;
  PostMessage(WM_COMMAND, IDCANCEL, 0);
}

// Drives the transfer one answer at a time: an information or chunk answer either leads to the
// next chunk request and returns, or ends the file through FinishFile.
LRESULT CDataUpdateDlg::OnAnswer(WPARAM wParam, LPARAM) {
  const int connect = static_cast<int>(wParam);
  if (connect < 0 || connect > 1 || !g_pHqProtocol || !m_fetch) return 0;
  const CurAnswer& head = g_CurAnswer[connect];
  if (head.requesterId != m_wRequester) return 0;
  if (head.flags & wire::kFlagError) {
    ++m_nRefused;
    FinishFile();
    return 0;
  }
  CFileFetch::Step step = CFileFetch::kRefused;
  if (head.answerKind == kAnsInfo) {
    BYTE flag = 0;
    char md5[33] = {};
    const LONG length = Ext() ? g_pHqProtocol->GetDsFileInfoAns(&flag, md5) : g_pHqProtocol->GetFileInfoAns(&flag, md5);
    step = m_fetch->OnInfo(length, flag, md5);
    if (step == CFileFetch::kFetch) {
      if (m_Request.mode != 6)
        if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(kProgress))) bar->SetRange32(0, m_fetch->Length());
      if (SendChunk()) return 0;
      step = CFileFetch::kRefused;
    } else if (step == CFileFetch::kDone && m_fetch->WasCurrent()) {
      ++m_nCurrent;
      if (m_Request.mode == 2) g_bFundBaseUpdated = 1;
    }
  } else {
    std::vector<BYTE> chunk(static_cast<size_t>(wire::kFileChunkSize) + 16);
    LONG offset = -1;
    const int n = Ext() ? g_pHqProtocol->GetDsFileChunkAns(chunk.data(), &offset)
                        : g_pHqProtocol->GetFileChunkAns(chunk.data(), &offset);
    step = n < 0 ? CFileFetch::kRefused : m_fetch->OnChunk(chunk.data(), n, offset);
    if (step == CFileFetch::kFetch) {
      if (m_Request.mode != 6 && m_fetch->Length() > 0) {
        char text[32];
        // The product is formed in 64 bits, since an offset of 30000000 times 100 no longer fits a
        // 32-bit LONG.
        std::snprintf(text, sizeof text, "更新数据%3d%%", static_cast<int>(static_cast<long long>(m_fetch->Offset()) * 100 / m_fetch->Length()));
        Status(text);
        if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(kProgress))) bar->SetPos(m_fetch->Offset());
      }
      if (SendChunk()) return 0;
      step = CFileFetch::kRefused;
    } else if (step == CFileFetch::kDone) {
      ++m_nStored;
      // Only modes 2 and 4 carry archives. They are unpacked after a fresh transfer, not when the
      // local archive was found current; a failed unpacking counts as refused in addition to
      // stored.
      if (!Ext() && (m_Request.mode == 2 || m_Request.mode == 4)) {
        Status("正在处理信息...");
        const bool unpacked = UnpackUpdateArchive(m_local, std::string(g_UserDir) + "hq_cache\\");
        if (!unpacked) ++m_nRefused;
        if (unpacked && m_Request.mode == 2) g_bFundBaseUpdated = 1;
      }
    }
  }
  if (step == CFileFetch::kRefused) ++m_nRefused;
  FinishFile();
  return 0;
}

void CDataUpdateDlg::OnCancel() {
  // Without a transfer object OnAnswer returns at once, so an answer arriving during the close has
  // no effect.
  m_fetch.reset();
  CDialog::OnCancel();
}
