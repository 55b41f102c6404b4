/*
 * Tests the component tree and the value helpers the controls build on: short cuts, string lists,
 * edit masks and UTF-8 conversion. The tree tests watch lifetimes through a probe that writes to a
 * log shared by the test's probes, so the order of the log lines is itself the expected result.
 * The other tests hold input and output side by side, several as tables of cases. The mask cases
 * run in the order of real use: raw input to display text, then display text to stored text and
 * completeness.
 */
#include "platform/ui/component.h"

#include <gtest/gtest.h>

#include "platform/ui/edit_mask.h"
#include "platform/ui/strings.h"
#include "platform/ui/types.h"

namespace halvex::ui {
namespace {

// A component that leaves a trace in the log when it is freed and when the component it watches
// goes. The log must outlive the probe, so the tests declare it first.
class TProbe : public TComponent {
public:
    TProbe(TComponent* owner, std::vector<std::string>* log, std::string id)
        : TComponent(owner), log_(log), id_(std::move(id)) {}
    ~TProbe() override { log_->push_back("free " + id_); }
    TComponent* watched = nullptr;

protected:
    // Clearing watched before logging lets a test check both the pointer and the message, and a
    // second notice for the same component would log nothing.
    void Notification(TComponent* c, TOperation op) override {
        if (op == TOperation::opRemove && c == watched) {
            watched = nullptr;
            log_->push_back(id_ + " lost watched");
        }
    }

private:
    std::vector<std::string>* log_;
    std::string id_;
};

TEST(ComponentTest, OwnerFreesOwnedLastFirstAndFindsByNameWithoutCase) {
    std::vector<std::string> log;
    {
        TProbe owner(nullptr, &log, "owner");
        auto* a = new TProbe(&owner, &log, "a");
        auto* b = new TProbe(&owner, &log, "b");
        a->SetName("OkButton");
        b->SetName("CancelButton");
        EXPECT_EQ(owner.GetComponentCount(), 2);
        EXPECT_EQ(owner.FindComponent("okbutton"), a);
        EXPECT_EQ(owner.FindComponent("Missing"), nullptr);
        EXPECT_EQ(b->GetComponentIndex(), 1);
        EXPECT_THROW(b->SetName("OKBUTTON"), EComponentError);
        EXPECT_THROW(owner.GetComponent(2), EListError);
    }
    // The owner's line comes first because the probe's destructor body runs before the base
    // destructor, which then frees b and a, the last added first.
    EXPECT_EQ(log, (std::vector<std::string>{"free owner", "free b", "free a"}));
}

TEST(ComponentTest, FreedComponentLeavesOwnerAndNotifiesWatchers) {
    std::vector<std::string> log;
    TProbe owner(nullptr, &log, "owner");
    auto* target = new TProbe(&owner, &log, "target");
    TProbe watcher(nullptr, &log, "watcher");
    watcher.watched = target;
    watcher.FreeNotification(target);
    // The target logs from its own destructor body and the watcher hears of it only afterwards
    // from the base class, which gives the order expected below.
    TComponent::Free(target);
    EXPECT_EQ(owner.GetComponentCount(), 0);
    EXPECT_EQ(watcher.watched, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"free target", "watcher lost watched"}));
}

TEST(ComponentTest, ClassNameIsTheUnqualifiedClassName) {
    std::vector<std::string> log;
    TProbe probe(nullptr, &log, "p");
    EXPECT_EQ(probe.ClassName(), "TProbe");
}

TEST(ShortCutTest, TextAndBackAgree) {
    struct Case {
        const char* text;
        TShortCut sc;
    } cases[] = {
        {"Ctrl+Tab", TShortCut(scCtrl | vk::Tab)},
        {"Ctrl+Shift+Tab", TShortCut(scCtrl | scShift | vk::Tab)},
        {"F5", vk::F5},
        {"Ctrl+S", TShortCut(scCtrl | 'S')},
        {"Del", vk::Delete},
        {"Alt+F4", TShortCut(scAlt | vk::F4)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToShortCut(c.text), c.sc) << c.text;
        EXPECT_EQ(ShortCutToText(c.sc), c.text);
    }
    EXPECT_EQ(TextToShortCut("ctrl+s"), TShortCut(scCtrl | 'S'));
    // A modifier without a key and an unknown key name both give 0, the value for no short cut.
    EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
    EXPECT_EQ(TextToShortCut("Banana"), 0);
    EXPECT_EQ(ShortCut('S', ssCtrl | ssShift), TShortCut(scCtrl | scShift | 'S'));
}

TEST(StringsTest, TextSplitsAtAnyLineEndAndJoinsWithCrLf) {
    TStringList list;
    // The text mixes CR LF, LF and a lone CR, and its last line has no line end; GetText below
    // still ends that line with CR LF.
    list.SetText("a\r\nb\nc\rd");
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(list.GetText(), "a\r\nb\r\nc\r\nd\r\n");
    list.SetText("");
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_THROW(list.Get(0), EListError);
}

TEST(StringsTest, ExchangeMovesObjectsWithTheirStrings) {
    TStringList list;
    TObject first, second;
    list.AddObject("one", &first);
    list.AddObject("two", &second);
    list.Exchange(0, 1);
    EXPECT_EQ(list.Get(0), "two");
    EXPECT_EQ(list.GetObject(0), &second);
    EXPECT_EQ(list.IndexOf("ONE"), 1);
    EXPECT_EQ(list.IndexOfObject(&first), 1);
    EXPECT_EQ(list.GetCommaText(), "two,one");
}

// The system's mask syntax, which is not Qt's: "0" needs a digit, "9" may
// stay empty; ";0" drops the literals from the text.
TEST(EditMaskTest, MasksFormatAndValidateAsTheSystemDoes) {
    // The display keeps literals and shows blanks with the mask's last field. In the third case
    // "12" shows as "12_-___", and its text is "12" plus four spaces: four blanks, with the
    // literal dropped.
    struct Case {
        const char* mask;
        const char* input;
        const char* display;
        const char* text;
        bool complete;
    } cases[] = {
        {"000-000;1;_", "123456", "123-456", "123-456", true},
        {"000-000;0;_", "123456", "123-456", "123456", true},
        {"000-000;0;_", "12", "12_-___", "12    ", false},
        {"999-999;0;_", "12", "12_-___", "12    ", true},
        {"!999;0;_", " 12", "_12", "12", true},
        {">LL-00;1;_", "ab12", "AB-12", "AB-12", true},
        {"<ll;1;*", "XY", "xy", "xy", true},
        {"\\A00;1;_", "A12", "A12", "A12", true},
        {"##;1;_", "-5", "-5", "-5", true},
        {"LL;1;_", "1a", "_a", " a", false},
    };
    for (const auto& c : cases) {
        TEditMask mask(c.mask);
        std::u32string display = mask.ToDisplay(ToU32(c.input));
        EXPECT_EQ(ToU8(display), c.display) << c.mask << " " << c.input;
        EXPECT_EQ(ToU8(mask.ToText(display)), c.text) << c.mask << " " << c.input;
        EXPECT_EQ(mask.IsComplete(display), c.complete) << c.mask << " " << c.input;
    }
}

TEST(EditMaskTest, IncompleteInputRaisesTheSystemsText) {
    // Ten positions counted from 0, with literals at 2 and 5, so the nearest editable places
    // around 2 are 3 and 1.
    TEditMask mask("00/00/0000;1;_");
    EXPECT_EQ(mask.Length(), 10);
    EXPECT_TRUE(mask.IsLiteral(2));
    EXPECT_EQ(mask.NextEditable(2), 3);
    EXPECT_EQ(mask.PreviousEditable(2), 1);
    try {
        // Position 4 is still blank where the mask needs a digit.
        mask.Validate(ToU32("12/0_/2024"));
        FAIL() << "no error";
    } catch (const EDBEditError& e) {
        EXPECT_STREQ(e.what(), "Invalid input value.  Use escape key to abandon changes");
    }
    EXPECT_NO_THROW(mask.Validate(ToU32("12/03/2024")));
    EXPECT_FALSE(TEditMask("").IsMasked());
}

TEST(Utf8Test, RoundTripsAndReplacesBrokenBytes) {
    // The literal is split after B8 because a hex escape takes in as many hex digits as follow,
    // and the "be" of the next part would count as such.
    std::string text = "K\xC3\xB8" "benhavn \xE2\x82\xAC \xF0\x9F\x93\x9A";
    EXPECT_EQ(ToU8(ToU32(text)), text);
    // C3 starts a two-byte sequence that the text ends without finishing, so it becomes one
    // replacement character.
    EXPECT_EQ(ToU32("a\xC3"), (std::u32string{U'a', U'\uFFFD'}));
}

}  // namespace
}  // namespace halvex::ui
