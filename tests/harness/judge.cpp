// R's own judgement of a heat map, apart from the program, from temp.R's
// very reading lines and plot call.
#include "harness/judge.h"

#include <algorithm>
#include <sstream>

namespace gui {

// Wraps everything in one local() and labels each printed line by its first word, which
// read_r_judge splits on. Numbers are printed with 17 significant digits so that doubles come back
// exactly. cat writes a matrix column by column, so the merge matrix is transposed to print one
// join's pair after another. A side without a dendrogram prints no tree lines.
std::string r_judge(const std::string& infile, const HeatmapChoice& choice) {
  return "local({\n"
         "suppressPackageStartupMessages(library(gplots))\n"
         // The packages' own functions, whatever a profile made of them.
         "heatmap.2 <- gplots::heatmap.2; heatmap <- stats::heatmap\n"
         "num <- function(x) paste(sprintf('%.17g', x), collapse = ' ')\n"
         "infile <- \"" +
         quote_for_r(infile) + "\"\n" + reading_lines() + naming_line() +
         "jpeg(tempfile(), width=20, height=20, units=\"cm\", res=600)\n"
         "cat('map judge\\n')\n"
         "cat('device', dev.size('px'), '\\n')\n"
         "h <- " +
         // Evaluated inside the call, which sees none of the names here.
         plot_call(choice,
                   ", add.expr = {u <- par('usr'); cat('panel', sprintf('%.17g', "
                   "c(grconvertX(u[1:2], 'user', 'device'), grconvertY(u[3:4], 'user', "
                   "'device'), u)), '\\n')}") +
         "invisible(dev.off())\n"
         "cat('rows', h$rowInd, '\\n')\n"
         "cat('columns', h$colInd, '\\n')\n"
         "for (side in c('row', 'col')) {\n"
         "  d <- h[[paste0(side, 'Dendrogram')]]\n"
         "  if (!inherits(d, 'dendrogram')) next\n"
         "  t <- as.hclust(d)\n"
         "  cat(paste0(side, 'merge'), t(t$merge), '\\n')\n"
         "  cat(paste0(side, 'height'), num(t$height), '\\n')\n"
         "}\n"
         "cat('end\\n')\n"
         "})\n";
}

}  // namespace gui

namespace gui {

// Lines with other labels, such as device or end, are skipped, and whatever the output lacks stays
// zero or empty.
RDrawn read_r_judge(const std::string& output) {
  RDrawn r;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string what;
    words >> what;
    std::vector<double> v;
    for (double x; words >> x;) v.push_back(x);
    // Takes the numbers two by two: -1 -2 1 -3 becomes the joins {-1, -2} and {1, -3}.
    const auto merges = [&](std::vector<std::array<int, 2>>* m) {
      for (size_t i = 0; i + 1 < v.size(); i += 2)
        m->push_back({static_cast<int>(v[i]), static_cast<int>(v[i + 1])});
    };
    // The line goes on with the panel's user coordinates, which are not kept.
    if (what == "panel" && v.size() >= 4) {
      r.left = v[0], r.right = v[1], r.bottom = v[2], r.top = v[3];
    } else if (what == "rows") {
      r.row_ind.assign(v.begin(), v.end());
    } else if (what == "columns") {
      r.col_ind.assign(v.begin(), v.end());
    } else if (what == "rowmerge") {
      merges(&r.row_merge);
    } else if (what == "colmerge") {
      merges(&r.col_merge);
    } else if (what == "rowheight") {
      r.row_height = v;
    } else if (what == "colheight") {
      r.col_height = v;
    }
  }
  return r;
}

// Works in a single pass because hclust numbers a join after the joins it contains, so both
// children are finished before their parent.
std::vector<RJoin> r_joins(const RDrawn& r, bool rows) {
  const std::vector<std::array<int, 2>>& merge = rows ? r.row_merge : r.col_merge;
  const std::vector<double>& height = rows ? r.row_height : r.col_height;
  const std::vector<int>& order = rows ? r.row_ind : r.col_ind;
  double top = 0;
  for (double h : height) top = std::max(top, h);
  const double n = static_cast<double>(order.size());
  const double cell = rows ? (r.bottom - r.top) / n : (r.right - r.left) / n;
  // Each leaf's place in R's order (from 1): the rows drawn from the
  // bottom up, the columns from the left.
  std::vector<double> place(order.size() + 1, 0);
  // An order of 3 1 2 gives place[3] = 1, place[1] = 2 and place[2] = 3; slot 0 stays unused, as R
  // counts from 1.
  for (size_t p = 0; p < order.size(); ++p) place[static_cast<size_t>(order[p])] = p + 1.0;
  // Place p is the centre of a cell: with left 100 and cells of 10, place 1 is at 105 and 1.5 at
  // 110.
  const auto pixel = [&](double p) {
    return rows ? r.bottom - (p - 0.5) * cell : r.left + (p - 0.5) * cell;
  };
  std::vector<RJoin> joins(merge.size());
  std::vector<double> middle(merge.size());
  for (size_t k = 0; k < merge.size(); ++k) {
    RJoin& j = joins[k];
    for (const int m : merge[k]) {
      if (m < 0) {
        j.leaves.push_back(-m - 1);
      } else {
        joins[static_cast<size_t>(m) - 1].parent = static_cast<int>(k);
        // The reference stays valid while j grows, since joins has its full size from the start.
        const std::vector<int>& below = joins[static_cast<size_t>(m) - 1].leaves;
        j.leaves.insert(j.leaves.end(), below.begin(), below.end());
      }
    }
    const auto at = [&](int m) {
      return m < 0 ? place[static_cast<size_t>(-m)] : middle[static_cast<size_t>(m) - 1];
    };
    // Halfway between the two children, not the mean of the leaves: places 1 and 2 join at 1.5,
    // and with place 3 at 2.25.
    middle[k] = (at(merge[k][0]) + at(merge[k][1])) / 2;
    // With r.left at 270, the highest join lies at 10 and height 0 at 260.
    const double across =
        top > 0 ? (1.04 * top - height[k]) / (1.08 * top) * (rows ? r.left : r.top) : 0;
    j.x = rows ? across : pixel(middle[k]);
    j.y = rows ? pixel(middle[k]) : across;
    // In the order drawn: the rows from the top, the columns from the left.
    std::sort(j.leaves.begin(), j.leaves.end(), [&](int a, int b) {
      const double pa = place[static_cast<size_t>(a) + 1], pb = place[static_cast<size_t>(b) + 1];
      return rows ? pa > pb : pa < pb;
    });
  }
  return joins;
}

}  // namespace gui
