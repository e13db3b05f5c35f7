// Replays the list file fuzz target over its committed seed corpus and a few
// hostile inputs, so every test run (and the sanitizer build) checks them.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/festivals/TestFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(ListFileCorpus, ReplaysSeedsAndHostileInputs) {
    std::vector<std::string> inputs = {
        "", "\xFF", "\xFE", "\xEF", "\xFF\xFE\x0A", "\xFE\xFF\x00", std::string(3, '\0'),
        std::string("[Solar]\n1|\xFF\xFF|\n", 14), std::string(5000, '|') + "\n",
        "[SolarRemind]\n-2147483648|\xC3\xBF\xD6\xDC|x\n99999999999999999999|\xC3\xBF\xD4\xC2|y\n",
        "[\n[]\n[]]\n[]x]\n]\n", std::string(70000, 'x') + "\n[Solar]\n0||\n",
    };
    const std::filesystem::path corpus = std::filesystem::path(ML_SOURCE_DIR) / "fuzz/festivals/corpus";
    size_t seeds = 0;
    for (const auto& e : std::filesystem::directory_iterator(corpus)) {
        inputs.push_back(festtest::ReadBytes(e.path().string()));
        ++seeds;
    }
    EXPECT_GE(seeds, 5u);
    for (const std::string& in : inputs)
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(in.data()), in.size()), 0);
}
