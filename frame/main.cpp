// The program's entry: the one application object and the platform's start.
#include "frame/qelwapp.h"
#include "info/browser/qelbrowser.h"

CQelWApp theApp;

int main(int argc, char** argv) {
  PrepareBrowserProcess();
  return AfxWinMain(argc, argv);
}
