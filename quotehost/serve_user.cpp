// The quote host's user-rights verification (function 4070): the logged-in user's rights
// letters from the user store, or the configured letters of anonymous logins; and the personal
// data files of the store's users (4072-4074), at most 20 of 1 MiB each a user.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <cstring>

#include "comm/wire/wirebuf.h"
#include "comm/wire/wirecodes.h"
#include "comm/wire/wireuser.h"
#include "quotehost/hostservices.h"
#include "quotehost/hostsession.h"
#include "quotehost/userstore.h"

namespace {

WORD ServeUserRights(const HostRequest& req, std::vector<BYTE>* answer) {
  wire::UserRightsRequest q;
  if (wire::DecodeUserRightsRequest(req.body, req.len, &q) != wire::Fault::None)
    return wire::kErrBadRequest;
  wire::UserRightsAnswer a;
  const HostUser* u = req.config.users ? req.config.users->Find(req.user.c_str()) : nullptr;
  if (u) {
    a.result = 1;
    std::snprintf(a.rights, sizeof a.rights, "%s", u->rights.c_str());
    std::snprintf(a.message, sizeof a.message, "%s", "验证成功");
  } else if (!req.config.users && req.config.openLogins) {
    a.result = 1;
    std::snprintf(a.rights, sizeof a.rights, "%s", req.config.openRights.c_str());
    std::snprintf(a.message, sizeof a.message, "%s", "验证成功");
  } else {
    std::snprintf(a.message, sizeof a.message, "%s", "用户未注册");
  }
  if (!wire::ValidRightsLetters(a.rights)) a.rights[0] = 0;
  wire::EncodeUserRightsAnswer(a, answer);
  return 0;
}

// ---- Personal data files: <userFilesDir>/<hex of the user name>/<file, '\' as '#'>, its
// display name beside it in "<stored>.label", a piece in "<stored>.part" until it is whole.

namespace fs = std::filesystem;

// The user's folder; empty without the folder setting or for a user not in the store (only a
// verified user keeps files).
fs::path UserFolder(const HostRequest& req) {
  if (req.config.userFilesDir.empty() || !req.config.users || req.user.empty() ||
      !req.config.users->Find(req.user.c_str()))
    return fs::path();
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : req.user) {
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  return fs::path(req.config.userFilesDir) / hex;
}

std::string StoredName(const char* file) {
  std::string s = file;
  std::replace(s.begin(), s.end(), '\\', '#');
  return s;
}

std::string FileName(const std::string& stored) {
  std::string s = stored;
  std::replace(s.begin(), s.end(), '#', '\\');
  return s;
}

bool Ends(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

WORD ServeUserFileList(const HostRequest& req, std::vector<BYTE>* answer) {
  const fs::path folder = UserFolder(req);
  if (folder.empty()) return wire::kErrNotServed;
  std::vector<wire::UserFileEntry> files;
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string n = e.path().filename().string();
    if (!e.is_regular_file(ec) || Ends(n, ".label") || Ends(n, ".part")) continue;
    if (!wire::ValidUserFileName(FileName(n).c_str())) continue;
    names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    if (files.size() >= wire::kMaxUserFiles) break;
    wire::UserFileEntry f;
    const auto size = fs::file_size(folder / n, ec);
    if (ec || size > wire::kMaxUserFileSize) continue;
    f.size = (DWORD)size;
    std::snprintf(f.file, sizeof f.file, "%s", FileName(n).c_str());
    std::ifstream label(folder / (n + ".label"), std::ios::binary);
    std::string text;
    std::getline(label, text);
    std::snprintf(f.label, sizeof f.label, "%s", text.c_str());
    files.push_back(f);
  }
  wire::EncodeUserFileList(files, answer);
  return 0;
}

// A piece at the end of the file being put; the last one makes it whole. The answer: the bytes
// of the file put so far (u32).
WORD ServeUserFilePut(const HostRequest& req, std::vector<BYTE>* answer) {
  const fs::path folder = UserFolder(req);
  if (folder.empty()) return wire::kErrNotServed;
  wire::UserFilePut q;
  if (wire::DecodeUserFilePut(req.body, req.len, &q) != wire::Fault::None || !wire::ValidUserFileName(q.file) ||
      q.total == 0)
    return wire::kErrBadRequest;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string stored = StoredName(q.file);
  const fs::path part = folder / (stored + ".part");
  if (q.offset == 0) {
    // A new file of the user beyond the twenty it may keep is refused.
    size_t kept = 0;
    bool exists = fs::exists(folder / stored, ec);
    for (const auto& e : fs::directory_iterator(folder, ec)) {
      const std::string n = e.path().filename().string();
      if (!Ends(n, ".label") && !Ends(n, ".part")) ++kept;
    }
    if (!exists && kept >= wire::kMaxUserFiles) return wire::kErrBadRequest;
    fs::remove(part, ec);
  } else if (fs::file_size(part, ec) != q.offset || ec) {
    return wire::kErrBadRequest;
  }
  {
    std::ofstream f(part, std::ios::binary | std::ios::app);
    f.write(reinterpret_cast<const char*>(q.data.data()), (std::streamsize)q.data.size());
    if (!f) return wire::kErrBadRequest;
  }
  const DWORD have = q.offset + (DWORD)q.data.size();
  if (have == q.total) {
    fs::rename(part, folder / stored, ec);
    if (ec) return wire::kErrBadRequest;
    std::ofstream(folder / (stored + ".label"), std::ios::binary | std::ios::trunc) << q.label;
  }
  wire::Writer(answer).U32(have);
  return 0;
}

WORD ServeUserFileGet(const HostRequest& req, std::vector<BYTE>* answer) {
  const fs::path folder = UserFolder(req);
  if (folder.empty()) return wire::kErrNotServed;
  wire::UserFileGet q;
  if (wire::DecodeUserFileGet(req.body, req.len, &q) != wire::Fault::None || !wire::ValidUserFileName(q.file))
    return wire::kErrBadRequest;
  std::error_code ec;
  const fs::path path = folder / StoredName(q.file);
  const auto size = fs::file_size(path, ec);
  if (ec || size > wire::kMaxUserFileSize || q.offset > size) return wire::kErrBadRequest;
  wire::UserFilePiece a;
  a.total = (DWORD)size;
  a.data.resize(std::min<size_t>(wire::kUserFilePiece, size - q.offset));
  std::ifstream f(path, std::ios::binary);
  f.seekg(q.offset);
  f.read(reinterpret_cast<char*>(a.data.data()), (std::streamsize)a.data.size());
  if (!f) return wire::kErrBadRequest;
  wire::EncodeUserFilePiece(a, answer);
  return 0;
}

}  // namespace

const HostService kUserServices[] = {
    {wire::kFuncUserRights, true, false, &ServeUserRights},
    {wire::kFuncUserFileList, true, false, &ServeUserFileList},
    {wire::kFuncUserFilePut, true, false, &ServeUserFilePut},
    {wire::kFuncUserFileGet, true, false, &ServeUserFileGet},
    {0, false, false, nullptr},
};
