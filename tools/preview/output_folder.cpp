#include "preview/output_folder.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

using Entry = OutputRecord::Entry;

// The size and CRC-32 of the regular file at `path` as it is now; false when
// it is not a regular file or cannot be read. Opened without following a
// link and without waiting on a FIFO, then checked on the descriptor.
bool entryOf(const std::string& path, Entry& entry) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::uint32_t crc = 0;
    unsigned long long size = 0;
    std::uint8_t buffer[65536];
    while (ok) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        crc = png::crc32(buffer, static_cast<std::size_t>(got), crc);
        size += static_cast<unsigned long long>(got);
    }
    close(fd);
    entry = {size, crc};
    return ok;
}

bool matchesEntry(const std::string& path, const void* expected) {
    Entry now;
    return entryOf(path, now) && now == *static_cast<const Entry*>(expected);
}

struct Identity {
    unsigned long long device = 0, inode = 0;
};

bool matchesIdentity(const std::string& path, const void* expected) {
    const auto& id = *static_cast<const Identity*>(expected);
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           static_cast<unsigned long long>(info.st_dev) == id.device &&
           static_cast<unsigned long long>(info.st_ino) == id.inode;
}

// The whole of a small regular file, read without following a link or
// waiting on a FIFO; an empty reason when it does not exist.
bool readRecord(const std::string& path, std::string& text, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = errno == ENOENT ? "" : errno == ELOOP ? "it is a symbolic link" : files::errnoText(errno);
        return false;
    }
    struct stat info;
    bool ok = fstat(fd, &info) == 0;
    if (ok && !S_ISREG(info.st_mode)) {
        reason = "it is not a regular file";
        ok = false;
    } else if (ok && info.st_size > kMostRecordBytes) {
        reason = "it is larger than " + std::to_string(kMostRecordBytes >> 20) + " MiB";
        ok = false;
    }
    char buffer[65536];
    while (ok) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) reason = files::errnoText(errno);
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (static_cast<long long>(text.size()) > kMostRecordBytes) {
            reason = "it is larger than " + std::to_string(kMostRecordBytes >> 20) + " MiB";
            ok = false;
        }
    }
    close(fd);
    return ok;
}

// The lines of `text`; false when the last one has no end (a torn file).
bool linesOf(const std::string& text, std::vector<std::string>& lines) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) return false;
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

// "size crc name" with the preview's own name; false for anything else.
bool parseEntry(const std::string& line, std::string& name, Entry& entry) {
    int used = 0;
    if (std::sscanf(line.c_str(), "%llu %lx %n", &entry.size, &entry.crc, &used) != 2 || used == 0) return false;
    name = line.substr(static_cast<std::size_t>(used));
    return isPreviewOutputName(name);
}

std::string entryLine(const std::string& name, const Entry& e) {
    char line[64];
    std::snprintf(line, sizeof line, "%llu %08lx ", e.size, e.crc);
    return line + name + "\n";
}

// Whether `name` is one of the temporaries a run makes: ".NAME.XXXXXX" or,
// for a file on its way out, ".NAME.old.XXXXXX", where NAME is one of the
// preview's outputs or its list and XXXXXX six letters or digits. A journal
// makes no other file removable, whatever it says.
bool isTemporaryName(const std::string& name) {
    constexpr std::size_t kSuffix = 7;  // ".XXXXXX"
    if (name.size() < 1 + kSuffix + 1 || name[0] != '.' || name[name.size() - kSuffix] != '.') return false;
    if (!std::all_of(name.end() - (kSuffix - 1), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return false;
    std::string base = name.substr(1, name.size() - 1 - kSuffix);
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".old") == 0) base.resize(base.size() - 4);
    return isPreviewOutputName(base) || base == kManifestFile;
}

template <class T>
T* find(std::vector<std::pair<std::string, T>>& list, const std::string& name) {
    for (auto& [n, value] : list)
        if (n == name) return &value;
    return nullptr;
}

template <class T>
void set(std::vector<std::pair<std::string, T>>& list, const std::string& name, const T& value) {
    if (T* there = find(list, name)) {
        *there = value;
        return;
    }
    list.emplace_back(name, value);
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

OutputRecord::~OutputRecord() {
    if (journalFd_ < 0) return;
    if (!needed_) unlink(joinPath(folder_, kJournalFile).c_str());
    close(journalFd_);
}

std::string OutputRecord::shownFolder() const { return tuning::quoted(folder_); }

std::string OutputRecord::quotedName(const std::string& name) { return tuning::quoted(name); }

void OutputRecord::journal(const std::string& line) {
    // One write per line on a descriptor opened for appending: a line is
    // whole or, when the process dies mid-write, the last and torn one.
    const std::string text = line + "\n";
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t put = write(journalFd_, text.data() + at, text.size() - at);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;  // a record that cannot be kept only costs a later clean-up
        at += static_cast<std::size_t>(put);
    }
}

std::string OutputRecord::open(const std::string& folder, std::vector<std::string>& warnings) {
    folder_ = folder;
    const std::string journalPath = joinPath(folder, kJournalFile);
    std::string earlierJournal, reason;
    const bool hadJournal = readRecord(journalPath, earlierJournal, reason);
    if (!hadJournal && !reason.empty())
        return "output folder " + shownFolder() + ": " + quotedName(kJournalFile) + " is not this tool's journal (" +
               reason + "); move it or choose another folder";
    journalFd_ = ::open(journalPath.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat info;
    if (journalFd_ < 0 || fstat(journalFd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int saved = journalFd_ < 0 ? errno : EINVAL;
        if (journalFd_ >= 0) close(journalFd_);
        journalFd_ = -1;  // not a file of this run's to remove
        return "cannot keep the journal " + tuning::quoted(journalPath) + ": " + files::errnoText(saved);
    }
    if (flock(journalFd_, LOCK_EX | LOCK_NB) != 0) {
        close(journalFd_);
        journalFd_ = -1;  // the other run's journal stays as it is
        return "output folder " + shownFolder() + ": another swell-preview is writing there";
    }

    // The last finished run's outputs.
    std::string manifest;
    if (readRecord(joinPath(folder, kManifestFile), manifest, reason)) {
        std::vector<std::string> lines;
        bool whole = linesOf(manifest, lines);
        std::vector<std::pair<std::string, Entry>> listed;
        for (const std::string& line : lines) {
            std::string name;
            Entry e;
            whole = whole && parseEntry(line, name, e);
            if (whole) set(listed, name, e);
        }
        if (whole)
            earlier_ = listed;
        else
            warnings.push_back(quotedName(kManifestFile) +
                               " is not a list this tool can read (torn, or not written by it): ignored, and this "
                               "run's list replaces it");
    } else if (!reason.empty()) {
        warnings.push_back(quotedName(kManifestFile) + " is ignored (" + reason + ")");
    }

    // A killed or failed run's outputs and temporaries, as its journal tells
    // them (a torn last line is skipped).
    std::vector<std::pair<std::string, Identity>> temporaries;
    std::vector<std::string> lines;
    linesOf(earlierJournal, lines);
    for (const std::string& line : lines) {
        char kind[8] = {};
        int used = 0;
        if (std::sscanf(line.c_str(), "%7s %n", kind, &used) != 1 || used == 0) continue;
        const std::string rest = line.substr(static_cast<std::size_t>(used));
        std::string name;
        Entry e;
        Identity id;
        int nameAt = 0;
        if (std::strcmp(kind, "out") == 0 && parseEntry(rest, name, e)) {
            set(earlier_, name, e);
            // Until a run finishes, the journal is the only record of it.
            needed_ = needed_ || access(joinPath(folder_, name).c_str(), F_OK) == 0;
        } else if (std::strcmp(kind, "made") == 0 &&
                   std::sscanf(rest.c_str(), "%llu %llu %n", &id.device, &id.inode, &nameAt) == 2 && nameAt > 0) {
            name = rest.substr(static_cast<std::size_t>(nameAt));
            if (isTemporaryName(name)) set(temporaries, name, id);
        }
    }
    for (const auto& [name, id] : temporaries) {
        std::string ignored;
        if (matchesIdentity(joinPath(folder_, name), &id)) removeIf(name, matchesIdentity, &id, ignored);
    }
    return {};
}

std::vector<std::string> OutputRecord::folderNames() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ignored))
        names.push_back(entry.path().filename().string());
    return names;
}

bool OutputRecord::isOurs(const std::string& name) const {
    for (const auto& [n, e] : earlier_)
        if (n == name) return matchesEntry(joinPath(folder_, name), &e);
    return false;
}

bool OutputRecord::removeIf(const std::string& name, bool (*matches)(const std::string&, const void*),
                            const void* expected, std::string& error) {
    const std::string path = joinPath(folder_, name);
    // A private name of this run's, made (and journalled) first, which the
    // rename then takes over.
    files::AtomicFile holder;
    if (!holder.open(path + ".old", error, this)) return false;
    const std::string moved = holder.temporaryName();
    holder.release();
    if (std::rename(path.c_str(), moved.c_str()) != 0) {
        const int saved = errno;
        unlink(moved.c_str());
        if (saved == ENOENT) return true;  // gone already
        error = "cannot remove the earlier output " + tuning::quoted(path) + ": " + files::errnoText(saved);
        return false;
    }
    if (matches(moved, expected)) {
        // Journalled as the file it now is, so that a run killed before the
        // unlink leaves it to the next run's clean-up.
        struct stat info;
        if (lstat(moved.c_str(), &info) == 0) journalMade(moved, info);
        unlink(moved.c_str());
        return true;
    }
    // Not the file that was checked (saved under the name meanwhile): back
    // under its name, unless yet another file has taken it since.
    if (link(moved.c_str(), path.c_str()) == 0) {
        unlink(moved.c_str());
        return true;
    }
    error = "a file saved as " + tuning::quoted(path) + " during the run is kept as " + tuning::quoted(moved);
    return false;
}

bool OutputRecord::making(const std::string& temporary, std::string&) {
    journal("temp " + baseName(temporary));
    return true;
}

void OutputRecord::made(const std::string& temporary, int fd) {
    struct stat info;
    if (fstat(fd, &info) == 0) journalMade(temporary, info);
}

void OutputRecord::journalMade(const std::string& path, const struct stat& info) {
    journal("made " + std::to_string(static_cast<unsigned long long>(info.st_dev)) + " " +
            std::to_string(static_cast<unsigned long long>(info.st_ino)) + " " + baseName(path));
}

bool OutputRecord::placing(const std::string& path, std::string& error) {
    const std::string name = baseName(path);
    if (name == kManifestFile) return true;  // the run's own list replaces the last one
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return true;
    const Entry* listed = find(earlier_, name);
    if (listed == nullptr) {
        error = "cannot write " + tuning::quoted(path) + ": a file of that name was saved there during the run; it is "
                "left as it is";
        return false;
    }
    std::string why;
    if (!removeIf(name, matchesEntry, listed, why)) {
        error = "cannot write " + tuning::quoted(path) + ": " + why;
        return false;
    }
    // Gone, or put back because it changed during the run: then the name is
    // taken, and the output's link fails with EEXIST rather than replace it.
    return true;
}

void OutputRecord::placed(const std::string& path) {
    const std::string name = baseName(path);
    if (name == kManifestFile) return;
    Entry e;
    if (!entryOf(path, e)) return;
    set(current_, name, e);
    needed_ = true;
    std::string line = entryLine(name, e);
    line.pop_back();  // journal() ends the line
    journal("out " + line);
}

std::string OutputRecord::finish(const std::vector<std::string>& written) {
    for (const auto& [name, e] : earlier_) {
        if (std::find(written.begin(), written.end(), name) != written.end()) continue;
        if (!matchesEntry(joinPath(folder_, name), &e)) continue;  // gone, or not that file any more
        std::string error;
        if (!removeIf(name, matchesEntry, &e, error)) return error;
    }
    std::string text;
    for (const std::string& name : written)
        if (const Entry* e = find(current_, name)) text += entryLine(name, *e);
    std::string error;
    if (text.empty())
        unlink(joinPath(folder_, kManifestFile).c_str());  // nothing of the tool's is left to list
    else if (!files::writeWholeFile(joinPath(folder_, kManifestFile),
                                    std::vector<std::uint8_t>(text.begin(), text.end()), error,
                                    files::Placement{.replace = true, .journal = this}))
        return error;
    needed_ = false;  // the manifest now holds what the journal did
    return {};
}

}  // namespace swell::preview
