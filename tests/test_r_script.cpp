// The R script: its exact text for each kind, format and colour choice, the
// quoting of awkward paths (checked by real R), and a script that cannot be written.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "harness/support.h"
#include "r/r_script.h"

namespace {

// The fixed script, with markers for what varies.
const std::string golden =
    "Brindlewoodcraft <- function() {\n"
    "infile <- \"@P\"\n"
    "genexp <- read.table(infile, header = TRUE, sep=\"\", stringsAsFactors=FALSE)\n"
    "names_genexp <-genexp[, 1]\n"
    "genexp <- data.matrix(genexp[-1])\n"
    "if (\"gplots\" %in% installed.packages()[,\"Package\"] == FALSE) install.packages(\"gplots\", "
    "dependencies = NA, repos=\"https://cloud.r-project.org\", type=\"source\")\n"
    "require (gplots)\n"
    "row.names(genexp) <- names_genexp\n"
    "outfile <- \"@O@E\"\n"
    "@D(outfile , width=20, height=20, units=\"cm\", res=600)\n"
    "@PLOT\n"
    "outfile <- \"@O.jpg\"\n"
    "jpeg(outfile , width=20, height=20, units=\"cm\", res=600)\n"
    "@PLOT\n"
    "dev.off(which = dev.cur())\n"
    "}\n"
    "Brindlewoodcraft()\n"
    "rm(Brindlewoodcraft)\n";

// Replaces every occurrence of the marker. The search resumes behind the inserted value, so a
// value that contains its own marker is not expanded again and the loop ends. The marker must not
// be empty, since an empty one is found at every position.
std::string fill(std::string text, const std::string& marker, const std::string& value) {
  for (size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + value.size()))
    text.replace(at, marker.size(), value);
  return text;
}

// The plot lines are spelled out in full, not built from the choice, so a mistake in the script's
// own assembly cannot repeat itself in the expectation.
const char* const advanced_green_red =
    "heatmap.2(genexp, trace=\"none\", dendrogram=\"both\", Rowv=TRUE, Colv=TRUE, col = "
    "colorpanel (256, low=\"green\", high=\"red\"), margins=c(15,15))";
// Rowv=NA and Colv=NA keep rows and columns in the file's order and draw no dendrograms, where the
// advanced call asks for both.
const char* const simple_blue_yellow =
    "heatmap(genexp, Rowv=NA, Colv=NA, col = colorpanel (256, low=\"blue\", high=\"yellow\"), "
    "margins=c(15,15))";
const char* const simple_purple_orange =
    "heatmap(genexp, Rowv=NA, Colv=NA, col = colorpanel (256, low=\"purple\", high=\"orange\"), "
    "margins=c(15,15))";

TEST(RScriptText, MatchesTheFixedScriptForEveryChoice) {
  const SaveFormat png = SaveFormat::png, jpeg = SaveFormat::jpeg, tiff = SaveFormat::tiff;
  const struct {
    const char* name;
    HeatmapChoice choice;
    // `quoted` is the path as it stands inside an R string literal, before any percent sign is
    // doubled. `ext` and `device` are separate because they can differ, as .jpg and jpeg do.
    const char *path, *quoted, *ext, *device, *plot;
  } cases[] = {
      {"defaults",
       {"green", "red", true, tiff},
       "/data/expr.txt",
       "/data/expr.txt",
       ".tif",
       "tiff",
       advanced_green_red},
      {"PNG", {"green", "red", true, png}, "/d/x", "/d/x", ".png", "png", advanced_green_red},
      {"JPEG", {"green", "red", true, jpeg}, "/d/x", "/d/x", ".jpg", "jpeg", advanced_green_red},
      {"simple",
       {"blue", "yellow", false, tiff},
       "/d/x",
       "/d/x",
       ".tif",
       "tiff",
       simple_blue_yellow},
      {"simple kind, PNG",
       {"purple", "orange", false, png},
       "/d/x",
       "/d/x",
       ".png",
       "png",
       simple_purple_orange},
      {"backslashes doubled",
       {"green", "red", true, tiff},
       "C:\\data\\x.txt",
       "C:\\\\data\\\\x.txt",
       ".tif",
       "tiff",
       advanced_green_red},
      {"double quote escaped",
       {"green", "red", true, tiff},
       "/d/a\"b.txt",
       "/d/a\\\"b.txt",
       ".tif",
       "tiff",
       advanced_green_red},
      {"escaped quote not rescanned",
       {"green", "red", true, tiff},
       "/d/\\\"",
       "/d/\\\\\\\"",
       ".tif",
       "tiff",
       advanced_green_red},
      {"space and newline kept",
       {"green", "red", true, tiff},
       "/d/my data\nx.txt",
       "/d/my data\nx.txt",
       ".tif",
       "tiff",
       advanced_green_red},
      // R's picture devices read their file name as a printf format.
      {"a percent sign, doubled in the pictures' names",
       {"green", "red", true, tiff},
       "/d%d/5% \"x%%.txt",
       "/d%d/5% \\\"x%%.txt",
       ".tif",
       "tiff",
       advanced_green_red},
  };
  for (const auto& c : cases) {
    // @PLOT has to go before @P, which is its first two characters: the other way round, a plot
    // line would become the path followed by "LOT". The paths go in last, so the earlier fills
    // cannot touch their text.
    std::string expected = fill(fill(fill(golden, "@PLOT", c.plot), "@D", c.device), "@E", c.ext);
    std::string outfile = c.quoted;
    // Stepping by 2 passes both the inserted sign and the original, or the loop would double the
    // same one forever. "5%" becomes "5%%" and "x%%" becomes "x%%%%".
    for (size_t at = outfile.find('%'); at != std::string::npos; at = outfile.find('%', at + 2))
      outfile.insert(at, "%");
    // Only the picture names get the doubled signs; infile is read as a plain file name. @O is
    // filled after @P, so a case's path must not itself contain "@O".
    expected = fill(fill(expected, "@P", c.quoted), "@O", outfile);
    EXPECT_EQ(r_script_text(c.path, c.choice), expected) << c.name;
    // Built from the raw path, without escapes or doubling, because this is the name on disk: /d/x
    // saved as PNG gives /d/x.png.
    EXPECT_EQ(saved_picture_path(c.path, c.choice.format), c.path + std::string(c.ext)) << c.name;
  }
}

TEST(WriteRScript, WritesTempRInTheWorkingDirectory) {
  gui::TempDir dir;
  // Declared after dir and therefore destroyed before it, so the working directory is dealt with
  // while the folder's object still lives.
  gui::ScopedCwd cwd(dir.path());
  const HeatmapChoice choice{"green", "red", true, SaveFormat::tiff};
  gui::write_text("temp.R", "an older, longer script that must not survive in part\n\n\n\n\n");
  // The result tests true when there is a problem, so false means the script was written.
  ASSERT_FALSE(write_r_script("/data/expr.txt", choice));
  EXPECT_EQ(gui::read_text("temp.R"), r_script_text("/data/expr.txt", choice));
}

TEST(WriteRScript, ReportsAScriptThatCannotBeWritten) {
  gui::TempDir dir;
  gui::ScopedCwd cwd(dir.path());
  gui::fs::create_directory("temp.R");  // denies the write even to root
  // The reason has to be the system's own text for opening a directory to write, with nothing
  // added.
  EXPECT_EQ(write_r_script("/data/expr.txt", {"green", "red", true, SaveFormat::tiff}).what,
            std::strerror(EISDIR));
  // The obstacle must still be there: a failed write may not clear away what stands under the
  // script's name.
  EXPECT_TRUE(gui::fs::is_directory("temp.R"));
}

// Real R reads and names the pictures after a path full of characters that
// mean something to R or to the shell, and runs nothing that they spell.
TEST(WriteRScript, AwkwardPathsReachRIntact) {
  gui::TempDir dir;
  gui::ScopedCwd cwd(dir.path());
  // Both touch commands name relative files, so if R or a shell ran them, the files would appear
  // in the working directory, where the last two checks look.
  const std::string name = "odd \"name\" \\ $(touch pwned); `touch pwned2`\nline two.txt";
  const gui::fs::path data = dir.path() / name;
  // Three rows by three numeric columns, as heatmap() refuses a matrix with fewer than two of
  // either.
  gui::write_text(data, "gene s1 s2 s3\ng1 1 2 3\ng2 3 1 2\ng3 2 2 1\n");
  ASSERT_FALSE(write_r_script(data.string(), {"blue", "yellow", false, SaveFormat::png}));
  ASSERT_EQ(std::system("Rscript temp.R > /dev/null 2>&1"), 0);
  // 20 cm at 600 dots per inch is 20 / 2.54 * 600 = 4724.4, cut to 4724 pixels a side. Finding
  // both pictures under the raw name also shows that the quoting came out right.
  EXPECT_EQ(gui::picture_size(data.string() + ".png"), std::make_pair(4724, 4724));
  EXPECT_EQ(gui::picture_size(data.string() + ".jpg"), std::make_pair(4724, 4724));
  EXPECT_FALSE(gui::fs::exists("pwned"));
  EXPECT_FALSE(gui::fs::exists("pwned2"));
}

}  // namespace
