// Files that appear whole or not at all.
//
// An output is written under a temporary name beside its final one (so the
// last rename never crosses a file system) and renamed into place once it is
// complete. A failure removes the temporary; so does SIGINT, SIGTERM or SIGHUP
// arriving while it is open (the handler removes it and then lets the signal
// end the process as it would have). SIGXFSZ is ignored while the tools run,
// so that a write beyond the file size limit fails with its reason (EFBIG)
// and takes the ordinary failure path.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace swell::files {

// The system's text for an errno value.
std::string errnoText(int error);

// What a tool that keeps a record of the files it makes (so that a later run
// can tell them from anyone else's) is told on the way: each temporary's name
// before the file is made, the file once it is made, and the final name just
// before and just after the temporary takes it.
class OutputJournal {
public:
    virtual ~OutputJournal() = default;
    // Before the temporary `temporary` is made; false (with `error` set) makes
    // the open fail.
    virtual bool making(const std::string& temporary, std::string& error) = 0;
    // The temporary exists as the open file `fd`.
    virtual void made(const std::string& temporary, int fd) = 0;
    // The complete temporary is about to take the name `path`; false (with
    // `error` set) fails the commit, and the temporary is removed.
    virtual bool placing(const std::string& path, std::string& error) = 0;
    // The file is at `path`.
    virtual void placed(const std::string& path) = 0;
};

// How an output takes its name: over a file of that name, or failing with
// EEXIST when there is one (`replace` false); with a journal, told each step.
struct Placement {
    bool replace = true;
    OutputJournal* journal = nullptr;
};

class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();  // removes the temporary unless committed

    // Opens a temporary file beside `path` for binary writing; `journal`
    // (when given) is told of it before it is made and after (see commit).
    bool open(const std::string& path, std::string& error, OutputJournal* journal = nullptr);
    std::FILE* stream() { return stream_; }

    // Closes the temporary and renames it to the path given to open(),
    // replacing a file of that name (or, with `replace` false, failing with
    // EEXIST when there is one).
    bool commit(std::string& error, bool replace = true);

    // Closes and removes the temporary.
    void discard();

    // The temporary's name while one is open.
    const std::string& temporaryName() const { return temporary_; }
    // Closes the temporary and leaves it where it is, no longer this file's
    // to remove (a name reserved for the caller).
    void release();

    // "cannot write 'PATH': REASON" from errno, and the temporary discarded.
    bool fail(std::string& error, int savedErrno);

private:
    std::string path_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    OutputJournal* journal_ = nullptr;
};

// Writes `bytes` to `path` through an AtomicFile.
bool writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error,
                    const Placement& placement);
inline bool writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error,
                           bool replace = true) {
    return writeWholeFile(path, bytes, error, Placement{.replace = replace});
}

// Whether a file can be made in `folder` (empty: the working directory);
// otherwise the system's reason goes to `reason`.
bool canWriteIn(const std::string& folder, std::string& reason);

// Whether a file can be made in the folder of `path` (the folder of a file
// name without one is the working directory); otherwise one line naming the
// folder and the system's reason goes to `error`.
bool canWriteBeside(const std::string& path, std::string& error);

}  // namespace swell::files
