// What a Create will do, decided before R runs and without a window: the
// table read once and checked, the machine it is to run on, the pictures
// and the time; or the refusal, with the ways out it offers.
#include "create/plan.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "platform/beside.h"
#include "platform/files.h"
#include "platform/tunables.h"
#include "r/estimate.h"
#include "r/picture_check.h"
#include "table/data_check.h"
#include "table/derived.h"

namespace {

// Takes the plan by value and returns it with an Outcome set, so whatever was decided before the
// refusal goes along with it. A problem whose text is check_stopped overrides the ending passed
// in: a stopped check ends as stopped_before_r, whichever caller reports it.
Plan refused(Plan plan, Ending ending, const DataProblem& problem) {
  Outcome o;
  o.ending = problem.what == check_stopped ? Ending::stopped_before_r : ending;
  o.file = plan.data_path;
  o.problem = problem;
  plan.refused = o;
  return plan;
}

}  // namespace

Machine this_machine(const std::string& data_path) {
  return {platform::memory(), platform::free_bytes_beside(data_path)};
}

// For refusals made before the table's shape is known: shape, pictures and estimate keep their
// initial values.
Plan plan_refused(const std::string& data_path, const HeatmapChoice& choice, const Machine& machine,
                  const DataProblem& problem, std::shared_ptr<const std::string> table,
                  Ending ending) {
  Plan plan;
  plan.data_path = data_path;
  plan.choice = choice;
  plan.machine = machine;
  // Tests the table for null, so it has to come before the move on the next line. The way out
  // rewrites the table held in the plan and cannot be offered without one.
  plan.ways_out.named_header = problem.remedy == Remedy::name_row_column && table != nullptr;
  plan.table = std::move(table);
  return refused(plan, ending, problem);
}

Plan plan_checked(const std::string& data_path, std::shared_ptr<const std::string> table,
                  const platform::FileStamp& read_from, const HeatmapChoice& choice,
                  const Machine& machine, const TableShape& shape, const BlankRows& blank) {
  Plan plan;
  plan.data_path = data_path;
  plan.choice = choice;
  plan.machine = machine;
  plan.table = std::move(table);
  plan.read_from = read_from;
  plan.shape = shape;
  if (!choice.clustered) plan.blank = blank;
  const bool clustered = choice.clustered;
  if (const DataProblem too_big = memory_problem(plan.shape, clustered, machine.memory)) {
    // The rows are offered fewer when it is they that are too many, as the
    // refusal says.
    if (clustered) {
      plan.ways_out.plain = true;
      plan.ways_out.top_rows =
          clustering_excess(plan.shape, machine.memory.available, INFINITY).rows;
    }
    return refused(plan, Ending::refused, too_big);
  }
  plan.pictures_bytes = pictures_bytes(choice.format);
  if (machine.disk_free >= 0 && machine.disk_free < plan.pictures_bytes) {
    plan = refused(plan, Ending::disk_short, {});
    plan.refused->room = machine.disk_free;
    plan.refused->need = plan.pictures_bytes;
    return plan;
  }
  plan.saved = saved_picture_path(data_path, choice.format);
  plan.display = beside::display_picture(data_path);
  // R saves its pictures under their own names, or not at all: a name the
  // folder cannot take, or a folder of the user's standing at one.
  const size_t longest = platform::longest_name_beside(data_path);
  for (const std::string& picture : {plan.saved, plan.display}) {
    const std::string name = std::filesystem::path(picture).filename().string();
    if (name.size() > longest)
      return refused(
          plan, Ending::refused,
          {"has a name too long for its pictures: their names would be " +
               std::to_string(name.size()) + " bytes, and its folder takes names of at most " +
               std::to_string(longest),
           "rename the data file with a shorter name"});
    struct stat st;
    if (lstat(picture.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      return refused(plan, Ending::refused,
                     {"would be drawn over a folder: " + picture + " is a folder, not a picture",
                      "rename that folder, or move it elsewhere"});
  }
  plan.estimate_seconds = estimate_run(plan.shape.rows, plan.shape.columns, clustered).seconds;
  // A long clustered run offers the ways out, as a refusal does; the most
  // variable rows when it is the rows that make it long.
  if (clustered && plan.estimate_seconds > tunables::long_run_seconds) {
    plan.ways_out.plain = true;
    plan.ways_out.top_rows = clustering_excess(plan.shape, 0, tunables::long_run_seconds).rows;
  }
  // A Simple Heatmap that leaves more than a tenth of its rows blank offers
  // the table without them.
  plan.ways_out.varying_rows = plan.blank.count * 10 > plan.shape.rows;
  return plan;
}

DataProblem write_way_out(const Plan& from, const WayOut& way, std::string* path,
                          std::string* words) {
  const std::string& data = from.data_path;
  DerivedTable made;
  DataProblem unwritten;
  switch (way.kind) {
    case WayOut::Kind::plain:
      *path = data;
      return {};
    case WayOut::Kind::top_rows:
      *path = beside::top_rows(data, way.rows);
      unwritten = write_top_rows(data, *from.table, way.rows, &made);
      *words = "the " + std::to_string(made.kept) + " most variable of the " +
               std::to_string(made.from) + " rows of " + data;
      break;
    case WayOut::Kind::named_header:
      *path = beside::named_header(data);
      unwritten = write_derived(data, *path, *from.table, named_header_table, &made);
      *words = "the table of " + data + " with its row-name column named gene";
      break;
    case WayOut::Kind::varying_rows:
      *path = beside::varying_rows(data);
      unwritten = write_derived(data, *path, *from.table, varying_rows_table, &made);
      *words = "the " + std::to_string(made.kept) + " rows of " + data +
               " that vary, without the " + std::to_string(made.from - made.kept) + " that do not";
      break;
  }
  if (!made.kept_as.empty()) {
    const std::string kept = "; the file that stood at " + *path + " is kept as " + made.kept_as;
    (unwritten ? unwritten.what : *words) += kept;
  }
  if (unwritten) words->clear();  // nothing holds it
  return unwritten;
}

// Only the plain way changes the choice; the other ways keep clustering as it was.
HeatmapChoice way_out_choice(const Plan& from, const WayOut& way) {
  HeatmapChoice choice = from.choice;
  if (way.kind == WayOut::Kind::plain) choice.clustered = false;
  return choice;
}
