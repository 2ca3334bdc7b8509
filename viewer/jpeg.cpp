// JPEG pictures read with libjpeg at a reduced scale: its DCT decodes a
// picture at k/8 of its size for little more than the cost of the result.
#include "viewer/jpeg.h"

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

// libjpeg reports a fatal error by calling a function that must not
// return; it jumps back into the function that started the call. Those
// functions hold only plain C data, so the jump skips no destructor.
struct JpegReader {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  std::jmp_buf back;
  std::FILE* file = nullptr;
  bool created = false;
  bool header = false;
  bool decoded = false;
  bool cut_short = false;
};

namespace {

void on_error(j_common_ptr info) {
  auto* r = static_cast<JpegReader*>(info->client_data);
  std::longjmp(r->back, 1);
}

// Warnings are not printed; a file cut short is remembered, since libjpeg
// fills the missing rows with grey instead of failing.
void on_message(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
    static_cast<JpegReader*>(info->client_data)->cut_short = true;
}

bool read_header(JpegReader* r) {
  if (setjmp(r->back) != 0) return false;
  jpeg_create_decompress(&r->info);
  r->created = true;
  jpeg_stdio_src(&r->info, r->file);
  return jpeg_read_header(&r->info, TRUE) == JPEG_HEADER_OK;
}

bool start(JpegReader* r, int eighths) {
  if (setjmp(r->back) != 0) return false;
  r->info.scale_num = static_cast<unsigned>(eighths);
  r->info.scale_denom = 8;
  r->info.out_color_space = JCS_RGB;
  r->info.quantize_colors = FALSE;
  jpeg_start_decompress(&r->info);
  return true;
}

// Each row goes to the sink through a buffer of libjpeg's own, which it
// frees itself, however the decode ends.
bool read_rows(JpegReader* r, RowSink* sink) {
  if (setjmp(r->back) != 0) return false;
  JSAMPARRAY row =
      (*r->info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&r->info), JPOOL_IMAGE,
                                   r->info.output_width * r->info.output_components, 1);
  while (r->info.output_scanline < r->info.output_height) {
    jpeg_read_scanlines(&r->info, row, 1);
    sink->row(row[0]);
  }
  jpeg_finish_decompress(&r->info);
  return !r->cut_short;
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
  JSAMPARRAY row = (*r->info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&r->info),
                                                JPOOL_IMAGE, r->info.output_width * 3, 1);
  for (int j = 0; j < h; ++j) {
    jpeg_read_scanlines(&r->info, row, 1);
    std::memcpy(&out->data[stride * static_cast<size_t>(j)], row[0], stride);
  }
  // The rows below are not wanted.
  jpeg_abort_decompress(&r->info);
  return !r->cut_short;
}

// Rows kept one after the other.
class Keeping : public RowSink {
 public:
  explicit Keeping(unsigned char* out, size_t stride) : at_(out), stride_(stride) {}
  void row(const unsigned char* pixels) override {
    std::memcpy(at_, pixels, stride_);
    at_ += stride_;
  }

 private:
  unsigned char* at_;
  size_t stride_;
};

}  // namespace

bool is_jpeg_file(const std::string& path) {
  unsigned char head[3] = {};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  const bool jpeg =
      std::fread(head, 1, 3, f) == 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
  std::fclose(f);
  return jpeg;
}

int scaled_side(int size, int eighths) {
  return static_cast<int>((static_cast<long long>(size) * eighths + 7) / 8);
}

int eighths_for(int iw, int ih, int w, int h) {
  for (int k = 1; k < 8; ++k)
    if (scaled_side(iw, k) >= w && scaled_side(ih, k) >= h) return k;
  return 8;
}

JpegFile::JpegFile(const std::string& path) : reader_(new JpegReader) {
  reader_->info.err = jpeg_std_error(&reader_->errors);
  reader_->errors.error_exit = on_error;
  reader_->errors.emit_message = on_message;
  reader_->info.client_data = reader_;
  reader_->file = std::fopen(path.c_str(), "rb");
  if (reader_->file != nullptr) reader_->header = read_header(reader_);
}

JpegFile::~JpegFile() {
  if (reader_->created) jpeg_destroy_decompress(&reader_->info);
  if (reader_->file != nullptr) std::fclose(reader_->file);
  delete reader_;
}

bool JpegFile::ok() const { return reader_->header; }
int JpegFile::width() const { return ok() ? static_cast<int>(reader_->info.image_width) : 0; }
int JpegFile::height() const { return ok() ? static_cast<int>(reader_->info.image_height) : 0; }

bool JpegFile::decode_rows(int eighths, RowSink& sink) {
  // A second decode would need the header read again.
  if (!ok() || reader_->decoded) return false;
  reader_->decoded = true;
  return start(reader_, eighths) &&
         static_cast<int>(reader_->info.output_width) == scaled_side(width(), eighths) &&
         static_cast<int>(reader_->info.output_height) == scaled_side(height(), eighths) &&
         reader_->info.output_components == 3 && read_rows(reader_, &sink);
}

bool JpegFile::decode(int eighths, Pixels* out) {
  out->w = scaled_side(width(), eighths);
  out->h = scaled_side(height(), eighths);
  out->d = 3;
  out->data.resize(static_cast<size_t>(out->w) * out->h * 3);
  Keeping keeping(out->data.data(), static_cast<size_t>(out->w) * 3);
  return decode_rows(eighths, keeping);
}

bool JpegFile::decode_region(int eighths, int* x, int y, int* w, int h, Pixels* out) {
  if (!ok() || reader_->decoded) return false;
  reader_->decoded = true;
  const int sw = scaled_side(width(), eighths), sh = scaled_side(height(), eighths);
  if (*x < 0 || y < 0 || *w <= 0 || h <= 0 || *x + *w > sw || y + h > sh) return false;
  return start(reader_, eighths) && static_cast<int>(reader_->info.output_width) == sw &&
         static_cast<int>(reader_->info.output_height) == sh &&
         reader_->info.output_components == 3 && read_region(reader_, x, y, w, h, out);
}
