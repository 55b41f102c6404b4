// What the batch item editor writes into an item, the barcode file it
// reads, the queue display's texts and the call-number mode.

#include <gtest/gtest.h>

#include <fstream>

#include "client/cat/items/batch_item_editor_fields.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/status_command.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// Each optional rule touches only its own positions: allow request sets the first, the loan rule
// sets the second and third. With "YYY", false and true the string becomes "NNY", and since 3 is
// below 5 one "N" is appended, giving "NNYN" of length 4 and not 5.
TEST(BatchItemFields, FlagStringOfTheCirculationRules)
{
    struct TCase {
        std::string Before;
        std::optional<bool> AllowRequest;
        std::optional<bool> UseLoanPeriod;
        std::string After;
    };
    // With the loan rule false, positions 2 and 3 both become "N", so "YNYNN" ends as "YNNNN". The
    // plain "YYY" row shows that the appended "N" depends on a rule being set, not on the length
    // alone.
    const TCase cases[] = {
        {"YYY", false, true, "NNYN"},        // 3 characters: set, then one "N" appended
        {"NYYNYY", true, false, "YNNNYY"},   // 6 characters keep their length
        {"NYNNN", std::nullopt, true, "NNYNN"},  // undetermined keeps the first
        {"", true, false, "YNNN"},
        // Rules left unchanged keep the copy's own positions.
        {"YNNNN", std::nullopt, std::nullopt, "YNNNN"},
        {"NNYNN", std::nullopt, std::nullopt, "NNYNN"},
        {"YYY", std::nullopt, std::nullopt, "YYY"},
        {"NYYNN", true, std::nullopt, "YYYNN"},
        {"YNYNN", std::nullopt, false, "YNNNN"},
    };
    for (const TCase& c : cases) EXPECT_EQ(BatchItemFlags(c.Before, c.AllowRequest, c.UseLoanPeriod), c.After) << c.Before;
}

// Pieces have one reader that reports through ok. A price goes through two separate checks, first
// its characters and then its value.
TEST(BatchItemFields, PiecesAndPriceTextsThatNoItemCanHoldAreRefused)
{
    struct TPieces {
        const char* Text;
        bool Ok;
        std::optional<int32_t> Count;
    };
    // An unset count has two meanings that only ok tells apart: "" and " 0 " leave the item's
    // pieces, while "-5" and "2a" are refused. "+5" is refused too, so a sign is not accepted even
    // before a number in range.
    const TPieces pieces[] = {
        {"", true, std::nullopt}, {" 0 ", true, std::nullopt}, {"4", true, 4}, {"9999", true, 9999},
        {"-5", false, std::nullopt}, {"+5", false, std::nullopt}, {"10000", false, std::nullopt},
        {"2a", false, std::nullopt}, {"abc", false, std::nullopt},
    };
    for (const TPieces& c : pieces) {
        // ok starts as the opposite of the expected value, so a reader that forgets to set it
        // fails here instead of passing by luck.
        bool ok = !c.Ok;
        EXPECT_EQ(ReadBatchPieces(c.Text, ok), c.Count) << c.Text;
        EXPECT_EQ(ok, c.Ok) << c.Text;
    }
    // The text check does not judge the sign: "($0.50)" passes here although it stands for a
    // negative amount, which the range check below turns down. A symbol without a digit, "$", does
    // not count as an amount.
    const std::pair<const char*, bool> prices[] = {
        {"", true}, {"$7.25", true}, {"7.25", true}, {"$1,234.50", true}, {"($0.50)", true},
        {"abc", false}, {"$", false}, {"7.25x", false}, {"kr 3,00", true},
    };
    for (const auto& [text, ok] : prices)
        EXPECT_EQ(IsBatchPriceText(text, std::string(text).find("kr") == 0 ? "kr" : "$"), ok) << text;
    // The amounts carry 4 decimals. 214748364700 is 21474836.47, or 2147483647 hundredths, the
    // largest 32-bit value; the next case is one hundredth more and no longer fits. -5000 is
    // -0.50.
    EXPECT_TRUE(IsBatchPriceInRange({0, 4}));
    EXPECT_TRUE(IsBatchPriceInRange({214748364700, 4}));
    EXPECT_FALSE(IsBatchPriceInRange({214748364800, 4}));
    EXPECT_FALSE(IsBatchPriceInRange({-5000, 4}));
}

// Every case starts from the same filled item, changes a few values and looks at the elements that
// should have moved or stayed. A new rule in ApplyBatchItemFields can be covered by adding a row.
TEST(BatchItemFields, ElementsWrittenAndLeftAlone)
{
    // Differs from the 45000 each item starts with, so a written date, a kept one and a removed
    // one (0) can be told apart.
    const TDateTime until = 46030;
    struct TCase {
        const char* Name;
        std::function<void(TBatchItemFieldValues&)> Set;
        std::function<void(const TItemRecord&)> Check;
    };
    const TCase cases[] = {
        {"nothing chosen leaves the elements", [](TBatchItemFieldValues&) {},
         [](const TItemRecord& item) {
             EXPECT_EQ(item.GetLocation(), 10001);
             EXPECT_EQ(item.ReadTag(14).AsInteger(), 777);
             EXPECT_EQ(item.GetShelvingLocationUntil(), 45000);
             EXPECT_EQ(item.GetCallNumber(), "OLD 1");
             EXPECT_EQ(item.GetStaffNote(), "kept");
         }},
        {"price 0 leaves the price", [](TBatchItemFieldValues& v) { v.Price = {0, 4}; },
         [](const TItemRecord& item) { EXPECT_EQ(item.ReadTag(14).AsInteger(), 777); }},
        // Hundredths, as the item window keeps them: 7.25 reads back as 7.25.
        {"price 7.25 writes 725 hundredths", [](TBatchItemFieldValues& v) { v.Price = {72500, 4}; },
         [](const TItemRecord& item) {
             // 72500 with 4 decimals is 7.25, stored in tag 14 as 725. The seeded 777 is stored in
             // the same unit.
             EXPECT_EQ(item.ReadTag(14).AsInteger(), 725);
             EXPECT_EQ(item.GetPrice().Rescaled(2).ToString(), "7.25");
         }},
        {"pieces", [](TBatchItemFieldValues& v) { v.Pieces = 3; },
         [](const TItemRecord& item) { EXPECT_EQ(item.GetPieceCount(), 3); }},
        {"until date when the locations differ",
         [&](TBatchItemFieldValues& v) {
             v.Location = 10000;
             v.ShelfLocation = 10001;
             // Both flags are needed for the date to be written. The next case sets only
             // UntilChecked, and the item keeps 45000.
             v.LocationsDiffer = v.UntilChecked = true;
             v.UntilDate = until;
         },
         [&](const TItemRecord& item) {
             EXPECT_EQ(item.GetLocation(), 10000);
             EXPECT_EQ(item.GetShelfLocation(), 10001);
             EXPECT_EQ(item.GetShelvingLocationUntil(), until);
         }},
        {"until date not written for equal locations",
         [&](TBatchItemFieldValues& v) {
             v.UntilChecked = true;
             v.UntilDate = until;
         },
         [](const TItemRecord& item) { EXPECT_EQ(item.GetShelvingLocationUntil(), 45000); }},
        {"removal wins over the until date",
         [&](TBatchItemFieldValues& v) {
             // All conditions for writing the date hold here, yet the result is 0: removal neither
             // lets the new date through nor keeps the old one.
             v.LocationsDiffer = v.UntilChecked = v.RemoveUntil = true;
             v.UntilDate = until;
         },
         [](const TItemRecord& item) { EXPECT_EQ(item.GetShelvingLocationUntil(), 0); }},
        {"copy must be an integer", [](TBatchItemFieldValues& v) { v.Copy = "2a"; },
         [](const TItemRecord& item) { EXPECT_EQ(item.GetCopyNumber(), 4); }},
        {"copy", [](TBatchItemFieldValues& v) { v.Copy = "7"; },
         [](const TItemRecord& item) { EXPECT_EQ(item.GetCopyNumber(), 7); }},
        {"call numbers in mode 1: the first only",
         [](TBatchItemFieldValues& v) {
             v.CallNumberMode = 1;
             v.CallNumber = "NEW 1";
             v.SecondCallNumber = "NEW 2";
         },
         [](const TItemRecord& item) {
             EXPECT_EQ(item.GetCallNumber(), "NEW 1");
             EXPECT_EQ(item.GetSecondCallNumber(), "OLD 2");
         }},
        {"call numbers in mode 0: none",
         [](TBatchItemFieldValues& v) {
             v.CallNumberMode = 0;
             v.CallNumber = "NEW 1";
         },
         [](const TItemRecord& item) { EXPECT_EQ(item.GetCallNumber(), "OLD 1"); }},
        {"notes: text, deletion, deletion ignored beside text",
         [](TBatchItemFieldValues& v) {
             // The index picks the note: 0 public, 1 staff, 2 check-out, 3 check-in. Index 2 gets
             // neither text nor deletion, so its seeded alert must survive.
             v.Notes[0] = "New public note";
             v.DeleteNotes[1] = true;
             v.Notes[3] = "Check the CD";
             v.DeleteNotes[3] = true;
         },
         [](const TItemRecord& item) {
             EXPECT_EQ(item.GetPublicNote(), "New public note");
             EXPECT_EQ(item.GetStaffNote(), "");
             EXPECT_EQ(item.GetCheckOutAlert(), "alert");
             EXPECT_EQ(item.GetCheckInAlert(), "Check the CD");
         }},
        {"units as free text", [](TBatchItemFieldValues& v) { v.Units = "Suppl."; },
         [](const TItemRecord& item) {
             // The item has no units of its own at this point, so the text goes to tag 26 and the
             // type becomes 2.
             EXPECT_EQ(item.GetUnitsType(), 2);
             EXPECT_EQ(item.ReadTag(26).AsString(), "Suppl.");
         }},
        {"loan period and mask",
         [](TBatchItemFieldValues& v) {
             v.UseLoanPeriod = true;
             v.LoanPeriod = 14;
             v.ApplyMask = v.Mask = true;
         },
         [](const TItemRecord& item) {
             EXPECT_EQ(item.GetLoanPeriod(), 14);
             // The item starts with "YYNNN". Allow request is unset, so the first "Y" stays, and
             // the loan rule turns the next two into "NY".
             EXPECT_EQ(item.GetFlags().substr(0, 3), "YNY");
             EXPECT_TRUE(item.IsMasked());
         }},
    };
    for (const TCase& c : cases) {
        // A new record for each case keeps one case's writes out of the next. Both locations start
        // at 10001.
        TItemRecord item;
        item.SetLocation(10001);
        item.SetShelfLocation(10001);
        item.WriteTag(14, ElementValue(777));
        item.SetShelvingLocationUntil(45000);
        item.SetCopyNumber(4);
        item.SetCallNumber("OLD 1");
        item.SetSecondCallNumber("OLD 2");
        item.SetStaffNote("kept");
        item.SetCheckOutAlert("alert");
        item.SetFlags("YYNNN");
        TBatchItemFieldValues values;
        c.Set(values);
        ApplyBatchItemFields(values, item);
        SCOPED_TRACE(c.Name);
        c.Check(item);
    }
}

// Guards copies whose loan rules differ from the form's: a run that only sets a price must not
// turn a non-circulating copy into one that can be lent.
TEST(BatchItemFields, APriceAloneLeavesTheCirculationRules)
{
    TItemRecord item;
    item.SetFlags("NNYNN");
    item.SetLoanPeriod(0);  // its own loan period: non-circulating
    TBatchItemFieldValues values;
    values.Price = TDecimalAmount{125000, 4};
    // UseLoanPeriod stays unset, so this number must be ignored; writing it would replace the
    // item's 0 with 21.
    values.LoanPeriod = 21;  // typed, but no loan rule chosen
    ApplyBatchItemFields(values, item);
    EXPECT_EQ(item.GetFlags(), "NNYNN");
    EXPECT_EQ(item.GetLoanPeriod(), 0);
    EXPECT_EQ(item.GetPrice().Rescaled(2).ToString(), "12.50");
}

// Unlike the free text case above, an item whose units type is already 1 ignores the Units value:
// both the type and tag 26 keep what they had.
TEST(BatchItemFields, UnitsOfEnumeratedItemsStay)
{
    TItemRecord item;
    item.SetUnitsType(1);
    item.SetUnits("v. 2");
    TBatchItemFieldValues values;
    values.Units = "v. 3";
    ApplyBatchItemFields(values, item);
    EXPECT_EQ(item.GetUnitsType(), 1);
    EXPECT_EQ(item.ReadTag(26).AsString(), "v. 2");
}

TEST(BatchItemFields, BarcodeFileLinesAreTrimmed)
{
    testing_support::TTemporaryUserFolders folders("batch-mie");
    ASSERT_TRUE(folders.Made());
    const std::string path = folders.MakeDataFolder("ids") + "/items.mie";
    // Binary mode keeps the "\r\n" pairs exactly as written on every platform. The stream is a
    // temporary, closed at the end of this statement, so the file is complete before it is read.
    // The last barcode has no line end and must still be returned.
    std::ofstream(path, std::ios::binary) << "39001\r\n  39002 \r\n\r\n\t\r\n39003";
    EXPECT_EQ(ReadBatchBarcodeFile(path), (std::vector<std::string>{"39001", "39002", "39003"}));
    EXPECT_THROW(ReadBatchBarcodeFile(path + ".missing"), EFileError);
}

// The texts depend on the names passed in, not only on the command, so the codes below matter only
// where a name is empty.
TEST(BatchItemFields, QueueEntryTexts)
{
    auto names = ConnectionStatusNames(nullptr);
    const TAddStatusCommand add(5701, 10000, names);
    const TDeleteStatusCommand latest(5702, nullptr, true);
    const TDeleteStatusCommand any(5702, nullptr, false);
    const TModifyStatusCommand modify(5701, nullptr, true, 20000);
    const TModifyStatusCommand modifyAny(5701, nullptr, false, 10001);
    EXPECT_EQ(BatchQueueEntryText(add, "Missing", "Main Library"),
              "ADD\rNEW STATUS: Missing\rNEW LOCATION: Main Library");
    EXPECT_EQ(BatchQueueEntryText(latest, "Damaged", ""), "DELETE\rEXISTING STATUS: Damaged\rDELETE ONLY IF LATEST");
    EXPECT_EQ(BatchQueueEntryText(any, "Damaged", ""), "DELETE\rEXISTING STATUS: Damaged\rDELETE ANY OCCURRENCE");
    // With an empty location name the command's own code, 20000, is shown instead.
    EXPECT_EQ(BatchQueueEntryText(modify, "Missing", ""),
              "MODIFY\rEXISTING STATUS: Missing\rNEW LOCATION: 20000\rMODIFY ONLY IF LATEST");
    EXPECT_EQ(BatchQueueEntryText(modifyAny, "Missing", "Branch Library"),
              "MODIFY\rEXISTING STATUS: Missing\rNEW LOCATION: Branch Library\rMODIFY ANY OCCURRENCE");
}

}  // namespace
}  // namespace halvex
