// JPEG pictures read with libjpeg at a reduced scale, its DCT decoding a
// picture at k/8 of its size for little more than the cost of the result;
// within a memory budget and a number of scans, and damage never shown.
#include "decode/jpeg.h"

#include <jerror.h>
#include <jpeglib.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

// libjpeg reports a fatal error by calling a function that must not
// return; it jumps back into the function that started the call. Those
// functions hold only plain C data, so the jump skips no destructor.
struct JpegReader {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf back;
  std::FILE* file = nullptr;
  platform::OpenedFile opened;
  bool created = false;
  bool header = false;
  bool decoded = false;
  bool cmyk = false;
  std::string fault;
};

namespace {

void on_error(j_common_ptr info) {
  auto* r = static_cast<JpegReader*>(info->client_data);
  if (r->fault.empty()) {
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    const int code = info->err->msg_code;
    r->fault = code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE
                   ? "decoding it needs more memory than this program gives a picture"
                   : text;
  }
  std::longjmp(r->back, 1);
}

// A warning is of corrupt data, or of data that end early: libjpeg would
// draw grey where it has no data, so the picture is damaged. Others'
// trace messages are not printed.
void on_message(j_common_ptr info, int level) {
  if (level >= 0) return;
  auto* r = static_cast<JpegReader*>(info->client_data);
  if (!r->fault.empty()) return;
  if (info->err->msg_code == JWRN_JPEG_EOF) {
    r->fault = "its data end early";
    return;
  }
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  r->fault = text;
}

// A picture that takes ever more scans (an attack, or damage) is stopped.
void on_progress(j_common_ptr info) {
  const auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number > tunables::jpeg_scan_limit) {
    auto* r = static_cast<JpegReader*>(info->client_data);
    r->fault = "it holds more than " + std::to_string(tunables::jpeg_scan_limit) + " scans";
    std::longjmp(r->back, 1);
  }
}

bool read_header(JpegReader* r, long long budget) {
  if (setjmp(r->back) != 0) return false;
  jpeg_create_decompress(&r->info);
  r->created = true;
  r->info.mem->max_memory_to_use = static_cast<long>(budget);
  r->progress.progress_monitor = on_progress;
  r->info.progress = &r->progress;
  jpeg_stdio_src(&r->info, r->file);
  return jpeg_read_header(&r->info, TRUE) == JPEG_HEADER_OK;
}

bool start(JpegReader* r, int eighths) {
  if (setjmp(r->back) != 0) return false;
  r->info.scale_num = static_cast<unsigned>(eighths);
  r->info.scale_denom = 8;
  // libjpeg gives no RGB of a CMYK picture: its ink is turned to light here.
  r->cmyk = r->info.jpeg_color_space == JCS_CMYK || r->info.jpeg_color_space == JCS_YCCK;
  r->info.out_color_space = r->cmyk ? JCS_CMYK : JCS_RGB;
  r->info.quantize_colors = FALSE;
  jpeg_start_decompress(&r->info);
  return r->info.output_components == (r->cmyk ? 4 : 3);
}

// A row as RGB: a CMYK row's inks, which an Adobe picture stores inverted
// (255 for no ink), multiplied out, in place.
void to_rgb(const JpegReader* r, unsigned char* row, JDIMENSION width) {
  if (!r->cmyk) return;
  const bool inverted = r->info.saw_Adobe_marker;
  for (JDIMENSION i = 0; i < width; ++i) {
    const unsigned char* in = row + 4 * i;
    unsigned char* out = row + 3 * i;
    const int k = inverted ? in[3] : 255 - in[3];
    unsigned char rgb[3];
    for (int c = 0; c < 3; ++c)
      rgb[c] = static_cast<unsigned char>((inverted ? in[c] : 255 - in[c]) * k / 255);
    std::memcpy(out, rgb, 3);
  }
}

JSAMPARRAY row_buffer(JpegReader* r) {
  return (*r->info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&r->info), JPOOL_IMAGE,
                                      r->info.output_width * r->info.output_components, 1);
}

// Each row goes to the sink through a buffer of libjpeg's own, which it
// frees itself, however the decode ends.
bool read_rows(JpegReader* r, RowSink* sink) {
  if (setjmp(r->back) != 0) return false;
  JSAMPARRAY row = row_buffer(r);
  while (r->info.output_scanline < r->info.output_height) {
    jpeg_read_scanlines(&r->info, row, 1);
    to_rgb(r, row[0], r->info.output_width);
    sink->row(row[0]);
  }
  jpeg_finish_decompress(&r->info);
  return r->fault.empty();
}

// Rows `y` to `y + h` of the decode, of the columns from `*x` on, `*w`
// wide; libjpeg widens them to whole blocks and says how in `*x` and `*w`.
bool read_region(JpegReader* r, int* x, int y, int* w, int h, Pixels* out) {
  if (setjmp(r->back) != 0) return false;
  JDIMENSION left = static_cast<JDIMENSION>(*x), width = static_cast<JDIMENSION>(*w);
  jpeg_crop_scanline(&r->info, &left, &width);
  *x = static_cast<int>(left);
  *w = static_cast<int>(width);
  // Cropped, a row holds the region's columns from its start.
  const size_t stride = static_cast<size_t>(width) * 3;
  out->w = *w;
  out->h = h;
  out->d = 3;
  out->data.resize(stride * static_cast<size_t>(h));
  if (y > 0) jpeg_skip_scanlines(&r->info, static_cast<JDIMENSION>(y));
  JSAMPARRAY row = row_buffer(r);
  for (int j = 0; j < h; ++j) {
    jpeg_read_scanlines(&r->info, row, 1);
    to_rgb(r, row[0], width);
    std::memcpy(&out->data[stride * static_cast<size_t>(j)], row[0], stride);
  }
  // The rows below are not wanted.
  jpeg_abort_decompress(&r->info);
  return r->fault.empty();
}

}  // namespace

bool jpeg_head(const unsigned char* head, size_t n) {
  return n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

int scaled_side(int size, int eighths) {
  return static_cast<int>((static_cast<long long>(size) * eighths + 7) / 8);
}

int eighths_for(int iw, int ih, int w, int h) {
  for (int k = 1; k < 8; ++k)
    if (scaled_side(iw, k) >= w && scaled_side(ih, k) >= h) return k;
  return 8;
}

JpegFile::JpegFile(const std::string& path, long long budget)
    : JpegFile(platform::open_regular(path), budget) {}

JpegFile::JpegFile(const platform::OpenedFile& opened, long long budget) : reader_(new JpegReader) {
  reader_->info.err = jpeg_std_error(&reader_->errors);
  reader_->errors.error_exit = on_error;
  reader_->errors.emit_message = on_message;
  reader_->info.client_data = reader_;
  reader_->opened = opened;
  if (reader_->opened.fd >= 0) reader_->file = fdopen(reader_->opened.fd, "rb");
  if (reader_->file != nullptr) reader_->header = read_header(reader_, budget);
}

JpegFile::~JpegFile() {
  if (reader_->created) jpeg_destroy_decompress(&reader_->info);
  if (reader_->file != nullptr)
    std::fclose(reader_->file);
  else if (reader_->opened.fd >= 0)
    close(reader_->opened.fd);
  delete reader_;
}

bool JpegFile::ok() const { return reader_->header; }
int JpegFile::width() const { return ok() ? static_cast<int>(reader_->info.image_width) : 0; }
int JpegFile::height() const { return ok() ? static_cast<int>(reader_->info.image_height) : 0; }
DataProblem JpegFile::problem() const {
  return reader_problem(reader_->opened, reader_->fault, ok());
}

long long JpegFile::decoder_bytes() const {
  if (!ok() || !reader_->info.progressive_mode) return 0;
  // Two bytes a coefficient, 64 to a block, the blocks of each component.
  long long blocks = 0;
  const jpeg_decompress_struct& i = reader_->info;
  for (int c = 0; c < i.num_components; ++c) {
    const jpeg_component_info& comp = i.comp_info[c];
    const long long across = (static_cast<long long>(i.image_width) * comp.h_samp_factor +
                              8LL * i.max_h_samp_factor - 1) /
                             (8LL * i.max_h_samp_factor);
    const long long down = (static_cast<long long>(i.image_height) * comp.v_samp_factor +
                            8LL * i.max_v_samp_factor - 1) /
                           (8LL * i.max_v_samp_factor);
    blocks += across * down;
  }
  return blocks * 64 * 2;
}

bool JpegFile::decode_rows(int eighths, RowSink& sink) {
  // A second decode would need the header read again.
  if (!ok() || reader_->decoded) return false;
  reader_->decoded = true;
  return start(reader_, eighths) &&
         static_cast<int>(reader_->info.output_width) == scaled_side(width(), eighths) &&
         static_cast<int>(reader_->info.output_height) == scaled_side(height(), eighths) &&
         read_rows(reader_, &sink);
}

bool JpegFile::decode(int eighths, Pixels* out) {
  out->w = scaled_side(width(), eighths);
  out->h = scaled_side(height(), eighths);
  out->d = 3;
  out->data.resize(static_cast<size_t>(out->w) * out->h * 3);
  KeptRows kept(out);
  return decode_rows(eighths, kept);
}

bool JpegFile::decode_region(int eighths, int* x, int y, int* w, int h, Pixels* out) {
  if (!ok() || reader_->decoded) return false;
  reader_->decoded = true;
  const int sw = scaled_side(width(), eighths), sh = scaled_side(height(), eighths);
  if (*x < 0 || y < 0 || *w <= 0 || h <= 0 || *x + *w > sw || y + h > sh) return false;
  return start(reader_, eighths) && static_cast<int>(reader_->info.output_width) == sw &&
         static_cast<int>(reader_->info.output_height) == sh &&
         read_region(reader_, x, y, w, h, out);
}
