#include "preview/output_folder.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "common/png_writer.h"
#include "common/tuning_options.h"
#include "preview/run.h"
#include "preview/setup_output.h"

namespace swell::preview {
namespace {

// The longest name a run puts into the folder, with its temporary's
// ".NAME.XXXXXX" form: a frame name of 19 digits.
constexpr std::size_t kLongestOutputName = sizeof(".frame_0000000000000000000.png.XXXXXX");

}  // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

void removeMadeFolders(const std::vector<std::string>& made) {
    for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
}

std::string prepareOutputFolder(const std::string& folder, std::vector<std::string>* madeFolders) {
    const std::string shown = tuning::quoted(folder);
    if (folder.size() + 1 + kLongestOutputName > PATH_MAX)
        return "output folder " + shown + ": the path is longer than the system takes (" + std::to_string(folder.size()) +
               " characters; at most " + std::to_string(PATH_MAX - 1 - kLongestOutputName) + ")";
    for (std::size_t start = 0; start < folder.size();) {
        std::size_t end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        if (end - start > NAME_MAX)
            return "output folder " + shown + ": a part of the path is longer than the system takes (" +
                   std::to_string(end - start) + " characters; at most " + std::to_string(NAME_MAX) + ")";
        start = end + 1;
    }

    // Make each missing component in turn; undo them if a later step fails.
    std::vector<std::string> made;
    const auto undo = [&made]() { removeMadeFolders(made); };
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        struct stat info;
        if (stat(part.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                undo();
                return "output folder " + shown + ": " + tuning::quoted(part) + " is not a folder";
            }
            continue;
        }
        if (errno != ENOENT) {
            const int saved = errno;
            undo();
            return "output folder " + shown + ": " + files::errnoText(saved);
        }
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            const int saved = errno;
            undo();
            return "cannot make output folder " + shown + ": " + files::errnoText(saved);
        }
        made.push_back(part);
    }

    // A file that can be made can be renamed into place beside it.
    std::string reason;
    if (!files::canWriteIn(folder, reason)) {
        undo();
        return "cannot write to output folder " + shown + ": " + reason;
    }
    if (madeFolders != nullptr) *madeFolders = made;
    return {};
}

bool isPreviewOutputName(const std::string& name) {
    for (const char* fixed : {kTextureFiles[0], kTextureFiles[1], kMipFiles[0], kMipFiles[1], kTextureViewFiles[0],
                              kTextureViewFiles[1], kMipViewFiles[0], kMipViewFiles[1], kShadedFile, kSheetFile,
                              kGifFile, kProbePlotFile, kSetupFile})
        if (name == fixed) return true;
    const std::string prefix = "frame_", suffix = ".png";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return digits.size() >= 4 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

struct ManifestEntry {
    unsigned long long size = 0;
    unsigned long crc = 0;
    std::string name;
    bool operator==(const ManifestEntry&) const = default;
};

// The entry of the regular file `name` in `folder` as it is now; false when
// it is not a regular file or cannot be read.
bool entryOf(const std::string& folder, const std::string& name, ManifestEntry& entry) {
    const std::string path = joinPath(folder, name);
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    std::uint32_t crc = 0;
    unsigned long long size = 0;
    std::uint8_t buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
        crc = png::crc32(buffer, got, crc);
        size += got;
    }
    const bool ok = !std::ferror(in);
    std::fclose(in);
    entry = {size, crc, name};
    return ok;
}

// The entries of the folder's manifest; none when there is none (a folder no
// run has finished in). A line that does not read as an entry is skipped.
std::vector<ManifestEntry> readManifest(const std::string& path) {
    std::vector<ManifestEntry> entries;
    std::FILE* in = std::fopen(path.c_str(), "r");
    if (in == nullptr) return entries;
    char line[512];
    while (std::fgets(line, sizeof line, in) != nullptr) {
        ManifestEntry e;
        int used = 0;
        if (std::sscanf(line, "%llu %lx %n", &e.size, &e.crc, &used) != 2 || used == 0) continue;
        e.name = line + used;
        while (!e.name.empty() && (e.name.back() == '\n' || e.name.back() == '\r')) e.name.pop_back();
        entries.push_back(e);
    }
    std::fclose(in);
    return entries;
}

}  // namespace

std::string removeEarlierOutputs(const std::string& folder, const std::vector<std::string>& keep) {
    const std::string manifest = joinPath(folder, kManifestFile);
    for (const ManifestEntry& earlier : readManifest(manifest)) {
        // Only names the preview writes: a manifest someone edited removes nothing else.
        if (!isPreviewOutputName(earlier.name) || std::find(keep.begin(), keep.end(), earlier.name) != keep.end())
            continue;
        ManifestEntry now;
        if (!entryOf(folder, earlier.name, now) || !(now == earlier)) continue;  // gone, or not that file any more
        const std::string path = joinPath(folder, earlier.name);
        if (unlink(path.c_str()) != 0 && errno != ENOENT)
            return "cannot remove the earlier output " + tuning::quoted(path) + ": " + files::errnoText(errno);
    }

    std::string text;
    for (const std::string& name : keep) {
        ManifestEntry e;
        if (!entryOf(folder, name, e)) continue;
        char line[64];
        std::snprintf(line, sizeof line, "%llu %08lx ", e.size, e.crc);
        text += line + name + "\n";
    }
    std::string error;
    if (!files::writeWholeFile(manifest, std::vector<std::uint8_t>(text.begin(), text.end()), error)) return error;
    return {};
}

}  // namespace swell::preview
