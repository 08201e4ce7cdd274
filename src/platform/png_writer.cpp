/*
 * Turns the screen into a PNG held in memory, and optionally into a file. The pixels are expanded
 * to RGB rows, which libpng compresses through callbacks into one Encoding that carries both the
 * output and any error text. Nothing reaches the disk until the whole picture has been encoded, so
 * an encoding failure leaves the target path untouched.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/output_file.h"

namespace platform {

namespace {

struct Encoding {
  std::string bytes;
  std::string error;
};

// The output buffer is reserved up front for more than any 640 x 480 picture can take,
// so appending never allocates: no C++ exception has to pass through libpng.
constexpr std::size_t output_capacity =
    std::size_t{Framebuffer::width} * Framebuffer::height * 3 + 256 * 1024;

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Encoding*>(png_get_io_ptr(png));
  if (out->bytes.size() + length > out->bytes.capacity()) png_error(png, "picture too large");
  out->bytes.append(reinterpret_cast<const char*>(data), length);
}

// Passed instead of null because libpng would then install its own flush, which treats the io
// pointer as a FILE*.
void flush_nothing(png_structp) {}

void record_error(png_structp png, png_const_charp message) {
  auto* out = static_cast<Encoding*>(png_get_error_ptr(png));
  out->error = message;
  // Lands in the setjmp branch of encode; libpng requires that an error handler never returns.
  png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

// Only plain locals live in this frame, so libpng's longjmp on an error skips no
// destructor; the rows and the output belong to the caller.
bool encode(const std::vector<png_bytep>& rows, Encoding* out) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, out, record_error, ignore_warning);
  if (!png) {
    out->error = "cannot start the PNG encoder";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // info is set before setjmp and not changed after it, so its value is still defined when a
  // longjmp comes back here.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // Keeps the text from record_error; the fallback serves a null info, where no message was
    // recorded.
    if (out->error.empty()) out->error = "cannot start the PNG encoder";
    return false;
  }
  png_set_write_fn(png, out, append_bytes, flush_nothing);
  png_set_IHDR(png, info, Framebuffer::width, Framebuffer::height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool encode_png(const Framebuffer& screen, std::string* bytes, std::string* error) {
  std::vector<png_byte> rgb(std::size_t{Framebuffer::width} * Framebuffer::height * 3);
  std::vector<png_bytep> rows(Framebuffer::height);
  for (int y = 0; y < Framebuffer::height; ++y) {
    // The rows point into rgb, which must therefore not be resized before encode returns.
    png_bytep row = rgb.data() + std::size_t{3} * Framebuffer::width * y;
    rows[y] = row;
    for (int x = 0; x < Framebuffer::width; ++x) {
      // Red is in bits 16 to 23, so 0x55AAFF is stored as 0x55, 0xAA, 0xFF; each cast keeps the
      // low eight bits.
      std::uint32_t c = Framebuffer::rgb(screen.colour_at(x, y));
      row[3 * x] = static_cast<png_byte>(c >> 16);
      row[3 * x + 1] = static_cast<png_byte>(c >> 8);
      row[3 * x + 2] = static_cast<png_byte>(c);
    }
  }
  Encoding out;
  // Must come before encode, since append_bytes takes the capacity as its limit: 640 * 480 * 3 +
  // 262144 = 1183744 bytes.
  out.bytes.reserve(output_capacity);
  if (!encode(rows, &out)) {
    if (error) *error = out.error;
    return false;
  }
  *bytes = std::move(out.bytes);
  return true;
}

bool write_png(const Framebuffer& screen, const std::string& path, std::string* error) {
  std::string bytes;
  if (!encode_png(screen, &bytes, error)) {
    // Only encoder messages need the path added; those of write_output_file already begin with it.
    if (error) *error = path + ": " + *error;
    return false;
  }
  return write_output_file(path, bytes, error);
}

}  // namespace platform
