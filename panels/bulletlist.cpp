// The program-wide scrolling-comment list (the fetch thread waits for the comment panels).
#include "panels/bulletlist.h"

BulletCommentList g_BulletComments;
