// Text laid out once and kept: font numbers by value, and the per-thread cache of advance widths
// and one-line glyph runs, bounded by entries and characters and dropped when the fonts change.
#include "platform/gdi/textcache.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QTextLayout>
#include <QThread>

#include <atomic>
#include <mutex>

namespace qelgdi {
namespace {

std::mutex g_idMutex;
uint32_t g_nextId = 1;

// Bumped when the installed fonts change: the same font value may then take other faces.
std::atomic<uint64_t> g_fontGeneration{0};
std::atomic<QCoreApplication*> g_watchedApp{nullptr};

void WatchFontDatabase() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!qobject_cast<QGuiApplication*>(app) || g_watchedApp.load(std::memory_order_acquire) == app) return;
  if (g_watchedApp.exchange(app) == app) return;
  QObject::connect(static_cast<QGuiApplication*>(app), &QGuiApplication::fontDatabaseChanged, app,
                   [] { g_fontGeneration.fetch_add(1); });
}

}  // namespace

uint32_t FontLayoutId(const QFont& font) {
  std::lock_guard<std::mutex> lock(g_idMutex);
  static auto* ids = new QHash<QFont, uint32_t>;
  // Past this many fonts the numbers start again: fonts already numbered keep theirs, and equal
  // fonts may then have two numbers (two entries), never one number two fonts.
  if (ids->size() >= 4096) ids->clear();
  auto it = ids->constFind(font);
  if (it != ids->constEnd()) return it.value();
  uint32_t id = g_nextId++;
  ids->insert(font, id);
  return id;
}

TextCache& TextCache::ForThread() {
  // The one of the program's thread is emptied with the application, while the font engines that
  // its runs hold are still there to release.
  thread_local TextCache cache;
  thread_local uint64_t generation = 0;
  thread_local bool cleanupSet = false;
  WatchFontDatabase();
  uint64_t g = g_fontGeneration.load(std::memory_order_relaxed);
  if (g != generation) {
    cache.Clear();
    generation = g;
  }
  if (!cleanupSet && QCoreApplication::instance() &&
      QThread::currentThread() == QCoreApplication::instance()->thread()) {
    cleanupSet = true;
    qAddPostRoutine([] {
      TextCache::ForThread().Clear();
      cleanupSet = false;
    });
  }
  return cache;
}

void TextCache::Clear() {
  index_.clear();
  lru_.clear();
  chars_ = 0;
}

TextCache::Entry* TextCache::Find(uint32_t fontId, const QString& t) {
  if (t.size() > kMaxTextLength) return nullptr;
  // A text is often measured and then drawn at once.
  if (!lru_.empty() && lru_.front().key.font == fontId && lru_.front().key.text == t) return &lru_.front();
  Key key{fontId, t};
  auto it = index_.find(key);
  if (it != index_.end()) {
    if (it->second != lru_.begin()) lru_.splice(lru_.begin(), lru_, it->second);
    return &*it->second;
  }
  size_t n = size_t(t.size());
  while (!lru_.empty() && (index_.size() >= kMaxEntries || chars_ + n > kMaxChars)) {
    Entry& old = lru_.back();
    chars_ -= size_t(old.key.text.size());
    index_.erase(old.key);
    lru_.pop_back();
  }
  // A copy of its own: t may share a larger buffer that the caller reuses.
  key.text = QString(t.constData(), t.size());
  lru_.push_front(Entry{key});
  index_.emplace(std::move(key), lru_.begin());
  chars_ += n;
  return &lru_.front();
}

int TextCache::Width(uint32_t fontId, const QFontMetrics& fm, const QString& t) {
  Entry* e = Find(fontId, t);
  if (!e) return fm.horizontalAdvance(t);
  if (e->width < 0) e->width = fm.horizontalAdvance(t);
  return e->width;
}

int TextCache::Width(uint32_t fontId, const QFont& font, const QFontMetrics& fm, const QString& t) {
  Entry* e = Find(fontId, t);
  if (!e) return fm.horizontalAdvance(t);
  if (e->width < 0) {
    // The one-line layout's advance, rounded, is the metrics' advance of the text.
    LayOut(e, font);
    e->width = qRound(e->advance);
  }
  return e->width;
}

void TextCache::LayOut(Entry* e, const QFont& font) {
  if (e->laidOut) return;
  const QString& t = e->key.text;
  QTextLayout layout(t, font);
  QTextOption one;
  one.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(one);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(1e6);
  layout.endLayout();
  if (line.isValid()) {
    e->advance = line.horizontalAdvance();
    // From the top of the line to its baseline.
    double ascent = line.ascent();
    const QList<QGlyphRun> runs = line.glyphRuns();
    e->runs.reserve(size_t(runs.size()));
    for (QGlyphRun run : runs) {
      QList<QPointF> at = run.positions();
      for (QPointF& p : at) p.ry() -= ascent;
      run.setPositions(at);
      e->runs.push_back(std::move(run));
    }
  }
  e->laidOut = true;
}

const std::vector<QGlyphRun>* TextCache::Runs(uint32_t fontId, const QFont& font, const QString& t) {
  Entry* e = Find(fontId, t);
  if (!e) return nullptr;
  LayOut(e, font);
  return &e->runs;
}

}  // namespace qelgdi
