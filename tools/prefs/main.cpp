// wordvesko-prefs: reads and writes the stored preferences through the game's own cipher.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/PrefStore.h"
#include "foundation/CPlayerPrefs.h"

namespace {

constexpr const char* kUsage =
    "usage: wordvesko-prefs [--data-dir DIR] list | raw KEY | get-int|get-string|get-float|get-double KEY |"
    " set-int|set-string|set-float|set-double KEY VALUE | set-plain-int KEY VALUE | delete KEY";

// Returns the exit status for a bad command line, so callers can write return Usage(). Status 1 is
// kept for entries that cannot be read and stores that cannot be written.
int Usage() {
    std::cerr << kUsage << "\n";
    return 2;
}

// Keys do not tell their type: show what the entry deciphers to, or its plain form.
void List() {
    auto& store = eng::PrefStore::Instance();
    for (const std::string& key : store.Keys()) {
        switch (store.TypeOf(key)) {
            case eng::PrefStore::Type::Int: std::cout << key << "\t[int] " << store.GetInt(key) << "\n"; break;
            case eng::PrefStore::Type::Float:
                std::cout << key << "\t[float] " << CPlayerPrefs::FormatFloat(store.GetFloat(key)) << "\n";
                break;
            default: {
                // An entry that is neither int nor float may be ciphered or plain text. PeekText
                // leaves text empty when deciphering fails, and the stored string is then shown as
                // it is.
                auto d = CPlayerPrefs::PeekText(key);
                if (d.text)
                    std::cout << key << "\t" << *d.text << "\n";
                else
                    std::cout << key << "\t[plain] " << store.GetString(key) << "\n";
            }
        }
    }
}

// The entry must exist and decipher, so a typed read never falls back silently.
bool Readable(const std::string& key) {
    // Checked before deciphering so that a missing entry and an undecipherable one get different
    // messages.
    if (!CPlayerPrefs::HasKey(key)) {
        std::cerr << "no entry \"" << key << "\"\n";
        return false;
    }
    auto d = CPlayerPrefs::PeekText(key);
    if (!d.text) {
        std::cerr << "entry \"" << key << "\" does not decipher: " << d.error << "\n";
        return false;
    }
    return true;
}

// Turns the result of Save into the exit status; the set commands and delete all end here, so a
// failed write is never reported as success.
int Saved() {
    if (CPlayerPrefs::Save()) return 0;
    std::cerr << "cannot write the preference store in " << eng::Files::DataDir().string() << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string dataDir;
    // Accepted only as the first argument. Both words are erased so that the command is args[0]
    // whether or not a directory was given.
    if (args.size() >= 2 && args[0] == "--data-dir") {
        dataDir = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return Usage();
    const std::string cmd = args[0];
    // The count includes the command itself: 1 for list, 3 for set-int KEY VALUE, 2 for the rest.
    // An unknown command with a matching count gets past this and is refused at the end of main.
    const size_t want = cmd == "list" ? 1 : cmd.rfind("set-", 0) == 0 ? 3 : 2;
    if (args.size() != want) return Usage();

    // The directory has to be set before the next line builds the store's path from DataDir().
    if (!dataDir.empty()) eng::Files::SetDataDir(dataDir);
    eng::PrefStore::Open(eng::Files::DataDir() / "prefs.db");

    if (cmd == "list") {
        List();
        return 0;
    }
    const std::string& key = args[1];
    if (cmd == "raw") {
        if (!CPlayerPrefs::HasKey(key)) {
            std::cerr << "no entry \"" << key << "\"\n";
            return 1;
        }
        std::cout << eng::PrefStore::Instance().GetString(key) << "\n";
        return 0;
    }
    if (cmd == "delete") {
        CPlayerPrefs::DeleteKey(key);
        return Saved();
    }
    if (cmd == "get-double") {
        // Doubles are checked on the stored string itself, not through PeekText as the other typed
        // reads are, so this branch does not use Readable.
        if (!CPlayerPrefs::HasKey(key) || !CPlayerPrefs::ParseReal(eng::PrefStore::Instance().GetString(key))) {
            std::cerr << "no readable double \"" << key << "\"\n";
            return 1;
        }
        std::cout << CPlayerPrefs::FormatDouble(CPlayerPrefs::GetDouble(key)) << "\n";
        return 0;
    }
    if (cmd == "get-int" || cmd == "get-string" || cmd == "get-float") {
        if (!Readable(key)) return 1;
        // Readable has just made sure that text is present, so it can be dereferenced.
        std::string text = *CPlayerPrefs::PeekText(key).text;
        if (cmd == "get-string") {
            std::cout << text << "\n";
        } else if (cmd == "get-int") {
            auto v = CPlayerPrefs::ParseInteger(text);
            // The range is checked before the value is used as an int: 2147483648 is refused, not
            // wrapped.
            if (!v || *v < INT32_MIN || *v > INT32_MAX) {
                std::cerr << "entry \"" << key << "\" is not an int\n";
                return 1;
            }
            std::cout << *v << "\n";
        } else {
            auto v = CPlayerPrefs::ParseReal(text);
            if (!v) {
                std::cerr << "entry \"" << key << "\" is not a float\n";
                return 1;
            }
            std::cout << CPlayerPrefs::FormatFloat(float(*v)) << "\n";
        }
        return 0;
    }
    // The empty fallback is reached only by an unknown two-word command, because the count check
    // gives each set- command its third word.
    const std::string& value = args.size() > 2 ? args[2] : std::string();
    if (cmd == "set-string") {
        CPlayerPrefs::SetString(key, value);
    } else if (cmd == "set-int") {
        auto v = CPlayerPrefs::ParseInteger(value);
        // A bad value returns before anything is set or saved.
        if (!v || *v < INT32_MIN || *v > INT32_MAX) return Usage();
        CPlayerPrefs::SetInt(key, int(*v));
    } else if (cmd == "set-plain-int") {
        // The few entries kept in the clear, such as the language choice "ID_Language_Select".
        auto v = CPlayerPrefs::ParseInteger(value);
        if (!v || *v < INT32_MIN || *v > INT32_MAX) return Usage();
        // Goes straight to the store, past CPlayerPrefs, which set-int uses.
        eng::PrefStore::Instance().SetInt(key, int(*v));
    } else if (cmd == "set-float" || cmd == "set-double") {
        auto v = CPlayerPrefs::ParseReal(value);
        if (!v) return Usage();
        if (cmd == "set-float")
            CPlayerPrefs::SetFloat(key, float(*v));
        else
            CPlayerPrefs::SetDouble(key, *v);
    } else {
        return Usage();
    }
    return Saved();
}
