// "Edit Accession Bib" against the stand-in server as the archive user: a
// new window's start, a new accession saved for its depositor and masked,
// opened again through the editor manager with its depositor fixed and its
// date from 960, the demo deposit's copy note kept by a save, refused saves
// that keep the window, the linked titles and their search cells, and the
// 787 a new reel writes into its accession.

#include "client/cat/kamsy/accession_bib_edit_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/cat/kamsy/accession_bib_converter.h"
#include "client/cat/kamsy/kamsy_levels.h"
#include "client/cat/kamsy/kamsy_loopback_support.h"
#include "client/opac/search/search_link.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/shell/msg_disp_form.h"
#include "client/views/view_presentation.h"
#include "components/halvex_grid.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/acquisitions/depositor_saves.h"
#include "server/iso_record.h"
#include "utilities/date_time.h"

namespace halvex::kamsy_test {
namespace {

// An authority link's search: it notes whether the window was enabled, then
// fails.
class TFailingHeadingFinder : public IAuthHeadingFinder {
public:
    // Keeps a reference to the caller's pointer variable, not a copy of the pointer, so that
    // variable must still exist whenever a search runs.
    explicit TFailingHeadingFinder(ui::TForm*& form) : form_(form) {}
    void FindAuthority(TConnection*, int, const std::string&) override
    {
        // A null form counts as not enabled, so the search can be run without a window.
        EnabledDuringSearch = form_ && form_->GetEnabled();
        throw std::runtime_error("the search failed");
    }
    // Starts as true, so a test expecting false also fails when the search was never reached.
    bool EnabledDuringSearch = true;

private:
    ui::TForm*& form_;
};

// Sets up the archive user's world for the tests: the value lists on disk, the record editors and
// the search links. The helpers read results from two sides, the windows on screen and the records
// in the server's catalogue, so a test can check that what was typed, what was stored and what a
// reopened window shows agree.
class AccessionBibLoopback : public KamsyLoopback {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, because the steps here build on
        // what it provides, such as Dir().
        KamsyLoopback::SetUp();
        // The target folder is spelled with capitals and the source folder without; on a
        // case-sensitive file system these are different names, so neither spelling can be swapped
        // for the other.
        const std::filesystem::path lists = std::filesystem::path(Dir()) / "data" / "Catalog" / "Kamsy";
        std::filesystem::create_directories(lists);
        // Without overwrite_existing, copy_file reports an error when the target file is already
        // there.
        std::filesystem::copy_file(std::string(HALVEX_SOURCE_DIR) + "/data/catalog/kamsy/ACCBIB.TXT",
                                   lists / "ACCBIB.TXT", std::filesystem::copy_options::overwrite_existing);
        // OpenStored depends on this registry: it opens records through TEditorManager, and the
        // tests expect an accession window to come up for them.
        SetRecordEditors(JoinArchiveRecordEditors(nullptr, MakeKamsyLevelRegistry()));
        InstallSearchLinks();
    }
    void TearDown() override
    {
        // The finder is set through a free function and not held by the fixture, so it is cleared
        // here; otherwise the failing finder of one test could serve the next.
        SetAuthHeadingFinder(nullptr);
        KamsyLoopback::TearDown();
    }
    // The archive user's session with the vendor list the program reads at
    // login.
    TConnection* Archivist()
    {
        // The qualification is needed: this method hides the base one of the same name, and a
        // plain call would recurse without end.
        TConnection* connection = KamsyLoopback::Archivist();
        // Must come before a window is built on the connection, because the depositor list is
        // filled from the connection's vendors.
        connection->RequestParameters(pkAcquisitions, {10050});
        return connection;
    }
    // The accession windows on screen, the newest last.
    static std::vector<TAccessionBibEditForm*> Windows()
    {
        // Inserting at the front reverses the order of GetForms: forms listed as C, B, A come back
        // as A, B, C, which is what lets callers take back() as the newest. Hidden windows are
        // skipped, so a window that has closed no longer counts even if its object still exists.
        std::vector<TAccessionBibEditForm*> windows;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TAccessionBibEditForm*>(form); window && window->GetVisible())
                windows.insert(windows.begin(), window);
        return windows;
    }
    // The stored record opened as the archive user opens it from a result list.
    TAccessionBibEditForm* OpenStored(TConnection* connection, int64_t id)
    {
        // Counted before opening, so that a window already on screen is not mistaken for the new
        // one. The result is null when the record is not found or no further accession window
        // appears, which is why callers assert on it first.
        const size_t before = Windows().size();
        auto record = Found(connection, id);
        if (record) TEditorManager().OpenRecord(*record);
        const auto windows = Windows();
        return windows.size() > before ? windows.back() : nullptr;
    }
    server::TIsoRecord Stored(int64_t id)
    {
        const auto record = server::ParseIso(server_->Catalogue().GetRecord(id));
        // An unreadable record becomes an empty one; Subfields then returns no values and the
        // comparison fails with a readable message instead of dereferencing nothing.
        return record ? *record : server::TIsoRecord{};
    }
    // Collects the values of one subfield code from all fields with the tag, in record order, so
    // repeated fields and repeated subfields both add entries. An absent tag or code gives an
    // empty vector.
    static std::vector<std::string> Subfields(const server::TIsoRecord& record, const std::string& tag, char code)
    {
        std::vector<std::string> values;
        for (const server::TIsoField& field : record.Fields) {
            if (field.Tag != tag) continue;
            server::TIsoRecord one;
            one.Fields.push_back(field);
            // Steps from one delimiter (0x1F) to the next; the character after it is the code and
            // the value follows. In "00", delimiter, "aReel", delimiter, "bX", the first delimiter
            // is at 2, the value starts at 4 and the next delimiter is at 8, so the length is 8 -
            // 2 - 2 = 4: "Reel".
            for (size_t at = field.Data.find('\x1f'); at != std::string::npos; at = field.Data.find('\x1f', at + 1))
                if (at + 1 < field.Data.size() && field.Data[at + 1] == code) {
                    const size_t end = field.Data.find('\x1f', at + 1);
                    // The last subfield has no delimiter after it; npos as the length then takes
                    // the rest of the field.
                    values.push_back(field.Data.substr(at + 2, end == std::string::npos ? end : end - at - 2));
                }
        }
        return values;
    }
    static std::vector<std::string> Items(ui::TStrings& items) { return items.ToVector(); }
    static std::vector<std::string> SelectedFormats(TAccessionBibEditForm& form)
    {
        std::vector<std::string> selected;
        for (int i = 0; i < form.FormatList->GetItems().GetCount(); ++i)
            if (form.FormatList->GetSelected(i)) selected.push_back(form.FormatList->GetItems().Get(i));
        return selected;
    }
    // Adds to the selection, so two calls leave two formats selected. A failed ASSERT leaves just
    // this helper, and the calling test runs on.
    static void SelectFormat(TAccessionBibEditForm& form, const std::string& description)
    {
        const int index = form.FormatList->GetItems().IndexOf(description);
        ASSERT_GE(index, 0) << description;
        form.FormatList->SetSelected(index, true);
    }
    // Clicking the button appends an empty title and opens its editor. The editor is cancelled and
    // the text set on the last root node directly, so titles end up in the order of the calls.
    static void AddTitle(TAccessionBibEditForm& form, const std::string& text)
    {
        form.TitleAddButton->Click();
        ASSERT_TRUE(form.TitleTree->IsEditing());
        form.TitleTree->CancelEditNode();
        form.TitleTree->SetNodeText(form.TitleTree->GetRoot(form.TitleTree->GetRootNodeCount() - 1), 0, text);
    }
    // Reduces a date to its day, so that a time of day in either value cannot make a comparison
    // fail.
    static std::string Date(TDateTime value) { return FormatDateTime("yyyymmdd", value); }
};

TEST_F(AccessionBibLoopback, ANewWindowStartsWithTheFirstOfEverythingAndNoFormat)
{
    TConnection* maud = Archivist();
    TAccessionBibEditForm* form = TAccessionBibEditForm::ShowNew(maud);
    // rfind from position 0 is a starts-with test; the caption may go on after these words.
    EXPECT_EQ(form->GetCaption().rfind("Edit Accession Bib", 0), 0u) << form->GetCaption();
    EXPECT_EQ(form->GetConnection(), maud);
    EXPECT_EQ(form->PageControl->GetActivePageIndex(), 0);
    EXPECT_EQ(form->GetActiveControl(), form->DepositorList);
    // The archive's active vendors, in the locale's order; the inactive one is not offered.
    EXPECT_EQ(Items(form->DepositorList->GetItems()),
              (std::vector<std::string>{"Harbour Heritage Trust", "Kestrel Bay Film Society",
                                        "Northern Screen Collective"}));
    EXPECT_EQ(form->DepositorList->GetItemIndex(), 0);
    EXPECT_EQ(Date(form->AccessionDate->GetDate()), Date(Now()));
    for (ui::TComboBox* combo : {form->AccessionLoanDeposit, form->AccessionTo, form->AccessionProcessed,
                                 form->AccessionWithdrawn, form->NitrateCombo, form->ColourCombo,
                                 form->CopyRequiredCombo, form->CopyIssuedCombo})
        EXPECT_EQ(combo->GetItemIndex(), 0) << combo->GetName();
    EXPECT_EQ(form->AccessionLoanDeposit->GetText(), "?");
    EXPECT_EQ(form->NitrateCombo->GetText(), "Nitrate");
    // Tied to the ACCBIB.TXT copied in SetUp: adding or removing a format there changes this
    // count.
    EXPECT_EQ(form->FormatList->GetItems().GetCount(), 42);
    // Unlike the combo boxes, which start on entry 0, the format list must start with nothing
    // selected.
    EXPECT_EQ(form->FormatList->GetSelCount(), 0);
    EXPECT_TRUE(form->MaskedCheckBox->GetChecked());
    EXPECT_FALSE(form->IsDepositorFixed());
    EXPECT_EQ(form->TitleTree->GetRootNodeCount(), 0);
    EXPECT_EQ(form->GetHelpContext(), kAccessionBibHelpContext);
    EXPECT_EQ(form->NotesMemo->GetHelpContext(), kAccessionBibHelpContext);
    TVariant first;
    form->LinkedTitlesGrid->GetValue(0, 0, first);
    // A cell never written may come back as an empty variant or as an empty string; both count as
    // blank.
    EXPECT_TRUE(first.IsEmpty() || first.AsString().empty());
}

TEST_F(AccessionBibLoopback, ADepositorsAccessionIsSavedMaskedAndOpensAgainWithItsDepositorFixed)
{
    TConnection* maud = Archivist();
    TAccessionBibEditForm* form = TAccessionBibEditForm::ShowNew(maud);
    form->DepositorList->SetItemIndex(form->DepositorList->GetItems().IndexOf("Kestrel Bay Film Society"));
    form->AccessionDate->SetDate(EncodeDate(2023, 5, 17));
    form->ReelCountEdit->SetText("4");
    form->TitleCountEdit->SetText("2");
    form->TitleCountApprox->SetChecked(true);
    SelectFormat(*form, "16mm film");
    SelectFormat(*form, "VHS");
    form->ColourCombo->SetItemIndex(form->ColourCombo->GetItems().IndexOf("Black and white"));
    AddTitle(*form, "The pier at dusk");
    AddTitle(*form, "Swimming gala");
    ASSERT_TRUE(form->MaskedCheckBox->GetChecked());
    // Taken before the save, so that the size check below proves exactly one record was added.
    const server::TRecordIds before = server_->Catalogue().AllRecords();
    form->SaveButton->Click();

    const server::TRecordIds after = server_->Catalogue().AllRecords();
    ASSERT_EQ(after.size(), before.size() + 1) << ::testing::PrintToString(ShownMessages());
    // Relies on AllRecords listing the newest record last.
    const int64_t id = after.back();
    EXPECT_EQ(services_->Shown, std::vector<std::string>{std::to_string(id)});
    EXPECT_TRUE(Windows().empty());
    // The server keeps the depositor and masks the record.
    EXPECT_EQ(server::DepositorOf(server_->Catalogue(), id), 301);
    EXPECT_TRUE(server_->Catalogue().GetCopies(id).Masked);
    const server::TIsoRecord stored = Stored(id);
    // The first title goes to 245 $a and the second to $b, with " ;" between them and a full stop
    // at the end. The reopened window must strip that punctuation again, as GetTitleTexts checks
    // below.
    EXPECT_EQ(Subfields(stored, "245", 'a'), std::vector<std::string>{"The pier at dusk ;"});
    EXPECT_EQ(Subfields(stored, "245", 'b'), std::vector<std::string>{"Swimming gala."});
    // Two formats were selected, but just VHS is expected in this subfield. The 16mm film is kept
    // elsewhere in the record, since the reopened window selects both.
    EXPECT_EQ(Subfields(stored, "340", 'i'), std::vector<std::string>{"VHS"});
    EXPECT_EQ(Subfields(stored, "300", 'a'), std::vector<std::string>{"4 reel(s)."});
    // The ticked box adds "(approx.)" to the count. The reel count above, whose box was left
    // alone, has no such ending.
    EXPECT_EQ(Subfields(stored, "520", 'a'), std::vector<std::string>{"2 title(s) (approx.)"});
    EXPECT_EQ(Subfields(stored, "960", 'q'), std::vector<std::string>{"20230517"});
    EXPECT_EQ(Subfields(stored, "351", 'c'), std::vector<std::string>{"Accession level."});

    // Found again and opened through the editor manager.
    TAccessionBibEditForm* again = OpenStored(maud, id);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsDepositorFixed());
    EXPECT_EQ(again->DepositorIdEdit->GetText(), "301");
    EXPECT_EQ(again->DepositorList->GetText(), "Kestrel Bay Film Society");
    EXPECT_EQ(Date(again->AccessionDate->GetDate()), "20230517");
    EXPECT_EQ(again->GetTitleTexts(), (std::vector<std::string>{"The pier at dusk", "Swimming gala"}));
    EXPECT_EQ(SelectedFormats(*again), (std::vector<std::string>{"16mm film", "VHS"}));
    EXPECT_EQ(again->ColourCombo->GetText(), "Black and white");
    EXPECT_EQ(again->NitrateCombo->GetItemIndex(), 0);  // the first entry a new window chose
    EXPECT_EQ(again->ReelCountEdit->GetText(), "4");
    EXPECT_TRUE(again->TitleCountApprox->GetChecked());

    // Another depositor chosen, a changed date: the server keeps the
    // depositor, and the 960 stays.
    again->DepositorList->SetItemIndex(0);
    again->AccessionDate->SetDate(EncodeDate(2024, 1, 2));
    again->NotesMemo->SetText("Checked");
    again->SaveButton->Click();
    EXPECT_TRUE(Windows().empty()) << ::testing::PrintToString(ShownMessages());
    EXPECT_EQ(server::DepositorOf(server_->Catalogue(), id), 301);
    EXPECT_EQ(Subfields(Stored(id), "500", 'a'), std::vector<std::string>{"Checked."});
    // The date typed on the second save was 2 January 2024, yet the stored 960 must still hold the
    // date of the first save.
    EXPECT_EQ(Subfields(Stored(id), "960", 'q'), std::vector<std::string>{"20230517"});
}

TEST_F(AccessionBibLoopback, TheDemoDepositKeepsItsCopyNoteThroughASave)
{
    TConnection* maud = Archivist();
    TAccessionBibEditForm* form = OpenStored(maud, demo_.Deposit);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->IsDepositorFixed());
    EXPECT_EQ(form->DepositorList->GetText(), "Kestrel Bay Film Society");
    // The stored wording, lower case and note included, must show as it is; were it replaced by a
    // list entry such as "Yes", the save below would lose the note.
    EXPECT_EQ(form->CopyIssuedCombo->GetText(), "yes(note)");
    EXPECT_EQ(form->CopyRequiredCombo->GetText(), "Yes");
    EXPECT_EQ(form->GetTitleTexts(),
              (std::vector<std::string>{"Kestrel Bay regatta", "Kestrel Bay pier opening",
                                        "Kestrel Bay lifeboat day"}));
    EXPECT_EQ(SelectedFormats(*form), (std::vector<std::string>{"16mm film", "VHS"}));
    EXPECT_EQ(form->DateEdit->GetText(), "1952-1958");
    EXPECT_EQ(Date(form->AccessionDate->GetDate()), "20240309");
    EXPECT_EQ(form->AccessionLoanDeposit->GetText(), "Deposit");

    // One title goes; the copy note stays as it was.
    form->TitleTree->SetSelected(form->TitleTree->GetRoot(1), true);
    form->TitleDeleteButton->Click();
    EXPECT_EQ(form->GetTitleTexts(), (std::vector<std::string>{"Kestrel Bay regatta", "Kestrel Bay lifeboat day"}));
    form->SaveButton->Click();
    EXPECT_TRUE(Windows().empty()) << ::testing::PrintToString(ShownMessages());
    const server::TIsoRecord stored = Stored(demo_.Deposit);
    // Just the last value ends in a full stop; it belongs to the record's punctuation and not to
    // the note shown in the combo box.
    EXPECT_EQ(Subfields(stored, "533", 'n'),
              (std::vector<std::string>{"Copy required: Yes", "Copy issued: yes(note)."}));
    // With the middle title gone, the third moves up to be the sole entry in $b.
    EXPECT_EQ(Subfields(stored, "245", 'b'), std::vector<std::string>{"Kestrel Bay lifeboat day."});
    EXPECT_EQ(server::DepositorOf(server_->Catalogue(), demo_.Deposit), server::kDemoDepositor);
}

TEST_F(AccessionBibLoopback, ADepositorTheListLacksShowsItsIdAndNoOtherName)
{
    // 304 is an inactive vendor: the depositor list leaves it out.
    server::SetDepositor(server_->Catalogue(), demo_.Deposit, 304);
    TConnection* maud = Archivist();
    TAccessionBibEditForm* form = OpenStored(maud, demo_.Deposit);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->IsDepositorFixed());
    EXPECT_EQ(form->DepositorIdEdit->GetText(), "304");
    // -1 means no entry is selected. Falling back to entry 0 would show another vendor's name
    // beside the id 304.
    EXPECT_EQ(form->DepositorList->GetItemIndex(), -1);
    form->SaveButton->Click();
    EXPECT_TRUE(Windows().empty()) << ::testing::PrintToString(ShownMessages());
    // Saving with nothing selected in the list must not clear or replace the stored depositor.
    EXPECT_EQ(server::DepositorOf(server_->Catalogue(), demo_.Deposit), 304);
}

TEST_F(AccessionBibLoopback, RefusedSavesKeepTheWindowAndItsValues)
{
    TConnection* maud = Archivist();
    TAccessionBibEditForm* form = TAccessionBibEditForm::ShowNew(maud);
    form->ReelCountEdit->SetText("twelve");
    AddTitle(*form, "Kept");
    const size_t before = server_->Catalogue().AllRecords().size();
    // The answer is queued before the click, because the message box comes up while the click is
    // still being handled.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Exception EConvertError has been raised: 'twelve' is not a valid integer value");
    form->SaveButton->Click();
    EXPECT_EQ(server_->Catalogue().AllRecords().size(), before);
    // The count is refused before the window takes on a record, so the next save would again be
    // that of a new accession.
    EXPECT_EQ(form->GetRecord(), nullptr);
    EXPECT_EQ(Windows(), std::vector<TAccessionBibEditForm*>{form});
    EXPECT_EQ(form->GetTitleTexts(), std::vector<std::string>{"Kept"});
    EXPECT_TRUE(form->SaveButton->GetEnabled());
    // The refused window is still open; unless it is freed, the later check that Windows() holds
    // just the second one would fail.
    ui::TComponent::Free(form);

    // The server refuses: the record went while the window was open.
    TAccessionBibEditForm* stored = OpenStored(maud, demo_.Accession);
    ASSERT_NE(stored, nullptr);
    // This demo record names no depositor, so opening a stored record does not by itself fix one.
    EXPECT_FALSE(stored->IsDepositorFixed());
    // Deleted straight from the catalogue, behind the window's back, so the save reaches the
    // server with a record that no longer exists.
    server_->Catalogue().DeleteRecord(demo_.Accession);
    stored->NotesMemo->SetText("Typed before the save");
    stored->SaveButton->Click();
    EXPECT_EQ(Windows(), std::vector<TAccessionBibEditForm*>{stored});
    // The window keeps its record after the refusal, along with the typed notes, so nothing the
    // user entered is lost.
    EXPECT_NE(stored->GetRecord(), nullptr);
    EXPECT_EQ(stored->NotesMemo->GetText(), "Typed before the save");
    // Covers both refused saves: neither may go on to show a record as a successful one does.
    EXPECT_TRUE(services_->Shown.empty());
}

TEST_F(AccessionBibLoopback, TheLinkedTitlesListTheReelsAndTheirSearchesLeaveTheWindowEnabled)
{
    TConnection* maud = Archivist();
    TAccessionBibEditForm* form = OpenStored(maud, demo_.Accession);
    ASSERT_NE(form, nullptr);
    // The view's empty first row is gone: the reels start at row 0.
    TVariant label, value;
    // GetValue takes the column before the row: column 0 holds the label and column 1 the linked
    // title.
    form->LinkedTitlesGrid->GetValue(0, 0, label);
    form->LinkedTitlesGrid->GetValue(1, 0, value);
    EXPECT_EQ(label.AsString(), "Linked Titles:") << value.AsString();
    EXPECT_NE(value.AsString().find("Kestrel Bay regatta"), std::string::npos) << value.AsString();
    EXPECT_EQ(form->LinkedTitlesGrid->GetRowLimit(), 2);

    // A search cell's search runs with the window disabled, and a failing
    // one leaves it enabled again.
    ui::TForm* searching = form;
    auto finder = std::make_shared<TFailingHeadingFinder>(searching);
    SetAuthHeadingFinder(finder);
    // The link is built by hand and written into the grid, so the click below has an authority
    // search to start, which ends in the failing finder.
    auto link = std::make_shared<TOPACSearchLink>();
    link->SetTerm("Kestrel Bay");
    link->SetUseAttribute("1003");
    link->SetLinkType("AU");
    auto presentation = TViewPresentationFactory::CreatePresentation(form->LinkedTitlesGrid, 0);
    presentation->WriteValue("Person:");
    presentation->AsLinkPresentation()->WriteValueWithSearchLink("Kestrel Bay", link);
    // The exception has to pass through the click handler to the caller, so the window must be
    // enabled again on the way out and not just after a search that succeeds.
    EXPECT_THROW(form->LinkedTitlesGridCellClick(1, 1), std::runtime_error);
    // False proves two things, as the flag starts true: the finder was called, and the window was
    // disabled at that moment.
    EXPECT_FALSE(finder->EnabledDuringSearch);
    EXPECT_TRUE(form->GetEnabled());
}

TEST_F(AccessionBibLoopback, ANewReelAddsItsLinkToTheStoredAccession)
{
    TConnection* maud = Archivist();
    const std::string accession = std::to_string(demo_.Deposit);
    // Works on the stored accession by its id, given as text, without a window being open; true
    // means the link was written.
    ASSERT_TRUE(TAccessionBibRelationshipFieldBuilder::AddReelLink(accession, "4711", "Kestrel Bay regatta, reel 2",
                                                                   maud));
    const server::TIsoRecord stored = Stored(demo_.Deposit);
    // The reel's id is stored with a bracketed prefix, so "4711" becomes "(XrOmVD)4711".
    EXPECT_EQ(Subfields(stored, "787", 'w'), std::vector<std::string>{"(XrOmVD)4711"});
    EXPECT_EQ(Subfields(stored, "787", 'g'), std::vector<std::string>{"Reel"});
    EXPECT_EQ(Subfields(stored, "787", '7'), std::vector<std::string>{"nngm"});
    EXPECT_EQ(Subfields(stored, "787", 't'), std::vector<std::string>{"Kestrel Bay regatta, reel 2"});
    // Checked before the failing call below, which does leave messages; in the other order this
    // could not hold.
    EXPECT_TRUE(ShownMessages().empty());

    // An accession that is not there: the search's messages show.
    EXPECT_FALSE(TAccessionBibRelationshipFieldBuilder::AddReelLink("99999999", "4711", "Nowhere", maud));
    EXPECT_FALSE(ShownMessages().empty());
}

}  // namespace
}  // namespace halvex::kamsy_test
