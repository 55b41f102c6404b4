#include "utilities/data_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "utilities/char_mapper_test_util.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;

TEST(DataPathTest, RefusesPathsThatLeaveTheFolder) {
    struct Case {
        const char* path;
        bool safe;
    } cases[] = {
        {"catalog\\mappings\\ansel.map", true},
        {"catalog/mappings/ansel.map", true},
        {"catalog\\\\mappings\\.\\x.map", true},
        {"", false},
        {"\\catalog\\x.map", false},
        {"/etc/passwd", false},
        {"C:\\x.map", false},
        {"catalog\\..\\..\\x.map", false},
        {"..", false},
        {"catalog/../x", false},
        {"\\\\", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSafeRelativePath(c.path), c.safe) << c.path;
    EXPECT_FALSE(IsSafeRelativePath(std::string("a\0b", 3)));
}

TEST(DataPathTest, ResolvesEachComponentWithoutRegardToCase) {
    testing::ScratchDataFolder data;  // makes catalog/Mappings
    data.Write("UTF8ToMARC21.map", "");
    const std::string root = data.Root();
    fs::create_directories(root + "/Catalog2");
    std::ofstream(root + "/a.txt") << "x";
    std::ofstream(root + "/A.txt") << "y";

    EXPECT_EQ(ResolveCaseInsensitive(root, "catalog\\mappings\\utf8tomarc21.MAP"),
              root + "/catalog/Mappings/UTF8ToMARC21.map");
    EXPECT_EQ(ResolveCaseInsensitive(root, "CATALOG/MAPPINGS"), root + "/catalog/Mappings");
    // An exact match wins over one that differs in case.
    EXPECT_EQ(ResolveCaseInsensitive(root, "A.txt"), root + "/A.txt");
    EXPECT_EQ(ResolveCaseInsensitive(root, "a.txt"), root + "/a.txt");
    EXPECT_EQ(ResolveCaseInsensitive(root, "catalog\\mappings\\none.map"), std::nullopt);
    // A file is no folder.
    EXPECT_EQ(ResolveCaseInsensitive(root, "a.txt\\x"), std::nullopt);
    EXPECT_EQ(ResolveCaseInsensitive(root, "catalog\\..\\a.txt"), std::nullopt);
    EXPECT_EQ(ResolveCaseInsensitive(root + "/missing", "a.txt"), std::nullopt);
}

TEST(DataPathTest, SearchesTheUserFolderThenTheShippedOne) {
    testing::ScratchDataFolder data;
    EXPECT_EQ(GetUserDataFolder(), data.Root());
    std::vector<std::string> folders = GetDataFolders();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front(), data.Root());

    // A build tree below the repository finds its data/ folder.
    const std::string shipped = GetShippedDataFolder();
    if (shipped.empty()) GTEST_SKIP() << "the build tree lies outside the repository";
    EXPECT_EQ(fs::path(shipped), fs::path(HALVEX_SOURCE_DIR) / "data");
    EXPECT_EQ(ResolveDataPath("Catalog\\Mappings\\10-2-1.map"), shipped + "/catalog/mappings/10-2-1.map");

    // A file of the user's folder shadows the shipped one.
    std::string own = data.Write("10-2-1.MAP", "");
    EXPECT_EQ(ResolveDataPath("Catalog\\Mappings\\10-2-1.map"), own);
    EXPECT_EQ(DescribeDataPath("catalog\\mappings\\x.map"), data.Root() + "/catalog/mappings/x.map");
}

TEST(DataPathTest, UserFolderFromTheEnvironment) {
    testing::ScratchDataFolder data;
    struct Restore {
        std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
        std::optional<std::string> xdg =
            std::getenv("XDG_DATA_HOME") ? std::optional<std::string>(std::getenv("XDG_DATA_HOME")) : std::nullopt;
        ~Restore() {
            setenv("HOME", home.c_str(), 1);
            if (xdg) setenv("XDG_DATA_HOME", xdg->c_str(), 1);
            else unsetenv("XDG_DATA_HOME");
        }
    } restore;
    unsetenv("HALVEX_DATA_DIR");
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(GetUserDataFolder(), "/xdg/halvex");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(GetUserDataFolder(), "/home/u/.local/share/halvex");
}

}  // namespace
}  // namespace halvex
