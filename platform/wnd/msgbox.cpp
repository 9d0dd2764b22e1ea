// MessageBoxA on QMessageBox.
#include "platform/wnd/msgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include <mutex>

#include "platform/sys/codepage.h"
#include "platform/wnd/wndimpl.h"

namespace {
std::mutex g_hookLock;
QelMessageBoxHook g_hook;

QString Text(LPCSTR s) {
  std::u16string w = QelToUtf16(s ? s : "", kQelAnsiCodePage);
  return QString::fromUtf16(w.data(), static_cast<qsizetype>(w.size()));
}

// The buttons' texts of the system's own boxes in the program's language (traditional Chinese).
QString ButtonText(int id) {
  const char8_t* t = u8"";
  switch (id) {
    case IDOK: t = u8"確定"; break;
    case IDCANCEL: t = u8"取消"; break;
    case IDYES: t = u8"是(&Y)"; break;
    case IDNO: t = u8"否(&N)"; break;
    case IDABORT: t = u8"中止(&A)"; break;
    case IDRETRY: t = u8"重試(&R)"; break;
    case IDIGNORE: t = u8"略過(&I)"; break;
    default: break;
  }
  return QString::fromUtf8(reinterpret_cast<const char*>(t));
}
}  // namespace

void QelSetMessageBoxHook(QelMessageBoxHook hook) {
  std::lock_guard<std::mutex> lock(g_hookLock);
  g_hook = std::move(hook);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  QelMessageBoxHook hook;
  {
    std::lock_guard<std::mutex> lock(g_hookLock);
    hook = g_hook;
  }
  if (hook) return hook(owner, text, caption ? caption : "Error", type);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;

  // Over its owner's top-level window, which it keeps from input while it is up.
  QWidget* parent = nullptr;
  if (owner) {
    HWND top = GetAncestor(owner, GA_ROOT);
    if (qelwnd::WndState* st = qelwnd::LookupUi(top)) parent = st->widget;
  }
  QMessageBox box(parent);
  if (type & (MB_TOPMOST | MB_SYSTEMMODAL)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box.setWindowTitle(Text(caption ? caption : "Error"));
  box.setText(Text(text));
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Choice { QMessageBox::StandardButton button; int id; };
  std::vector<Choice> choices;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
      choices = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
      break;
    case MB_YESNOCANCEL:
      choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
      break;
    case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: choices = {{QMessageBox::Ok, IDOK}}; break;
  }
  QMessageBox::StandardButtons buttons;
  for (const auto& c : choices) buttons |= c.button;
  box.setStandardButtons(buttons);
  for (const auto& c : choices)
    if (QAbstractButton* b = box.button(c.button)) b->setText(ButtonText(c.id));
  size_t def = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
  if (def < choices.size()) box.setDefaultButton(choices[def].button);
  int r = 0;
  if (parent) {
    r = box.exec();
  } else {
    // A box without an owner keeps only its caller waiting, as the system's own does: the other
    // windows keep their input, so a box that ends up behind them cannot lock the program.
    box.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    box.raise();
    box.activateWindow();
    loop.exec(QEventLoop::DialogExec);
    r = box.result();
  }
  for (const auto& c : choices)
    if (c.button == r) return c.id;
  // Closed by the window's close box: Cancel where there is one, else the only button.
  for (const auto& c : choices)
    if (c.id == IDCANCEL) return IDCANCEL;
  return choices.size() == 1 ? choices[0].id : 0;
}
