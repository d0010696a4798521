// The demo program: arguments are ignored; the exit status is the demo's.
#include "kivo/app/BinarizeDemo.h"

int main() {
  CBinarizeDemo demo;
  return demo.Run();
}
