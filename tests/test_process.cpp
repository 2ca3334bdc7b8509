// The processes a command runs as: the shell's start in a group of its own,
// the signal handling while it runs and after, and the reading of a status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/process.h"

namespace {

TEST(SignalOf, TellsTheSignalFromTheStatus) {
  const struct {
    const char* command;
    int signal;
  } cases[] = {
      {"exit 0", 0},
      {"exit 1", 0},
      {"exit 127", 0},
      {"kill -TERM $$", SIGTERM},
      {"exec 2>/dev/null; sh -c 'kill -KILL $$'", SIGKILL},  // the outer shell's 128 + 9
      {"exit 200", 0},                                       // beyond any signal
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::signal_of(std::system(c.command)), c.signal) << c.command;
  EXPECT_EQ(platform::signal_of(-1), 0);
}

TEST(SpawnShell, StartsTheCommandInAGroupOfItsOwnInEnglish) {
  setenv("LANGUAGE", "de", 1);
  int err[2], wake[2];
  ASSERT_EQ(pipe(err), 0);
  ASSERT_EQ(pipe(wake), 0);
  pid_t pid = 0;
  {
    platform::RunSignals signals(wake[1]);
    // TERM asks the program to end: noted, and the program lives on.
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    EXPECT_EQ(signals.ending_signal(), SIGTERM);
    ASSERT_EQ(platform::spawn_shell(
                  "echo \"$LANGUAGE $(cut -d' ' -f 5 /proc/$$/stat)\" >&2; kill -TERM $$", err[1],
                  signals, &pid),
              0);
    close(err[1]);
    int status;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The shell's TERM is its own default: it ends by it.
    EXPECT_EQ(platform::signal_of(status), SIGTERM);
  }
  unsetenv("LANGUAGE");
  char buf[128] = {};
  const ssize_t n = read(err[0], buf, sizeof buf - 1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buf), "en " + std::to_string(pid) + "\n");
  char byte;
  EXPECT_EQ(read(wake[0], &byte, 1), 1) << "the handlers did not wake the loop";
  // Once the run is over, the program's own handling is back.
  struct sigaction now;
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  for (int fd : {err[0], wake[0], wake[1]}) close(fd);
}

}  // namespace
