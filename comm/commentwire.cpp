// The comment host's frames (see commentwire.h).
#include "comm/commentwire.h"

#include <cstring>

#include "comm/hqsocket.h"
#include "comm/wire/wireformat.h"

// Frames the comment host's traffic: one function takes an answer off the socket, the other lays a
// record out as a post request. The reader allows two frames, so a single greeting may precede the
// answer; a second greeting gives 0, as does an empty body.
int ReadCommentAnswer(CHqSocket& sock, std::vector<BYTE>* body, int maxBody, DWORD timeoutMs) {
  for (int frames = 0; frames < 2; ++frames) {
    BYTE raw[wire::kAnswerHeadSize];
    if (sock.RecvAll(raw, sizeof raw, timeoutMs) != 0) return 0;
    wire::AnswerHead h;
    if (wire::DecodeAnswerHead(raw, sizeof raw, &h) != wire::Fault::None) return -1;
    // Checked before allocating, so an announced length cannot exceed maxBody.
    if (h.wireLen > static_cast<DWORD>(maxBody) || h.rawLen > static_cast<DWORD>(maxBody)) return -1;
    std::vector<BYTE> wireBody(h.wireLen);
    if (h.wireLen && sock.RecvAll(wireBody.data(), h.wireLen, timeoutMs) != 0) return 0;
    if (h.IsHello()) continue;   // a greeting first
    if (h.IsError()) return 0;
    if (wire::InflateAnswerBody(h, wireBody.data(), h.wireLen, body) != wire::Fault::None) return -1;
    return static_cast<int>(body->size());
  }
  return 0;
}

void BuildCommentPost(BYTE* out, const BYTE* record240, const char* broker) {
  std::memset(out, 0, kCommentPostSize);
  // The length counts from offset 10: 2 + 240 + 20 = 262 bytes.
  const WORD len = kCommentPostSize - 10;
  std::memcpy(out + 6, &len, 2);
  std::memcpy(out + 8, &len, 2);
  const WORD f = kFuncCommentPost;
  std::memcpy(out + 10, &f, 2);
  std::memcpy(out + 12, record240, 240);
  if (broker) std::strncpy(reinterpret_cast<char*>(out + 252), broker, 19);
}
