// The message window: text wrapped to its width whatever it holds, every
// part of the message present, and nothing running off the window.
#include <gtest/gtest.h>

#include <sstream>

#include "harness/gui.h"
#include "message/message.h"

// Last: the toolkit's X11 headers define macros (None) that clash with the
// test framework's names.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

namespace {

int code_points(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(WrapText, BreaksAtBlanksAndInsideWordsTooLong) {
  const struct {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"short", 10, {"short"}},
      {"", 10, {""}},
      {"the file is empty", 10, {"the file", "is empty"}},
      {"/a/very/long/path.txt", 8, {"/a/very/", "long/pat", "h.txt"}},
      {"two\nlines", 10, {"two", "lines"}},
      {"  line 6 did not have", 12, {"  line 6 did", "not have"}},
      {"      indented", 6, {"      ", "indent", "ed"}},
      {"caf\xc3\xa9 \xc3\xa9t\xc3\xa9s", 4, {"caf\xc3\xa9", "\xc3\xa9t\xc3\xa9s"}},
      {"\xc3\xa9\xc3\xa9\xc3\xa9", 2, {"\xc3\xa9\xc3\xa9", "\xc3\xa9"}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrap_text(c.text, c.width, code_points), c.lines) << c.text;
}

// Every box's text, its lines joined by blanks where the wrapping broke them.
std::string text_of(Fl_Window* w, bool* fits) {
  std::string all;
  *fits = true;
  for (int i = 0; i < w->children(); ++i) {
    Fl_Widget* child = w->child(i);
    if (child->label() == nullptr) continue;
    all += std::string(child->label()) + "\n";
    if (child->x() < 0 || child->x() + child->w() > w->w() || child->y() + child->h() > w->h())
      *fits = false;
    fl_font(child->labelfont(), child->labelsize());
    std::istringstream lines(child->label());
    for (std::string line; std::getline(lines, line);)
      if (fl_width(line.c_str()) > child->w()) *fits = false;
  }
  return all;
}

TEST(FailureWindow, ShowsEveryPartWithinItsWidth) {
  gui::XServer x;
  const std::string path = "/home/me/" + std::string(150, 'x') + "/@data [2026].txt";
  const std::string r_line = "Error in " + std::string(200, 'r') + " : cannot open";
  show_failure_window({"No heat map was made",
                       path,
                       "R stopped with an error (status 1):",
                       {r_line, "  no lines available in input"},
                       "The data file is empty."});
  Fl_Window* w = Fl::first_window();
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->label(), "No heat map was made");
  bool fits = false;
  std::string text = text_of(w, &fits);
  EXPECT_TRUE(fits) << text;
  for (const std::string& part :
       {std::string("No heat map was made"), std::string("R stopped with an error (status 1):"),
        std::string("  no lines available in input"), std::string("The data file is empty.")})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  // The long path and R's long line come back whole, breaks and blanks aside.
  const auto squeezed = [](const std::string& s) {
    std::string out;
    for (char c : s)
      if (c != '\n' && c != ' ') out += c;
    return out;
  };
  EXPECT_NE(squeezed(text).find(squeezed(path)), std::string::npos);
  EXPECT_NE(squeezed(text).find(squeezed(r_line)), std::string::npos);
}

// A path of thousands of characters, and R's lines with tabs: cut to a
// few lines each, so that the window and its button stay on the screen.
TEST(FailureWindow, StaysWithinTheScreenWhateverItsTextHolds) {
  gui::XServer x;
  show_failure_window({"No heat map was made", "/data/" + std::string(5000, 'p') + ".txt",
                       "R stopped with an error (status 1):",
                       std::vector<std::string>(40, "\tcol\tcol\tcol " + std::string(90, 'r')),
                       "The data file is empty."});
  Fl_Window* w = Fl::first_window();
  ASSERT_NE(w, nullptr);
  EXPECT_LT(w->h(), 700);
  bool fits = false;
  const std::string text = text_of(w, &fits);
  EXPECT_TRUE(fits) << text;
  EXPECT_EQ(text.find('\t'), std::string::npos);
  EXPECT_NE(text.find("        col     col"), std::string::npos)
      << "tabs not at every eighth column";
  EXPECT_NE(text.find("pp...\n"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("The data file is empty."), std::string::npos);
}

// A line too long for its place keeps its start and its end (a path its
// file name) about a mark, within the width and whole characters.
TEST(FittedLine, CutsTheMiddleOfALineTooLong) {
  EXPECT_EQ(fitted_line("abcdefghij", 10, code_points), "abcdefghij");
  EXPECT_EQ(fitted_line("abcdefghij", 7, code_points), "abc\xe2\x80\xa6hij");
  EXPECT_EQ(fitted_line("Saved /home/me/data/run-2026/x.txt.TP53-MYC.txt", 30, code_points),
            "Saved /home\xe2\x80\xa6x.txt.TP53-MYC.txt");
  EXPECT_EQ(fitted_line("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 4, code_points),
            "\xc3\xa9\xc3\xa9\xe2\x80\xa6\xc3\xa9");
}

TEST(CutTo, EndsTheLastKeptLineWithAnEllipsisWithinTheWidth) {
  const std::vector<std::string> lines{"abcdef", "ghijkl", "mnopqr"};
  EXPECT_EQ(cut_to(lines, 3, 6, code_points), lines);
  EXPECT_EQ(cut_to(lines, 2, 6, code_points), (std::vector<std::string>{"abcdef", "ghi..."}));
  EXPECT_EQ(cut_to({"ab", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "x"}, 2, 5, code_points),
            (std::vector<std::string>{"ab", "\xc3\xa9\xc3\xa9..."}));
}

}  // namespace
