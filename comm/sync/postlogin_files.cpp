// The synchronised-file table and the file transfer of the post-login synchronisation: the
// up-to-date test, the chunks with their length and MD5 checks, and the write beside the target.
#include <cstdio>
#include <cstring>
#include <new>

#include "app/appdirs.h"
#include "app/applogs.h"
#include "app/editions.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/requester.h"
#include "comm/wire/wirecodes.h"
#include "comm/sync/postlogin.h"
#include "comm/sync/postlogin_util.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"

namespace {

struct FixedEntry {
  const char* name;
  const char* remote;
  const char* local;  // under the user folder
};
const FixedEntry kFixed[kSyncFileCount] = {
    {"券商信息文件", "", ""},  // the broker package: Connect.cfg [Other] OtherFileName
    {"概念板块", "block_gn.dat", "hq_cache\\block_gn.dat"},
    {"风格板块", "block_fg.dat", "hq_cache\\block_fg.dat"},
    {"指数板块", "block_zs.dat", "hq_cache\\block_zs.dat"},
    {"行业板块", "qelhy.cfg", "hq_cache\\qelhy.cfg"},
    {"指数数据", "qelzsbase.cfg", "hq_cache\\qelzsbase.cfg"},
    {"", "", ""},
    {"信息文件", "zhb.zip", "hq_cache\\zhb.zip"},
    {"机构数据文件", "jg.zip", "hq_cache\\jg.zip"},
    {"券商趋势导航信息", "xml/morl_qs.xml", "morl_qs.xml"},
    {"缓冲信息文件", "", ""},  // "xml/" + CacheFileName
    {"缓冲信息文件", "", ""},  // "xml/" + CacheFileName2
    {"中证数据", "infoharbor_csi.zip", "hq_cache\\infoharbor_csi.zip"},
    {"特别品种数据", "infoharbor_spec.cfg", "hq_cache\\infoharbor_spec.cfg"},
    {"大数据功能设置", "bi/bigdata.zip", "bigdata.zip"},
};

template <size_t N>
void Put(char (&dst)[N], const std::string& s) {
  std::snprintf(dst, N, "%s", s.size() < N ? s.c_str() : "");
}

// The file part of a remote name ("xml/x.zip" -> "x.zip").
const char* LastPart(const char* remote) {
  const char* slash = std::strrchr(remote, '/');
  return slash ? slash + 1 : remote;
}

}  // namespace

std::string CacheFileLocalPath(const char* name) {
  if (!IsPlainFileName(name)) return "";
  if (EqualNoCase(name, "flash.zip")) return std::string(g_UserDir) + name;
  if (EqualNoCase(name, "pytp.zip")) return std::string(g_ProgramDir) + "figs\\pytp\\" + name;
  return std::string(g_UserDir) + "hq_cache\\" + name;
}

CDataSync::CDataSync() = default;
CDataSync::~CDataSync() = default;

void CDataSync::SetProtocol(CHqProtocol* proto, WORD* requesterField, int viewKind) {
  m_pProto = proto;
  m_pRequester = requesterField;
  m_nViewKind = viewKind;
}

CHqProtocol* CDataSync::Proto() const { return m_pProto ? m_pProto : g_pHqProtocol; }

void CDataSync::Status(const char* text) {
  g_DebugLog.WriteLog("%s", text);
  if (onStatus) onStatus(text);
}

BOOL CDataSync::Send(WORD kind, const std::function<BOOL()>& build) {
  if (!Proto()) return FALSE;
  NextRequesterId(m_pRequester ? m_pRequester : &m_wOwnRequester, m_nViewKind);
  g_CurRequest.answerKind = kind;
  return build();
}

void CDataSync::BuildSyncFileTable() {
  std::string dbf = std::string(g_UserDir) + "hq_cache\\base.dbf";
  if (!QelFileExists(dbf.c_str())) {
    std::string src = std::string(g_ProgramDir) + "base.dbf";
    if (QelFileExists(src.c_str())) CopyFileA(src.c_str(), dbf.c_str(), TRUE);
  }
  std::memset(m_Entries, 0, sizeof m_Entries);
  for (int i = 0; i < kSyncFileCount; ++i) {
    Put(m_Entries[i].szName, kFixed[i].name);
    if (!kFixed[i].remote[0]) continue;
    Put(m_Entries[i].szRemote, kFixed[i].remote);
    Put(m_Entries[i].szLocal, std::string(g_UserDir) + kFixed[i].local);
  }
  char name[260];
  GetPrivateProfileStringA("Other", "OtherFileName", "customcfg_qel.zip", name, sizeof name,
                           g_ConnectCfg);
  if (IsPlainFileName(name) && std::strlen(name) < sizeof m_Entries[0].szRemote) {
    Put(m_Entries[0].szRemote, name);
    Put(m_Entries[0].szLocal, std::string(g_UserDir) + name);
  } else if (name[0]) {
    g_SysLog.WriteLog("OtherFileName %s refused: not a plain file name", name);
  }
  const char* keys[2] = {"CacheFileName", "CacheFileName2"};
  for (int k = 0; k < 2; ++k) {
    GetPrivateProfileStringA("Other", keys[k], "", name, sizeof name, g_ConnectCfg);
    if (!name[0]) continue;
    std::string remote = std::string("xml/") + name;
    std::string local = CacheFileLocalPath(name);
    if (local.empty() || remote.size() >= sizeof m_Entries[0].szRemote) {
      g_SysLog.WriteLog("%s %s refused: not a plain file name", keys[k], name);
      continue;
    }
    Put(m_Entries[10 + k].szRemote, remote);
    Put(m_Entries[10 + k].szLocal, local);
  }
}

int CDataSync::StartFileSync(int entry) {
  if (entry < 0 || entry >= kSyncFileCount || !m_Entries[entry].szRemote[0]) return 0;
  char text[128];
  std::snprintf(text, sizeof text, "更新%s...", m_Entries[entry].szName);
  Status(text);
  m_nEntry = entry;
  m_nMd5Retries = 0;
  const char* remote = m_Entries[entry].szRemote;
  return Send(wire::kKindFileInfo, [&] { return Proto()->ReqFileInfo(remote); }) ? 1 : 0;
}

void CDataSync::EndTransfer() {
  std::vector<BYTE>().swap(m_Buf);
  m_lTotal = m_lGot = 0;
}

void CDataSync::FinishEntry(int entry) {
  if (entry == 9 || entry == 14) DeleteFileA(m_Entries[entry].szLocal);
  if (entry == 14) DeleteFileA((std::string(g_UserDir) + "bigdata.cfg").c_str());
}

BOOL CDataSync::RequestChunk(int entry) {
  const char* remote = m_Entries[entry].szRemote;
  LONG offset = m_lGot;
  return Send(wire::kKindFileChunk, [&] { return Proto()->ReqFileChunk(remote, offset, 0); });
}

int CDataSync::OnFileInfo(int entry) {
  if (entry < 0) return -1;
  if (entry >= kSyncFileCount || !m_Entries[entry].szRemote[0]) return 1;
  CHqProtocol* proto = Proto();
  EndTransfer();
  BYTE flag = 0;
  char md5[33] = {};
  LONG len = proto ? proto->GetFileInfoAns(&flag, md5) : -1;
  if (len <= 0) {
    // Only the host's word that it has no such file removes the local copy, not a refused or
    // damaged answer.
    int bodyLen = 0;
    if (proto && proto->AnswerFor(kQuoteHost, wire::kFuncFileInfo, &bodyLen)) FinishEntry(entry);
    return 1;
  }
  const char* local = m_Entries[entry].szLocal;
  if (len > kMaxSyncFileLength) {
    g_DebugLog.WriteLog("读到的长度有问题:nType:%d", entry);
    return 1;
  }
  char localMd5[33];
  if (QelGetFileSize(local) == len &&
      (!flag || (GetFileMD5Str(local, localMd5) && std::strcmp(localMd5, md5) == 0)))
    return 1;
  try {
    m_Buf.assign((size_t)len + (size_t)wire::kFileChunkSize, 0);
  } catch (const std::bad_alloc&) {
    g_DebugLog.WriteLog("读到的长度有问题:nType:%d", entry);
    return 1;
  }
  m_lTotal = len;
  m_lGot = 0;
  m_byMd5Flag = flag;
  std::memcpy(m_szMd5, md5, sizeof m_szMd5);
  if (!RequestChunk(entry)) {
    EndTransfer();
    return 1;
  }
  return 0;
}

int CDataSync::OnFileChunk(int entry) {
  CHqProtocol* proto = Proto();
  if (entry < 0 || entry >= kSyncFileCount || m_Buf.empty() || !proto) {
    EndTransfer();
    return 1;
  }
  // The buffer keeps a whole chunk free past the received bytes (m_lGot never exceeds m_lTotal).
  LONG offset = -1;
  int n = proto->GetFileChunkAns(m_Buf.data() + m_lGot, &offset);
  if (n < 0) {
    EndTransfer();
    return 1;
  }
  if (n > wire::kFileChunkSize || offset != m_lGot || (LONGLONG)m_lGot + n > m_lTotal) {
    g_DebugLog.WriteLog("读到的长度有问题:nType:%d", entry);
    EndTransfer();
    return 1;
  }
  m_lGot += n;
  const SyncFileEntry& e = m_Entries[entry];
  if (n >= FileChunkSize()) {
    char text[128];
    std::snprintf(text, sizeof text, "更新%s%3d%%", e.szName, (int)(m_lGot * 100LL / m_lTotal));
    if (onStatus) onStatus(text);
    if (!RequestChunk(entry)) {
      EndTransfer();
      return 1;
    }
    return 0;
  }
  if (m_lGot != m_lTotal) {  // the host ended the file early
    g_DebugLog.WriteLog("读到的长度有问题:nType:%d", entry);
    EndTransfer();
    return 1;
  }
  if (m_byMd5Flag) {
    char md5[33];
    MD5_Buffer(m_Buf.data(), (int)m_lGot, md5);
    if (std::strcmp(md5, m_szMd5) != 0) {
      if (m_nMd5Retries++ == 0) {  // fetched once more from the start
        g_DebugLog.WriteLog("MD5 of %s differs from the host's: fetched again", e.szRemote);
        m_lGot = 0;
        if (RequestChunk(entry)) return 0;
      } else {
        g_DebugLog.WriteLog("MD5 of %s differs from the host's again: not installed", e.szRemote);
      }
      EndTransfer();
      return 1;
    }
  }
  bool written = WriteFileBeside(e.szLocal, m_Buf.data(), (size_t)m_lGot);
  EndTransfer();
  if (!written) {
    g_DebugLog.WriteLog("文件写盘有问题:nType:%d", entry);
    return 1;
  }
  ++m_nFetched;
  ApplySyncedFile(entry, entry == 0 ? e.szRemote : LastPart(e.szRemote));
  return 1;
}

int CDataSync::StartRemoteMsgCfg() {
  Status("提取远程消息配置...");
  return Send(wire::kKindRemoteMsgCfg, [&] { return Proto()->ReqRemoteMsgCfg(); });
}
