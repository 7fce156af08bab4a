/*
 * Reduces a set of RGB frames to one shared palette and writes them as a looping GIF. quantise
 * counts colours cut to 15 bits, so the palette search handles distinct colours rather than
 * pixels; it divides them into boxes, averages each box into a palette entry and gives each pixel
 * an index. writeAnimatedGif runs it first, then opens the output, lets encodeGif pass the result
 * through giflib, and commits only if that succeeded. Without SWELL_PREVIEW_GIF the quantiser
 * stays available and writing just reports an error.
 */
#include "preview/gif_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "common/atomic_file.h"

#ifdef SWELL_PREVIEW_GIF
#include <gif_lib.h>
#endif

namespace swell::preview {
namespace {

constexpr int kBins = 1 << 15;  // 5 bits per channel
// The most entries a GIF colour table can hold, which also lets an index fit in one byte.
constexpr int kPaletteSize = 256;

// Red takes the top five bits, blue the lowest: (200, 100, 50) becomes 25, 12, 6 and so bin 25990.
// channelOf undoes this with c = 0 for red.
int binOf(const std::uint8_t* rgb) { return ((rgb[0] >> 3) << 10) | ((rgb[1] >> 3) << 5) | (rgb[2] >> 3); }
int channelOf(int bin, int c) { return (bin >> (10 - 5 * c)) & 31; }

// A box of histogram bins, listed in `order[first, last)`.
struct Box {
    // The boxes together partition `order`, so a box may reorder its own range without disturbing
    // another.
    int first, last;
    std::uint64_t pixels;
};

}  // namespace

IndexedFrames quantise(const std::vector<RgbImage>& frames) {
    std::vector<std::uint64_t> histogram(kBins, 0);
    for (const RgbImage& frame : frames)
        for (std::size_t p = 0; p + 2 < frame.pixels.size(); p += 3) ++histogram[static_cast<std::size_t>(binOf(&frame.pixels[p]))];

    // Only bins in use enter, so no box ever has a pixel count of zero and the average below can
    // divide by it.
    std::vector<int> order;
    for (int b = 0; b < kBins; ++b)
        if (histogram[static_cast<std::size_t>(b)] != 0) order.push_back(b);

    // Median cut: split the most populous box that still holds two colours, at
    // the pixel median of its widest channel.
    std::vector<Box> boxes;
    if (!order.empty()) {
        std::uint64_t total = 0;
        for (int b : order) total += histogram[static_cast<std::size_t>(b)];
        boxes.push_back({0, static_cast<int>(order.size()), total});
    }
    while (static_cast<int>(boxes.size()) < kPaletteSize) {
        // Equal pixel counts keep the earliest box, which makes the choice repeatable. No
        // candidate is left once each box holds one bin; with 256 or fewer bins in use, each
        // therefore gets its own entry.
        int pick = -1;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
            if (boxes[static_cast<std::size_t>(i)].last - boxes[static_cast<std::size_t>(i)].first > 1 &&
                (pick < 0 || boxes[static_cast<std::size_t>(i)].pixels > boxes[static_cast<std::size_t>(pick)].pixels))
                pick = i;
        if (pick < 0) break;
        Box box = boxes[static_cast<std::size_t>(pick)];
        int widest = 0, widestRange = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 31, hi = 0;
            for (int n = box.first; n < box.last; ++n) {
                lo = std::min(lo, channelOf(order[static_cast<std::size_t>(n)], c));
                hi = std::max(hi, channelOf(order[static_cast<std::size_t>(n)], c));
            }
            if (hi - lo > widestRange) {
                widestRange = hi - lo;
                widest = c;
            }
        }
        // Ties within the channel are ordered by bin number, so the result doesn't depend on how
        // earlier splits left the range.
        std::stable_sort(order.begin() + box.first, order.begin() + box.last, [&](int a, int b) {
            return channelOf(a, widest) < channelOf(b, widest) || (channelOf(a, widest) == channelOf(b, widest) && a < b);
        });
        std::uint64_t running = 0;
        int split = box.first + 1;
        // Stopping one short of box.last leaves the upper half at least one bin even when the last
        // bin outweighs the rest: counts 1, 1, 8 split into {1, 1} and {8}, while 5, 1, 1 split
        // after the first.
        for (int n = box.first; n < box.last - 1; ++n) {
            running += histogram[static_cast<std::size_t>(order[static_cast<std::size_t>(n)])];
            split = n + 1;
            if (2 * running >= box.pixels) break;
        }
        Box lower{box.first, split, running}, upper{split, box.last, box.pixels - running};
        boxes[static_cast<std::size_t>(pick)] = lower;
        boxes.push_back(upper);
    }

    IndexedFrames out;
    std::vector<std::array<int, 3>> colours;
    for (const Box& box : boxes) {
        // The mean is weighted by pixels and taken over bin centres, so channel value 25 counts as
        // 204. Sums are 64-bit because they grow with the pixels of all frames.
        std::array<std::uint64_t, 3> sum{0, 0, 0};
        for (int n = box.first; n < box.last; ++n) {
            const int bin = order[static_cast<std::size_t>(n)];
            for (int c = 0; c < 3; ++c)
                sum[static_cast<std::size_t>(c)] +=
                    histogram[static_cast<std::size_t>(bin)] * static_cast<std::uint64_t>(channelOf(bin, c) * 8 + 4);
        }
        std::array<int, 3> colour{};
        for (int c = 0; c < 3; ++c)
            colour[static_cast<std::size_t>(c)] = static_cast<int>(std::min<std::uint64_t>(255, sum[static_cast<std::size_t>(c)] / box.pixels));
        colours.push_back(colour);
    }
    // Without any pixels the palette still gets one entry, black.
    if (colours.empty()) colours.push_back({0, 0, 0});
    for (const auto& colour : colours)
        for (int c : colour) out.palette.push_back(static_cast<std::uint8_t>(c));

    // Every bin in use maps to its nearest palette entry.
    std::vector<std::uint8_t> nearest(kBins, 0);
    // The search covers the whole palette, as another box's average may lie closer to a bin than
    // that of its own box. Distance is squared RGB distance, and the lowest index wins a tie.
    for (int b : order) {
        int best = 0, bestDistance = -1;
        for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
            int d = 0;
            for (int c = 0; c < 3; ++c) {
                const int delta = channelOf(b, c) * 8 + 4 - colours[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
                d += delta * delta;
            }
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        nearest[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(best);
    }
    // Each pixel was counted in the histogram, so its bin has an entry in `nearest`. A frame must
    // hold three bytes for each of its width x height pixels.
    for (const RgbImage& frame : frames) {
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(frame.width) * frame.height);
        for (std::size_t p = 0; p < indices.size(); ++p) indices[p] = nearest[static_cast<std::size_t>(binOf(&frame.pixels[3 * p]))];
        out.indices.push_back(std::move(indices));
    }
    return out;
}

#ifdef SWELL_PREVIEW_GIF

namespace {

// giflib takes a count below `length` as a write error. Going through a callback also leaves the
// stream open when giflib closes its side, so the caller can still commit the file.
int writeToStream(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* stream = static_cast<std::FILE*>(gif->UserData);
    return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(length), stream));
}

// Writes the whole animation; false with giflib's error code on failure.
bool encodeGif(std::FILE* stream, const std::vector<RgbImage>& frames, const IndexedFrames& indexed, int delay,
               int& errorCode) {
    errorCode = 0;
    GifFileType* gif = EGifOpen(stream, writeToStream, &errorCode);
    if (gif == nullptr) return false;
    // Selects GIF89a, the version that defines the loop and delay extensions written below.
    EGifSetGifVersion(gif, true);

    // giflib makes colour maps only with a power of two entries, so a shorter palette is padded
    // with black that no index refers to.
    std::vector<GifColorType> colours(kPaletteSize, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < indexed.palette.size() / 3; ++i)
        colours[i] = GifColorType{indexed.palette[3 * i], indexed.palette[3 * i + 1], indexed.palette[3 * i + 2]};
    ColorMapObject* map = GifMakeMapObject(kPaletteSize, colours.data());
    const int width = frames[0].width, height = frames[0].height;
    bool ok = map != nullptr && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    // The screen descriptor keeps its own copy of the map, so this one can go whether or not the
    // call succeeded.
    GifFreeMapObject(map);

    // Loop forever: the NETSCAPE2.0 application block with a count of 0.
    static const char kLoopName[] = "NETSCAPE2.0";
    // Sub-block number 1, then the loop count as two bytes, low byte first.
    static const GifByteType kLoopForever[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, kLoopName) == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, kLoopForever) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;

    for (std::size_t f = 0; ok && f < frames.size(); ++f) {
        // Each frame covers the full screen, so the previous one needs no clearing. With no local
        // map given, the frame uses the shared palette.
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
        std::vector<GifPixelType> line(static_cast<std::size_t>(width));
        for (int y = 0; ok && y < height; ++y) {
            // Rows are cut at the first frame's width, so all frames must share its size.
            std::copy_n(indexed.indices[f].begin() + static_cast<std::ptrdiff_t>(y) * width, width, line.begin());
            ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
        }
    }
    // The code has to be read before EGifCloseFile releases `gif`. A later close error doesn't
    // replace it.
    if (!ok) errorCode = gif->Error;
    int closeError = 0;
    if (EGifCloseFile(gif, &closeError) != GIF_OK && ok) {
        errorCode = closeError;
        ok = false;
    }
    return ok;
}

}  // namespace

bool gifSupported() { return true; }

bool writeAnimatedGif(const std::string& path, const std::vector<RgbImage>& frames, int delayCentiseconds,
                      std::string& error, const files::Placement& placement) {
    // encodeGif takes the picture size from frames[0], so an empty list must stop here.
    if (frames.empty()) {
        error = "cannot write '" + path + "': no frames";
        return false;
    }
    const IndexedFrames indexed = quantise(frames);
    files::AtomicFile file;
    if (!file.open(path, error, placement.journal)) return false;
    int code = 0;
    // Cleared so that a nonzero value after encoding comes from this attempt and not from an
    // earlier call.
    errno = 0;
    if (!encodeGif(file.stream(), frames, indexed, delayCentiseconds, code)) {
        if (errno != 0) return file.fail(error, errno);  // the system's reason, not the encoder's
        const char* why = GifErrorString(code);
        error = "cannot write '" + path + "': " + (why != nullptr ? why : "GIF encoder failed");
        return false;
    }
    return file.commit(error, placement.replace);
}

#else

bool gifSupported() { return false; }

bool writeAnimatedGif(const std::string& path, const std::vector<RgbImage>&, int, std::string& error,
                      const files::Placement&) {
    error = "cannot write '" + path + "': this build has no GIF support";
    return false;
}

#endif

}  // namespace swell::preview
