// Every tuning field of the level data has a range of sensible values: a row per field, with the values
// on both ends that load and the nearest ones outside that do not, each error naming the field.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/RegisterTypes.h"
#include "engine/core/Asset.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneFile.h"
#include "tests/app/program/RunSnackSprint.h"
#include "tests/support/TempDir.h"

namespace {

// Writes tiny data files, each with one field set to one value, reads them with the engine's own
// loaders and looks at the error text. Each FieldRow gives the accepted limits of a field and a
// value past each of them; ErrorFor turns a row and a value into JSON, reads it, and returns the
// message, or an empty string when it loads. The type in the row decides whether the text is read
// as a skin list or as a scene with one component. The last test covers a rule between entries: a
// skin index may be used once.
struct FieldRow {
    const char* type;   // the component, or "FoodInfoSetting" (a food record of GameInfo), "SkinAssetData"
    const char* field;
    const char* lowest;  // values as the data file writes them
    const char* highest;
    const char* below;  // nullptr where the field's type already ends there
    const char* above;
};

// The values stay text and are pasted into the JSON as they stand, so 10.01 reaches the reader
// exactly as a data file would give it. The lowest and highest are themselves accepted.
const FieldRow kRows[] = {
    {"GameInfo", "powerToSpeedValue", "0.001", "10", "0.0009", "10.01"},
    {"GameInfo", "powerToAnimaSpeedValue", "0", "10", "-0.01", "10.01"},
    {"GameInfo", "maxRunAnimaSpeed", "0.1", "20", "0.09", "20.1"},
    {"GameInfo", "runTime", "1", "600", "0.99", "601"},
    {"GameInfo", "creatMoneyDistance", "1", "10000", "0", "10001"},
    {"GameInfo", "creatMoneyNum", "0", "100000", "-1", "100001"},
    {"FoodInfoSetting", "addValue", "1", "10", "0.99", "10.5"},
    {"FoodInfoSetting", "firstBuyCost", "1", "100000000", "0", "100000001"},
    {"FoodInfoSetting", "addPower", "1", "1000000", "0", "1000001"},
    {"CreatGround", "checkDistance", "1", "1000", "0", "1001"},
    {"CreatGround", "changeDistance", "0", "10000000", "-1", "10000001"},
    {"GamingCreatNpc", "minCreatTime", "0.05", "60", "0.04", "61"},
    {"GamingCreatNpc", "maxCreatTime", "0.05", "60", "0", "61"},
    {"GamingCreatNpc", "creatDistance", "0", "1000", "-1", "1001"},
    {"GamingCreatNpc", "minPower", "0", "1000000000", "-1", "1000000001"},
    {"StartCheck", "startTimer", "0", "60", "-1", "61"},
    {"ClickAnima", "changeDelay", "0.01", "10", "0", "11"},
    {"ClickNumAnima", "numCount", "1", "100", "0", "101"},
    {"PulseScale", "peak", "0.1", "10", "0.05", "11"},
    {"PulseScale", "seconds", "0.01", "10", "0", "10.5"},
    {"SkinAssetData", "index", "0", "100000", "-1", "100001"},
};

// These fields hold a list in the data, so their value is wrapped in brackets and an error points
// at entry 0. A list field added to the rows must be added here as well.
bool IsList(const std::string& field) {
    return field == "addValue" || field == "firstBuyCost" || field == "addPower" || field == "changeDistance";
}

class LevelFieldRanges : public testing::Test {
protected:
    // Runs once, before the first test of the suite, so that the types named in the JSON are
    // registered by the time a file is read.
    static void SetUpTestSuite() { snack::RegisterAllTypes(); }

    // The error of reading a data file that gives `field` the value, or "" when it reads.
    std::string ErrorFor(const FieldRow& row, const std::string& value) {
        const std::string field = row.field;
        // For addValue and 10.5 this gives "addValue": [10.5], for runTime and 601 it gives
        // "runTime": 601.
        const std::string given = "\"" + field + "\": " + (IsList(field) ? "[" + value + "]" : value);
        const std::string type = row.type;
        try {
            if (type == "SkinAssetData") {
                dir.Write("Skins.json", R"({"type": "SkinData", "mSkinDatas": [{)" + given + "}]}");
                // The second argument is the name that errors carry, as the duplicate test below
                // shows; the file actually read is the temporary one.
                engine::ReadAssetFile(dir.path() / "Skins.json", "Data/SkinData.json", nullptr);
            } else {
                // A food record is no component of its own, so it is placed in the setting list of
                // a GameInfo; other types become the component directly.
                const std::string component =
                    type == "FoodInfoSetting" ? R"({"type": "GameInfo", "setting": [{)" + given + "}]}"
                                              : R"({"type": ")" + type + "\", " + given + "}";
                engine::ReadSceneText(R"({"objects": [{"name": "X", "components": [)" + component + "]}]}",
                                      "Scenes/Level.json");
            }
        } catch (const engine::DataError& e) {
            // Only a DataError counts as an answer; another kind of exception leaves this function
            // and fails the test.
            return e.what();
        }
        return "";
    }

    testing_support::TempDir dir;
    // No test uses this member by name, yet it lives as long as each test does. Sharing its name
    // with the namespace does no harm, since a name before :: is looked up among namespaces and
    // types only.
    engine::Engine engine{engine::EngineConfig{.assetsRoot = program_test::AssetsDir()}};
};

TEST_F(LevelFieldRanges, EachTuningFieldTakesItsSensibleValuesAndStopsTheFileOutsideThem) {
    for (const FieldRow& row : kRows) {
        SCOPED_TRACE(std::string(row.type) + "." + row.field);
        // The limits belong to the range, so both must load without a message.
        EXPECT_EQ(ErrorFor(row, row.lowest), "");
        EXPECT_EQ(ErrorFor(row, row.highest), "");
        for (const char* bad : {row.below, row.above}) {
            if (!bad) continue;
            const std::string error = ErrorFor(row, bad);
            // The place has to be exact down to the entry: "/addValue/0: " for a list, "/runTime:
            // " for a single value. An error about some other field would not match.
            EXPECT_NE(error.find(std::string("/") + row.field + (IsList(row.field) ? "/0: " : ": ")), std::string::npos)
                << bad << ": " << error;
            EXPECT_NE(error.find("is outside the sensible values of \"" + std::string(row.field) + "\""),
                      std::string::npos)
                << bad << ": " << error;
        }
    }
}

TEST_F(LevelFieldRanges, TwoSkinsWithOneIndexStopTheSkinList) {
    // The first 3 stands at entry 1 and the second at entry 2, counting from zero, so the error
    // must point at 2 and name 1 as the earlier holder.
    dir.Write("Skins.json", R"({"type": "SkinData", "mSkinDatas": [{"index": 0}, {"index": 3}, {"index": 3}]})");
    try {
        engine::ReadAssetFile(dir.path() / "Skins.json", "Data/SkinData.json", nullptr);
        // Reached only if nothing was thrown; without it a list that loads would let the test
        // pass.
        ADD_FAILURE() << "the list loaded";
    } catch (const engine::DataError& e) {
        EXPECT_STREQ(e.what(), "Data/SkinData.json: at /mSkinDatas/2/index: skin index 3 is already the index of entry 1");
    }
}

}  // namespace
