// The mail module's entries: InitMail keeps the user folder, SetMail runs the settings dialog,
// SendMail sends one hit mail with the stored settings (nonzero when the server took it).
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include <string>

#include "extlibs/vespin/vespinmail.h"
#include "platform/sys/module.h"
#include "platform/win/wintypes.h"

namespace {

std::string g_userDir;

QString Text(const char8_t* s) { return QString::fromUtf8(reinterpret_cast<const char*>(s)); }

}  // namespace

QEL_EXPORT BOOL InitMail(const char*, const char* userDir, int, const void*) {
  g_userDir = userDir ? userDir : "";
  if (!g_userDir.empty() && g_userDir.back() != '\\' && g_userDir.back() != '/') g_userDir += '\\';
  return TRUE;
}

QEL_EXPORT void ExitMail() { g_userDir.clear(); }

// The settings dialog; an empty password field keeps the stored password.
QEL_EXPORT int SetMail() {
  MailSettings s = LoadMailSettings(g_userDir);
  QDialog dlg;
  dlg.setWindowTitle(Text(u8"郵件設置"));
  auto* form = new QFormLayout(&dlg);
  auto* server = new QLineEdit(QString::fromStdString(s.server));
  auto* port = new QSpinBox;
  port->setRange(1, 65535);
  port->setValue(s.port);
  auto* security = new QComboBox;
  security->addItems({QStringLiteral("STARTTLS"), QStringLiteral("SSL/TLS"), Text(u8"無加密(僅本機)")});
  security->setCurrentIndex(static_cast<int>(s.security));
  auto* user = new QLineEdit(QString::fromStdString(s.user));
  auto* password = new QLineEdit;
  password->setEchoMode(QLineEdit::Password);
  if (!s.password.empty()) password->setPlaceholderText(Text(u8"(不變)"));
  auto* from = new QLineEdit(QString::fromStdString(s.from));
  auto* to = new QLineEdit(QString::fromStdString(s.to));
  form->addRow(Text(u8"發送服務器:"), server);
  form->addRow(Text(u8"端口:"), port);
  form->addRow(Text(u8"加密:"), security);
  form->addRow(Text(u8"用戶名:"), user);
  form->addRow(Text(u8"密碼:"), password);
  form->addRow(Text(u8"發件人:"), from);
  form->addRow(Text(u8"收件人:"), to);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  if (dlg.exec() != QDialog::Accepted) return 0;
  s.server = server->text().trimmed().toStdString();
  s.port = port->value();
  s.security = static_cast<MailSecurity>(security->currentIndex());
  s.user = user->text().trimmed().toStdString();
  if (!password->text().isEmpty()) s.password = password->text().toStdString();
  s.from = from->text().trimmed().toStdString();
  s.to = to->text().trimmed().toStdString();
  return SaveMailSettings(g_userDir, s) ? 1 : 0;
}

QEL_EXPORT int SendMail(const char* subject, const char* body) {
  const MailSettings s = LoadMailSettings(g_userDir);
  return SendMailMessage(s, subject ? subject : "", body ? body : "").empty() ? 1 : 0;
}
