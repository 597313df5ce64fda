// The mixer on its own (Mix called directly) and on SDL's dummy audio driver, whose thread pulls blocks
// as a sound card would; and the synthesiser's tones.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Synth.h"
#include "engine/base/Log.h"
#include "tests/support/Eventually.h"

using namespace engine;

namespace {

// A flat clip makes the mix easy to work out by hand: a block's value is the sum of the clips
// still playing. FramesMixed looks a clip up by its name, and one sample counts as one frame.
std::shared_ptr<const AudioClip> Constant(const char* name, size_t samples, float value) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(samples, value);
    return clip;
}

// The device thread pulls blocks in real time.
using testing_support::Eventually;

}  // namespace

TEST(AudioMixer, EffectsAddUpOverTheLoopEndAndTheSumIsClipped) {
    AudioMixer mixer;
    mixer.PlayLoop(Constant("music", 3, 0.1f));
    mixer.Play(Constant("a", 4, 0.5f));
    mixer.Play(Constant("b", 2, 0.7f));
    std::vector<float> out(6);
    mixer.Mix(out.data(), 6);
    // The first two samples add up to 0.1 + 0.5 + 0.7 = 1.3 and are clipped to 1. Then "b" has
    // ended, leaving 0.1 + 0.5. The music, 3 samples long, has started over by the fourth sample,
    // and plays alone once "a" ends after 4.
    const std::vector<float> want = {1.0f, 1.0f, 0.6f, 0.6f, 0.1f, 0.1f};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(out[i], want[i], 1e-6f) << i;
    EXPECT_EQ(mixer.FramesMixed("a"), 4u);
    EXPECT_EQ(mixer.FramesMixed("b"), 2u);
    EXPECT_EQ(mixer.FramesMixed("music"), 6u) << "the loop starts over";
    EXPECT_FLOAT_EQ(mixer.lastPeak(), 1.0f);
}

TEST(AudioMixer, MutingSilencesTheNextBlockDropsEffectsAndHoldsTheMusic) {
    AudioMixer mixer;
    mixer.PlayLoop(Constant("music", 100, 0.2f));
    mixer.Play(Constant("tap", 100, 0.3f));
    std::vector<float> out(10);
    mixer.Mix(out.data(), 10);
    mixer.SetMuted(true);
    mixer.Play(Constant("coins", 5, 0.3f));  // not heard later either
    // The same buffer still holds the sound of the first block, so the zeros below show that a
    // muted Mix overwrites it and does not merely skip it.
    mixer.Mix(out.data(), 10);
    for (float s : out) EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(mixer.lastPeak(), 0.0f);
    mixer.SetMuted(false);
    mixer.Mix(out.data(), 10);
    EXPECT_NEAR(out[0], 0.2f, 1e-6f) << "only the music goes on";
    EXPECT_EQ(mixer.FramesMixed("tap"), 10u);
    EXPECT_EQ(mixer.FramesMixed("coins"), 0u);
    // 10 frames before the mute and 10 after it. The muted block adds none, so the loop goes on
    // from where it stood.
    EXPECT_EQ(mixer.FramesMixed("music"), 20u);
}

TEST(AudioMixer, BeyondTheVoiceLimitTheOldestEffectGivesWay) {
    AudioMixer mixer;
    mixer.Play(Constant("first", 10, 0.01f));
    // One effect more than there are voices, so exactly one must go. Counts add up over clips of
    // the same name, which gives 10 frames for each "later" voice.
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) mixer.Play(Constant("later", 10, 0.01f));
    std::vector<float> out(10);
    mixer.Mix(out.data(), 10);
    EXPECT_EQ(mixer.FramesMixed("first"), 0u);
    EXPECT_EQ(mixer.FramesMixed("later"), 10u * AudioMixer::kMaxVoices);
}

TEST(AudioMixer, OnTheDummyDriverTheDevicePullsEffectsAndAMuteSilencesAtOnce) {
    // SDL picks its driver when its audio starts, so the variable must be set before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer mixer;
    ASSERT_TRUE(mixer.Open()) << SDL_GetError();
    EXPECT_EQ(AudioMixer::Current(), &mixer);
    mixer.PlayLoop(Constant("music", 4410, 0.2f));
    mixer.Play(Constant("tap", 44100, 0.5f));
    // Neither clip is louder than 0.5 alone. A peak above that needs a block holding both, 0.2 +
    // 0.5 = 0.7.
    EXPECT_TRUE(Eventually([&] { return mixer.FramesMixed("tap") > 0 && mixer.lastPeak() > 0.5f; }));
    mixer.SetMuted(true);
    // Read after SetMuted has returned: from here on the device thread may not add a single frame
    // of "tap", which is far from its end.
    const uint64_t tap = mixer.FramesMixed("tap");
    const uint64_t blocks = mixer.blocksMixed();
    // Waiting for two more blocks makes sure that the last peak comes from a block begun after the
    // mute.
    EXPECT_TRUE(Eventually([&] { return mixer.blocksMixed() >= blocks + 2; }));
    EXPECT_EQ(mixer.lastPeak(), 0.0f);
    EXPECT_EQ(mixer.FramesMixed("tap"), tap);
    mixer.Close();
    EXPECT_EQ(AudioMixer::Current(), nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioMixer, WithoutADeviceOpenFailsSaysSoOnceAndNothingIsMixed) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The sink must be in place before Open, whose message it counts.
    CaptureLogSink log;
    AudioMixer mixer;
    EXPECT_FALSE(mixer.Open());
    EXPECT_FALSE(mixer.isOpen());
    EXPECT_EQ(AudioMixer::Current(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Info, "No audio device"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    // Playing without a device is allowed. The clips are taken, but no thread comes to mix them.
    mixer.PlayLoop(Constant("music", 4410, 0.2f));
    mixer.Play(Constant("tap", 4410, 0.5f));
    // An open device would have pulled several of its 12 ms blocks by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(mixer.blocksMixed(), 0u);
    EXPECT_EQ(mixer.FramesMixed("tap"), 0u);
    EXPECT_EQ(mixer.FramesMixed("music"), 0u);
    EXPECT_EQ(mixer.lastPeak(), 0.0f);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioMixer, AnOpenOnTheMachinesDefaultDoesNotStopALaterOneOnAnotherDriver) {
    // Without a sound card the default driver starts but finds no device, and SDL's audio is kept for the
    // next Open; that one must still get the driver it asks for.
    unsetenv("SDL_AUDIODRIVER");
    // Whether the default opens depends on the machine, so the result is only kept to compare with
    // the last Open.
    bool defaultOpens = false;
    {
        AudioMixer mixer;
        defaultOpens = mixer.Open();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        AudioMixer mixer;
        ASSERT_TRUE(mixer.Open()) << SDL_GetError();
        mixer.Play(Constant("tap", 4410, 0.5f));
        EXPECT_TRUE(Eventually([&] { return mixer.FramesMixed("tap") > 0; }));
    }
    unsetenv("SDL_AUDIODRIVER");
    AudioMixer again;
    // With the variable gone the default must behave as it did at first, not inherit the dummy
    // driver.
    EXPECT_EQ(again.Open(), defaultOpens);
}

TEST(Synth, TonesLastTheirTimeSitAtTheirPitchAndFadeToSilence) {
    // The tone starts at 0.1 s and lasts 0.5 s, with a peak of 0.5. At 44100 samples a second that
    // is 4410 silent samples and then 22050 of sound.
    const AudioClip clip = Synthesize("a", {{Wave::Sine, 441.0f, 0, 0.1f, 0.5f, 0.5f, 0}}, 44100);
    ASSERT_EQ(clip.samples.size(), 26460u);  // 0.6 s
    for (size_t i = 0; i < 4410; ++i) ASSERT_EQ(clip.samples[i], 0.0f) << "silent before the tone starts";
    int crossings = 0;
    for (size_t i = 4411; i < 4410 + 22050; ++i)
        if ((clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f)) ++crossings;
    // 441 Hz for 0.5 s is 220.5 periods, hence 441 sign changes. The tolerance covers the two ends
    // of the tone.
    EXPECT_NEAR(crossings, 441, 2) << "two crossings a period for half a second";
    EXPECT_NEAR(clip.samples.back(), 0.0f, 1e-3f);
    float peak = 0.0f;
    for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    // The argument counts semitones from the A of 440 Hz: 12 up doubles it, and 440 * 2^(-9/12) is
    // 261.63.
    EXPECT_NEAR(NoteHz(12), 880.0f, 1e-3f);
    EXPECT_NEAR(NoteHz(-9), 261.63f, 0.01f);
    // Noise has to be repeatable: two calls with the same arguments give exactly the same samples.
    const AudioClip again = Synthesize("n", {{Wave::Noise, 1, 0, 0, 0.05f, 0.5f, 0}});
    EXPECT_EQ(again.samples, Synthesize("n", {{Wave::Noise, 1, 0, 0, 0.05f, 0.5f, 0}}).samples);
}
