// The texts of drawing outputs (DRAWTEXT, DRAWBMP, ...): interned once at compile time, read back
// by position through GetCharFromPos from any thread.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace vandel {

class TextPool {
 public:
  TextPool();
  // The text's index (>= 1; entry 0 is the empty text, so a zeroed value names nothing).
  int Intern(const std::string& text);
  bool Get(int index, std::string& out) const;

 private:
  mutable std::mutex mu_;
  std::vector<std::string> texts_;
  std::unordered_map<std::string, int> index_;
};

}  // namespace vandel
