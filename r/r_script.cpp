// The R script `temp.R` that draws a heat map of a data file: its text,
// formed from the data path and the user's choice, and the writing of it.
#include "r/r_script.h"

#include <cstring>

#include "platform/beside.h"
#include "platform/files.h"
#include "platform/tunables.h"

const char* const script_file = "temp.R";
const char* const script_lock_file = ".temp.R.script.heatmap-lock";

namespace {

const char* const cran_mirror = "https://cloud.r-project.org";
// Of the picture devices' lines, what follows the device's name.
const std::string device_size = "(outfile , width=" + std::to_string(tunables::picture_cm) +
                                ", height=" + std::to_string(tunables::picture_cm) +
                                ", units=\"cm\", res=" + std::to_string(tunables::picture_dpi) +
                                ")\n";

// The extension and R's device of each save format.
struct Saved {
  const char* extension;
  const char* device;
};

Saved saved_as(SaveFormat format) {
  switch (format) {
    case SaveFormat::png:
      return {".png", "png"};
    case SaveFormat::jpeg:
      return {".jpg", "jpeg"};
    case SaveFormat::tiff:
      break;
  }
  return {".tif", "tiff"};
}

}  // namespace

std::string quote_for_r(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

std::string device_file_name(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == '%') out += '%';
    out += c;
  }
  return out;
}

std::string saved_picture_path(const std::string& data_path, SaveFormat format) {
  return beside::saved_picture(data_path, saved_as(format).extension);
}

std::string reading_lines() {
  return "genexp <- read.table(infile, header = TRUE, sep=\"\", stringsAsFactors=FALSE)\n"
         "names_genexp <-genexp[, 1]\n"
         "genexp <- data.matrix(genexp[-1])\n";
}

std::string naming_line() { return "row.names(genexp) <- names_genexp\n"; }

std::string plot_call(const HeatmapChoice& choice, const std::string& more) {
  const std::string ramp = "col = colorpanel (256, low=\"" + choice.low + "\", high=\"" +
                           choice.high + "\"), margins=c(15,15)" + more + ")\n";
  if (choice.clustered)
    return "heatmap.2(genexp, trace=\"none\", dendrogram=\"both\", Rowv=TRUE, Colv=TRUE, " + ramp;
  return "heatmap(genexp, Rowv=NA, Colv=NA, " + ramp;
}

std::string r_script_text(const std::string& data_path, const HeatmapChoice& choice) {
  const std::string p = quote_for_r(data_path);
  const std::string out = quote_for_r(device_file_name(data_path));
  const std::string plot = plot_call(choice);

  std::string s;
  s += "Brindlewoodcraft <- function() {\n";
  s += "infile <- \"" + p + "\"\n";
  s += reading_lines();
  s += "if (\"gplots\" %in% installed.packages()[,\"Package\"] == FALSE) "
       "install.packages(\"gplots\", dependencies = NA, repos=\"";
  s += cran_mirror;
  s += "\", type=\"source\")\n";
  s += "require (gplots)\n";
  s += naming_line();
  const Saved saved = saved_as(choice.format);
  s += "outfile <- \"" + out + saved.extension + "\"\n";
  s += std::string(saved.device) + device_size;
  s += plot;
  s += "outfile <- \"" + out + ".jpg\"\n";
  s += std::string("jpeg") + device_size;
  s += plot;
  s += "dev.off(which = dev.cur())\n";
  s += "}\n";
  s += "Brindlewoodcraft()\n";
  s += "rm(Brindlewoodcraft)\n";
  return s;
}

DataProblem write_r_script(const std::string& data_path, const HeatmapChoice& choice) {
  // A half-written or stale script must never reach R, nor may the script
  // be written through a link left at its name.
  const int err = platform::write_whole_file(script_file, r_script_text(data_path, choice));
  if (err == 0) return {};
  return {std::strerror(err), ""};
}
