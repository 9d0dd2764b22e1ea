// The control layer's test answers: the modal-dialog and common-dialog hooks, the message-box hook,
// the record of what was shown, and the input helpers for answers.
#include "platform/ctl/ctltest.h"

#include <deque>

#include "platform/ctl/ctlimpl.h"
#include "platform/ctl/propsheet.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/wndtest.h"

namespace {

std::string Utf8(const std::string& big5) { return QelToUtf8(big5, kQelAnsiCodePage); }

// The text comes back in the window's own code page, unconverted, and is cut at 1023 bytes by the
// buffer. A failed or empty read gives an empty string.
std::string TextOf(HWND h) {
  char buf[1024];
  int n = GetWindowText(h, buf, sizeof buf);
  return std::string(buf, static_cast<size_t>(n > 0 ? n : 0));
}

}  // namespace

// Holds the queued answers and standing rules of one scope, plus the static functions installed as
// hooks. The hooks are plain function pointers with no context argument, so they find their scope
// through Active().
struct QelCtlTest::Scope::Impl {
  struct BoxRule {
    std::string part;
    int button;
    // Uses left: 0 is spent, a negative count never runs out. With 2 the rule answers two boxes
    // (2, 1, 0) and is then skipped.
    int times;
  };
  // Matches by id when id is nonzero, otherwise by the exact UTF-8 caption. A set answer function
  // takes precedence over button.
  struct DialogRule {
    UINT id = 0;
    std::string caption;
    int button = 0;
    DialogAnswer answer;
  };
  Scope* owner = nullptr;
  std::deque<int> nextBoxes;
  std::vector<BoxRule> boxRules;
  std::vector<DialogRule> dialogRules;
  // One queue serves file, folder, colour and font dialogs alike, and the kind is not checked when
  // an answer is taken. Queue answers in the order the dialogs will come up.
  std::deque<qelctl::CommonAnswer> common;
  qelctl::QelModalHook prevModal = nullptr;
  qelctl::QelCommonHook prevCommon = nullptr;

  // Returns a reference so that the constructor and destructor can assign the pointer. It is null
  // while no scope is active, and the hooks then fall back to their defaults.
  static Scope*& Active() {
    static Scope* s = nullptr;
    return s;
  }

  // The button Enter would choose. MB_YESNOCANCEL with MB_DEFBUTTON2 gives def 1, so IDNO; MB_OK
  // with MB_DEFBUTTON2 finds an empty slot and falls back to IDOK.
  static int DefaultButton(UINT type) {
    int buttons[3] = {IDOK, 0, 0};
    switch (type & MB_TYPEMASK) {
      case MB_OKCANCEL: buttons[0] = IDOK; buttons[1] = IDCANCEL; break;
      case MB_ABORTRETRYIGNORE: buttons[0] = IDABORT; buttons[1] = IDRETRY; buttons[2] = IDIGNORE; break;
      case MB_YESNOCANCEL: buttons[0] = IDYES; buttons[1] = IDNO; buttons[2] = IDCANCEL; break;
      case MB_YESNO: buttons[0] = IDYES; buttons[1] = IDNO; break;
      case MB_RETRYCANCEL: buttons[0] = IDRETRY; buttons[1] = IDCANCEL; break;
      default: break;
    }
    int def = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    return buttons[def] ? buttons[def] : buttons[0];
  }

  static int OnBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    Scope* s = Active();
    if (!s) return DefaultButton(type);
    Impl* in = s->m_impl;
    Shown rec;
    rec.kind = Kind::MessageBox;
    rec.text = Utf8(text ? text : "");
    rec.caption = Utf8(caption ? caption : "");
    rec.type = type;
    rec.result = DefaultButton(type);
    // A queued answer goes before any rule and leaves the rules' counts untouched. Among rules,
    // the first registered one that still has uses and whose part occurs in the text wins.
    if (!in->nextBoxes.empty()) {
      rec.result = in->nextBoxes.front();
      in->nextBoxes.pop_front();
      rec.answered = true;
    } else {
      for (BoxRule& r : in->boxRules) {
        if (r.times == 0 || rec.text.find(r.part) == std::string::npos) continue;
        rec.result = r.button;
        rec.answered = true;
        if (r.times > 0) --r.times;
        break;
      }
    }
    s->m_log.push_back(rec);
    return rec.result;
  }

  static bool OnModal(CWnd* dlg, HWND h) {
    Scope* s = Active();
    if (!s) return false;
    Impl* in = s->m_impl;
    // The hook is called before the dialog is shown. It has to be visible and focused first,
    // because Press ignores hidden buttons and Key and Type aim at the focus window.
    qelctl::ShowModal(h);
    Shown rec;
    rec.kind = dynamic_cast<CPropertySheet*>(dlg) ? Kind::PropertySheet : Kind::Dialog;
    rec.id = qelctl::DialogTemplateId(h);
    rec.caption = Utf8(TextOf(h));
    // Logged before the answer runs, so an outer dialog precedes those its answer opens. The entry
    // is reached by index from here on, since such nested dialogs append to the same log.
    size_t index = s->m_log.size();
    s->m_log.push_back(rec);
    const DialogRule* rule = nullptr;
    for (const DialogRule& r : in->dialogRules)
      if ((r.id && r.id == rec.id) || (!r.id && r.caption == rec.caption)) {
        rule = &r;
        break;
      }
    if (rule) {
      DialogRule copy = *rule;  // the answer may register further rules
      s->m_log[index].answered = true;
      if (copy.answer) copy.answer(dlg);
      else Press(dlg, copy.button);
    }
    // The answer may have destroyed the window or ended the dialog already. One still open is
    // cancelled so that the modal call can return; leftOpen is set only if a rule had answered it.
    if (IsWindow(h) && !qelctl::DialogEnded(h)) {
      s->m_log[index].leftOpen = rule != nullptr;
      EndDialog(h, IDCANCEL);
    }
    s->m_log[index].result = IsWindow(h) ? static_cast<int>(qelctl::DialogResult(h)) : IDCANCEL;
    return true;
  }

  static bool OnCommon(const qelctl::CommonRequest& req, qelctl::CommonAnswer* ans) {
    Scope* s = Active();
    if (!s) return false;
    Impl* in = s->m_impl;
    Shown rec;
    switch (req.kind) {
      case qelctl::kCommonFileOpen: rec.kind = Kind::FileOpen; break;
      case qelctl::kCommonFileSave: rec.kind = Kind::FileSave; break;
      case qelctl::kCommonFolder: rec.kind = Kind::Folder; break;
      case qelctl::kCommonColor: rec.kind = Kind::Color; break;
      case qelctl::kCommonFont: rec.kind = Kind::Font; break;
    }
    rec.caption = Utf8(req.title);
    rec.text = QelToUtf8(req.initial, CP_GB);
    *ans = qelctl::CommonAnswer();
    if (!in->common.empty()) {
      *ans = in->common.front();
      in->common.pop_front();
      rec.answered = true;
    }
    // With nothing queued the answer keeps its default ok of false, so the dialog counts as
    // cancelled and is logged as unanswered.
    rec.result = ans->ok ? IDOK : IDCANCEL;
    s->m_log.push_back(rec);
    return true;
  }
};

namespace QelCtlTest {

Scope::Scope() : m_impl(new Impl) {
  m_impl->owner = this;
  // Set before the hooks are installed, so that a hook finds its scope from the first call.
  Impl::Active() = this;
  m_impl->prevModal = qelctl::GetModalHook();
  m_impl->prevCommon = qelctl::GetCommonHook();
  qelctl::SetModalHook(&Impl::OnModal);
  qelctl::SetCommonHook(&Impl::OnCommon);
  QelSetMessageBoxHook(&Impl::OnBox);
}

Scope::~Scope() {
  // The hooks are detached before m_impl is deleted, as they read it through the active scope.
  QelSetMessageBoxHook(nullptr);
  qelctl::SetModalHook(m_impl->prevModal);
  qelctl::SetCommonHook(m_impl->prevCommon);
  if (Impl::Active() == this) Impl::Active() = nullptr;
  delete m_impl;
}

void Scope::AnswerBox(const char8_t* part, int button, int times) {
  m_impl->boxRules.push_back(Impl::BoxRule{reinterpret_cast<const char*>(part), button, times});
}

void Scope::AnswerNextBox(int button) { m_impl->nextBoxes.push_back(button); }

void Scope::AnswerDialog(UINT id, int button) {
  Impl::DialogRule r;
  r.id = id;
  r.button = button;
  m_impl->dialogRules.push_back(std::move(r));
}

void Scope::AnswerDialog(UINT id, DialogAnswer answer) {
  Impl::DialogRule r;
  r.id = id;
  r.answer = std::move(answer);
  m_impl->dialogRules.push_back(std::move(r));
}

void Scope::ForgetDialog(UINT id) {
  auto& rules = m_impl->dialogRules;
  // Caption rules carry id 0, so a nonzero id leaves them in place. An answer may call this on its
  // own rule, because OnModal runs a copy.
  for (auto it = rules.begin(); it != rules.end();) it = it->id == id ? rules.erase(it) : it + 1;
}

void Scope::AnswerDialogCaption(const char8_t* caption, int button) {
  Impl::DialogRule r;
  r.caption = reinterpret_cast<const char*>(caption);
  r.button = button;
  m_impl->dialogRules.push_back(std::move(r));
}

void Scope::AnswerDialogCaption(const char8_t* caption, DialogAnswer answer) {
  Impl::DialogRule r;
  r.caption = reinterpret_cast<const char*>(caption);
  r.answer = std::move(answer);
  m_impl->dialogRules.push_back(std::move(r));
}

void Scope::AnswerFiles(std::vector<std::string> paths) {
  qelctl::CommonAnswer a;
  // An empty list stands for the user cancelling.
  a.ok = !paths.empty();
  a.paths = std::move(paths);
  m_impl->common.push_back(std::move(a));
}

void Scope::AnswerFolder(std::string path) {
  qelctl::CommonAnswer a;
  a.ok = !path.empty();
  if (a.ok) a.paths.push_back(std::move(path));
  m_impl->common.push_back(std::move(a));
}

void Scope::AnswerColor(COLORREF color) {
  qelctl::CommonAnswer a;
  a.ok = true;
  a.color = color;
  m_impl->common.push_back(a);
}

void Scope::AnswerFont(const LOGFONTA& font) {
  qelctl::CommonAnswer a;
  a.ok = true;
  a.font = font;
  m_impl->common.push_back(a);
}

void Scope::CancelNextCommonDialog() { m_impl->common.push_back(qelctl::CommonAnswer()); }

int Scope::Count(Kind kind) const {
  int n = 0;
  for (const Shown& s : m_log) n += s.kind == kind ? 1 : 0;
  return n;
}

// Searches from the newest entry back and returns a pointer into the log itself, or null if that
// kind was never shown.
const Shown* Scope::Last(Kind kind) const {
  for (auto it = m_log.rbegin(); it != m_log.rend(); ++it)
    if (it->kind == kind) return &*it;
  return nullptr;
}

void Press(CWnd* dialog, int id) {
  HWND dlg = dialog ? dialog->GetSafeHwnd() : nullptr;
  if (!dlg) return;
  HWND b = GetDlgItem(dlg, id);
  if (b) {
    // A disabled or hidden button does nothing, as for a user, and the dialog stays open.
    if (IsWindowEnabled(b) && IsWindowVisible(b)) SendMessage(b, BM_CLICK, 0, 0);
    return;
  }
  // Without such a control the command goes straight to the dialog, so IDCANCEL works where there
  // is no Cancel button.
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void Key(CWnd* dialog, UINT vk, Qt::KeyboardModifiers mods) {
  HWND dlg = dialog ? dialog->GetSafeHwnd() : nullptr;
  if (!dlg) return;
  HWND f = GetFocus();
  // Keys go to the focus window only if it is the dialog or inside it; otherwise the dialog itself
  // gets them.
  QelTest::KeyPress(f && (f == dlg || IsChild(dlg, f)) ? f : dlg, vk, mods);
}

void Type(CWnd* dialog, const char* utf8) {
  HWND dlg = dialog ? dialog->GetSafeHwnd() : nullptr;
  if (!dlg || !utf8) return;
  HWND f = GetFocus();
  HWND target = f && (f == dlg || IsChild(dlg, f)) ? f : dlg;
  QString text = QString::fromUtf8(utf8);
  for (QChar c : text) {
    if (c.unicode() < 0x80) {
      char ch = static_cast<char>(c.unicode());
      UINT vk = 0;
      Qt::KeyboardModifiers m = Qt::NoModifier;
      // Letter keys use the upper-case code: 'a' becomes 'A' without Shift, and 'A' is the same
      // key with Shift.
      if (ch >= 'a' && ch <= 'z') vk = static_cast<UINT>(ch - 'a' + 'A');
      else if (ch >= 'A' && ch <= 'Z') vk = static_cast<UINT>(ch), m = Qt::ShiftModifier;
      else if (ch >= '0' && ch <= '9') vk = static_cast<UINT>(ch);
      else if (ch == ' ') vk = VK_SPACE;
      std::string one(1, ch);
      if (vk) QelTest::KeyPress(target, vk, m, one.c_str());
      else QelTest::InputMethodCommit(target, one.c_str());
    } else {
      QelTest::InputMethodCommit(target, QString(c).toUtf8().constData());
    }
  }
}

}  // namespace QelCtlTest
