// Mode bits of AudioSystem::createStream.
#pragma once

constexpr unsigned AUDIO_MODE_LOOP_OFF = 0x1;
constexpr unsigned AUDIO_MODE_LOOP_NORMAL = 0x2;
// Accepted for a positioned sound; with no listener or position ever set it plays as heard at
// the listener, which is how a mixer without positions plays it anyway.
constexpr unsigned AUDIO_MODE_3D = 0x10;
constexpr unsigned AUDIO_MODE_KNOWN = AUDIO_MODE_LOOP_OFF | AUDIO_MODE_LOOP_NORMAL | AUDIO_MODE_3D;
