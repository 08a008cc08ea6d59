/*
 * Passes finished text to the engine log by severity; the header's callers check the switch first.
 */
#include "foundation/MyLog.h"

#include "engine/Log.h"

void MyLog::WriteInfo(const std::string& msg) { eng::Log::Info(msg); }
void MyLog::WriteWarning(const std::string& msg) { eng::Log::Warning(msg); }
void MyLog::WriteError(const std::string& msg) { eng::Log::Error(msg); }
void MyLog::WriteException(const std::string& msg) { eng::Log::Exception(msg); }
