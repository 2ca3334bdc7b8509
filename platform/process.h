// The processes a command runs as: starting it through /bin/sh in a process
// group of its own, the program's signal handling meanwhile, and reaping.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// Makes this process the parent of its descendants whose own parent ends
// first, so that it can wait for them (a no-op where the platform cannot;
// Linux hands orphans to a "subreaper" of one's choosing, elsewhere they
// go to init, as usual).
void adopt_orphans();

// The program's signal handling while one command runs, put back when this
// goes. SIGINT and SIGQUIT from the terminal are held until the command's
// group is known, then passed to it, as it no longer shares the terminal's
// process group; where the program was started with them ignored, the
// command ignores them too, as under system(). A byte on `wake_fd` says
// that a child ended (SIGCHLD is caught, even where the program was started
// with it ignored and waitpid would find no child) or that the program was
// asked to end: by any signal whose default would end it there and then
// (SIGTERM and SIGHUP, as a desktop's logging out sends, SIGUSR1, SIGALRM,
// SIGXCPU...), unless it was started with that signal ignored. That signal
// is kept for ending_signal(), for the caller to tidy up and end by it.
// One at a time.
class RunSignals {
 public:
  explicit RunSignals(int wake_fd);
  ~RunSignals();
  RunSignals(const RunSignals&) = delete;
  RunSignals& operator=(const RunSignals&) = delete;

  // From now on SIGINT and SIGQUIT go to the process group `group`.
  void pass_terminal_signals(pid_t group);
  // The signal that asks the program to end, got since this was made; 0
  // for none.
  int ending_signal() const;
  // The child starts with the usual handling of every signal the program
  // ignores or catches (`defaults`), and none of them blocked (`mask`).
  void child_start(sigset_t* defaults, sigset_t* mask) const;

 private:
  struct sigaction old_int_, old_quit_, old_chld_;
  struct sigaction old_ending_[NSIG];
  bool caught_[NSIG] = {};
  bool pass_int_, pass_quit_;
  sigset_t old_mask_, terminal_;
};

// Starts /bin/sh -c `command` in a process group of its own (its pid is the
// group's), with its standard error on `err_fd`, its messages asked for
// in English (LANGUAGE=en), the language of the program's windows, and
// `environment` ("NAME=value" each) added to the program's own; 0, or the
// error number. On Linux the shell is killed should the program end first,
// however it ends: a command the shell execs (exec Rscript temp.R) ends
// with the program too.
int spawn_shell(const std::string& command, int err_fd, const RunSignals& signals, pid_t* pid,
                const std::vector<std::string>& environment = {});

// Whether a process of `group` has the file `dev`/`ino` open now (so that
// whoever wrote it may let it go); false where the platform cannot tell.
bool group_has_open(pid_t group, dev_t dev, ino_t ino);

// Whether a process of `group` still lives. Its members whose shell has
// ended are this program's children (see adopt_orphans) and are waited for
// here, so that a dead one does not count.
bool group_alive(pid_t group);

// Waits for the children that have ended; true while some still live.
bool reap_ended();

// The signal that ended a command: its own, or the one a shell reports as
// an exit status of 128 + n; 0 for none (and for status -1, no status).
int signal_of(int status);

}  // namespace platform
