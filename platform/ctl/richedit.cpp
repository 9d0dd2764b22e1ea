// The rich edit control ("RichEdit20A", "RICHEDIT") on a Qt text editor: text in code page 950,
// character formats (colour, bold, italic, size, face), read-only, background colour, selection
// in characters, plain-text and RTF streaming in, automatic URL detection with EN_LINK, the
// EN_CHANGE / EN_SELCHANGE / EN_SETFOCUS / EN_KILLFOCUS notifications; and CRichEditCtrl.
#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ctl/cmnimpl.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/gdi/gdi_internal.h"

namespace qelcmn {
namespace {

constexpr long kDefaultLimit = 32767;

// State behind one rich edit window, looked up again from its handle by S. The message procedure
// and the Qt signal handlers both work on it, so a pointer to it goes stale once a notification or
// callback has let the program destroy the window.
struct Rich {
  QTextEdit* edit = nullptr;
  // ENM_ bits from EM_SETEVENTMASK. Zero at the start, so EN_CHANGE, EN_SELCHANGE and EN_LINK stay
  // silent until the program asks for them; the focus notifications do not look at this mask.
  DWORD events = 0;
  bool autoUrl = false;
  // Rebuilt from scratch by DetectLinks in text order. The end is exclusive, so a link over
  // characters 4 to 15 is stored as (4, 16).
  std::vector<std::pair<int, int>> links;   // [from, to) in characters
  // A counter, not a flag, so that sections which raise it can nest. While it is above zero the
  // contentsChange handler returns at once: no limit check, no link search, no EN_CHANGE. Whoever
  // raises it must lower it on the same path, or user typing would go unnoticed from then on.
  int programmatic = 0;                     // changes made by messages, not the user
  // Counted in document characters, where a paragraph break is one and a double-byte character is
  // one. It is checked against user edits; text set by messages may exceed it.
  long limit = kDefaultLimit;
  // Holds just the properties the program has set with a default-format message. It is merged over
  // new text by SetText and used for text streamed into the selection; what it leaves out comes
  // from the document's default font and the palette.
  QTextCharFormat defaultFormat;
  bool hideSelection = false;
  int downLink = -1;
};

Rich* S(HWND h) { return qelctl::StateOf<Rich>(h); }
DWORD Style(HWND h) { return qelctl::Style(h); }
bool Multiline(HWND h) { return (Style(h) & ES_MULTILINE) != 0; }

QColor Col(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF Ref(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// The text as the control reports it: paragraphs end with CR LF.
QString PlainText(const Rich* s) {
  QString t = s->edit->toPlainText();
  // This makes the string longer than the document: "a", break, "b" is 3 document characters but 4
  // here. Offsets into this string therefore must not be used as cursor positions.
  t.replace(QChar('\n'), QStringLiteral("\r\n"));
  return t;
}

// Character positions: paragraphs end with one character, as the editor counts them.
int CharCount(const Rich* s) { return std::max(0, s->edit->document()->characterCount() - 1); }

// Sets a property just where the mask names it. The result is meant for merging, so a property
// left unset here keeps its present value in the text; setting one without its mask bit would
// overwrite formatting the caller did not mention.
QTextCharFormat FromCharFormat(const CHARFORMATA& cf) {
  QTextCharFormat f;
  DWORD m = cf.dwMask;
  if (m & CFM_COLOR) {
    f.setForeground(Col((cf.dwEffects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : cf.crTextColor));
  }
  if (m & CFM_BOLD) f.setFontWeight((cf.dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
  if (m & CFM_ITALIC) f.setFontItalic((cf.dwEffects & CFE_ITALIC) != 0);
  if (m & CFM_UNDERLINE) f.setFontUnderline((cf.dwEffects & CFE_UNDERLINE) != 0);
  if (m & CFM_STRIKEOUT) f.setFontStrikeOut((cf.dwEffects & CFE_STRIKEOUT) != 0);
  // yHeight is in twips, twenty to a point: 180 gives 9 points and 195 gives 9.75. Zero or
  // negative heights are ignored.
  if ((m & CFM_SIZE) && cf.yHeight > 0) f.setFontPointSize(cf.yHeight / 20.0);
  if ((m & CFM_FACE) && cf.szFaceName[0]) {
    // One byte longer than the field and zero-filled, so the name is terminated even when the
    // caller filled all LF_FACESIZE bytes.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, cf.szFaceName, LF_FACESIZE);
    f.setFontFamilies({qelgdi::ResolveFamily(face)});
  }
  return f;
}

void ToCharFormat(const QTextCharFormat& f, CHARFORMATA* cf) {
  // The incoming mask is overwritten: the caller gets the complete set of supported properties,
  // whatever was asked for.
  cf->dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR | CFM_SIZE | CFM_FACE;
  cf->dwEffects = 0;
  if (f.fontWeight() >= QFont::Bold) cf->dwEffects |= CFE_BOLD;
  if (f.fontItalic()) cf->dwEffects |= CFE_ITALIC;
  if (f.fontUnderline()) cf->dwEffects |= CFE_UNDERLINE;
  if (f.fontStrikeOut()) cf->dwEffects |= CFE_STRIKEOUT;
  // No brush means that no colour was ever set on this text, which is reported as the automatic
  // colour together with the present window text colour.
  if (f.foreground().style() == Qt::NoBrush) {
    cf->dwEffects |= CFE_AUTOCOLOR;
    cf->crTextColor = GetSysColor(COLOR_WINDOWTEXT);
  } else {
    cf->crTextColor = Ref(f.foreground().color());
  }
  // A size that is missing or not positive, as Qt reports for a font set in pixels, is given as 9
  // points. The half added below rounds to the nearest twip: 9.75 points becomes 195, and the 9
  // point fallback 180.
  double pt = f.fontPointSize() > 0 ? f.fontPointSize() : 9.0;
  cf->yHeight = static_cast<LONG>(pt * 20 + 0.5);
  std::string face = QelTo950(f.fontFamilies().toStringList().value(0));
  std::strncpy(cf->szFaceName, face.c_str(), LF_FACESIZE - 1);
  cf->szFaceName[LF_FACESIZE - 1] = 0;
}

// A cursor of its own over the given characters, leaving the user's caret and selection alone
// until someone passes it to setTextCursor. A negative end means the end of the text, and both
// ends are clamped: with 5 characters, (2, -1) gives 2 to 5 and (3, 99) gives 3 to 5. The anchor
// is at the start and the caret at the end.
QTextCursor Range(Rich* s, int from, int to) {
  int n = CharCount(s);
  from = std::clamp(from, 0, n);
  to = std::clamp(to < 0 ? n : to, 0, n);
  QTextCursor c(s->edit->document());
  c.setPosition(from);
  c.setPosition(to, QTextCursor::KeepAnchor);
  return c;
}

// Links: re-found after each change; shown underlined in blue.
void DetectLinks(HWND h, Rich* s) {
  if (!s->edit) return;
  // The format merges below change the document and so raise contentsChange. Without this the
  // handler would call DetectLinks again from inside itself.
  s->programmatic++;
  QTextDocument* doc = s->edit->document();
  // Old links are put back to normal before the new search, so text that has stopped being an
  // address loses its blue underline. The ranges date from the last search and may reach past a
  // text that has since shrunk; Range clamps them.
  for (const auto& [a, b] : s->links) {
    QTextCursor c = Range(s, a, b);
    QTextCharFormat plain;
    plain.setFontUnderline(false);
    // The colour is set explicitly in both cases, since a merge can replace the link blue but
    // cannot remove a property.
    plain.setForeground(s->defaultFormat.foreground().style() == Qt::NoBrush
                            ? QBrush(Col(GetSysColor(COLOR_WINDOWTEXT)))
                            : s->defaultFormat.foreground());
    plain.setAnchor(false);
    c.mergeCharFormat(plain);
  }
  s->links.clear();
  if (s->autoUrl) {
    // Compiled once and shared by all controls. The address ends at white space, angle brackets, a
    // double quote or a character from U+3000 up, so Chinese text written straight after an
    // address does not become part of it.
    static const QRegularExpression url(
        QStringLiteral("(https?://|ftp://|mailto:|file:|www\\.)[^\\s<>\"\\x{3000}-\\x{ffff}]+"),
        QRegularExpression::CaseInsensitiveOption);
    // The raw text with one character for a break, not PlainText: match offsets have to be
    // document positions.
    QString text = doc->toPlainText();
    for (auto it = url.globalMatch(text); it.hasNext();) {
      QRegularExpressionMatch m = it.next();
      int from = static_cast<int>(m.capturedStart()), to = static_cast<int>(m.capturedEnd());
      while (to > from && QStringLiteral(".,;:!?)'").contains(text[to - 1])) --to;
      if (to <= from) continue;
      s->links.push_back({from, to});
      QTextCursor c = Range(s, from, to);
      QTextCharFormat link;
      link.setFontUnderline(true);
      link.setForeground(QColor(0, 0, 255));
      c.mergeCharFormat(link);
    }
  }
  s->programmatic--;
  (void)h;
}

// Index of the link that holds the character at pos, or -1. The position just behind a link's last
// character does not belong to it.
int LinkAt(const Rich* s, int pos) {
  for (size_t i = 0; i < s->links.size(); ++i)
    if (pos >= s->links[i].first && pos < s->links[i].second) return static_cast<int>(i);
  return -1;
}

// EN_LINK for a mouse event over a link; TRUE when the parent took it.
bool NotifyLink(HWND h, Rich* s, UINT msg, QMouseEvent* e) {
  // Without ENM_LINK the program has not asked for link events, and the mouse event goes on to the
  // editor as usual.
  if (!(s->events & ENM_LINK) || s->links.empty()) return false;
  QPoint p = e->position().toPoint();
  int pos = s->edit->cursorForPosition(p).position();
  // The cursor position is between characters: the character under the pointer is the one
  // whose box holds it.
  QRect r = s->edit->cursorRect(s->edit->cursorForPosition(p));
  // cursorForPosition picks the nearest gap between characters. Over the right half of character 7
  // it gives 8, whose caret box lies to the right of the pointer, so one is taken off to get back
  // to character 7.
  if (p.x() < r.left() && pos > 0) --pos;
  int k = LinkAt(s, pos);
  if (k < 0) return false;
  ENLINK nm{};
  nm.msg = msg;
  nm.wParam = (e->buttons() & Qt::LeftButton ? MK_LBUTTON : 0) | (e->buttons() & Qt::RightButton ? MK_RBUTTON : 0);
  // The event is in viewport coordinates; the message carries them relative to the whole editor
  // widget.
  QPoint c = s->edit->viewport()->mapTo(s->edit, p);
  nm.lParam = MAKELPARAM(c.x(), c.y());
  nm.chrg = CHARRANGE{s->links[static_cast<size_t>(k)].first, s->links[static_cast<size_t>(k)].second};
  return SendNotify(h, &nm.nmhdr, EN_LINK) != 0;
}

// Watches both the editor and its viewport and turns Qt mouse events into window messages.
// Returning true swallows the event, so Qt's own handling does not follow. It keeps the window
// handle, not the state, and looks the state up for each event, because events still arrive while
// the window is being torn down.
class MouseWatch : public QObject {
public:
  MouseWatch(HWND h, QObject* parent) : QObject(parent), m_h(h) {}

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    Rich* s = ::IsWindow(m_h) ? S(m_h) : nullptr;
    if (!s || !s->edit) return false;
    UINT msg = 0;
    if (e->type() == QEvent::ContextMenu) {
      // Never the widget's own menu; a keyboard request is the window's WM_CONTEXTMENU at (-1, -1).
      if (static_cast<QContextMenuEvent*>(e)->reason() != QContextMenuEvent::Mouse)
        ::SendMessage(m_h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_h), MAKELPARAM(-1, -1));
      return true;
    }
    // Only a mouse event is taken as one; the type is looked at first, since the filter also sees
    // the events of the widget's own destruction, when it is no longer a scroll area.
    switch (e->type()) {
      case QEvent::MouseMove: msg = WM_MOUSEMOVE; break;
      case QEvent::MouseButtonPress:
        msg = static_cast<QMouseEvent*>(e)->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        break;
      case QEvent::MouseButtonRelease:
        msg = static_cast<QMouseEvent*>(e)->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP;
        break;
      case QEvent::MouseButtonDblClick: msg = WM_LBUTTONDBLCLK; break;
      default: return QObject::eventFilter(o, e);
    }
    // The filter is installed on two objects. Mouse events are handled for the viewport alone,
    // whose coordinates cursorForPosition expects.
    if (o != s->edit->viewport()) return QObject::eventFilter(o, e);
    auto* me = static_cast<QMouseEvent*>(e);
    int pos = s->edit->cursorForPosition(me->position().toPoint()).position();
    // pos is a gap between two characters, so the character on either side of it counts for the
    // pointer shape. NotifyLink below is stricter and settles on one character.
    bool overLink = LinkAt(s, pos) >= 0 || LinkAt(s, pos - 1) >= 0;
    s->edit->viewport()->setCursor(overLink && (s->events & ENM_LINK) ? Qt::PointingHandCursor : Qt::IBeamCursor);
    // A nonzero answer from the parent to EN_LINK stops the event here, so the editor neither
    // moves the caret nor starts a selection.
    if (NotifyLink(m_h, s, msg, me)) return true;
    if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP) {
      // The right button goes to the window (whose default turns the release into
      // WM_CONTEXTMENU), not to the text widget's own menu.
      const QPoint c = s->edit->viewport()->mapTo(s->edit, me->position().toPoint());
      ::SendMessage(m_h, msg, MK_RBUTTON, MAKELPARAM(c.x(), c.y()));
      return true;
    }
    return QObject::eventFilter(o, e);
  }

private:
  HWND m_h;
};

// Reads the scroll bar policy from the window style, so it can run again after a style change.
// ES_DISABLENOSCROLL keeps a bar on show when there is nothing to scroll. Lines wrap at the
// widget's width just for a multiline control without WS_HSCROLL; with a horizontal bar long lines
// run on.
void ApplyScrollBars(HWND h, Rich* s) {
  DWORD st = Style(h);
  bool keep = (st & ES_DISABLENOSCROLL) != 0;
  s->edit->setVerticalScrollBarPolicy((st & WS_VSCROLL) ? (keep ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded)
                                                        : Qt::ScrollBarAlwaysOff);
  s->edit->setHorizontalScrollBarPolicy((st & WS_HSCROLL) ? (keep ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded)
                                                          : Qt::ScrollBarAlwaysOff);
  s->edit->setLineWrapMode(Multiline(h) && !(st & WS_HSCROLL) ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void Build(HWND h, Rich* s) {
  s->edit = new QTextEdit;
  // Pasted text comes in without its source formatting, so formats in the control come from the
  // program's messages and the link search.
  s->edit->setAcceptRichText(false);
  s->edit->setFrameStyle(0);
  s->edit->setReadOnly((Style(h) & ES_READONLY) != 0);
  s->edit->document()->setDocumentMargin(1);
  QPalette pal = s->edit->palette();
  pal.setColor(QPalette::Base, Col(GetSysColor(COLOR_WINDOW)));
  pal.setColor(QPalette::Text, Col(GetSysColor(COLOR_WINDOWTEXT)));
  s->edit->setPalette(pal);
  ApplyScrollBars(h, s);
  PlaceOverClient(h, s->edit, true);
  FollowFocus(h, s->edit);
  // Owned by the editor as its QObject parent, so it goes away when RichProc's cleanup deletes the
  // editor.
  auto* watch = new MouseWatch(h, s->edit);
  s->edit->viewport()->installEventFilter(watch);
  s->edit->installEventFilter(watch);
  // Runs after edits, including typing, paste, cut and undo. The editor is the connection's
  // context object, which ends the connection with the editor. The lambda keeps the handle and
  // fetches the state anew instead of holding a pointer to it.
  QObject::connect(s->edit->document(), &QTextDocument::contentsChange, s->edit, [h](int pos, int removed, int added) {
    Rich* r = S(h);
    if (!r || r->programmatic) return;
    // The limit: what a user typed past it is taken back.
    int over = CharCount(r) - static_cast<int>(r->limit);
    // The excess is cut from the end of what was just added, not from the end of the text. With a
    // limit of 10 and 5 characters pasted at 7 into a text of 7, the count is 12 and over is 2, so
    // 10 to 12 is removed and the first three pasted characters stay.
    if (added > 0 && over > 0) {
      // Taking the excess back is a change too; without the counter the handler would run for its
      // own removal.
      r->programmatic++;
      QTextCursor c = Range(r, pos + std::max(0, added - over), pos + added);
      c.removeSelectedText();
      r->programmatic--;
      MessageBeep(0);
    }
    (void)removed;
    DetectLinks(h, r);
    if ((r = S(h)) && (r->events & ENM_CHANGE)) qelctl::Notify(h, EN_CHANGE);
  });
  // Unlike the change handler this does not look at programmatic, so a selection moved by a
  // message is reported to the parent as well.
  QObject::connect(s->edit, &QTextEdit::selectionChanged, s->edit, [h] {
    Rich* r = S(h);
    if (!r || !(r->events & ENM_SELCHANGE)) return;
    QTextCursor c = r->edit->textCursor();
    SELCHANGE nm{};
    nm.chrg = CHARRANGE{c.selectionStart(), c.selectionEnd()};
    nm.seltyp = c.hasSelection() ? SEL_TEXT : SEL_EMPTY;
    SendNotify(h, &nm.nmhdr, EN_SELCHANGE);
  });
}

void SetText(HWND h, Rich* s, QString text) {
  // CR LF has to be replaced before the lone CR; the other way round each CR LF would turn into
  // two line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  s->programmatic++;
  s->edit->setPlainText(text);
  // setPlainText brings the text in without the program's default format, so that format is merged
  // over the whole range afterwards. DetectLinks comes last, since this merge would otherwise
  // paint over the link colour.
  QTextCursor all = Range(s, 0, -1);
  all.mergeCharFormat(s->defaultFormat);
  s->edit->document()->setModified(false);
  s->programmatic--;
  DetectLinks(h, s);
}

// The text of an RTF stream: control words dropped, \par a line break, \'hh and \uN characters,
// destination groups ({\*...}, font and colour tables) skipped.
std::string RtfToText(const std::string& rtf) {
  std::string out;
  // depth is the number of open groups. skipDepth is the depth of the group being dropped, or -1
  // when text is kept; groups nested inside a dropped one do not change it. In {\rtf1{\fonttbl{\f0
  // X;}}Hi\par} the font table sets skipDepth to 2, the group with "X;" opens and closes at depth
  // 3, the next brace ends the skipping, and the result is "Hi" with a line break.
  int depth = 0, skipDepth = -1;
  static const char* const kSkip[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "footer"};
  for (size_t i = 0; i < rtf.size(); ++i) {
    char c = rtf[i];
    if (c == '{') {
      ++depth;
      if (i + 2 < rtf.size() && rtf[i + 1] == '\\' && rtf[i + 2] == '*' && skipDepth < 0) skipDepth = depth;
      continue;
    }
    if (c == '}') {
      // Compared before depth goes down, because skipDepth was recorded with the group's own brace
      // already counted.
      if (depth == skipDepth) skipDepth = -1;
      --depth;
      continue;
    }
    if (c == '\\' && i + 1 < rtf.size()) {
      char n = rtf[i + 1];
      // The two hex digits give one raw byte. A double-byte character comes as two such escapes in
      // a row, and the bytes are joined when StreamIn converts the whole result from code page
      // 950.
      if (n == '\'' && i + 3 < rtf.size()) {
        if (skipDepth < 0) out += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
        i += 3;
        continue;
      }
      if (n == '\\' || n == '{' || n == '}') {
        if (skipDepth < 0) out += n;
        ++i;
        continue;
      }
      // A control word is its letters, an optional number with an optional minus sign, and one
      // optional space. That space is a delimiter and not text: "\par B" yields a break and "B"
      // without a blank before it.
      size_t j = i + 1;
      while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
      std::string word = rtf.substr(i + 1, j - i - 1);
      size_t k = j;
      if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
        ++k;
        while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
      }
      if (k < rtf.size() && rtf[k] == ' ') ++k;
      for (const char* skip : kSkip)
        if (word == skip && skipDepth < 0) skipDepth = depth;
      if (skipDepth < 0) {
        if (word == "par" || word == "line") out += "\r\n";
        else if (word == "tab") out += '\t';
      }
      // The loop's own increment then lands on k, the first character after the control word.
      i = k - 1;
      continue;
    }
    // Raw line ends in the stream are layout of the RTF source; breaks in the text come from \par
    // and \line.
    if (c == '\r' || c == '\n') continue;
    // Characters outside the outermost braces, such as a terminating zero after the last one, are
    // not text.
    if (skipDepth < 0 && depth > 0) out += c;
  }
  return out;
}

// Collects the whole stream before touching the editor, because both RTF groups and double-byte
// characters may be split between two callback blocks. A callback error ends the reading and stays
// in dwError, but what had arrived by then is still put in.
long StreamIn(HWND h, Rich* s, int format, EDITSTREAM* es) {
  if (!es || !es->pfnCallback) return 0;
  std::string data;
  char buf[4096];
  for (;;) {
    LONG got = 0;
    es->dwError = es->pfnCallback(es->dwCookie, reinterpret_cast<LPBYTE>(buf), sizeof buf, &got);
    if (es->dwError || got <= 0) break;
    data.append(buf, static_cast<size_t>(got));
  }
  // The callback is program code and may have destroyed the window, so the state is fetched again.
  if (!(s = S(h))) return 0;
  // A stream that begins with the RTF signature is taken as RTF even when the caller asked for
  // plain text.
  if ((format & SF_RTF) || data.rfind("{\\rtf", 0) == 0) data = RtfToText(data);
  QString text = QelFrom950(data);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  if (format & SFF_SELECTION) {
    s->programmatic++;
    // Replaces the selection, or inserts at the caret when there is none. The counter is up, so
    // neither the length limit nor EN_CHANGE applies.
    s->edit->textCursor().insertText(text, s->defaultFormat);
    s->programmatic--;
    DetectLinks(h, s);
  } else {
    SetText(h, s, text);
  }
  // Counted after the line ends are unified, so a break counts as one: "a", CR LF, "b" gives 3.
  return static_cast<long>(text.size());
}

long StreamOut(Rich* s, EDITSTREAM* es) {
  if (!es || !es->pfnCallback) return 0;
  std::string data = QelTo950(PlainText(s));
  size_t off = 0;
  // Blocks of up to 4096 bytes. The callback may take less than it is offered, so the offset moves
  // by what it reports and the rest is offered again. An error or a count of zero ends the loop,
  // which would otherwise not finish.
  while (off < data.size()) {
    LONG done = 0;
    LONG chunk = static_cast<LONG>(std::min<size_t>(4096, data.size() - off));
    es->dwError = es->pfnCallback(es->dwCookie, reinterpret_cast<LPBYTE>(data.data() + off), chunk, &done);
    if (es->dwError || done <= 0) break;
    off += static_cast<size_t>(done);
  }
  // The callback counts bytes while the caller is told characters, so the accepted part is
  // converted back to be counted. Line ends count as two here.
  return static_cast<long>(QelFrom950(data.substr(0, off)).size());
}

// Visual lines: the lines the editor laid the paragraphs out in.
struct Line {
  int start, length;
};
std::vector<Line> Lines(Rich* s) {
  std::vector<Line> out;
  QTextDocument* doc = s->edit->document();
  doc->documentLayout();  // lays the document out
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    QTextLayout* lay = b.layout();
    if (!lay || lay->lineCount() == 0) {
      // A paragraph without laid-out lines counts as one line. The block's length includes its
      // separator, hence the minus one.
      out.push_back(Line{b.position(), b.length() - 1});
      continue;
    }
    for (int i = 0; i < lay->lineCount(); ++i) {
      QTextLine l = lay->lineAt(i);
      out.push_back(Line{b.position() + l.textStart(), l.textLength()});
    }
  }
  return out;
}

int LineOf(Rich* s, int pos) {
  std::vector<Line> lines = Lines(s);
  for (size_t i = 0; i < lines.size(); ++i)
    if (pos < lines[i].start + std::max(lines[i].length, 1) || i + 1 == lines.size()) return static_cast<int>(i);
  return 0;
}

void SetFormatAll(Rich* s, const QTextCharFormat& f) {
  s->programmatic++;
  QTextCursor all = Range(s, 0, -1);
  all.mergeCharFormat(f);
  // Merging over the text does not cover what is typed next, and an empty document has no text to
  // merge over, so the typing format gets the same change.
  QTextCharFormat typing = s->edit->currentCharFormat();
  typing.merge(f);
  s->edit->setCurrentCharFormat(typing);
  s->programmatic--;
}

// The window procedure behind the registered class names; the CRichEditCtrl methods reach the
// editor through it. The state comes from EnterControlProc, which is also given the cleanup that
// deletes the editor. When there is no state, the answer it filled in is returned as it stands.
LRESULT RichProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  Rich* s = qelctl::EnterControlProc<Rich>(h, msg, w, l, &answer, nullptr, [](HWND, Rich* r) { delete r->edit; });
  if (!s) return answer;
  // The editor is made in WM_CREATE, and messages can come before that. The cases below use
  // s->edit without a check and rely on this line.
  if (!s->edit && msg != WM_CREATE) return DefWindowProc(h, msg, w, l);
  switch (msg) {
    case WM_CREATE: {
      Build(h, s);
      auto* cs = reinterpret_cast<LPCREATESTRUCT>(l);
      SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(qelctl::FontOf(h)), 0);
      // The state is fetched again after SendMessage. The font goes first and the window's initial
      // text second.
      if ((s = S(h)) && cs && cs->lpszName && *cs->lpszName) SetText(h, s, QelFrom950(cs->lpszName));
      return DefWindowProc(h, msg, w, l);
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(h, &ps);
      RECT cl = qelctl::ClientRect(h);
      // Fills the client area with the editor's own base colour, so the window matches after
      // EM_SETBKGNDCOLOR. The text is drawn by the editor widget.
      CDC::FromHandle(hdc)->FillSolidRect(&cl, Ref(s->edit->palette().color(QPalette::Base)));
      EndPaint(h, &ps);
      return 0;
    }
    case WM_STYLECHANGED:
      ApplyScrollBars(h, s);
      return 0;
    case WM_SETTEXT:
      SetText(h, s, l ? QelFrom950(reinterpret_cast<LPCSTR>(l)) : QString());
      return TRUE;
    case WM_GETTEXT:
      return CopyText(QelTo950(PlainText(s)), reinterpret_cast<char*>(l), static_cast<int>(w));
    case WM_GETTEXTLENGTH:
      // Bytes in code page 950, not characters, without the terminator: a double-byte character
      // counts 2 and a line end counts 2.
      return static_cast<LRESULT>(QelTo950(PlainText(s)).size());
    case WM_SETFONT: {
      DefWindowProc(h, msg, w, l);
      // A null font handle falls back to the font recorded for the window.
      QFont f = QtFont(reinterpret_cast<HFONT>(w) ? reinterpret_cast<HFONT>(w) : qelctl::FontOf(h));
      s->edit->document()->setDefaultFont(f);
      s->edit->setFont(f);
      return 0;
    }
    case WM_ENABLE:
      s->edit->setEnabled(w != 0);
      return 0;
    case WM_SETFOCUS:
      s->edit->setFocus(Qt::OtherFocusReason);
      qelctl::Notify(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      qelctl::Notify(h, EN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
      auto* m = reinterpret_cast<const MSG*>(l);
      // Return is claimed just when the control is multiline and has ES_WANTRETURN. Otherwise it
      // is left to the dialog, where it presses the default button.
      if (Multiline(h) && m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN && (Style(h) & ES_WANTRETURN))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_CUT: s->edit->cut(); return 0;
    case WM_COPY: s->edit->copy(); return 0;
    case WM_PASTE: s->edit->paste(); return 0;
    case WM_CLEAR: s->edit->textCursor().removeSelectedText(); return 0;
    case WM_UNDO:
    case EM_UNDO: s->edit->undo(); return TRUE;
    case EM_CANUNDO: return s->edit->document()->isUndoAvailable();
    case EM_EMPTYUNDOBUFFER: s->edit->document()->clearUndoRedoStacks(); return 0;
    case EM_GETMODIFY: return s->edit->document()->isModified();
    case EM_SETMODIFY: s->edit->document()->setModified(w != 0); return 0;
    case EM_SETREADONLY: {
      s->edit->setReadOnly(w != 0);
      // The style bit is kept in step with the editor, so code that reads ES_READONLY from the
      // window style sees the present state.
      LONG_PTR st = GetWindowLong(h, GWL_STYLE);
      SetWindowLong(h, GWL_STYLE, w ? (st | ES_READONLY) : (st & ~static_cast<LONG_PTR>(ES_READONLY)));
      return TRUE;
    }
    case EM_SETBKGNDCOLOR: {
      QPalette pal = s->edit->palette();
      COLORREF old = Ref(pal.color(QPalette::Base));
      // A nonzero wParam selects the system window colour and lParam is then ignored. The colour
      // before the change is the answer.
      pal.setColor(QPalette::Base, Col(w ? GetSysColor(COLOR_WINDOW) : static_cast<COLORREF>(l)));
      s->edit->setPalette(pal);
      InvalidateRect(h, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    case EM_SETCHARFORMAT: {
      auto* cf = reinterpret_cast<const CHARFORMATA*>(l);
      if (!cf) return FALSE;
      QTextCharFormat f = FromCharFormat(*cf);
      if (w & SCF_ALL) {
        SetFormatAll(s, f);
      } else if (w & SCF_SELECTION) {
        s->programmatic++;
        QTextCursor c = s->edit->textCursor();
        // The cursor is a copy, so selecting the word under the caret for formatting does not
        // alter what the user sees selected.
        if (w & SCF_WORD) c.select(QTextCursor::WordUnderCursor);
        // With nothing selected, the format applies to what is typed next at the caret.
        if (c.hasSelection()) c.mergeCharFormat(f);
        else s->edit->mergeCurrentCharFormat(f);
        s->programmatic--;
      } else {
        // Neither SCF_ALL nor SCF_SELECTION: the default format. It is remembered for text set
        // later and also applied to the present text, which SCF_ALL does without remembering it.
        s->defaultFormat.merge(f);
        SetFormatAll(s, f);
        if (cf->dwMask & CFM_COLOR) {
          QPalette pal = s->edit->palette();
          pal.setColor(QPalette::Text, f.foreground().color());
          s->edit->setPalette(pal);
        }
      }
      // The merges above may have covered the links' blue and underline, so they are searched and
      // marked again.
      DetectLinks(h, s);
      return TRUE;
    }
    case EM_GETCHARFORMAT: {
      auto* cf = reinterpret_cast<CHARFORMATA*>(l);
      if (!cf) return 0;
      QTextCharFormat f = w == SCF_SELECTION ? s->edit->textCursor().charFormat() : s->defaultFormat;
      // Formats hold just what was set explicitly. Face and size missing there are taken from the
      // document's default font, so the caller gets what is really shown.
      if (!f.hasProperty(QTextFormat::FontFamilies)) f.setFontFamilies({s->edit->document()->defaultFont().family()});
      if (f.fontPointSize() <= 0) f.setFontPointSize(s->edit->document()->defaultFont().pointSizeF());
      ToCharFormat(f, cf);
      return static_cast<LRESULT>(cf->dwMask);
    }
    case EM_SETEVENTMASK: {
      DWORD old = s->events;
      s->events = static_cast<DWORD>(l);
      return static_cast<LRESULT>(old);
    }
    case EM_GETEVENTMASK: return static_cast<LRESULT>(s->events);
    case EM_AUTOURLDETECT:
      s->autoUrl = w != 0;
      DetectLinks(h, s);
      return 0;
    case EM_EXLIMITTEXT:
      // Zero or less restores the default limit. Text already in the control is not cut when the
      // limit shrinks.
      s->limit = l > 0 ? static_cast<long>(l) : kDefaultLimit;
      return 0;
    case EM_LIMITTEXT:
      s->limit = w > 0 ? static_cast<long>(w) : kDefaultLimit;
      return 0;
    case EM_GETLIMITTEXT: return s->limit;
    case EM_SETSEL:
    case EM_EXSETSEL: {
      // The start goes through int so that a -1 passed as a 32-bit value is still negative in a
      // 64-bit WPARAM. EM_EXSETSEL brings both ends in a CHARRANGE instead.
      long a = static_cast<long>(static_cast<int>(w)), b = static_cast<long>(l);
      if (msg == EM_EXSETSEL) {
        auto* cr = reinterpret_cast<const CHARRANGE*>(l);
        if (!cr) return 0;
        a = cr->cpMin;
        b = cr->cpMax;
      }
      // (0, -1) selects all; a start of -1 drops the selection.
      int n = CharCount(s);
      // The order matters: this sets both ends to the caret, so the next line, which turns a
      // negative end into the end of the text, no longer applies. With 5 characters, (0, -1)
      // selects 0 to 5, and a start of -1 with the caret at 3 gives an empty selection at 3.
      if (a < 0) a = b = s->edit->textCursor().position();
      if (b < 0) b = n;
      QTextCursor c = Range(s, static_cast<int>(a), static_cast<int>(b));
      s->edit->setTextCursor(c);
      return std::min<long>(b, n);
    }
    case EM_GETSEL:
    case EM_EXGETSEL: {
      QTextCursor c = s->edit->textCursor();
      int a = c.selectionStart(), b = c.selectionEnd();
      if (msg == EM_EXGETSEL) {
        if (auto* cr = reinterpret_cast<CHARRANGE*>(l)) *cr = CHARRANGE{a, b};
        return 0;
      }
      if (w) *reinterpret_cast<DWORD*>(w) = static_cast<DWORD>(a);
      if (l) *reinterpret_cast<DWORD*>(l) = static_cast<DWORD>(b);
      // The packed answer has 16 bits for each end. For positions above 65535 a caller needs the
      // two pointers or EM_EXGETSEL.
      return MAKELONG(a, b);
    }
    case EM_GETSELTEXT: {
      QString t = s->edit->textCursor().selectedText();
      // Qt separates paragraphs in selected text with U+2029, which has to be replaced before the
      // conversion to code page 950.
      t.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
      std::string b = QelTo950(t);
      // A null buffer asks for the size in bytes without the terminator; the caller must then
      // provide one byte more. CRichEditCtrl::GetSelText uses both steps.
      if (!l) return static_cast<LRESULT>(b.size());
      std::memcpy(reinterpret_cast<char*>(l), b.c_str(), b.size() + 1);
      return static_cast<LRESULT>(b.size());
    }
    case EM_REPLACESEL: {
      QString t = l ? QelFrom950(reinterpret_cast<LPCSTR>(l)) : QString();
      t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      // Keeps the contentsChange handler out of this, so the length limit is not applied and
      // EN_CHANGE is sent once, by the lines below.
      s->programmatic++;
      s->edit->textCursor().insertText(t);
      s->programmatic--;
      DetectLinks(h, s);
      if ((s = S(h)) && (s->events & ENM_CHANGE)) qelctl::Notify(h, EN_CHANGE);
      return 0;
    }
    case EM_GETTEXTRANGE: {
      auto* tr = reinterpret_cast<TEXTRANGEA*>(l);
      if (!tr || !tr->lpstrText) return 0;
      QString t = Range(s, tr->chrg.cpMin, tr->chrg.cpMax).selectedText();
      // A break becomes a single CR, so the text has as many characters as the range asked for.
      // The buffer must hold two bytes for each character plus the terminator, as no size comes
      // with the message.
      t.replace(QChar::ParagraphSeparator, QChar('\r'));
      std::string b = QelTo950(t);
      std::memcpy(tr->lpstrText, b.c_str(), b.size() + 1);
      return static_cast<LRESULT>(b.size());
    }
    case EM_HIDESELECTION: {
      QPalette pal = s->edit->palette();
      // The selection itself stays. It is hidden by painting it in the normal background and text
      // colours, and shown again by restoring the system's highlight colours.
      pal.setColor(QPalette::Highlight, w ? pal.color(QPalette::Base) : Col(GetSysColor(COLOR_HIGHLIGHT)));
      pal.setColor(QPalette::HighlightedText, w ? pal.color(QPalette::Text) : Col(GetSysColor(COLOR_HIGHLIGHTTEXT)));
      s->edit->setPalette(pal);
      return 0;
    }
    // An empty control still has one line.
    case EM_GETLINECOUNT: return static_cast<LRESULT>(std::max<size_t>(1, Lines(s).size()));
    case EM_LINEINDEX: {
      int line = static_cast<int>(w);
      // A line of -1 means the one with the caret. A number past the last line gives -1.
      if (line < 0) line = LineOf(s, s->edit->textCursor().position());
      std::vector<Line> lines = Lines(s);
      return line < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(line)].start : -1;
    }
    case EM_LINELENGTH: {
      // wParam is a character position, not a line number; the answer is the length of the line
      // holding it. A negative position means the caret's line.
      int pos = static_cast<int>(w);
      std::vector<Line> lines = Lines(s);
      if (lines.empty()) return 0;
      int k = pos < 0 ? LineOf(s, s->edit->textCursor().position()) : LineOf(s, pos);
      return lines[static_cast<size_t>(k)].length;
    }
    case EM_LINEFROMCHAR:
      return LineOf(s, static_cast<int>(w) < 0 ? s->edit->textCursor().position() : static_cast<int>(w));
    case EM_EXLINEFROMCHAR:
      return LineOf(s, static_cast<int>(l));
    case EM_GETFIRSTVISIBLELINE:
      // The character nearest the top left corner of the viewport belongs to the first line on
      // show.
      return LineOf(s, s->edit->cursorForPosition(QPoint(1, 1)).position());
    case EM_LINESCROLL: {
      // The vertical bar counts pixels, so lines are multiplied by the line spacing: 3 lines of 16
      // pixels move it by 48. Negative amounts scroll back, and the bars clamp the value to their
      // range.
      int lineH = QFontMetrics(s->edit->document()->defaultFont()).lineSpacing();
      QScrollBar* v = s->edit->verticalScrollBar();
      v->setValue(v->value() + static_cast<int>(l) * lineH);
      QScrollBar* hb = s->edit->horizontalScrollBar();
      hb->setValue(hb->value() + static_cast<int>(w) * QFontMetrics(s->edit->font()).averageCharWidth());
      return TRUE;
    }
    case EM_SCROLLCARET:
      s->edit->ensureCursorVisible();
      return 0;
    case EM_STREAMIN: return StreamIn(h, s, static_cast<int>(w), reinterpret_cast<EDITSTREAM*>(l));
    case EM_STREAMOUT: return StreamOut(s, reinterpret_cast<EDITSTREAM*>(l));
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

// The class names share one procedure, so a dialog template may use whichever it was written for.
void RegisterRichEditClass() {
  HCURSOR beam = LoadCursor(nullptr, IDC_IBEAM);
  qelctl::RegisterControlClass(RICHEDIT_CLASSA, &RichProc, CS_DBLCLKS, beam);
  qelctl::RegisterControlClass(RICHEDIT_CLASS10A, &RichProc, CS_DBLCLKS, beam);
  qelctl::RegisterControlClass("RichEdit20W", &RichProc, CS_DBLCLKS, beam);
}

}  // namespace qelcmn

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CRichEditCtrl, CQelControl)

namespace {
// Takes the object as const so that the const getters can use it too. The methods below keep no
// copy of the control's state; what they return is asked of the window.
LRESULT Send(const CRichEditCtrl* c, UINT m, WPARAM w = 0, LPARAM l = 0) { return ::SendMessage(c->m_hWnd, m, w, l); }
}  // namespace

// The window classes must exist before a window of this type is made, and a dialog can make one
// from its template without going through Create.
CRichEditCtrl::CRichEditCtrl() { qelcmn::EnsureCommonClasses(); }

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  qelcmn::EnsureCommonClasses();
  return CWnd::Create(RICHEDIT_CLASSA, nullptr, style, rc, parent, id);
}

long CRichEditCtrl::GetTextLength() const { return static_cast<long>(Send(this, WM_GETTEXTLENGTH)); }
int CRichEditCtrl::GetLineCount() const { return static_cast<int>(Send(this, EM_GETLINECOUNT)); }
int CRichEditCtrl::LineIndex(int line) const { return static_cast<int>(Send(this, EM_LINEINDEX, static_cast<WPARAM>(line))); }
int CRichEditCtrl::LineLength(int line) const {
  // The class library passes a character index: the line's first character.
  int start = line < 0 ? -1 : LineIndex(line);
  return static_cast<int>(Send(this, EM_LINELENGTH, static_cast<WPARAM>(start)));
}
int CRichEditCtrl::LineFromChar(long i) const { return static_cast<int>(Send(this, EM_EXLINEFROMCHAR, 0, i)); }
// The message takes the columns in wParam and the lines in lParam, the reverse of the order here.
void CRichEditCtrl::LineScroll(int lines, int chars) { Send(this, EM_LINESCROLL, static_cast<WPARAM>(chars), lines); }
int CRichEditCtrl::GetFirstVisibleLine() const { return static_cast<int>(Send(this, EM_GETFIRSTVISIBLELINE)); }
void CRichEditCtrl::GetSel(long& a, long& b) const {
  CHARRANGE cr{};
  Send(this, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  a = cr.cpMin;
  b = cr.cpMax;
}
void CRichEditCtrl::GetSel(CHARRANGE& cr) const { Send(this, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
void CRichEditCtrl::SetSel(long a, long b) {
  CHARRANGE cr{static_cast<LONG>(a), static_cast<LONG>(b)};
  SetSel(cr);
}
void CRichEditCtrl::SetSel(CHARRANGE& cr) { Send(this, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
CString CRichEditCtrl::GetSelText() const {
  // The first call passes no buffer and gets the length; the extra byte is for the terminator the
  // second call writes.
  std::string buf(static_cast<size_t>(Send(this, EM_GETSELTEXT)) + 1, '\0');
  Send(this, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buf.data()));
  return CString(buf.c_str());
}
void CRichEditCtrl::ReplaceSel(LPCSTR text, BOOL undo) { Send(this, EM_REPLACESEL, static_cast<WPARAM>(undo), reinterpret_cast<LPARAM>(text)); }
long CRichEditCtrl::GetTextRange(int first, int last, CString& out) const {
  // A negative last means the end of the text. The length in bytes is then used as an upper bound
  // for the number of characters.
  int n = last < 0 ? GetTextLength() + 1 : last - first;
  // Two bytes for each character cover a text made wholly of double-byte characters, with room
  // left for the terminator. A range whose end is before its start counts as zero here.
  std::string buf(static_cast<size_t>(std::max(0, n)) * 2 + 2, '\0');
  TEXTRANGEA tr{CHARRANGE{first, last}, buf.data()};
  long r = static_cast<long>(Send(this, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr)));
  out = CString(buf.c_str());
  return r;
}
void CRichEditCtrl::HideSelection(BOOL hide, BOOL perm) { Send(this, EM_HIDESELECTION, static_cast<WPARAM>(hide), perm); }
void CRichEditCtrl::LimitText(long n) { Send(this, EM_EXLIMITTEXT, 0, n); }
long CRichEditCtrl::GetLimitText() const { return static_cast<long>(Send(this, EM_GETLIMITTEXT)); }
BOOL CRichEditCtrl::SetReadOnly(BOOL ro) { return static_cast<BOOL>(Send(this, EM_SETREADONLY, static_cast<WPARAM>(ro))); }
COLORREF CRichEditCtrl::SetBackgroundColor(BOOL sys, COLORREF cr) {
  return static_cast<COLORREF>(Send(this, EM_SETBKGNDCOLOR, static_cast<WPARAM>(sys), static_cast<LPARAM>(cr)));
}
DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const {
  // Filled in for the caller, who need not prepare the record. The answer is the mask of the
  // properties reported.
  cf.cbSize = sizeof cf;
  return static_cast<DWORD>(Send(this, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf) {
  return static_cast<BOOL>(Send(this, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const {
  cf.cbSize = sizeof cf;
  return static_cast<DWORD>(Send(this, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf) {
  return static_cast<BOOL>(Send(this, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT& cf) {
  // SCF_WORD has to come with SCF_SELECTION: the message looks at it just within the selection
  // case.
  return static_cast<BOOL>(Send(this, EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, reinterpret_cast<LPARAM>(&cf)));
}
DWORD CRichEditCtrl::GetEventMask() const { return static_cast<DWORD>(Send(this, EM_GETEVENTMASK)); }
DWORD CRichEditCtrl::SetEventMask(DWORD mask) { return static_cast<DWORD>(Send(this, EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask))); }
// The message answers zero on success, so the result is turned round into TRUE.
BOOL CRichEditCtrl::SetAutoURLDetect(BOOL on) { return Send(this, EM_AUTOURLDETECT, static_cast<WPARAM>(on)) == 0; }
long CRichEditCtrl::StreamIn(int format, EDITSTREAM& es) {
  return static_cast<long>(Send(this, EM_STREAMIN, static_cast<WPARAM>(format), reinterpret_cast<LPARAM>(&es)));
}
long CRichEditCtrl::StreamOut(int format, EDITSTREAM& es) {
  return static_cast<long>(Send(this, EM_STREAMOUT, static_cast<WPARAM>(format), reinterpret_cast<LPARAM>(&es)));
}
BOOL CRichEditCtrl::GetModify() const { return static_cast<BOOL>(Send(this, EM_GETMODIFY)); }
void CRichEditCtrl::SetModify(BOOL m) { Send(this, EM_SETMODIFY, static_cast<WPARAM>(m)); }
BOOL CRichEditCtrl::CanUndo() const { return static_cast<BOOL>(Send(this, EM_CANUNDO)); }
void CRichEditCtrl::EmptyUndoBuffer() { Send(this, EM_EMPTYUNDOBUFFER); }
void CRichEditCtrl::Undo() { Send(this, EM_UNDO); }
void CRichEditCtrl::Clear() { Send(this, WM_CLEAR); }
void CRichEditCtrl::Copy() { Send(this, WM_COPY); }
void CRichEditCtrl::Cut() { Send(this, WM_CUT); }
void CRichEditCtrl::Paste() { Send(this, WM_PASTE); }

// Ties the class name to a function that makes the matching C++ object on the heap. It runs during
// static initialisation, before main.
static QelControlRegistrar s_richReg(RICHEDIT_CLASSA, []() -> CWnd* { return new CRichEditCtrl; });
static QelControlRegistrar s_rich10Reg(RICHEDIT_CLASS10A, []() -> CWnd* { return new CRichEditCtrl; });
