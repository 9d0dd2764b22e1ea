// The order block read, the order answer written.
#include "extlibs/ebraxon/ebraxonblock.h"

#include <cstdio>
#include <cstring>

#include "extlibs/jelk/jelkrecords.h"

namespace ebraxon {

// Legs and answer are copied as whole structs, so a struct that grew or shrank would shift every
// later field; the build stops instead.
static_assert(sizeof(JelkOptionOrder) == kLegSize);
static_assert(sizeof(JelkOptionOrderAnswer) == kAnswerSize);

bool ReadOrderBlock(const void* block, int len, std::vector<Leg>* legs, std::string* bad) {
  legs->clear();
  if (!block || len < kOrderBlockSize) return *bad = "委托块长度不足", false;
  const unsigned char* p = static_cast<const unsigned char*>(block);
  int32_t count = 0;
  std::memcpy(&count, p + 50, 4);
  // kMaxLegs is (670 - 54) / 104 = 5, so the last leg read ends at byte 54 + 5 * 104 = 574, inside
  // the length checked above.
  if (count < 1 || count > kMaxLegs) return *bad = "腿数" + std::to_string(count), false;
  for (int i = 0; i < count; ++i) {
    JelkOptionOrder e;
    std::memcpy(&e, p + kLegsAt + i * kLegSize, sizeof e);
    Leg l;
    l.market = e.market;
    l.code.assign(e.code, strnlen(e.code, sizeof e.code));
    l.side = e.side;
    l.close = e.close;
    l.priceType = e.priceType;
    l.price = e.price;
    l.quantity = e.quantity;
    const std::string which = "第" + std::to_string(i + 1) + "腿";
    if (l.code.empty() || l.market < 0) return *bad = which + "合约代码为空", false;
    if (l.side < 0 || l.side > 1 || l.close < 0 || l.close > 1) return *bad = which + "买卖或开平标志错误", false;
    if (l.quantity <= 0) return *bad = which + "委托数量错误", false;
    // The negated comparison refuses NaN as well as negative prices; a price of 0 passes.
    if (!(l.price >= 0) || l.priceType < 0) return *bad = which + "委托价格错误", false;
    // When a later leg is refused, the earlier ones are already in the list, so legs counts only
    // when true is returned.
    legs->push_back(l);
  }
  return true;
}

std::string OrderAnswerText(const std::vector<LegResult>& results, size_t legCount) {
  std::string t;
  for (size_t i = 0; i < results.size(); ++i) {
    const LegResult& r = results[i];
    if (!t.empty()) t += "\r\n";
    t += "第" + std::to_string(i + 1) + "腿" + r.code +
         (r.accepted ? "已委托(委托号" + r.text + ")" : "被拒绝：" + r.text);
  }
  // With three legs and the second refused, results holds 2 entries, fewer than 3, so the line is
  // added; a refused last leg leaves nothing unsent.
  if (!results.empty() && !results.back().accepted && results.size() < legCount) t += "\r\n其余各腿未发送";
  return t;
}

void WriteOrderAnswer(void* answer, int* answerLen, bool accepted, const std::string& orderNo,
                      const std::string& text) {
  // Zeroed first, and each copy stops one byte short of its field, so both texts always end in a
  // zero. The caller must provide kAnswerSize bytes.
  JelkOptionOrderAnswer a{};
  a.accepted = accepted ? 1 : 0;
  std::memcpy(a.orderNo, orderNo.data(), WholeCharsWithin(orderNo, sizeof a.orderNo - 1));
  std::memcpy(a.text, text.data(), WholeCharsWithin(text, sizeof a.text - 1));
  std::memcpy(answer, &a, sizeof a);
  *answerLen = kAnswerSize;
}

size_t WholeCharsWithin(const std::string& text, size_t max) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = (unsigned char)text[i];
    size_t step = 1;
    if (c >= 0x81 && i + 1 < text.size()) {
      const unsigned char d = (unsigned char)text[i + 1];
      // In GB18030 a second byte from 0x30 to 0x39 marks a four-byte character. With max 5, two
      // ASCII bytes and two two-byte characters give 4, since the last would end at 6.
      step = d >= 0x30 && d <= 0x39 ? 4 : 2;
    }
    if (i + step > max || i + step > text.size()) break;
    i += step;
  }
  return i;
}

}  // namespace ebraxon
