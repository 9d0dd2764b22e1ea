// libFuzzer target: every market-data answer decoder of the client (snapshots, supplementary
// records, detail, main-force events, sorted pages, ranking, K-line and the series lists,
// queues, downloads, the extended host's answers, the status probe) on the same bytes. The
// first byte picks the function for the decoders that take one, from the codes the host
// routes. Nothing may crash or read outside the input, and what a decoder accepts must lie
// inside it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "comm/wire/wireext.h"
#include "comm/wire/wireprobe.h"
#include "comm/wire/wirequotes.h"
#include "comm/wire/wireseries.h"
#include "quotehost/hostsession.h"
#include "records/barrecord.h"

namespace {

const std::vector<WORD>& Functions() {
  static const std::vector<WORD> all = [] {
    std::vector<WORD> v = CHostSession::RoutedFunctions(false);
    std::vector<WORD> ext = CHostSession::RoutedFunctions(true);
    v.insert(v.end(), ext.begin(), ext.end());
    return v;
  }();
  return all;
}

// Reads the last byte of what a decoder says lies in the body.
void Touch(const BYTE* recs, size_t bytes) {
  if (recs && bytes) {
    volatile BYTE last = recs[bytes - 1];
    (void)last;
  }
}

void Quotes(const BYTE* p, size_t n, WORD f) {
  std::vector<wire::QuoteWire> quotes;
  wire::DecodeQuotesAnswer(p, n, &quotes);
  std::vector<wire::SupplementEntry> supp;
  wire::DecodeSupplementAnswer(p, n, f, &supp);
  wire::DetailAnswer detail;
  wire::DecodeDetailAnswer(p, n, &detail);
  wire::PushAnswer push;
  if (wire::DecodePushAnswer(p, n, &push) == wire::Fault::None)
    Touch(push.events, (size_t)push.count * wire::kPushEventSize);
  DWORD total = 0, first = 0;
  wire::DecodeSortAnswer(p, n, &total, &first, &quotes);
  BYTE perBlock = 0;
  std::vector<wire::ZhSortWire> blocks[wire::kRankBlocks];
  wire::DecodeZhSortAnswer(p, n, &perBlock, blocks);
}

void Series(const BYTE* p, size_t n, WORD f) {
  wire::KLineAnswer kline;
  if (wire::DecodeKLineAnswer(p, n, &kline) == wire::Fault::None)
    Touch(kline.bars, (size_t)kline.count * sizeof(BarRecord));
  wire::SeriesList list;
  if (wire::DecodeSeriesList(f, p, n, &list) == wire::Fault::None)
    Touch(list.recs, (size_t)list.count * wire::SeriesRecordSize(f));
  std::vector<wire::QueueEntry> queues;
  wire::DecodeQueueAnswer(p, n, &queues);
  std::vector<wire::DayDownloadEntry> days;
  wire::DecodeDayDownloadAnswer(p, n, &days);
  wire::DownloadInfoAnswer info;
  wire::DecodeDownloadInfoAnswer(p, n, &info);
  wire::DownloadDataAnswer dl;
  if (wire::DecodeDownloadDataAnswer(p, n, &dl) == wire::Fault::None) Touch(dl.data, dl.length);
}

void Ext(const BYTE* p, size_t n, WORD f) {
  wire::DsLoginAnswer login;
  wire::DecodeDsLoginAnswer(p, n, &login);
  DsCodeHeader header;
  wire::DecodeDsServerInfoAnswer(p, n, &header);
  std::vector<wire::DsQuoteEntry> quotes;
  wire::DecodeDsQuotesAnswer(f, p, n, &quotes);
  wire::DsTickAnswer ticks;
  wire::DecodeDsTickAnswer(p, n, &ticks);
  wire::DsMinuteAnswer minutes;
  wire::DecodeDsMinuteAnswer(f, p, n, &minutes);
  BYTE perBlock = 0;
  std::vector<wire::DsRankEntry> blocks[wire::kRankBlocks];
  wire::DecodeDsZhSortAnswer(f, p, n, &perBlock, blocks);
  std::vector<wire::ArbitrageRow> rows;
  wire::DecodeDsArbitrageAnswer(p, n, &rows);
  wire::DsList list;
  if (wire::DecodeDsList(f, p, n, &list) == wire::Fault::None &&
      list.recs.size() != list.Count(f) * wire::DsListRecordSize(f))
    __builtin_trap();
  WORD seat = 0;
  std::vector<wire::DsSeatStock> seats;
  wire::DecodeDsSeatStocksAnswer(p, n, &seat, &seats);
  wire::DsMainForceAnswer mainForce;
  if (wire::DecodeDsMainForceAnswer(p, n, &mainForce) == wire::Fault::None)
    Touch(mainForce.events, (size_t)mainForce.count * wire::kPushEventSize);
  wire::StatusAnswer status;
  wire::DecodeStatusAnswer(p, n, &status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<WORD>& functions = Functions();
  WORD f = functions[data[0] % functions.size()];
  const BYTE* p = data + 1;
  size_t n = size - 1;
  Quotes(p, n, f);
  Series(p, n, f);
  Ext(p, n, f);
  return 0;
}
