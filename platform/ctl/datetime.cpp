// The date-time picker ("SysDateTimePick32") on a Qt date-time editor: styles (short and long
// date, time, spin fields or a dropping calendar, "no date" check box), custom formats, a range
// it keeps to, DTN_DATETIMECHANGE / DTN_DROPDOWN / DTN_CLOSEUP; and CDateTimeCtrl.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>

#include "platform/ctl/cmnimpl.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctlfactory.h"

namespace qelcmn {
namespace {

// Keeps a Qt editor, and by style a check box, laid over each picker window, and translates
// between them and window messages. WM_CREATE builds the widgets; after that DTM_ messages read
// and write them, while their signals go back to the parent as notifications. The message handlers
// and the signal handlers share a counter, raised around each change the program makes, so that a
// change is reported only while it is zero. CDateTimeCtrl holds no date or range itself: its
// methods turn their arguments into DTM_ messages that PickerProc answers.
struct Picker {
  QWidget* box = nullptr;
  QDateTimeEdit* edit = nullptr;
  QCheckBox* none = nullptr;
  // A limit counts only while its flag is set; DTM_SETRANGE changes flags and limits together.
  bool hasMin = false, hasMax = false;
  QDateTime min, max;
  int setting = 0;   // programmatic changes under way: no notification
};

Picker* S(HWND h) { return qelctl::StateOf<Picker>(h); }
DWORD Style(HWND h) { return qelctl::Style(h); }

// An impossible date or time, such as 30 February or hour 24, gives an invalid QDateTime, which
// the callers test for. The weekday field is ignored.
QDateTime FromSystem(const SYSTEMTIME& st) {
  QDate d(st.wYear, st.wMonth, st.wDay);
  QTime t(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
  return d.isValid() && t.isValid() ? QDateTime(d, t) : QDateTime();
}

SYSTEMTIME ToSystem(const QDateTime& dt) {
  SYSTEMTIME st{};
  QDate d = dt.date();
  QTime t = dt.time();
  st.wYear = static_cast<WORD>(d.year());
  st.wMonth = static_cast<WORD>(d.month());
  st.wDay = static_cast<WORD>(d.day());
  // Qt counts Monday 1 to Sunday 7, SYSTEMTIME Sunday 0 to Saturday 6: 7 % 7 makes Sunday 0 and
  // the other days stay as they are.
  st.wDayOfWeek = static_cast<WORD>(d.dayOfWeek() % 7);
  st.wHour = static_cast<WORD>(t.hour());
  st.wMinute = static_cast<WORD>(t.minute());
  st.wSecond = static_cast<WORD>(t.second());
  st.wMilliseconds = static_cast<WORD>(t.msec());
  return st;
}

// The platform's format letters as Qt's: "tt" (and "t") become the am/pm marker, "y" two digits;
// quoted texts stay texts.
QString QtFormat(const QString& f) {
  QString out;
  for (int i = 0; i < f.size();) {
    QChar c = f[i];
    if (c == '\'') {
      int j = f.indexOf('\'', i + 1);
      // A quote that is never closed takes the rest of the format as its text; j stays at or after
      // i, so the loop moves on.
      if (j < 0) j = f.size() - 1;
      out += f.mid(i, j - i + 1);
      i = j + 1;
      continue;
    }
    // A run of one letter is one field, so it is measured whole: "yyyy" is a single year, not
    // four.
    int n = 1;
    while (i + n < f.size() && f[i + n] == c) ++n;
    QString run(n, c);
    switch (c.unicode()) {
      case 't': out += "AP"; break;
      case 'y': out += n >= 3 ? QString("yyyy") : QString("yy"); break;
      case 'g': break;  // no era
      case 'd': case 'M': case 'h': case 'H': case 'm': case 's': out += run; break;
      default:
        // Letters that are no format letter here are quoted, since Qt would read some as fields
        // ("z" is milliseconds, "a" the am/pm marker). Chinese characters count as letters too:
        // "M月" becomes "M'月'".
        if (c.isLetter()) out += "'" + run + "'";
        else out += run;
        break;
    }
    i += n;
  }
  return out;
}

QString StyleFormat(DWORD style) {
  // DTS_TIMEFORMAT has more than one bit and shares one with DTS_UPDOWN, so the whole mask is
  // compared; a plain & would turn a date picker with spin fields into a time picker. The format
  // comes out as "AP hh:mm:ss", where AP makes Qt count the hours to 12.
  if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return QtFormat("tt hh:mm:ss");
  if (style & DTS_LONGDATEFORMAT) return QString::fromUtf8(u8"yyyy年M月d日");
  return QStringLiteral("yyyy/M/d");
}

void Notify(HWND h, bool valid, const QDateTime& dt) {
  NMDATETIMECHANGE nm{};
  nm.dwFlags = valid ? GDT_VALID : GDT_NONE;
  // With GDT_NONE the time stays zeroed, so the parent must look at dwFlags first.
  if (valid) nm.st = ToSystem(dt);
  SendNotify(h, &nm.nmhdr, DTN_DATETIMECHANGE);
}

// Without a check box there is always a date; with one, the tick decides.
bool Valid(const Picker* s) { return !s->none || s->none->isChecked(); }

void ApplyRange(Picker* s) {
  // The editor moves a value outside the new limits, which emits dateTimeChanged; the raised
  // counter keeps that from the parent. A missing limit falls back to a wide fixed one, so an
  // earlier limit doesn't linger.
  s->setting++;
  s->edit->setMinimumDateTime(s->hasMin ? s->min : QDateTime(QDate(1601, 1, 1), QTime(0, 0)));
  s->edit->setMaximumDateTime(s->hasMax ? s->max : QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
  s->setting--;
}

// Tells the parent when the calendar drops down and closes.
class CalendarWatch : public QObject {
public:
  CalendarWatch(HWND h, QObject* parent) : QObject(parent), m_h(h) {}

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide) {
      NMHDR nm{};
      // The popup can still be hidden while the window goes away, hence the check before sending.
      if (::IsWindow(m_h)) SendNotify(m_h, &nm, e->type() == QEvent::Show ? DTN_DROPDOWN : DTN_CLOSEUP);
    }
    return QObject::eventFilter(o, e);
  }

private:
  HWND m_h;
};

void Build(HWND h, Picker* s) {
  DWORD style = Style(h);
  s->box = new QWidget;
  auto* lay = new QHBoxLayout(s->box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(2);
  if (style & DTS_SHOWNONE) {
    s->none = new QCheckBox(s->box);
    s->none->setChecked(true);
    lay->addWidget(s->none);
  }
  s->edit = new QDateTimeEdit(s->box);
  s->edit->setLocale(QLocale(QLocale::Chinese, QLocale::Taiwan));
  s->edit->setFrame(false);
  bool time = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
  // Spin fields and the dropping calendar exclude each other, and a time has no calendar.
  s->edit->setCalendarPopup(!time && !(style & DTS_UPDOWN));
  s->edit->setDisplayFormat(StyleFormat(style));
  if (style & DTS_RIGHTALIGN) s->edit->setAlignment(Qt::AlignRight);
  ApplyRange(s);
  s->setting++;
  s->edit->setDateTime(QDateTime::currentDateTime());
  s->setting--;
  lay->addWidget(s->edit, 1);
  PlaceOverClient(h, s->box, false);
  FollowFocus(h, s->edit);
  if (s->none) FollowFocus(h, s->none);
  // The watcher is a child of the editor and goes with it.
  if (s->edit->calendarPopup() && s->edit->calendarWidget())
    s->edit->calendarWidget()->installEventFilter(new CalendarWatch(h, s->edit));
  QObject::connect(s->edit, &QDateTimeEdit::dateTimeChanged, s->edit, [h](const QDateTime& dt) {
    // The state is looked up by window each time instead of being captured, so a signal that finds
    // none does nothing.
    Picker* p = S(h);
    if (p && !p->setting) Notify(h, true, dt);
  });
  if (s->none) {
    QObject::connect(s->none, &QCheckBox::toggled, s->none, [h](bool on) {
      Picker* p = S(h);
      if (!p) return;
      // The editor follows the tick for the program's changes as well; only the notification
      // depends on the counter.
      p->edit->setEnabled(on);
      if (!p->setting) Notify(h, on, p->edit->dateTime());
    });
  }
}

LRESULT PickerProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  // The editor and the check box are children of the box, so deleting the box takes them along.
  Picker* s = qelctl::EnterControlProc<Picker>(h, msg, w, l, &answer, nullptr, [](HWND, Picker* p) { delete p->box; });
  if (!s) return answer;
  switch (msg) {
    case WM_CREATE:
      Build(h, s);
      // The widgets exist only now, so the font is sent once more to reach the editor through the
      // WM_SETFONT case.
      SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(qelctl::FontOf(h)), 0);
      return DefWindowProc(h, msg, w, l);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(h, &ps);
      RECT cl = qelctl::ClientRect(h);
      CDC::FromHandle(hdc)->FillSolidRect(&cl, qelctl::Sys(COLOR_WINDOW));
      EndPaint(h, &ps);
      return 0;
    }
    case WM_SETFONT:
      DefWindowProc(h, msg, w, l);
      // A null font means the control's default one. The editor is tested because the message can
      // come before Build has run.
      if (s->edit) s->edit->setFont(QtFont(reinterpret_cast<HFONT>(w) ? reinterpret_cast<HFONT>(w) : qelctl::FontOf(h)));
      return 0;
    case WM_ENABLE:
      if (s->box) s->box->setEnabled(w != 0);
      return 0;
    case WM_SETFOCUS:
      // With the tick off the editor is disabled and can't take the focus, so the check box gets
      // it.
      if (s->edit && Valid(s)) s->edit->setFocus(Qt::OtherFocusReason);
      else if (s->none) s->none->setFocus(Qt::OtherFocusReason);
      return 0;
    case WM_GETDLGCODE:
      // Asks the dialog to leave the arrow keys and characters to the picker instead of using them
      // to move between controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_GETTEXT: {
      if (!s->edit) return 0;
      std::string t = QelTo950(s->edit->text());
      return CopyText(t, reinterpret_cast<char*>(l), static_cast<int>(w));
    }
    case WM_GETTEXTLENGTH:
      // Counts code page 950 bytes, as WM_GETTEXT copies them: "2024年5月1日" has 9 characters but 12
      // bytes.
      return s->edit ? static_cast<LRESULT>(QelTo950(s->edit->text()).size()) : 0;
    case DTM_GETSYSTEMTIME: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(l);
      if (!st || !s->edit) return GDT_ERROR;
      // The caller's structure is left untouched when there is no date.
      if (!Valid(s)) return GDT_NONE;
      *st = ToSystem(s->edit->dateTime());
      return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME: {
      if (!s->edit) return FALSE;
      if (w == GDT_NONE) {
        // "No date" can be set only on a picker that has the check box.
        if (!s->none) return FALSE;
        s->setting++;
        s->none->setChecked(false);
        s->setting--;
        return TRUE;
      }
      auto* st = reinterpret_cast<const SYSTEMTIME*>(l);
      QDateTime dt = st ? FromSystem(*st) : QDateTime();
      if (!dt.isValid()) return FALSE;
      // A date outside the range is refused and the old one stays; handed to the editor, it would
      // be moved to the nearest limit without a word.
      if ((s->hasMin && dt < s->min) || (s->hasMax && dt > s->max)) return FALSE;
      s->setting++;
      s->edit->setDateTime(dt);
      // Setting a date also ticks the box, and the toggled handler then enables the editor again.
      if (s->none) s->none->setChecked(true);
      s->setting--;
      return TRUE;
    }
    case DTM_GETRANGE: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(l);
      DWORD flags = (s->hasMin ? GDTR_MIN : 0) | (s->hasMax ? GDTR_MAX : 0);
      // The pointer may be null when only the flags are wanted; otherwise it must have room for
      // two entries.
      if (st) {
        st[0] = s->hasMin ? ToSystem(s->min) : SYSTEMTIME{};
        st[1] = s->hasMax ? ToSystem(s->max) : SYSTEMTIME{};
      }
      return flags;
    }
    case DTM_SETRANGE: {
      auto* st = reinterpret_cast<const SYSTEMTIME*>(l);
      QDateTime lo = (w & GDTR_MIN) && st ? FromSystem(st[0]) : QDateTime();
      QDateTime hi = (w & GDTR_MAX) && st ? FromSystem(st[1]) : QDateTime();
      // Both limits are checked before anything is stored, so a refused call leaves the old range
      // whole. A limit whose flag is missing from w is removed, and w = 0 removes both.
      if (((w & GDTR_MIN) && !lo.isValid()) || ((w & GDTR_MAX) && !hi.isValid())) return FALSE;
      if (lo.isValid() && hi.isValid() && lo > hi) return FALSE;
      s->hasMin = lo.isValid();
      s->hasMax = hi.isValid();
      s->min = lo;
      s->max = hi;
      if (s->edit) ApplyRange(s);  // the editor moves a value outside into the range
      return TRUE;
    }
    case DTM_SETFORMATA:
      if (!s->edit) return FALSE;
      s->setting++;
      // A null format goes back to the one of the style, which is already in Qt's letters and
      // skips QtFormat.
      s->edit->setDisplayFormat(l ? QtFormat(QelFrom950(reinterpret_cast<LPCSTR>(l))) : StyleFormat(Style(h)));
      s->setting--;
      return TRUE;
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

void RegisterDateTimeClass() { qelctl::RegisterControlClass(DATETIMEPICK_CLASSA, &PickerProc, 0); }

}  // namespace qelcmn

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CQelControl)

CDateTimeCtrl::CDateTimeCtrl() { qelcmn::EnsureCommonClasses(); }

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  qelcmn::EnsureCommonClasses();
  return CWnd::Create(DATETIMEPICK_CLASSA, nullptr, style, rc, parent, id);
}

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* st) const {
  return static_cast<DWORD>(::SendMessage(m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(st)));
}
DWORD CDateTimeCtrl::GetTime(CTime& t) const {
  SYSTEMTIME st{};
  DWORD r = GetTime(&st);
  // Without a date the caller's CTime keeps its old value, so the result must be checked.
  if (r == GDT_VALID) t = CTime(st);
  return r;
}
BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* st) {
  // A null pointer asks for "no date", which fails on a picker without the check box.
  return static_cast<BOOL>(::SendMessage(m_hWnd, DTM_SETSYSTEMTIME, st ? GDT_VALID : GDT_NONE, reinterpret_cast<LPARAM>(st)));
}
BOOL CDateTimeCtrl::SetTime(const CTime* t) {
  // The cast picks the SYSTEMTIME overload; a bare nullptr would fit both.
  if (!t) return SetTime(static_cast<const SYSTEMTIME*>(nullptr));
  SYSTEMTIME st{};
  if (!t->GetAsSystemTime(st)) return FALSE;
  return SetTime(&st);
}
DWORD CDateTimeCtrl::GetRange(SYSTEMTIME* lo, SYSTEMTIME* hi) const {
  SYSTEMTIME st[2] = {};
  // The message fills both entries, so a local pair receives them even if the caller wants just
  // one.
  DWORD r = static_cast<DWORD>(::SendMessage(m_hWnd, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(st)));
  if (lo) *lo = st[0];
  if (hi) *hi = st[1];
  return r;
}
DWORD CDateTimeCtrl::GetRange(CTime* lo, CTime* hi) const {
  SYSTEMTIME st[2] = {};
  DWORD r = GetRange(&st[0], &st[1]);
  // A limit that isn't set leaves the caller's CTime alone, whereas the SYSTEMTIME overload writes
  // zeros.
  if (lo && (r & GDTR_MIN)) *lo = CTime(st[0]);
  if (hi && (r & GDTR_MAX)) *hi = CTime(st[1]);
  return r;
}
BOOL CDateTimeCtrl::SetRange(const SYSTEMTIME* lo, const SYSTEMTIME* hi) {
  SYSTEMTIME st[2] = {};
  // Only the ends given get a flag, so a null end is removed, not kept: SetRange(&a, nullptr)
  // leaves a lower limit alone.
  WPARAM flags = 0;
  if (lo) {
    st[0] = *lo;
    flags |= GDTR_MIN;
  }
  if (hi) {
    st[1] = *hi;
    flags |= GDTR_MAX;
  }
  return static_cast<BOOL>(::SendMessage(m_hWnd, DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(st)));
}
BOOL CDateTimeCtrl::SetRange(const CTime* lo, const CTime* hi) {
  SYSTEMTIME a{}, b{};
  // A time that can't be converted stops here, before the message, so the range stays as it was.
  if (lo && !lo->GetAsSystemTime(a)) return FALSE;
  if (hi && !hi->GetAsSystemTime(b)) return FALSE;
  return SetRange(lo ? &a : nullptr, hi ? &b : nullptr);
}
BOOL CDateTimeCtrl::SetFormat(LPCSTR format) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(format)));
}

static QelControlRegistrar s_dateTimeReg(DATETIMEPICK_CLASSA, []() -> CWnd* { return new CDateTimeCtrl; });
