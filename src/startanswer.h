// What the program answers to --help and --version: on standard output, or
// on Windows, where a program with a window has none, in a report box (the
// toolkit must run by then).
#ifndef DUZEDAZIZODAVA_STARTANSWER_H
#define DUZEDAZIZODAVA_STARTANSWER_H

#include "commandline.h"

// The exit code: 0 once it is said, 1 when standard output took it not.
// Run asks nothing and gives 0.
int AnswerStartAction(StartAction action);

#endif
