/*
 * Turns arrays of samples into complete PNG files in memory and passes the bytes on to be written
 * as whole files. The public encoders meet in encodeImage, which puts a filter byte before each
 * row, has imageStream pack the rows into a zlib stream, and frames the result as checksummed
 * chunks. An image that is refused comes back as an empty vector. Two checksums are at work:
 * CRC-32 guards each chunk, and Adler-32 closes the zlib stream that zlibStored builds by hand.
 */
#include "common/png_writer.h"

#include "common/atomic_file.h"

#ifdef SWELL_PNG_ZLIB
#include <zlib.h>
#endif

#include <array>
#include <cstdio>
#include <cstring>

namespace swell::png {
namespace {

// A stored block gives its length in 16 bits, so no block can hold more.
constexpr std::size_t kMaxStoredBlock = 65535;
// Image data beyond this is refused rather than half written.
constexpr std::uint64_t kMaxImageBytes = std::uint64_t{1} << 30;
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kColourGrey = 0;
constexpr std::uint8_t kColourRgb = 2;
constexpr std::uint8_t kFilterNone = 0;

// Entry n is the CRC state left after shifting byte n through eight steps, which lets crc32 do one
// lookup per byte. For n = 128, seven shifts bring the bit down to 1 and the eighth step leaves
// 0xEDB88320.
std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// Low byte first, as deflate wants its block lengths, while the numbers around them go through
// putBig32: 300 (0x012C) becomes 2C 01.
void putLittle16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// length, type, data, CRC over type and data
void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    // Noted after the length is written, because the CRC covers type and data but not the length.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig32(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

// The IDAT data: deflated where zlib is there, stored blocks otherwise.
std::vector<std::uint8_t> imageStream(const std::vector<std::uint8_t>& raw) {
#ifdef SWELL_PNG_ZLIB
    // compressBound gives the worst case; compress2 then overwrites size with the real length,
    // hence the resize. If it fails, control falls through to stored blocks, which are just as
    // valid in an IDAT.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) == Z_OK) {
        out.resize(size);
        return out;
    }
#endif
    return zlibStored(raw);
}

// Signature, IHDR, one IDAT with the scanlines (each led by its filter byte)
// and IEND. A pixel is `channels` samples of `bitDepth` bits, big-endian.
std::vector<std::uint8_t> encodeImage(int width, int height, int bitDepth, std::uint8_t colourType, int channels,
                                      const std::uint8_t* bigEndianSamples) {
    if (width <= 0 || height <= 0 || bigEndianSamples == nullptr) return {};
    // Worked out in 64 bits: even the largest int sides at three bytes a pixel stay below 2^64, so
    // the size check cannot wrap. The + 1 below is each row's filter byte.
    const std::uint64_t rowBytes =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(channels * bitDepth / 8);
    if ((rowBytes + 1) * static_cast<std::uint64_t>(height) > kMaxImageBytes) return {};

    std::vector<std::uint8_t> scanlines;
    scanlines.reserve(static_cast<std::size_t>((rowBytes + 1) * static_cast<std::uint64_t>(height)));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bigEndianSamples + static_cast<std::size_t>(y) * rowBytes;
        scanlines.push_back(kFilterNone);
        scanlines.insert(scanlines.end(), row, row + rowBytes);
    }

    std::vector<std::uint8_t> header;
    putBig32(header, static_cast<std::uint32_t>(width));
    putBig32(header, static_cast<std::uint32_t>(height));
    header.push_back(static_cast<std::uint8_t>(bitDepth));
    header.push_back(colourType);
    header.push_back(0);  // compression: deflate
    header.push_back(0);  // filter method: adaptive (every row uses None)
    header.push_back(0);  // no interlace

    std::vector<std::uint8_t> file(kSignature, kSignature + sizeof kSignature);
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", imageStream(scanlines));
    putChunk(file, "IEND", {});
    return file;
}

}  // namespace

// The inversion on entry undoes the one on return, so passing an earlier result as crc continues
// it, and a size of 0 returns crc unchanged.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = makeCrcTable();
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half. The single
// byte 97 from the start value 1 gives a = 98 and b = 98, so 0x00620062.
std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler) {
    constexpr std::uint32_t kModulus = 65521;
    std::uint32_t a = adler & 0xFFFFu, b = adler >> 16;
    for (std::size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % kModulus;
        b = (b + a) % kModulus;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out;
    // Five bytes of header per full block; the 16 covers the last block's header, the two leading
    // bytes and the four of the checksum.
    out.reserve(raw.size() + raw.size() / kMaxStoredBlock * 5 + 16);
    // CMF 0x78: deflate with a 32 KiB window; FLG 0x01 makes 0x7801 a multiple of 31.
    out.push_back(0x78);
    out.push_back(0x01);
    std::size_t at = 0;
    // The test comes last so that empty input still writes its one final block. 70000 bytes make a
    // block of 65535 and a final one of 4465.
    do {
        const std::size_t length = raw.size() - at < kMaxStoredBlock ? raw.size() - at : kMaxStoredBlock;
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored); the rest of the byte is padding
        putLittle16(out, static_cast<std::uint32_t>(length));
        // The length's complement, which a decoder checks against it: 4465 (0x1171) is followed by
        // 0xEE8E.
        putLittle16(out, static_cast<std::uint32_t>(~length & 0xFFFFu));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // Taken over the raw bytes, without the block headers.
    putBig32(out, adler32(raw.data(), raw.size()));
    return out;
}

std::vector<std::uint8_t> encodeGrey16(int width, int height, const std::uint16_t* samples) {
    if (width <= 0 || height <= 0 || samples == nullptr) return {};
    const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // Guards the allocation below and leaves out the filter bytes, which encodeImage counts: 32768
    // x 16384 passes here with exactly 2^30 bytes and is refused there.
    if (count * 2 > kMaxImageBytes) return {};
    std::vector<std::uint8_t> bigEndian(static_cast<std::size_t>(count) * 2);
    // Shifting, rather than copying memory, gives the high byte first on any host.
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        bigEndian[2 * i] = static_cast<std::uint8_t>(samples[i] >> 8);
        bigEndian[2 * i + 1] = static_cast<std::uint8_t>(samples[i]);
    }
    return encodeImage(width, height, 16, kColourGrey, 1, bigEndian.data());
}

std::vector<std::uint8_t> encodeGrey8(int width, int height, const std::uint8_t* samples) {
    return encodeImage(width, height, 8, kColourGrey, 1, samples);
}

std::vector<std::uint8_t> encodeRgb8(int width, int height, const std::uint8_t* rgb) {
    return encodeImage(width, height, 8, kColourRgb, 3, rgb);
}

bool compresses() {
#ifdef SWELL_PNG_ZLIB
    return true;
#else
    return false;
#endif
}

// The encoder goes by width and height alone, so pixels must hold at least that many samples.
bool writePng(const std::string& path, const Grey16Image& image, std::string& error, bool replace) {
    return files::writeWholeFile(path, encodeGrey16(image.width, image.height, image.pixels.data()), error, replace);
}

bool writePng(const std::string& path, const RgbImage& image, std::string& error, bool replace) {
    return files::writeWholeFile(path, encodeRgb8(image.width, image.height, image.pixels.data()), error, replace);
}

}  // namespace swell::png
