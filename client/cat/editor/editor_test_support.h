#pragma once
// Test support of the MARC editor window: the display tests' settings and
// font, records built in place or written to record files, and a window that
// goes with the test.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor_list.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_display.h"
#include "client/views/marc_display_test_support.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_set.h"

namespace halvex::editor_test {

// A small MARC 21 book: 001, 007 (type v), 008, 245, 500, 650.
inline TPartialPtr<TMARCRec> MakeBook(const std::string& title = "A title") {
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    record->AppendTag("001", "", "ocm0001");
    record->AppendTag("007", "", "d cvaizq");
    dynamic_cast<TRawTypeDisplayedTag*>(record->FindTag(7, 0))->SetDisplayType('v');
    record->AppendTag("008", "", "950101s1995    nyu           000 0 eng d");
    const char d = record->GetSubfieldDelimiter();
    record->AppendTag("245", "10", std::string(1, d) + "a " + title);
    record->AppendTag("500", "  ", std::string(1, d) + "a A note.");
    record->AppendTag("650", " 0", std::string(1, d) + "a Libraries");
    record->SetSavedToFile(true);
    record->SetSavedToDatabase(true);
    return record;
}

// The bibliographic format of the settings for the life of the scope (the
// UNIMARC record classes follow it).
class TFormatScope {
public:
    explicit TFormatScope(int format) : old_(Globals().GetSettingsSource()) {
        Globals().SetSettingsSource(std::make_shared<TSettings>(Globals().GetFormatName(format)));
    }
    ~TFormatScope() { Globals().SetSettingsSource(old_); }

private:
    class TSettings : public ICatalogingSettingsSource {
    public:
        explicit TSettings(std::string name) : name_(std::move(name)) {}
        char GetMARCEditorSubfieldDelimiter() override { return '\\'; }
        std::string GetBibliographicMARCFormatName() override { return name_; }

    private:
        std::string name_;
    };
    std::shared_ptr<ICatalogingSettingsSource> old_;
};

class EditorTest : public views_test::DisplayTest {
protected:
    void SetUp() override {
        views_test::DisplayTest::SetUp();
        SetEditTextMarginSource(nullptr);
    }
    void TearDown() override {
        // Windows the test left open go without their questions.
        while (!GetOpenEditors().empty()) {
            auto* window = dynamic_cast<TEditorWindow*>(GetOpenEditors().front());
            RemoveOpenEditor(window);
            ui::TComponent::Free(window);
        }
        SetActiveEditor(nullptr);
        SetTextCommandFactory(nullptr);
        SetEditorManager(nullptr);
        SetISSNCenters(nullptr);
        SetFixedFieldServices(nullptr);
        views_test::DisplayTest::TearDown();
    }

    TEditorWindow* NewWindow() {
        TEditorWindow* window = TEditorWindow::CreateWindow();
        window->SetFont(HarnessFont());
        window->SetBounds(0, 0, 700, 500);
        return window;
    }

    // The record as a one-record ISO 2709 file in the test's folder.
    std::string WriteRecordFile(const std::string& name, const TMARCRec& record) {
        const std::string path = Dir() + "/" + name;
        std::ofstream(path, std::ios::binary) << BuildRecordText(record, false);
        return path;
    }
};

}  // namespace halvex::editor_test
