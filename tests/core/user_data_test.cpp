// The data home by the XDG base directory rules: what the environment and the user database
// give, and when there is no home to write in at all.
#include "core/files/user_data.h"

#include <gtest/gtest.h>

namespace orbillo::test {
namespace {

TEST(DataHome, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* name;
        const char* xdgDataHome;
        const char* home;
        const char* databaseHome;
        const char* expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME absolute", "/data", "/home/ann", "/home/db", "/data"},
        {"XDG_DATA_HOME relative is ignored", "data", "/home/ann", "/home/db",
         "/home/ann/.local/share"},
        {"XDG_DATA_HOME empty is ignored", "", "/home/ann", "/home/db", "/home/ann/.local/share"},
        {"HOME with a slash at its end", nullptr, "/home/ann/", "/home/db",
         "/home/ann/.local/share"},
        {"no HOME: the user database", nullptr, nullptr, "/root", "/root/.local/share"},
        {"a relative HOME: the user database", nullptr, "ann", "/home/db", "/home/db/.local/share"},
        {"an empty HOME: the user database", nullptr, "", "/home/db", "/home/db/.local/share"},
        {"no home anywhere", nullptr, nullptr, nullptr, ""},
        {"no home but a relative one", "data", "ann", "db", ""},
        {"the root is no home", nullptr, "/", "//", ""},
        {"no HOME and the root in the database", nullptr, nullptr, "/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataHome(c.xdgDataHome, c.home, c.databaseHome), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace orbillo::test
