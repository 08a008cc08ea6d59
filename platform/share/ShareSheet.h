// The platform's share sheet. On this desktop build there is no system sheet: a share is logged
// and kept as the last request, which is what the game and its tests look at.
#pragma once
#include <string>
#include <vector>

namespace plat::ShareSheet {

struct Request {
    std::string text;
    std::string subject;
    std::string imagePath;  // empty for a text share
};

void Open(const Request& request);
// Every share opened in this process, oldest first.
const std::vector<Request>& History();
void ResetForTests();

}  // namespace plat::ShareSheet
