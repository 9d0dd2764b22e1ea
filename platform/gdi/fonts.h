// The installed families the drawing layer draws the system's faces with.
#pragma once

#include <string>
#include <vector>

// A face of the drawing layer's face table whose preferred family is not installed here, and the
// family drawn in its place (the face as GB text, the families by their names).
struct QelFontStandIn {
  std::string face;
  std::string preferred;
  std::string family;
};

// Every face of the table that is drawn with a stand-in on this machine, in the table's order;
// empty when each has its preferred family, or without a GUI application.
std::vector<QelFontStandIn> QelFontStandIns();
