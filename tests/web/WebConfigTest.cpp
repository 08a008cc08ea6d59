/*
 * Hands the loader a hand-built environment block, then checks which entries become base addresses
 * and how a path is joined to one.
 */
#include "engine/web/WebConfig.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

namespace {

TEST(WebConfigTest, HostsComeFromTheEnvironment) {
    eng::Log::SetEcho(false);
    eng::WebConfig::Reset();
    std::string entries[] = {"WV_HOST_TIME=https://time.example/", "WV_HOST_GEOLOCATION=http://127.0.0.1:8080",
                             "WV_HOST_STORE=file:///etc/passwd", "WV_HOST_=https://nameless.example",
                             "PATH=/usr/bin", "WV_HOSTX=https://x.example"};
    std::vector<char*> env;
    // The pointers refer into the strings of entries, which must outlive the load; the null ends
    // the block, as in environ.
    for (auto& e : entries) env.push_back(e.data());
    env.push_back(nullptr);
    eng::WebConfig::LoadFromEnvironment(env.data());
    // The trailing slash is dropped, so appending "/json" cannot double it.
    EXPECT_EQ(eng::WebConfig::Get("time"), "https://time.example");
    EXPECT_EQ(eng::WebConfig::Url("geolocation", "/json"), "http://127.0.0.1:8080/json");
    EXPECT_FALSE(eng::WebConfig::Has("store"));  // only http(s) addresses
    EXPECT_FALSE(eng::WebConfig::Has(""));
    EXPECT_FALSE(eng::WebConfig::Has("x"));
    eng::WebConfig::Reset();
    eng::Log::SetEcho(true);
}

}  // namespace
