// A progress bar on standard error for runs long enough to wait for.
//
// It draws only when standard error is a terminal, and only once the run has
// taken longer than a moment, so short runs and redirected output stay quiet.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace swell::preview {

constexpr std::chrono::milliseconds kQuietPeriod{300};

// "label [#######.......]  42%  420/1000", the bar `barWidth` characters wide.
std::string progressLine(const std::string& label, std::int64_t done, std::int64_t total, int barWidth);

class Progress {
public:
    // Draws on standard error when it is a terminal, after `kQuietPeriod`.
    Progress(std::string label, std::int64_t total);
    // Draws on `stream` when `enabled`, once `quiet` has passed.
    Progress(std::string label, std::int64_t total, bool enabled, std::chrono::milliseconds quiet, std::FILE* stream);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void update(std::int64_t done);
    // Names the phase the run is in ("writing"), shown after the label.
    void setPhase(const std::string& phase);
    void finish();  // clears the line if one was drawn

private:
    std::string label_;
    std::string phase_;
    std::int64_t total_;
    bool enabled_;
    std::chrono::milliseconds quiet_;
    std::FILE* stream_;
    bool drawn_ = false;
    int lastPercent_ = -1;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace swell::preview
