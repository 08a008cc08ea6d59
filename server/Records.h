// What the service accepts of a client: the cloud-save and profile records, field by field, each
// checked for its type and range and rewritten in the game's field order. Unknown fields are
// dropped; the save's address is the account's, and remove-ads is never taken from a save (it is
// an entitlement of the store, not progress).
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace cloud::Records {

struct Checked {
    std::optional<std::string> json;  // the record to store
    std::string badField;             // when refused: the first field out of range or of the wrong type
};

Checked CheckSave(const nlohmann::json& record, const std::string& accountEmail);
Checked CheckProfile(const nlohmann::json& record);

}  // namespace cloud::Records
