#pragma once
// The workbench program: its command line, the window and the waiting loop.

// kivo-workbench [FILE]; the exit status.
int RunWorkbench(int argc, char **argv);
