// Runs one of the build's tools and captures what it prints.
#pragma once
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct ToolResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

inline ToolResult RunTool(const std::string& commandLine) {
    ToolResult r;
    FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }
