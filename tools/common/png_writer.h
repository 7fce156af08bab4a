// The PNG writer of every program here: greyscale images (8 or 16 bits per
// sample) and 8-bit RGB images, no filtering. Where the build has zlib (the
// native one) the image data is deflated; the cross build has no zlib and
// writes stored (uncompressed) deflate blocks. Either way the files are
// ordinary PNGs that any decoder reads, and the same image gives the same
// bytes on every run of one build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/image.h"

namespace swell::png {

// CRC-32 of the PNG chunks (ISO 3309 polynomial 0xEDB88320, reflected),
// continued from `crc` (0 to start).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

// Adler-32 of the zlib trailer, continued from `adler` (1 to start).
std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

// A zlib stream that holds `raw` in stored (uncompressed) deflate blocks of at
// most 65535 bytes each; an empty input still gives one (final, empty) block.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw);

// A complete PNG file of a greyscale image, row by row. Returns an empty
// vector when a side is not positive or the image would not fit in memory.
std::vector<std::uint8_t> encodeGrey16(int width, int height, const std::uint16_t* samples);
std::vector<std::uint8_t> encodeGrey8(int width, int height, const std::uint8_t* samples);

// The same for an 8-bit RGB image: `rgb` holds R, G, B per pixel, row by row.
std::vector<std::uint8_t> encodeRgb8(int width, int height, const std::uint8_t* rgb);

// Whether image data is deflated (zlib present) or stored.
bool compresses();

// Encodes and writes a whole PNG file through a temporary (common/atomic_file.h):
// false, with one line naming the file and the system's reason, on failure,
// and nothing left behind. With `replace` false an existing file is kept and
// the write fails with "File exists".
bool writePng(const std::string& path, const Grey16Image& image, std::string& error, bool replace = true);
bool writePng(const std::string& path, const RgbImage& image, std::string& error, bool replace = true);

}  // namespace swell::png
