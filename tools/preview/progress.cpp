/*
 * Shows a progress bar that redraws itself on one terminal line. update() decides whether a redraw
 * is due, progressLine() builds the text, and finish() wipes it. They share drawn_: the quiet
 * period holds only while it is false, and nothing is wiped unless it is true.
 */
#include "preview/progress.h"

#include <unistd.h>

#include <cstdio>

namespace swell::preview {
namespace {
constexpr int kBarWidth = 40;
}  // namespace

std::string progressLine(const std::string& label, std::int64_t done, std::int64_t total, int barWidth) {
    // The clamps prevent a division by zero and keep both append counts below from going negative.
    if (total < 1) total = 1;
    if (done < 0) done = 0;
    if (done > total) done = total;
    // Rounding down means a full bar and 100% appear only at the very end: 420 of 1000 at width 40
    // gives 16 marks and 42%.
    const int filled = static_cast<int>(done * barWidth / total);
    const int percent = static_cast<int>(done * 100 / total);
    std::string line = label + " [";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(barWidth - filled), '.');
    char tail[64];
    std::snprintf(tail, sizeof tail, "] %3d%%  %lld/%lld", percent, static_cast<long long>(done),
                  static_cast<long long>(total));
    return line + tail;
}

Progress::Progress(std::string label, std::int64_t total)
    : Progress(std::move(label), total, isatty(STDERR_FILENO) == 1, kQuietPeriod, stderr) {}

Progress::Progress(std::string label, std::int64_t total, bool enabled, std::chrono::milliseconds quiet,
                   std::FILE* stream)
    : label_(std::move(label)),
      total_(total),
      enabled_(enabled),
      quiet_(quiet),
      stream_(stream),
      start_(std::chrono::steady_clock::now()) {}

// Clears the bar on early returns too.
Progress::~Progress() { finish(); }

void Progress::update(std::int64_t done) {
    if (!enabled_ || total_ < 1) return;
    if (!drawn_ && std::chrono::steady_clock::now() - start_ < quiet_) return;
    const int percent = static_cast<int>(done * 100 / total_);
    // Without a phase change the line is redrawn only when the whole percentage moves, however
    // many updates there are.
    if (drawn_ && percent == lastPercent_) return;
    lastPercent_ = percent;
    drawn_ = true;
    const std::string label = phase_.empty() ? label_ : label_ + " (" + phase_ + ")";
    // The escape sequence erases the old line, so a shorter text leaves no remains behind.
    std::fprintf(stream_, "\r\033[K%s", progressLine(label, done, total_, kBarWidth).c_str());
    std::fflush(stream_);
}

// Draws nothing itself; the new phase shows at the next update().
void Progress::setPhase(const std::string& phase) {
    if (phase == phase_) return;
    phase_ = phase;
    lastPercent_ = -1;  // redraw with the new phase
}

void Progress::finish() {
    if (!drawn_) return;
    // Wipe the bar so the terminal is left as it was.
    std::fprintf(stream_, "\r\033[K");
    std::fflush(stream_);
    drawn_ = false;
}

}  // namespace swell::preview
