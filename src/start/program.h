// The program: the start sequence, then the title screen until the player quits. Returns
// the exit status of a start that fails before the platform is up; otherwise it ends the
// program itself.
#pragma once

int programMain(int argc, char** argv);
