// Test fixture of the application-core tests: a fresh program folder with its user folder, the
// protection key and desktop under a temporary home, and message boxes answered and recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

class AppCoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A file of the program (or user) folder, by its name with "\" separators, as an OS path.
  std::string ProgramPath(const std::string& name) const;
  std::string UserPath(const std::string& name) const;
  // Writes `text` to the OS path, creating the parent folders.
  static void WriteFile(const std::string& osPath, const std::string& text);
  static std::string ReadFile(const std::string& osPath);
  static bool Exists(const std::string& osPath);
  // Writes a protected INI file with the pass phrase.
  static void WriteProtected(const std::string& osPath, const std::string& pass,
                             const std::string& text);
  // Message boxes shown so far (texts in the display code page) and their count.
  const std::vector<std::string>& Boxes() const { return m_boxes; }
  // The display form of a GB text, to compare with the texts of the boxes.
  static std::string Trad(const char* gb);

  std::string m_root;      // OS path of the temporary root, with "/"
  std::string m_program;   // OS path of the program folder, with "/"
  std::vector<std::string> m_boxes;
};
