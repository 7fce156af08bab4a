#include "preview/output_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace swell::preview {
namespace {

std::string describeErrno(int error) { return std::strerror(error); }

// The temporary sibling of `path`: ".name.XXXXXX" in the same folder, so that
// the final rename never crosses a file system.
std::string temporaryTemplate(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".XXXXXX";
}

// mkstemp on a copy of `pattern`; the filled-in name goes to `name`.
int makeTemporary(const std::string& pattern, std::string& name) {
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd >= 0) name = buffer.data();
    return fd;
}

}  // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string prepareOutputFolder(const std::string& folder) {
    // Make each missing component in turn.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        struct stat info;
        if (stat(part.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return "output folder '" + folder + "': '" + part + "' is not a folder";
            continue;
        }
        if (errno != ENOENT) return "output folder '" + folder + "': " + describeErrno(errno);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return "cannot make output folder '" + folder + "': " + describeErrno(errno);
    }

    // A file that can be made can be renamed into place beside it.
    std::string probe;
    const int fd = makeTemporary(joinPath(folder, ".swell-preview-check.XXXXXX"), probe);
    if (fd < 0) return "cannot write to output folder '" + folder + "': " + describeErrno(errno);
    close(fd);
    unlink(probe.c_str());
    return {};
}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::open(const std::string& path, std::string& error) {
    discard();
    path_ = path;
    const int fd = makeTemporary(temporaryTemplate(path), temporary_);
    if (fd < 0) {
        error = "cannot write '" + path + "': " + describeErrno(errno);
        temporary_.clear();
        return false;
    }
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        error = "cannot write '" + path + "': " + describeErrno(errno);
        close(fd);
        unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    return true;
}

bool AtomicFile::commit(std::string& error) {
    if (stream_ == nullptr) {
        error = "cannot write '" + path_ + "': not open";
        return false;
    }
    const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
    const int flushError = errno;
    const bool closed = std::fclose(stream_) == 0;
    const int closeError = errno;
    stream_ = nullptr;
    if (!flushed || !closed) {
        error = "cannot write '" + path_ + "': " + describeErrno(flushed ? closeError : flushError);
        discard();
        return false;
    }
    // mkstemp makes the file 0600; an output is an ordinary file.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(temporary_.c_str(), 0666 & ~mask);
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        error = "cannot write '" + path_ + "': " + describeErrno(errno);
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void AtomicFile::discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace swell::preview
