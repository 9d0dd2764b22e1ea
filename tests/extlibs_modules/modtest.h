// Helpers of the module tests: temporary folders, the program folder's modules opened with
// dlopen, and entries looked up by name.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace modtest {

// A fresh folder removed at the end of the scope.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qelmodXXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    if (made != nullptr) m_path = std::filesystem::canonical(made);
  }
  ~TempDir() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  const std::filesystem::path& path() const { return m_path; }
  std::string str() const { return m_path.string() + "/"; }

 private:
  std::filesystem::path m_path;
};

inline std::string ProgramFile(const char* name) {
  return std::string(QEL_PROGRAM_DIR) + "/" + name;
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// dlopen of a module file, closed at the end of the scope.
class Module {
 public:
  explicit Module(const std::string& path)
      : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~Module() {
    if (m_handle != nullptr) dlclose(m_handle);
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  bool loaded() const { return m_handle != nullptr; }
  template <typename Fn>
  Fn Get(const char* name) const {
    return m_handle == nullptr ? nullptr : reinterpret_cast<Fn>(dlsym(m_handle, name));
  }

 private:
  void* m_handle;
};

}  // namespace modtest
