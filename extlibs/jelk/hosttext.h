// The trading host's texts at the display: GB texts of add-ins shown through the platform's
// display code page (traditional Big5), and typed display texts back to GB.
#pragma once

#include <string>

std::string HostDisplayText(const char* gb);
std::string HostTextFromDisplay(const std::string& big5);
