/*
 * Gives view tests an isolated fixture: SetUp points the configuration and data environment
 * variables at a fresh temporary folder, and TearDown puts the old values back and deletes the
 * folder. The sources that display code consults are set and cleared in the same pair, so none of
 * them outlives the fixture it may point into. The measuring helpers work on the fixture's own
 * canvas, whose font is set in SetUp.
 */
#pragma once
// Test support of the MARC display: a settings store and data folder of the
// test's own, the harness font on a bitmap canvas, the real records of the
// shared data, and a tag permission applier that denies what it is told.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/parameters/tag_permissions.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/display_row.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::views_test {

// Records of an ISO 2709 file of the shared data.
inline std::vector<std::string> ReadIsoRecords(const std::string& name) {
    std::ifstream in(std::string(HALVEX_SHARED_DATA) + "/marc/" + name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::vector<std::string> records;
    std::size_t start = 0;
    // The 0x1D record terminator stays in each record, and bytes after the last terminator are
    // dropped. A file that cannot be opened yields an empty list.
    for (std::size_t end; (end = text.find('\x1D', start)) != std::string::npos; start = end + 1)
        records.push_back(text.substr(start, end + 1 - start));
    return records;
}

// The index counts from zero and must not be negative. Past the last record the result is nullptr,
// so a caller checks it before use.
inline TPartialPtr<TMARCRec> LoadSharedRecord(const std::string& name, int index) {
    const auto records = ReadIsoRecords(name);
    if (index >= static_cast<int>(records.size())) return nullptr;
    return TMARCRecFactory::CreateRecord(records[index], kMARC21RecordSyntax);
}

class TFakeTagPermissionApplier : public ITagPermissionApplier {
public:
    std::set<int> EditDenied;
    std::vector<std::pair<int, int>> Asked;  // record kind, tag
    bool CanEditTag(uint8_t kind, int32_t tag) override {
        // Each question is logged before it is answered, denied or not. The denial looks at the
        // tag alone, whatever the record kind.
        Asked.emplace_back(kind, tag);
        return !EditDenied.count(tag);
    }
    bool CanAddTag(uint8_t, int32_t) override { return true; }
    bool CanDeleteTag(uint8_t, int32_t) override { return true; }
};

class DisplayTest : public ui::testing::TUiTest {
protected:
    void SetUp() override {
        ui::testing::TUiTest::SetUp();
        char pattern[] = "/tmp/halvex-views-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        Keep("HALVEX_CONFIG_DIR", dir_ + "/config");
        Keep("HALVEX_DATA_DIR", dir_ + "/data");
        std::filesystem::create_directories(dir_ + "/data/Catalog");
        RegisterTypedTagClasses();
        SetDisplayRowSettings(TDisplayRowSettings{});
        // The lambda holds this fixture's address, so TearDown has to clear the source before the
        // fixture is destroyed.
        SetCustomerDatabaseFlagSource([this] { return customerDatabase_; });
        SetEditTextMarginSource(nullptr);
        bitmap_.SetSize(500, 1200);
        Canvas().SetFont(HarnessFont());
    }
    void TearDown() override {
        SetCustomerDatabaseFlagSource(nullptr);
        SetEditTextMarginSource(nullptr);
        ResetDisplayRowSettings();
        // An empty optional marks a variable that was not set at all; it is unset again rather
        // than left as an empty string.
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::filesystem::remove_all(dir_);
        ui::testing::TUiTest::TearDown();
    }

    static ui::TFont HarnessFont() {
        ui::TFont font;
        font.Name = "DejaVu Sans";
        font.Size = 9;
        return font;
    }
    TCanvas& Canvas() { return bitmap_.GetCanvas(); }
    int U() { return GetCharWidthPadding(Canvas()); }
    int LineHeight() {
        TRect r{0, 0, 1000, 0};
        return MeasureTextHeight(Canvas(), " ", r, false);
    }
    // A label file in the test's data folder, named by the settings.
    void WriteLabels(const std::string& lines) {
        const std::string file = dir_ + "/data/Catalog/labels.txt";
        // The temporary stream closes at the end of this statement, so the lines are written
        // before the settings name the file.
        std::ofstream(file) << lines;
        TCatalogingRegistryInterface().SetLabelSourceFile(file);
    }
    const std::string& Dir() const { return dir_; }

    // Read through the source at each call, so a test can change it after SetUp.
    bool customerDatabase_ = false;

private:
    void Keep(const std::string& name, const std::string& value) {
        // The old value is copied before setenv runs, which may invalidate the pointer getenv
        // returned.
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::string dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    ui::TBitmap bitmap_;
};

}  // namespace halvex::views_test
