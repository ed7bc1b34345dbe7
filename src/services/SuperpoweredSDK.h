#pragma once
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Workers.h"

class AudioClip;
class AudioDevice;
class AudioSource;

// The game's one music player: a persistent single instance that holds one song as a clip on its
// audio source and plays, pauses, seeks, re-pitches and fades it. The song loader loads the
// selected song through it, the run positions and fades it, the home screen and popups fade it
// out and in; the player data sets its volume with the music setting (DataLinks::SetMusicVolume).
// Made once in the start-up scene with the app's audio device; a later copy destroys its own object.
class SuperpoweredSDK : public Component {
public:
    // The song's beat, from a "bpm|offset in ms" text.
    struct Beat {
        float bpm = 100.0f;
        float offset = 0.0f;
        bool operator==(const Beat&) const = default;
    };

    static inline Handle<SuperpoweredSDK> Instance;

    // With no device the player still loads and reports ready, but has no source: it plays
    // nothing and its position stays 0.
    explicit SuperpoweredSDK(AudioDevice* device = nullptr);
    ~SuperpoweredSDK() override;

    void Awake() override;
    void OnDestroy() override;

    std::unique_ptr<AudioSource> audioSource;
    bool isSuperpowered = false;
    bool isLoaded = false;
    float songVolume = 1.0f;
    float currVolume = 1.0f;
    float musicLength = 0.0f;
    bool isReady = false;
    // The last load ended without a clip (missing, empty or damaged file), or its file broke off
    // part way while the song was already ready (it then ends there); cleared by LoadMusic.
    bool isLoadFailed = false;
    // The song is ready and playable while its file is still being checked whole on a worker
    // (it then plays from a window decoded around where it plays).
    bool isDecoding = false;

    void LoadMusic(const std::string& path, bool isPlayAfterLoad, bool isLoop);
    Sequence AudioClipLoadMusic(std::string path);
    bool IsReady() const { return isReady; }
    bool IsFinished() const { return isReady; }
    void SetReady(const std::string& text) { isReady = text == "1"; }
    void UpdateMusicLength();

    void PlayMusic();
    void PauseMusic();
    // Playback rate (and so pitch), at most 3.
    void SetSpeed(float speed);
    void SetPosition(float position, bool andStop);
    float GetPosition() const;
    // Silent (0) whatever is asked while PlayerData's music setting is off.
    void SetVolume(float volume);
    float GetVolume() const { return currVolume; }
    bool IsPlaying() const;

    // Fades on unscaled time; a new fade stops the one in progress.
    void SmoothStop(float sec);
    void SmoothPlay(float sec);

    void RemoveMusic(const std::string& path) { (void)path; }
    Beat GetBPM(const std::string& path) const { (void)path; return ParseBPM(""); }
    static Beat ParseBPM(const std::string& text);

    static std::string AndroidSdCardPath() { return {}; }
    // The packaged assets and the persistent data folder, each with a trailing "/".
    static std::string GetStreamingPath();
    static std::string GetPersistentPath();

    // The sample rate clips are decoded at: the device's, or the default one.
    int SampleRate() const;

private:
    Sequence _SmoothStop(float sec);
    Sequence _SmoothPlay(float sec);
    static bool MusicOn();
    void KeepDecodeAhead(const AudioClip& clip, const Workers::Job<bool>& fill) const;

    AudioDevice* device_ = nullptr;
    std::shared_ptr<const AudioClip> clip_;
    SequenceHandle fade_;
    SequenceHandle load_;
    bool registered_ = false;
};
