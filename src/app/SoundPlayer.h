#pragma once

#include "foundations/Host.h"

// Plays a WAV member from memory and waits for its end, as exploring one does; the wait is
// bounded by the sound's length and a margin. Without an audio device (or without Qt
// Multimedia in the build) it says so in the output panel and returns at once.
class QtSoundPlayer : public ISoundPlayer {
public:
    void PlayWave(const std::vector<std::uint8_t>& wave, const std::string& name) override;
    // The longest a sound of unknown length is waited for.
    static constexpr int kUnknownLengthMs = 30000;
    static constexpr int kMarginMs = 2000;
};
