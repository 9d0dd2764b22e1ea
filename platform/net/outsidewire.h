// How other programs of the user reach a program's main window: in place of the registered window
// messages and the data-copy message (WM_COPYDATA) that cross processes elsewhere, frames over a
// local stream socket in a folder of the user's own (mode 0700). A frame is a 32-byte header,
// little-endian, then the message name or the block:
//   kind 1: a registered message by name (wparam, lparam);
//   kind 2: a data-copy block (wparam the block's number, dwData; lparam unused) of 0..4096 bytes;
//   kind 3: a message the program sends back to the client (name, wparam, lparam);
//   kind 4: a data-copy block the program sends back to the client (wparam dwData) of 0..4096 bytes.
// With kOutsideAskerFlag the program puts the client's own window in lparam: what is posted to it
// comes back to that client alone as kind 3, a data-copy block sent to it as kind 4.
// The codec and the client use no window and no Qt; the server side is outsidelink.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kOutsideMagic = 0x4F4C4551;   // "QELO"
constexpr size_t kOutsideHeaderSize = 32;
constexpr size_t kOutsideMaxName = 300;   // a folder path and the message's own name
constexpr size_t kOutsideMaxBlock = 4096;
constexpr uint16_t kOutsideAskerFlag = 1;

enum OutsideKind : uint16_t { kOutsideMessage = 1, kOutsideCopyData = 2, kOutsideReply = 3, kOutsideReplyData = 4 };

#pragma pack(push, 1)
struct OutsideFrameHeader {
  uint32_t magic;
  uint16_t kind;
  uint16_t flags;
  int64_t wparam;
  int64_t lparam;
  uint16_t nameLen;
  uint16_t reserved;
  uint32_t dataLen;
};
#pragma pack(pop)
static_assert(sizeof(OutsideFrameHeader) == kOutsideHeaderSize, "the header is 32 bytes");

struct OutsideFrame {
  OutsideKind kind = kOutsideMessage;
  uint16_t flags = 0;
  int64_t wparam = 0;
  int64_t lparam = 0;
  std::string name;            // kinds 1 and 3: 1..300 bytes, no control character
  std::vector<uint8_t> data;   // kinds 2 and 4
};

enum class OutsideDecode { kFrame, kNeedMore, kBad };

// One frame from the front of the bytes: kFrame with *used the bytes it took, kNeedMore when the
// bytes end inside a frame, kBad for anything that is not a frame (wrong magic, kind or flags, a
// name that is empty, too long or holds a control character, a block over 4096 bytes, a name on a block
// or a block on a message): the stream cannot be trusted after it.
OutsideDecode DecodeOutsideFrame(const uint8_t* bytes, size_t length, OutsideFrame* frame, size_t* used);
// The frame's bytes; empty when it could not be decoded back (the same rules).
std::vector<uint8_t> EncodeOutsideFrame(const OutsideFrame& frame);

// The user's folder of the sockets: $XDG_RUNTIME_DIR/qelw when that names a folder, else
// /tmp/qelw-<uid>.
std::string OutsideLinkFolder();
// Makes the folder (mode 0700) when missing; true when it is a real folder (no link) of this
// user that no one else may enter, its mode tightened to 0700 when it was looser. *why says
// what is wrong otherwise.
bool EnsurePrivateFolder(const std::string& folder, std::string* why = nullptr);
// The socket of the main window in the folder.
std::string OutsideSocketPath(const std::string& folder);

// A client of a program's socket (blocking, on any thread).
class COutsideClient {
 public:
  COutsideClient() = default;
  ~COutsideClient();
  COutsideClient(const COutsideClient&) = delete;
  COutsideClient& operator=(const COutsideClient&) = delete;

  // Connects to the socket at the path (the program's in the user's folder when empty).
  bool Connect(const std::string& path = std::string());
  void Close();
  bool IsConnected() const { return m_fd >= 0; }
  // A registered message by name; asker asks for replies to this client (kOutsideAskerFlag).
  bool PostMessage(const std::string& name, int64_t wparam, int64_t lparam, bool asker = false);
  // A data-copy block (at most 4096 bytes).
  bool SendCopyData(int64_t number, const void* data, size_t length);
  // The next reply (kind 3 or 4) within the time (milliseconds); false when none came or the
  // link broke.
  bool WaitReply(OutsideFrame* reply, int timeoutMs);

 private:
  bool SendFrame(const OutsideFrame& frame);
  int m_fd = -1;
  std::vector<uint8_t> m_in;
};
