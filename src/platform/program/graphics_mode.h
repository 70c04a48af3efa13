// The graphics mode opened on a display and closed again, by the BGI's names.
#pragma once

#include <string>

void detectgraph(int& driver, int& mode);
void initgraph(int& driver, int& mode, const std::string& path);
// Closes the display; a terminal on standard output is then cleared, as text mode comes back.
void closegraph();
