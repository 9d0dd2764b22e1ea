// Sending one's own scrolling comment from the comment strip: the send button's text, the
// 240-byte record with its check characters, and the send with its refusals.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

struct StockInfo;
class IUserComm;

// "发射弹幕" followed by nothing for 0, a blank and n for 1 to 99, n for 100 to 999, "999+" above.
std::string BulletSendButtonText(int comments);
// The comment count the strip shows for a list total (240 a comment).
inline int BulletCountOfTotal(LONG total) { return total > 0 ? static_cast<int>(total / 240) : 0; }

// The record of a comment to send (id 0): market and code (at most 22), user (at most 49), text
// (at most 140), speed, colour and channel; bytes 236 to 239 are characters 14 to 17 of the hex
// MD5 of bytes 0 to 235.
void BuildBulletComment(BYTE* out240, int market, const char* code, const char* user, const char* text,
                        int speed, int colour, int channel);

struct BulletSendContext {
  const StockInfo* stock = nullptr;   // the security of the active view
  BOOL tradeLogin = FALSE;            // the stock trade module reports a login
  BOOL loginWaived = FALSE;           // the broker edition that sends without one
  int breedType = 0;                  // Connect.cfg [Trans] PsShow_BreedType
  int speedStyle = 0, colorStyle = 0, channel = 0;
  const char* user = "";
  const char* broker = "";            // the edition's broker id
  const char* prompt = "";            // the edit's prompt, counted as empty
  IUserComm* module = nullptr;
};

// The send of the typed text: 0 sent (*record the record with the host's id), else the message
// to show (GB) with *isError for the module's own failure. Nothing is sent after a refusal.
const char* SendBulletText(const BulletSendContext& ctx, const char* typed, BYTE* record, BOOL* isError);

extern const char* const kBulletPrompt;   // the edit's prompt
