// The drawing-text pool: entries never move or disappear, so an index stored in an output buffer
// stays valid for the engine's life.
#include "extlibs/vandel/textpool.h"

namespace vandel {

TextPool::TextPool() { texts_.emplace_back(); }

int TextPool::Intern(const std::string& text) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = index_.find(text);
  if (it != index_.end()) return it->second;
  int idx = static_cast<int>(texts_.size());
  texts_.push_back(text);
  index_.emplace(text, idx);
  return idx;
}

bool TextPool::Get(int index, std::string& out) const {
  std::lock_guard<std::mutex> lock(mu_);
  if (index < 1 || index >= static_cast<int>(texts_.size())) return false;
  out = texts_[index];
  return true;
}

}  // namespace vandel
