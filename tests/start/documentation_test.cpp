#include "start/documentation.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/graphics.h"
#include "support/temp_dir.h"
#include "support/terminal.h"

namespace {

// A line of the manual can hold any byte: on a terminal none may act as a control sequence.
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
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(9);
    dup2(keys[0], STDIN_FILENO);
    dup2(terminal.slave(), STDOUT_FILENO);
    closegraph();  // the viewer reads the console's keys
    viewDocumentation();
    _exit(8);
  }
  close(keys[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string shown = terminal.shown();
  EXPECT_NE(shown.find("RESET \u2190c HEART \u2665 A \u00c4\r\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\x1b"
                       "c"),
            std::string::npos);
}

}  // namespace
