// The start-up profile of the program's own that R reads before temp.R:
// it has temp.R's very plot calls tell where they drew each cell and the
// trees they drew, into a report beside it, and changes nothing R draws
// or prints.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/problem.h"

// The profile's R code: it hooks gplots' heatmap.2 and R's heatmap as
// their packages are attached, so that each call writes `report_path`
// afresh (the last call's is the display picture's) with the panels of
// its plot regions, its order of rows and columns and its trees; then it
// reads the site profile R would have read: `site_profile`, or R's own
// R_HOME/etc/Rprofile.site when there is none ("" reads none).
std::string map_profile_text(const std::string& report_path,
                             const std::optional<std::string>& site_profile);

// The site profile R would read, as R judges it: R_PROFILE when it is set
// (when set empty, none); nothing when it is not.
std::optional<std::string> site_profile_of_r();

// A folder of the run's own for the profile, its report and R's temporary
// files, made private (in the user's runtime folder where there is one)
// and removed with all it holds when this goes; R and the program reach it
// through a descriptor held open, never through a name that someone else
// could change. The environment a run of R reads the profile by.
class MapProfile {
 public:
  MapProfile();
  ~MapProfile();
  MapProfile(const MapProfile&) = delete;
  MapProfile& operator=(const MapProfile&) = delete;

  // Whether the profile is written; why not, when it is not (`what`
  // reads on its own: "cannot make ...").
  bool ready() const { return !problem_; }
  const DataProblem& problem() const { return problem_; }
  // "R_PROFILE=<the profile>" and R's own temporary folder inside this
  // one ("TMPDIR=..."), for R's environment.
  std::vector<std::string> environment() const;
  // What R reported, read only up to `limit` bytes; why not, when there
  // is no whole report within it (`what` follows "R's report").
  DataProblem report(long long limit, std::string* text) const;

 private:
  int fd_ = -1;  // the folder, held open: R reaches it through this
  std::string dir_, profile_, report_, tmp_;
  DataProblem problem_;
};
