// The notice of a snapshot the quote decoders stored: set by whoever waits for one security's
// fresh quote (the frame's order-window hand-over); null when no one does.
#pragma once

struct StockInfo;
struct CurrQuote;

extern void (*g_pOnQuoteStored)(const StockInfo* sec, const CurrQuote& quote);
