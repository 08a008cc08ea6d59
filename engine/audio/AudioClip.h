// A sound loaded from the assets: its file, format and length, plus what the active backend
// decoded from it. Clips are shared: every source holding one keeps it loaded.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct AudioFormat {
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0;
};

// Format and length from the bytes of a WAV (RIFF) or Ogg (Vorbis, Opus) file; nullopt when
// the header is not one of those or is broken.
std::optional<AudioFormat> ReadAudioFormat(std::string_view bytes);
// The same from the file, reading only the parts the header walk needs; nullopt also when the file
// cannot be opened.
std::optional<AudioFormat> ReadAudioFormatOf(const std::filesystem::path& file);

class AudioClip {
public:
    AudioClip(std::string name, std::filesystem::path file, AudioFormat format)
        : name_(std::move(name)), file_(std::move(file)), format_(format) {}

    // The resource path it was loaded by ("sounds/button").
    const std::string& Name() const { return name_; }
    const std::filesystem::path& File() const { return file_; }
    // Length in seconds.
    float Length() const { return float(format_.seconds); }
    int Frequency() const { return format_.sampleRate; }
    int Channels() const { return format_.channels; }

    // Backend-owned decoded samples, tagged with the backend generation that made them.
    std::shared_ptr<void> decoded;
    int decodedGeneration = -1;
    bool playable = false;

private:
    std::string name_;
    std::filesystem::path file_;
    AudioFormat format_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng
