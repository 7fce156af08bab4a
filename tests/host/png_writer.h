// A minimal PNG writer for greyscale images (8 or 16 bits per sample) and
// 8-bit RGB images: no filtering, no compression (the zlib stream holds stored blocks only). It
// exists because the cross build has no PNG library; the files it writes are
// ordinary PNGs that any decoder reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace swell::host {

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

// Writes the bytes to a file; false (with the reason in `error`) on failure.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace swell::host
