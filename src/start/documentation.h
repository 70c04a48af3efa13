// The documentation viewer: CRDMTCGA.DOC page by page on the console.
#pragma once

// Shows the file and ends the program with exit code 0; returns at once, with
// nothing written, when the file cannot be opened. The file is looked for in the
// current directory, then in the documentation folder of an installed game.
void viewDocumentation();
