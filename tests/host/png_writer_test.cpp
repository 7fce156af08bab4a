// The PNG writer's checksums and stored-block framing. Whole files are decoded
// independently by check_png.py (and pngcheck where it is installed).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/png_writer.h"

namespace swell::png {
namespace {

// Exercises the writer in layers: first its checksums against literal values, then its zlib
// framing, then whole encoded files. For a file, parse walks the chunks and joins the IDAT data,
// unstore strips the zlib framing from that, and the scanlines left are compared with bytes
// written out by hand. Both helpers check stored checksums with the writer's own crc32 and
// adler32, so their verdicts rest on the known values tested first.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Reads a big-endian number, so 00 00 00 0D gives 13. Each byte is widened to unsigned 32 bits
// before the shift, because a byte of 0x80 or more shifted by 24 would not fit a signed int. The
// caller must make sure that four bytes exist from `at`.
std::uint32_t big32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

TEST(PngChecksums, KnownValues) {
    struct Case {
        std::string text;
        std::uint32_t crc, adler;
    };
    // Adler-32 starts at 1, which is why empty input gives 1 and not 0. For "a" both sums become 1
    // + 97 = 98 = 0x62, hence 0x00620062.
    const Case cases[] = {
        {"", 0x00000000u, 0x00000001u},
        {"a", 0xE8B7BE43u, 0x00620062u},
        {"123456789", 0xCBF43926u, 0x091E01DEu},
        {"Wikipedia", 0xADAAC02Eu, 0x11E60398u},
        {"IEND", 0xAE426082u, 0x02D70121u},
    };
    for (const Case& c : cases) {
        const auto b = bytesOf(c.text);
        EXPECT_EQ(crc32(b.data(), b.size()), c.crc) << '"' << c.text << '"';
        EXPECT_EQ(adler32(b.data(), b.size()), c.adler) << '"' << c.text << '"';
    }
}

TEST(PngChecksums, ContinueAcrossPieces) {
    const auto b = bytesOf("The quick brown fox jumps over the lazy dog");
    // The cuts at 0 and at the full length make one piece empty, so a zero-length call must hand
    // back the checksum it was given.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{17}, b.size()}) {
        EXPECT_EQ(crc32(b.data() + cut, b.size() - cut, crc32(b.data(), cut)), 0x414FA339u) << "cut " << cut;
        EXPECT_EQ(adler32(b.data() + cut, b.size() - cut, adler32(b.data(), cut)), 0x5BDC0FDAu) << "cut " << cut;
    }
}

TEST(PngChecksums, AdlerReducesLongRunsOfHighBytes) {
    // 0xFF bytes make both sums pass the modulus many times over.
    const std::vector<std::uint8_t> b(100000, 0xFF);
    // A plain reference that reduces after every byte, so neither sum can overflow. Without
    // reduction the second sum would reach about 1.275e12, far past 32 bits, so an implementation
    // that puts off the modulus too long gives a different result.
    std::uint32_t a = 1, s = 0;
    for (std::uint8_t v : b) {
        a = (a + v) % 65521;
        s = (s + a) % 65521;
    }
    EXPECT_EQ(adler32(b.data(), b.size()), (s << 16) | a);
}

// Walks the stored blocks of a zlib stream and returns their payload; fails
// the test on any framing fault.
std::vector<std::uint8_t> unstore(const std::vector<std::uint8_t>& z, int& blocks) {
    std::vector<std::uint8_t> payload;
    blocks = 0;
    // An empty payload still takes 11 bytes: the zlib header, one block header and the Adler-32.
    EXPECT_GE(z.size(), 2u + 5u + 4u);
    // The two header bytes, read big-endian, must be a multiple of 31: 0x78 0x01 is 30721 = 31 x
    // 991.
    EXPECT_EQ((z[0] << 8 | z[1]) % 31, 0) << "zlib header check bits";
    EXPECT_EQ(z[0] & 0x0F, 8) << "deflate";
    EXPECT_EQ(z[1] & 0x20, 0) << "no preset dictionary";
    std::size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > z.size()) {
            ADD_FAILURE() << "stream ends inside a block header";
            return payload;
        }
        EXPECT_EQ(z[at] & 0x06, 0) << "block " << blocks << " is not stored";
        last = (z[at] & 1) != 0;
        // LEN and NLEN are little-endian, unlike the zlib trailer and the PNG fields that big32
        // reads.
        const std::size_t length = z[at + 1] | (z[at + 2] << 8);
        const std::size_t inverse = z[at + 3] | (z[at + 4] << 8);
        // XOR with 0xFFFF complements just the low 16 bits, so a length of 5 needs 0xFFFA; `~`
        // would also set the upper bits of size_t.
        EXPECT_EQ(length ^ 0xFFFFu, inverse) << "block " << blocks << " NLEN";
        at += 5;
        if (at + length > z.size()) {
            ADD_FAILURE() << "block " << blocks << " runs past the stream";
            return payload;
        }
        payload.insert(payload.end(), z.begin() + static_cast<std::ptrdiff_t>(at),
                       z.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        ++blocks;
        if (!last) {
            EXPECT_EQ(length, 65535u) << "only the last block may be short";
        }
    }
    EXPECT_EQ(at + 4, z.size()) << "the Adler-32 trailer ends the stream";
    if (at + 4 <= z.size()) {
        // The Adler-32 covers the unpacked payload, not the block headers.
        EXPECT_EQ(big32(z, at), adler32(payload.data(), payload.size()));
    }
    return payload;
}

TEST(PngZlibStored, SplitsIntoBlocksOfAtMost65535Bytes) {
    struct Case {
        std::size_t size;
        int blocks;
    };
    // The sizes sit on both sides of each block boundary. 131070 is exactly two full blocks and
    // must not gain an empty third, while size 0 still needs one block to carry the last-block
    // flag.
    const Case cases[] = {{0, 1}, {1, 1}, {65534, 1}, {65535, 1}, {65536, 2}, {131070, 2}, {131071, 3}, {200000, 4}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> raw(c.size);
        // i * 7 alone repeats every 256 bytes; the i / 251 term breaks that rhythm, so misplaced
        // data is more likely to show.
        for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        int blocks = 0;
        EXPECT_EQ(unstore(zlibStored(raw), blocks), raw) << c.size << " bytes";
        EXPECT_EQ(blocks, c.blocks) << c.size << " bytes";
    }
}

// The parts of a file the tests look at: its IHDR fields and its IDAT data.
struct ParsedPng {
    std::uint32_t width = 0, height = 0;
    // -1 cannot come from a file byte, so it marks fields that were not read.
    int depth = -1, colour = -1;
    std::vector<std::uint8_t> idat;
};

ParsedPng parse(const std::vector<std::uint8_t>& file) {
    ParsedPng png;
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, IHDR with its 13 data bytes, an empty IDAT and IEND. Returning here keeps the
    // fixed offsets below, up to byte 28, inside the file.
    if (file.size() < 8u + 25u + 12u + 12u) {
        ADD_FAILURE() << "a file of " << file.size() << " bytes is too short";
        return png;
    }
    EXPECT_EQ(std::memcmp(file.data(), signature, 8), 0);
    EXPECT_EQ(big32(file, 8), 13u);
    EXPECT_EQ(std::memcmp(file.data() + 12, "IHDR", 4), 0);
    png.width = big32(file, 16);
    png.height = big32(file, 20);
    png.depth = file[24];
    png.colour = file[25];
    EXPECT_EQ(file[26] | file[27] | file[28], 0) << "deflate, adaptive filtering, no interlace";

    // Every chunk's CRC covers its type and data; the last chunk is IEND.
    std::size_t at = 8;
    std::string last;
    // 12 bytes frame each chunk: length, type and CRC.
    while (at + 12 <= file.size()) {
        const std::uint32_t length = big32(file, at);
        if (at + 12 + length > file.size()) {
            ADD_FAILURE() << "chunk at byte " << at << " runs past the file";
            return png;
        }
        last.assign(reinterpret_cast<const char*>(file.data() + at + 4), 4);
        EXPECT_EQ(big32(file, at + 8 + length), crc32(file.data() + at + 4, length + 4)) << last;
        // Consecutive IDAT chunks carry one zlib stream, so their data must be joined before
        // unstore can read it.
        if (last == "IDAT")
            png.idat.insert(png.idat.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                            file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        at += 12 + length;
    }
    EXPECT_EQ(at, file.size());
    // Any chunk after IEND would have replaced `last`, so this also pins IEND to the end.
    EXPECT_EQ(last, "IEND");
    return png;
}

TEST(PngEncode, HeaderChunkCrcsAndScanlines) {
    const std::uint16_t grey16[] = {0x0102, 0xA0B0, 0xFFFF, 0x0000, 0x8000, 0x7FFF};
    const std::uint8_t grey8[] = {1, 2, 3, 250, 251, 252};
    // Two pixels by two: R, G, B each, in an order no channel swap survives.
    const std::uint8_t rgb[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xFF, 0x00, 0x80, 0x01, 0x02, 0x03};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::uint32_t width, height;
        int depth, colour;
        // Filter byte 0 before each row, then the samples big-endian.
        std::vector<std::uint8_t> scanlines;
    };
    const Case cases[] = {
        {"grey16", encodeGrey16(3, 2, grey16), 3, 2, 16, 0,
         {0, 0x01, 0x02, 0xA0, 0xB0, 0xFF, 0xFF, 0, 0x00, 0x00, 0x80, 0x00, 0x7F, 0xFF}},
        {"grey8", encodeGrey8(2, 3, grey8), 2, 3, 8, 0, {0, 1, 2, 0, 3, 250, 0, 251, 252}},
        {"rgb8", encodeRgb8(2, 2, rgb), 2, 2, 8, 2,
         {0, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0xFF, 0x00, 0x80, 0x01, 0x02, 0x03}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedPng png = parse(c.file);
        EXPECT_EQ(png.width, c.width);
        EXPECT_EQ(png.height, c.height);
        EXPECT_EQ(png.depth, c.depth) << "bit depth";
        EXPECT_EQ(png.colour, c.colour) << "colour type";
        int blocks = 0;
        EXPECT_EQ(unstore(png.idat, blocks), c.scanlines);
    }
}

TEST(PngEncode, RefusesEmptyAndMissingImages) {
    // One sample is enough behind the refused sizes only if the encoders return before reading
    // pixels.
    const std::uint16_t wide[1] = {0};
    const std::uint8_t narrow[1] = {0};
    EXPECT_TRUE(encodeGrey16(0, 1, wide).empty());
    EXPECT_TRUE(encodeGrey16(1, -1, wide).empty());
    EXPECT_TRUE(encodeGrey16(1, 1, nullptr).empty());
    EXPECT_TRUE(encodeGrey8(1, 0, narrow).empty());
    // 4.9e9 pixels do not fit in 32 bits, so a product taken in that width would wrap and hide the
    // true size.
    EXPECT_TRUE(encodeGrey8(70000, 70000, narrow).empty()) << "beyond the size limit";
    // The smallest valid image must encode, or an encoder that returned nothing for any input
    // would pass the refusals.
    EXPECT_FALSE(encodeGrey8(1, 1, narrow).empty());
    const std::uint8_t pixel[3] = {0, 0, 0};
    EXPECT_TRUE(encodeRgb8(0, 1, pixel).empty());
    EXPECT_TRUE(encodeRgb8(1, 1, nullptr).empty());
    // At 3 bytes a pixel 20000 x 20000 is beyond the limit (in greyscale it
    // would not be): the size check must count every channel.
    EXPECT_TRUE(encodeRgb8(20000, 20000, pixel).empty()) << "beyond the size limit";
    EXPECT_FALSE(encodeRgb8(1, 1, pixel).empty());
}

}  // namespace
}  // namespace swell::png
