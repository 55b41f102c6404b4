// The common acquisitions routines: judging a search reply, the template
// variants of the data folders, the local MARC fields and the note chain.

#include "client/acqz/shared/acq_common_routines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <optional>

#include "client/acqz/shared/acq_test_support.h"

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_pdu.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/settings_test_support.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
namespace bt = ber_tables;
using Lines = std::vector<std::string>;

class AcqSearchResponseTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The texts are set up after the base fixture and dropped before it goes down, so they
        // exist just while the UI test environment does.
        texts_.emplace();
    }
    void TearDown() override
    {
        texts_.reset();
        TUiTest::TearDown();
    }

private:
    // Optional, so that SetUp and TearDown decide its lifetime instead of the fixture's
    // constructor and destructor.
    std::optional<acq_test::TMessageTexts> texts_;
};

// A search reply as it arrives: status, count, present status (-1 absent)
// and a diagnostic with its condition (0 none).
TXarSearchResponse Reply(bool succeeded, int count, int presentStatus, int diagnostic)
{
    TBERValue response = TBERValue::Sequence(bt::SearchResponse);
    response[1] = TBERValue::Integer(count);
    // Elements 2 and 3 depend on whether there are hits and not on how many: a count of 2 gives 1
    // and 2 just as a count of 1 does, and a count of 0 gives 0 and 0.
    response[2] = TBERValue::Integer(count > 0 ? 1 : 0);
    response[3] = TBERValue::Integer(count > 0 ? 2 : 0);
    response[4] = TBERValue::Integer(succeeded ? 1 : 0);
    // A negative value leaves the element out altogether, which is different from sending 0.
    if (presentStatus >= 0) response[6] = TBERValue::Integer(presentStatus);
    if (diagnostic != 0) {
        TBERValue diag = TBERValue::Sequence(bt::DefaultDiagFormat);
        diag[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbOID);
        diag[1] = TBERValue::Integer(diagnostic);
        diag[2] = TBERValue::Text("DEFAULT-VENDOR", TTagKind::TTbPChar);
        response[7] = TBERValue::Choice(130, std::move(diag));
    }
    // Encoding and decoding again makes the reply pass through the wire form, so the response
    // object is built from a decoded message and not from the values set above.
    return TXarSearchResponse(nullptr, DecodePDU(EncodePDU(TBERValue::Choice(23, std::move(response)))));
}

TEST_F(AcqSearchResponseTest, JudgesTheReply)
{
    struct Case {
        const char* name;
        bool succeeded;
        int count;
        int presentStatus;
        bool result;
        const char* box;  // nullptr: none
        // Not read in the rows whose box is nullptr; mtCustom merely fills the place there.
        TMsgDlgType type;
    };
    // The rows for none and two hits carry a good status, so their boxes come from the count. The
    // last row has a count of 0 as well, yet expects the failure text, which shows that the search
    // status is judged first.
    const Case cases[] = {
        {"no hits", true, 0, 0, false, "No records were found.", TMsgDlgType::mtInformation},
        {"two hits", true, 2, 0, false, "Too many records were found.", TMsgDlgType::mtError},
        {"status absent", true, 1, -1, false, "The search has failed.", TMsgDlgType::mtError},
        {"partial", true, 1, 1, true, "Only partial results are available.", TMsgDlgType::mtWarning},
        {"status 2", true, 1, 2, true, nullptr, TMsgDlgType::mtCustom},
        {"status 0", true, 1, 0, true, nullptr, TMsgDlgType::mtCustom},
        {"status 5", true, 1, 5, false, "The search has failed.", TMsgDlgType::mtError},
        {"failed bare", false, 0, -1, false, "The search has failed.", TMsgDlgType::mtError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The responder's list grows over the whole loop, so each case is measured by the
        // difference.
        const size_t before = Responder().Messages().size();
        // The answer is registered before the call because the box comes up inside it.
        if (c.box) Responder().ExpectMessage(mrOk, c.type, c.box);
        EXPECT_EQ(CheckAcqSearchResponse(Reply(c.succeeded, c.count, c.presentStatus, 0)), c.result);
        EXPECT_EQ(Responder().Messages().size() - before, c.box ? 1u : 0u);
    }
}

TEST_F(AcqSearchResponseTest, AFailureWithDiagnosticsListsThem)
{
    // The non-zero condition puts one diagnostic into the reply, so the failure takes the branch
    // with the message window; the next check makes sure that no box appears as well.
    EXPECT_FALSE(CheckAcqSearchResponse(Reply(false, 0, -1, 109)));
    EXPECT_TRUE(Responder().Messages().empty());
    TMsgDispForm* shown = nullptr;
    // CheckAcqSearchResponse returns no pointer to its window, so the test looks for it among the
    // open forms.
    for (TForm* form : Screen().GetForms())
        if (auto* messages = dynamic_cast<TMsgDispForm*>(form)) shown = messages;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->GetVisible());
    ASSERT_EQ(shown->GetMessageCount(), 1);
    EXPECT_NE(shown->GetMessages()[0].find("DEFAULT-VENDOR"), std::string::npos) << shown->GetMessages()[0];
    // The window was not shown modally and outlives the call, so the test frees it.
    TComponent::Free(shown);
}

// --- templates in the data folders ------------------------------------------

class FindFilesLikeTest : public testing_support::SettingsTest {
protected:
    void File(const std::string& name)
    {
        const std::string folder = dir_ + "/data/halvex";
        // Does nothing when the folder exists, so File can be called repeatedly in one test. The
        // content written is of no account, since FindFilesLike goes by names.
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/" + name) << "template";
    }
};

TEST_F(FindFilesLikeTest, TheNameFirstThenItsVariantsAsOnDisk)
{
    // The shipped English and Swedish vouchers, before the user has any.
    Lines shipped = FindFilesLike("printvoucher.utf", ".utf");
    // Sorted here so that the check does not depend on the order of the data folders.
    std::sort(shipped.begin(), shipped.end());
    EXPECT_EQ(shipped, (Lines{"ENGprintvoucher.utf", "SWEprintvoucher.utf"}));
    EXPECT_TRUE(FindFilesLike("printnotice.utf", ".utf").empty());
    // Has the same name as a shipped template, so it must come out once, at the user's place in
    // the list.
    File("ENGprintvoucher.utf");
    File("fraPrintVoucher.UTF");
    // This and the next file must stay out: the first lacks the ending ".utf", and
    // "printorder.utf" does not contain the name asked for.
    File("printvoucher.txt");
    File("printorder.utf");
    // Only the variants, as they are named on disk, the user's before the shipped.
    EXPECT_EQ(FindFilesLike("printvoucher.utf", ".utf"),
              (Lines{"ENGprintvoucher.utf", "fraPrintVoucher.UTF", "SWEprintvoucher.utf"}));
    // The name itself first and once, also when the disk spells it otherwise.
    File("PrintVoucher.utf");
    // On disk the file is "PrintVoucher.utf", but the list shows the spelling passed in. In lower
    // case the two are equal, so the scan does not add the disk's spelling as a variant.
    EXPECT_EQ(FindFilesLike("printvoucher.utf", ".utf"),
              (Lines{"printvoucher.utf", "ENGprintvoucher.utf", "fraPrintVoucher.UTF", "SWEprintvoucher.utf"}));
}

// --- MARC fields ---------------------------------------------------------------

std::string Field(const std::string& indicators, const std::string& subfields)
{
    std::string data = indicators;
    // A '$' in the test data stands for the real subfield mark, which keeps the field texts below
    // readable.
    for (char c : subfields) data += c == '$' ? kSubfieldMark : c;
    return data;
}

TEST(AcqMARCFields, LocalFieldValueSkipsEmptyMatches)
{
    TMARCRec record(kMARC21RecordSyntax);
    // Looking for "1" passes 950 (indicator 2), 951 (its subfield a is empty) and the first 955
    // (blank indicator), and stops at the second 955 with its first subfield a, "found". Field 956
    // matches too but comes later.
    record.InsertTagFromFieldData("950", Field(" 2", "$aother"));
    record.InsertTagFromFieldData("951", Field(" 1", "$a$bkept"));
    record.InsertTagFromFieldData("955", Field("  ", "$askipped"));
    record.InsertTagFromFieldData("955", Field(" 1", "$afound$atoo"));
    record.InsertTagFromFieldData("956", Field(" 1", "$alater"));
    EXPECT_EQ(GetLocalFieldValue(record, "1"), "found");
    EXPECT_EQ(GetLocalFieldValue(record, "2"), "other");
    EXPECT_EQ(GetLocalFieldValue(record, "3"), "");
    EXPECT_EQ(GetTagSubfield(record.FindTag(951, 0), 'b'), "kept");
    EXPECT_EQ(GetTagSubfield(record.FindTag(951, 0), 'c'), "");
    EXPECT_EQ(GetTagSubfield(nullptr, 'a'), "");
}

// --- note chains ---------------------------------------------------------------

class TNotes : public IAcqAttachedNotes, public IAcqNoteList {
public:
    explicit TNotes(std::optional<Lines> header) : header_(std::move(header)) {}
    // One object plays both roles: std::nullopt means no header list at all, while empty Lines
    // give a list with a count of 0. The other two methods use header_ unchecked and rely on being
    // reached through this pointer.
    const IAcqNoteList* GetHeaderNotes() const override { return header_ ? this : nullptr; }
    int GetCount() const override { return static_cast<int>(header_->size()); }
    TBERValue BuildWireNote(int index, bool flag) const override
    {
        // The plus sign makes the flag visible in the node's text, so the test can see that
        // BuildNoteLines passes it on.
        return TBERValue::Text((*header_)[static_cast<size_t>(index)] + (flag ? "+" : ""));
    }

private:
    std::optional<Lines> header_;
};

TEST(AcqNoteChain, HeaderNotesInOrderOrNoChain)
{
    std::unique_ptr<TAcqNoteChain> chain;
    const TNotes notes(Lines{"first", "second"});
    BuildNoteLines(chain, &notes, true);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->Notes.size(), 2u);
    EXPECT_EQ(chain->Notes[0].GetText(), "first+");
    EXPECT_EQ(chain->Notes[1].GetText(), "second+");
    EXPECT_TRUE(chain->Second.empty());
    // No notes, no header list, an empty one: no chain, the old one freed.
    const TNotes none(std::nullopt);
    const TNotes empty(Lines{});
    for (const IAcqAttachedNotes* given : std::initializer_list<const IAcqAttachedNotes*>{nullptr, &none, &empty}) {
        // The chain is filled anew in each round; otherwise the nullptr check would hold from the
        // round before and prove nothing about freeing.
        BuildNoteLines(chain, &notes, false);
        BuildNoteLines(chain, given, false);
        EXPECT_EQ(chain, nullptr);
    }
    // The chain is already empty here, so this covers freeing it a second time.
    FreeNoteLines(chain);
    EXPECT_EQ(chain, nullptr);
}

}  // namespace
}  // namespace halvex
