// The two runs of swell-preview: images of the water, and the height probe.
#pragma once

#include <cstdio>
#include <string>

#include "preview/options.h"

namespace swell::preview {

// File names inside the output folder.
inline constexpr const char* kTextureFiles[2] = {"texture0.png", "texture1.png"};
inline constexpr const char* kMipFiles[2] = {"mips0.png", "mips1.png"};
// Beside each raw 16-bit image, its contrast-stretched 8-bit view (level 0's
// range of texels from black to white), to be looked at.
inline constexpr const char* kTextureViewFiles[2] = {"texture0_view.png", "texture1_view.png"};
inline constexpr const char* kMipViewFiles[2] = {"mips0_view.png", "mips1_view.png"};
inline constexpr const char* kShadedFile = "shaded.png";
inline constexpr const char* kSheetFile = "contact_sheet.png";
inline constexpr const char* kGifFile = "animation.gif";
inline constexpr const char* kProbePlotFile = "probe.png";

// The size of each animation frame (and so of the contact sheet's cells and
// the GIF) unless --width or --height is given: then every picture has the
// size they give.
constexpr int kFrameWidth = 320, kFrameHeight = 180;

// The contact sheet shows at most this many of the animation frames, evenly
// spread from the first to the last, in rows of at most kSheetColumns.
constexpr int kSheetFrames = 12;
constexpr int kSheetColumns = 4;

// "frame_0004.png" for update 4: at least four digits, more when --frames needs them.
std::string frameFileName(std::int64_t update, std::int64_t frames);

// The GIF delay of one animation frame in hundredths of a second (at least 2).
int gifDelayCentiseconds(std::int32_t every, float fps);

// Whether a run of images with `options` writes a file named `name` into its
// output folder (its records, the manifest and the journal, aside).
bool imagesWrite(const Options& options, const std::string& name);

// Runs the updates and writes the images; the number of files written goes
// to `written`. On failure `error` names the problem.
bool runImages(const Options& options, int& written, std::string& error);

// Runs the updates, printing "frame,height" rows to `csv`, and writes the plot.
bool runProbe(const Options& options, std::FILE* csv, std::string& error);

}  // namespace swell::preview
