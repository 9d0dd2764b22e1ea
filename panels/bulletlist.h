// The program-wide list of scrolling comments of the current security, filled by the comment
// fetch thread and copied by the charts, guarded by its own lock.
#pragma once

#include <mutex>
#include <vector>

#include "platform/win/wintypes.h"

constexpr int kBulletCommentSize = 240;   // id (int32) first, text from 87, speed 228, colour 229

struct BulletCommentList {
  std::mutex lock;
  int security = -1;                      // the security the comments belong to
  std::vector<char> comments;             // count x 240 bytes
  int count = 0;
  int total = 0;                          // the host's running total (240 a comment)
};
extern BulletCommentList g_BulletComments;
