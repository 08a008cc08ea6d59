// Finds UI text written as a literal in view code: a quoted text with letters handed to a label,
// a button caption (or a view's own Text(parent, name, text...) helper), a dialog shell's title or message, a toast or a SetText call, or assigned to
// a widget's text. Texts read from the table by key (Tr("key"), Get("key", id)) are not literals.
#pragma once
#include <string>
#include <vector>

namespace literal_scan {

struct Finding {
    int line = 0;
    std::string literal;
};

std::vector<Finding> Scan(const std::string& source);
// The source with comments blanked out (line breaks kept, so line numbers stay right).
std::string WithoutComments(const std::string& source);

}  // namespace literal_scan
