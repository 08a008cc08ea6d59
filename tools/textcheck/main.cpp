// wordvesko-textcheck [--font FILE] [--rows N] [--columns en,fr,...] [TABLE.tsv...]
// With no table given, checks the shipped UI text table (at least 702 rows), the scene texts, the
// home quotations, the chapter names and the VIP track's star patterns.
// Exit status: 0 all good, 1 problems found (one line each), 2 wrong usage.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "localisation/TextTableCheck.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: wordvesko-textcheck [--font FILE] [--rows N] [--columns en,fr,...] [TABLE.tsv...]\n");
    return 2;
}

// Empty fields are kept, so "en,,fr" gives "en", "" and "fr", and an empty string gives one empty
// field. The result therefore has at least one element.
std::vector<std::string> SplitCommas(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

// Holds its own copy of the options, so a default set for one table can't leak into another.
struct Job {
    std::string path;
    l10n::TextCheckOptions options;
};

}  // namespace

int main(int argc, char** argv) {
    l10n::TextCheckOptions options;
    bool rowsGiven = false, columnsGiven = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the value, so the outer loop doesn't read it again as an option or a file.
        // The value is taken even if it starts with a dash; null means the option was the last
        // argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--font") {
            const char* v = value();
            if (!v) return Usage();
            options.fontPath = v;
        } else if (a == "--rows") {
            const char* v = value();
            char* end = nullptr;
            long n = v ? std::strtol(v, &end, 10) : -1;
            // The null test comes first because end is set only when strtol ran. A nonzero *end
            // rejects trailing text such as "12x".
            if (!v || *end || n < 0) return Usage();
            options.expectedRows = int(n);
            rowsGiven = true;
        } else if (a == "--columns") {
            const char* v = value();
            if (!v) return Usage();
            options.expectedColumns = SplitCommas(v);
            columnsGiven = true;
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            files.push_back(a);
        }
    }

    const std::vector<std::string> sixColumns = {"en", "fr", "de", "es", "pt", "ja"};
    std::vector<Job> jobs;
    if (files.empty()) {
        Job table{std::string(WV_ASSETS_SRC) + "/localisation/ui_text.tsv", options};
        // Without --rows the table gets a lower bound, so it may grow past 702. A given --rows is
        // already in the copied options and applies to all five shipped tables.
        if (!rowsGiven) table.options.minRows = 702;
        if (!columnsGiven) table.options.expectedColumns = sixColumns;
        Job scene{std::string(WV_ASSETS_SRC) + "/localisation/scene_text.tsv", options};
        if (!columnsGiven) scene.options.expectedColumns = sixColumns;
        // The game's own tables, in the three languages a player can choose.
        const std::vector<std::string> threeColumns = {"en", "fr", "de"};
        Job quotes{std::string(WV_ASSETS_SRC) + "/localisation/quotes.tsv", options};
        quotes.options.sameLineBreaks = false;
        Job chapters{std::string(WV_ASSETS_SRC) + "/localisation/chapter_titles.tsv", options};
        Job stars{std::string(WV_ASSETS_SRC) + "/localisation/constellations.tsv", options};
        // Goes through pointers to change the named jobs themselves, and must come before the next
        // statement copies them into the list.
        for (Job* j : {&quotes, &chapters, &stars})
            if (!columnsGiven) j->options.expectedColumns = threeColumns;
        jobs = {table, scene, quotes, chapters, stars};
    } else {
        // Named files get the command-line options as they stand, with neither the 702-row minimum
        // nor a default column list.
        for (auto& f : files) jobs.push_back({f, options});
    }

    bool ok = true;
    for (auto& job : jobs) {
        auto content = eng::Files::ReadFile(job.path);
        if (!content) {
            // An unreadable table counts as a failure, but the remaining ones are still checked.
            // This message goes to stderr, while table problems go to stdout.
            std::fprintf(stderr, "%s: cannot read the file\n", job.path.c_str());
            ok = false;
            continue;
        }
        auto result = l10n::CheckTextTable(*content, job.options);
        for (auto& e : result.errors) std::printf("%s: %s\n", job.path.c_str(), e.c_str());
        std::printf("%s: %d rows, %d cells, %s\n", job.path.c_str(), result.rows, result.cells,
                    result.ok() ? "ok" : (std::to_string(result.errors.size()) + " problems").c_str());
        ok = ok && result.ok();
    }
    return ok ? 0 : 1;
}
