// The MARC display: builds from real records in both modes, row operations,
// empty fields, the saved field order, help and the rules reference.

#include "client/views/marc_display.h"

#include <gtest/gtest.h>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/help_service.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/sort_order.h"
#include "client/protocol/records/system_fields.h"
#include "client/views/marc_display_test_support.h"
#include "platform/ui/forms.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::views_test {
namespace {

// Exercises the display on records built in memory or read from a shared sample, comparing three
// things after each operation: the rows, the record behind them, and the saved flags or outside
// calls. Rows are reduced to small keys of class, tag, subfield code and occurrence, so a whole
// field's layout can be compared in one step. The label texts here are written out before each
// test, and settings such as the label layout are changed before the display that should see them
// is built. Several tests rely on field pointers staying valid while rows are replaced.
const char* const kLabels =
    "LANGUAGE$Default$0\n"
    "LABEL$Bib$0$Title$245$a$NR\n"
    "LABEL$Bib$0$Remainder of title$245$b$NR\n"
    "LABEL$Bib$0$Topical term$650$a$NR\n"
    "LABEL$Bib$0$General subdivision$650$x$R\n"
    "INDICATOR$Bib$0$245$Added entry$0 - No,1 - Yes$$\n";

// A row's identity without its text, for comparing layouts. Rows that are neither field nor
// attached rows, such as tag-mode rows, keep a blank code and occurrence -1; a row without a field
// has tag -1.
struct TRowKey {
    std::string Class;
    int Tag;
    char Code;
    int Occurrence;
    friend bool operator==(const TRowKey&, const TRowKey&) = default;
};

// Lets a failed comparison print rows readably, such as "TFieldDisplayRow 500 a0".
std::ostream& operator<<(std::ostream& out, const TRowKey& k) {
    return out << k.Class << " " << k.Tag << " " << k.Code << k.Occurrence;
}

// The class name is the row's runtime class, while the casts also accept the horizontal variants.
// The two casts are needed because each class has its own code and occurrence members.
TRowKey KeyOf(const TMARCDisplayRow* row) {
    TRowKey key{row->ClassName(), row->GetTag() ? row->GetTag()->GetTagNumber() : -1, ' ', -1};
    if (auto* field = dynamic_cast<const TFieldDisplayRow*>(row)) {
        key.Code = field->SubfieldCode;
        key.Occurrence = field->Occurrence;
    } else if (auto* attached = dynamic_cast<const TAttachedFieldDisplayRow*>(row)) {
        key.Code = attached->SubfieldCode;
        key.Occurrence = attached->Occurrence;
    }
    return key;
}

// Keys come in display order, and fields sharing a tag run on without a break. A new field shows
// only by a field row with occurrence 0 appearing again.
std::vector<TRowKey> KeysOf(const TMARCDisplay& display, int tagNumber) {
    std::vector<TRowKey> keys;
    for (const auto& row : display.GetRows())
        if (row->GetTag() && row->GetTag()->GetTagNumber() == tagNumber) keys.push_back(KeyOf(row.get()));
    return keys;
}

// Stands in for the help service and notes which help file was set at the moment of each call.
// That is how a test can see the file switched for the call and put back afterwards.
class TRecordingHelp : public IHelpService {
public:
    std::string File = "Help\\HALVEX.HLP";
    std::vector<std::pair<std::string, int>> Shown;  // file during the call, context
    std::string GetHelpFile() const override { return File; }
    void SetHelpFile(const std::string& fileName) override { File = fileName; }
    bool ShowHelpContext(int context) override {
        Shown.emplace_back(File, context);
        return true;
    }
};

class MarcDisplayTest : public DisplayTest {
protected:
    // The labels are written after the shared set-up and before a test body builds a display,
    // since label rows take their texts from that file.
    void SetUp() override {
        DisplayTest::SetUp();
        WriteLabels(kLabels);
    }
    // A bibliographic record of the given fields (code, indicators, display text).
    static TPartialPtr<TMARCRec> Record(const std::vector<std::array<const char*, 3>>& fields,
                                        const char* leader = "00000nam a2200000 a 4500") {
        // Fields are appended in the given order, which is the record order that the occurrence
        // numbers and the default display follow. The leader's position 6 decides the kind of
        // record: 'a' in the default makes it bibliographic.
        auto record = MakePartial<TMARCRec>();
        record->SetLeader(leader);
        for (const auto& f : fields) record->AppendTag(f[0], f[1], f[2]);
        return record;
    }
    // The exchange-format text of the whole record, used to show that an operation left it
    // unchanged or to measure its length.
    static std::string Iso(const TMARCRec& record) { return BuildRecordText(record, false); }
};

// One record seen in both modes at once. Its 20 fields give 17 tag rows, as three are hidden, and
// 35 label rows, as a field there has a row per subfield.
TEST_F(MarcDisplayTest, BuildsRowsPerModeFromARealRecord) {
    auto record = LoadSharedRecord("sample-utf8-142.mrc", 2);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->GetTagCount(), 20);
    const std::string before = Iso(*record);
    auto applier = std::make_shared<TFakeTagPermissionApplier>();
    // Denies editing of 650 alone, so the rows of other tags show that a denial does not spread.
    applier->EditDenied = {650};

    TMARCDisplay tags(record.get(), applier, TMARCDisplay::dmTags);
    // 001, 003 and 005 are hidden but stay in the record.
    ASSERT_EQ(tags.GetRowCount(), 17);
    EXPECT_EQ(Iso(*record), before);
    EXPECT_EQ(tags.RowAt(0)->GetTag()->GetTagNumber(), 8);
    EXPECT_STREQ(tags.RowAt(0)->ClassName().c_str(), "TFixedTagDisplayRow");
    // The 008 goes to the fixed-field editor: no element of its row is typed in.
    EXPECT_TRUE(tags.RowAt(0)->UsesFixedFieldEditor);
    EXPECT_TRUE(tags.RowAt(0)->IsReadOnly(ekFieldData));
    EXPECT_TRUE(tags.RowAt(0)->IsReadOnly(ekTagCode));
    for (const auto& row : tags.GetRows()) {
        const int number = row->GetTag()->GetTagNumber();
        // The 008 was checked above; it is left out because its row is handled by the fixed-field
        // editor.
        if (number == 8) continue;
        EXPECT_EQ(row->Editable, number != 650) << number;
        EXPECT_FALSE(row->UsesFixedFieldEditor) << number;
    }
    ASSERT_FALSE(applier->Asked.empty());
    EXPECT_EQ(applier->Asked.front().first, 0);
    // Occurrence 1 means the second 650. The hidden 001 gives an empty list and not an error.
    EXPECT_EQ(tags.GetRowsOfTag(650, 1).size(), 1u);
    EXPECT_EQ(tags.GetRowsOfTag(1, 0).size(), 0u);

    TMARCDisplay labels(record.get(), applier, TMARCDisplay::dmLabels);
    EXPECT_EQ(labels.GetRowCount(), 35);
    // Three 650 fields: a x x, then a x, then a x x. The occurrence of x starts again at 0 in each
    // field.
    EXPECT_EQ(KeysOf(labels, 650), (std::vector<TRowKey>{
                                        {"THorizontalFieldDisplayRow", 650, 'a', 0},
                                        {"THorizontalAttachedFieldDisplayRow", 650, 'x', 0},
                                        {"THorizontalAttachedFieldDisplayRow", 650, 'x', 1},
                                        {"THorizontalFieldDisplayRow", 650, 'a', 0},
                                        {"THorizontalAttachedFieldDisplayRow", 650, 'x', 0},
                                        {"THorizontalFieldDisplayRow", 650, 'a', 0},
                                        {"THorizontalAttachedFieldDisplayRow", 650, 'x', 0},
                                        {"THorizontalAttachedFieldDisplayRow", 650, 'x', 1},
                                    }));
    // Labels, repeatability and indicators come from the label file.
    auto* title = dynamic_cast<TFieldDisplayRow*>(labels.GetRowsOfTag(245, 0).front());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Label, "Title");
    EXPECT_TRUE(title->Indicator1Defined);
    EXPECT_EQ(title->Indicator1Values, (std::vector<std::string>{"0 - No", "1 - Yes"}));
    EXPECT_EQ(title->Indicator1Label, "Added entry");
    EXPECT_TRUE(title->Indicator2Defined);  // it holds "0"
    // The second row of the first 650 is its first x, which the label file marks R, hence
    // repeatable.
    auto* subdivision = dynamic_cast<TAttachedFieldDisplayRow*>(labels.GetRowsOfTag(650, 0)[1]);
    EXPECT_EQ(subdivision->Label, "General subdivision");
    EXPECT_TRUE(subdivision->Repeatable);
    auto* extent = dynamic_cast<TFieldDisplayRow*>(labels.GetRowsOfTag(300, 0).front());
    // The label file names no indicators for 300 and the field holds none, so neither is offered.
    // The 245 above differs: its second indicator counts as defined through its value.
    EXPECT_FALSE(extent->Indicator1Defined);
    EXPECT_FALSE(extent->Indicator2Defined);
    for (const auto& row : labels.GetRows()) EXPECT_EQ(row->Editable, row->GetTag()->GetTagNumber() != 650);

    // Vertical layout by the setting; subfield codes a, b, a give a0, a1, b0.
    TCatalogingRegistryInterface().SetLabelLayout(1);
    // The display reads the layout when it builds its rows, so this one gets the vertical classes;
    // the horizontal displays above are not looked at again.
    auto repeated = Record({{"245", "10", "\\a one \\b two \\a three"}});
    TMARCDisplay vertical(repeated.get(), nullptr, TMARCDisplay::dmLabels);
    EXPECT_EQ(KeysOf(vertical, 245), (std::vector<TRowKey>{
                                         {"TFieldDisplayRow", 245, 'a', 0},
                                         {"TAttachedFieldDisplayRow", 245, 'a', 1},
                                         {"TAttachedFieldDisplayRow", 245, 'b', 0},
                                     }));
    // Rows are grouped by code, so the record's third subfield stands in the second row. A row's
    // position must not be taken for a subfield's position in the field.
    EXPECT_EQ(vertical.RowAt(1)->GetText(ekSubfieldData), "three");
}

// Follows one display through deletions and an insertion. Deleting a row also deletes its
// subfield, while inserting a row adds nothing to the record, so there the subfield has to be put
// in first.
TEST_F(MarcDisplayTest, DeletingAndInsertingRowsKeepsRowsAndRecordConsistent) {
    TCatalogingRegistryInterface().SetLabelLayout(1);
    auto record = Record({{"245", "10", "\\a A \\b B \\c C"}, {"500", "  ", "\\a x \\a y \\a z"}, {"650", " 0", "\\a S"}});
    TMARCDisplay display(record.get(), nullptr, TMARCDisplay::dmLabels);
    ASSERT_EQ(display.GetRowCount(), 7);
    TMARCTag* title = record->FindTag(245, 0);
    TMARCTag* note = record->FindTag(500, 0);

    // The field row goes: the next row becomes the field row, the third stays attached.
    display.CurrentRow = display.RowAt(0);
    display.DeleteRow(display.RowAt(0));
    EXPECT_EQ(title->GetSubfieldCodes(), "bc");
    EXPECT_EQ(KeysOf(display, 245),
              (std::vector<TRowKey>{{"TFieldDisplayRow", 245, 'b', 0}, {"TAttachedFieldDisplayRow", 245, 'c', 0}}));
    // The current row stays at the same position: the row that moved up into index 0 takes over,
    // with its first element current.
    EXPECT_EQ(display.CurrentRow, display.RowAt(0));
    EXPECT_EQ(display.CurrentRow->CurrentElement, display.CurrentRow->FirstElement());

    // An occurrence in the middle: the later one moves up.
    display.DeleteRow(display.GetRowsOfField(note)[1]);
    // Removing y leaves x and z, and z goes from occurrence 2 to 1 both in the record and in its
    // row.
    EXPECT_EQ(note->GetAllSubfieldsText(), "x z");
    EXPECT_EQ(KeysOf(display, 500),
              (std::vector<TRowKey>{{"TFieldDisplayRow", 500, 'a', 0}, {"TAttachedFieldDisplayRow", 500, 'a', 1}}));
    EXPECT_EQ(display.GetRowsOfField(note)[1]->GetText(ekSubfieldData), "z");

    // Inserting a row before occurrence 1 moves the later occurrences down.
    note->InsertSubfieldAt(1, "a", "new");
    const int at = display.IndexOfRow(display.GetRowsOfField(note)[1]);
    // The record already reads x, new, z. The new row takes occurrence 1, and the display
    // renumbers the row of z from 1 to 2; without that, two rows would show the same subfield.
    display.InsertRow(at, std::make_unique<TAttachedFieldDisplayRow>(note, true, 1, 'a', "Note"));
    EXPECT_EQ(KeysOf(display, 500), (std::vector<TRowKey>{{"TFieldDisplayRow", 500, 'a', 0},
                                                         {"TAttachedFieldDisplayRow", 500, 'a', 1},
                                                         {"TAttachedFieldDisplayRow", 500, 'a', 2}}));
    // Reads each row's text back through its occurrence, which would expose a row still pointing
    // at its old place.
    for (const auto* row : display.GetRowsOfField(note)) {
        const TRowKey key = KeyOf(row);
        EXPECT_EQ(row->GetText(ekSubfieldData), note->GetSubfield('a', key.Occurrence));
    }

    // Field indexes and lookups.
    const int noteStart = display.IndexOfRow(display.GetRowsOfField(note)[0]);
    // The 245 has two rows left, so the note starts at 2: row 4 leads back to 2, and the end index
    // is 5, one past the field's last row.
    EXPECT_EQ(display.FieldStartIndex(noteStart + 2), noteStart);
    EXPECT_EQ(display.FieldEndIndex(noteStart), noteStart + 3);
    // Positions outside the list give -1, and RowAt gives null for the index just past the end.
    EXPECT_EQ(display.FieldStartIndex(99), -1);
    EXPECT_EQ(display.FieldEndIndex(-1), -1);
    EXPECT_EQ(display.RowAt(display.GetRowCount()), nullptr);
    EXPECT_EQ(display.IndexOfRow(nullptr), -1);
    // Rows are now 245, 245, 500, 500, 500, 650. Tag 600 belongs before the 650, at 5, and 900 at
    // the end, at 6.
    EXPECT_EQ(TMARCDisplay::GetInsertionIndex(600, display.GetRows()), display.GetRowCount() - 1);
    EXPECT_EQ(TMARCDisplay::GetInsertionIndex(900, display.GetRows()), display.GetRowCount());
    EXPECT_EQ(display.NextRow(display.RowAt(display.GetRowCount() - 1)), nullptr);
    EXPECT_EQ(display.PreviousRow(display.RowAt(0)), nullptr);

    // The last row current: the one before it takes over; the only row: none.
    display.CurrentRow = display.RowAt(display.GetRowCount() - 1);
    TMARCDisplayRow* before = display.RowAt(display.GetRowCount() - 2);
    display.DeleteRow(display.CurrentRow);
    EXPECT_EQ(display.CurrentRow, before);
    // Deleting the last label row of a field empties the field but leaves it in the record.
    EXPECT_EQ(record->FindTag(650, 0)->GetSubfieldCount(), 0);

    auto single = Record({{"245", "10", "\\a Only"}});
    TMARCDisplay one(single.get(), nullptr, TMARCDisplay::dmTags);
    ASSERT_EQ(one.GetRowCount(), 1);
    one.CurrentRow = one.RowAt(0);
    one.DeleteRow(one.CurrentRow);
    EXPECT_EQ(one.CurrentRow, nullptr);
    EXPECT_EQ(single->GetTagCount(), 0);  // a tag row deletes its field
}

// The copy goes into the record and gets its row in one call, at the row index asked for.
TEST_F(MarcDisplayTest, InsertFieldCopyAddsTheFieldAndItsTagRow) {
    auto record = Record({{"007", "c", "r un"}, {"245", "10", "\\a T"}, {"650", " 0", "\\a S \\x D"}});
    TMARCDisplay display(record.get(), nullptr, TMARCDisplay::dmTags);
    // Three rows exist, so index 3 appends. The source stays occurrence 0 and the copy becomes
    // occurrence 1.
    TMARCDisplayRow* row = display.InsertFieldCopy(record->FindTag(650, 0), 3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(display.IndexOfRow(row), 3);
    EXPECT_EQ(record->CountTags(650), 2);
    EXPECT_EQ(record->FindTag(650, 1)->GetRawData(), record->FindTag(650, 0)->GetRawData());
    EXPECT_EQ(record->FindTag(650, 1)->GetIndicators(), " 0");
    TMARCDisplayRow* typed = display.InsertFieldCopy(record->FindTag(7, 0), 1);
    // A copied 007 gets the row class for typed fixed fields. Its type "c" is what the record
    // helper was given in the indicator place.
    EXPECT_STREQ(typed->ClassName().c_str(), "TTypeFixedTagDisplayRow");
    EXPECT_EQ(typed->GetText(ekDisplayType), "c");
    EXPECT_TRUE(typed->UsesFixedFieldEditor);
}

// Checks what counts as empty, and that rows follow when subfields or whole fields go.
TEST_F(MarcDisplayTest, RemoveEmptyFieldsInBothModes) {
    // The blank 001 goes, but the empty 008 stays. In 245 the b holds just a slash and goes; the
    // 500 holds nothing but punctuation, so the field goes with its subfield. The first e of 700
    // is a lone semicolon and goes, the second stays.
    const std::vector<std::array<const char*, 3>> fields = {
        {"001", "", "   "},          {"008", "", ""},         {"245", "10", "\\a Title \\b  / \\c by"},
        {"500", "  ", "\\a , ; :"}, {"650", " 0", "\\a S"},  {"700", "1 ", "\\a Name \\e ; \\e author"},
    };
    for (std::uint8_t mode : {TMARCDisplay::dmLabels, TMARCDisplay::dmTags}) {
        // Built afresh for each mode, since the clean-up changes the record itself.
        auto record = Record(fields);
        TMARCDisplay display(record.get(), nullptr, mode);
        display.RemoveEmptyFields();
        std::string codes;
        for (int i = 0; i < record->GetTagCount(); ++i) codes += record->GetTag(i)->GetTagCode() + " ";
        EXPECT_EQ(codes, "008 245 650 700 ") << int(mode);
        EXPECT_EQ(record->FindTag(245, 0)->GetSubfieldCodes(), "ac");
        EXPECT_EQ(record->FindTag(700, 0)->GetAllSubfieldsText(), "Name author");
        // Every row shows a subfield or field that is still there.
        for (const auto& row : display.GetRows()) {
            EXPECT_GE(record->IndexOfTagObject(row->GetTag()), 0);
            const TRowKey key = KeyOf(row.get());
            // Tag rows have occurrence -1 and show a whole field, so the subfield check is for
            // label rows.
            if (key.Occurrence >= 0) {
                EXPECT_FALSE(row->GetText(ekSubfieldData).empty()) << key;
            }
        }
        if (mode == TMARCDisplay::dmLabels) {
            // With the lone semicolon gone, "author" moves from e1 to e0, and its row must be
            // renumbered with it.
            EXPECT_EQ(KeysOf(display, 700), (std::vector<TRowKey>{{"THorizontalFieldDisplayRow", 700, 'a', 0},
                                                                 {"THorizontalAttachedFieldDisplayRow", 700, 'e', 0}}));
        }
    }
}

// Covers writing the order, one entry per field, and a record too full to take the sort field.
TEST_F(MarcDisplayTest, SaveTagOrderWritesTheDisplayedOrderWithoutMarkingTheRecordChanged) {
    auto record = Record({{"008", "", "910710s1991"},
                          {"245", "10", "\\a T"},
                          {"650", " 0", "\\a First"},
                          {"650", " 0", "\\a Second"},
                          {"999", "  ", "\\a OVELSORT2450*6501*6500*0080"}});
    TMARCDisplay display(record.get(), nullptr, TMARCDisplay::dmTags);
    // Five fields, four rows: the 999 holding the order is hidden.
    ASSERT_EQ(display.GetRowCount(), 4);
    // An entry is a three-digit tag and an occurrence digit, so 6501 is the second 650. It comes
    // before 6500 and therefore takes row 1.
    EXPECT_EQ(display.RowAt(1)->GetTag(), record->FindTag(650, 1));
    // Both flags are set so that a change to the record made while saving the order would show.
    record->SetSavedToDatabase(true);
    record->SetSavedToFile(true);
    display.SaveTagOrder();
    EXPECT_TRUE(record->GetSavedToDatabase());
    EXPECT_TRUE(record->GetSavedToFile());
    ASSERT_EQ(record->CountTags(999), 1);
    // The old order is kept, and the hidden 999 gets an entry of its own, 9990, at the end.
    EXPECT_EQ(record->FindTag(999, 0)->GetRawSubfield('a', 0), "OVELSORT2450*6501*6500*0080*9990");

    // A field of three labelled rows is written once; system 999s before the
    // sort field are counted, the old sort field is not.
    auto labelled = Record({{"245", "10", "\\a A \\b B \\c C"},
                            {"650", " 0", "\\a S"},
                            {"999", "  ", "\\a OVELSORT6500*2450"},
                            {"999", "  ", "\\a HALVEX         "}});
    TMARCDisplay rows(labelled.get(), nullptr, TMARCDisplay::dmLabels);
    // One row for the 650 and three for the 245; the two 999 fields have none.
    ASSERT_EQ(rows.GetRowCount(), 4);
    rows.SaveTagOrder();
    ASSERT_NE(TOvelSortAdapter::FindSortTag(*labelled), nullptr);
    EXPECT_EQ(TOvelSortAdapter::FindSortTag(*labelled)->GetSortOrder(), "6500*2450*9991");
    EXPECT_EQ(labelled->CountTags(999), 2);

    // A record of 99,990 characters leaves no room: nothing is written.
    auto big = Record({{"245", "10", "\\a T"}});
    for (int i = 0; i < 11; ++i) big->AppendTag("500", "  ", "\\a " + std::string(9000, 'x'));
    TMARCTag* last = big->FindTag(500, 10);
    // Eleven notes of 9,000 characters come to 99,000, and leader, directory and separators add
    // some more. What is still missing is added to the last note. Spreading the text over several
    // fields keeps each below 9,999, the most a four-digit directory length can state.
    const int missing = 99990 - static_cast<int>(Iso(*big).size());
    last->SetSubfield('a', 0, std::string(9000 + missing, 'x'));
    // Five digits hold the record length, 99,999 at most, so nine characters are left and a new
    // field cannot fit.
    ASSERT_EQ(Iso(*big).size(), 99990u);
    TMARCDisplay bigDisplay(big.get(), nullptr, TMARCDisplay::dmTags);
    const std::string before = Iso(*big);
    big->SetSavedToDatabase(true);
    bigDisplay.SaveTagOrder();
    // Text, saved flag and the absence of a sort field are checked together: giving up must leave
    // no half-done change.
    EXPECT_EQ(Iso(*big), before);
    EXPECT_TRUE(big->GetSavedToDatabase());
    EXPECT_EQ(TOvelSortAdapter::FindSortTag(*big), nullptr);
}

// With the sort field ignored, building a display must neither use it nor remove it from the
// record.
TEST_F(MarcDisplayTest, IgnoredSortFieldLeavesTheRecordUntouched) {
    TCatalogingRegistryInterface settings;
    settings.SetIgnoreOvelSORTTag(true);
    // The hidden list names 001 alone, yet the 999 must still have no rows, as checked below.
    settings.SetTagsToNotShowInMARCEditor("001");
    for (std::uint8_t mode : {TMARCDisplay::dmLabels, TMARCDisplay::dmTags}) {
        auto record = Record({{"245", "10", "\\a T"}, {"650", " 0", "\\a S"}, {"999", "  ", "\\a OVELSORT6500*2450"}});
        record->SetSavedToDatabase(true);
        const std::string before = Iso(*record);
        TMARCDisplay display(record.get(), nullptr, mode);
        EXPECT_EQ(Iso(*record), before);
        EXPECT_TRUE(record->GetSavedToDatabase());
        EXPECT_TRUE(display.GetRowsOfTag(999, 0).empty());
        // The sort field would put 650 first, so a 245 in row 0 shows that it was ignored.
        EXPECT_EQ(display.RowAt(0)->GetTag()->GetTagNumber(), 245);  // record order
    }
}

// The second entry, 245, lacks its occurrence digit. A bad order must cost the user no field on
// screen.
TEST_F(MarcDisplayTest, MalformedSortFieldLeavesNoFieldWithoutARow) {
    auto record = Record({{"100", "1 ", "\\a N"}, {"245", "10", "\\a T"}, {"650", " 0", "\\a S"},
                          {"999", "  ", "\\a OVELSORT6500*245*"}});
    std::vector<TMARCTag*> list;
    // The adapter itself throws on this order, while the display below has to be built from the
    // same record without an exception.
    ASSERT_ANY_THROW(TOvelSortAdapter::GetTagsInSortOrder(*record, list));
    TMARCDisplay display(record.get(), nullptr, TMARCDisplay::dmTags);
    ASSERT_EQ(display.GetRowCount(), 3);
    // The field list includes the hidden 999, so it holds one more than the rows.
    EXPECT_EQ(display.GetFieldList().size(), 4u);
    EXPECT_EQ(display.GetRowsOfTag(650, 0).size(), 1u);
    EXPECT_EQ(display.GetRowsOfTag(100, 0).size(), 1u);
    EXPECT_EQ(display.RowAt(0)->GetTag()->GetTagNumber(), 650);  // what the field named comes first
    // Fields that the order did not reach follow in record order: 100, then 245.
    EXPECT_EQ(display.RowAt(1)->GetTag()->GetTagNumber(), 100);
}

// The selection is tied to the field and not to the row object, which a refresh replaces.
TEST_F(MarcDisplayTest, TagModeRefreshKeepsTheSelectedField) {
    auto record = LoadSharedRecord("sample-utf8-142.mrc", 2);
    TMARCDisplay display(record.get(), nullptr, TMARCDisplay::dmTags);
    // Kept as a field pointer because it stays valid over the refresh; a row pointer taken here
    // would not.
    TMARCTag* second = record->FindTag(650, 1);
    display.GetRowsOfField(second).front()->SetSelected(true);
    display.Refresh();
    const auto& selected = display.GetSelectedRows();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front()->GetTag(), second);
    EXPECT_EQ(selected.front()->GetText(ekSelectionMark), "X");
    // After a mode change no row is current, so callers have to choose one again.
    display.SetMode(TMARCDisplay::dmLabels);
    EXPECT_EQ(display.CurrentRow, nullptr);
}

// Uses a window of 120 pixels, too low for the record, to check heights, clipping and hit tests.
TEST_F(MarcDisplayTest, PaintDrawsOnlyWholeRowsAndFindsRowsByPoint) {
    auto record = LoadSharedRecord("sample-utf8-142.mrc", 2);
    TMARCDisplay display(record.get(), nullptr, TMARCDisplay::dmTags);
    const TRect area{0, 0, 500, 120};
    const int total = display.GetTotalHeight(Canvas(), area, false);
    int sum = 0;
    for (const auto& row : display.GetRows()) sum += row->MeasureHeight(Canvas(), area) + 4;
    // Rows are four pixels apart with no gap after the last. Three rows of 15 would give 3 * 19 -
    // 4 = 53.
    EXPECT_EQ(total, sum - 4);
    const int first = display.RowAt(0)->MeasureHeight(Canvas(), area);
    // The offset lies in the gap after row 0, two pixels beyond its lower edge, so that row can no
    // longer be shown whole.
    display.Paint(Canvas(), area, first + 2);  // the first row is cut at the top
    EXPECT_FALSE(display.RowAt(0)->Visible);
    EXPECT_EQ(display.GetScrollOffset(), first + 2);
    TMARCDisplayRow* top = display.FirstVisibleRow();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(display.VisibleOrdinal(top), 1);
    // Top is measured from the start of the whole list, GetTop in the window. The first whole row
    // is moved up to the window's edge, so the two differ.
    EXPECT_GT(top->Top, first);
    EXPECT_EQ(top->GetTop(), area.Top);  // painted at the window's top
    for (const auto& row : display.GetRows())
        if (row->Visible) {
            // In list coordinates the window ends at the scroll offset plus its height, and a
            // visible row may not reach beyond that.
            EXPECT_LE(row->Top + row->MeasureHeight(Canvas(), area), first + 2 + area.Height());
        }
    const TRect tag = top->GetElementRect(ekTagCode);
    EXPECT_EQ(display.RowAtPoint(tag.Left + 1, tag.Top + 1), top);
    const TRect sel = top->GetElementRect(ekSelectionMark);
    // Makes sure there is room between the two columns for the next probe. A point there is level
    // with the row but hits no element, so it finds no row.
    ASSERT_LT(sel.Right + 1, tag.Left - 1);
    EXPECT_EQ(display.RowAtPoint(sel.Right + 2, tag.Top + 1), nullptr);
    EXPECT_EQ(display.NextRowTop(0), display.RowAt(1)->Top);
    // Past the last row there is no next top, and the position comes back unchanged.
    EXPECT_EQ(display.NextRowTop(100000), 100000);
    EXPECT_LE(display.GetMinRowHeight(Canvas(), area), first);
}

// Help and the rules reference leave the program, so both are caught by hooks and the calls
// compared.
TEST_F(MarcDisplayTest, TagHelpAndTheCataloguingRulesReference) {
    auto help = std::make_shared<TRecordingHelp>();
    Globals().SetHelpService(help);
    std::vector<std::string> opened;
    // Captured by reference, so turning it false later makes the same handler report failure.
    bool shellAnswer = true;
    ui::SetShellOpenHandler([&](const std::string& url) {
        opened.push_back(url);
        return shellAnswer;
    });
    TCatalogingRegistryInterface().SetCatalogingRulesAddress("https://rules.example/lookup");
    // The list is set anew because rows for 039 and 999 are needed below, and rows of hidden tags
    // cannot be looked up.
    TCatalogingRegistryInterface().SetTagsToNotShowInMARCEditor("");
    const std::vector<std::array<const char*, 3>> fields = {
        {"039", "  ", "\\a x"}, {"245", "10", "\\a T"}, {"949", "  ", "\\a y"}, {"999", "  ", "\\a z"}, {"100", "1 ", "\\a N"}};
    // The same fields in three kinds of record; only the leader differs, with a, z and x in
    // position 6.
    auto bib = Record(fields);
    auto authority = Record(fields, "00000nz  a2200000n  4500");
    auto holdings = Record(fields, "00000nx  a2200000un 4500");
    ASSERT_EQ(authority->GetRecordKind(), kRecordKindAuthority);
    ASSERT_EQ(holdings->GetRecordKind(), kRecordKindHoldings);

    TMARCDisplay display(bib.get(), nullptr, TMARCDisplay::dmTags);
    display.ShowTagHelp(display.GetRowsOfTag(245, 0).front());
    ASSERT_EQ(help->Shown.size(), 1u);
    // The help file is chosen by format and record kind, and the tag number serves as the context.
    // The next check shows the former file is back afterwards.
    EXPECT_EQ(help->Shown[0], (std::pair<std::string, int>{Globals().GetHelpFile(kFormatMARC21, kRecordKindBib), 245}));
    EXPECT_EQ(help->File, "Help\\HALVEX.HLP");

    display.ShowCataloguingRules(display.GetRowsOfTag(245, 0).front());
    // Rows belong to the record shown, so they are looked up again after each change of record.
    display.SetRecord(authority.get());
    display.ShowCataloguingRules(display.GetRowsOfTag(100, 0).front());
    display.SetRecord(holdings.get());
    display.ShowCataloguingRules(display.GetRowsOfTag(245, 0).front());
    // Three lookups but two addresses: bibliographic and authority records have a reference, the
    // holdings record opens nothing.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://rules.example/lookup?encode=marc&rec=Bib&tag=245&subfld=*",
                                                "https://rules.example/lookup?encode=marc&rec=Auth&tag=100&subfld=*"}));

    // 039, 949 and 999 show the tag help instead.
    help->Shown.clear();
    display.SetRecord(bib.get());
    for (int tag : {39, 949, 999}) display.ShowCataloguingRules(display.GetRowsOfTag(tag, 0).front());
    EXPECT_EQ(help->Shown.size(), 3u);
    EXPECT_EQ(help->Shown.back().second, 999);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(help->File, "Help\\HALVEX.HLP");

    // A failing desktop raises with the address; no address set opens nothing.
    shellAnswer = false;
    const std::string address = "https://rules.example/lookup?encode=marc&rec=Bib&tag=245&subfld=*";
    try {
        display.ShowCataloguingRules(display.GetRowsOfTag(245, 0).front());
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        // The handler notes the address before it refuses, so the failed attempt is also in the
        // list.
        EXPECT_EQ(std::string(e.what()), CannotOpenRulesText(address));
    }
    TCatalogingRegistryInterface().SetCatalogingRulesAddress("");
    display.ShowCataloguingRules(display.GetRowsOfTag(245, 0).front());
    // Two earlier addresses and the refused one make three; the last lookup added none.
    EXPECT_EQ(opened.size(), 3u);

    // The handler refers to locals of this test, and both hooks are global, so they are cleared
    // before the locals end.
    ui::SetShellOpenHandler(nullptr);
    Globals().SetHelpService(nullptr);
}

}  // namespace
}  // namespace halvex::views_test
