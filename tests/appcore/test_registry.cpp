// The registry store, the per-user data protection, remembered login values (with the older
// form converted), string values by path, and desktop shortcuts.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/settings/globalobjects.h"
#include "app/util/registry.h"
#include "appcore_fixture.h"
#include "platform/sys/files.h"
#include "platform/sys/registry.h"

namespace {

class RegistryTest : public AppCoreTest {
 protected:
  std::string Store() const { return UserPath("registry.dat"); }
  static DWORD QueryType(HKEY key, const char* name) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return 0;
    return type;
  }
};

TEST_F(RegistryTest, StoreKeepsKeysAndValuesAcrossReloads) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Qel\\Test", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  const char text[] = "值=with;odd]chars\r\n";
  EXPECT_EQ(RegSetValueExA(key, "Name=1", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
            ERROR_SUCCESS);
  DWORD n = 8888;
  EXPECT_EQ(RegSetValueExA(key, "", 0, REG_DWORD, reinterpret_cast<BYTE*>(&n), 4), ERROR_SUCCESS);
  RegCloseKey(key);

  // Another process's view: the store is read again from the file.
  QelSetRegistryFolder(g_UserDir);
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\QEL\\test", 0, KEY_READ, &key), ERROR_SUCCESS);
  char buf[64] = {};
  DWORD size = 4, type = 0;
  EXPECT_EQ(RegQueryValueExA(key, "name=1", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, sizeof text);
  size = sizeof buf;
  EXPECT_EQ(RegQueryValueExA(key, "Name=1", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_STREQ(buf, text);
  DWORD v = 0;
  size = 4;
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(v, 8888u);
  EXPECT_EQ(RegDeleteValueA(key, "NAME=1"), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(key, "Name=1", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);

  // Parents exist with their children; a key with children is not deleted.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Qel", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Qe", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Qel"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Qel\\Test"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Qel\\Test", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234)), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, NoStoreBeforeTheFolderIsKnown) {
  QelSetRegistryFolder(nullptr);
  HKEY key = nullptr;
  EXPECT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\X", 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(key, nullptr);
}

TEST_F(RegistryTest, ProtectedDataRoundTripAndTamperCheck) {
  const char secret[] = "s3cret";
  DATA_BLOB in{static_cast<DWORD>(std::strlen(secret)), reinterpret_cast<BYTE*>(const_cast<char*>(secret))};
  DATA_BLOB out{};
  ASSERT_TRUE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out.pbData), out.cbData).find(secret), std::string::npos);
  DATA_BLOB plain{};
  ASSERT_TRUE(CryptUnprotectData(&out, nullptr, nullptr, nullptr, nullptr, 0, &plain));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(plain.pbData), plain.cbData), secret);
  QelFreeDataBlob(&plain);
  out.pbData[out.cbData - 1] ^= 1;
  EXPECT_FALSE(CryptUnprotectData(&out, nullptr, nullptr, nullptr, nullptr, 0, &plain));
  QelFreeDataBlob(&out);

  // The key is the user's own and nobody else may read it.
  struct stat st {};
  ASSERT_EQ(stat((m_root + "home/.config/qelw/protect.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  EXPECT_EQ(st.st_uid, geteuid());
}

TEST_F(RegistryTest, RememberedValuesAreStoredProtected) {
  ASSERT_TRUE(RegSaveShifted("XGttoqmA1", "pass1234"));
  EXPECT_EQ(ReadFile(Store()).find("pass1234"), std::string::npos);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\RWNode", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  std::string name = std::string("XGttoqmA1") + static_cast<const char*>(g_strJcbName);
  EXPECT_EQ(QueryType(key, name.c_str()), REG_BINARY);
  RegCloseKey(key);
  char out[20] = "unchanged";
  ASSERT_TRUE(RegLoadShifted("XGttoqmA1", out));
  EXPECT_STREQ(out, "pass1234");

  // Missing values leave the text as it was; at most 19 characters come back.
  std::strcpy(out, "unchanged");
  EXPECT_FALSE(RegLoadShifted("Other", out));
  EXPECT_STREQ(out, "unchanged");
  ASSERT_TRUE(RegSaveShifted("Long", "abcdefghijklmnopqrstuvwxyz"));
  ASSERT_TRUE(RegLoadShifted("Long", out));
  EXPECT_STREQ(out, "abcdefghijklmnopqrs");
}

TEST_F(RegistryTest, OlderFormIsReadOnceAndRewrittenProtected) {
  std::string name = std::string("XGttoqmA1") + static_cast<const char*>(g_strJcbName);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\RWNode", 0, nullptr, 0,
                            KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  std::string shifted;
  for (char c : std::string("oldpw99")) shifted += static_cast<char>(c + 1);
  RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(shifted.c_str()),
                 static_cast<DWORD>(shifted.size() + 1));
  char out[20] = {};
  ASSERT_TRUE(RegLoadShifted("XGttoqmA1", out));
  EXPECT_STREQ(out, "oldpw99");
  EXPECT_EQ(QueryType(key, name.c_str()), REG_BINARY);
  EXPECT_EQ(ReadFile(Store()).find("oldpw99"), std::string::npos);
  std::memset(out, 0, sizeof out);
  ASSERT_TRUE(RegLoadShifted("XGttoqmA1", out));
  EXPECT_STREQ(out, "oldpw99");
  RegCloseKey(key);
}

TEST_F(RegistryTest, ReadRegStringByFullPath) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char path[] = "C:\\Prog\\";
  RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path);
  RegCloseKey(key);
  CString out("x");
  ReadRegString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor", "Path", out);
  EXPECT_STREQ(out, path);
  ReadRegString("HKEY_CURRENT_USER\\SOFTWARE\\Vendor", "Path", out);
  EXPECT_STREQ(out, "");
  out = "x";
  ReadRegString("HKLM\\SOFTWARE\\Vendor", "Path", out);
  EXPECT_STREQ(out, "");
}

TEST_F(RegistryTest, DesktopShortcutsAreDesktopEntries) {
  char desktop[MAX_PATH * 2];
  ASSERT_TRUE(GetDesktopFolder(desktop, sizeof desktop));
  EXPECT_EQ(QelOsPath(desktop), m_root + "home/Desktop/");

  std::string target = std::string(g_ProgramDir) + "sub dir\\QelW";
  std::string link = std::string(desktop) + "行情.lnk";
  ASSERT_EQ(CreateShortcut(target.c_str(), link.c_str()), 1);
  std::string osLink = m_root + "home/Desktop/" + reinterpret_cast<const char*>(u8"行情.desktop");
  std::string text = ReadFile(osLink);
  EXPECT_NE(text.find("[Desktop Entry]"), std::string::npos);
  EXPECT_NE(text.find("Exec=\"" + m_program + "sub dir/QelW\""), std::string::npos);
  EXPECT_NE(text.find("Path=" + m_program + "sub dir\n"), std::string::npos);
  EXPECT_NE(text.find(std::string("Name=") + reinterpret_cast<const char*>(u8"行情")), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(osLink.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);

  DeleteDesktopShortcut("行情");
  EXPECT_FALSE(Exists(osLink));
  // Names that are paths are refused.
  WriteFile(m_root + "home/keep.desktop", "x");
  DeleteDesktopShortcut("..\\keep");
  EXPECT_TRUE(Exists(m_root + "home/keep.desktop"));
  EXPECT_EQ(MakeDesktopShortcutToProgram("a\\b"), 0);
  EXPECT_EQ(MakeDesktopShortcutToProgram("QelW"), 1);
  EXPECT_TRUE(Exists(m_root + "home/Desktop/QelW.desktop"));
}

TEST_F(RegistryTest, DesktopFolderFollowsUserDirs) {
  WriteFile(m_root + "home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  char desktop[MAX_PATH * 2];
  ASSERT_TRUE(GetDesktopFolder(desktop, sizeof desktop));
  EXPECT_EQ(QelOsPath(desktop), m_root + "home/Schreibtisch/");
}

}  // namespace
