#include "common/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace swell::files {
namespace {

// The temporary names of a path: ".name.XXXXXX" in the same folder.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

#ifndef _WIN32
// The temporary that a signal must remove: written before it is published,
// read by the handler alone. One output is open at a time.
char g_pending[4096 + 256];
volatile std::sig_atomic_t g_pendingSet = 0;

extern "C" void removePendingAndRaise(int signal) {
    if (g_pendingSet) unlink(g_pending);
    g_pendingSet = 0;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = removePendingAndRaise;
        sigemptyset(&action.sa_mask);
        // An ignored signal stays ignored (as under nohup).
        struct sigaction old {};
        sigaction(s, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;
        sigaction(s, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

void publish(const std::string& temporary) {
    installHandlers();
    if (temporary.size() >= sizeof g_pending) return;  // made by mkstemp, so it fits in practice
    g_pendingSet = 0;
    std::memcpy(g_pending, temporary.c_str(), temporary.size() + 1);
    g_pendingSet = 1;
}

void unpublish() { g_pendingSet = 0; }

// Six letters and digits for a temporary's name, different for each call
// (the process, the time and a count mixed).
std::string uniqueSuffix() {
    static std::uint64_t counter = 0;
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t h = (static_cast<std::uint64_t>(getpid()) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
                      (static_cast<std::uint64_t>(now.tv_sec) << 20) ^ (++counter * 0x9E3779B97F4A7C15ull);
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int k = 0; k < 6; ++k) {
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        suffix += kLetters[h % (sizeof kLetters - 1)];
    }
    return suffix;
}

// The temporary ".name.XXXXXX" beside `path`, opened for writing. With a
// journal, each name is told to it before the file is made (so a record
// exists of every temporary that may exist), else mkstemp picks it.
int openTemporary(const std::string& path, std::string& name, OutputJournal* journal, std::string& error) {
    const std::string prefix = folderOf(path) + "." + nameOf(path) + ".";
    // Block the signals between making the file and publishing its name.
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    int fd = -1;
    int saved = 0;
    if (journal == nullptr) {
        std::string pattern = prefix + "XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        fd = mkstemp(buffer.data());
        saved = errno;
        if (fd >= 0) name = buffer.data();
    } else {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            const std::string candidate = prefix + uniqueSuffix();
            if (!journal->making(candidate, error)) {
                saved = 0;
                break;
            }
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            saved = errno;
            if (fd >= 0) {
                name = candidate;
                journal->made(candidate, fd);
            } else if (saved != EEXIST) {
                break;
            }
        }
    }
    if (fd >= 0) publish(name);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    errno = saved;
    return fd;
}
#else
void unpublish() {}

int openTemporary(const std::string& path, std::string& name, OutputJournal* journal, std::string& error) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%lu.%u.tmp", static_cast<unsigned long>(GetCurrentProcessId()),
                      counter++);
        const std::string candidate = folderOf(path) + "." + nameOf(path) + suffix;
        if (journal != nullptr && !journal->making(candidate, error)) {
            errno = 0;
            return -1;
        }
        const int fd = _open(candidate.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, 0666);
        if (fd >= 0) {
            name = candidate;
            if (journal != nullptr) journal->made(candidate, fd);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}
#endif

// The errno of a failed write: on Windows the C library's errno does not
// always carry the system's reason (a full disk may read as EINVAL), so the
// last Windows error decides where it names one.
int writeErrno(int fallback) {
#ifdef _WIN32
    switch (GetLastError()) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    default: break;
    }
#endif
    return fallback != 0 ? fallback : EIO;
}

void removeFile(const std::string& name) {
#ifdef _WIN32
    _unlink(name.c_str());
#else
    unlink(name.c_str());
#endif
}

}  // namespace

std::string errnoText(int error) { return std::strerror(error); }

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::open(const std::string& path, std::string& error, OutputJournal* journal) {
    discard();
    path_ = path;
    journal_ = journal;
    std::string refused;
    const int fd = openTemporary(path, temporary_, journal, refused);
    if (fd < 0) {
        error = !refused.empty() ? refused : "cannot write '" + path + "': " + errnoText(errno != 0 ? errno : EIO);
        temporary_.clear();
        return false;
    }
#ifdef _WIN32
    stream_ = _fdopen(fd, "wb");
#else
    stream_ = fdopen(fd, "wb");
#endif
    if (stream_ == nullptr) {
        const int saved = errno;
#ifdef _WIN32
        _close(fd);
#else
        close(fd);
#endif
        return fail(error, saved);
    }
    return true;
}

bool AtomicFile::fail(std::string& error, int savedErrno) {
    error = "cannot write '" + path_ + "': " + errnoText(savedErrno);
    discard();
    return false;
}

bool AtomicFile::commit(std::string& error, bool replace) {
    if (stream_ == nullptr) {
        error = "cannot write '" + path_ + "': not open";
        return false;
    }
#ifdef _WIN32
    SetLastError(0);
#endif
    errno = 0;
    const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
    const int flushError = flushed ? 0 : writeErrno(errno);
    errno = 0;
    const bool closed = std::fclose(stream_) == 0;
    const int closeError = closed ? 0 : writeErrno(errno);
    stream_ = nullptr;
    if (!flushed || !closed) return fail(error, !flushed ? flushError : closeError);
    if (journal_ != nullptr && !journal_->placing(path_, error)) {
        discard();
        return false;
    }
#ifdef _WIN32
    const DWORD flags = replace ? MOVEFILE_REPLACE_EXISTING : 0;
    if (!MoveFileExA(temporary_.c_str(), path_.c_str(), flags)) {
        const DWORD code = GetLastError();
        const int saved = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS ? EEXIST
                          : code == ERROR_ACCESS_DENIED                               ? EACCES
                                                                                      : EIO;
        return fail(error, saved);
    }
#else
    // mkstemp makes the file 0600; an output is an ordinary file.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(temporary_.c_str(), 0666 & ~mask);
    if (replace) {
        if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return fail(error, errno);
    } else {
        // A hard link fails when the name is taken, so nothing is replaced.
        if (link(temporary_.c_str(), path_.c_str()) != 0) return fail(error, errno);
        unlink(temporary_.c_str());
    }
#endif
    unpublish();
    temporary_.clear();
    if (journal_ != nullptr) journal_->placed(path_);
    return true;
}

void AtomicFile::discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        removeFile(temporary_);
        unpublish();
        temporary_.clear();
    }
}

void AtomicFile::release() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        unpublish();
        temporary_.clear();
    }
}

bool writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error,
                    const Placement& placement) {
    if (bytes.empty()) {
        error = "cannot write '" + path + "': nothing to write (the image is empty or too large)";
        return false;
    }
    AtomicFile file;
    if (!file.open(path, error, placement.journal)) return false;
#ifdef _WIN32
    // Straight to the handle: the C library's fwrite loses the system's
    // reason for a failed write (a full disk reads as EINVAL).
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.stream())));
    for (std::size_t at = 0; at < bytes.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1u << 20));
        DWORD written = 0;
        SetLastError(0);
        if (!WriteFile(handle, bytes.data() + at, chunk, &written, nullptr) || written == 0)
            return file.fail(error, writeErrno(EIO));
        at += written;
    }
#else
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size())
        return file.fail(error, writeErrno(errno));
#endif
    return file.commit(error, placement.replace);
}

bool canWriteIn(const std::string& folder, std::string& reason) {
    std::string inside = folder;
    if (!inside.empty() && inside.back() != '/' && inside.back() != '\\') inside += '/';
    AtomicFile probe;
    std::string error;
    if (!probe.open(inside + ".swell-check", error)) {
        reason = errnoText(errno);
        return false;
    }
    probe.discard();
    return true;
}

bool canWriteBeside(const std::string& path, std::string& error) {
    const std::string folder = folderOf(path);
    std::string reason;
    if (canWriteIn(folder, reason)) return true;
    error = "cannot write to the folder '" + (folder.empty() ? std::string(".") : folder) + "' of '" + path + "': " +
            reason;
    return false;
}

}  // namespace swell::files
