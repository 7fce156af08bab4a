// The output folder of swell-preview.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "common/atomic_file.h"

namespace swell::preview {

using files::AtomicFile;

// Makes the folder (and missing parents) and checks that a file can be made in
// it. Returns an empty string on success, else one line naming the problem;
// on failure the folders it made are removed again. A path too long for the
// system (or for the names the run puts in it) is refused before anything is
// made.
// `made` (when given) receives the folders it made, for
// removeMadeFolders after a failed run.
std::string prepareOutputFolder(const std::string& folder, std::vector<std::string>* made = nullptr);

// Removes the folders that prepareOutputFolder made, deepest first, as far
// as they are empty (what a run finished before its failure stays).
void removeMadeFolders(const std::vector<std::string>& made);

// `folder` + "/" + `name`.
std::string joinPath(const std::string& folder, const std::string& name);

// Whether `name` is one of the names swell-preview writes: the fixed ones of
// run.h and frame_<digits>.png.
bool isPreviewOutputName(const std::string& name);

// The list a finished run keeps in its output folder of the files it wrote
// there: one line per file, "size crc name" (the size in bytes and the
// CRC-32 of the contents, in hexadecimal). The same outputs give the same
// list.
inline constexpr const char* kManifestFile = ".swell-preview-outputs";

// The journal a run keeps in its output folder while it writes there, and
// leaves when it is killed or fails: "temp NAME" before each temporary is
// made, "made NAME DEV INODE" once it is (or once a file has been moved to
// that private name), "out SIZE CRC NAME" once an output is in place. A
// finished run removes it. The run holds a lock on it, so two runs never
// write into one folder at once.
inline constexpr const char* kJournalFile = ".swell-preview-journal";

// The most bytes of a manifest or journal that are read; a larger one is
// ignored with a warning.
inline constexpr long long kMostRecordBytes = 64ll << 20;

// What one run does in its output folder, so that it never replaces or
// removes a file it did not write there:
//  - begin() takes the folder: it locks the journal, reads the manifest of the
//    last finished run and the journal of a killed or failed one, removes the
//    temporaries that journal lists while they are still the files it made,
//    and refuses the run, before anything is written, when a name the run
//    will write is taken by a file that is not one of this tool's outputs as
//    those records list it (size and CRC-32): the user moves it or picks
//    another folder.
//  - each output goes through placement(): its temporary is journalled
//    before it is made, an earlier output of the same name is removed just
//    before the new one takes the name, and the output never replaces a file
//    (a file saved under the name during the run makes the write fail).
//  - finish() removes the earlier outputs this run did not write again, each
//    only while it is still the file the records list, writes the manifest
//    and removes the journal.
// Every removal first renames the file to a private name, checks it there
// and only then unlinks it (a file that does not match is put back), so a
// file saved under the name in the meantime is never the one removed.
class OutputRecord : public files::OutputJournal {
public:
    OutputRecord() = default;
    OutputRecord(const OutputRecord&) = delete;
    OutputRecord& operator=(const OutputRecord&) = delete;
    // A run that did not finish leaves the journal where a later run needs it:
    // when it placed an output, or an earlier journal still had some.
    ~OutputRecord() override;

    // Takes `folder` (made by prepareOutputFolder) for a run that writes the
    // names `writes` accepts. Returns an empty string or one line naming the
    // problem; each note for the user (a manifest ignored) goes to `warnings`.
    template <class Writes>
    std::string begin(const std::string& folder, Writes&& writes, std::vector<std::string>& warnings) {
        std::string error = open(folder, warnings);
        if (error.empty()) error = checkNames(writes);
        return error;
    }

    // How the run's outputs take their names.
    files::Placement placement() { return {.replace = false, .journal = this}; }

    // After every output of the run is in place (`written`, in order).
    // Returns an empty string, or one line naming a file that could not be
    // removed or the manifest that could not be written.
    std::string finish(const std::vector<std::string>& written);

    // files::OutputJournal
    bool making(const std::string& temporary, std::string& error) override;
    void made(const std::string& temporary, int fd) override;
    bool placing(const std::string& path, std::string& error) override;
    void placed(const std::string& path) override;

    struct Entry {
        unsigned long long size = 0;
        unsigned long crc = 0;
        bool operator==(const Entry&) const = default;
    };

private:
    std::string open(const std::string& folder, std::vector<std::string>& warnings);
    template <class Writes>
    std::string checkNames(Writes&& writes) {
        for (const std::string& name : folderNames())
            if (writes(name) && !isOurs(name))
                return "output folder " + shownFolder() + ": " + quotedName(name) +
                       " is not a file swell-preview wrote there (or it was changed since); move it or choose another "
                       "folder";
        return {};
    }
    std::vector<std::string> folderNames() const;
    bool isOurs(const std::string& name) const;
    std::string shownFolder() const;
    static std::string quotedName(const std::string& name);
    void journal(const std::string& line);
    void journalMade(const std::string& path, const struct stat& info);
    // Removes `name` while `matches` accepts the file (see the class comment).
    bool removeIf(const std::string& name, bool (*matches)(const std::string& path, const void* expected),
                  const void* expected, std::string& error);

    std::string folder_;
    int journalFd_ = -1;
    bool needed_ = false;  // the journal lists what a later run must see
    std::vector<std::pair<std::string, Entry>> earlier_;         // this tool's outputs, as the records list them
    std::vector<std::pair<std::string, Entry>> current_;         // the outputs this run placed
};

}  // namespace swell::preview
