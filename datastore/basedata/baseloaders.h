// The base-data loaders of the reload: base.dbf into the security records, the industry, index,
// delisting-arrangement and margin files into the dynamic records, and the per-security marks.
#pragma once

#include <compare>
#include <string>
#include <vector>

#include "datastore/baseinfo.h"
#include "platform/win/wintypes.h"

// Staleness flag: set when base.dbf was missing, refused or incomplete, so that the base files
// must be fetched again; read at close to delete the cached code tables and base files.
extern BYTE g_bBaseDataStale;

// The files, under the user folder's hq_cache\ (qscode.dat in the user folder itself).
#define BASE_DBF_FILE "base.dbf"
#define QS_CODE_FILE "qscode.dat"
#define INFOHARBOR_SPEC_FILE "infoharbor_spec.cfg"
#define HY_CFG_FILE "qelhy.cfg"
#define YHHY_FILE "yhhy.dat"
#define ZS_BASE_FILE "qelzsbase.cfg"

// Each loader returns at once without a data store (g_pHqDataMgr) and writes only into rows.

// Reads base.dbf into the Shenzhen and Shanghai records. 1 when the table was read; 0 when it is
// missing or refused: the flag is set and "打开base文件失败!" is shown (on the reload thread the
// message waits for ShowDeferredBaseMessages on the UI thread). A loaded table with fewer than
// 2000 dated securities or no update within 60 days of the trading date sets the flag too,
// outside the Hong Kong, futures and special broker editions.
int LoadBaseDbf(BaseInfoRows& rows);
// qscode.dat: the margin-trading mark (membership byte 4) of each listed security.
void LoadQsCode(BaseInfoRows& rows);
// infoharbor_spec.cfg: the delisting-arrangement marks. Returns the lines of kind 0 counted.
int LoadInfoHarborSpec(BaseInfoRows& rows);
// The concept source is the text file yhhy.dat: in the edition of trading mode 7 whose
// Connect.cfg [Other] CacheFileName names that file.
bool IsTextConceptSource();
// qelhy.cfg, then yhhy.dat when useYhhy (the sectors' concept source is yhhy.dat), then
// qelzsbase.cfg.
void LoadHyCfg(BaseInfoRows& rows, BOOL useYhhy);
// The membership bytes and byte 0 of the flag record of every Shenzhen and Shanghai security,
// then LoadQsCode (with RZRQFromQS), LoadHyCfg (yhhy.dat with the text concept source) and
// LoadInfoHarborSpec.
void RefreshStatMarks(BaseInfoRows& rows);
// The extended securities of the store (UI thread): region and industry -1, flag record rebuilt,
// with the Hong Kong-connect mark (byte 3, the "港股通" section of hkblock.dat when Hong Kong
// markets are present) and, in the Hong Kong edition with the Hong Kong right, the "含权证港股"
// mark (byte 4), read through the sectors' reader the program installs.
class CHqDataMgr;
using HkBlockFileReader = int (*)(const char* name, int* out, int maxCount);
void SetHkBlockFileReader(HkBlockFileReader reader);
void RefreshExtMarks(CHqDataMgr* store);
void RefreshExtMarks();
// Byte 0 of the flag record of every Shenzhen, Shanghai and extended security of the store.
void RefreshTfzFlags();

// The securities the alert list marks (byte 0 of the flag record): a copy the alert records
// publish (market and code of each entry with a price limit or a condition set), which the
// loaders read on any thread. Publishing replaces the whole list.
struct AlertMarkKey {
  BYTE market;
  std::string code;
  auto operator<=>(const AlertMarkKey&) const = default;
};
void PublishAlertMarks(std::vector<AlertMarkKey> keys);
// 1 when the security is in the published list, 0 otherwise or for no security.
BYTE AlertMarkByte(const StockInfo* s);

// On the UI thread: shows the message a reload thread could not show. Safe to call any time.
void ShowDeferredBaseMessages();
// Drops such a message (the reload's results were discarded).
void DropDeferredBaseMessages();

// A line reader with a 255-byte buffer: at most 254 bytes a read, a longer line going on as the
// next one; each line trimmed at both ends. Exposed for the tests.
class CBaseTextFile {
 public:
  explicit CBaseTextFile(const char* gbPath);
  ~CBaseTextFile();
  CBaseTextFile(const CBaseTextFile&) = delete;
  CBaseTextFile& operator=(const CBaseTextFile&) = delete;
  bool IsOpen() const { return m_file != nullptr; }
  // The next line, trimmed, in buf (255 bytes); false at the end.
  bool Next(char* buf255);

 private:
  void* m_file = nullptr;
};
