// The pattern field manager on a holdings record: the link number of a new
// pattern and of an 853 without one, Apply twice and Cancel, the kept $8,
// $3 and $z in their places, and the other 853 left alone whatever order
// the record keeps its patterns in.
#include "client/acqz/serials/pattern_tag_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/acqz/serials/pattern_editor_form.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrOk;

class PatternTagManagerTest : public ui::testing::TUiTest {
protected:
    // A holdings record with an 853 per $8 given ("" for none).
    static TPartialPtr<TMARCRec> Holdings(std::initializer_list<const char*> links)
    {
        auto record = MakePartial<TMARCRec>();
        record->SetLeader("00000ny  a2200000   4500");
        // "eng" stands at positions 22 to 24, where RecordLanguage reads it.
        record->InsertTagFromFieldData("008", "1001010u    8   4001aueng0000000");
        for (const char* link : links)
            record->AppendTagObject(TMARCTagFactoryField(*record, link));
        return record;
    }
    static std::unique_ptr<TMARCTag> TMARCTagFactoryField(TMARCRec& record, const std::string& link)
    {
        // With link "2" the field has indicators 20, then $8 2, $a v., $i (year) and $w a. The "8"
        // is a literal of its own, as the hex escape before it would otherwise take it in.
        const std::string data = (link.empty() ? std::string() : "\x1f" "8" + link) + "\x1f" "av.\x1f" "i(year)\x1f" "wa";
        return TMARCTagFactory::CreateTagFromText(&record, 853, "20" + data);
    }
    static std::vector<std::string> Patterns(const TMARCRec& record)
    {
        std::vector<std::string> texts;
        for (int i = 0; const TMARCTag* field = record.FindTag(853, i); ++i)
            texts.push_back(PatternFieldText(*field));
        return texts;
    }
    // The editor as the cataloguer leaves it: a caption, then Apply `applies`
    // times, then the answer.
    void Edit(TSerialsPatternTagManager& manager, const std::string& caption, int applies, ui::TModalResult answer,
              const std::function<void()>& afterApply = nullptr)
    {
        // The handler runs inside EditPattern below, so its references to the parameters still
        // hold. Repeated Applies write the same pattern again, which shows whether a repeat adds a
        // field.
        Responder().ExpectForm(
            "TPatternEditorForm",
            [&](ui::TForm& form) {
                auto& editor = dynamic_cast<TPatternEditorForm&>(form);
                editor.EnumGroups[0].RadioButton->SetChecked(true);
                editor.EnumGroups[0].CaptionEdit->SetText(caption);
                for (int i = 0; i < applies; ++i) {
                    editor.ApplyButtonClick();
                    // Looks at the record between Applies, with the editor still open and nothing
                    // restored yet.
                    if (afterApply) afterApply();
                }
            },
            answer);
        manager.EditPattern(nullptr);
    }
};

TEST_F(PatternTagManagerTest, NewPatternTakesTheNextLinkAndCancelTakesItAway)
{
    TPartialPtr<TMARCRec> record = Holdings({"1", "2"});
    TSerialsPatternTagManager manager(*record, &ui::Application(), nullptr);
    EXPECT_TRUE(manager.IsNew());
    // Two 853s stand at 0 and 1, so the new one is counted as index 2.
    EXPECT_EQ(manager.GetFieldIndex(), 2);
    EXPECT_EQ(manager.GetWorkingField().GetSubfield('8', 0), "3");
    EXPECT_EQ(manager.GetWorkingField().GetIndicators(), "33");
    int updates = 0;
    manager.OnUpdate = [&](TSerialsPatternTagManager&) { ++updates; };
    Edit(manager, "t.", 2, mrCancel, [&] {
        const std::vector<std::string> now = Patterns(*record);
        // Three after the first Apply and still three after the second, which finds the field by
        // its $8 3 and rewrites it.
        ASSERT_EQ(now.size(), 3u);
        EXPECT_EQ(std::count_if(now.begin(), now.end(),
                                [](const std::string& text) { return text.find("\x1f" "83\x1f" "at.") != std::string::npos; }),
                  1);
    });
    // One update for each of the two Applies and one when EditPattern ends after the Cancel.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(Patterns(*record).size(), 2u);
}

TEST_F(PatternTagManagerTest, AFieldWithoutALinkGetsOneAndKeepsItAfterCancel)
{
    TPartialPtr<TMARCRec> record = Holdings({"1", "", "4"});
    TMARCTag* field = record->FindTag(853, 1);
    TSerialsPatternTagManager manager(*record, &ui::Application(), field);
    EXPECT_FALSE(manager.IsNew());
    // The larger of "1" and "4", plus 1. The number goes in while the manager is built, before any
    // editing.
    EXPECT_EQ(manager.GetSavedField().GetSubfield('8', 0), "5");
    Edit(manager, "t.", 1, mrCancel);
    const std::vector<std::string> now = Patterns(*record);
    ASSERT_EQ(now.size(), 3u);
    // The caption is back from t. to v., but $8 5 stays because the saved copy was taken after the
    // number was given. Counting matches leaves the order of the fields open.
    EXPECT_EQ(std::count(now.begin(), now.end(), "20\x1f" "85\x1f" "av.\x1f" "i(year)\x1f" "wa"), 1);
}

TEST_F(PatternTagManagerTest, KeptSubfieldsStandInFrontAndAtTheEnd)
{
    auto record = Holdings({});
    // The $z stands before $i here. WriteBack appends it, so it comes out last, while $8 and $3 go
    // back in front of the pattern.
    record->InsertTagFromFieldData("853", "20\x1f" "81.1\x1f" "3v.1-10\x1f" "av.\x1f" "zNote\x1f" "i(year)");
    TSerialsPatternTagManager manager(*record, &ui::Application(), record->FindTag(853, 0));
    Edit(manager, "no.", 1, mrOk);
    ASSERT_EQ(Patterns(*record).size(), 1u);
    EXPECT_EQ(Patterns(*record)[0], "20\x1f" "81.1\x1f" "3v.1-10\x1f" "ano.\x1f" "i(year)\x1f" "zNote");
    // "1.1" counts 1: a new pattern takes 2.
    TSerialsPatternTagManager next(*record, &ui::Application(), nullptr);
    EXPECT_EQ(next.GetWorkingField().GetSubfield('8', 0), "2");
}

TEST_F(PatternTagManagerTest, EditingTheFirstOfTwoLeavesTheOtherAlone)
{
    // The link numbers run against the positions, so a mix-up of the two would pick the wrong
    // field.
    TPartialPtr<TMARCRec> record = Holdings({"2", "1"});
    const std::string other = PatternFieldText(*record->FindTag(853, 1));
    // Makes sure that occurrence 1 is the field with $8 1 before its text is used for comparison.
    ASSERT_NE(other.find("\x1f" "81"), std::string::npos);
    TSerialsPatternTagManager manager(*record, &ui::Application(), record->FindTag(853, 0));
    Edit(manager, "t.", 2, mrOk);
    const std::vector<std::string> now = Patterns(*record);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(std::count(now.begin(), now.end(), other), 1);
    EXPECT_EQ(std::count(now.begin(), now.end(), "20\x1f" "82\x1f" "at.\x1f" "i(year)\x1f" "wa"), 1);
}

}  // namespace
}  // namespace halvex
