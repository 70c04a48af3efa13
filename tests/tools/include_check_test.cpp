// tools/include_check.py, the test command's check of src/'s includes: the tree passes, and
// small trees with a cycle, an upward include or a module outside the layers fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// The check of a tree, ended like any program a test runs when it does not end in time.
ProgramRun checkIncludes(const std::string& src) {
  return runCommand("timeout -k 5 " + std::to_string(childTimeLimit) +
                    " python3 " CARDOMAT_SOURCE_DIR "/tools/include_check.py \"" + src + "\" 2>&1");
}

TEST(IncludeCheck, TheTreePassesAndACycleAnUpwardIncludeOrAStrayModuleFails) {
  EXPECT_EQ(checkIncludes(CARDOMAT_SOURCE_DIR "/src").status, 0);
  using Files = std::map<std::string, std::string>;
  const struct {
    const char* shows;
    Files files;
    int status;
    const char* says;
  } cases[] = {
      {"includes down and the settings everywhere",
       {{"platform/video/b.h", "#include \"platform/host/a.h\"\n"},
        {"platform/host/a.h", "#include \"settings/settings.h\"\n"},
        {"settings/settings.h", ""}},
       0,
       "cycles: 0 (largest 0 modules), upward includes: 0"},
      {"an include up a layer",
       {{"platform/host/a.cpp", "#include \"platform/video/b.h\"\n"}, {"platform/video/b.h", ""}},
       1,
       "upward: platform/host/a includes platform/video/b"},
      {"a module's header and its source in a cycle with another",
       {{"screen/x.cpp", "#include \"screen/y.h\"\n"},
        {"screen/x.h", ""},
        {"screen/y.cpp", "  # include \"screen/x.h\"\n"},
        {"screen/y.h", ""}},
       1,
       "cycle of 2: screen/x screen/y"},
      {"a browser file is its module's",
       {{"platform/host/a_web.cpp", "#include \"platform/display/d.h\"\n"},
        {"platform/host/a.h", ""},
        {"platform/display/d.h", ""}},
       1,
       "upward: platform/host/a includes platform/display/d"},
      {"a module outside the layers", {{"misc/z.h", ""}}, 1, "no layer: misc/z"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    for (const auto& [name, text] : c.files) {
      std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
      dir.write(name, text);
    }
    const ProgramRun run = checkIncludes(dir.path());
    EXPECT_EQ(run.status, c.status) << c.shows << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.shows << ": " << run.output;
  }
}

}  // namespace
