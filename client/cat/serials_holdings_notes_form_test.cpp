// The serial holdings notes window, headless: what each memo shows, and the
// record freed with the window.

#include "client/cat/serials_holdings_notes_form.h"

#include <gtest/gtest.h>

#include "client/cat/serials_holdings_notes_test_support.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

class SerialsHoldingsNotesFormTest : public TUiTest {};

TEST_F(SerialsHoldingsNotesFormTest, EveryMemoShowsItsFields)
{
    auto* form = Create<TSerialsHoldingsNotesForm>(&Application());
    EXPECT_EQ(form->GetCaption(), "Holding:");
    EXPECT_EQ(form->GetMemos().size(), 19u);
    // A new form holds no record until ShowNotes is called.
    EXPECT_EQ(form->GetRecord(), nullptr);
    form->ShowNotes(test::SerialHoldingsWithNotes());
    using TLines = std::vector<std::string>;
    // The general notes come out with 900 first although the record has 901 before it. The vendor
    // ID shows both $a of the first 941 and nothing of the second, and the claiming and binding
    // memos show that 941 and 961 are kept out of them.
    const std::pair<TMemo*, TLines> expected[] = {
        {form->GeneralHoldingNotesMemo, {"\\a Gift of the Friends", "\\a Issues 1-3 missing"}},
        {form->RetentionNotesMemo, {"\\a Keep five years"}},
        {form->ReceivingHandlingNotesMemo, {}},
        {form->ClaimingNotesMemo, {"\\a Claim after 60 days"}},
        {form->BindingNotesMemo, {"\\a Bind yearly in blue"}},
        {form->VendorIDforBindingMemo, {"\\a BIND3"}},
        {form->VendorIDMemo, {"VEND7", "VEND8"}},
        {form->VendorTitleMemo, {"T-100"}},
        {form->PONumberMemo, {"PO-2026-17"}},
        {form->VendorNameMemo, {"Harrassowitz"}},
        {form->OrderDateMemo, {"20260105"}},
        {form->PaidThroughMemo, {"2026"}},
        {form->InvoiceNumberMemo, {"INV-42"}},
        {form->InvoiceDateMemo, {"20260201"}},
        {form->ShelvingLabelMemo, {" Vol. 12", " 2026"}},
    };
    for (const auto& [memo, lines] : expected) {
        // Names the memo in any failure, since the checks in the loop share the same lines.
        SCOPED_TRACE(memo->GetName());
        EXPECT_EQ(memo->GetLines().ToVector(), lines);
        EXPECT_TRUE(memo->GetReadOnly());
    }
    // A second record replaces every memo.
    auto plain = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    // The new record has only a 930, so a general note still showing afterwards would be left over
    // from the first record.
    plain->AppendTag("930", "  ", "\\a Check in on arrival");
    form->ShowNotes(std::move(plain));
    EXPECT_TRUE(form->GeneralHoldingNotesMemo->GetLines().ToVector().empty());
    EXPECT_EQ(form->CheckinNotesMemo->GetLines().ToVector(), TLines{"\\a Check in on arrival"});
    // This test never closes the window, so it has to free the form itself.
    TComponent::Free(form);
}

TEST_F(SerialsHoldingsNotesFormTest, ClosingFreesTheRecordAndTheWindow)
{
    auto* form = Create<TSerialsHoldingsNotesForm>(&Application());
    TPartialPtr<TMARCRec> record = test::SerialHoldingsWithNotes();
    // A weak pointer sees whether the record is alive without keeping it so. It must be taken
    // before the move below, which leaves the local pointer empty.
    std::weak_ptr<TPartiallyInterfacedObject> watch = record->weak_from_this();
    form->ShowNotes(std::move(record));
    form->Show();
    // The form is now the one holding the record, so the later expiry can be put down to closing.
    EXPECT_FALSE(watch.expired());
    Click(form->CloseBtn);
    // The close action asks for the form to be freed; pending events are run before the result is
    // checked.
    ProcessEvents();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(IsFormOpen(form));
}

}  // namespace
}  // namespace halvex
