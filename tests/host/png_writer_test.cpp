// The PNG writer's checksums and stored-block framing. Whole files are decoded
// independently by check_png.py (and pngcheck where it is installed).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "png_writer.h"

namespace swell::host {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::uint32_t big32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

TEST(PngChecksums, KnownValues) {
    struct Case {
        std::string text;
        std::uint32_t crc, adler;
    };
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
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{17}, b.size()}) {
        EXPECT_EQ(crc32(b.data() + cut, b.size() - cut, crc32(b.data(), cut)), 0x414FA339u) << "cut " << cut;
        EXPECT_EQ(adler32(b.data() + cut, b.size() - cut, adler32(b.data(), cut)), 0x5BDC0FDAu) << "cut " << cut;
    }
}

TEST(PngChecksums, AdlerReducesLongRunsOfHighBytes) {
    // 0xFF bytes make both sums pass the modulus many times over.
    const std::vector<std::uint8_t> b(100000, 0xFF);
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
    EXPECT_GE(z.size(), 2u + 5u + 4u);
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
        const std::size_t length = z[at + 1] | (z[at + 2] << 8);
        const std::size_t inverse = z[at + 3] | (z[at + 4] << 8);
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
        EXPECT_EQ(big32(z, at), adler32(payload.data(), payload.size()));
    }
    return payload;
}

TEST(PngZlibStored, SplitsIntoBlocksOfAtMost65535Bytes) {
    struct Case {
        std::size_t size;
        int blocks;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {65534, 1}, {65535, 1}, {65536, 2}, {131070, 2}, {131071, 3}, {200000, 4}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> raw(c.size);
        for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        int blocks = 0;
        EXPECT_EQ(unstore(zlibStored(raw), blocks), raw) << c.size << " bytes";
        EXPECT_EQ(blocks, c.blocks) << c.size << " bytes";
    }
}

TEST(PngEncode, HeaderAndChunkCrcs) {
    const std::uint16_t samples[] = {0x0102, 0xA0B0, 0xFFFF, 0x0000, 0x8000, 0x7FFF};
    const auto file = encodeGrey16(3, 2, samples);
    ASSERT_GT(file.size(), 8u + 25u + 12u + 12u);
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(std::memcmp(file.data(), signature, 8), 0);
    EXPECT_EQ(big32(file, 8), 13u);
    EXPECT_EQ(std::memcmp(file.data() + 12, "IHDR", 4), 0);
    EXPECT_EQ(big32(file, 16), 3u);
    EXPECT_EQ(big32(file, 20), 2u);
    EXPECT_EQ(file[24], 16) << "bit depth";
    EXPECT_EQ(file[25], 0) << "greyscale";

    // Every chunk's CRC covers its type and data; the last chunk is IEND.
    std::size_t at = 8;
    std::string last;
    std::vector<std::uint8_t> idat;
    while (at + 12 <= file.size()) {
        const std::uint32_t length = big32(file, at);
        ASSERT_LE(at + 12 + length, file.size());
        last.assign(reinterpret_cast<const char*>(file.data() + at + 4), 4);
        EXPECT_EQ(big32(file, at + 8 + length), crc32(file.data() + at + 4, length + 4)) << last;
        if (last == "IDAT") idat.insert(idat.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                        file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        at += 12 + length;
    }
    EXPECT_EQ(at, file.size());
    EXPECT_EQ(last, "IEND");

    // Scanlines: filter byte 0, then the samples big-endian.
    int blocks = 0;
    const std::vector<std::uint8_t> expected = {0, 0x01, 0x02, 0xA0, 0xB0, 0xFF, 0xFF,
                                                0, 0x00, 0x00, 0x80, 0x00, 0x7F, 0xFF};
    EXPECT_EQ(unstore(idat, blocks), expected);
}

TEST(PngEncode, RefusesEmptyAndMissingImages) {
    const std::uint16_t wide[1] = {0};
    const std::uint8_t narrow[1] = {0};
    EXPECT_TRUE(encodeGrey16(0, 1, wide).empty());
    EXPECT_TRUE(encodeGrey16(1, -1, wide).empty());
    EXPECT_TRUE(encodeGrey16(1, 1, nullptr).empty());
    EXPECT_TRUE(encodeGrey8(1, 0, narrow).empty());
    EXPECT_TRUE(encodeGrey8(70000, 70000, narrow).empty()) << "beyond the size limit";
    EXPECT_FALSE(encodeGrey8(1, 1, narrow).empty());
}

}  // namespace
}  // namespace swell::host
