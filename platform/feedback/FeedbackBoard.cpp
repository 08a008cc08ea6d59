/*
 * Writes each feedback report to a text file named by the time in milliseconds, with sender,
 * category and context placed ahead of the message.
 */
#include "platform/feedback/FeedbackBoard.h"

#include <chrono>

#include "engine/Files.h"
#include "engine/Log.h"

namespace plat::FeedbackBoard {

bool Post(const Report& report) {
    auto folder = eng::Files::DataDir() / "feedback" / "outbox";
    auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::filesystem::path file;
    std::error_code ec;
    // Reports made in the same millisecond are told apart by a counter. The first try has n = 0
    // and no suffix, so stamp 5 gives report-5.txt, then report-5-1.txt and report-5-2.txt.
    for (int n = 0; n < 1000; ++n) {
        file = folder / ("report-" + std::to_string(stamp) + (n ? "-" + std::to_string(n) : "") + ".txt");
        if (!std::filesystem::exists(file, ec)) break;
    }
    std::string text = "From: " + (report.email.empty() ? std::string("(no address)") : report.email) + "\n" +
                       "Category: " + report.category + "\n" + report.context + "\n\n" + report.message + "\n";
    if (!eng::Files::WriteFile(file, text)) {
        eng::Log::Warning("[Feedback] the report could not be kept");
        return false;
    }
    eng::Log::Info("[Feedback] report kept as " + file.filename().string());
    return true;
}

}  // namespace plat::FeedbackBoard
