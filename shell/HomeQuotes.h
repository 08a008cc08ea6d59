// The home screen's quotation table: 102 rows of quotation and author, in a fixed order.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace HomeQuotes {
std::vector<std::pair<std::string, std::string>> Rows();
}
