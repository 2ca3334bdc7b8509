// The viewer window: shows one picture file, scaled down smoothly to fit a
// 1000 by 1000 area when it is larger, or says which file could not be shown.
#include "viewer/viewer.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl.H>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

const int box_w = 1000;
const int box_h = 1000;

// Window and box as every viewer has them; the box reaches 10 pixels past
// the window's right and bottom edges.
Fl_Box* make_viewer(Fl_Double_Window** window) {
  *window = new Fl_Double_Window(1000, 1000);
  return new Fl_Box(10, 10, box_w, box_h);
}

void finish(Fl_Double_Window* window, Fl_Box* box) {
  box->redraw();
  window->end();
  window->show();
}

// Weights of each source index over each destination cell, for one axis:
// destination cell i covers source span [i*s/n, (i+1)*s/n).
struct Span {
  int first;
  std::vector<float> weight;  // coverage of source indices first, first+1, ...
};

std::vector<Span> spans(int s, int n) {
  std::vector<Span> out(n);
  const double scale = static_cast<double>(s) / n;
  for (int i = 0; i < n; ++i) {
    const double a = i * scale, b = (i + 1) * scale;
    Span& sp = out[i];
    sp.first = static_cast<int>(a);
    for (int k = sp.first; k < s && k < b; ++k) {
      const double lo = k < a ? a : k, hi = k + 1 > b ? b : k + 1;
      sp.weight.push_back(static_cast<float>((hi - lo) / scale));
    }
  }
  return out;
}

}  // namespace

PictureSize fit_size(int iw, int ih, int bw, int bh) {
  if (iw <= bw && ih <= bh) return {iw, ih};
  if (iw > ih) return {bw, bh * ih / iw};
  return {bw * iw / ih, bh};
}

std::vector<unsigned char> area_average(const unsigned char* src, int sw, int sh, int d, int ld,
                                        int dw, int dh) {
  if (ld == 0) ld = sw * d;
  const std::vector<Span> xs = spans(sw, dw), ys = spans(sh, dh);
  // Rows first, then columns, each as a weighted sum over covered pixels.
  std::vector<float> rows(static_cast<size_t>(sh) * dw * d);
  for (int y = 0; y < sh; ++y) {
    const unsigned char* in = src + static_cast<size_t>(y) * ld;
    float* out = &rows[static_cast<size_t>(y) * dw * d];
    for (int x = 0; x < dw; ++x) {
      const Span& sp = xs[x];
      for (int c = 0; c < d; ++c) {
        float sum = 0;
        for (size_t k = 0; k < sp.weight.size(); ++k) sum += sp.weight[k] * in[(sp.first + k) * d + c];
        out[x * d + c] = sum;
      }
    }
  }
  std::vector<unsigned char> result(static_cast<size_t>(dw) * dh * d);
  std::vector<float> acc(static_cast<size_t>(dw) * d);
  for (int y = 0; y < dh; ++y) {
    const Span& sp = ys[y];
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (size_t k = 0; k < sp.weight.size(); ++k) {
      const float* row = &rows[(sp.first + k) * dw * d];
      for (size_t i = 0; i < acc.size(); ++i) acc[i] += sp.weight[k] * row[i];
    }
    unsigned char* out = &result[static_cast<size_t>(y) * dw * d];
    for (size_t i = 0; i < acc.size(); ++i) {
      const float v = acc[i] + 0.5f;
      out[i] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  }
  return result;
}

Fl_Image* load_fitted_picture(const std::string& path, int bw, int bh) {
  fl_register_images();
  Fl_Shared_Image* picture = Fl_Shared_Image::get(path.c_str(), 0, 0);
  if (picture == nullptr) return nullptr;
  // A corrupt file can still give an image, but an empty or failed one.
  if (picture->w() <= 0 || picture->h() <= 0 || picture->fail() < 0) {
    picture->release();
    return nullptr;
  }
  const PictureSize fit = fit_size(picture->w(), picture->h(), bw, bh);
  if (fit.w == picture->w() && fit.h == picture->h()) return picture;

  Fl_Image* scaled;
  const int d = picture->d();
  if (picture->count() == 1 && d >= 1 && d <= 4 && fit.w > 0 && fit.h > 0) {
    std::vector<unsigned char> pixels = area_average(
        reinterpret_cast<const unsigned char*>(picture->data()[0]), picture->w(), picture->h(), d,
        picture->ld(), fit.w, fit.h);
    unsigned char* owned = new unsigned char[pixels.size()];
    std::copy(pixels.begin(), pixels.end(), owned);
    Fl_RGB_Image* rgb = new Fl_RGB_Image(owned, fit.w, fit.h, d);
    rgb->alloc_array = 1;
    scaled = rgb;
  } else {
    scaled = picture->copy(fit.w, fit.h);  // pictures kept as pixmaps or bitmaps
  }
  picture->release();
  return scaled;
}

void show_image_window(const std::string& path) {
  Fl_Image* picture = load_fitted_picture(path, box_w, box_h);
  if (picture == nullptr) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    std::fprintf(stderr, "cannot show picture %s: %s\n", path.c_str(),
                 exists ? "not a readable picture" : "no such file");
    show_failure_window(path, exists ? "It is not a picture that can be read."
                                     : "The file does not exist.");
    return;
  }
  Fl_Double_Window* window;
  Fl_Box* box = make_viewer(&window);
  box->image(picture);
  finish(window, box);
}

void show_failure_window(const std::string& path, const std::string& reason) {
  Fl_Double_Window* window;
  Fl_Box* box = make_viewer(&window);
  box->copy_label(("Could not show the picture\n" + path + "\n" + reason).c_str());
  box->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  finish(window, box);
}
