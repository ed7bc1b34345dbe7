#include "services/SuperpoweredSDK.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "data/DataLinks.h"
#include "data/PlayerData.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mp3Clip.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace {

constexpr float kMaxSpeed = 3.0f;
// The window of a song held decoded: what lies ahead of where it plays, and behind it.
constexpr double kWindowAheadSeconds = 8.0;
constexpr double kWindowBehindSeconds = 2.0;

// A number written with "." as the decimal point, nothing else around it.
bool ReadNumber(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

} // namespace

SuperpoweredSDK::SuperpoweredSDK(AudioDevice* device) : device_(device) {}

SuperpoweredSDK::~SuperpoweredSDK() = default;

void SuperpoweredSDK::Awake() {
    if (Instance) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    registered_ = true;
    DontDestroyOnLoad(gameObject());
    DataLinks::SetMusicVolume = [self = Handle<SuperpoweredSDK>(this)](float volume) {
        if (self) self->SetVolume(volume);
    };
    isSuperpowered = true;
    isLoaded = true;
    if (device_) {
        audioSource = std::make_unique<AudioSource>(*device_);
    } else {
        Debug::LogWarning("Music player has no audio device; songs load but play silently");
    }
}

void SuperpoweredSDK::OnDestroy() {
    if (registered_) DataLinks::SetMusicVolume = nullptr;
}

bool SuperpoweredSDK::MusicOn() {
    const PlayerData* data = PlayerData::Instance.get();
    return !data || data->IsMusicOn;
}

int SuperpoweredSDK::SampleRate() const { return device_ ? device_->SampleRate() : AudioDevice::kDefaultSampleRate; }

void SuperpoweredSDK::LoadMusic(const std::string& path, bool isPlayAfterLoad, bool isLoop) {
    (void)isPlayAfterLoad;
    isReady = false;
    isLoadFailed = false;
    isDecoding = false;
    musicLength = 0.0f;
    if (audioSource) audioSource->SetLoop(isLoop);
    // Only the latest request may put its clip on the source.
    StopSequence(load_);
    load_ = StartSequence(AudioClipLoadMusic(path));
    if (!load_ && !isReady) isLoadFailed = true;  // an inactive player cannot load; say so rather than stay silent
}

Sequence SuperpoweredSDK::AudioClipLoadMusic(std::string path) {
    // Decoded on a worker, so no frame waits for it; the clip is handed over here, on the main
    // thread. The file arrives like a request: never in the frame that asked for it. The song is
    // ready once its first second is decoded: it plays while the rest decodes on a worker (the
    // mixer waits at any sample not decoded yet, so a seek ahead never plays the wrong audio).
    // Stopping this sequence (a newer load) drops the jobs, which then give up.
    Workers& workers = gameObject().engine().workers();
    Workers::Job<Mp3Clip::Started> start = Mp3Clip::StartLater(workers, path, SampleRate());
    co_await NextFrame();
    co_await WaitUntil([&start] { return start.done(); });
    Mp3Clip::Started started = start.Take().value_or(Mp3Clip::Started{});
    if (!started.error.empty()) Debug::LogError(started.error);
    std::shared_ptr<const AudioClip> clip = std::move(started.clip);
    if (!clip || clip->Frames() == 0) {
        Debug::LogError("Music could not be loaded: " + path);
        isReady = false;
        isLoadFailed = true;
        co_return;
    }
    clip_ = clip;
    if (audioSource) audioSource->SetClip(std::move(clip));
    isReady = true;
    if (!started.rest) co_return;

    // Only a window of the song is held decoded, around where it plays: a job tops it up when
    // half of what lies ahead has played, and decodes again from the file after a seek outside it
    // (the revive's, a loop). The first job also checks the file whole, so that one cut short
    // fails the load now, as a damaged one does before the hand-over.
    isDecoding = true;
    const std::shared_ptr<Mp3Clip::Stream> stream = std::move(started.rest);
    const int64_t ahead = static_cast<int64_t>(kWindowAheadSeconds * clip_->SampleRate());
    const int64_t behind = static_cast<int64_t>(kWindowBehindSeconds * clip_->SampleRate());
    std::optional<Workers::Job<bool>> fill;
    for (;;) {
        if (fill) {
            KeepDecodeAhead(*clip_, *fill);
            if (!fill->done()) {
                co_await NextFrame();
                continue;
            }
            const bool whole = fill->Take().value_or(false);
            fill.reset();
            if (!whole) {
                // The song ends where its file broke off; the loader treats it as a file that failed to load.
                const std::string& error = stream->Error();
                Debug::LogError(error.empty() ? "Mp3Clip: the rest of the song could not be decoded" : error);
                Debug::LogError("Music broke off part way: " + path);
                isDecoding = false;
                isLoadFailed = true;
                co_return;
            }
            isDecoding = false;
        }
        const bool playing = audioSource && audioSource->Clip() == clip_;
        const int64_t play = playing ? audioSource->GetTimeSamples() : 0;
        if (stream->Wants(play, ahead)) {
            fill = Mp3Clip::FillLater(workers, stream, play, ahead, behind);
            continue;
        }
        co_await NextFrame();
    }
}

void SuperpoweredSDK::KeepDecodeAhead(const AudioClip& clip, const Workers::Job<bool>& fill) const {
    // In real time the decode runs far ahead of any playing; a virtual clock can run minutes of
    // song in a second, and the music would wait at the decode's edge while the run went on.
    // There the frame waits instead, until a second past what plays is decoded (or the job ends).
    if (!device_ || !device_->IsVirtual() || !audioSource || audioSource->Clip().get() != &clip) return;
    const int64_t play = audioSource->GetTimeSamples();
    const int64_t wanted = std::min(play + clip.SampleRate(), clip.Frames());
    while ((clip.First() > play || clip.Available() < wanted) && !clip.Ended() && !fill.done())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void SuperpoweredSDK::UpdateMusicLength() { musicLength = clip_ ? static_cast<float>(clip_->Length()) : 0.0f; }

void SuperpoweredSDK::PlayMusic() {
    if (audioSource) audioSource->Play();
}

void SuperpoweredSDK::PauseMusic() {
    if (audioSource) audioSource->Pause();
}

void SuperpoweredSDK::SetSpeed(float speed) {
    if (audioSource) audioSource->SetPitch(std::min(speed, kMaxSpeed));
}

void SuperpoweredSDK::SetPosition(float position, bool andStop) {
    if (!audioSource) return;
    audioSource->SetTime(position);
    if (andStop) {
        audioSource->Pause();
    } else {
        audioSource->Play();
    }
}

float SuperpoweredSDK::GetPosition() const { return audioSource ? static_cast<float>(audioSource->GetTime()) : 0.0f; }

void SuperpoweredSDK::SetVolume(float volume) {
    const float v = MusicOn() ? volume : 0.0f;
    if (audioSource) audioSource->SetVolume(v);
    currVolume = v;
}

bool SuperpoweredSDK::IsPlaying() const { return audioSource && audioSource->IsPlaying(); }

void SuperpoweredSDK::SmoothStop(float sec) {
    StopSequence(fade_);
    fade_ = StartSequence(_SmoothStop(sec));
}

void SuperpoweredSDK::SmoothPlay(float sec) {
    StopSequence(fade_);
    fade_ = StartSequence(_SmoothPlay(sec));
}

Sequence SuperpoweredSDK::_SmoothStop(float sec) {
    const float from = currVolume;
    if (sec > 0.0f) {
        float t = 0.0f;
        while (true) {
            t += Time::unscaledDeltaTime() / sec;
            if (t >= 1.0f) break;
            SetVolume(from + (0.0f - from) * t);
            co_await NextFrame();
        }
    }
    PauseMusic();
    SetVolume(0.0f);
    SetPosition(0.0f, false);
}

Sequence SuperpoweredSDK::_SmoothPlay(float sec) {
    PlayMusic();
    const float target = songVolume;
    if (target > 0.0f && sec > 0.0f) {
        float t = 0.0f;
        while (true) {
            t += Time::unscaledDeltaTime() / sec;
            if (t >= 1.0f) break;
            SetVolume(target * t);
            co_await NextFrame();
        }
    }
    SetVolume(target);
}

SuperpoweredSDK::Beat SuperpoweredSDK::ParseBPM(const std::string& text) {
    if (text.empty()) return {100.0f, 0.0f};
    const std::size_t bar = text.find('|');
    float bpm = 0.0f;
    float offsetMs = 0.0f;
    if (bar == std::string::npos || !ReadNumber(std::string_view(text).substr(0, bar), bpm) ||
        !ReadNumber(std::string_view(text).substr(bar + 1), offsetMs) || bpm <= 0.0f) {
        return {100.0f, 0.0f};
    }
    const float beat = 60.0f / bpm;
    float offset = offsetMs / 1000.0f + beat * 0.835f;
    if (offset > beat) offset = std::fmod(offset, beat);
    return {bpm, offset};
}

std::string SuperpoweredSDK::GetStreamingPath() { return Application::assetsPath() + "/"; }

std::string SuperpoweredSDK::GetPersistentPath() { return Application::persistentDataPath() + "/"; }
