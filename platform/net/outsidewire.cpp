// The frames of the local link to a program's main window, the user's socket folder and a client.
#include "platform/net/outsidewire.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

// Works byte by byte, so neither the alignment of p nor the byte order of the machine matters. The
// bytes 2C 01 read as a uint16_t give 0x012C, 300.
template <typename T>
T ReadLe(const uint8_t* p) {
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<T>(v | (static_cast<T>(p[i]) << (8 * i)));
  return v;
}

template <typename T>
void WriteLe(std::vector<uint8_t>& out, T v) {
  using U = std::make_unsigned_t<T>;
  // The shifts are done on the unsigned value, so a negative number goes out as its two's
  // complement bytes: an int64_t of -1 becomes eight FF bytes.
  const U u = static_cast<U>(v);
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// An empty name counts as not plain, so callers that allow an absent name must test the length
// first.
bool NameIsPlain(const uint8_t* p, size_t n) {
  if (n == 0 || n > kOutsideMaxName) return false;
  for (size_t i = 0; i < n; ++i)
    if (p[i] < 0x20 || p[i] == 0x7F) return false;   // blanks and GB bytes of a folder name pass
  return true;
}

// Shared by the decoder and the encoder, so both hold to the same kinds, flags and lengths. A
// message carries a name and no block; a block frame carries no name and may be empty.
bool ShapeIsValid(uint16_t kind, uint16_t flags, size_t nameLen, size_t dataLen) {
  if ((flags & ~kOutsideAskerFlag) != 0) return false;
  switch (kind) {
    case kOutsideMessage:
    case kOutsideReply:
      return nameLen > 0 && nameLen <= kOutsideMaxName && dataLen == 0;
    case kOutsideCopyData:
    case kOutsideReplyData:
      return nameLen == 0 && dataLen <= kOutsideMaxBlock;
    default:
      return false;
  }
}

}  // namespace

// *used is 0 unless a whole frame was read, and *frame is written only then. Either pointer may be
// null.
OutsideDecode DecodeOutsideFrame(const uint8_t* bytes, size_t length, OutsideFrame* frame, size_t* used) {
  if (used) *used = 0;
  if (length < kOutsideHeaderSize) {
    // A wrong magic is known as soon as its bytes are there.
    for (size_t i = 0; i < length && i < 4; ++i)
      if (bytes[i] != static_cast<uint8_t>(kOutsideMagic >> (8 * i))) return OutsideDecode::kBad;
    return OutsideDecode::kNeedMore;
  }
  if (ReadLe<uint32_t>(bytes) != kOutsideMagic) return OutsideDecode::kBad;
  const uint16_t kind = ReadLe<uint16_t>(bytes + 4), flags = ReadLe<uint16_t>(bytes + 6);
  const size_t nameLen = ReadLe<uint16_t>(bytes + 24), dataLen = ReadLe<uint32_t>(bytes + 28);
  if (ReadLe<uint16_t>(bytes + 26) != 0 || !ShapeIsValid(kind, flags, nameLen, dataLen)) return OutsideDecode::kBad;
  // The lengths have passed ShapeIsValid by now, so a frame is at most 32 + 4096 = 4128 bytes and
  // a peer cannot make the reader wait for more.
  const size_t total = kOutsideHeaderSize + nameLen + dataLen;
  if (length < kOutsideHeaderSize + nameLen) {
    // Checks the part of the name that has arrived, so a control character among the first 3 of 10
    // bytes fails at once instead of after the rest. The length test is needed because NameIsPlain
    // also refuses zero bytes.
    if (!NameIsPlain(bytes + kOutsideHeaderSize, length - kOutsideHeaderSize) && length > kOutsideHeaderSize)
      return OutsideDecode::kBad;
    return OutsideDecode::kNeedMore;
  }
  if (nameLen && !NameIsPlain(bytes + kOutsideHeaderSize, nameLen)) return OutsideDecode::kBad;
  if (length < total) return OutsideDecode::kNeedMore;
  if (frame) {
    frame->kind = static_cast<OutsideKind>(kind);
    frame->flags = flags;
    frame->wparam = ReadLe<int64_t>(bytes + 8);
    frame->lparam = ReadLe<int64_t>(bytes + 16);
    frame->name.assign(reinterpret_cast<const char*>(bytes + kOutsideHeaderSize), nameLen);
    frame->data.assign(bytes + kOutsideHeaderSize + nameLen, bytes + total);
  }
  if (used) *used = total;
  return OutsideDecode::kFrame;
}

std::vector<uint8_t> EncodeOutsideFrame(const OutsideFrame& f) {
  std::vector<uint8_t> out;
  if (!ShapeIsValid(f.kind, f.flags, f.name.size(), f.data.size())) return out;
  if (!f.name.empty() && !NameIsPlain(reinterpret_cast<const uint8_t*>(f.name.data()), f.name.size())) return out;
  out.reserve(kOutsideHeaderSize + f.name.size() + f.data.size());
  // The order and widths of these writes must match the offsets the decoder reads: kind at 4,
  // flags at 6, wparam at 8, lparam at 16, name length at 24, a zero at 26, block length at 28.
  WriteLe<uint32_t>(out, kOutsideMagic);
  WriteLe<uint16_t>(out, f.kind);
  WriteLe<uint16_t>(out, f.flags);
  WriteLe<int64_t>(out, f.wparam);
  WriteLe<int64_t>(out, f.lparam);
  WriteLe<uint16_t>(out, static_cast<uint16_t>(f.name.size()));
  WriteLe<uint16_t>(out, 0);
  WriteLe<uint32_t>(out, static_cast<uint32_t>(f.data.size()));
  out.insert(out.end(), f.name.begin(), f.name.end());
  out.insert(out.end(), f.data.begin(), f.data.end());
  return out;
}

std::string OutsideLinkFolder() {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  // The variable counts only if it is an absolute path to an existing folder; otherwise the name
  // under /tmp is kept apart by user number.
  if (run && *run == '/' && stat(run, &st) == 0 && S_ISDIR(st.st_mode)) return std::string(run) + "/qelw";
  return "/tmp/qelw-" + std::to_string(static_cast<unsigned long>(getuid()));
}

bool EnsurePrivateFolder(const std::string& folder, std::string* why) {
  auto fail = [why](const char* text) {
    if (why) *why = text;
    return false;
  };
  if (folder.empty()) return fail("no folder");
  // A folder that already exists is no failure here; the checks below decide whether it will do.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fail("the folder cannot be made");
  struct stat st;
  // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test.
  if (lstat(folder.c_str(), &st) != 0) return fail("the folder cannot be read");
  if (!S_ISDIR(st.st_mode)) return fail("not a folder (or a link)");
  if (st.st_uid != getuid()) return fail("the folder belongs to another user");
  // A mode of 0755 leaves 055 after the mask and is tightened; 0700 leaves 0 and chmod is skipped.
  if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return fail("the folder is open to others");
  return true;
}

std::string OutsideSocketPath(const std::string& folder) { return folder + "/frame.sock"; }

// ---- COutsideClient
COutsideClient::~COutsideClient() { Close(); }

bool COutsideClient::Connect(const std::string& path) {
  Close();
  const std::string p = path.empty() ? OutsideSocketPath(OutsideLinkFolder()) : path;
  sockaddr_un addr{};
  // A length equal to the array is refused too, because the copy below includes the terminating
  // zero.
  if (p.size() >= sizeof addr.sun_path) return false;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return false;
  }
  m_fd = fd;
  // Bytes left from an earlier link must not be read as the start of this one.
  m_in.clear();
  return true;
}

// May be called repeatedly. Received bytes stay in m_in, so whole replies already there can still
// be read.
void COutsideClient::Close() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

bool COutsideClient::SendFrame(const OutsideFrame& frame) {
  if (m_fd < 0) return false;
  const std::vector<uint8_t> bytes = EncodeOutsideFrame(frame);
  // An invalid frame is refused before anything is sent, and the link stays open.
  if (bytes.empty()) return false;
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed peer show up as
    // an error instead of a SIGPIPE that could end the program.
    const ssize_t n = send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Part of a frame may have gone out, so the stream cannot be continued.
      Close();
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  return true;
}

// True means the bytes were handed to the socket, not that the program has handled the message.
bool COutsideClient::PostMessage(const std::string& name, int64_t wparam, int64_t lparam, bool asker) {
  OutsideFrame f;
  f.kind = kOutsideMessage;
  f.flags = asker ? kOutsideAskerFlag : 0;
  f.wparam = wparam;
  f.lparam = lparam;
  f.name = name;
  return SendFrame(f);
}

bool COutsideClient::SendCopyData(int64_t number, const void* data, size_t length) {
  if (length > kOutsideMaxBlock || (length && !data)) return false;
  OutsideFrame f;
  f.kind = kOutsideCopyData;
  f.wparam = number;
  const auto* p = static_cast<const uint8_t*>(data);
  f.data.assign(p, p + length);
  return SendFrame(f);
}

// reply must not be null. The deadline is fixed once, so interrupted calls and partial reads do
// not extend the wait. Buffered bytes are decoded before the socket is touched, so a reply that
// came along with an earlier one is returned even with a timeout of 0.
bool COutsideClient::WaitReply(OutsideFrame* reply, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    size_t used = 0;
    const OutsideDecode d = DecodeOutsideFrame(m_in.data(), m_in.size(), reply, &used);
    if (d == OutsideDecode::kBad) {
      Close();
      return false;
    }
    if (d == OutsideDecode::kFrame) {
      m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(used));
      // Frames of the other kinds are dropped, though they have already overwritten *reply.
      if (reply->kind == kOutsideReply || reply->kind == kOutsideReplyData) return true;
      continue;
    }
    if (m_fd < 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    // The remainder is cut to whole milliseconds, so less than one counts as expired. An
    // incomplete frame stays in m_in for the next call.
    if (left.count() <= 0) return false;
    pollfd p{m_fd, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    uint8_t buf[4096];
    const ssize_t n = recv(m_fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Close();
      return false;
    }
    m_in.insert(m_in.end(), buf, buf + n);
  }
}
