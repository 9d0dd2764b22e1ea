// Service results built with the JSON writer.
#include "extlibs/jelk/serviceresult.h"

#include <json/json.h>

#include "platform/sys/codepage.h"

namespace jobwire {

// Wraps one [status, text] pair in an outer array, so 0 and "ok" give [[0,"ok"]]; the empty
// indentation keeps it on one line.
std::string ServiceResult(int status, const std::string& gbText) {
  Json::Value row(Json::arrayValue);
  row.append(status);
  row.append(QelToUtf8(gbText, CP_GB));
  Json::Value root(Json::arrayValue);
  root.append(row);
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return Json::writeString(w, root);
}

}  // namespace jobwire
