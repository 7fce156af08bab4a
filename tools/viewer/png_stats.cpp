// swell-png-stats: decodes PNG files with the Windows Imaging Component (a
// decoder of its own, not the writer that made them) and checks that they
// show something.
//
//   swell-png-stats [checks] A.png         A is not flat
//   swell-png-stats [checks] A.png B.png   both are not flat, and they differ
//
//   --region X,Y,W,H   look only at this part of the images, in fractions of
//                      their sides (default 0,0,1,1)
//   --min-detail D     the mean absolute difference of horizontally adjacent
//                      grey values must reach D (a smooth gradient has
//                      almost none, a surface with waves plenty)
//   --min-change C     the mean absolute difference of the two images'
//                      channels must reach C
//   --max-difference M the two images agree: the mean absolute difference
//                      of each colour channel stays at or below M
//
// Prints each file's size and, over the region, the mean, standard deviation
// and detail of its grey values (0 to 255), and for two files their change.
// Exits 1 when a check fails, 2 on bad arguments or unreadable files.
#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/cli/command_line.h"

namespace {

// Decodes one or two images into packed 8-bit pixels, measures the grey values inside a region and
// turns missed thresholds into FAIL lines and an exit status. main reads the options first, then
// takes each file through decode, pixelRegion and measure, and compares the two pictures once both
// are in memory. A status of 2 ends the loop and skips the comparison, whereas 1 lets the
// remaining checks run and print. COM must be initialised before the factory is made, and the
// factory must exist before decode is called.
struct Picture {
    UINT width = 0;
    UINT height = 0;
    // Three bytes per pixel, blue first, with no padding between rows: pixel (x, y) starts at (y *
    // width + x) * 3. In a picture 10 wide, pixel (2, 1) starts at byte 36.
    std::vector<BYTE> bgr;
};

// Returns false when any step fails or the image has no pixels. The size may already be filled in
// by then, so the picture is usable only after true.
bool decode(IWICImagingFactory* factory, const char* path, Picture* picture) {
    // With no buffer the call returns the length needed, and -1 makes that length include the
    // terminating null. The second call then fills a string of exactly that size.
    const int length = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
    std::wstring widePath(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path, -1, widePath.data(), length);

    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    // Each step needs the object made by the one before, and && stops at the first failure, so no
    // null pointer is used. The converter gives 24-bit BGR whatever the file's own format, which
    // leaves the rest of the code one layout to handle.
    bool ok = SUCCEEDED(factory->CreateDecoderFromFilename(widePath.c_str(), nullptr, GENERIC_READ,
                                                           WICDecodeMetadataCacheOnDemand, &decoder)) &&
              SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
              SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr,
                                              0.0, WICBitmapPaletteTypeCustom)) &&
              SUCCEEDED(converter->GetSize(&picture->width, &picture->height));
    if (ok) {
        const UINT stride = picture->width * 3;
        picture->bgr.resize(static_cast<std::size_t>(stride) * picture->height);
        ok = SUCCEEDED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(picture->bgr.size()),
                                             picture->bgr.data()));
    }
    // Reached on success and on failure alike; the pointers of steps that did not run are still
    // null. The pixels have been copied by now and do not depend on these objects.
    if (converter != nullptr) converter->Release();
    if (frame != nullptr) frame->Release();
    if (decoder != nullptr) decoder->Release();
    return ok && picture->width > 0 && picture->height > 0;
}

// The part of an image to look at, in pixels.
struct Region {
    // x1 and y1 lie one past the last pixel, so x1 - x0 is the width and equal values mean an
    // empty region.
    UINT x0, y0, x1, y1;
};

Region pixelRegion(const Picture& p, const double fraction[4]) {
    auto at = [](double f, UINT side) {
        const double v = std::floor(f * side + 0.5);
        // Position plus size may exceed 1: 0.75 + 0.5 on a side of 100 gives 125, which is cut to
        // 100.
        return static_cast<UINT>(std::min<double>(side, std::max(0.0, v)));
    };
    Region r{at(fraction[0], p.width), at(fraction[1], p.height), at(fraction[0] + fraction[2], p.width),
             at(fraction[1] + fraction[3], p.height)};
    return r;
}

// The plain average of the channels, without weights for brightness. The caller keeps x and y
// inside the picture.
double grey(const Picture& p, UINT x, UINT y) {
    const BYTE* texel = &p.bgr[(static_cast<std::size_t>(y) * p.width + x) * 3];
    return (texel[0] + texel[1] + texel[2]) / 3.0;
}

struct Measures {
    double mean = 0.0, deviation = 0.0, detail = 0.0;
};

// One pass gathers the sums for all three measures. A single row of greys 10, 20, 30 has mean 20,
// deviation sqrt(1400 / 3 - 400), about 8.16, and detail 10. An empty region gives zeros.
Measures measure(const Picture& p, const Region& r) {
    double sum = 0.0, squares = 0.0, steps = 0.0;
    std::size_t count = 0, stepCount = 0;
    for (UINT y = r.y0; y < r.y1; ++y) {
        for (UINT x = r.x0; x < r.x1; ++x) {
            const double g = grey(p, x, y);
            sum += g;
            squares += g * g;
            ++count;
            // Both pixels of a pair must lie in the region, so a row of n pixels has n - 1 steps
            // and a region one pixel wide has none.
            if (x + 1 < r.x1) {
                steps += std::abs(grey(p, x + 1, y) - g);
                ++stepCount;
            }
        }
    }
    Measures m;
    if (count == 0) return m;
    m.mean = sum / static_cast<double>(count);
    // For a flat image, rounding can take the difference slightly below 0, and the square root
    // would then be NaN.
    m.deviation = std::sqrt(std::max(0.0, squares / static_cast<double>(count) - m.mean * m.mean));
    m.detail = stepCount == 0 ? 0.0 : steps / static_cast<double>(stepCount);
    return m;
}

int usage(const char* message) {
    std::fprintf(stderr,
                 "swell-png-stats: %s\n"
                 "usage: swell-png-stats [--region X,Y,W,H] [--min-detail D] [--min-change C] A.png [B.png]\n",
                 message);
    return 2;
}

bool parseRegion(const char* text, double fraction[4]) {
    char* end = nullptr;
    for (int i = 0; i < 4; ++i) {
        fraction[i] = std::strtod(text, &end);
        // Written as a negation so that NaN, for which both comparisons are false, is refused as
        // well.
        if (end == text || !(fraction[i] >= 0.0 && fraction[i] <= 1.0)) return false;
        if (i < 3 && *end != ',') return false;
        // Steps over the comma. After the fourth number it is end, not text, that the last check
        // uses.
        text = end + 1;
    }
    return *end == '\0' && fraction[2] > 0.0 && fraction[3] > 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    // -1 means that no limit was asked for. 0 cannot serve for that, because it is a valid limit:
    // no difference at all.
    double minDetail = 0.0, minChange = 0.0, maxDifference = -1.0;
    double fraction[4] = {0.0, 0.0, 1.0, 1.0};
    std::vector<std::string> files;
    swell::cli::CommandLine line;
    line.value("--region", [&](const std::string& name, const std::string& value) -> std::string {
        if (parseRegion(value.c_str(), fraction)) return {};
        return name + " takes X,Y,W,H, fractions from 0 to 1";
    });
    // Makes a handler that stores into the given variable. It holds a reference, so that variable
    // has to live until the parse is done. An empty string returned means the value is accepted.
    const auto threshold = [](double& out) {
        return [&out](const std::string& name, const std::string& value) -> std::string {
            char* end = nullptr;
            const double number = std::strtod(value.c_str(), &end);
            // strtod returns 0 for empty text and leaves end at its terminator, so emptiness needs
            // its own test.
            if (value.empty() || *end != '\0' || !(number >= 0.0))
                return name + ": a threshold must be a number of at least 0";
            out = number;
            return {};
        };
    };
    line.value("--min-detail", threshold(minDetail));
    line.value("--min-change", threshold(minChange));
    line.value("--max-difference", threshold(maxDifference));
    line.rest([&](const std::string& file) -> std::string {
        files.push_back(file);
        return {};
    });
    if (const std::string refusal = line.parse(std::vector<std::string>(argv + 1, argv + argc)); !refusal.empty())
        return usage(refusal.c_str());
    if (files.empty() || files.size() > 2) return usage("one or two PNG files");

    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IWICImagingFactory* factory = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory))))
        return usage("the Windows Imaging Component is not available");

    int result = 0;
    std::vector<Picture> pictures(files.size());
    for (std::size_t i = 0; i < files.size() && result != 2; ++i) {
        if (!decode(factory, files[i].c_str(), &pictures[i])) {
            std::fprintf(stderr, "swell-png-stats: %s is not a readable PNG\n", files[i].c_str());
            result = 2;
            break;
        }
        const Region region = pixelRegion(pictures[i], fraction);
        // A narrow region can round to nothing: 0.5 with width 0.001 on a side of 100 runs from 50
        // to 50. Refusing it here also keeps the pixel count in the comparison below above 0.
        if (region.x1 <= region.x0 || region.y1 <= region.y0) {
            std::fprintf(stderr, "swell-png-stats: the region holds no pixel of %s\n", files[i].c_str());
            result = 2;
            break;
        }
        const Measures m = measure(pictures[i], region);
        std::printf("%s: %ux%u; region %u,%u to %u,%u: mean %.2f, standard deviation %.2f, detail %.2f\n", files[i].c_str(),
                    pictures[i].width, pictures[i].height, region.x0, region.y0, region.x1, region.y1, m.mean,
                    m.deviation, m.detail);
        if (m.detail < minDetail) {
            std::printf("FAIL: %s is flat there: detail %.2f below %.2f\n", files[i].c_str(), m.detail, minDetail);
            result = 1;
        }
    }
    if (result != 2 && pictures.size() == 2) {
        const Picture &a = pictures[0], &b = pictures[1];
        if (a.width != b.width || a.height != b.height) {
            std::printf("FAIL: the two images differ in size\n");
            result = 1;
        } else {
            // Both pictures have the same size at this point, so one region and one offset serve
            // for both.
            const Region r = pixelRegion(a, fraction);
            // Sums of whole numbers: exact, in whatever order they are added.
            double perChannel[3] = {0.0, 0.0, 0.0};
            std::size_t pixels = 0;
            for (UINT y = r.y0; y < r.y1; ++y) {
                for (UINT x = r.x0; x < r.x1; ++x) {
                    const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 3;
                    for (int c = 0; c < 3; ++c) perChannel[c] += std::abs(a.bgr[at + c] - b.bgr[at + c]);
                    ++pixels;
                }
            }
            const double total = perChannel[0] + perChannel[1] + perChannel[2];
            const double change = total / static_cast<double>(pixels * 3);
            std::printf("change %.3f (mean absolute difference of the channels)\n", change);
            const char* names[3] = {"blue", "green", "red"};
            // Each channel is held to the limit by itself. A shift of 9 in blue alone makes a
            // change of 3, which a limit of 5 on the average would let through, but blue's own
            // mean of 9 fails it.
            for (int c = 0; c < 3 && maxDifference >= 0.0; ++c) {
                const double mean = perChannel[c] / static_cast<double>(pixels);
                std::printf("%s: mean absolute difference %.3f of 255\n", names[c], mean);
                if (mean > maxDifference) {
                    std::printf("FAIL: the images disagree in %s: %.3f above %.3f\n", names[c], mean, maxDifference);
                    result = 1;
                }
            }
            if (change < minChange) {
                std::printf("FAIL: the images barely differ there: %.3f below %.3f\n", change, minChange);
                result = 1;
            }
        }
    }
    // The factory is a COM object and has to be released while COM is still initialised.
    factory->Release();
    CoUninitialize();
    return result;
}
