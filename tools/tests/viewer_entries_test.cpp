// The viewer's own way with the entries: which ones its keys visit, how far
// one key press moves each (the entry's description's step, at least a
// thousandth of its range, so that every press shows), and what the overlay
// says of that step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "params/parameter_description.h"
#include "viewer_entries.h"

namespace swell::viewer {
namespace {

TEST(ViewerEntries, OneKeyPressMovesEveryEntryByItsStep) {
    ParameterTable table;
    assignDefaults(table, kToolDefaults);
    for (int i = 0; i < PARAM_COUNT; ++i) {
        const EntryDescription& e = describeEntry(i);
        SCOPED_TRACE(e.name);
        table.select(i);
        const Parameter before = table.entries[i];
        stepSelected(table, 1);
        const Parameter up = table.entries[i];
        stepSelected(table, -1);
        switch (e.kind) {
        case KIND_FLOAT:
            EXPECT_EQ(up.value.f, before.value.f + e.step);
            EXPECT_GE(up.value.f - before.value.f, (e.maximum - e.minimum) / 1000.0f * 0.999f);
            EXPECT_EQ(table.getFloat(i), up.value.f - e.step);
            EXPECT_EQ(stepText(table).rfind("step ", 0), 0u);
            EXPECT_NE(stepText(table).find(e.unit), std::string::npos);
            break;
        case KIND_INT:
            EXPECT_EQ(up.value.i, before.value.i + 1);
            EXPECT_EQ(table.entries[i].value.i, before.value.i);
            break;
        case KIND_BOOL:
            EXPECT_NE(up.value.b, before.value.b);
            EXPECT_EQ(table.entries[i].value.b, before.value.b);
            EXPECT_EQ(stepText(table), "toggles");
            break;
        }
    }
}

// The overlay names the step with its unit, so that a person sees how far a
// key moves the sun or the colour.
TEST(ViewerEntries, TheOverlaySaysTheStepAndItsUnit) {
    ParameterTable table;
    const struct {
        int index;
        const char* text;
    } rows[] = {{PARAM_SUN_VERTICAL, "step 0.01 radians from the zenith"},
                {PARAM_SUN_SHININESS, "step 1 exponent"},
                {PARAM_ELEVATION, "step 0.1 world units"},
                {PARAM_OCTAVES, "step 1 octaves"},
                {PARAM_PAUSED, "toggles"}};
    for (const auto& row : rows) {
        table.select(row.index);
        EXPECT_EQ(stepText(table), row.text);
    }
}

// n and p visit the entries something reads and pass over the game's own
// switches, which nothing in the picture shows.
TEST(ViewerEntries, KeysVisitWhatSomethingReads) {
    for (int i = 0; i < PARAM_COUNT; ++i)
        EXPECT_EQ(changesPicture(i), describeEntry(i).reader != EntryReader::nothing) << describeEntry(i).name;
    EXPECT_EQ(nextShownEntry(PARAM_SCALE, 1), PARAM_OCTAVES);   // past "Smooth heightmap" and the reflection
    EXPECT_EQ(nextShownEntry(PARAM_STRENGTH, -1), PARAM_WATER_BLUE);  // wrapping, past the four at the end
    EXPECT_FALSE(changesPicture(-1));
    EXPECT_FALSE(changesPicture(PARAM_COUNT));
}

}  // namespace
}  // namespace swell::viewer
