// The program's entry: the one application object and the platform's start.
#include "frame/qelwapp.h"

CQelWApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
