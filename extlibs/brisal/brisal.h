// Brisal, the marquee library: NewMarquee makes a row window of text or quote items that
// scrolls, pauses or switches screens (rolling rows) or fades its items in one after another
// (fading rows); the owner drives it through the row's operations, in the order they are listed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/wintypes.h"

class CWnd;

// A text item as the owner hands it over: kind (2) at 0, its number (from 1) at 4, the text (GB,
// at most 255 bytes) from 8, its colour at 524.
struct MarqueeTextItem {
  int32_t kind;
  int32_t number;
  char text[516];
  COLORREF colour;
};
static_assert(sizeof(MarqueeTextItem) == 528);
static_assert(offsetof(MarqueeTextItem, colour) == 524);

#pragma pack(push, 1)
// A quote item: market at 0, code from 2 (at most 19 bytes), name from 22 (at most 8 bytes),
// security index at 42.
struct MarqueeQuoteItem {
  int16_t market;
  char code[20];
  char name[20];
  int32_t index;
};
// What the quote callback gives for a security: price decimals, last price, previous close,
// volume, and two ratios (change percentage, turnover percentage).
struct MarqueeQuote {
  int16_t decimals;
  float now;
  float prevClose;
  float volume;
  float ratio;
  float ratio2;
};
#pragma pack(pop)
static_assert(sizeof(MarqueeQuoteItem) == 46);
static_assert(offsetof(MarqueeQuoteItem, index) == 42);
static_assert(sizeof(MarqueeQuote) == 22);

// (code, market, out) -> 1 when the security's data were filled.
using MarqueeQuoteCallback = int (*)(const char* code, int market, MarqueeQuote* out);

// Row contents and kinds.
constexpr int kMarqueeTexts = 1, kMarqueeQuotes = 2;
constexpr int kMarqueeRolling = 1, kMarqueeFading = 3;
// Scroll styles of a rolling row.
constexpr int kMarqueeContinuous = 0, kMarqueePauseScreen = 1, kMarqueeSwitchScreen = 2;
// The click message's wparam: the kind of the item clicked (its number or security index in
// lparam).
constexpr WPARAM kMarqueeClickText = 2, kMarqueeClickQuote = 3;

class IMarquee {
 public:
  virtual void SetMode(int mode) = 0;
  // All zero hides the row.
  virtual void Place(int x, int y, int width, int height) = 0;
  virtual void SetClickMessage(HWND wnd, UINT message, int reserved) = 0;
  virtual void SetQuoteCallback(MarqueeQuoteCallback callback) = 0;
  virtual void SetFont(int height) = 0;
  virtual void SetBkColor(COLORREF colour) = 0;
  // Normal, normal, up, down, and two more (the flat price, the volume).
  virtual void SetItemColors(COLORREF normal, COLORREF normal2, COLORREF up, COLORREF down, COLORREF flat,
                             COLORREF volume) = 0;
  virtual void SetFurtherColor(COLORREF colour) = 0;   // the item separators and the close mark
  virtual void SetContent(int content) = 0;
  virtual void SetRowKind(int kind) = 0;
  virtual void SetPauseFactor(int factor) = 0;
  virtual void SetIntervalFactor(const int* factor) = 0;
  virtual void SetScrollStyle(int style) = 0;
  virtual void ClearTextItems() = 0;
  virtual void ClearQuoteItems() = 0;
  virtual void AddTextItem(const MarqueeTextItem* item) = 0;
  virtual void AddQuoteItem(const MarqueeQuoteItem* item) = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  // The row's step timer: one step every factor x 10 ms (at least 10 ms).
  virtual void RunTimer(UINT_PTR id, int factor) = 0;
  // The message the row posts (wparam the row's control id) when its close mark is clicked.
  virtual void SetCloseMessage(HWND wnd, UINT message, int reserved) = 0;

 protected:
  virtual ~IMarquee() = default;
  friend void DelMarquee(IMarquee* marquee);
};

// A row window, child of parent with the control id; NULL when it could not be made.
IMarquee* NewMarquee(CWnd* parent, UINT id);
void DelMarquee(IMarquee* marquee);

// What a row shows, for its owner's tests: items loaded, the first item in view, whether it is
// started, its place.
struct MarqueeState {
  int textItems;
  int quoteItems;
  int first;
  int offset;
  BOOL started;
  int kind, content, style;
  HWND hwnd;
};
MarqueeState GetMarqueeState(const IMarquee* marquee);
// Moves the row on by `steps` of its timer.
void StepMarquee(IMarquee* marquee, int steps);
