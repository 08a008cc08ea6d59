// Whole-file reads and writes by path for the few files the game keeps (custom background,
// downloaded backgrounds, promotion banners). The asynchronous forms run on a worker and complete
// on the main thread; a caller waits inside a routine (eng::WaitUntil done{[t] { return t->done; }}; co_await done;).
#pragma once
#include <memory>
#include <optional>
#include <string>

struct FileTask {
    bool done = false;
    bool ok = false;
    std::string error;
    std::optional<std::string> bytes;  // ReadFile: null for a missing file
};

class FileManager {
public:
    // Replaces the file as a whole: the bytes go to a temporary file that is renamed over the
    // target, so a failed write keeps the old file.
    static std::shared_ptr<FileTask> WriteFile(const std::string& pathFile, const std::string& data);
    static std::shared_ptr<FileTask> ReadFile(const std::string& pathFile);
    // UTF-16 little-endian, no byte-order mark.
    static std::shared_ptr<FileTask> WriteText(const std::string& pathFile, const std::string& data);
    static std::optional<std::string> ReadText(const std::string& pathFile);
    static bool Exists(const std::string& pathFile);
    static void DeleteFile(const std::string& pathFile);
};
