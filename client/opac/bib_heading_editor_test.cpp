// Authority headings into a real MARC editor window: the Add Tag dialog
// path puts a subject heading with its source into the record, and a
// replace changes the searched field in the record and on the screen.

#include "client/opac/bib_heading_manager.h"

#include <gtest/gtest.h>

#include "client/cat/editor/add_tag_dialogs.h"
#include "client/cat/editor/editor_test_support.h"
#include "client/protocol/records/iso2709.h"
#include "server/iso_record.h"

namespace halvex {
namespace {

using server::DataField;

// The heading manager works on whichever editor is active, so a test must call OpenBook before it
// calls TBibHeadingManager.
class BibHeadingEditor : public editor_test::EditorTest {
protected:
    TEditorWindow* OpenBook()
    {
        TEditorWindow* window = NewWindow();
        window->ShowRecord(editor_test::MakeBook());
        SetActiveEditor(window);
        return window;
    }
    static TPartialPtr<TMARCRec> SearsAuthority(const std::string& heading)
    {
        server::TIsoRecord iso;
        iso.Leader = "00000nz  a2200000n  4500";
        // Leader position 7 is the bibliographic level in MARC; x marks this authority as one that
        // may be used as a subject heading.
        iso.Leader[7] = 'x';
        std::string fixed(40, '|');
        // Position 11 of the 008 names the subject heading system, and s is Sears, matching the
        // code in 040 $f.
        fixed[11] = 's';
        iso.Fields = {{"008", fixed},
                      {"040", DataField("  ", {{'a', "HCL"}, {'f', "sears"}})},
                      {"150", DataField(" 0", {{'a', heading}})}};
        auto record = MakePartial<TMARCRec>();
        ParseRecord(*record, server::BuildIso(iso));
        return record;
    }
};

TEST_F(BibHeadingEditor, ASubjectAuthorityBecomesA650WithItsSource)
{
    TEditorWindow* window = OpenBook();
    const auto authority = SearsAuthority("Cats");
    Responder().ExpectForm("TAddTagDlg", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TAddTagDlg&>(form);
        // No heading window is open, so no subject use is in force and the authority's own 150
        // reaches the dialog; the test types 650 itself.
        EXPECT_EQ(dialog.GetTagNumber(), "150");
        dialog.TagNumberEdit->SetText("650");
        // The second indicator 7 is what asks for a $2; with a blank there the source checked
        // below would not be added.
        dialog.TagIndicatorsEdit->SetText(" 7");
        dialog.OKBtnClick();
    });
    TBibHeadingManager::AddAuthority(*authority, true);
    Responder().VerifyAndClear();
    TMARCRec* record = window->GetCurrentRecord();
    // The book already has one 650, so the added field is the second, occurrence 1 counting from
    // 0.
    ASSERT_EQ(record->CountTags(650), 2);
    const TMARCTag* added = record->FindTag(650, 1);
    EXPECT_EQ(added->GetIndicator2(), "7");
    EXPECT_EQ(added->GetSubfield('a', 0), "Cats");
    EXPECT_EQ(added->GetSubfield('2', 0), "sears");
}

TEST_F(BibHeadingEditor, ReplacingTheSearchedHeadingShowsTheNewOne)
{
    TEditorWindow* window = OpenBook();
    // These two name the field to replace; with SearchedTagNumber at -1 the replace would do
    // nothing.
    window->SearchedTagNumber = 650;
    window->SearchedTagOccurrence = 0;
    TBibHeadingManager::ReplaceHeading(*SearsAuthority("Lighthouses"));
    TMARCRec* record = window->GetCurrentRecord();
    EXPECT_EQ(record->FindTag(650, 0)->GetSubfield('a', 0), "Lighthouses");
    // A replace uses up its target, so a second one cannot hit the same field by accident.
    EXPECT_EQ(window->SearchedTagNumber, -1);
    // The rows show the field's new text.
    TMARCDisplay* display = window->GetCurrentDisplay();
    const std::vector<TMARCDisplayRow*> rows = display->GetRowsOfTag(650, 0);
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(rows.front()->GetText(ekFieldData).find("Lighthouses"), std::string::npos);
}

}  // namespace
}  // namespace halvex
