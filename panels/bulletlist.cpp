// The program-wide scrolling-comment list, filled by the fetch thread (bulletfetch.cpp).
#include "panels/bulletlist.h"

BulletCommentList g_BulletComments;
