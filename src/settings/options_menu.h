// The options menu.
#pragma once

void runOptionsMenu();
