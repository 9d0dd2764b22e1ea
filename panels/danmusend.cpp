// Sending one's own scrolling comment (see danmusend.h).
#include "panels/danmusend.h"

#include <cstdio>
#include <cstring>

#include "comm/yarrin/yarrin.h"
#include "datastore/classify/stockclass.h"
#include "extlibs/umbrel/umbrel.h"
#include "records/stockrecs.h"

const char* const kBulletPrompt =
    "说点什么呗...(请不要发布违反国家法律的内容,弹幕内容属用户意见,与本系统立场无关)";

std::string BulletSendButtonText(int n) {
  char tail[16] = "";
  if (n >= 1000) std::snprintf(tail, sizeof tail, "999+");
  else if (n >= 100) std::snprintf(tail, sizeof tail, "%d", n);
  else if (n >= 1) std::snprintf(tail, sizeof tail, " %d", n);
  return std::string("发射弹幕") + tail;
}

void BuildBulletComment(BYTE* out, int market, const char* code, const char* user, const char* text,
                        int speed, int colour, int channel) {
  std::memset(out, 0, 240);
  const short m = static_cast<short>(market);
  std::memcpy(out + 4, &m, 2);
  std::strncpy(reinterpret_cast<char*>(out + 6), code ? code : "", 22);
  std::strncpy(reinterpret_cast<char*>(out + 37), user ? user : "", 49);
  std::strncpy(reinterpret_cast<char*>(out + 87), text ? text : "", 140);
  out[228] = static_cast<BYTE>(speed);
  out[229] = static_cast<BYTE>(colour);
  out[232] = static_cast<BYTE>(channel & 0xFF);
  char digest[33] = {};
  MD5_Buffer(out, 236, digest);
  std::memcpy(out + 236, digest + 14, 4);
}

namespace {
std::string Trimmed(const char* s) {
  std::string t = s ? s : "";
  const size_t a = t.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return t.substr(a, t.find_last_not_of(" \t\r\n") - a + 1);
}
}  // namespace

const char* SendBulletText(const BulletSendContext& ctx, const char* typed, BYTE* record, BOOL* isError) {
  if (isError) *isError = FALSE;
  if (!ctx.stock || !record) return nullptr;
  if (!ctx.loginWaived && !ctx.tradeLogin) return "请先登录交易,再进行相关操作";
  if (ctx.breedType == 1 && (IsIndexStock(ctx.stock) || ctx.stock->nMarket > 1))
    return "您已经设置成只显示沪深个股弹幕,故不能发射";
  const std::string text = Trimmed(typed);
  if (text.empty() || text == Trimmed(ctx.prompt)) return "请说点什么呗...";
  BuildBulletComment(record, ctx.stock->nMarket, ctx.stock->Code, ctx.user, text.c_str(), ctx.speedStyle,
                     ctx.colorStyle, ctx.channel);
  LONG id = 0;
  if (!ctx.module || !ctx.module->SendBulletComment(record, ctx.broker, &id, 0)) {
    if (isError) *isError = TRUE;
    return ctx.module ? ctx.module->GetLastErrorText() : "弹幕发送失败";
  }
  std::memcpy(record, &id, 4);
  return nullptr;
}
