// The output folder of swell-preview.
#pragma once

#include <string>
#include <vector>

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

// The list a run keeps in its output folder of the files it wrote there:
// one line per file, "size crc name" (the size in bytes and the CRC-32 of the
// contents, in hexadecimal). The same outputs give the same list.
inline constexpr const char* kManifestFile = ".swell-preview-outputs";

// Removes from `folder` the files an earlier run listed in its manifest that
// are not in `keep` (the outputs of this run), each only while it is still
// the file that run wrote: a regular file of the preview's own names with the
// size and contents' CRC-32 the manifest gives. A file of the same name that
// someone else wrote or changed since, and every file the manifest does not
// list, stays. Then records `keep` as the folder's new manifest. Returns
// an empty string, or one line naming a file that could not be removed or the
// manifest that could not be written.
std::string removeEarlierOutputs(const std::string& folder, const std::vector<std::string>& keep);

}  // namespace swell::preview
