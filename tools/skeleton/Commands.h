#pragma once

// Sub-commands of lumaro-skeleton. argv[0] is the command's own name; the return value is the exit code.
int runInfo(int argc, char** argv);
int runReplay(int argc, char** argv);
int runRender(int argc, char** argv);
