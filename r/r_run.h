// Running R through the command shell from the toolkit's event loop, with
// its standard error passed through to the program's.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory.h"

// Why the program ended a command before it ended by itself: at the user's
// request, because memory ran low, or because the program itself was asked
// to end (SIGTERM or SIGHUP, as a desktop's logging out sends).
enum class Stopped { no, by_user, low_memory, program_ending };

struct ShellRun {
  int status = -1;       // as waitpid gives it; -1 when there is none
  std::string err_tail;  // the last lines the command wrote to standard error
  Stopped stopped = Stopped::no;
  int ending_signal = 0;  // for program_ending: the signal the program got
  std::string not_run;    // why the command could not be started or waited for
};

// What the caller is told, and asked, while the command runs.
struct RunWatch {
  // Called about four times a second with the seconds since the start.
  std::function<void(double)> tick;
  // Asked a hundred times a second, with the command's process group, for
  // as long as it answers true: the caller waits for something of the
  // command's start (that it opened a file, say).
  std::function<bool(pid_t)> starting;
  // Asked twice a second; true stops the command before the machine swaps.
  std::function<bool()> memory_low = [] { return memory_is_low(platform::memory()); };

  // Free memory below a twentieth of the machine's.
  static bool memory_is_low(const platform::Memory& m);
};

// One run of a command through /bin/sh in a process group of its own,
// which the toolkit's event loop drives: its standard error is read as it
// comes, its end is known from SIGCHLD, and the watch is looked at four
// times a second. The status is system()'s; SIGINT and SIGQUIT go to the
// command, not the program. Every byte the command writes to standard
// error reaches the program's own, in order, as it comes, unless the
// program's standard error would block (nobody reads it): then bytes are
// dropped there, and the last lines are kept all the same. SIGTERM, SIGHUP
// and the other signals that would end the program stop the command and
// are reported in `ending_signal` for the caller to tidy up and end.
// R's messages are asked for in English, the language of the program's
// windows and hints, and `environment` ("NAME=value" each) is added to the
// command's. A process left behind holding standard error does not hold
// the run. Whatever the command left running, once it ends, is waited for,
// so that none lingers as a zombie. One run at a time: the caller sees to it.
class RRun {
 public:
  // `done` is called once, from the event loop, when the shell has ended
  // (and, after a stop, its group too), or when it could not be started;
  // it may delete this run.
  using Done = std::function<void(const ShellRun&)>;
  RRun(const std::string& command, RunWatch watch, Done done,
       const std::vector<std::string>& environment = {});
  // A command still running is killed, its whole group, and waited for.
  ~RRun();
  RRun(const RRun&) = delete;
  RRun& operator=(const RRun&) = delete;

  // TERM to the command's whole group, KILL after a short grace; `done`
  // follows once they have ended.
  void stop(Stopped why);

  struct State;

 private:
  std::unique_ptr<State> state_;
};
