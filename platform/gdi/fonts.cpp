// Fonts: the faces the system names mapped to installed families (a table, with the CJK face as
// the last resort), the height rules of logical fonts, and code page 950 text for Qt.
#include <QFontDatabase>
#include <QGuiApplication>
#include <QFontInfo>
#include <QFontMetricsF>

#include <cstring>
#include <map>
#include <string>

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/textcache.h"
#include "platform/sys/codepage.h"
#include "platform/sys/cstring.h"

namespace qelgdi {

const char* const kCjkFallbackFamily = "WenQuanYi Micro Hei";

namespace {

// Faces the system names and the installed families that stand in for them, first found wins.
// The first family of each is one that scripts/setup.sh installs; the others serve a machine
// without it. Names are matched as ASCII without case, or as their code page 950 or 936 bytes.
struct FaceEntry {
  const char8_t* names[8];
  const char* families[5];
};

const FaceEntry kFaces[] = {
  {{u8"宋体", u8"宋體", u8"新宋体", u8"新宋體", u8"SimSun", u8"NSimSun"}, {"WenQuanYi Micro Hei"}},
  {{u8"细明体", u8"細明體", u8"新细明体", u8"新細明體", u8"MingLiU", u8"PMingLiU"}, {"WenQuanYi Micro Hei"}},
  {{u8"黑体", u8"黑體", u8"SimHei"}, {"WenQuanYi Micro Hei"}},
  {{u8"微软雅黑", u8"微軟雅黑"}, {"WenQuanYi Micro Hei"}},
  {{u8"微軟正黑體", u8"微软正黑体"}, {"WenQuanYi Micro Hei"}},
  {{u8"楷体", u8"楷體", u8"標楷體", u8"标楷体", u8"KaiTi", u8"DFKai-SB"}, {"AR PL UKai TW", "AR PL UKai CN", "WenQuanYi Micro Hei"}},
  {{u8"仿宋", u8"FangSong"}, {"WenQuanYi Micro Hei"}},
  {{u8"System", u8"Terminal"}, {"WenQuanYi Micro Hei"}},
  {{u8"Fixedsys"}, {"WenQuanYi Micro Hei Mono", "WenQuanYi Micro Hei"}},
  {{u8"Arial", u8"Helvetica"},
   {"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"}},
  {{u8"Tahoma", u8"Verdana"}, {"DejaVu Sans", "Liberation Sans", "Nimbus Sans"}},
  {{u8"Times New Roman", u8"Times"}, {"Liberation Serif", "Tinos", "Nimbus Roman", "DejaVu Serif"}},
  {{u8"Courier New", u8"Courier", u8"Consolas", u8"Lucida Console"},
   {"Liberation Mono", "Cousine", "Nimbus Mono PS", "DejaVu Sans Mono"}},
};

bool AsciiEqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return *a == *b;
}

bool IsAscii(const char* s) {
  for (; *s; ++s) if (static_cast<unsigned char>(*s) >= 0x80) return false;
  return true;
}

// Each table name as code page 950 and 936 bytes (forms that cannot be encoded are left out).
struct EncodedNames {
  std::vector<std::pair<std::string, int>> byBytes;   // bytes -> entry index
};

const EncodedNames& Encoded() {
  static const EncodedNames names = [] {
    EncodedNames e;
    for (int i = 0; i < int(sizeof(kFaces) / sizeof(kFaces[0])); ++i) {
      for (const char8_t* u : kFaces[i].names) {
        const char* n = reinterpret_cast<const char*>(u);
        if (!n || IsAscii(n)) continue;
        for (UINT cp : {UINT(CP_BIG5), UINT(CP_GB)}) {
          std::string bytes = QelFromUtf8(n, cp);
          if (bytes.find('?') == std::string::npos) e.byBytes.emplace_back(bytes, i);
        }
      }
    }
    return e;
  }();
  return names;
}

int FindEntry(const char* face) {
  if (!face || !*face) return -1;
  if (IsAscii(face)) {
    for (int i = 0; i < int(sizeof(kFaces) / sizeof(kFaces[0])); ++i)
      for (const char8_t* u : kFaces[i].names) {
        const char* n = reinterpret_cast<const char*>(u);
        if (n && IsAscii(n) && AsciiEqualNoCase(n, face)) return i;
      }
    return -1;
  }
  for (const auto& [bytes, index] : Encoded().byBytes)
    if (bytes == face) return index;
  return -1;
}

std::mutex g_fontMutex;

// The first installed family of a table entry, else the CJK face.
QString EntryFamily(int entry) {
  for (const char* f : kFaces[entry].families)
    if (f && QFontDatabase::hasFamily(QString::fromLatin1(f))) return QString::fromLatin1(f);
  return QString::fromLatin1(kCjkFallbackFamily);
}

}  // namespace

QString ResolveFamily(const char* face) {
  std::string key = face ? face : "";
  std::lock_guard<std::mutex> lock(g_fontMutex);
  static std::map<std::string, QString> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  QString family = QString::fromLatin1(kCjkFallbackFamily);
  int entry = FindEntry(face);
  if (entry >= 0) {
    family = EntryFamily(entry);
  } else if (!key.empty()) {
    // A face outside the table is used when it is installed (under its 950 or ASCII name).
    QString name = Text950(face, -1);
    if (QFontDatabase::hasFamily(name)) family = name;
  }
  cache.emplace(key, family);
  return family;
}

double CellToEmRatio(const QString& family) {
  std::lock_guard<std::mutex> lock(g_fontMutex);
  static std::map<QString, double> cache;
  auto it = cache.find(family);
  if (it != cache.end()) return it->second;
  QFont f(family);
  f.setPixelSize(1000);
  QFontMetricsF m(f);
  double ratio = (m.ascent() + m.descent()) / 1000.0;
  if (ratio < 0.5 || ratio > 3.0) ratio = 1.0;
  cache.emplace(family, ratio);
  return ratio;
}

void FontData::ResolveOnce() {
  std::call_once(once, [this] {
    family = ResolveFamily(lf.lfFaceName);
    QStringList families{family};
    if (family != QLatin1String(kCjkFallbackFamily)) families << QString::fromLatin1(kCjkFallbackFamily);

    QFont f;
    f.setFamilies(families);
    int w = lf.lfWeight <= 0 ? FW_NORMAL : (lf.lfWeight > 900 ? 900 : (lf.lfWeight < 100 ? 100 : int(lf.lfWeight)));
    f.setWeight(QFont::Weight(w));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setKerning(false);   // advances add up character by character, as the platform measures
    int strategy = QFont::PreferNoShaping | QFont::NoSubpixelAntialias;
    strategy |= lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferAntialias;
    f.setStyleStrategy(QFont::StyleStrategy(strategy));
    // Whole-pixel advances, so that widths add up as the platform's do.
    f.setHintingPreference(QFont::PreferFullHinting);

    // Negative: the character (em) height. Positive: the cell height (ascent + descent), met by
    // the nearest em whose cell is not taller, else the nearest one. Zero: a 16-pixel cell.
    long h = lf.lfHeight;
    if (h == 0) h = 16;
    if (h < 0) {
      em = int(-h);
    } else {
      int guess = int(h / CellToEmRatio(family) + 0.5);
      int best = 0, bestCell = 0;
      for (int e = guess - 1; e <= guess + 1; ++e) {
        if (e < 1) continue;
        f.setPixelSize(e);
        QFontMetrics m(f);
        int cell = m.ascent() + m.descent();
        bool better = best == 0 || (cell <= h && (bestCell > h || cell > bestCell)) ||
                      (cell > h && bestCell > h && cell < bestCell);
        if (better) { best = e; bestCell = cell; }
      }
      em = best > 0 ? best : 1;
    }
    if (em < 1) em = 1;
    if (em > 2000) em = 2000;
    f.setPixelSize(em);
    if (lf.lfWidth > 0) {
      int natural = QFontMetrics(f).averageCharWidth();
      if (natural > 0) {
        int stretch = int(lf.lfWidth * 100 / natural);
        f.setStretch(stretch < 1 ? 1 : (stretch > 4000 ? 4000 : stretch));
      }
    }
    qfont = f;
    fm.emplace(qfont);
    ascent = fm->ascent();
    descent = fm->descent();
    height = ascent + descent;
    externalLeading = fm->leading() > 0 ? fm->leading() : 0;
    aveCharWidth = fm->averageCharWidth();
    maxCharWidth = fm->maxWidth();
    layoutId = FontLayoutId(qfont);
    resolved.store(true, std::memory_order_release);
  });
}

// ---- Code page 950 text.
namespace {

// Double-byte characters of code page 950 by (lead - 0x81) * 256 + trail; 0 = not a single unit
// (such texts go through the code-page layer whole).
const char16_t* Big5Table() {
  static const char16_t* table = [] {
    auto* t = new char16_t[126 * 256]();
    std::string all;
    all.reserve(126 * 157 * 3);
    std::vector<int> keys;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        if (trail > 0x7E && trail < 0xA1) continue;
        all += char(lead);
        all += char(trail);
        all += '\n';
        keys.push_back((lead - 0x81) * 256 + trail);
      }
    }
    std::u16string w = QelToUtf16(all, kQelAnsiCodePage);
    size_t pos = 0;
    for (int key : keys) {
      size_t nl = w.find(u'\n', pos);
      if (nl == std::u16string::npos) break;
      if (nl - pos == 1) {
        char16_t c = w[pos];
        if (c != 0xFFFD && (c < 0xD800 || c > 0xDFFF)) t[key] = c;
      }
      pos = nl + 1;
    }
    return t;
  }();
  return table;
}

}  // namespace

int TextLength(const char* text, int len) {
  if (!text) return 0;
  return len < 0 ? int(std::strlen(text)) : len;
}

void Text950(const char* text, int len, QString* out) {
  len = TextLength(text, len);
  out->resize(len);
  if (len == 0) return;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  QChar* o = out->data();
  int i = 0;
  while (i < len && p[i] < 0x80) { o[i] = QChar(p[i]); ++i; }
  if (i == len) return;
  const char16_t* table = Big5Table();
  int n = i;
  while (i < len) {
    unsigned c = p[i];
    if (c < 0x80) { o[n++] = QChar(c); ++i; continue; }
    if (QelIsLeadByte(c) && i + 1 < len) {
      char16_t u = table[(c - 0x81) * 256 + p[i + 1]];
      if (u) { o[n++] = QChar(u); i += 2; continue; }
    }
    std::u16string w = QelToUtf16(std::string_view(text, size_t(len)), kQelAnsiCodePage);
    *out = QString::fromUtf16(w.data(), qsizetype(w.size()));
    return;
  }
  out->truncate(n);
}

QString Text950(const char* text, int len) {
  QString out;
  if (text) Text950(text, len, &out);
  return out;
}

}  // namespace qelgdi

std::vector<QelFontStandIn> QelFontStandIns() {
  std::vector<QelFontStandIn> out;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return out;
  for (int i = 0; i < int(std::size(qelgdi::kFaces)); ++i) {
    const QString preferred = QString::fromLatin1(qelgdi::kFaces[i].families[0]);
    if (QFontDatabase::hasFamily(preferred)) continue;
    QString family = qelgdi::EntryFamily(i);
    // None of the list installed: the family the font library draws instead.
    if (!QFontDatabase::hasFamily(family)) family = QFontInfo(QFont(family)).family();
    const char* face = reinterpret_cast<const char*>(qelgdi::kFaces[i].names[0]);
    out.push_back({QelFromUtf8(face, CP_GB), preferred.toStdString(), family.toStdString()});
  }
  return out;
}
