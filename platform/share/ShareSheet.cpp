#include "platform/share/ShareSheet.h"

#include "engine/Log.h"

namespace plat::ShareSheet {
namespace {
std::vector<Request>& Requests() {
    static std::vector<Request> r;
    return r;
}
}  // namespace

void Open(const Request& request) {
    // The text may carry the player's own words; only its size goes to the log.
    eng::Log::Info("[Share] share sheet: " + std::to_string(request.text.size()) + " characters" +
                   (request.imagePath.empty() ? "" : ", image " + request.imagePath));
    Requests().push_back(request);
}

const std::vector<Request>& History() { return Requests(); }
void ResetForTests() { Requests().clear(); }

}  // namespace plat::ShareSheet
