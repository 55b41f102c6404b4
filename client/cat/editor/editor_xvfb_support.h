#pragma once
// What the editor's tests on a real X server share: the front window saved
// as a PNG, and the fixture of the editor's dialog tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

#include "client/cat/editor/editor_window.h"
#include "client/cat/editor_list.h"
#include "client/parameters/current_connection_test_util.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_display.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex::editor_test {

// The front window as a PNG in folder (the build folder of the test).
inline void SaveFrontWindow(const std::string& folder, const std::string& name) {
    ui::TForm* form = ui::Screen().GetActiveForm();
    ASSERT_NE(form, nullptr);
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(folder + "/" + name));
}

// The MARC editor on a real display (the test skips without one), within
// two minutes: a user folder named for the test with its data folder
// "Catalog", the record classes, the server parameters of a fake
// connection; the windows a test leaves open go without their questions.
// A derived SetUp goes on only when IsSkipped() is false. Without
// fakeParameters the program's own parameter source stays.
class TRealEditorTest : public ::testing::Test {
protected:
    explicit TRealEditorTest(std::string folder, bool fakeParameters = true)
        : folder_(std::move(folder)), fakeParameters_(fakeParameters) {}

    void SetUp() override {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(120);
        folders_.emplace(folder_);
        ASSERT_TRUE(folders_->Made());
        folders_->MakeDataFolder("Catalog");
        RegisterTypedTagClasses();
        if (fakeParameters_)
            SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &parameters_; });
    }
    void TearDown() override {
        alarm(0);
        while (!GetOpenEditors().empty()) {
            auto* window = dynamic_cast<TEditorWindow*>(GetOpenEditors().front());
            RemoveOpenEditor(window);
            ui::TComponent::Free(window);
        }
        if (fakeParameters_) SetCurrentConnectionProvider(nullptr);
        folders_.reset();
    }

    // A window at a fixed place with the record open.
    static TEditorWindow* OpenWindow(TPartialPtr<TMARCRec> record, TConnection* connection = nullptr) {
        TEditorWindow* window = TEditorWindow::CreateWindow();
        window->SetBounds(40, 40, 720, 460);
        if (connection) window->SetConnection(connection);
        window->ShowRecord(std::move(record));
        return window;
    }
    // The nth row of a field with that number.
    static TMARCDisplayRow* RowOf(TEditorWindow* window, int tagNumber, int nth = 0) {
        for (const auto& row : window->GetCurrentDisplay()->GetRows())
            if (row->GetTag() && row->GetTag()->GetTagNumber() == tagNumber && nth-- == 0) return row.get();
        return nullptr;
    }
#ifdef HALVEX_SCREENSHOT_DIR
    static void SaveFront(const std::string& name) { SaveFrontWindow(HALVEX_SCREENSHOT_DIR, name); }
#endif

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    testing_parameters::TFakeConnection parameters_;

private:
    std::string folder_;
    bool fakeParameters_;
};

}  // namespace halvex::editor_test
