// The trading host's broker books: the link to the broker of Connect.cfg's [BROKER] that a login
// opens, the functions that answer today's orders, the deals and the positions from it, and the
// security lookup, the order check and the option order sent to it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <strings.h>

#include "extlibs/jelk/brokerlink.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/dlgtemplate.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/winapi.h"
#include "extlibs/jelk/jelkrecords.h"
#include "extlibs/jelk/jelkstate.h"
#include "platform/sys/codepage.h"
#include "platform/sys/profile.h"
#include "platform/sys/cstring.h"
#include "platform/sys/files.h"

namespace {

constexpr int kAnswerWaitSeconds = 40;   // above the link's 30 s read time-out

// The one link to the broker. JelkBrokerLogin puts it in, JelkCloseBroker takes it out, and the
// jobs of this file go over it through Call.
CAccountLink g_link;

// Copies a GB text into a field of size bytes with its zero, cut before a character that does
// not fit whole (GB18030: a lead byte 0x81..0xFE starts 2 bytes, or 4 when a digit follows).
void CopyText(char* to, size_t size, const std::string& from) {
  // A field of no size gets nothing, not even the zero.
  if (size == 0) return;
  size_t end = 0;
  while (end < from.size()) {
    const auto c = static_cast<unsigned char>(from[end]);
    size_t len = 1;
    if (QelIsLeadByte(c) && end + 1 < from.size()) {
      const auto d = static_cast<unsigned char>(from[end + 1]);
      // The second byte decides the length: a digit 0x30 to 0x39 marks a four-byte character,
      // anything else a two-byte one.
      len = d >= 0x30 && d <= 0x39 ? 4 : 2;
    }
    // Stops at a character that would not leave room for the zero, or that the text itself breaks
    // off. Three two-byte characters into a field of 5 copy as two characters, 4 bytes, and the
    // zero.
    if (end + len > size - 1 || end + len > from.size()) break;
    end += len;
  }
  std::memcpy(to, from.data(), end);
  to[end] = 0;
}

// Empty or non-numeric text counts as 0, so a blank field of an answer becomes a zero in the
// record.
int Int(const std::string& s) { return std::atoi(s.c_str()); }

// "YYYYMMDD HH:MM:SS" into its six numbers (zeros where it is shorter).
void SplitStamp(const std::string& s, int32_t out[6]) {
  // out must have room for six numbers. A stamp of 8 to 16 characters fills the date alone; the
  // positions 9, 12 and 15 step over the space and the colons.
  std::memset(out, 0, 6 * sizeof(int32_t));
  if (s.size() >= 8) {
    out[0] = Int(s.substr(0, 4));
    out[1] = Int(s.substr(4, 2));
    out[2] = Int(s.substr(6, 2));
  }
  if (s.size() >= 17) {
    out[3] = Int(s.substr(9, 2));
    out[4] = Int(s.substr(12, 2));
    out[5] = Int(s.substr(15, 2));
  }
}

// The answer of one job of the logged-in account; an error answer without a link.
jobwire::Answer Call(uint16_t function, std::vector<jobwire::Field> fields) {
  // Blocks the caller for up to the wait above. The two texts are the errors for a missing
  // connection and for an answer that came too late, in GB like the broker's own texts.
  return g_link.Call(function, std::move(fields), kAnswerWaitSeconds, "未连接交易服务器", "交易服务器应答超时");
}

bool Matches(const JelkSecurityKey* key, int market, const std::string& code) {
  // No key, or one with an empty code, selects every security. Its market is then not looked at.
  if (key == nullptr || key->code[0] == 0) return true;
  // The code may fill its field without a zero, so the copy is one byte longer and stays
  // terminated.
  char want[sizeof key->code + 1] = {};
  std::memcpy(want, key->code, sizeof key->code);
  int16_t wantMarket = 0;
  std::memcpy(&wantMarket, &key->market, sizeof wantMarket);
  return wantMarket == market && code == want;
}

// Each answer row of the key's security (market 100, code 391) made into a record by make and
// copied into out, up to capacity; the number copied.
template <typename Make>
int EachRow(const jobwire::Answer& a, const JelkSecurityKey* key, int capacity, void* out,
            Make make) {
  // n counts the records written and i the rows read; they part as soon as a row is passed over.
  // Rows beyond the capacity are dropped without an error. With capacity 0 the buffer is not
  // touched, so out may be null then.
  int n = 0;
  for (size_t i = 0; i < a.rows.size() && n < capacity; ++i) {
    const int market = Int(a.Get(i, 100));
    const std::string code = a.Get(i, 391);
    if (!Matches(key, market, code)) continue;
    // The type that make returns sets the size of a record. It is copied bytewise, so it must be a
    // plain record, and out needs no alignment.
    const auto r = make(i, market, code);
    std::memcpy(static_cast<char*>(out) + static_cast<size_t>(n) * sizeof r, &r, sizeof r);
    ++n;
  }
  return n;
}

// Whole records only: a buffer of two and a half records counts as 2. A missing or empty buffer
// counts as 0.
template <typename Record>
int Capacity(void* out, const int* outLen) {
  if (out == nullptr || outLen == nullptr || *outLen <= 0) return 0;
  return *outLen / static_cast<int>(sizeof(Record));
}

// Answers the option orders first and then the stock orders in what room is left. It fails only
// when the option query fails.
int TodayOrders(const JelkSecurityKey* key, void* out, int* outLen) {
  const int capacity = Capacity<JelkOrderRecord>(out, outLen);
  // The job has no filter. The rows of other securities are sorted out here, in EachRow and in the
  // loop below.
  jobwire::Answer a = Call(1312, {});
  if (a.error) return 0;
  int n = EachRow(a, key, capacity, out, [&](size_t i, int market, const std::string& code) {
    JelkOrderRecord r{};
    CopyText(r.orderNo, sizeof r.orderNo, a.Get(i, 146));
    CopyText(r.name, sizeof r.name, a.Get(i, 511));
    r.market = static_cast<int16_t>(market);
    CopyText(r.code, sizeof r.code, code);
    // Only the broker's 1 stays 1; any other value, an empty one included, becomes 0.
    r.side = static_cast<int16_t>(Int(a.Get(i, 130)) == 1 ? 1 : 0);
    int32_t stamp[6];
    SplitStamp(a.Get(i, 235), stamp);
    // The date becomes one number with the year first, two digits each for month and day.
    r.date = stamp[0] * 10000 + stamp[1] * 100 + stamp[2];
    // The time in seconds since midnight: 09:31:07 gives 32400 + 1860 + 7 = 34267.
    r.time = stamp[3] * 3600 + stamp[4] * 60 + stamp[5];
    r.op = static_cast<int16_t>(Int(a.Get(i, 113)));
    r.status = static_cast<int16_t>(Int(a.Get(i, 234)));
    r.price = static_cast<float>(std::atof(a.Get(i, 145).c_str()));
    r.filledPrice = static_cast<float>(std::atof(a.Get(i, 153).c_str()));
    r.filled = Int(a.Get(i, 152));
    r.ordered = Int(a.Get(i, 144));
    return r;
  });
  // The stock orders of the day after the option ones: the orders the trade page places and its
  // cancel takes back (market 125 the broker's code of the exchange).
  jobwire::Answer s = n < capacity ? Call(1292, {}) : jobwire::Answer{};
  // When the stock query fails, the option orders already copied still stand and the answer is a
  // success.
  if (!s.error) {
    for (size_t i = 0; i < s.rows.size() && n < capacity; ++i) {
      const std::string exchange = s.Get(i, 125), code = s.Get(i, 140);
      // 37 is Shanghai, market 1, and 42 Shenzhen, market 0. Rows with another exchange are left
      // out because the record has no number for them.
      const int market = exchange == "37" ? 1 : exchange == "42" ? 0 : -1;
      if (market < 0 || !Matches(key, market, code)) continue;
      // Starts zeroed. The name, the op and the filled price and quantity are not set for stock
      // orders and stay empty or 0.
      JelkOrderRecord r{};
      CopyText(r.orderNo, sizeof r.orderNo, s.Get(i, 146));
      r.market = static_cast<int16_t>(market);
      CopyText(r.code, sizeof r.code, code);
      r.side = static_cast<int16_t>(Int(s.Get(i, 130)) == 1 ? 1 : 0);
      int32_t stamp[6];
      SplitStamp(s.Get(i, 235), stamp);
      r.date = stamp[0] * 10000 + stamp[1] * 100 + stamp[2];
      r.time = stamp[3] * 3600 + stamp[4] * 60 + stamp[5];
      r.status = static_cast<int16_t>(Int(s.Get(i, 234)));
      r.price = static_cast<float>(std::atof(s.Get(i, 145).c_str()));
      r.ordered = Int(s.Get(i, 144));
      std::memcpy(static_cast<char*>(out) + static_cast<size_t>(n) * sizeof r, &r, sizeof r);
      ++n;
    }
  }
  *outLen = n * static_cast<int>(sizeof(JelkOrderRecord));
  return 1;
}

// Needs a key for its days, even when its empty code asks for the deals of every security.
int Deals(const JelkSecurityKey* key, void* out, int* outLen) {
  const int capacity = Capacity<JelkDealRecord>(out, outLen);
  if (key == nullptr) return 0;
  int32_t first = 0, last = 0;
  std::memcpy(&first, &key->firstDay, sizeof first);
  std::memcpy(&last, &key->lastDay, sizeof last);
  // Both days must be given and in order. One day alone is asked for with the same first and last
  // day.
  if (first <= 0 || last < first) return 0;
  // The broker narrows the answer by days, EachRow then by security.
  jobwire::Answer a = Call(1314, {{1001, std::to_string(first), false},
                                  {1002, std::to_string(last), false}});
  if (a.error) return 0;
  int n = EachRow(a, key, capacity, out, [&](size_t i, int market, const std::string& code) {
    JelkDealRecord r{};
    int32_t stamp[6];
    SplitStamp(a.Get(i, 235), stamp);
    // Copies the six numbers as they are; unlike the order record, a deal keeps its date and time
    // apart.
    std::memcpy(r.stamp, stamp, sizeof stamp);
    r.price = std::atof(a.Get(i, 153).c_str());
    r.quantity = Int(a.Get(i, 152));
    r.market = static_cast<int16_t>(market);
    CopyText(r.code, sizeof r.code, code);
    r.side = static_cast<int16_t>(Int(a.Get(i, 130)) == 1 ? 1 : 0);
    CopyText(r.orderNo, sizeof r.orderNo, a.Get(i, 146));
    return r;
  });
  *outLen = n * static_cast<int>(sizeof(JelkDealRecord));
  return 1;
}

// Takes no key: the positions of the whole account are answered, as far as the buffer holds them.
int Positions(void* out, int* outLen) {
  const int capacity = Capacity<JelkPositionRecord>(out, outLen);
  jobwire::Answer a = Call(1320, {});
  if (a.error) return 0;
  // The contract as the quotes know it: its quote market (100), not its exchange (125).
  const int n = EachRow(a, nullptr, capacity, out, [&](size_t i, int market, const std::string& code) {
    JelkPositionRecord r{};
    CopyText(r.code, sizeof r.code, code);
    CopyText(r.name, sizeof r.name, a.Get(i, 511));
    CopyText(r.marketText, sizeof r.marketText, std::to_string(market));
    CopyText(r.holder, sizeof r.holder, a.Get(i, 123));
    r.quantity = Int(a.Get(i, 756));
    r.today = Int(a.Get(i, 755));
    r.side = Int(a.Get(i, 660)) == 1 ? 1 : 0;
    r.market = market;
    r.cost = std::atof(a.Get(i, 145).c_str());
    // The cost in ten-thousandths, 1.2345 giving 12345. It is rounded because the product of a
    // decimal price can lie just below the whole number, and a plain cast would lose one unit.
    r.costUnits = static_cast<int32_t>(std::llround(r.cost * 10000));
    return r;
  });
  *outLen = n * static_cast<int>(sizeof(JelkPositionRecord));
  return 1;
}


// The broker's contract whose code or trading code is code: false when there is none (text the
// reason).
bool FindContract(const std::string& code, std::string* contract, std::string* name,
                  std::string* text) {
  // Fetches the broker's contract list on each call, so a check or an order costs two jobs.
  jobwire::Answer a = Call(1296, {});
  if (a.error) {
    *text = a.errorText;
    return false;
  }
  // An empty code must not match, since a row with an empty trading code would otherwise be taken.
  // A hit by trading code still hands back the contract code (391), which is what the later jobs
  // send.
  for (size_t i = 0; i < a.rows.size(); ++i)
    if (!code.empty() && (a.Get(i, 391) == code || a.Get(i, 510) == code)) {
      *contract = a.Get(i, 391);
      if (name) *name = a.Get(i, 511);
      return true;
    }
  *text = "合约不存在";
  return false;
}

// 808: a contract by its code or trading code, or an underlying by its code.
int Lookup(const void* in, int inLen, void* out, int* outLen) {
  // Both blocks must have their full size before anything is read or asked of the broker.
  if (in == nullptr || inLen < static_cast<int>(sizeof(JelkLookupRequest)) || out == nullptr ||
      outLen == nullptr || *outLen < static_cast<int>(sizeof(JelkLookupAnswer)))
    return 0;
  JelkLookupRequest r;
  std::memcpy(&r, in, sizeof r);
  const std::string code = JelkFieldText(r.code, sizeof r.code);
  jobwire::Answer a = Call(1296, {});
  if (a.error) return 0;
  JelkLookupAnswer ans{};
  // The reason for "not found" is put in first and overwritten by the name when a row matches.
  CopyText(ans.text, sizeof ans.text, "证券代码不存在");
  for (size_t i = 0; i < a.rows.size() && !code.empty(); ++i) {
    std::string name;
    // The contract code and the trading code are tried before the underlying's code, row by row,
    // and the first row that fits ends the search.
    if (a.Get(i, 391) == code || a.Get(i, 510) == code) name = a.Get(i, 511);
    else if (a.Get(i, 140) == code) name = a.Get(i, 141);
    else continue;
    ans.found = 1;
    CopyText(ans.text, sizeof ans.text, name);
    break;
  }
  std::memcpy(out, &ans, sizeof ans);
  *outLen = sizeof ans;
  // An unknown code is an answer too: 1 with found 0. A 0 here means a short block or a failed
  // query.
  return 1;
}

// 904: whether the broker would take the order: its largest quantity for the contract, side
// and kind at the price against the quantity asked.
int OrderCheck(const void* in, int inLen, void* out, int* outLen) {
  // The result 1 says that the check was carried out; whether the order would pass stands in the
  // answer's passes. A 0 is left for blocks that are too short.
  if (in == nullptr || inLen < static_cast<int>(sizeof(JelkCheckRequest)) || out == nullptr ||
      outLen == nullptr || *outLen < static_cast<int>(sizeof(JelkCheckAnswer)))
    return 0;
  JelkCheckRequest r;
  std::memcpy(&r, in, sizeof r);
  int32_t quantity = 0, side = 0;
  std::memcpy(&quantity, &r.quantity, sizeof quantity);
  std::memcpy(&side, &r.side, sizeof side);
  const std::string code = JelkFieldText(r.code, sizeof r.code);
  const std::string price = JelkFieldText(r.price, sizeof r.price);
  JelkCheckAnswer ans{};
  std::string contract, text;
  if (FindContract(code, &contract, nullptr, &text)) {
    std::vector<jobwire::Field> fields = {{391, contract, false},
                                          {113, r.op == 2 ? "2" : "1", false},
                                          {130, side == 1 ? "1" : "0", false}};
    // The price goes along only when it is above 0; otherwise the broker gets the question without
    // one.
    if (std::atof(price.c_str()) > 0) fields.push_back({145, price, false});
    jobwire::Answer a = Call(1300, std::move(fields));
    if (a.error || a.rows.empty()) {
      text = a.error ? a.errorText : "委托检查失败";
    } else {
      // 201 lists sell open, sell close, buy open, buy close, covered open, covered close.
      const std::string maxima = a.Get(0, 201);
      // Side and kind pick the place in the list, 0 to 3; the covered ones are not used. For
      // "5,0,20,3" a buy to open has place 2 and gets 20, a buy to close place 3 and gets 3.
      int wanted = (side == 1 ? 0 : 2) + (r.op == 2 ? 1 : 0);
      size_t at = 0;
      // Moves past one comma for each place. If the list ends too early, at becomes npos and the
      // maximum counts as 0.
      for (int i = 0; i < wanted && at != std::string::npos; ++i) {
        at = maxima.find(',', at);
        if (at != std::string::npos) ++at;
      }
      // atoll stops at the next comma, so the rest of the list does no harm.
      const long long most = at == std::string::npos ? 0 : std::atoll(maxima.c_str() + at);
      CopyText(ans.maxQuantity, sizeof ans.maxQuantity, std::to_string(most));
      // Tested before the maximum, because a quantity of 0 or less would otherwise pass as smaller
      // than it.
      if (quantity <= 0) text = "委托数量错误";
      else if (quantity > most) text = r.op == 2 ? "可平仓数量不足" : "可用资金不足";
      else ans.passes = 1;
      if (ans.passes) text = a.Get(0, 149);
    }
  } else if (text.empty()) {
    // Reached when the contract query failed without giving a reason, so that the answer does not
    // go out with an empty text.
    text = "合约不存在";
  }
  CopyText(ans.text, sizeof ans.text, text);
  std::memcpy(out, &ans, sizeof ans);
  *outLen = sizeof ans;
  return 1;
}

// 401: one leg of the option order box sent to the broker. 1 when the broker took it; 0 when it
// refused, with the answer's flag 0 and the reason (the answer is written either way).
int OptionOrder(const void* in, int inLen, void* out, int* outLen) {
  if (in == nullptr || inLen < static_cast<int>(sizeof(JelkOptionOrder)) || out == nullptr ||
      outLen == nullptr || *outLen < static_cast<int>(sizeof(JelkOptionOrderAnswer))) {
    // This function's refusals keep their answer in Jelk_DoBrannokGN, so the length has to be set
    // to 0 here when no answer was written.
    if (outLen) *outLen = 0;
    return 0;
  }
  JelkOptionOrder o;
  std::memcpy(&o, in, sizeof o);
  // The numbers are copied out of the record bytewise, so their alignment in it does not matter.
  int16_t side = 0, close = 0, priceType = 0;
  float price = 0;
  int32_t quantity = 0;
  std::memcpy(&side, &o.side, sizeof side);
  std::memcpy(&close, &o.close, sizeof close);
  std::memcpy(&priceType, &o.priceType, sizeof priceType);
  std::memcpy(&price, &o.price, sizeof price);
  std::memcpy(&quantity, &o.quantity, sizeof quantity);
  JelkOptionOrderAnswer ans{};
  std::string contract, text;
  if (FindContract(JelkFieldText(o.code, sizeof o.code), &contract, nullptr, &text)) {
    char priceText[32];
    // Four decimals, so 0.05 is sent as "0.0500".
    std::snprintf(priceText, sizeof priceText, "%.4f", static_cast<double>(price));
    // Nonzero is enough for close and for side, each of which goes out as one of the broker's two
    // codes. The quantity and the price type go as they came.
    jobwire::Answer a = Call(1294, {{391, contract, false},
                                    {113, close != 0 ? "2" : "1", false},
                                    {130, side != 0 ? "1" : "0", false},
                                    {144, std::to_string(quantity), false},
                                    {145, priceText, false},
                                    {166, std::to_string(priceType), false},
                                    {1217, o.covered ? "1" : "0", false}});
    // An answer without a row has no order number, so it counts as refused even without an error.
    if (a.error || a.rows.empty()) {
      text = a.error ? a.errorText : "委托失败";
    } else {
      ans.accepted = 1;
      CopyText(ans.orderNo, sizeof ans.orderNo, a.Get(0, 146));
      text = a.Get(0, 149);
      // Told only after the broker took the order; a refusal changes no list.
      JelkOrdersChanged();
    }
  }
  CopyText(ans.text, sizeof ans.text, text);
  std::memcpy(out, &ans, sizeof ans);
  *outLen = sizeof ans;
  return ans.accepted;
}

// ---- The order ticket of the terminal's command texts -----------------------------------------

constexpr int kIdcTicketMarket = 1101, kIdcTicketCode = 1102, kIdcTicketName = 1103, kIdcTicketPrice = 1104,
              kIdcTicketVolume = 1105, kIdcTicketSide = 1106;

// What the ticket shows and what is sent. Code and exchange are fixed by the command; price and
// volume are kept as text because the user may edit them.
struct Ticket {
  bool sell = false;
  std::string market, code, name, price, volume;   // market "37" or "42"
};
// The classes are the dialog manager's own numbers: 0x80 a button, 0x81 an edit box, 0x82 a static
// text. Just price and volume are edit boxes, so side, market, code and name cannot be changed by
// the user. Labels that are never filled share the id 0xFFFF.
std::vector<unsigned char> TicketTemplate() {
  return QelMakeDialogTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 176, 124,
                               u"委託確認", u"宋體", 9,
                               {{0, 10, 8, 156, 10, kIdcTicketSide, 0x82, u""},
                                {0, 10, 24, 40, 10, 0xFFFF, 0x82, u"市場"},
                                {0, 56, 24, 110, 10, kIdcTicketMarket, 0x82, u""},
                                {0, 10, 38, 40, 10, 0xFFFF, 0x82, u"代碼"},
                                {0, 56, 38, 110, 10, kIdcTicketCode, 0x82, u""},
                                {0, 10, 52, 40, 10, 0xFFFF, 0x82, u"名稱"},
                                {0, 56, 52, 110, 10, kIdcTicketName, 0x82, u""},
                                {0, 10, 68, 40, 10, 0xFFFF, 0x82, u"價格"},
                                {WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 56, 66, 110, 13, kIdcTicketPrice, 0x81, u""},
                                {0, 10, 86, 40, 10, 0xFFFF, 0x82, u"數量"},
                                {WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 56, 84, 110, 13, kIdcTicketVolume, 0x81, u""},
                                {WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 104, 50, 15, IDOK, 0x80, u"確定"},
                                {WS_TABSTOP, 116, 104, 50, 15, IDCANCEL, 0x80, u"取消"}});
}

// The fields of a command text: "KEY=VALUE" parts at "|".
std::string CommandField(const std::string& text, const char* key) {
  // The "=" belongs to the comparison, so a key does not match a longer one that begins with it.
  // In "COMM=X|TYPE=BUY" the key TYPE gives "BUY". The first match wins, and a missing key gives
  // the same empty text as an empty value.
  const std::string want = std::string(key) + "=";
  size_t at = 0;
  while (at <= text.size()) {
    size_t bar = text.find('|', at);
    const std::string part = text.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
    if (part.compare(0, want.size(), want) == 0) return part.substr(want.size());
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  return std::string();
}

// Writes the text with its zero, cut to the room, and hands the result through. *outLen counts the
// zero: 12 bytes of text in a room of 10 leave 9 and the zero, length 10. Without a buffer the
// length is 0.
int Answered(void* out, int* outLen, const std::string& text, int result) {
  const int room = outLen ? *outLen : 0;
  if (outLen) *outLen = 0;
  if (out && room > 0) {
    const size_t n = std::min(text.size(), static_cast<size_t>(room) - 1);
    std::memcpy(out, text.data(), n);
    static_cast<char*>(out)[n] = 0;
    *outLen = static_cast<int>(n + 1);
  }
  return result;
}

int TerminalCommand(const void* in, int inLen, void* out, int* outLen) {
  // The zero must lie within inLen, because the block is read as a C string just below and would
  // otherwise be read past its end.
  if (in == nullptr || inLen <= 0 || inLen > kJelkTerminalCommandSize ||
      std::memchr(in, 0, static_cast<size_t>(inLen)) == nullptr)
    return Answered(out, outLen, "", 0);
  const std::string text(static_cast<const char*>(in));
  const std::string command = CommandField(text, "COMM"), type = CommandField(text, "TYPE");
  // One command is known, with two types. Anything else is refused with a reason that names what
  // was asked.
  if (command != "COMM_QUERY_ENTRUST" || (type != "BUY" && type != "SELL")) {
    char reason[160];
    // Each part is cut to 40 bytes, which keeps the whole reason within its buffer.
    std::snprintf(reason, sizeof reason, "本系统暂不支持该交易功能(%.40s%s%.40s)", command.c_str(),
                  type.empty() ? "" : ":", type.c_str());
    return Answered(out, outLen, reason, 0);
  }
  const std::string exchange = CommandField(text, "EXCHANGETYPE");
  if (exchange != "1" && exchange != "2") return Answered(out, outLen, "市场代码错误", 0);
  Ticket t;
  t.sell = type == "SELL";
  // The command's exchange 1 becomes the broker's 37, Shanghai, and 2 becomes 42, Shenzhen.
  t.market = exchange == "1" ? "37" : "42";
  t.code = CommandField(text, "STOCKCODE").substr(0, 12);
  t.name = CommandField(text, "STOCKNAME").substr(0, 32);
  // A price or volume of 0 leaves the box for the user to fill.
  t.price = CommandField(text, "PRICE");
  // atof gives 0 for an empty or unreadable text, so that also ends as an empty box.
  if (std::atof(t.price.c_str()) <= 0) t.price.clear();
  t.volume = CommandField(text, "VOLUME");
  if (std::atoll(t.volume.c_str()) <= 0) t.volume.clear();
  // The ticket's texts in the display code page.
  std::string side = QelGbToDisplay(t.sell ? "卖出委托" : "买入委托");
  std::string market = QelGbToDisplay(t.market == "37" ? "上海" : "深圳");
  std::string code = t.code, name = QelGbToDisplay(t.name.c_str());
  // The dialog gets pointers, so the strings must live until it returns. The order below is built
  // from t as it stands after the dialog, not from the command.
  const INT_PTR r = QelRunTextDialog(TicketTemplate(), GetActiveWindow(),
                                     {{kIdcTicketSide, &side},
                                      {kIdcTicketMarket, &market},
                                      {kIdcTicketCode, &code},
                                      {kIdcTicketName, &name},
                                      {kIdcTicketPrice, &t.price},
                                      {kIdcTicketVolume, &t.volume}});
  // Any way out other than OK counts as cancelled, and the caller gets that as the reason.
  if (r != IDOK) return Answered(out, outLen, "委托已取消", 0);
  // Nothing goes to the broker before the user confirmed the ticket.
  jobwire::Answer a = Call(1290, {{140, t.code, false},
                                  {125, t.market, false},
                                  {130, t.sell ? "1" : "0", false},
                                  {144, t.volume, false},
                                  {145, t.price, false}});
  const bool taken = !a.error && !a.rows.empty();
  // The broker's text with the order number in brackets when it took the order, its error text
  // otherwise. The user sees it in the display code page while the caller gets it in GB.
  const std::string outcome = taken ? a.Get(0, 149) + " (" + a.Get(0, 146) + ")" : a.errorText;
  MessageBoxA(GetActiveWindow(), QelGbToDisplay(outcome.c_str()).c_str(), "",
              MB_OK | (taken ? MB_ICONINFORMATION : MB_ICONWARNING));
  return Answered(out, outLen, outcome, taken ? 1 : 0);
}

// ---- 260, 270: my-stocks with the broker's store ----------------------------------------------

// The answer of 260/270: i32 result, the text at +4 in the display form (the program shows it as
// it comes).
int ZxgAnswered(void* out, int* outLen, const std::string& text, int result) {
  // The block has a fixed size. With less room nothing is written and the result is 0, even if the
  // job itself went well.
  if (out == nullptr || outLen == nullptr || *outLen < kJelkZxgAnswerSize) {
    if (outLen) *outLen = 0;
    return 0;
  }
  std::memset(out, 0, kJelkZxgAnswerSize);
  const int32_t r = result;
  std::memcpy(out, &r, sizeof r);
  const std::string shown = QelGbToDisplay(text);
  // 5 bytes are kept back: 4 for the result and 1 for the zero, which the memset has already put
  // there.
  const size_t n = std::min(shown.size(), static_cast<size_t>(kJelkZxgAnswerSize - 5));
  std::memcpy(static_cast<char*>(out) + 4, shown.data(), n);
  *outLen = kJelkZxgAnswerSize;
  return result;
}

// The relative part of path when it names a file blocknew/<name>.blk of the user folder, else "".
std::string MyStocksPart(const std::string& path) {
  std::string userDir;
  if (!JelkUserDir(&userDir) || userDir.empty()) return std::string();
  std::string root = QelOsPath(userDir.c_str()), full = QelOsPath(path.c_str());
  // The closing slash keeps a neighbour folder out: with the root "/u/a/" the path
  // "/u/ab/blocknew/x.blk" does not match.
  if (root.back() != '/') root += '/';
  if (full.size() <= root.size() || full.compare(0, root.size(), root) != 0) return std::string();
  const std::string rest = full.substr(root.size());
  constexpr char kFolder[] = "blocknew/";
  const size_t folder = sizeof kFolder - 1;
  // At least one character must stand before the extension: "blocknew/a.blk" passes,
  // "blocknew/.blk" does not. The folder name is compared with its case, the extension below
  // without.
  if (rest.size() <= folder + 4 || rest.compare(0, folder, kFolder) != 0) return std::string();
  const std::string name = rest.substr(folder);
  // No deeper folder and no "..", so the name stays directly in blocknew.
  if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) return std::string();
  if (strcasecmp(name.c_str() + name.size() - 4, ".blk") != 0) return std::string();
  return rest;
}

// False for a file that cannot be opened and for one above the limit. The content is then not the
// whole file and must not be used as such.
bool ReadWhole(const std::string& osPath, std::string* content) {
  FILE* f = std::fopen(osPath.c_str(), "rb");
  if (!f) return false;
  content->clear();
  char buf[8192];
  size_t n;
  bool fits = true;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Tested before the block is added, so the content never grows beyond the limit.
    if (content->size() + n > jobwire::kMaxMyStocks) {
      fits = false;
      break;
    }
    content->append(buf, n);
  }
  std::fclose(f);
  return fits;
}

// Written whole to a temporary file beside it, then renamed over it.
bool WriteWhole(const std::string& osPath, const std::string& content) {
  const std::string part = osPath + ".part";
  FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  // fclose comes first so that the file is closed in each case, and the rename runs only after a
  // full write and a good close. On failure the old file stays and the part file goes.
  if (std::fclose(f) != 0 || !ok || std::rename(part.c_str(), osPath.c_str()) != 0) {
    std::remove(part.c_str());
    return false;
  }
  return true;
}

// The lines of a member list, trimmed, without empty ones.
std::vector<std::string> ListLines(const std::string& content) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < content.size()) {
    size_t end = content.find('\n', at);
    // A last line without a line end still counts.
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(at, end - at);
    // The carriage return is trimmed with the blanks, so lists with CR LF and with LF give the
    // same lines and compare equal in the merge.
    const size_t first = line.find_first_not_of(" \t\r");
    const size_t last = line.find_last_not_of(" \t\r");
    if (first != std::string::npos) lines.push_back(line.substr(first, last - first + 1));
    at = end + 1;
  }
  return lines;
}

// Declared here because ZxgSync calls it before its definition.
int ZxgRun(int function, const JelkZxgRequest& r, void* out, int* outLen);

// An asynchronous call with a window and a message posts the result there when it is done.
int ZxgSync(int function, const void* in, int inLen, void* out, int* outLen) {
  // A short request cannot name a window, so this refusal comes back by the return value and the
  // answer block alone.
  if (in == nullptr || inLen < static_cast<int>(sizeof(JelkZxgRequest)))
    return ZxgAnswered(out, outLen, "自选股同步请求错误", 0);
  JelkZxgRequest r;
  std::memcpy(&r, in, sizeof r);
  // The work is done before the call returns even for an asynchronous request; the flag just adds
  // the message. The answer block is already filled when the message is posted.
  const int result = ZxgRun(function, r, out, outLen);
  const uint32_t window = r.window, message = r.message;
  if (r.async && window != 0 && message != 0)
    PostMessage(reinterpret_cast<HWND>(static_cast<uintptr_t>(window)), message, result, 0);
  return result;
}

// Type 0 sends the file to the broker's store, 1 replaces the file with the stored list, and 2
// merges the two and writes the result to both.
int ZxgRun(int function, const JelkZxgRequest& r, void* out, int* outLen) {
  const std::string path = JelkFieldText(r.path, sizeof r.path);
  const std::string identity = JelkFieldText(r.identity, sizeof r.identity);
  const int32_t type = r.type;
  if (type < 0 || type > 2) return ZxgAnswered(out, outLen, "自选股同步类型错误", 0);
  // A request without an account skips this test. One that names an account must name the
  // logged-in one, so that a list does not end up with another account.
  if (!identity.empty() && identity != g_link.Account()) return ZxgAnswered(out, outLen, "帐号与交易登录帐号不符", 0);
  // Checked before the file is opened, as the path comes from the request and the later types
  // write to it.
  if (MyStocksPart(path).empty()) return ZxgAnswered(out, outLen, "自选股文件不在用户目录中", 0);
  const std::string osPath = QelOsPath(path.c_str());
  const std::string site = function == kJelkFnZxgSite ? "1" : "0";
  std::string local;
  const bool haveLocal = ReadWhole(osPath, &local);
  if (type == 0) {
    // An empty list is refused, since it would take the place of the one in the store.
    if (!haveLocal || local.empty()) return ZxgAnswered(out, outLen, "没有自选股无法进行上传！", 0);
    jobwire::Answer a = Call(jobwire::kFnPutMyStocks, {{jobwire::kFieldMyStocks, local, false},
                                                      {jobwire::kFieldMyStocksSite, site, false}});
    return a.error ? ZxgAnswered(out, outLen, a.errorText, 0) : ZxgAnswered(out, outLen, "自选股上传成功", 1);
  }
  jobwire::Answer a = Call(jobwire::kFnGetMyStocks, {{jobwire::kFieldMyStocksSite, site, false}});
  if (a.error) return ZxgAnswered(out, outLen, a.errorText, 0);
  // No row means that nothing was ever answered as stored, which is different from a stored list
  // that is empty. Type 1 refuses the first and writes the second as an empty file.
  const bool stored = !a.rows.empty();
  std::string content = stored ? a.Get(0, jobwire::kFieldMyStocks) : std::string();
  if (type == 1) {
    if (!stored) return ZxgAnswered(out, outLen, "服务器上没有保存的自选股", 0);
    if (!WriteWhole(osPath, content)) return ZxgAnswered(out, outLen, "自选股文件写入失败", 0);
    return ZxgAnswered(out, outLen, "自选股下载成功", 1);
  }
  // First sync: the local list, then the stored entries it lacks.
  std::vector<std::string> merged = haveLocal ? ListLines(local) : std::vector<std::string>{};
  // Lines are compared whole. Local A, B and stored B, C give A, B, C: the local order comes
  // first, and stored lines that are new follow in theirs.
  for (const std::string& line : ListLines(content))
    if (std::find(merged.begin(), merged.end(), line) == merged.end()) merged.push_back(line);
  std::string text;
  for (const std::string& line : merged) text += line + "\r\n";
  // The merged list can be too long although each of the two fitted. It is tested before anything
  // is written, so both sides then stay unchanged.
  if (text.size() > jobwire::kMaxMyStocks) return ZxgAnswered(out, outLen, "自选股数据大小不合法", 0);
  // With both lists empty nothing is written or sent, and the sync still counts as done.
  if (!text.empty()) {
    // The file is written before the store. If the store then refuses, the file already holds the
    // merged list, and a repeated sync builds the same list again.
    if (!WriteWhole(osPath, text)) return ZxgAnswered(out, outLen, "自选股文件写入失败", 0);
    jobwire::Answer put = Call(jobwire::kFnPutMyStocks, {{jobwire::kFieldMyStocks, text, false},
                                                        {jobwire::kFieldMyStocksSite, site, false}});
    if (put.error) return ZxgAnswered(out, outLen, put.errorText, 0);
  }
  return ZxgAnswered(out, outLen, "自选股同步成功", 1);
}

}  // namespace

// Makes Call, which is private to this file, usable from the host's other sources with the same
// wait and error texts.
jobwire::Answer JelkBrokerCall(uint16_t function, std::vector<jobwire::Field> fields) {
  return Call(function, std::move(fields));
}

// False without an address in the file, the outputs then untouched. A port that is missing or
// outside 1 to 65535 becomes 7730, so 70000 also gives 7730.
bool JelkBrokerOf(const std::string& cfg, std::string* address, int* port) {
  char addr[64] = {};
  GetPrivateProfileStringA("BROKER", "IPAddress01", "", addr, sizeof addr, cfg.c_str());
  if (!addr[0]) return false;
  int p = (int)GetPrivateProfileIntA("BROKER", "Port01", 7730, cfg.c_str());
  *address = addr;
  *port = p > 0 && p < 65536 ? p : 7730;
  return true;
}

// An empty result means success, any other text is the reason for the refusal.
std::string JelkBrokerLogin(const std::string& address, int port, const std::string& account,
                            std::string password, bool keep, std::string* phoneTicket,
                            std::string* maskedPhone) {
  // The new link is opened on its own and installed only after a good login, so a refused one
  // leaves the present link in place.
  auto link = std::make_shared<CBrokerLink>();
  jobwire::Answer login;
  std::string error;
  if (!link->Open(address, port, account, std::move(password), &login, &error)) {
    // A refused login may still carry a row with these two fields. Either pointer may be null when
    // the caller has no use for them.
    if (phoneTicket && !login.rows.empty()) *phoneTicket = login.Get(0, jobwire::kFieldPhoneTicket);
    if (maskedPhone && !login.rows.empty()) *maskedPhone = login.Get(0, jobwire::kFieldMaskedPhone);
    // A refusal without a text gets one here, because an empty result would read as success.
    return error.empty() ? "交易服务器拒绝登录" : error;
  }
  // Without keep the login just checks the account and password. The link is let go on return, and
  // the installed one is not touched.
  if (!keep) return std::string();
  g_link.Install(std::move(link), account);   // a link it replaces closes as it goes
  return std::string();
}

// Empty when no account is logged in.
std::string JelkBrokerAccount() {
  std::string account;
  return g_link.LoggedIn(&account, nullptr) ? account : std::string();
}

void JelkCloseBroker() {
  // The link is taken out before it is closed, so jobs that start meanwhile no longer find it.
  // With nothing installed there is nothing to close.
  if (std::shared_ptr<CBrokerLink> old = g_link.Take()) old->Close();
}

// Answers 1 for done, 0 for refused and -1 for a number that is not a book function, which lets
// Jelk_DoBrannokGN tell a refusal from an unknown number.
int JelkBookFunction(int function, const void* in, int inLen, void* out, int* outLen) {
  const JelkSecurityKey* key = nullptr;
  JelkSecurityKey copy{};
  // A block shorter than a key counts as no key: today's orders then come for every security, and
  // the deals are refused for want of their days. Functions with a request of their own read the
  // raw block and check its size themselves.
  if (in != nullptr && inLen >= static_cast<int>(sizeof copy)) {
    std::memcpy(&copy, in, sizeof copy);
    key = &copy;
  }
  switch (function) {
    case kJelkFnTodayOrders: return TodayOrders(key, out, outLen);
    case kJelkFnDeals: return Deals(key, out, outLen);
    case kJelkFnPositions: return Positions(out, outLen);
    case kJelkFnSecurityLookup: return Lookup(in, inLen, out, outLen);
    case kJelkFnOrderCheck: return OrderCheck(in, inLen, out, outLen);
    case kJelkFnOptionOrder: return OptionOrder(in, inLen, out, outLen);
    case kJelkFnPresetOrders: return JelkPresetOrders(key, out, outLen);
    case kJelkFnTerminalCommand: return TerminalCommand(in, inLen, out, outLen);
    case kJelkFnZxgSync:
    case kJelkFnZxgSite: return ZxgSync(function, in, inLen, out, outLen);
    default: return -1;
  }
}
