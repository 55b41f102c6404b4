// Access-control challenges and answers, sort messages, result-set names.

#include <gtest/gtest.h>

#include <string>

#include "client/protocol/access_control.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/protocol_test_util.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/result_set_manager.h"
#include "client/protocol/sort_messages.h"

namespace halvex {
namespace {

TBERValue DiagnosticExternal(int condition)
{
    TBERValue format = TBERValue::Sequence(3);
    format[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    format[1] = TBERValue::Integer(condition);
    TBERValue entry = TBERValue::Sequence(2);
    entry[0] = TBERValue::Choice(1, format);
    return TBERValue::ExternalValue("1.2.840.10003.4.2", TBERValue::SequenceOf({entry}));
}

TBERValue PromptItem(TBERValue promptId, TBERValue diagnostic = TBERValue())
{
    TBERValue item = TBERValue::Sequence(9);
    item[0] = std::move(promptId);
    item[8] = std::move(diagnostic);
    return item;
}

TBERValue Enumerated(int type, const char* suggested = nullptr)
{
    TBERValue prompt = TBERValue::Sequence(2);
    prompt[0] = TBERValue::Integer(type);
    if (suggested) prompt[1] = TBERValue::Text(suggested, TTagKind::TTbString);
    return TBERValue::Choice(1, prompt);
}

// An access-control request through the codec, with the challenge's external.
TBERValue ChallengeWith(TBERValue external)
{
    TBERValue wrapper = TBERValue::Sequence(1);
    wrapper[0] = std::move(external);
    TBERValue request = TBERValue::Sequence(3);
    request[1] = TBERValue::Choice(0, std::move(wrapper));
    return DecodePDU(EncodePDU(TBERValue::Choice(28, std::move(request))));
}

TBERValue Prompt1Challenge()
{
    return ChallengeWith(TBERValue::ExternalValue(
        "1.2.840.10003.8.1",
        TBERValue::Choice(1, TBERValue::SequenceOf({
                                 PromptItem(TBERValue::Choice(2, TBERValue::Text("Library card", TTagKind::TTbString))),
                                 PromptItem(Enumerated(2, "PIN"), DiagnosticExternal(1010)),
                                 PromptItem(Enumerated(3)),
                             }))));
}

TEST(AccessControlRequest, ReadsPrompt1)
{
    auto pdu = TXarPDU::CreateFromData(nullptr, Prompt1Challenge());
    auto& request = dynamic_cast<TXarAccessControlRequest&>(*pdu);
    ASSERT_EQ(request.GetPromptCount(), 3);
    struct TCase {
        int Index;
        int Type;
        const char* Text;
    };
    const TCase cases[] = {{0, 1, "Library card"}, {1, 2, "PIN"}, {2, 3, ""}, {3, 1, ""}, {-1, 1, ""}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Index);
        EXPECT_EQ(request.GetPromptType(c.Index), c.Type);
        EXPECT_EQ(request.GetPromptText(c.Index), c.Text);
    }
    EXPECT_FALSE(request.IsDuplicateBarcodeFormat());
    EXPECT_FALSE(request.IsQuestionFormat());
}

TEST(AccessControlRequest, PromptDiagnosticsAreNewObjectsOwnedByTheRequest)
{
    TXarAccessControlRequest request(nullptr, Prompt1Challenge());
    TXarDiagRec* first = request.GetPromptDiagnostic(1);
    TXarDiagRec* second = request.GetPromptDiagnostic(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetCondition(), 1010);
    EXPECT_EQ(second->GetCondition(), 1010);
    EXPECT_EQ(request.GetPromptDiagnostic(0), nullptr);
    EXPECT_EQ(request.GetPromptDiagnostic(7), nullptr);
}

TEST(AccessControlRequest, PrivateFormats)
{
    const std::string barcode = "1.2.840.10003.8.1000.24.2";
    const std::string question = "1.2.840.10003.8.1000.24.3";
    TXarAccessControlRequest barcodes(nullptr, ChallengeWith(TBERValue::ExternalValue(barcode, TBERValue::SequenceOf())));
    TXarAccessControlRequest questions(nullptr, ChallengeWith(TBERValue::ExternalValue(question, TBERValue::SequenceOf())));
    EXPECT_TRUE(barcodes.IsDuplicateBarcodeFormat());
    EXPECT_FALSE(barcodes.IsQuestionFormat());
    EXPECT_TRUE(questions.IsQuestionFormat());
    EXPECT_EQ(barcodes.GetPromptCount(), 0);
    // No class has joined for the format: no record.
    EXPECT_EQ(barcodes.GetDuplicateBarcodeRecord(), nullptr);

    class TQuestionRecord : public TXarGeneralRecord {
    public:
        using TXarGeneralRecord::TXarGeneralRecord;
    };
    RegisterRecordClass(question, [](const std::string& syntax, TBERValue data) -> TPartialPtr<TXarGeneralRecord> {
        return MakePartial<TQuestionRecord>(syntax, std::move(data));
    });
    auto record = questions.GetQuestionRecord();
    EXPECT_NE(dynamic_cast<TQuestionRecord*>(record.get()), nullptr);
    EXPECT_EQ(questions.GetDuplicateBarcodeRecord(), nullptr);
    EXPECT_NE(questions.GetQuestionRecord(), nullptr);  // the request keeps its challenge
    RegisterRecordClass(question, nullptr);
}

TEST(AccessControlResponse, AnswersInOrder)
{
    TXarAccessControlResponse response(nullptr);
    response.AddPromptResponse(1, "alice");
    response.AddPromptResponse(2, "secret");
    TBERValue sent = DecodePDU(response.Encode()).GetAlternative();
    ASSERT_EQ(sent[1].GetChoice(), 0);
    const TBERValue& external = sent[1].GetAlternative()[0];
    EXPECT_EQ(external.GetDirectReference(), "1.2.840.10003.8.1");
    ASSERT_EQ(external.GetContent().GetChoice(), 2);
    const TBERValue& answers = external.GetContent().GetAlternative();
    ASSERT_EQ(answers.GetCount(), 2u);
    const char* texts[] = {"alice", "secret"};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(answers[i][0].GetChoice(), 1);
        EXPECT_EQ(answers[i][0].GetAlternative()[0].GetInt(), static_cast<int64_t>(i + 1));
        EXPECT_FALSE(answers[i][0].GetAlternative()[1].IsPresent());
        EXPECT_EQ(answers[i][1].GetAlternative().GetText(), texts[i]);
    }
    EXPECT_FALSE(sent[2].IsPresent());
}

TEST(AccessControlResponse, CancelledChallengeSendsCondition101)
{
    TXarSimpleAccessControlResponse simple(nullptr);
    simple.SetSimpleForm("yes");
    simple.SetDiagnostic(101, "");
    TBERValue sent = DecodePDU(simple.Encode()).GetAlternative();
    EXPECT_EQ(sent[1].GetChoice(), 38);
    EXPECT_EQ(sent[1].GetAlternative().GetText(), "yes");
    auto diag = TXarDiagRec::CreateFromRecord(sent[2]);
    EXPECT_EQ(diag->GetDiagnosticSetId(), "1.2.840.10003.4.1");
    EXPECT_EQ(diag->GetCondition(), 101);
    EXPECT_FALSE(sent[2].GetAlternative()[2].IsPresent());

    TXarAccessControlResponse prompt(nullptr);
    prompt.SetDiagnostic(1011, "staff");
    EXPECT_EQ(TXarDiagRec::CreateFromRecord(DecodePDU(prompt.Encode()).GetAlternative()[2])->GetAddInfo(), "staff");
}

TEST(SortRequest, DescendingKeyOnUseAttribute)
{
    TXarSortRequest sort(nullptr);
    sort.SetReferenceId("r1");
    sort.AddInputResultSet("A");
    sort.AddInputResultSet("B");
    sort.SetSortedResultSetName("C");
    sort.AddSortKey("1.2.840.10003.3.1", 4, false);
    TBERValue sent = DecodePDU(sort.Encode()).GetAlternative();
    EXPECT_EQ(sent[0].GetText(), "r1");
    ASSERT_EQ(sent[1].GetCount(), 2u);
    EXPECT_EQ(sent[1][1].GetText(), "B");
    EXPECT_EQ(sent[2].GetText(), "C");
    ASSERT_EQ(sent[3].GetCount(), 1u);
    const TBERValue& key = sent[3][0];
    EXPECT_EQ(key[1].GetInt(), 1);  // descending
    EXPECT_EQ(key[2].GetInt(), 1);  // case-insensitive
    EXPECT_FALSE(key[3].IsPresent());
    const TBERValue& attributes = key[0].GetAlternative().GetAlternative();
    EXPECT_EQ(attributes[0].GetText(), "1.2.840.10003.3.1");
    ASSERT_EQ(attributes[1].GetCount(), 1u);
    EXPECT_EQ(attributes[1][0][1].GetInt(), 1);
    EXPECT_EQ(attributes[1][0][2].GetAlternative().GetInt(), 4);

    sort.SetReferenceId("");
    EXPECT_FALSE(DecodePDU(sort.Encode()).GetAlternative()[0].IsPresent());
}

TEST(SortRequest, NewSequenceIsFilledByTheCaller)
{
    TXarSortRequest sort(nullptr);
    sort.AddInputResultSet("default");
    TBERValue& element = sort.AddNewSortSequence(true);
    element = TBERValue::Choice(1, TBERValue::Choice(0, TBERValue::Text("title", TTagKind::TTbString)));
    TBERValue sent = DecodePDU(sort.Encode()).GetAlternative();
    EXPECT_EQ(sent[3][0][1].GetInt(), 0);
    EXPECT_EQ(sent[3][0][0].GetAlternative().GetAlternative().GetText(), "title");
}

TEST(SortResponse, StatusesAndDiagnostics)
{
    TBERValue response = TBERValue::Sequence(5);
    response[1] = TBERValue::Integer(2);
    TXarSortResponse bare(nullptr, DecodePDU(EncodePDU(TBERValue::Choice(44, response))));
    EXPECT_EQ(bare.GetSortStatus(), 2);
    EXPECT_EQ(bare.GetResultSetStatus(), 4);
    EXPECT_EQ(bare.GetDiagnosticCount(), 0);
    EXPECT_THROW(bare.GetDiagnostic(0), ERangeError);

    TBERValue format = TBERValue::Sequence(3);
    format[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    format[1] = TBERValue::Integer(207);
    response[2] = TBERValue::Integer(3);
    response[3] = TBERValue::SequenceOf({TBERValue::Choice(-16, format)});
    TXarSortResponse full(nullptr, DecodePDU(EncodePDU(TBERValue::Choice(44, response))));
    EXPECT_EQ(full.GetResultSetStatus(), 3);
    ASSERT_EQ(full.GetDiagnosticCount(), 1);
    EXPECT_EQ(full.GetDiagnostic(0)->GetCondition(), 207);
    EXPECT_THROW(TXarSortResponse(nullptr, TBERValue()), EXarInvalidData);
}

TEST(ResultSetManager, UniqueNamesIgnoreCase)
{
    TResultSetManager* manager = TResultSetManager::Create();
    EXPECT_EQ(manager->GetUniqueName("DEFAULT"), "DEFAULT");
    manager->AddName("default");
    EXPECT_TRUE(manager->IsInUse("Default"));
    EXPECT_EQ(manager->GetUniqueName("DEFAULT"), "DEFAULT1");
    manager->AddName("Default1");
    EXPECT_EQ(manager->GetUniqueName("default"), "default2");
    EXPECT_EQ(manager->GetCount(), 2);  // GetUniqueName records nothing
    manager->AddName("DEFAULT");
    manager->RemoveName("default");
    EXPECT_TRUE(manager->IsInUse("DEFAULT"));  // the second occurrence stays
    manager->RemoveName("DEFAULT");
    manager->RemoveName("DEFAULT1");
    manager->RemoveName("never added");
    EXPECT_EQ(manager->GetCount(), 0);
    manager->Release();  // frees at once: LeakSanitizer would see it otherwise
}

TEST(ResultSetManager, OutlivesItsConnectionUntilTheLastNameGoes)
{
    TResultSetManager* manager = TResultSetManager::Create();
    manager->AddName("A");
    manager->AddName("B");
    manager->Release();
    EXPECT_TRUE(manager->GetReleasePending());
    manager->RemoveName("A");
    EXPECT_EQ(manager->GetCount(), 1);
    manager->RemoveName("B");  // frees the manager
}

}  // namespace
}  // namespace halvex
