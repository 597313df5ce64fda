#include "engine/audio/AudioMixer.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/sdl2/library/SdlLibrary.h"

namespace engine {
namespace {

// SDL's functions: reached only once Open has loaded the library.
const sdl::Api& Sdl() { return *sdl::Load(); }

AudioMixer* gCurrent = nullptr;
// SDL's audio stays initialised after an open that found no device: shutting it down waits for SDL's
// device watcher thread to wake (up to a tenth of a second, most of a silent start-up). A later Open uses
// it as it is.
bool gKeptWithoutDevice = false;

// Whether the driver SDL kept is the one SDL_AUDIODRIVER asks for now (any, when it asks for none).
bool KeptDriverIsAsked() {
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    const char* kept = Sdl().GetCurrentAudioDriver();
    return !asked || !*asked || (kept && strcasecmp(asked, kept) == 0);
}

// While SDL probes the sound systems, their libraries write their own complaints to stderr (a machine with
// no sound card gets a screenful from ALSA). The reason SDL gives is logged instead, in one line.
class QuietStderr {
public:
    QuietStderr() {
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_ = -1;
};

void Callback(void* user, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(user)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace

AudioMixer::AudioMixer() { voices_.reserve(kMaxVoices); }

AudioMixer::~AudioMixer() { Close(); }

AudioMixer* AudioMixer::Current() { return gCurrent; }

bool AudioMixer::Open() {
    if (device_) return true;
    std::string failure;
    if (!sdl::Load(&failure)) {
        Log::Info("No audio device (" + failure + "): the game plays silent");
        return false;
    }
    {
        QuietStderr quiet;
        if (gKeptWithoutDevice && !KeptDriverIsAsked()) {
            Sdl().QuitSubSystem(SDL_INIT_AUDIO);
            gKeptWithoutDevice = false;
        }
        if (!gKeptWithoutDevice && Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = Sdl().GetError();
        } else {
            gKeptWithoutDevice = false;
            SDL_AudioSpec want{};
            want.freq = kSampleRate;
            want.format = AUDIO_F32SYS;
            want.channels = 1;
            want.samples = kBlockFrames;
            want.callback = &Callback;
            want.userdata = this;
            SDL_AudioSpec have{};
            device_ = Sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
            if (!device_) {
                failure = Sdl().GetError();
                gKeptWithoutDevice = true;
            }
        }
    }
    if (!device_) {
        Log::Info("No audio device (" + failure + "): the game plays silent");
        return false;
    }
    gCurrent = this;
    Sdl().PauseAudioDevice(device_, 0);
    return true;
}

void AudioMixer::Close() {
    if (!device_) return;
    Sdl().CloseAudioDevice(device_);  // waits for the callback to return
    device_ = 0;
    Sdl().QuitSubSystem(SDL_INIT_AUDIO);
    if (gCurrent == this) gCurrent = nullptr;
}

void AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float gain) {
    if (!clip || clip->samples.empty()) return;
    std::lock_guard lock(mutex_);
    if (muted_) return;
    if (voices_.size() >= static_cast<size_t>(kMaxVoices)) voices_.erase(voices_.begin());
    voices_.push_back({std::move(clip), gain, 0});
}

void AudioMixer::PlayLoop(std::shared_ptr<const AudioClip> clip, float gain) {
    std::lock_guard lock(mutex_);
    loop_ = {std::move(clip), gain, 0};
}

void AudioMixer::StopLoop() {
    std::lock_guard lock(mutex_);
    loop_ = {};
}

void AudioMixer::SetMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
    if (muted) voices_.clear();  // an effect cut off now is not heard later
}

bool AudioMixer::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

void AudioMixer::SetPaused(bool paused) {
    if (device_) Sdl().PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioMixer::AddTo(float* out, int frames, Voice& v, bool loop) {
    const std::vector<float>& s = v.clip->samples;
    int mixed = 0;
    for (int i = 0; i < frames; ++i) {
        if (v.position >= s.size()) {
            if (!loop) break;
            v.position = 0;
        }
        out[i] += v.gain * s[v.position++];
        ++mixed;
    }
    mixed_[v.clip->name] += static_cast<uint64_t>(mixed);
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    ++blocks_;
    if (!muted_) {
        if (loop_.clip && !loop_.clip->samples.empty()) AddTo(out, frames, loop_, true);
        for (Voice& v : voices_) AddTo(out, frames, v, false);
        std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->samples.size(); });
    }
    float peak = 0.0f;
    for (int i = 0; i < frames; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
        peak = std::max(peak, std::fabs(out[i]));
    }
    peak_ = peak;
}

uint64_t AudioMixer::FramesMixed(const std::string& clipName) const {
    std::lock_guard lock(mutex_);
    const auto it = mixed_.find(clipName);
    return it == mixed_.end() ? 0 : it->second;
}

uint64_t AudioMixer::blocksMixed() const {
    std::lock_guard lock(mutex_);
    return blocks_;
}

float AudioMixer::lastPeak() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

}  // namespace engine
