// Finds the UI-table keys game code reads: a key written in a call of the table's readers
// (Tr, DataMultiLanguage::Get / Has / IsAnyCell) or of a file's own one-line helper that passes
// its key on to them, and the keys of an array whose entries such a call reads.
#pragma once
#include <string>
#include <vector>

namespace key_scan {

struct Key {
    int line = 0;
    std::string key;
};

std::vector<Key> Scan(const std::string& source);

}  // namespace key_scan
