// Replays every committed fuzz input through the fuzzer's own operation
// interpreter: the seed corpus and every input that once found a fault. A run
// fails on any broken promise: a texture alive that the generator does not own,
// a bitmap handed a dead texture, a write outside a locked level, a map cursor
// past the fourth map, a fill that differs from the packed maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../fuzz/operations.h"

#ifndef SWELL_FUZZ_INPUTS
#error "SWELL_FUZZ_INPUTS must name the source tree's fuzz folder"
#endif

namespace swell {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<std::string> inputsIn(const char* folder) {
    std::vector<std::string> files;
    const std::filesystem::path dir = std::filesystem::path(SWELL_FUZZ_INPUTS) / folder;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

bool readFile(const std::string& path, Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    return true;
}

void replay(const std::vector<std::string>& files) {
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        Bytes bytes;
        ASSERT_TRUE(readFile(path, bytes));
        const std::vector<std::string> problems = fuzz::runOperations(bytes.data(), bytes.size());
        for (const std::string& p : problems) ADD_FAILURE() << p;
    }
}

TEST(FuzzReplay, SeedCorpus) {
    const std::vector<std::string> files = inputsIn("corpus");
    ASSERT_FALSE(files.empty()) << "no seed inputs under " << SWELL_FUZZ_INPUTS;
    replay(files);
}

TEST(FuzzReplay, EveryInputThatFoundAFault) {
    // The folder's notes are replayed too: every byte string is a program.
    const std::vector<std::string> files = inputsIn("regressions");
    ASSERT_FALSE(files.empty()) << "no regression folder under " << SWELL_FUZZ_INPUTS;
    replay(files);
}

// The checks themselves must be able to fail: a fault planted on the run's
// device is reported.
Bytes initAndUpdate() {
    // Bind with a knowing resolver, fetch the device, Noiseinit with edge
    // arguments (size 128, 8 octaves, falloff 0.5, speed 1, multiplier 1), and
    // ten frames.
    return {static_cast<std::uint8_t>(fuzz::Op::Bind), 2,
            static_cast<std::uint8_t>(fuzz::Op::DeviceInit),
            static_cast<std::uint8_t>(fuzz::Op::Init), 21, 0, 8, 4, 2, 2,
            static_cast<std::uint8_t>(fuzz::Op::UpdateBurst), 9};
}

TEST(FuzzReplay, SoundProgramReportsNothing) {
    const Bytes program = initAndUpdate();
    EXPECT_TRUE(fuzz::runOperations(program.data(), program.size()).empty());
}

TEST(FuzzReplay, StateFingerprintFollowsTheFramesAndNotThePath) {
    const Bytes program = initAndUpdate();
    Bytes oneMore = program;
    oneMore.push_back(static_cast<std::uint8_t>(fuzz::Op::UpdateBurst));
    oneMore.push_back(0);
    const std::uint64_t chosen = fuzz::Run(program.data(), program.size()).execute().state;
    EXPECT_EQ(chosen, fuzz::Run(program.data(), program.size(), true).execute().state);
    EXPECT_NE(chosen, fuzz::Run(oneMore.data(), oneMore.size()).execute().state);
}

TEST(FuzzReplay, ReportsATextureThatNobodyOwns) {
    const Bytes program = initAndUpdate();
    fuzz::Run run(program.data(), program.size());
    IDirect3DTexture9* stray = nullptr;
    ASSERT_GE(run.device().device()->CreateTexture(4, 4, 1, 0, D3DFMT_L16, D3DPOOL_DEFAULT, &stray, nullptr), 0);
    const std::vector<std::string> problems = run.execute().problems;
    EXPECT_FALSE(problems.empty());
    stray->Release();
}

TEST(FuzzReplay, ReportsAWriteOutsideALockedLevel) {
    const Bytes program = initAndUpdate();
    fuzz::Run run(program.data(), program.size());
    IDirect3DTexture9* texture = nullptr;
    ASSERT_GE(run.device().device()->CreateTexture(4, 4, 1, 0, D3DFMT_L16, D3DPOOL_DEFAULT, &texture, nullptr), 0);
    D3DLOCKED_RECT rect;
    ASSERT_GE(texture->LockRect(0, &rect, nullptr, 0), 0);
    static_cast<unsigned char*>(rect.pBits)[4 * rect.Pitch] = 0;  // one byte past the last row
    texture->UnlockRect(0);
    texture->Release();
    const std::vector<std::string> problems = run.execute().problems;
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.back().find("outside its rows"), std::string::npos) << problems.back();
}

}  // namespace
}  // namespace swell
