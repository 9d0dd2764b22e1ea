// Writing zip archives with minizip: members deflated at the default level, a fixed DOS stamp.
#include "quotehost/zipfile.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <cstdio>

bool WriteZipFile(const std::string& path,
                  const std::vector<std::pair<std::string, std::string>>& members,
                  std::string* error) {
  const std::string temp = path + ".~zip";
  zipFile zip = zipOpen64(temp.c_str(), APPEND_STATUS_CREATE);
  bool ok = zip != nullptr;
  for (size_t i = 0; ok && i < members.size(); ++i) {
    const std::string& name = members[i].first;
    const std::string& data = members[i].second;
    zip_fileinfo info = {};
    info.tmz_date.tm_year = 1980;   // 1980-01-01 00:00, the first DOS date
    info.tmz_date.tm_mday = 1;
    ok = zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                               Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    if (ok && !data.empty())
      ok = zipWriteInFileInZip(zip, data.data(), (unsigned)data.size()) == ZIP_OK;
    if (zipCloseFileInZip(zip) != ZIP_OK) ok = false;
  }
  if (zip && zipClose(zip, nullptr) != ZIP_OK) ok = false;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(temp.c_str());
    if (error) *error = "cannot write " + path;
  }
  return ok;
}
