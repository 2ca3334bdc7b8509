// PNG pictures read with libpng, row by row, as 8-bit RGB (any transparency
// laid on the viewer's grey), opened without waiting on what is no regular
// file and read only as far as a memory budget allows.
#include "decode/png.h"

#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files.h"

// libpng, as libjpeg, reports a fatal error by a jump back into the
// function that called it, which holds only plain data meanwhile.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::FILE* file = nullptr;
  platform::OpenedFile opened;
  bool header = false;
  bool decoded = false;
  png_uint_32 width = 0, height = 0;
  bool interlaced = false;
  std::string fault;
};

namespace {

void on_error(png_structp png, png_const_charp message) {
  auto* r = static_cast<PngReader*>(png_get_error_ptr(png));
  if (r->fault.empty()) {
    const std::string m = message;
    r->fault = m.find("Not enough image data") != std::string::npos ||
                       m.find("Read Error") != std::string::npos ||
                       m.find("read error") != std::string::npos
                   ? "its data end early"
                   : m;
  }
  png_longjmp(png, 1);
}

// Warnings (an odd colour profile, say) leave the picture whole.
void on_warning(png_structp, png_const_charp) {}

bool read_header(PngReader* r) {
  if (setjmp(png_jmpbuf(r->png)) != 0) return false;
  png_init_io(r->png, r->file);
  png_read_info(r->png, r->info);
  int depth, colour, interlace;
  png_get_IHDR(r->png, r->info, &r->width, &r->height, &depth, &colour, &interlace, nullptr,
               nullptr);
  r->interlaced = interlace != PNG_INTERLACE_NONE;
  return r->width > 0 && r->height > 0;
}

// Every kind of PNG as 8-bit RGB, transparent parts on the window's grey.
void as_rgb(PngReader* r) {
  png_set_expand(r->png);
  png_set_strip_16(r->png);
  png_set_gray_to_rgb(r->png);
  png_color_16 grey = {0, 192, 192, 192, 192};
  png_set_background(r->png, &grey, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
}

// The buffers are the caller's: a jump out of libpng skips this frame.
struct Buffers {
  std::vector<unsigned char> pixels;
  std::vector<png_bytep> rows;
};

bool read_rows(PngReader* r, RowSink* sink, Buffers* b) {
  if (setjmp(png_jmpbuf(r->png)) != 0) return false;
  as_rgb(r);
  const int passes = png_set_interlace_handling(r->png);
  png_read_update_info(r->png, r->info);
  if (png_get_channels(r->png, r->info) != 3 || png_get_bit_depth(r->png, r->info) != 8) {
    r->fault = "it is of a kind of PNG this program does not read";
    return false;
  }
  const size_t stride = static_cast<size_t>(r->width) * 3;
  if (passes > 1) {
    // Interlaced: each pass fills in the same rows, so all are held.
    b->pixels.resize(stride * r->height);
    b->rows.resize(r->height);
    for (png_uint_32 y = 0; y < r->height; ++y) b->rows[y] = &b->pixels[stride * y];
    png_read_image(r->png, b->rows.data());
    for (png_uint_32 y = 0; y < r->height; ++y) sink->row(b->rows[y]);
  } else {
    b->pixels.resize(stride);
    for (png_uint_32 y = 0; y < r->height; ++y) {
      png_read_row(r->png, b->pixels.data(), nullptr);
      sink->row(b->pixels.data());
    }
  }
  png_read_end(r->png, nullptr);
  return r->fault.empty();
}

}  // namespace

bool png_head(const unsigned char* head, size_t n) {
  return n >= 8 && png_sig_cmp(head, 0, 8) == 0;
}

PngFile::PngFile(const std::string& path) : PngFile(platform::open_regular(path)) {}

PngFile::PngFile(const platform::OpenedFile& opened) : reader_(new PngReader) {
  PngReader* r = reader_;
  r->opened = opened;
  if (r->opened.fd < 0) return;
  r->file = fdopen(r->opened.fd, "rb");
  if (r->file == nullptr) return;
  r->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, r, on_error, on_warning);
  if (r->png != nullptr) r->info = png_create_info_struct(r->png);
  if (r->info != nullptr) r->header = read_header(r);
}

PngFile::~PngFile() {
  if (reader_->png != nullptr) png_destroy_read_struct(&reader_->png, &reader_->info, nullptr);
  if (reader_->file != nullptr)
    std::fclose(reader_->file);
  else if (reader_->opened.fd >= 0)
    close(reader_->opened.fd);
  delete reader_;
}

bool PngFile::ok() const { return reader_->header; }
int PngFile::width() const { return ok() ? static_cast<int>(reader_->width) : 0; }
int PngFile::height() const { return ok() ? static_cast<int>(reader_->height) : 0; }
DataProblem PngFile::problem() const {
  return reader_problem(reader_->opened, reader_->fault, ok());
}

long long PngFile::decoder_bytes() const {
  return ok() && reader_->interlaced ? 3LL * reader_->width * reader_->height : 0;
}

bool PngFile::decode_rows(RowSink& sink) {
  if (!ok() || reader_->decoded) return false;
  reader_->decoded = true;
  Buffers buffers;
  return read_rows(reader_, &sink, &buffers);
}

namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

}  // namespace

std::string png_bytes(const Pixels& pixels) {
  std::string bytes;
  if (pixels.d != 3 || pixels.w < 1 || pixels.h < 1) return bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, append_bytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.w), static_cast<png_uint_32>(pixels.h), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int r = 0; r < pixels.h; ++r)
    png_write_row(png, pixels.data.data() + static_cast<size_t>(r) * pixels.w * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}
