// The backend with no sound device: headless runs and tests. It keeps a record of what the
// sources did (what played, when, at which volume) for tests to read.
#pragma once
#include <deque>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class SilentAudio final : public AudioBackend {
public:
    std::string_view Name() const override { return "silent"; }
    bool IsSilent() const override { return true; }
    bool Decode(AudioClip&) override { return true; }
    int Start(const AudioClip&, float, bool) override { return ++lastVoice_; }
    void SetVolume(int, float) override {}
    void SetPaused(int, bool) override {}
    void Stop(int) override {}
    void Record(AudioRecordEntry entry) override;

    const std::deque<AudioRecordEntry>& Entries() const { return record_; }
    // Play and OneShot entries of one clip, oldest first.
    std::vector<AudioRecordEntry> PlaysOf(std::string_view clip) const;
    void Clear() { record_.clear(); }

    // A long headless run keeps only the newest entries.
    static constexpr size_t MAX_ENTRIES = 4096;

private:
    std::deque<AudioRecordEntry> record_;
    int lastVoice_ = 0;
};

}  // namespace eng
