// Outcome of every audio-layer call: 0 is success, 18 a file that is not there.
#pragma once

enum class AudioResult : int {
    OK = 0,
    INVALID_PARAM = 1,
    // Only one system may exist at a time: the mixer underneath is process-wide.
    SYSTEM_IN_USE = 2,
    NOT_INITIALIZED = 3,
    ALREADY_INITIALIZED = 4,
    // No sound device could be opened.
    OUTPUT_FAILED = 5,
    FILE_UNREADABLE = 6,
    FORMAT_UNSUPPORTED = 7,
    PLAY_FAILED = 8,
    FILE_NOT_FOUND = 18,
};
