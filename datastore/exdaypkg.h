// CExdayPkg: the day-statistics packages of the two home markets,
// "<vipdoc><sz|sh>\eday\<sz|sh>exday.pkg", their header and index held in memory, the reads of one security's records
// and the merge of a downloaded batch of dates. One lock per market: the download's package thread
// merges while the UI thread reads.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "records/edayrecs.h"

constexpr int kPkgBlock = 3072;
constexpr int kPkgEntries = 6000;
constexpr int kPkgSlots = 26;                 // records of a data block
constexpr int kPkgMaxBlocks = 761;            // data blocks of one entry
constexpr int kPkgMaxRecords = kPkgSlots * kPkgMaxBlocks;
constexpr long long kPkgHeadBytes = static_cast<long long>(kPkgBlock) * (kPkgEntries + 1);   // 18435072

class CExdayPkg {
 public:
  CExdayPkg() = default;
  ~CExdayPkg();
  CExdayPkg(const CExdayPkg&) = delete;
  CExdayPkg& operator=(const CExdayPkg&) = delete;

  // 1 when both packages are open (validated, or created afresh).
  int Open();
  // Records of the security from record `first` on, at most maxCount into out; with a null out the
  // number stored from `first` on. 0 for another market or an unknown security.
  int ReadRecords(EdayPackRec* out, int market, const char* code, int maxCount, int first);
  int AppendRecords(int market, int entry, const EdayPackRec* recs, int count, BOOL replaceLast);
  int WriteRecords(int market, int entry, const EdayPackRec* recs, int count);
  // Merges count blobs (one date each, ascending; size / 118 records) into the market's package.
  int AddDayStatistics(int market, const BYTE* const* blobs, const int* sizes, const LONG* dates, int count);

  int SecurityCount(int market);
  // Entries whose block list does not fit the header (skipped, not read or written), as found.
  int BadEntries(int market);
  std::string PathOf(int market) const;

 private:
  struct Market {
    FILE* file = nullptr;
    std::string path;
    std::vector<BYTE> header, index;
    std::mutex mu;
    int bad = 0;
  };
  bool OpenMarket(int m);
  bool Valid(Market& k, long long length);
  BYTE* Entry(Market& k, int e) { return k.index.data() + static_cast<size_t>(e) * kPkgBlock; }
  bool EntryOk(Market& k, int e);
  bool WriteAt(Market& k, long long offset, const void* data, size_t size);
  bool ReadAt(Market& k, long long offset, void* data, size_t size);
  int NewBlock(Market& k);
  bool PutRecords(Market& k, int e, int from, const EdayPackRec* recs, int count, int* written);
  int ReadAll(Market& k, int e, std::vector<EdayPackRec>* out);

  Market m_market[2];
  bool m_open = false;
  std::mutex m_openMu;
};

// The store's package object: created and deleted with the data objects.
extern CExdayPkg* g_pExdayPkg;
