// Text in fonts that have its glyphs: runs, each in the first of
// fontconfig's fonts for the face that holds it.
#include "message/fonts.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <fontconfig/fontconfig.h>

#include <deque>
#include <map>

#include "platform/text.h"

namespace {

// The fonts fontconfig gives for a face, in its order of preference, each
// with the characters it holds; and the toolkit's font of each family.
class Fallbacks {
 public:
  explicit Fallbacks(bool bold) : bold_(bold) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "sans:bold" : "sans"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result)) {
      for (int i = 0; i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        FcCharSet* held = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &held) == FcResultMatch)
          fonts_.push_back({reinterpret_cast<const char*>(family), FcCharSetCopy(held)});
      }
      FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
  }
  Fallbacks(const Fallbacks&) = delete;
  Fallbacks& operator=(const Fallbacks&) = delete;

  // The place in the list of the first font that holds `c`; 0 for none.
  size_t holding(FcChar32 c) const {
    for (size_t i = 0; i < fonts_.size(); ++i)
      if (FcCharSetHasChar(fonts_[i].held, c)) return i;
    return 0;
  }

  // The toolkit's font for the place: the face itself for the first, which
  // is what the face's own name resolves to.
  Fl_Font font(size_t place, Fl_Font face) {
    if (place == 0 || place >= fonts_.size()) return face;
    const std::string& family = fonts_[place].family;
    const auto known = toolkit_.find(family);
    if (known != toolkit_.end()) return known->second;
    // The toolkit keeps the name it is given; "B" asks for bold, " " not.
    names_.push_back((bold_ ? "B" : " ") + family);
    const Fl_Font f = static_cast<Fl_Font>(FL_FREE_FONT + next_free_++);
    Fl::set_font(f, names_.back().c_str());
    return toolkit_[family] = f;
  }

 private:
  struct Font {
    std::string family;
    FcCharSet* held;
  };
  bool bold_;
  std::vector<Font> fonts_;
  std::map<std::string, Fl_Font> toolkit_;
  std::deque<std::string> names_;
  static int next_free_;
};

int Fallbacks::next_free_ = 0;

Fallbacks& fallbacks(Fl_Font face) {
  static Fallbacks plain(false), bold(true);
  return face == FL_HELVETICA_BOLD ? bold : plain;
}

// The characters of `text`, each with where it starts and its code.
template <typename F>
void each_character(const std::string& text, F f) {
  for (size_t i = 0; i < text.size();) {
    const size_t n =
        std::min(platform::utf8_length(static_cast<unsigned char>(text[i])), text.size() - i);
    FcChar32 c = 0;
    FcUtf8ToUcs4(reinterpret_cast<const FcChar8*>(text.data() + i), &c, static_cast<int>(n));
    f(i, n, c);
    i += n;
  }
}

}  // namespace

std::vector<TextRun> text_runs(const std::string& text, Fl_Font face) {
  Fallbacks& fonts = fallbacks(face);
  std::vector<TextRun> runs;
  each_character(text, [&](size_t at, size_t n, FcChar32 c) {
    // Blanks and marks go with the run they stand in.
    const Fl_Font f =
        c <= ' ' && !runs.empty() ? runs.back().font : fonts.font(fonts.holding(c), face);
    if (runs.empty() || runs.back().font != f) runs.push_back({f, ""});
    runs.back().text.append(text, at, n);
  });
  return runs;
}

int runs_width(const std::string& text, Fl_Font face, int size) {
  double w = 0;
  for (const TextRun& run : text_runs(text, face)) {
    fl_font(run.font, size);
    w += fl_width(run.text.c_str());
  }
  fl_font(face, size);
  return static_cast<int>(w + 0.5);
}

void draw_runs(const std::string& text, Fl_Font face, int size, int x, int y) {
  double at = x;
  for (const TextRun& run : text_runs(text, face)) {
    fl_font(run.font, size);
    fl_draw(run.text.c_str(), static_cast<int>(at), y);
    at += fl_width(run.text.c_str());
  }
  fl_font(face, size);
}

Fl_Font font_for(const std::string& text, Fl_Font face) {
  Fallbacks& fonts = fallbacks(face);
  std::map<size_t, size_t> held;  // by place in the list: how many of the characters
  size_t characters = 0;
  each_character(text, [&](size_t, size_t, FcChar32 c) {
    ++characters;
    ++held[fonts.holding(c)];
  });
  // The face, unless a fallback holds more.
  size_t best = 0, most = held.count(0) ? held[0] : 0;
  for (const auto& [place, n] : held)
    if (n > most) best = place, most = n;
  return characters == 0 ? face : fonts.font(best, face);
}
