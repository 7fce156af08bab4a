#include "preview/run.h"

#include <cmath>
#include <vector>

#include "preview/gif_writer.h"
#include "preview/output_folder.h"
#include "preview/plot.h"
#include "preview/png_io.h"
#include "preview/progress.h"
#include "preview/session.h"
#include "preview/shading.h"

namespace swell::preview {
namespace {

constexpr int kPlotWidth = 800, kPlotHeight = 400;
constexpr int kSheetGap = 4;

RgbImage renderSession(const Session& session, int width, int height) {
    const HeightChain t0 = buildHeightChain(session.textureLevels(0));
    const HeightChain t1 = buildHeightChain(session.textureLevels(1));
    return renderWater(t0, t1, lookFromTable(session.table()), width, height);
}

}  // namespace

std::string frameFileName(std::int64_t update, std::int64_t frames) {
    int digits = 4;
    for (std::int64_t limit = 10000; frames >= limit && digits < 19; limit *= 10) ++digits;
    char name[48];
    std::snprintf(name, sizeof name, "frame_%0*lld.png", digits, static_cast<long long>(update));
    return name;
}

int gifDelayCentiseconds(std::int32_t every, float fps) {
    const double delay = std::round(static_cast<double>(every) * 100.0 / static_cast<double>(fps));
    if (!(delay >= 2.0)) return 2;
    return delay > 65535.0 ? 65535 : static_cast<int>(delay);
}

bool runImages(const Options& options, int& written, std::string& error) {
    written = 0;
    error = prepareOutputFolder(options.out);
    if (!error.empty()) return false;

    Session session(options);
    std::vector<RgbImage> kept;
    {
        Progress progress("swell-preview", options.frames);
        for (std::int64_t k = 1; k <= options.frames; ++k) {
            session.update();
            if (k % options.every == 0) {
                kept.push_back(renderSession(session, kFrameWidth, kFrameHeight));
                if (!writePng(joinPath(options.out, frameFileName(k, options.frames)), kept.back(), error)) return false;
                ++written;
            }
            progress.update(k);
        }
    }

    for (int t = 0; t < 2; ++t) {
        const std::vector<Grey16Image> levels = session.textureLevels(t);
        if (levels.empty()) continue;
        if (!writePng(joinPath(options.out, kTextureFiles[t]), levels[0], error)) return false;
        if (!writePng(joinPath(options.out, kMipFiles[t]), mipChainImage(levels), error)) return false;
        written += 2;
    }
    if (!writePng(joinPath(options.out, kShadedFile), renderSession(session, kShadedWidth, kShadedHeight), error))
        return false;
    ++written;
    if (!kept.empty()) {
        const int columns = sheetColumns(static_cast<int>(kept.size()));
        if (!writePng(joinPath(options.out, kSheetFile), contactSheet(kept, columns, kSheetGap), error)) return false;
        ++written;
        if (gifSupported()) {
            if (!writeAnimatedGif(joinPath(options.out, kGifFile), kept, gifDelayCentiseconds(options.every, options.fps),
                                  error))
                return false;
            ++written;
        }
    }
    return true;
}

bool runProbe(const Options& options, std::FILE* csv, std::string& error) {
    error = prepareOutputFolder(options.out);
    if (!error.empty()) return false;

    Session session(options);
    std::vector<float> heights;
    heights.reserve(static_cast<std::size_t>(options.frames));
    std::fprintf(csv, "frame,height\n");
    {
        Progress progress("swell-preview probe", options.frames);
        for (std::int64_t k = 1; k <= options.frames; ++k) {
            session.update();
            const float h = session.generator().heightAt(options.atX, options.atZ);
            heights.push_back(h);
            std::fprintf(csv, "%lld,%.9g\n", static_cast<long long>(k), static_cast<double>(h));
            progress.update(k);
        }
    }
    if (std::fflush(csv) != 0 || std::ferror(csv)) {
        error = "cannot write the CSV to standard output";
        return false;
    }
    return writePng(joinPath(options.out, kProbePlotFile), plotSeries(heights, kPlotWidth, kPlotHeight), error);
}

}  // namespace swell::preview
