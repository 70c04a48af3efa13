#include "start/documentation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/program/graphics_mode.h"
#include "platform/video/graphics.h"
#include "support/child_wait.h"
#include "support/temp_dir.h"
#include "support/terminal.h"

namespace {

// A line of the manual can hold any byte: on a terminal none may act as a control sequence.
// The terminal is the text screen: cleared first, and at the end the prompt's row erased
// and the cursor left on the row above it.
TEST(DocumentationViewer, ATerminalShowsTheManualsBytesAsPcGlyphs) {
  TempDir dir;
  dir.write("CRDMTCGA.DOC",
            "RESET \x1b"
            "c HEART \x03 A \x8e\r\n");
  Terminal terminal;
  ASSERT_TRUE(terminal.ready());
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(write(keys[1], "\x1b", 1), 1);
  close(keys[1]);
  std::fflush(stdout);  // what the test binary has printed so far is not the child's
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(9);
    dup2(keys[0], STDIN_FILENO);
    // The viewer reads the console's keys: graphics closed, whatever an earlier test left.
    const int nothing = open("/dev/null", O_WRONLY);
    dup2(nothing, STDOUT_FILENO);
    closegraph();
    dup2(terminal.slave(), STDOUT_FILENO);
    viewDocumentation();
    _exit(8);
  }
  close(keys[0]);
  int status = 0;
  waitWithin(pid, status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string shown = terminal.shown();
  EXPECT_EQ(shown,
            "\x1b[2J\x1b[HRESET \u2190c HEART \u2665 A \u00c4\r\n\r\n"
            "HIT ANY KEY TO CONTINUE VIEWING CRDMTCGA.DOC, OR HIT ESCAPE TO EXIT."
            "\x1b[3;1H\x1b[K\x1b[2;1H");
}

}  // namespace
