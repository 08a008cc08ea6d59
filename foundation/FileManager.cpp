/*
 * Reads and writes whole files by path. The asynchronous calls hand eng::MainThread::RunTask two
 * functions, one for the disk work and one that publishes the outcome in the FileTask the caller
 * polls. Both writers share one helper and differ only in the bytes they give it. ReadText, Exists
 * and DeleteFile do their work before returning.
 */
#include "foundation/FileManager.h"

#include <filesystem>
#include <system_error>

#include "engine/Files.h"
#include "engine/MainThread.h"
#include "engine/Utf.h"

namespace {
std::shared_ptr<FileTask> Write(const std::string& path, std::string bytes) {
    auto task = std::make_shared<FileTask>();
    // The disk work fills this second record and never touches the caller's, which changes only in
    // the completion.
    auto result = std::make_shared<FileTask>();
    eng::MainThread::RunTask(
        [path, bytes = std::move(bytes), result] {
            result->ok = eng::Files::WriteFile(path, bytes);
            if (!result->ok) result->error = "cannot write " + path;
        },
        [task, result] {
            task->ok = result->ok;
            task->error = result->error;
            // Set last, when ok and error already hold their final values.
            task->done = true;
        });
    return task;
}
}  // namespace

std::shared_ptr<FileTask> FileManager::WriteFile(const std::string& pathFile, const std::string& data) {
    return Write(pathFile, data);
}

std::shared_ptr<FileTask> FileManager::WriteText(const std::string& pathFile, const std::string& data) {
    return Write(pathFile, eng::Utf::Utf8ToUtf16Le(data));
}

std::shared_ptr<FileTask> FileManager::ReadFile(const std::string& pathFile) {
    auto task = std::make_shared<FileTask>();
    // A missing file is a success with no bytes, finished before the caller gets the task. A file
    // that exists but yields no bytes object ends with an error instead.
    if (!Exists(pathFile)) {
        task->done = task->ok = true;
        return task;
    }
    auto result = std::make_shared<FileTask>();
    eng::MainThread::RunTask(
        [pathFile, result] {
            result->bytes = eng::Files::ReadFile(pathFile);
            result->ok = result->bytes.has_value();
            if (!result->ok) result->error = "cannot read " + pathFile;
        },
        [task, result] {
            task->bytes = std::move(result->bytes);
            task->ok = result->ok;
            task->error = result->error;
            task->done = true;
        });
    return task;
}

std::optional<std::string> FileManager::ReadText(const std::string& pathFile) {
    auto bytes = eng::Files::ReadFile(pathFile);
    if (!bytes) return std::nullopt;
    return eng::Utf::Utf16LeToUtf8(*bytes);
}

bool FileManager::Exists(const std::string& pathFile) {
    // With an error code the query does not throw: a path that cannot be examined, like a
    // directory, answers false.
    std::error_code ec;
    return std::filesystem::is_regular_file(pathFile, ec);
}

void FileManager::DeleteFile(const std::string& pathFile) {
    std::error_code ec;
    std::filesystem::remove(pathFile, ec);
}
