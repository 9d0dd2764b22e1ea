// Text laid out once and kept: advance widths and one-line glyph runs by font and text, so that a
// grid repainting the same figures shapes each of them once. Inside the drawing layer only.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace qelgdi {

// A number for a font value: equal fonts get the same number, and a number is never given to
// another font, so cached layouts of one font never serve another.
uint32_t FontLayoutId(const QFont& font);

class TextCache {
public:
  // Texts longer than this are laid out on every call, not kept.
  static constexpr int kMaxTextLength = 256;
  // Bounds on what is kept: entries, and characters over all entries.
  static constexpr size_t kMaxEntries = 2048;
  static constexpr size_t kMaxChars = 32768;

  // The one of the calling thread (font engines belong to their thread).
  static TextCache& ForThread();

  // QFontMetrics::horizontalAdvance of t; fontId is FontLayoutId of the metrics' font.
  int Width(uint32_t fontId, const QFontMetrics& fm, const QString& t);
  // The same, for the font of the metrics given as well: a text not kept yet is laid out once,
  // and its width taken from that layout, so that drawing it next shapes it no second time.
  int Width(uint32_t fontId, const QFont& font, const QFontMetrics& fm, const QString& t);
  // The glyph runs of t laid out in one line in font (the font the painter draws with, fontId its
  // FontLayoutId), positions from the left end of the baseline; NULL when t is not kept.
  const std::vector<QGlyphRun>* Runs(uint32_t fontId, const QFont& font, const QString& t);

  size_t Entries() const { return index_.size(); }
  size_t Chars() const { return chars_; }
  void Clear();

private:
  struct Key {
    uint32_t font;
    QString text;
    bool operator==(const Key& o) const { return font == o.font && text == o.text; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return qHash(k.text, k.font); }
  };
  struct Entry {
    Key key;
    int width = -1;                 // not measured yet
    bool laidOut = false;
    double advance = 0;             // of the laid-out line
    std::vector<QGlyphRun> runs;
  };
  Entry* Find(uint32_t fontId, const QString& t);
  static void LayOut(Entry* e, const QFont& font);

  std::list<Entry> lru_;            // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  size_t chars_ = 0;
};

}  // namespace qelgdi
