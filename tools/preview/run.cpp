/*
 * Carries out the two kinds of run. runImages steps a Session through the updates, saves every so
 * many as an animation frame, then writes the texture images, the shaded view, the contact sheet
 * and the GIF; runProbe follows the height at one point as CSV and draws it as a plot. Both
 * prepare the output folder first and pass the names they wrote to removeEarlierOutputs last, once
 * the outputs are in place. An early return leaves the cleaning up to the destructors of
 * MadeFolders and Progress.
 */
#include "preview/run.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/png_writer.h"
#include "common/water_look.h"
#include "preview/gif_writer.h"
#include "preview/output_folder.h"
#include "preview/plot.h"
#include "preview/png_io.h"
#include "preview/progress.h"
#include "preview/session.h"
#include "preview/setup_output.h"
#include "preview/shaded_view.h"
#include "preview/shading.h"

namespace swell::preview {
namespace {

constexpr int kPlotWidth = 800, kPlotHeight = 400;
constexpr int kSheetGap = 4;

// "frame 40  0.67 s": an animation frame's update and its clock reading.
std::string frameLabel(std::int64_t update, float fps) {
    char text[64];
    std::snprintf(text, sizeof text, "frame %lld  %.2f s", static_cast<long long>(update),
                  static_cast<double>(updateTimeMs(update, fps)) / 1000.0);
    return text;
}

// The files of one run: each is written whole, named in `written`, and
// counted on the progress bar.
struct Writer {
    const Options& options;
    Progress& progress;
    // The update loop raises this count directly as well, so that updates and files advance the
    // same bar.
    std::int64_t done;
    std::vector<std::string> written;

    // `write` makes the file at the path it is given, or returns false.
    template <class Write>
    bool file(const std::string& name, Write write) {
        progress.setPhase("writing " + name);
        // The count has not changed; this call only makes the new phase visible, as setPhase does
        // not draw.
        progress.update(done);
        // A failed file is neither listed nor counted; `write` itself has to fill in the error
        // text.
        if (!write(joinPath(options.out, name))) return false;
        written.push_back(name);
        progress.update(++done);
        progress.setPhase("");
        return true;
    }
    template <class Image>
    bool png(const std::string& name, const Image& image, std::string& error) {
        return file(name, [&](const std::string& path) { return png::writePng(path, image, error); });
    }
    // As a non-template, this overload wins over the one above for a Grey8View.
    bool png(const std::string& name, const Grey8View& view, std::string& error) {
        return file(name, [&](const std::string& path) {
            return files::writeWholeFile(path, png::encodeGrey8(view.width, view.height, view.pixels.data()), error);
        });
    }
};

}  // namespace

std::string frameFileName(std::int64_t update, std::int64_t frames) {
    int digits = 4;
    // Numbers get at least four digits and as many as the last update needs, so that names sort in
    // update order: update 40 is frame_0040.png in a run of 9999 and frame_00040.png in a run of
    // 10000.
    for (std::int64_t limit = 10000; frames >= limit && digits < 19; limit *= 10) ++digits;
    char name[48];
    std::snprintf(name, sizeof name, "frame_%0*lld.png", digits, static_cast<long long>(update));
    return name;
}

int gifDelayCentiseconds(std::int32_t every, float fps) {
    // Every second update at 30 fps lasts 6.67 hundredths of a second, rounded to 7.
    const double delay = std::round(static_cast<double>(every) * 100.0 / static_cast<double>(fps));
    // The negated test also catches a NaN, which any plain comparison would let through to the
    // cast. The upper limit is the largest value of GIF's 16-bit delay field.
    if (!(delay >= 2.0)) return 2;
    return delay > 65535.0 ? 65535 : static_cast<int>(delay);
}

namespace {

// A failed run takes back the folders it made, as far as they are empty.
struct MadeFolders {
    std::vector<std::string> folders;
    // Set only once the outputs are written, so that every earlier return takes the folders back.
    bool keep = false;
    ~MadeFolders() {
        if (!keep) removeMadeFolders(folders);
    }
};

}  // namespace

bool runImages(const Options& options, int& written, std::string& error) {
    written = 0;
    MadeFolders made;
    error = prepareOutputFolder(options.out, &made.folders);
    if (!error.empty()) return false;

    Session session(options);
    // Rounds down to the number of updates the loop below keeps: 100 frames with every 30 give 3,
    // at updates 30, 60 and 90.
    const std::int64_t animationFrames = options.frames / options.every;
    // Updates, animation frames, then the texture images and their views, the shaded view, the
    // set-up (with --setup), the contact sheet and the GIF.
    const std::int64_t steps = options.frames + animationFrames + 9 + (options.setup ? 1 : 0) +
                               (animationFrames > 0 ? 1 + gifSupported() : 0);
    // The 9 in `steps` is four files for each of the two textures plus the shaded view. A texture
    // without levels is skipped, and the bar then ends short of its total.
    Progress progress("swell-preview", steps);
    Writer out{options, progress, 0, {}};
    // The frames stay in memory until the sheet and the GIF are made, so memory grows with their
    // number and size. `labels` runs parallel to it, one entry per frame.
    std::vector<RgbImage> kept;
    std::vector<std::string> labels;
    for (std::int64_t k = 1; k <= options.frames; ++k) {
        session.update();
        progress.update(++out.done);
        if (k % options.every == 0) {
            kept.push_back(renderSession(session, frameWidth(options), frameHeight(options)));
            labels.push_back(frameLabel(k, options.fps));
            if (!out.png(frameFileName(k, options.frames), kept.back(), error)) return false;
        }
    }

    for (int t = 0; t < 2; ++t) {
        const std::vector<Grey16Image> levels = session.textureLevels(t);
        if (levels.empty()) continue;
        std::uint16_t low = 0, high = 0;
        // The range of the first level serves both views, so equal texels get the same grey in the
        // texture view and in the mip chain view.
        texelRange(levels[0], low, high);
        const Grey16Image chain = mipChainImage(levels);
        if (!out.png(kTextureFiles[t], levels[0], error)) return false;
        if (!out.png(kTextureViewFiles[t], stretchedView(levels[0], low, high), error)) return false;
        if (!out.png(kMipFiles[t], chain, error)) return false;
        if (!out.png(kMipViewFiles[t], stretchedView(chain, low, high), error)) return false;
    }
    // Rendered after the last update and at the full option size, whereas animation frames use
    // frameWidth and frameHeight.
    if (!out.png(kShadedFile, renderSession(session, options.width, options.height), error)) return false;
    if (options.setup && !out.file(kSetupFile, [&](const std::string& path) {
            const std::string text = setupText(options);
            return files::writeWholeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()), error);
        }))
        return false;
    if (!kept.empty()) {
        std::vector<RgbImage> shown;
        std::vector<std::string> shownLabels;
        // The picks are indices into `kept`; using each for image and label alike keeps the two
        // matched.
        for (int pick : sheetPicks(static_cast<int>(kept.size()), kSheetFrames)) {
            shown.push_back(kept[static_cast<std::size_t>(pick)]);
            shownLabels.push_back(labels[static_cast<std::size_t>(pick)]);
        }
        // A run with fewer frames than kSheetColumns gets a sheet only as wide as its frames.
        const int columns = std::min(kSheetColumns, static_cast<int>(shown.size()));
        if (!out.png(kSheetFile, contactSheet(shown, shownLabels, columns, kSheetGap), error)) return false;
        if (gifSupported() && !out.file(kGifFile, [&](const std::string& path) {
                return writeAnimatedGif(path, kept, gifDelayCentiseconds(options.every, options.fps), error);
            }))
            return false;
    }
    progress.finish();
    // Set before the last step, so a failure in removeEarlierOutputs still reports how many files
    // were written, and the folders stay.
    written = static_cast<int>(out.written.size());
    made.keep = true;
    error = removeEarlierOutputs(options.out, out.written);
    return error.empty();
}

bool runProbe(const Options& options, std::FILE* csv, std::string& error) {
    MadeFolders made;
    error = prepareOutputFolder(options.out, &made.folders);
    if (!error.empty()) return false;

    Session session(options);
    // The plot keeps at most one low and one high value per column, so the
    // memory does not grow with the number of updates.
    SeriesSummary heights(options.frames, kPlotWidth);
    // With errno at 0 the message would speak of success, so EIO stands in.
    const auto csvFailed = [&]() {
        error = std::string("cannot write the CSV to standard output: ") + std::strerror(errno != 0 ? errno : EIO);
        return false;
    };
    // Clears what earlier work may have left in errno, which csvFailed would otherwise report as
    // the cause.
    errno = 0;
    if (std::fprintf(csv, "frame,height\n") < 0) return csvFailed();
    {
        // The block ends the bar's life before the plot is written. The additional step keeps it
        // below 100% until then.
        Progress progress("swell-preview probe", options.frames + 1);
        for (std::int64_t k = 1; k <= options.frames; ++k) {
            session.update();
            const float h = session.water().heightAt(options.atX, options.atZ);
            heights.add(h);
            // Nine significant digits are enough to read the same float back.
            if (std::fprintf(csv, "%lld,%.9g\n", static_cast<long long>(k), static_cast<double>(h)) < 0 ||
                std::ferror(csv))
                return csvFailed();
            progress.update(k);
        }
        // Output is buffered, so a full disk may only show at this flush; checking here fails the
        // run before a plot is written.
        if (std::fflush(csv) != 0 || std::ferror(csv)) return csvFailed();
    }
    if (!png::writePng(joinPath(options.out, kProbePlotFile), plotSeries(heights, kPlotWidth, kPlotHeight), error))
        return false;
    made.keep = true;
    error = removeEarlierOutputs(options.out, {kProbePlotFile});
    return error.empty();
}

}  // namespace swell::preview
