// The feedback board the game's feedback form posts to. With no board service on this machine a
// report is kept as a text file in the data folder's "feedback/outbox", one file a report, as
// the mail service keeps its mails.
#pragma once
#include <string>

namespace plat::FeedbackBoard {

struct Report {
    std::string email;     // may be empty
    std::string category;  // one of the form's categories
    std::string message;
    std::string context;   // what the game adds: version, level, language
};

// Keeps the report; false (and a log line) when it cannot be written.
bool Post(const Report& report);

}  // namespace plat::FeedbackBoard
