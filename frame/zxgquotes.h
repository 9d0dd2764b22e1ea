// The my-stocks quote paging of the main frame's timer 7: the next page of at most 50 securities
// for the quote requests, and the text lines of export\zxghq.txt.
#pragma once

#include <string>
#include <vector>

constexpr int kMyStocksPage = 50;

struct MyStocksPage {
  std::vector<int> home, ext;   // security indices, domestic and extended
};

// The next page from *cursor (back to 0 once it reached the end); the cursor moves on by the
// number taken. Indices that name no security are passed over but counted.
MyStocksPage NextMyStocksPage(const std::vector<int>& members, int* cursor);
// One line a security: "code name price change%  " and CR LF; the price the last one (the
// previous close without a trade) with 2, 3 or 4 decimals, the change against the previous close.
std::string MyStocksQuoteText(const std::vector<int>& members);
// Replaces export\zxghq.txt under the user folder with the text; false when it cannot be written.
bool WriteMyStocksQuoteFile(const std::vector<int>& members);
