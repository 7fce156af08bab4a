/*
 * Decodes a PNG file into samples widened to 16 bits. readPng owns the open file and the message
 * buffer, while decode owns the libpng structs and frees them on both of its ways out. A libpng
 * error passes from onPngError by long jump into decode, which returns false, and readPng turns
 * the saved text into the caller's error.
 */
#include "preview/png_io.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <cstdio>


namespace swell::preview {
namespace {

// libpng reports an error by a long jump back to the setjmp of the call that
// started it; the message goes here first. The functions that hold a setjmp
// keep only plain locals, so nothing needs unwinding.
struct PngMessage {
    char text[256];
};

// libpng requires that this handler does not return, hence the jump at its end. The message is
// copied first, cut to 255 characters.
void onPngError(png_structp png, png_const_charp message) {
    auto* out = static_cast<PngMessage*>(png_get_error_ptr(png));
    std::snprintf(out->text, sizeof out->text, "%s", message);
    png_longjmp(png, 1);
}

// Without a handler libpng would print its warnings to standard error.
void onPngWarning(png_structp, png_const_charp) {}

bool decode(std::FILE* file, DecodedPng& out, PngMessage& message) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, onPngError, onPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // The jump target must be set before the reading calls below, since any of them can fail. The
    // destroy call accepts a null info.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int channels = png_get_channels(png, info);
    const int depth = png_get_bit_depth(png, info);
    // These rows belong to `info` and go away with it, so the samples are copied out before the
    // structs are destroyed.
    png_bytepp rows = png_get_rows(png, info);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.channels = channels;
    out.bitDepth = depth;
    out.samples.assign(static_cast<std::size_t>(width) * height * static_cast<std::size_t>(channels), 0);
    const std::size_t perRow = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    for (png_uint_32 y = 0; y < height; ++y)
        for (std::size_t s = 0; s < perRow; ++s) {
            // PNG stores 16-bit samples high byte first: the bytes 0x12 0x34 give 4660.
            const png_bytep row = rows[y];
            out.samples[y * perRow + s] = depth == 16
                                              ? static_cast<std::uint16_t>((row[2 * s] << 8) | row[2 * s + 1])
                                              : static_cast<std::uint16_t>(row[s]);
        }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool readPng(const std::string& path, DecodedPng& out, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return false;
    }
    PngMessage message{};
    const bool ok = decode(file, out, message);
    std::fclose(file);
    // The text is still empty when creating a libpng struct returned null without reporting an
    // error.
    if (!ok) error = "cannot read '" + path + "': " + (message.text[0] ? message.text : "PNG decoder failed");
    return ok;
}

}  // namespace swell::preview
