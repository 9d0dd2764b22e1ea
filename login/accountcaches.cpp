// Readers of the account caches and the customer XML files; the checks that tie the account
// information to this machine, installation and the re-verification span.
#include "login/accountcaches.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "comm/loginconfig.h"
#include "extlibs/glimra/markup.h"
#include "extlibs/umbrel/umbrel.h"
#include "login/accountkinds.h"
#include "login/loginfiles.h"
#include "login/verifycache.h"
#include "platform/sys/files.h"
#include "trade/jysettings.h"

AccountInfoBlock g_AccountInfo;
ZxCacheEntry g_ZxEntries[kMaxZxEntries];
int g_nZxCount = 0;
BYTE g_ZxHead[kCacheHeadSize];
char g_ZxTexts[4][50];
BYTE g_QsSafeInfo[kQsSafeInfoSize];
int g_nAccountLevel = 0;

namespace {

constexpr size_t kMaxCacheFile = 4u << 20;

void Copy(char* out, size_t size, const char* in, size_t inSize) {
  size_t n = strnlen(in, inSize);
  if (n >= size) n = size - 1;
  std::memcpy(out, in, n);
  out[n] = 0;
}

// The whole file deciphered (a length that is not a multiple of 8 stays as read).
bool ReadCipheredFile(const char* name, LoginFileKey key, std::vector<BYTE>* data) {
  if (!ReadLoginFile(UserFilePath(name), data, kMaxCacheFile)) return false;
  if (!data->empty() && data->size() % 8 == 0) CipherLoginBuffer(key, data->data(), data->size(), false);
  return true;
}

int ReVerifyDays() {
  int span = g_LoginCfg.nReVerifySpan;
  if (span < 1) span = 1;
  if (span > 100) span = 100;
  if (g_bMainFrameCreated && span < 6) span = 6;
  return span;
}

}  // namespace

int ReadClCache(AccountInfoBlock* block) {
  std::memset(block, 0, sizeof *block);
  if (EmbUiSettings.NoJY) return 1;
  int result = 0;
  std::vector<BYTE> data;
  if (ReadLoginFile(UserFilePath("clcache.dat"), &data, kClCacheSize) &&
      data.size() == kClCacheSize) {
    CipherLoginBuffer(kKeyJyCache, data.data(), data.size(), false);
    ClCacheRecord r;
    std::memcpy(&r, data.data(), sizeof r);
    WipeBuffer(data.data(), data.size());
    r.szAccount[10] = 0;
    r.szBranchNo[20] = 0;
    r.szTradeAccount[40] = 0;
    r.szProgramDir[90] = 0;
    r.szCustName[20] = 0;
    r.szCustNo[20] = 0;
    r.szShortText[8] = 0;
    r.szSecondText[20] = 0;
    LONG stamp = r.lMachineStamp, written = r.lWriteTime;
    long long age = ((long long)::time(nullptr) - written) / 86400;
    size_t dirLen = std::strlen(r.szProgramDir);
    bool valid = stamp == GetMachineStamp() && age < ReVerifyDays() &&
                 strncasecmp(g_ProgramDir, r.szProgramDir, dirLen) == 0;
    if (valid) {
      Copy(block->szAccount, sizeof block->szAccount, r.szAccount, sizeof r.szAccount);
      Copy(block->szTradeAccount, sizeof block->szTradeAccount, r.szTradeAccount,
           sizeof r.szTradeAccount);
      block->nBranchNo = (short)std::atoi(r.szBranchNo);
      block->level = r.level;
      block->flagA = r.flagA;
      block->flagB = r.flagB;
      block->flagC = r.flagC;
      block->flagD = r.flagD;
      block->flagE = r.flagE;
      block->flagF = r.flagF;
      Copy(block->szCustName, sizeof block->szCustName, r.szCustName, sizeof r.szCustName);
      Copy(block->szSecondText, sizeof block->szSecondText, r.szSecondText, sizeof r.szSecondText);
      if (IsJyLogin()) {
        std::memcpy(block->category, r.category, sizeof block->category);
        block->fifth = r.fifth;
        BYTE f4 = r.category[3];
        block->category[3] = f4 == 1 || f4 == 2 ? 1 : f4;
      }
      Copy(block->szCustNo, sizeof block->szCustNo, r.szCustNo, sizeof r.szCustNo);
      Copy(block->szShortText, sizeof block->szShortText, r.szShortText, sizeof r.szShortText);
      block->counterparty = r.counterparty;
      block->valueG = r.valueG;
      Copy(block->szToken, sizeof block->szToken, r.szToken, sizeof r.szToken);
      block->bValid = 1;
      bool noDigest = g_nLoginMode == 1 && EmbUiSettings.ZXGUseZjzh && !EmbUiSettings.NoCacheRight;
      if (!noDigest) {
        char md5[64] = {};
        MD5_String(block->szCustNo[0] ? block->szCustNo : block->szTradeAccount, md5);
        std::snprintf(block->szDigest, sizeof block->szDigest, "%.10s",
                      std::strlen(md5) > 10 ? md5 + 10 : "");
      }
      result = 1;
    }
    WipeBuffer(&r, sizeof r);
  }
  if (g_QSQYB) {
    block->flagB = block->flagC = block->flagE = 1;
    result = 1;
  }
  if (g_bTelmoro) SendAccountFlagToJy(block->flagB);
  if (g_HasCL) block->flagB = block->flagC = block->flagE = 0;
  return result;
}

int LoadAccountCaches() {
  ReadClCache(&g_AccountInfo);
  if (std::strcmp(g_QSID, "Arvesh") == 0) ReadQsSafeInfo(g_QsSafeInfo);
  g_nZxCount = 0;
  if (g_AccountInfo.bValid) g_nZxCount = ReadZxCache(g_ZxEntries, kMaxZxEntries, g_ZxTexts, g_ZxHead);
  int level = g_AccountInfo.level;
  if (level >= 1 && level <= 99) {
    g_nAccountLevel = level;
  } else {
    g_nAccountLevel = EmbUiSettings.OppositeMngRight ? 5 : 0;
  }
  if (EmbUiSettings.OppositeMngRight && !IsJyLogin()) g_nAccountLevel = 5;
  if (EmbUiSettings.OnlyGPTypeCanCloud && IsJyLogin()) {
    bool any = false;
    for (BYTE c : g_AccountInfo.category) any = any || c == 1;
    if (any) {
      EmbUiSettingsRec& e = EmbUiSettings;
      e.CanUpDownZXG = e.CanUpDownDiyData = e.UpDownZXGInJy = e.UpDownZXGInZXGSite = 0;
      e.UpDownZXGInTS = e.SupportAppDeed = e.SupportInfoDeed = 0;
    }
  }
  return g_nAccountLevel;
}

int ReadZxCache(ZxCacheEntry* entries, int maxCount, char (*texts)[50], BYTE* head) {
  std::vector<BYTE> data;
  if (!ReadCipheredFile("zxcache.dat", kKeyJyCache, &data) || data.empty()) return 0;
  int count = data.size() > kCacheHeadSize ? (int)((data.size() - kCacheHeadSize) / kZxEntrySize) : 0;
  if (count > maxCount) count = maxCount;
  if (count < 0) count = 0;
  if (entries && count > 0)
    std::memcpy(entries, data.data() + kCacheHeadSize, (size_t)count * kZxEntrySize);
  BYTE localHead[kCacheHeadSize] = {};
  std::memcpy(localHead, data.data(), data.size() < kCacheHeadSize ? data.size() : kCacheHeadSize);
  if (head) std::memcpy(head, localHead, kCacheHeadSize);
  if (g_NewJy == 7 && texts) {
    std::memset(texts, 0, 4 * 50);
    localHead[kCacheHeadSize - 1] = 0;
    if (head) head[kCacheHeadSize - 1] = 0;
    for (int f = 1; f <= 4; ++f)
      ParseMessageStr(reinterpret_cast<const char*>(localHead), texts[f - 1], 50, ",", f);
  }
  return count;
}

int ReadCcCache(BYTE* entries, int maxCount) {
  if (!g_AccountInfo.bValid) {
    DeleteFileA(UserFilePath("cccache.dat").c_str());
    return 0;
  }
  std::vector<BYTE> data;
  if (!ReadCipheredFile("cccache.dat", kKeyJyCache, &data) || data.size() <= kCacheHeadSize) return 0;
  int count = (int)((data.size() - kCacheHeadSize) / kCcEntrySize);
  if (count > maxCount) count = maxCount;
  if (entries && count > 0)
    std::memcpy(entries, data.data() + kCacheHeadSize, (size_t)count * kCcEntrySize);
  return count;
}

void ReadQsToken(char* text, int length) {
  if (!text || length < 0) return;
  std::vector<BYTE> data;
  if (LoginFileLength(UserFilePath("qstoken.dat")) != (long long)kQsTokenSize) return;
  if (!ReadCipheredFile("qstoken.dat", kKeyJyCache, &data) || data.size() != kQsTokenSize) return;
  size_t room = kQsTokenSize - kQsTokenOffset;
  size_t n = strnlen(reinterpret_cast<const char*>(data.data() + kQsTokenOffset), room);
  if (n > (size_t)length) n = (size_t)length;
  std::memcpy(text, data.data() + kQsTokenOffset, n);
  text[n] = 0;
  WipeBuffer(data.data(), data.size());
}

void ReadQsSafeInfo(BYTE* block) {
  std::memset(block, 0, kQsSafeInfoSize);
  std::vector<BYTE> data;
  if (!ReadLoginFile(UserFilePath("qssafeinfo.dat"), &data, kQsSafeInfoSize)) return;
  if (!data.empty() && data.size() % 8 == 0)
    CipherLoginBuffer(kKeyJyCache, data.data(), data.size(), false);
  std::memcpy(block, data.data(), data.size());
}

int ReadOtCache(BYTE* block) {
  std::memset(block, 0, kOtCacheSize);
  std::vector<BYTE> data;
  if (!ReadLoginFile(UserFilePath("otcache.dat"), &data, kOtCacheSize) ||
      data.size() != kOtCacheSize)
    return 0;
  CipherLoginBuffer(kKeyOtCache, data.data(), data.size(), false);
  std::memcpy(block, data.data(), kOtCacheSize);
  return 1;
}

int WriteOtCache(const BYTE* block) {
  BYTE buf[kOtCacheSize];
  std::memcpy(buf, block, sizeof buf);
  CipherLoginBuffer(kKeyOtCache, buf, sizeof buf, true);
  return WriteLoginFile(UserFilePath("otcache.dat"), buf, sizeof buf) ? 1 : 0;
}

namespace {

// The first child element `elem` of the root of the user-folder XML file; false when missing.
bool FindXmlElem(CMarkup& xml, const char* file, const char* elem) {
  std::string path = UserFilePath(file);
  return xml.Load(path.c_str()) && xml.FindElem() && xml.FindChildElem(elem);
}

void Attr49(const CMarkup& xml, const char* name, char* out) {
  std::snprintf(out, 50, "%.49s", xml.GetChildAttrib(name).GetString());
}

}  // namespace

void ReadUserProInfo(UserProInfoRec* rec) {
  std::memset(rec, 0, sizeof *rec);
  CMarkup xml;
  if (!FindXmlElem(xml, "wt_cache\\UserProInfo.xml", "USERPROINFO")) return;
  static const char* const kAttrs[4] = {"TGNAME", "ZSH", "MYPRODUCT", "RuvekID"};
  for (int i = 0; i < 4; ++i) Attr49(xml, kAttrs[i], rec->text[i]);
}

void ReadAdviserInfo(AdviserInfoRec* rec) {
  std::memset(rec, 0, sizeof *rec);
  CMarkup xml;
  if (!FindXmlElem(xml, "SwapInfo.xml", "AdviserInfo")) return;
  static const char* const kAttrs[6] = {"Name", "Mobile", "BranchID", "BranchName", "BranchPhone",
                                        "EndDate"};
  for (int i = 0; i < 6; ++i) Attr49(xml, kAttrs[i], rec->text[i]);
}

void ReadQelInfo(QelInfoRec* rec) {
  std::memset(rec, 0, sizeof *rec);
  CMarkup xml;
  if (!FindXmlElem(xml, "qelinfo.xml", "GSTQ")) return;
  rec->t002 = std::atol(xml.GetChildAttrib("T002").GetString());
  rec->t003 = std::atol(xml.GetChildAttrib("T003").GetString());
  rec->t004 = std::atol(xml.GetChildAttrib("T004").GetString());
  rec->t005 = std::atol(xml.GetChildAttrib("T005").GetString());
  rec->t006 = (float)std::atof(xml.GetChildAttrib("T006").GetString());
  rec->t007 = (float)std::atof(xml.GetChildAttrib("T007").GetString());
}
