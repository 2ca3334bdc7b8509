// One Create apart from its windows, as steps: the table read and checked,
// the locks, R's run prepared, its end judged and the pictures settled.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "create/plan.h"
#include "map/map.h"
#include "r/keep.h"
#include "r/outcome.h"
#include "r/r_run.h"

class CellsFinding;
class MapFiles;
class MapProfile;
class Planning;

// The command R runs by, in the working directory: exec, so that R is the
// shell's process itself and ends with the program however it ends.
inline constexpr const char* r_command = "exec Rscript temp.R";

// A creation goes through its phases in order, each step moving it on:
//   reading, checking    step() until it says no more: the plan is made
//                        (refused: done);
//   waiting_for_script   take_script() until it says the script is this
//                        run's (the data file's lock first; locked
//                        elsewhere, or the script busy for long: done);
//   running              start_r() writes the script and moves the earlier
//                        pictures aside; the caller runs r_command with
//                        r_environment(), asking r_opening() as R starts,
//                        and find_cells() meanwhile; finish() judges R's end;
//   settling             the caller decodes the display picture (or says
//                        display_not_whole), asks make_map(), then settle()
//                        keeps the new pictures and writes the map's files
//                        by write_files(), or puts the earlier ones back;
//   done                 outcome() says how it ended.
// What a creation moved aside and did not settle is put back when it goes,
// once the caller has stopped its R; the map's files are written whole.
class Creation {
 public:
  enum class Phase { reading, checking, waiting_for_script, running, settling, done };

  // Of the data file at `data_path`, drawn as `choice` asks on `machine`.
  Creation(const std::string& data_path, const HeatmapChoice& choice, const Machine& machine);
  // Of a way out of `from`: its table written first (see write_way_out).
  Creation(const Plan& from, const WayOut& way, const Machine& machine);
  ~Creation();
  Creation(const Creation&) = delete;
  Creation& operator=(const Creation&) = delete;

  Phase phase() const { return phase_; }
  // The plan, once the table is checked (a refusal's too); before, only
  // the data file and the choice it is drawn with.
  const Plan& plan() const { return plan_; }
  // How it ended, once done; during settling, how R's run did.
  const Outcome& outcome() const { return outcome_; }

  // Reads or checks on for about `seconds`: true while there is more.
  bool step(double seconds);
  // How far the reading and the check have come, 0 to 1.
  double share() const;
  // Asked by the user: the reading or the wait for the script ends at its
  // next step (the caller stops an R that runs).
  void stop() { stopped_ = true; }

  // True once the script is this run's, or the creation has ended; false
  // to be asked again after a few milliseconds.
  bool take_script();

  // Writes the script (done when it cannot be), moves the earlier
  // pictures out of R's way and begins finding the table's cells.
  void start_r();
  // R's environment: the profile that has it report its map.
  std::vector<std::string> r_environment() const;
  // Asked as R starts, with its process group: true while R has not yet
  // opened the script; then the script is let go for another window.
  bool r_opening(pid_t group);
  // Finds the cells of the next `bytes` of the table: false once all are.
  bool find_cells(size_t bytes);
  // R's end judged. R's status does not say its pictures were finished
  // (a full disk shows only in the files): the saved picture is checked
  // here, the display picture by whoever decodes it.
  void finish(const ShellRun& run);
  // The display picture does not decode: `why`, worded to follow it.
  void display_not_whole(const std::string& why);
  // Where R drew each cell, as the very run told; null (and a line on the
  // terminal saying why) when it told none that fits.
  std::shared_ptr<const Map> make_map();
  // The new pictures kept (the earlier ones gone, `map`'s files to come)
  // or the earlier ones put back; the data file is free once done.
  void settle(std::shared_ptr<const Map> map);
  // Writes the map's files on for about `seconds`: true while there is
  // more.
  bool write_files(double seconds);

 private:
  void planned(Plan plan);
  void end_with(Ending ending);

  Phase phase_ = Phase::reading;
  std::unique_ptr<Planning> planning_;
  std::string derived_from_, derived_words_;  // of a way out's table
  Plan plan_;
  Outcome outcome_;
  bool stopped_ = false;
  std::unique_ptr<platform::FileLock> lock_, script_lock_;
  int script_tries_ = 0;
  platform::FileStamp script_;
  std::vector<KeptPicture> kept_;
  bool settled_ = true;
  std::unique_ptr<MapProfile> profile_;
  std::unique_ptr<CellsFinding> finding_;
  std::unique_ptr<MapFiles> files_;
};

// The steps before R one after another: the data file read once and its
// heat map planned on `machine`; `progress` (see Progress) is told how far
// they have come, and may stop them (Ending::stopped_before_r).
Plan plan_creation(const std::string& data_path, const HeatmapChoice& choice,
                   const Machine& machine, const Progress& progress = nullptr);

// The plan of a way out of `from`: its table written, then read and
// checked as any.
Plan plan_way_out(const Plan& from, const WayOut& way, const Machine& machine);
