// kivo-workbench: the interactive threshold workbench.
#include "kivo/workbench/RunWorkbench.h"

int main(int argc, char **argv) { return RunWorkbench(argc, argv); }
