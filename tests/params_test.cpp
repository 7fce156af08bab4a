// The parameter table: names and kinds, defaults, the editing operations on
// the selected entry, the one-line description and the name lookup.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "params/parameter_description.h"
#include "params/parameter_table.h"

namespace swell {
namespace {

// Drives a table of tunable entries through its operations and compares the stored slots, often
// bit for bit, with expected values written out here. One constexpr array states the name and kind
// of the entries in index order and is the reference for the fresh-table, editing, lookup and
// description tests. The usual path is to build a table, fill it with assignDefaults or a setter,
// select an entry, apply an operation and read the slot back. The select call has to come before
// the operation, since stepping, scaling, resetting and describing act on the selected entry.
// Tables are local to the tests, so no state passes from one to the next.
struct EntrySpec {
    int index;
    const char* name;
    ParameterKind kind;
};

// Sized by PARAM_COUNT: a surplus row does not compile, while a missing one leaves a zeroed last
// row with a null name. Rows must stand in index order, because the entry description test reads
// row i as entry i.
constexpr EntrySpec kExpectedEntries[PARAM_COUNT] = {
    {PARAM_STRENGTH, "Noise strength", KIND_FLOAT},
    {PARAM_FALLOFF, "Noise falloff", KIND_FLOAT},
    {PARAM_SCALE, "Noise scale", KIND_FLOAT},
    {PARAM_SMOOTH, "Smooth heightmap", KIND_BOOL},
    {PARAM_REFL_REFR_STRENGTH, "Reflection/Refraction strength", KIND_FLOAT},
    {PARAM_OCTAVES, "Octaves", KIND_INT},
    {PARAM_LOD_BIAS, "Mipmap LOD Bias", KIND_FLOAT},
    {PARAM_ANIM_SPEED, "Animation speed", KIND_FLOAT},
    {PARAM_ANIM_MULTI, "Animation multi", KIND_FLOAT},
    {PARAM_PAUSED, "Pause animation", KIND_BOOL},
    {PARAM_RENDER_POINTS, "Render as points", KIND_BOOL},
    {PARAM_ELEVATION, "Projector elevation", KIND_FLOAT},
    {PARAM_SHOW_TARGETS, "Display rendertargets(D)", KIND_BOOL},
    {PARAM_SUN_VERTICAL, "Sun location vertical", KIND_FLOAT},
    {PARAM_SUN_HORIZONTAL, "Sun location horizontal", KIND_FLOAT},
    {PARAM_SUN_SHININESS, "Sun shininess", KIND_FLOAT},
    {PARAM_SUN_STRENGTH, "Sun strength", KIND_FLOAT},
    {PARAM_WATER_RED, "water colour Red", KIND_FLOAT},
    {PARAM_WATER_GREEN, "water colour Green", KIND_FLOAT},
    {PARAM_WATER_BLUE, "water colour Blue", KIND_FLOAT},
    {PARAM_DISPLACE, "Toggle displacement", KIND_BOOL},
    {PARAM_RENDER_DUCK, "Render Duckie", KIND_BOOL},
    {PARAM_RENDER_ISLAND, "Render Island", KIND_BOOL},
    {PARAM_DIFFUSE_SKY, "Diffuse sky reflection", KIND_BOOL},
};

std::uint32_t slotBits(const ParameterTable& table, int index) {
    std::uint32_t bits;
    std::memcpy(&bits, &table.entries[index].value, sizeof bits);
    return bits;
}

// No assignDefaults here: names, kinds and the selection must be there from construction alone.
// The values are not looked at.
TEST(ParameterTable, FreshTableHasAllNamesAndKindsAndSelectsEntryZero) {
    ParameterTable table;
    EXPECT_EQ(table.selected, 0);
    for (const EntrySpec& e : kExpectedEntries) {
        // The pointer difference is the row's position in the array, so a row out of index order
        // fails here before it can mislead the tests that index by position.
        EXPECT_EQ(e.index, &e - kExpectedEntries) << e.name;
        EXPECT_STREQ(table.entries[e.index].name, e.name) << "entry " << e.index;
        EXPECT_EQ(table.entries[e.index].kind, e.kind) << e.name;
    }
    // This is the longest of the names. With its terminator it takes 31 bytes, and define keeps up
    // to 31 characters, so it is stored whole.
    EXPECT_EQ(std::strlen(table.entries[PARAM_REFL_REFR_STRENGTH].name), 30u);
}

// --- Defaults --------------------------------------------------------------

struct DefaultSpec {
    int index;
    double value;  // the float default as a decimal, or 1/0 for a bool
};

// Lists the entries whose defaults are fixed. Octaves, falloff, animation speed and animation
// multi are left out, because their values come from the caller's WaterArgs.
constexpr DefaultSpec kBuiltInDefaults[] = {
    {PARAM_STRENGTH, 0.9},        {PARAM_SCALE, 0.38},           {PARAM_SMOOTH, 1},
    {PARAM_REFL_REFR_STRENGTH, 0.1}, {PARAM_LOD_BIAS, 0.0},      {PARAM_PAUSED, 0},
    {PARAM_RENDER_POINTS, 0},     {PARAM_ELEVATION, 7.0},        {PARAM_SHOW_TARGETS, 0},
    {PARAM_SUN_VERTICAL, 1.09},   {PARAM_SUN_HORIZONTAL, 1.38},  {PARAM_SUN_SHININESS, 84.0},
    {PARAM_SUN_STRENGTH, 12.0},   {PARAM_WATER_RED, 0.17},       {PARAM_WATER_GREEN, 0.27},
    {PARAM_WATER_BLUE, 0.26},     {PARAM_DISPLACE, 1},           {PARAM_RENDER_DUCK, 1},
    {PARAM_RENDER_ISLAND, 0},     {PARAM_DIFFUSE_SKY, 0},
};

TEST(ParameterTable, AssignDefaultsGivesTheBuiltInValues) {
    ParameterTable table;
    assignDefaults(table, {.octaves = 4, .falloff = 0.5f, .speed = 1.0f, .multiplier = 2.0f});
    // Guards the list itself: 20 fixed defaults and the 4 arguments make up the 24 entries, so a
    // row dropped from the list cannot pass unnoticed.
    ASSERT_EQ(std::size(kBuiltInDefaults), 20u);
    for (const DefaultSpec& d : kBuiltInDefaults) {
        // The kind stored in the table, not the list, picks how the slot is read. For a bool the
        // raw byte is checked as well as the getter, since the getter would accept any non-zero
        // byte.
        if (table.entries[d.index].kind == KIND_BOOL) {
            // A bool default is the byte 0 or 1.
            EXPECT_EQ(table.entries[d.index].value.b, d.value != 0 ? 1 : 0) << table.entries[d.index].name;
            EXPECT_EQ(table.getBool(d.index), d.value != 0) << table.entries[d.index].name;
        } else {
            // The cast is needed: the double 0.9 and the float 0.9f are different numbers, so
            // comparing without rounding d.value to float first would fail for most of the
            // fractions.
            EXPECT_EQ(table.getFloat(d.index), static_cast<float>(d.value)) << table.entries[d.index].name;
        }
    }
    EXPECT_EQ(table.getFloat(PARAM_STRENGTH), 0.9f);
    EXPECT_EQ(table.getFloat(PARAM_SCALE), 0.38f);
    EXPECT_TRUE(table.getBool(PARAM_SMOOTH));
    EXPECT_FALSE(table.getBool(PARAM_PAUSED));
    // -0.0f would pass the equality check in the loop, so the sign is tested on its own.
    EXPECT_FALSE(std::signbit(table.getFloat(PARAM_LOD_BIAS)));
}

TEST(ParameterTable, AssignDefaultsStoresItsFourArgumentsUnchanged) {
    const WaterArgs cases[] = {
        {.octaves = 8, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.0f},
        // negative count, negative zero, the smallest subnormal
        {.octaves = -7, .falloff = -0.123f, .speed = -0.0f, .multiplier = 1e-45f},
        {.octaves = INT32_MAX, .falloff = 3.4e38f, .speed = 1e30f, .multiplier = -2.5f},
        {.octaves = INT32_MIN, .falloff = -1.0f, .speed = 0.001f, .multiplier = 0.0f},
    };
    // A new table for each case, so a value left by the case before cannot stand in for an
    // argument that was not stored.
    for (const WaterArgs& a : cases) {
        ParameterTable table;
        assignDefaults(table, a);
        EXPECT_EQ(table.entries[PARAM_OCTAVES].value.i, a.octaves);
        // Bits rather than values: an equality test would accept 0.0f for -0.0f.
        EXPECT_EQ(slotBits(table, PARAM_FALLOFF), std::bit_cast<std::uint32_t>(a.falloff)) << a.falloff;
        EXPECT_EQ(slotBits(table, PARAM_ANIM_SPEED), std::bit_cast<std::uint32_t>(a.speed)) << a.speed;
        EXPECT_EQ(slotBits(table, PARAM_ANIM_MULTI), std::bit_cast<std::uint32_t>(a.multiplier)) << a.multiplier;
        // The arguments land in their own entries only.
        EXPECT_EQ(table.getFloat(PARAM_STRENGTH), 0.9f);
        EXPECT_EQ(table.getFloat(PARAM_LOD_BIAS), 0.0f);
        EXPECT_FALSE(table.getBool(PARAM_PAUSED));
    }
}

// --- Setters and getters ---------------------------------------------------

TEST(ParameterTable, SetBoolWritesOnlyTheFirstByteOfTheSlot) {
    ParameterTable table;
    for (bool value : {false, true}) {
        // Starts from four different bytes, none of them 0 or 1. A write to the wrong byte, or one
        // wider than a byte, therefore shows in the comparison.
        table.setInt(PARAM_SMOOTH, 0x12345678);
        table.setBool(PARAM_SMOOTH, value);
        unsigned char bytes[4];
        std::memcpy(bytes, &table.entries[PARAM_SMOOTH].value, 4);
        unsigned char before[4];
        // The expected bytes are taken from the same integer in the same way, so the test holds in
        // either byte order.
        const std::int32_t original = 0x12345678;
        std::memcpy(before, &original, 4);
        // The bool is the slot's first byte in memory; the other three are kept.
        EXPECT_EQ(bytes[0], value ? 1 : 0);
        EXPECT_EQ(bytes[1], before[1]);
        EXPECT_EQ(bytes[2], before[2]);
        EXPECT_EQ(bytes[3], before[3]);
        EXPECT_EQ(table.getBool(PARAM_SMOOTH), value);
    }
}

TEST(ParameterTable, GetBoolReadsOnlyTheFirstByte) {
    ParameterTable table;
    Parameter& entry = table.entries[PARAM_PAUSED];
    std::memset(&entry.value, 0, 4);
    // As a whole integer this slot is non-zero, so a getter that tested all four bytes would
    // wrongly return true.
    unsigned char bytes[4] = {0, 1, 1, 1};  // every byte but the first set
    std::memcpy(&entry.value, bytes, 4);
    EXPECT_FALSE(table.getBool(PARAM_PAUSED));
    // Bit 0 of 0x80 is clear, so a getter that looked at the lowest bit alone would return false
    // here.
    bytes[0] = 0x80;  // any non-zero first byte is true
    std::memcpy(&entry.value, bytes, 4);
    EXPECT_TRUE(table.getBool(PARAM_PAUSED));
}

// The caller has to match the setter to the entry's kind. Storing 1.5f in the integer entry keeps
// its bits, 0x3FC00000, which read back as the integer 1069547520; nothing is converted and the
// kind stays KIND_INT.
TEST(ParameterTable, SettersAndGettersIgnoreTheKind) {
    ParameterTable table;
    table.setFloat(PARAM_OCTAVES, 1.5f);  // a float into the integer entry
    EXPECT_EQ(table.getFloat(PARAM_OCTAVES), 1.5f);
    EXPECT_EQ(table.entries[PARAM_OCTAVES].value.i, std::bit_cast<std::int32_t>(1.5f));
    EXPECT_EQ(table.entries[PARAM_OCTAVES].kind, KIND_INT);
    table.select(7);
    EXPECT_EQ(table.selected, 7);
}

// --- Editing ---------------------------------------------------------------

enum class Op { StepUp, StepDown, ScaleUp, ScaleDown, Reset };

// Used in failure messages only. The final return is reached just for a value outside the
// enumerators.
const char* opName(Op op) {
    switch (op) {
    case Op::StepUp: return "stepUp";
    case Op::StepDown: return "stepDown";
    case Op::ScaleUp: return "scaleUp";
    case Op::ScaleDown: return "scaleDown";
    case Op::Reset: return "resetSelected";
    }
    return "?";
}

// Acts on whatever entry is selected, so the caller selects first. A value outside the enumerators
// would leave the table as it was.
void apply(ParameterTable& table, Op op) {
    switch (op) {
    case Op::StepUp: table.stepUp(); break;
    case Op::StepDown: table.stepDown(); break;
    case Op::ScaleUp: table.scaleUp(); break;
    case Op::ScaleDown: table.scaleDown(); break;
    case Op::Reset: table.resetSelected(); break;
    }
}

// Kept by hand: an Op added to the enum but not here is silently skipped by the test that runs
// every operation on every entry.
constexpr Op kAllOps[] = {Op::StepUp, Op::StepDown, Op::ScaleUp, Op::ScaleDown, Op::Reset};

// For a bool there is no up or down: each of the four step and scale edits flips it, whichever way
// it points. Reset does not mean false or the default; it leaves the byte as it is.
TEST(ParameterTableEditing, BoolEntriesToggleUnderStepAndScaleAndKeepOnReset) {
    struct Case {
        std::uint8_t before;
        Op op;
        std::uint8_t after;
    };
    const Case cases[] = {
        {0, Op::StepUp, 1},    {1, Op::StepUp, 0},    {0, Op::StepDown, 1},  {1, Op::StepDown, 0},
        {0, Op::ScaleUp, 1},   {1, Op::ScaleUp, 0},   {0, Op::ScaleDown, 1}, {1, Op::ScaleDown, 0},
        {0, Op::Reset, 0},     {1, Op::Reset, 1},
        // Any non-zero byte is true and toggles to 0; reset keeps even an odd byte.
        {0x42, Op::StepUp, 0}, {0xFF, Op::ScaleDown, 0}, {0x42, Op::Reset, 0x42},
    };
    for (const Case& c : cases) {
        ParameterTable table;
        // Puts known non-zero bytes beside the bool before its own byte is set on the next line,
        // so that a toggle writing the whole slot can be seen.
        table.setInt(PARAM_DISPLACE, 0x0A0B0C00);
        table.entries[PARAM_DISPLACE].value.b = c.before;
        // Masks off the integer's low byte, which is the bool's byte where the low byte comes
        // first in memory. There the rest is 0x0A0B0C00; storing a four-byte 1 would turn it into
        // 0 and fail the last check.
        const std::uint32_t untouched = slotBits(table, PARAM_DISPLACE) & 0xFFFFFF00u;
        table.select(PARAM_DISPLACE);
        apply(table, c.op);
        EXPECT_EQ(table.entries[PARAM_DISPLACE].value.b, c.after) << opName(c.op) << " on " << int{c.before};
        // The toggle writes the bool's byte alone.
        EXPECT_EQ(slotBits(table, PARAM_DISPLACE) & 0xFFFFFF00u, untouched) << opName(c.op);
    }
}

// Runs all 16 ordered pairs of the four toggling edits from both starting values, 32 cases in all.
// Reset is left out because it does not toggle.
TEST(ParameterTableEditing, AnyTwoBoolEditsInARowRestoreTheValue) {
    const Op toggles[] = {Op::StepUp, Op::StepDown, Op::ScaleUp, Op::ScaleDown};
    for (Op first : toggles)
        for (Op second : toggles)
            for (bool start : {false, true}) {
                ParameterTable table;
                table.setBool(PARAM_PAUSED, start);
                table.select(PARAM_PAUSED);
                apply(table, first);
                // Without this check, two edits that did nothing would also end at the starting
                // value and pass.
                EXPECT_NE(table.getBool(PARAM_PAUSED), start);
                apply(table, second);
                EXPECT_EQ(table.getBool(PARAM_PAUSED), start) << opName(first) << ", " << opName(second);
            }
}

// Scaling an integer adds or subtracts ten; it does not multiply. So 4 scales up to 14, and -5
// scales down to -15, further from zero.
TEST(ParameterTableEditing, IntegerEntriesStepByOneAndScaleByTen) {
    struct Case {
        std::int32_t before;
        Op op;
        std::int32_t after;
    };
    // The wrapped results follow from INT32_MAX + 1 being INT32_MIN. Ten added to INT32_MAX - 5
    // goes 5 past the top and lands on INT32_MIN + 4; ten taken from INT32_MIN + 3 goes 7 below
    // the bottom and lands on INT32_MAX - 6.
    const Case cases[] = {
        {4, Op::StepUp, 5},
        {4, Op::StepDown, 3},
        {4, Op::ScaleUp, 14},
        {14, Op::ScaleDown, 4},
        {0, Op::StepDown, -1},  // no lower bound
        {-5, Op::ScaleDown, -15},
        {4, Op::Reset, 4},  // reset leaves integers alone
        {-9, Op::Reset, -9},
        // Plain 32-bit arithmetic: the ends wrap around.
        {INT32_MAX, Op::StepUp, INT32_MIN},
        {INT32_MAX - 5, Op::ScaleUp, INT32_MIN + 4},
        {INT32_MIN, Op::StepDown, INT32_MAX},
        {INT32_MIN + 3, Op::ScaleDown, INT32_MAX - 6},
    };
    for (const Case& c : cases) {
        ParameterTable table;
        table.setInt(PARAM_OCTAVES, c.before);
        table.select(PARAM_OCTAVES);
        apply(table, c.op);
        EXPECT_EQ(table.entries[PARAM_OCTAVES].value.i, c.after) << opName(c.op) << " on " << c.before;
    }
}

// The edits build on each other in one table: 4, 14, 4, 3, 3. Up then down by ten returns exactly
// to the start, which float scaling does not promise.
TEST(ParameterTableEditing, IntegerSequenceFromFour) {
    ParameterTable table;
    table.setInt(PARAM_OCTAVES, 4);
    table.select(PARAM_OCTAVES);
    table.scaleUp();
    EXPECT_EQ(table.entries[PARAM_OCTAVES].value.i, 14);
    table.scaleDown();
    EXPECT_EQ(table.entries[PARAM_OCTAVES].value.i, 4);
    table.stepDown();
    EXPECT_EQ(table.entries[PARAM_OCTAVES].value.i, 3);
    // Reset neither zeroes the integer nor brings back the 4 it was set to.
    table.resetSelected();
    EXPECT_EQ(table.entries[PARAM_OCTAVES].value.i, 3);
}

// Float steps are absolute and float scales relative. Scaling follows the magnitude, so scaling -2
// up gives -2.1, a lower number. The factors 1.05 and 0.95 are not inverses: up then down leaves
// 0.9975 of the value, so 2 goes to 2.1 and then to 1.995.
TEST(ParameterTableEditing, FloatEntriesStepScaleAndReset) {
    struct Case {
        float before;
        Op op;
        float after;
    };
    // Near 1e10 neighbouring floats lie 1024 apart, so adding 0.0001 rounds back to the same
    // value. At the top, 3.4e38 times 1.05 is 3.57e38, beyond the largest float of about
    // 3.4028e38, and the rounding to float gives infinity.
    const Case cases[] = {
        // The step is the float 0.0001 added in single precision.
        {0.9f, Op::StepUp, 0.9f + 0.0001f},
        {0.9f, Op::StepDown, 0.9f - 0.0001f},
        {1e10f, Op::StepUp, 1e10f},  // below half an ulp: no change
        {-0.00005f, Op::StepUp, -0.00005f + 0.0001f},
        // The factors are doubles: widen, multiply, round once.
        {0.9f, Op::ScaleUp, static_cast<float>(static_cast<double>(0.9f) * 1.05)},
        {0.9f, Op::ScaleDown, static_cast<float>(static_cast<double>(0.9f) * 0.95)},
        {-2.0f, Op::ScaleUp, -2.1f},
        {-2.0f, Op::ScaleDown, -1.9f},
        {0.0f, Op::ScaleUp, 0.0f},
        {0.0f, Op::ScaleDown, 0.0f},
        {-0.0f, Op::ScaleUp, -0.0f},  // scaling keeps the sign, of zero too
        {3.4e38f, Op::ScaleUp, INFINITY},  // no clamping
        // Reset gives positive zero whatever the value was.
        {0.9f, Op::Reset, 0.0f},
        {-3.5f, Op::Reset, 0.0f},
        {-0.0f, Op::Reset, 0.0f},
        {-INFINITY, Op::Reset, 0.0f},
    };
    for (const Case& c : cases) {
        ParameterTable table;
        // One entry stands for the float kind here; it is set by hand, so the result does not
        // depend on its default.
        table.setFloat(PARAM_STRENGTH, c.before);
        table.select(PARAM_STRENGTH);
        apply(table, c.op);
        // Compared bit for bit, so the sign of zero counts.
        EXPECT_EQ(slotBits(table, PARAM_STRENGTH), std::bit_cast<std::uint32_t>(c.after))
            << opName(c.op) << " on " << c.before << " gave " << table.getFloat(PARAM_STRENGTH);
    }
}

TEST(ParameterTableEditing, FloatStepAndScaleFromNinetyHundredths) {
    // The results are the single-precision values nearest 0.9001 and 0.945.
    EXPECT_EQ(0.9f + 0.0001f, 0.9001f);
    // Ties the formula used for the expected values to a plain decimal. Were both the table and
    // the formula in the case list to change alike, this literal would still catch it.
    EXPECT_EQ(static_cast<float>(static_cast<double>(0.9f) * 1.05), 0.945f);
    ParameterTable table;
    table.setFloat(PARAM_SCALE, 0.9f);
    table.select(PARAM_SCALE);
    table.stepUp();
    EXPECT_EQ(table.getFloat(PARAM_SCALE), 0.9001f);
    // Goes back to 0.9f before scaling, since scaling on from 0.9001 would give about 0.945105.
    // The selection made above serves both edits.
    table.setFloat(PARAM_SCALE, 0.9f);
    table.scaleUp();
    EXPECT_EQ(table.getFloat(PARAM_SCALE), 0.945f);
}

// Runs every operation on every entry, 24 times 5 cases, each on a new table, so an edit that
// spills over is pinned to one operation and one target.
TEST(ParameterTableEditing, EditsTouchTheSelectedEntryAlone) {
    for (const EntrySpec& target : kExpectedEntries) {
        for (Op op : kAllOps) {
            ParameterTable table;
            assignDefaults(table, {.octaves = 6, .falloff = 0.5f, .speed = 1.0f, .multiplier = 2.0f});
            table.select(target.index);
            // Copied after the select, so the edit is the one thing that happens between the copy
            // and the comparison.
            ParameterTable before = table;
            apply(table, op);
            for (int i = 0; i < PARAM_COUNT; ++i) {
                if (i == target.index) continue;
                // Compares the whole entry byte by byte, so a changed name, kind or value shows
                // alike, even a change from 0.0f to -0.0f.
                EXPECT_EQ(std::memcmp(&table.entries[i], &before.entries[i], sizeof(Parameter)), 0)
                    << opName(op) << " on " << target.name << " changed entry " << i;
            }
            // The loop skips the target entry because its value may change; its name and kind may
            // not, so they are checked here.
            EXPECT_STREQ(table.entries[target.index].name, target.name);
            EXPECT_EQ(table.entries[target.index].kind, target.kind);
            EXPECT_EQ(table.selected, target.index);
        }
    }
}

// --- Describe --------------------------------------------------------------

TEST(ParameterTableDescribe, FormatsNameAndValueByKind) {
    struct Case {
        int index;
        // Adjusts the table before it is described. Lambdas without captures convert to this plain
        // function pointer, and an empty one keeps the default value.
        void (*set)(ParameterTable&);
        const char* text;
    };
    // Floats are written with six decimals and integers in full. So 0.9f, which is really about
    // 0.89999998, reads 0.900000, while 1e-7f reads 0.000000 although the slot is not zero: the
    // text cannot be used to recover the value.
    const Case cases[] = {
        {PARAM_STRENGTH, [](ParameterTable&) {}, "Noise strength = 0.900000"},
        {PARAM_OCTAVES, [](ParameterTable&) {}, "Octaves = 4"},
        {PARAM_DISPLACE, [](ParameterTable&) {}, "Toggle displacement = true"},
        {PARAM_PAUSED, [](ParameterTable&) {}, "Pause animation = false"},
        {PARAM_SHOW_TARGETS, [](ParameterTable&) {}, "Display rendertargets(D) = false"},
        {PARAM_OCTAVES, [](ParameterTable& t) { t.setInt(PARAM_OCTAVES, -1); }, "Octaves = -1"},
        {PARAM_OCTAVES, [](ParameterTable& t) { t.setInt(PARAM_OCTAVES, INT32_MIN); }, "Octaves = -2147483648"},
        {PARAM_FALLOFF, [](ParameterTable& t) { t.setFloat(PARAM_FALLOFF, -0.5f); }, "Noise falloff = -0.500000"},
        {PARAM_LOD_BIAS, [](ParameterTable& t) { t.setFloat(PARAM_LOD_BIAS, 1e-7f); }, "Mipmap LOD Bias = 0.000000"},
        {PARAM_SUN_SHININESS, [](ParameterTable&) {}, "Sun shininess = 84.000000"},
        // Any non-zero byte reads as true.
        {PARAM_RENDER_ISLAND, [](ParameterTable& t) { t.entries[PARAM_RENDER_ISLAND].value.b = 7; },
         "Render Island = true"},
    };
    for (const Case& c : cases) {
        ParameterTable table;
        assignDefaults(table, {.octaves = 4, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.0f});
        // Has to follow assignDefaults, which would otherwise overwrite the case's value.
        c.set(table);
        table.select(c.index);
        const char* text = table.describe();
        // Compares addresses: the returned text is the table's own buffer, so it lives as long as
        // the table and the caller does not free it.
        EXPECT_EQ(text, table.description);
        EXPECT_STREQ(text, c.text);
    }
    ParameterTable table;
    assignDefaults(table, {.octaves = 4, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.0f});
    table.select(PARAM_SHOW_TARGETS);
    // 24 characters of name, 3 for the equals sign with its spaces and 5 for "false" make 32.
    EXPECT_EQ(std::strlen(table.describe()), 32u);  // the longest bool text
}

// A caller who wants to keep a text must copy it before the next describe on the same table.
TEST(ParameterTableDescribe, ReturnsTheSameBufferAndTheSecondTextReplacesTheFirst) {
    ParameterTable table;
    assignDefaults(table, {.octaves = 4, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.0f});
    table.select(PARAM_REFL_REFR_STRENGTH);
    const char* first = table.describe();
    EXPECT_STREQ(first, "Reflection/Refraction strength = 0.100000");
    table.select(PARAM_OCTAVES);
    const char* second = table.describe();
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, "Octaves = 4");
    // The old pointer now reads the new text. The 11 characters end with their own terminator, so
    // nothing of the earlier 41 shows behind them.
    EXPECT_STREQ(first, "Octaves = 4");
}

TEST(ParameterTableDescribe, DescribeChangesNothingButTheText) {
    ParameterTable table;
    assignDefaults(table, {.octaves = 4, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.0f});
    table.select(PARAM_SUN_STRENGTH);
    // The description is left out of the comparison below, as it is the part describe is meant to
    // change.
    ParameterTable before = table;
    table.describe();
    EXPECT_EQ(std::memcmp(table.entries, before.entries, sizeof table.entries), 0);
    EXPECT_EQ(table.selected, PARAM_SUN_STRENGTH);
}

// A table with guard bytes behind it, to see any write past `description`.
struct GuardedTable {
    ParameterTable table;
    unsigned char guard[64];
};
// Together the two asserts make guard[0] the byte right after the description: no padding lies
// between the table and the guard, nor behind the description inside the table. With padding
// there, a short overrun would land in bytes that are not looked at.
static_assert(offsetof(GuardedTable, guard) == sizeof(ParameterTable));
static_assert(offsetof(ParameterTable, description) + kDescriptionSize == sizeof(ParameterTable),
              "the description is the table's last field");

// The name and the equals sign take 33 characters, which leaves 18 for the number.
// 10000000000.000000 has exactly 18; 999999995904.000000 has 19 and loses its last zero. For 1e30f
// the cut falls among the digits before the decimal point, so the text shows a far smaller number
// with no sign that it was cut.
TEST(ParameterTableDescribe, OverLongFloatTextsAreCutToTheBuffer) {
    struct Case {
        float value;
        const char* text;  // the whole text, cut to 51 characters where it does not fit
    };
    const Case cases[] = {
        {1e10f, "Reflection/Refraction strength = 10000000000.000000"},  // 51: just fits
        {1e11f, "Reflection/Refraction strength = 99999997952.000000"},  // the float 1e11 is below 1e11
        {-1e9f, "Reflection/Refraction strength = -1000000000.000000"},
        {1e12f, "Reflection/Refraction strength = 999999995904.00000"},
        {-1e10f, "Reflection/Refraction strength = -10000000000.00000"},
        {1e30f, "Reflection/Refraction strength = 100000001504746621"},
        {-1e30f, "Reflection/Refraction strength = -10000000150474662"},
        {3.4028235e38f, "Reflection/Refraction strength = 340282346638528859"},
    };
    for (const Case& c : cases) {
        GuardedTable guarded;
        std::memset(guarded.guard, 0xA5, sizeof guarded.guard);
        ParameterTable& table = guarded.table;
        assignDefaults(table, {.octaves = 4, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.0f});
        // Fills the buffer with non-zero bytes, so the terminator must come from describe itself,
        // for a cut text too. It has to stand after assignDefaults and before describe.
        std::memset(table.description, 0x5A, sizeof table.description);
        table.setFloat(PARAM_REFL_REFR_STRENGTH, c.value);
        table.select(PARAM_REFL_REFR_STRENGTH);
        const char* text = table.describe();
        EXPECT_STREQ(text, c.text) << c.value;
        EXPECT_EQ(std::strlen(text), std::strlen(c.text));
        EXPECT_LE(std::strlen(text), 51u);
        // ASSERT leaves the test at the first damaged byte, which avoids a failure line for each
        // of the 64.
        for (unsigned char byte : guarded.guard) ASSERT_EQ(byte, 0xA5) << "write past the description for " << c.value;
        EXPECT_EQ(table.selected, PARAM_REFL_REFR_STRENGTH);
    }
}

// --- define and findParameter ----------------------------------------------

TEST(ParameterTable, DefineSetsNameAndKindAndLeavesTheValue) {
    struct Case {
        std::string name;
        std::string stored;
    };
    // The limit is 31 characters: a name of that length is kept whole, one of 32 loses its last
    // character, and longer ones are cut in the same place without an error. An empty name is
    // stored as it is.
    const Case cases[] = {
        {"Short", "Short"},
        {"", ""},
        {std::string(31, 'x'), std::string(31, 'x')},
        {std::string(31, 'y') + "Z", std::string(31, 'y')},
        {std::string(31, 'z') + "overflowing", std::string(31, 'z')},
    };
    for (const Case& c : cases) {
        ParameterTable table;
        assignDefaults(table, {.octaves = 4, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.0f});
        // The default of this entry is 0.0, so a define that cleared the slot would go unseen
        // without a pattern of its own. The entry is a float one, which lets the change to
        // KIND_INT below show too.
        table.setInt(PARAM_LOD_BIAS, 0x13572468);
        // A copy of the entry behind the renamed one. An over-long name copied without a limit
        // could run on into it.
        const Parameter next = table.entries[PARAM_LOD_BIAS + 1];
        table.define(PARAM_LOD_BIAS, c.name.c_str(), KIND_INT);
        EXPECT_EQ(std::string(table.entries[PARAM_LOD_BIAS].name), c.stored);
        EXPECT_EQ(table.entries[PARAM_LOD_BIAS].kind, KIND_INT);
        EXPECT_EQ(table.entries[PARAM_LOD_BIAS].value.i, 0x13572468);
        EXPECT_EQ(std::memcmp(&table.entries[PARAM_LOD_BIAS + 1], &next, sizeof next), 0);
    }
}

// Each name finding its own index also shows that no two entries share a name, since the lookup
// returns a single index.
TEST(ParameterTable, FindParameterLooksUpExactNames) {
    ParameterTable table;
    for (const EntrySpec& e : kExpectedEntries) EXPECT_EQ(findParameter(table, e.name), e.index) << e.name;
    // Near misses: another case, a mere beginning of a name, a trailing space and an extra last
    // character. The empty string gives -1 as well, because no entry has an empty name at this
    // point.
    const char* misses[] = {"", "octaves", "Noise", "Noise strength ", "Reflection/Refraction strength!"};
    for (const char* name : misses) EXPECT_EQ(findParameter(table, name), -1) << '"' << name << '"';
    // The lookup goes by the names the table holds now: after the rename the new name is found and
    // the old one is not.
    table.define(PARAM_SMOOTH, "Renamed", KIND_BOOL);
    EXPECT_EQ(findParameter(table, "Renamed"), PARAM_SMOOTH);
    EXPECT_EQ(findParameter(table, "Smooth heightmap"), -1);
}


// --- The entries' descriptions ---------------------------------------------

// What a person tunes must be able to act: a range that holds the defaults of
// both starting sets, a float's step at least a thousandth of its range (the
// table's own 0.0001 is invisible on most entries), a unit for every number
// and a meaning for every entry; the four argument entries are exactly those
// the initialisation gives.
TEST(EntryDescriptions, EveryEntryHasARangeAStepAUnitAndAMeaning) {
    // Two tables, one for each starting set. Both must lie within the ranges, but the described
    // default is compared with the library set alone.
    ParameterTable library, tools;
    assignDefaults(library, kLibraryDefaults);
    assignDefaults(tools, kToolDefaults);
    int arguments = 0;
    for (int i = 0; i < PARAM_COUNT; ++i) {
        const EntryDescription& e = describeEntry(i);
        SCOPED_TRACE(e.name);
        EXPECT_STREQ(e.name, kExpectedEntries[i].name);
        EXPECT_EQ(e.kind, kExpectedEntries[i].kind);
        EXPECT_LT(e.minimum, e.maximum);
        EXPECT_GT(e.step, 0.0f);
        EXPECT_GT(std::strlen(e.meaning), 10u);
        switch (e.kind) {
        case KIND_BOOL:
            EXPECT_EQ(e.minimum, 0.0f);
            EXPECT_EQ(e.maximum, 1.0f);
            EXPECT_STREQ(e.unit, "");
            break;
        case KIND_FLOAT:
            // Together with the next line this puts between 10 and 1000 steps across the range.
            // For a range from 0 to 1 the step must lie between 0.001 and 0.1.
            EXPECT_GE(e.step, (e.maximum - e.minimum) / 1000.0f);
            EXPECT_LE(e.step, (e.maximum - e.minimum) / 10.0f);
            EXPECT_TRUE(inRange(i, library.getFloat(i)));
            EXPECT_TRUE(inRange(i, tools.getFloat(i)));
            EXPECT_GT(std::strlen(e.unit), 0u);
            break;
        case KIND_INT:
            // Matches stepUp and stepDown, which move an integer by one.
            EXPECT_EQ(e.step, 1.0f);
            EXPECT_TRUE(inRange(i, library.entries[i].value.i));
            EXPECT_TRUE(inRange(i, tools.entries[i].value.i));
            EXPECT_GT(std::strlen(e.unit), 0u);
            break;
        }
        // The described default is the table's (for the argument entries,
        // the library's argument).
        if (e.kind == KIND_BOOL)
            EXPECT_EQ(library.getBool(i), e.defaultValue != 0.0f);
        else if (e.kind == KIND_FLOAT)
            EXPECT_EQ(library.getFloat(i), e.defaultValue);
        else
            EXPECT_EQ(library.entries[i].value.i, static_cast<std::int32_t>(e.defaultValue));
        // Counts the entries tied to an argument. The total of 4, with the four named checks after
        // the loop, shows that those entries have one and no other does.
        if (e.argument != InitArgument::none) ++arguments;
        // Only the entries something reads belong to a group a person tunes.
        EXPECT_EQ(e.group == EntryGroup::game, e.reader == EntryReader::nothing);
    }
    EXPECT_EQ(arguments, 4);
    EXPECT_EQ(describeEntry(PARAM_OCTAVES).argument, InitArgument::octaves);
    EXPECT_EQ(describeEntry(PARAM_FALLOFF).argument, InitArgument::falloff);
    EXPECT_EQ(describeEntry(PARAM_ANIM_SPEED).argument, InitArgument::speed);
    EXPECT_EQ(describeEntry(PARAM_ANIM_MULTI).argument, InitArgument::multiplier);
}

// The arguments a table gives back are those it was given, bit for bit, and
// the size is the caller's: the set-up block's Noiseinit line reads them so.
TEST(EntryDescriptions, ArgumentsComeBackFromTheTable) {
    // The third case carries the values most easily lost on the way: the lowest integer, a
    // negative zero and the smallest subnormal.
    const WaterArgs cases[] = {kLibraryDefaults, kToolDefaults,
                               {.size = -3, .octaves = INT32_MIN, .falloff = -0.0f, .speed = 1e30f, .multiplier = 1e-45f}};
    for (const WaterArgs& a : cases) {
        ParameterTable table;
        assignDefaults(table, a);
        // The size is passed in separately and must come back as 77, whatever size the arguments
        // held when the table was filled.
        const WaterArgs back = argumentsFromTable(table, 77);
        EXPECT_EQ(back.size, 77);
        EXPECT_EQ(back.octaves, a.octaves);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.falloff), std::bit_cast<std::uint32_t>(a.falloff));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.speed), std::bit_cast<std::uint32_t>(a.speed));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.multiplier), std::bit_cast<std::uint32_t>(a.multiplier));
    }
}

// Both ends belong to the range: 1 and 32 octaves are in, 0 and 33 are out. The infinities fall
// outside by ordinary comparison.
TEST(EntryDescriptions, RangesHoldTheirBoundsAndNothingNotANumber) {
    EXPECT_TRUE(inRange(PARAM_OCTAVES, 1));
    EXPECT_TRUE(inRange(PARAM_OCTAVES, 32));
    EXPECT_FALSE(inRange(PARAM_OCTAVES, 0));
    EXPECT_FALSE(inRange(PARAM_OCTAVES, 33));
    EXPECT_TRUE(inRange(PARAM_FALLOFF, -1.0));
    EXPECT_FALSE(inRange(PARAM_FALLOFF, -1.0001));
    // Every ordered comparison with a NaN is false. A check that rejected only values below the
    // minimum or above the maximum would let it through, so the check has to demand that the value
    // lies inside.
    EXPECT_FALSE(inRange(PARAM_STRENGTH, std::nan("")));
    EXPECT_FALSE(inRange(PARAM_STRENGTH, HUGE_VAL));
    EXPECT_FALSE(inRange(PARAM_SUN_HORIZONTAL, -HUGE_VAL));
}

}  // namespace
}  // namespace swell
