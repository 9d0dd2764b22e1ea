// The parameter form's text (see descformtext.h): the description, its rows and boxes, and the
// value rules of the boxes.
#include "formula/descformtext.h"

#include <cstdio>
#include <cstring>

#include "app/util/numfmt.h"
#include "platform/sys/cstring.h"

namespace {

bool IsLead(unsigned char c) { return QelIsLeadByte(c); }

// The text holds the GB character `ch` (two bytes), tested on character boundaries.
bool GbContains(const std::string& text, const char* ch) {
  // Steps by whole characters, because a plain search for the two bytes could match the trail byte
  // of one character joined to the lead byte of the next. A lead byte at the very end of the text
  // counts as a single byte.
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsLead(c) && i + 1 < text.size()) {
      if (text[i] == ch[0] && text[i + 1] == ch[1]) return true;
      i += 2;
    } else {
      ++i;
    }
  }
  return false;
}

}  // namespace

std::string DescFormText(const tag_INDEXINFO* info, int period) {
  if (!info) return {};
  // The engine's records carry no parameter description of their own: one line per parameter.
  std::string text;
  const int n = info->nParamNum > kDescFormParams ? kDescFormParams : info->nParamNum;
  for (int k = 0; k < n; ++k) {
    // A full 16-byte name field may have no terminator, so it is copied into 17 zeroed bytes.
    char name[17] = {};
    std::memcpy(name, info->aParam[k].acName, 16);
    const float lo = info->aParam[k].fMin, hi = info->aParam[k].fMax;
    char line[120];
    std::snprintf(line, sizeof line, "%s: Param#%d (%s-%s)", name, k + 1,
                  static_cast<const char*>(SmartFloatToStr(lo, 2)),
                  static_cast<const char*>(SmartFloatToStr(hi, 2)));
    if (k) text += "\r\n";
    text += line;
  }
  if (info->nPeriodRelative && period != 4) {
    if (GbContains(text, "日")) text += "\r\n(公式中的[日]表示周期间隔单位)";
    else if (GbContains(text, "天")) text += "\r\n(公式中的[天]表示周期间隔单位)";
  }
  return text;
}

DescFormLayout LayoutDescForm(const std::string& text, int widthChars, int boxChars) {
  DescFormLayout out;
  // A row of at least 2 characters can hold one double-byte character; a narrower one would be
  // overrun by it.
  const size_t width = static_cast<size_t>(widthChars < 2 ? 2 : widthChars);
  const size_t box = static_cast<size_t>(boxChars < 1 ? 1 : boxChars);
  std::string row;
  auto flush = [&] {
    out.rows.push_back(row);
    row.clear();
  };
  size_t start = 0;
  for (;;) {
    size_t end = text.find("\r\n", start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos
                                                                         : end - start);
    const size_t rowsBefore = out.rows.size();
    for (size_t i = 0; i < line.size();) {
      const int k = out.paramCount + 1;
      // Placeholders are taken to be numbered in order, so the digits are not read: Param#1 to
      // Param#9 skip 7 characters, Param#10 to Param#16 skip 8.
      const size_t phLen = k <= 9 ? 7 : 8;
      if (k <= kDescFormParams && line.compare(i, 6, "Param#") == 0) {
        if (row.size() + box > width && !row.empty()) {
          row.append(width > row.size() ? width - row.size() : 0, ' ');
          flush();
        }
        // With width 10 and box 4, "ab: Param#1 (1-9)" gets its box at row 0, column 4. With box 8
        // the 4 + 8 characters do not fit, so the row is padded out and the box opens row 1 at
        // column 0.
        out.row[k - 1] = static_cast<int>(out.rows.size());
        out.column[k - 1] = static_cast<int>(row.size());
        out.paramCount = k;
        row.append(box, ' ');
        if (row.size() >= width) flush();
        i += phLen;
        continue;
      }
      const unsigned char c = static_cast<unsigned char>(line[i]);
      const size_t len = IsLead(c) && i + 1 < line.size() ? 2 : 1;
      // Full rows are flushed at once, so the row is shorter than the width here and the
      // subtraction below cannot go under zero.
      if (row.size() + len > width) {
        // A double-byte character that would be split goes whole to the next row.
        row.append(width - row.size(), ' ');
        flush();
      }
      row.append(line, i, len);
      i += len;
      if (row.size() >= width) flush();
    }
    // An empty source line still gives a blank row, while a line whose last character exactly
    // filled a row adds no second one.
    if (!row.empty() || out.rows.size() == rowsBefore) flush();
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return out;
}

float ClampParam(float v, float min, float max) {
  if (v < min) return min;
  if (v > max) return max;
  return v;
}

float SpinParam(float v, bool up, float min, float max) {
  const float next = up ? v + 1.0f : v - 1.0f;
  // In a range of 1 to 10, up from 10 gives 11 and wraps to 1; up from 9.5 gives 10.5 and also
  // wraps, without stopping at 10.
  if (next > max) return min;
  if (next < min) return max;
  return next;
}
