// The stored fee receipt: private, replaced whole, read back exactly; a
// folder that cannot be written keeps the old receipt and says so.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "client/circ/receipts/fee_receipt_file.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

int FilesStartingWith(const std::filesystem::path& folder, const std::string& prefix)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
    return files;
}

TEST(FeeReceiptFile, StoresPrivatelyReplacesAndReadsBack)
{
    testing_support::TTemporaryUserFolders folders("feereceipt");
    ASSERT_TRUE(folders.Made());
    EXPECT_EQ(StoredFeeReceiptPath(), folders.DataFolder() + "/fee_receipt.txt");
    EXPECT_FALSE(ReadStoredFeeReceipt().has_value());

    // The data folder does not exist yet: it is made.
    ASSERT_TRUE(StoreFeeReceipt(" \r\nReprinting Fine Receipt\r\n \r\nPaid 5,00\r\n"));
    struct stat info {};
    ASSERT_EQ(stat(StoredFeeReceiptPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_TRUE(StoreFeeReceipt("OCTOPUS\r\nPaid 20,00\r\n"));
    EXPECT_EQ(ReadStoredFeeReceipt(), std::optional<std::string>("OCTOPUS\r\nPaid 20,00\r\n"));
    EXPECT_EQ(FilesStartingWith(folders.DataFolder(), "fee_receipt"), 1);
}

TEST(FeeReceiptFile, WhatCannotBeWrittenIsRefusedAndKeepsTheOldReceipt)
{
    testing_support::TTemporaryUserFolders folders("feereceipt");
    // A folder in the receipt's place: the rename fails, nothing is left.
    std::filesystem::create_directories(StoredFeeReceiptPath());
    EXPECT_FALSE(StoreFeeReceipt("new\r\n"));
    EXPECT_FALSE(ReadStoredFeeReceipt().has_value());
    EXPECT_EQ(FilesStartingWith(folders.DataFolder(), "fee_receipt"), 1);
    std::filesystem::remove(StoredFeeReceiptPath());

    ASSERT_TRUE(StoreFeeReceipt("old\r\n"));
    if (geteuid() != 0) {
        std::filesystem::permissions(folders.DataFolder(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec);
        EXPECT_FALSE(StoreFeeReceipt("new\r\n"));
        std::filesystem::permissions(folders.DataFolder(), std::filesystem::perms::owner_all);
        EXPECT_EQ(ReadStoredFeeReceipt(), std::optional<std::string>("old\r\n"));
    }
    // A data folder that is a file cannot hold the receipt.
    std::filesystem::remove_all(folders.DataFolder());
    std::ofstream(folders.DataFolder()) << "x";
    EXPECT_FALSE(StoreFeeReceipt("new\r\n"));
    EXPECT_FALSE(ReadStoredFeeReceipt().has_value());
}

TEST(FeeReceiptFile, OnlyASmallRegularFileIsRead)
{
    testing_support::TTemporaryUserFolders folders("feereceipt");
    std::filesystem::create_directories(folders.DataFolder());
    const std::string path = StoredFeeReceiptPath();
    const std::string elsewhere = folders.Root() + "/other.txt";
    std::ofstream(elsewhere) << "not a receipt";
    std::filesystem::create_symlink(elsewhere, path);
    EXPECT_FALSE(ReadStoredFeeReceipt().has_value());
    // Storing replaces the link itself, never the file it points at.
    ASSERT_TRUE(StoreFeeReceipt("paid\r\n"));
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadStoredFeeReceipt(), std::optional<std::string>("paid\r\n"));
    std::ifstream other(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "not a receipt");

    ASSERT_TRUE(StoreFeeReceipt(std::string(1024 * 1024 + 1, 'x')));
    EXPECT_FALSE(ReadStoredFeeReceipt().has_value());
}

}  // namespace
}  // namespace halvex
