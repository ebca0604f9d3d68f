/*
 * Wraps SDL_mixer's process-wide device and music line. create admits one system at a time through
 * an atomic flag. After that, init opens the device, createStream turns files into streams kept in
 * sounds_, and playSound starts one of them on the single channel_. Each failure passes through
 * fail, which keeps the lower layer's message for lastError. The destructor halts music before
 * freeing the streams, then clears the flag for the next create.
 */
#include "platform/audio/AudioSystem.h"

#include <atomic>
#include <filesystem>
#include <system_error>
#include <utility>

#include <SDL.h>

#include "platform/audio/AudioSound.h"

namespace {

// SDL_mixer has one device and one music line per process.
std::atomic<bool> SYSTEM_EXISTS{false};

constexpr int OUTPUT_FREQUENCY = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int OUTPUT_CHUNK_BYTES = 2048;

bool isMissing(const std::string& path)
{
    std::error_code error;
    return std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
}

} // namespace

void AudioSystem::prepareProcess()
{
    // SDL connects to D-Bus in every initialisation, this one with no subsystem included.
    SDL_Init(0);
}

AudioResult AudioSystem::create(std::unique_ptr<AudioSystem>& system)
{
    // exchange sets the flag and returns its old value, so of two racing calls only one sees
    // false.
    if (SYSTEM_EXISTS.exchange(true)) {
        return AudioResult::SYSTEM_IN_USE;
    }
    system.reset(new AudioSystem());
    return AudioResult::OK;
}

AudioSystem::~AudioSystem()
{
    if (initialized_) {
        // Music is halted first, so that the stream being played is not freed while the mixer
        // plays it.
        Mix_HaltMusic();
        sounds_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Cleared even when init never succeeded, so a failed system does not block the next create.
    SYSTEM_EXISTS = false;
}

AudioResult AudioSystem::init(int maxChannels)
{
    if (initialized_) {
        return fail(AudioResult::ALREADY_INITIALIZED, "already initialised");
    }
    if (maxChannels != 1) {
        return fail(AudioResult::INVALID_PARAM, "streams play on one channel");
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return fail(AudioResult::OUTPUT_FAILED, SDL_GetError());
    }
    if (Mix_OpenAudio(OUTPUT_FREQUENCY, MIX_DEFAULT_FORMAT, OUTPUT_CHANNELS, OUTPUT_CHUNK_BYTES) != 0) {
        // The mixer's message is stored before the audio subsystem is released again.
        const AudioResult result = fail(AudioResult::OUTPUT_FAILED, Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    initialized_ = true;
    return AudioResult::OK;
}

AudioResult AudioSystem::createStream(const std::string& path, unsigned mode, AudioSound** sound)
{
    if (sound == nullptr) {
        return fail(AudioResult::INVALID_PARAM, "no place for the stream");
    }
    *sound = nullptr;
    if (!initialized_) {
        return fail(AudioResult::NOT_INITIALIZED, "not initialised");
    }
    // Example: mode 0x3 sets both loop bits and 0x4 is no known bit, so both fail; mode 0 passes
    // and plays once.
    if ((mode & ~AUDIO_MODE_KNOWN) != 0 || (mode & AUDIO_MODE_LOOP_OFF && mode & AUDIO_MODE_LOOP_NORMAL)) {
        return fail(AudioResult::INVALID_PARAM, "unknown or contradictory mode");
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        // The error_code form of status does not throw, and a path it cannot inspect counts as
        // unreadable rather than missing.
        return fail(isMissing(path) ? AudioResult::FILE_NOT_FOUND : AudioResult::FILE_UNREADABLE, SDL_GetError());
    }
    // The music keeps reading the file as it plays and closes it when freed, or now on failure.
    Mix_Music* music = Mix_LoadMUS_RW(file, SDL_TRUE);
    if (music == nullptr) {
        return fail(AudioResult::FORMAT_UNSUPPORTED, Mix_GetError());
    }
    sounds_.push_back(std::make_unique<AudioSound>(music, mode));
    *sound = sounds_.back().get();
    return AudioResult::OK;
}

AudioResult AudioSystem::playSound(AudioSound* sound, AudioChannel** channel)
{
    if (channel == nullptr) {
        return fail(AudioResult::INVALID_PARAM, "no place for the channel");
    }
    *channel = nullptr;
    // No owned pointer is null, so a null sound is rejected here too.
    if (!owns(sound)) {
        return fail(AudioResult::INVALID_PARAM, "not a stream of this system");
    }
    // -1 repeats the music without end; 0 plays it through once.
    if (Mix_PlayMusic(sound->music(), sound->loops() ? -1 : 0) != 0) {
        // The channel forgets its stream, so isPlaying reports false after a failed start.
        channel_.stop();
        return fail(AudioResult::PLAY_FAILED, Mix_GetError());
    }
    channel_.start(sound);
    *channel = &channel_;
    return AudioResult::OK;
}

AudioResult AudioSystem::fail(AudioResult result, std::string error)
{
    lastError_ = std::move(error);
    return result;
}

bool AudioSystem::owns(const AudioSound* sound) const
{
    for (const auto& owned : sounds_) {
        if (owned.get() == sound) {
            return true;
        }
    }
    return false;
}
