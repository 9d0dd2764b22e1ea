// The mail module's settings dialog as the alert page opens it: the fields stored on OK (the
// password only in its protected form), an empty password field keeping the stored one, Cancel
// writing nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "extlibs/vespin/vespinmail.h"
#include "platform/sys/module.h"

namespace fs = std::filesystem;

namespace {

using InitFn = BOOL (*)(const char*, const char*, int, const void*);
using SetFn = int (*)();

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MailDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string t = (fs::temp_directory_path() / "qelmaildlgXXXXXX").string();
    ASSERT_NE(mkdtemp(t.data()), nullptr);
    m_dir = t + "/";
    m_lib = LoadLibraryA(VESPIN_PATH);
    ASSERT_NE(nullptr, m_lib);
    auto init = reinterpret_cast<InitFn>(GetProcAddress(m_lib, "InitMail"));
    m_set = reinterpret_cast<SetFn>(GetProcAddress(m_lib, "SetMail"));
    ASSERT_TRUE(init && m_set);
    ASSERT_TRUE(init("", m_dir.c_str(), 0, nullptr));
  }
  void TearDown() override {
    if (m_lib) FreeLibrary(m_lib);
    fs::remove_all(m_dir);
  }
  // Runs the dialog; `fill` acts on it once it shows, then OK or Cancel is pressed.
  int Run(const std::function<void(QDialog*)>& fill, bool ok) {
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dlg) return;
      fill(dlg);
      auto* box = dlg->findChild<QDialogButtonBox*>();
      box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    return m_set();
  }
  // The line edits in their order: server, user, password, sender, recipients.
  static QLineEdit* Edit(QDialog* d, int i) { return d->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).value(i); }
  std::string m_dir;
  HMODULE m_lib = nullptr;
  SetFn m_set = nullptr;
};

}  // namespace

TEST_F(MailDialog, OkStoresTheFieldsWithTheProtectedPasswordAndCancelWritesNothing) {
  const int saved = Run(
      [](QDialog* d) {
        Edit(d, 0)->setText(" smtp.example.test ");
        d->findChild<QSpinBox*>()->setValue(465);
        d->findChild<QComboBox*>()->setCurrentIndex(1);
        Edit(d, 1)->setText("me");
        Edit(d, 2)->setText("s3cret-Pass");
        Edit(d, 3)->setText("radar@example.test");
        Edit(d, 4)->setText("me@example.test");
      },
      true);
  EXPECT_EQ(1, saved);
  MailSettings s = LoadMailSettings(m_dir);
  EXPECT_EQ("smtp.example.test", s.server);
  EXPECT_EQ(465, s.port);
  EXPECT_EQ(MailSecurity::Tls, s.security);
  EXPECT_EQ("me", s.user);
  EXPECT_EQ("s3cret-Pass", s.password);
  EXPECT_EQ("radar@example.test", s.from);
  EXPECT_EQ("me@example.test", s.to);
  const std::string file = ReadAll(m_dir + "mail.ini");
  EXPECT_EQ(std::string::npos, file.find("s3cret-Pass"));

  // Reopened: the stored fields shown, the password field empty; left empty it keeps the password.
  std::string shownServer, shownPassword;
  EXPECT_EQ(1, Run(
                   [&](QDialog* d) {
                     shownServer = Edit(d, 0)->text().toStdString();
                     shownPassword = Edit(d, 2)->text().toStdString();
                     Edit(d, 4)->setText("you@example.test");
                   },
                   true));
  EXPECT_EQ("smtp.example.test", shownServer);
  EXPECT_EQ("", shownPassword);
  s = LoadMailSettings(m_dir);
  EXPECT_EQ("s3cret-Pass", s.password);
  EXPECT_EQ("you@example.test", s.to);

  // Cancel: nothing written.
  const std::string before = ReadAll(m_dir + "mail.ini");
  EXPECT_EQ(0, Run([](QDialog* d) { Edit(d, 0)->setText("other.example.test"); }, false));
  EXPECT_EQ(before, ReadAll(m_dir + "mail.ini"));
}
