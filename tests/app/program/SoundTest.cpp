// The game's sounds on SDL's dummy audio driver: the real game, driven by scenario commands, mixes each
// effect when its moment comes, and the "Sound" toggle silences the mix at once and brings it back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "app/GameRuntime.h"
#include "app/ProgramOptions.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/audio/AudioMixer.h"
#include "engine/prefs/IPreferences.h"
#include "tests/support/AssetsDir.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using testing_support::AssetsDir;
// The device thread pulls blocks in real time.
using testing_support::Eventually;

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio starts, so it has to be set before the game can
        // open a device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        options.assets = AssetsDir();
        options.dataDir = data.path().string();
        options.seed = 1;
        options.seedGiven = true;
        runtime = std::make_unique<snack::GameRuntime>(options);
        runner = std::make_unique<snack::ScenarioRunner>(*runtime, out, err);
    }
    void TearDown() override {
        // The runner was built on *runtime, so it goes first while the runtime still exists.
        runner.reset();
        runtime.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    // Runs scenario lines on the running game; the first call boots it.
    void Run(const std::string& lines) {
        ASSERT_EQ(runner->RunText((booted ? "" : "boot\n") + lines), 0) << err.str();
        booted = true;
    }
    // The effect's samples reach the device after the lines have run.
    void ExpectHeardAfter(const char* effect, const std::string& lines) {
        // The mixer is looked up before the lines run, so a test must have booted the game with
        // Run first.
        engine::AudioMixer* mixer = engine::AudioMixer::Current();
        ASSERT_NE(mixer, nullptr);
        // Only growth from here counts, so an effect that was already mixed earlier in the test
        // can't satisfy the check.
        const uint64_t before = mixer->FramesMixed(effect);
        Run(lines);
        EXPECT_TRUE(Eventually([&] { return mixer->FramesMixed(effect) > before; })) << effect << " was not mixed";
    }

    testing_support::TempDir data;
    snack::ProgramOptions options;
    std::unique_ptr<snack::GameRuntime> runtime;
    std::unique_ptr<snack::ScenarioRunner> runner;
    std::ostringstream out, err;
    bool booted = false;
};

}  // namespace

TEST_F(SoundTest, EachEffectIsMixedWhenItsMomentComes) {
    // With no lines of its own, this call just boots the game.
    Run("");
    engine::AudioMixer* mixer = engine::AudioMixer::Current();
    ASSERT_NE(mixer, nullptr) << "the dummy driver gives a device";
    EXPECT_TRUE(Eventually([&] { return mixer->FramesMixed("music") > 0; })) << "the music loop";
    // Each step starts from the state the previous one left: the game must be started and the
    // player standing at the shop before the buy panel's tier can be clicked.
    Run("click BeginPanel/StartPanel\nwait 0.3\nwalkto Shops/Orange\nwait 0.5\n");
    ExpectHeardAfter("purchase", "click GamingPanel/BuyPanel/Tiers/Tier1\n");
    Run("click GamingPanel/BuyPanel/CloseBtn\nwait 0.3\n");
    ExpectHeardAfter("countdown", "walkto StartLine\nwait 0.7\n");
    std::string taps;
    for (int i = 0; i < 20; ++i) taps += "tap 0.5 0.5\n";
    ExpectHeardAfter("tap", taps);
    ExpectHeardAfter("go", "wait 2.8\n");
    ExpectHeardAfter("wall", "wait 3\n");
    ExpectHeardAfter("coins", "wait 2\n");
    // The expectation ties the sound to the Complete panel: if the panel is not up after the wait,
    // Run fails on its own account.
    ExpectHeardAfter("result", "wait 6\nexpect active GamingPanel/Complete true\n");
}

TEST_F(SoundTest, TheSoundToggleSilencesTheMixAtOnceAndBringsItBack) {
    Run("click BeginPanel/SettingBtn\nwait 0.4\n");
    engine::AudioMixer* mixer = engine::AudioMixer::Current();
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(Eventually([&] { return mixer->lastPeak() > 0.0f; })) << "the music is heard";
    // The preference is checked in the same run, so a click that missed the toggle fails here and
    // not as a puzzling peak further down.
    Run("click BeginPanel/SettingBtn/Content/BG/Sound\nexpect prefs SoundIsOn == 0\n");
    const uint64_t music = mixer->FramesMixed("music");
    const uint64_t blocks = mixer->blocksMixed();
    // Two more blocks make sure lastPeak describes one mixed after the mute, even if another was
    // under way when the count was read: from 40, the wait is for 42.
    EXPECT_TRUE(Eventually([&] { return mixer->blocksMixed() >= blocks + 2; }));
    EXPECT_EQ(mixer->lastPeak(), 0.0f);
    EXPECT_EQ(mixer->FramesMixed("music"), music);
    Run("click BeginPanel/SettingBtn/Content/BG/Sound\nexpect prefs SoundIsOn == 1\n");
    EXPECT_TRUE(Eventually([&] { return mixer->FramesMixed("music") > music && mixer->lastPeak() > 0.0f; }));
    Run("click BeginPanel/SettingBtn/Content/BG/Sound\nexpect prefs SoundIsOn == 0\n");
    // Effects raised while muted are not heard either.
    Run("click BeginPanel/StartPanel\nwait 0.3\nwalkto StartLine\nwait 0.7\ntap 0.5 0.5\n");
    // Headless frames outrun the device: the peak is read once it has mixed blocks after these moments.
    const uint64_t mutedBlocks = mixer->blocksMixed();
    EXPECT_TRUE(Eventually([&] { return mixer->blocksMixed() >= mutedBlocks + 2; }));
    // Zero is a fair expectation because neither effect was raised before the mute; the counts run
    // from the mixer's start.
    EXPECT_EQ(mixer->FramesMixed("countdown"), 0u);
    EXPECT_EQ(mixer->FramesMixed("tap"), 0u);
    EXPECT_EQ(mixer->lastPeak(), 0.0f);
}

TEST_F(SoundTest, AStoredSettingOfOffStartsTheGameSilent) {
    // The runtime offers its preferences before boot, and Run boots the game, so the setting is
    // already stored when the game starts.
    runtime->Prefs().SetInt("SoundIsOn", 0);
    Run("wait 0.2\n");
    engine::AudioMixer* mixer = engine::AudioMixer::Current();
    ASSERT_NE(mixer, nullptr);
    // Without proof that the device has been pulling blocks, a music count of zero could just mean
    // that nothing had been mixed yet.
    const uint64_t blocks = mixer->blocksMixed();
    EXPECT_TRUE(Eventually([&] { return mixer->blocksMixed() >= blocks + 2; }));
    EXPECT_EQ(mixer->FramesMixed("music"), 0u);
}
