// Text written into an HTML page: the five characters with a meaning in markup as entities.
#pragma once

#include <string>
#include <string_view>

// & < > " ' as &amp; &lt; &gt; &quot; &#39;; every other byte as it stands (GB text passes).
std::string HtmlEscape(std::string_view text);
