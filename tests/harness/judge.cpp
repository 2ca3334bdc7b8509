// R's own judgement of a heat map, apart from the program, from temp.R's
// very reading lines and plot call.
#include "harness/judge.h"

namespace gui {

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
