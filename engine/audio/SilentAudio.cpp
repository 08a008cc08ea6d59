/*
 * Appends each recorded entry to a queue capped at MAX_ENTRIES, dropping the oldest beyond that,
 * and copies out one clip's plays in recorded order.
 */
#include "engine/audio/SilentAudio.h"

namespace eng {

void SilentAudio::Record(AudioRecordEntry entry) {
    record_.push_back(std::move(entry));
    if (record_.size() > MAX_ENTRIES) record_.pop_front();
}

std::vector<AudioRecordEntry> SilentAudio::PlaysOf(std::string_view clip) const {
    std::vector<AudioRecordEntry> out;
    for (auto& e : record_)
        if ((e.event == AudioEvent::Play || e.event == AudioEvent::OneShot) && e.clip == clip) out.push_back(e);
    return out;
}

}  // namespace eng
