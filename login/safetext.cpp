// The scrambled text of the secure edit and its editing steps.
#include "login/safetext.h"

#include <cctype>
#include <cstring>
#include <random>

#include "login/loginfiles.h"
#include "platform/sys/cstring.h"

namespace {

// Letters, digits and twelve symbols.
const char kPadAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&*+-=?@^";
static_assert(sizeof kPadAlphabet - 1 == 74, "the pad alphabet has 74 characters");

}  // namespace

CSafeText::CSafeText() {
  std::random_device rd;
  std::uniform_int_distribution<int> pick(0, 73);
  for (BYTE& b : m_pad) b = (BYTE)kPadAlphabet[pick(rd)];
  for (int i = 0; i < 256; ++i) m_buf[i] = m_pad[i];
}

CSafeText::~CSafeText() { Wipe(); }

void CSafeText::Wipe() {
  WipeBuffer(m_buf, sizeof m_buf);
  m_nLength = 0;
  m_nAnchor = m_nCaret = m_nFirstVisible = 0;
}

std::string CSafeText::Plain() const {
  std::string s((size_t)m_nLength, '\0');
  for (int i = 0; i < m_nLength; ++i) s[(size_t)i] = (char)(m_buf[i] ^ m_pad[i]);
  return s;
}

void CSafeText::Store(const std::string& plain) {
  int n = (int)plain.size();
  for (int i = 0; i < n; ++i) m_buf[i] = (BYTE)((BYTE)plain[(size_t)i] ^ m_pad[i]);
  for (int i = n; i < 256; ++i) m_buf[i] = m_pad[i];
  m_nLength = n;
}

bool CSafeText::IsCharAllowed(BYTE c) const {
  if (m_bRefuseBar && c == '|') return false;
  switch (m_dwStyle & kSafeClassMask) {
    case 0: return true;
    case 1: return c >= '0' && c <= '9';
    case 2: return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    case 3: return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    default: return true;
  }
}

void CSafeText::SetText(const std::string& in) {
  // Refused characters drop out; a double-byte character is taken or dropped whole by its first
  // byte, so its second byte (which may read as "|" or a letter) is never tested on its own.
  std::string t;
  t.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    size_t len = QelIsLeadByte((BYTE)in[i]) && i + 1 < in.size() ? 2 : 1;
    if (IsCharAllowed((BYTE)in[i])) t.append(in, i, len);
    i += len;
  }
  if (m_dwStyle & kSafeUpper) {
    for (char& c : t) c = (char)(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  } else if (m_dwStyle & kSafeLower) {
    for (char& c : t) c = (char)(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  // Cut to the limit without leaving half of a double-byte character.
  int limit = m_nLimit < kSafeMaxLength ? m_nLimit : kSafeMaxLength;
  size_t keep = 0;
  while (keep < t.size()) {
    size_t step = QelIsLeadByte((BYTE)t[keep]) && keep + 1 < t.size() ? 2 : 1;
    if ((int)(keep + step) > limit) break;
    keep += step;
  }
  t.resize(keep);
  Store(t);
  WipeText(t);
  auto clamp = [&](int& v) { v = v < 0 ? 0 : v > m_nLength ? m_nLength : v; };
  clamp(m_nAnchor);
  clamp(m_nCaret);
  clamp(m_nFirstVisible);
  m_nAnchor = AlignBack(m_nAnchor);
  m_nCaret = AlignBack(m_nCaret);
}

void CSafeText::SetLimit(int n) {
  m_nLimit = n < kSafeMaxLength && n >= 0 ? n : kSafeMaxLength;
  std::string t = Plain();
  SetText(t);
  WipeText(t);
}

bool CSafeText::IsLead(int pos) const {
  return pos >= 0 && pos < m_nLength && QelIsLeadByte((BYTE)(m_buf[pos] ^ m_pad[pos]));
}

int CSafeText::AlignBack(int pos) const {
  int i = 0;
  while (i < pos) {
    int next = IsLead(i) && i + 1 < m_nLength ? i + 2 : i + 1;
    if (next > pos) return i;
    i = next;
  }
  return pos;
}

int CSafeText::NextChar(int pos) const {
  pos = AlignBack(pos);
  if (pos >= m_nLength) return m_nLength;
  return IsLead(pos) && pos + 1 < m_nLength ? pos + 2 : pos + 1;
}

int CSafeText::PrevChar(int pos) const {
  if (pos <= 0) return 0;
  return AlignBack(pos - 1);
}

void CSafeText::GetSel(int* start, int* end) const {
  *start = m_nAnchor < m_nCaret ? m_nAnchor : m_nCaret;
  *end = m_nAnchor < m_nCaret ? m_nCaret : m_nAnchor;
}

void CSafeText::SetSel(int start, int end) {
  auto clamp = [&](int v) { return v < 0 ? 0 : v > m_nLength ? m_nLength : v; };
  if (start == -1) {
    m_nCaret = m_nAnchor;
  } else {
    m_nAnchor = AlignBack(clamp(start));
    m_nCaret = AlignBack(end == -1 ? m_nLength : clamp(end));
  }
}

bool CSafeText::ReplaceSelection(const std::string& text) {
  int s, e;
  GetSel(&s, &e);
  int without = m_nLength - (e - s);
  if (without + (int)text.size() > m_nLimit) return false;
  std::string plain = Plain();
  plain.replace((size_t)s, (size_t)(e - s), text);
  int caret = s + (int)text.size();
  // Refused characters drop out in SetText; the caret stays behind what is left of the text.
  size_t before = plain.size();
  SetText(plain);
  WipeText(plain);
  int dropped = (int)before - m_nLength;
  m_nAnchor = m_nCaret = AlignBack(caret - dropped < s ? s : caret - dropped);
  return true;
}

bool CSafeText::PasteText(const std::string& text) {
  int s, e;
  GetSel(&s, &e);
  std::string plain = Plain();
  plain.erase((size_t)s, (size_t)(e - s));
  int room = m_nLimit - (int)plain.size();
  size_t take = 0;
  while (take < text.size() && take < (size_t)kSafeMaxLength) {
    size_t step = QelIsLeadByte((BYTE)text[take]) && take + 1 < text.size() ? 2 : 1;
    if ((int)(take + step) > room) break;
    take += step;
  }
  std::string ins = text.substr(0, take);
  plain.insert((size_t)s, ins);
  int caret = s + (int)take;
  size_t before = plain.size();
  SetText(plain);
  WipeText(plain);
  WipeText(ins);
  int dropped = (int)before - m_nLength;
  m_nAnchor = m_nCaret = AlignBack(caret - dropped < s ? s : caret - dropped);
  return take > 0;
}

bool CSafeText::DeleteSelection() {
  int s, e;
  GetSel(&s, &e);
  if (s == e) return false;
  std::string plain = Plain();
  plain.erase((size_t)s, (size_t)(e - s));
  SetText(plain);
  WipeText(plain);
  m_nAnchor = m_nCaret = s;
  return true;
}

bool CSafeText::Backspace() {
  if (DeleteSelection()) return true;
  if (m_nCaret <= 0) return false;
  int from = PrevChar(m_nCaret);
  m_nAnchor = from;
  return DeleteSelection();
}

bool CSafeText::DeleteForward() {
  if (DeleteSelection()) return true;
  if (m_nCaret >= m_nLength) return false;
  m_nAnchor = NextChar(m_nCaret);
  return DeleteSelection();
}

std::string CSafeText::Shown(const std::string& mask) const {
  if (m_dwStyle & kSafePassword) {
    std::string s;
    for (int i = 0; i < m_nLength; ++i) s += mask;
    return s;
  }
  return Plain();
}
