// The output folder and files that appear whole or not at all.
//
// Every output is written under a temporary name in its own folder and renamed
// into place once complete, so a failure never leaves a half-written file; the
// temporary is removed on every failure path.
#pragma once

#include <cstdio>
#include <string>

namespace swell::preview {

// Makes the folder (and missing parents) and checks that a file can be made in
// it. Returns an empty string on success, else one line naming the problem.
std::string prepareOutputFolder(const std::string& folder);

// `folder` + "/" + `name`.
std::string joinPath(const std::string& folder, const std::string& name);

class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();  // removes the temporary unless committed

    // Opens a temporary file beside `path` for binary writing.
    bool open(const std::string& path, std::string& error);
    std::FILE* stream() { return stream_; }

    // Closes the temporary and renames it to the path given to open().
    bool commit(std::string& error);

    // Closes and removes the temporary.
    void discard();

private:
    std::string path_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
};

}  // namespace swell::preview
