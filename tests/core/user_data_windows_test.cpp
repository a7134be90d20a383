// The data home on Windows: the user's roaming application data folder, the one the shell's
// older call names too, read back whole from its UTF-8.
#include <windows.h>
// After windows.h, which it needs.
#include <gtest/gtest.h>
#include <shlobj.h>

#include "core/files/plain_files.h"
#include "core/files/user_data.h"
#include "core/files/wide_paths.h"

namespace orbillo::test {
namespace {

TEST(DataHome, OnWindowsIsTheRoamingApplicationDataFolder) {
    wchar_t expected[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, expected),
              S_OK);
    const std::string home = DataHome();
    EXPECT_EQ(WidePath(home).value_or(L"(not UTF-8)"), std::wstring(expected));
    EXPECT_TRUE(IsFolder(home)) << home;
}

}  // namespace
}  // namespace orbillo::test
