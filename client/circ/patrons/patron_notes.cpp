/*
 * Keeps patron notes and translates between their tags, type numbers, indicator values and the
 * captions shown to the user. One table ties type numbers to tags and message keys, another ties
 * indicator values to captions. The factory builds notes from captions or from raw indicators; a
 * note stores values and asks a fresh indicator manager for the caption on each call, so captions
 * follow the language while the values stay. A caption that matches no entry is kept beside the
 * value without changing it. Content is cut to its size limit by a separate function.
 */
#include "client/circ/patrons/patron_notes.h"

#include <algorithm>
#include <array>
#include <utility>

#include "client/protocol/new_messages.h"

namespace halvex {

namespace {

// The position of a row is the type number used by the translator, so moving a row changes the
// meaning of every index behind it.
struct TNoteType {
    // Must consist of digits, as GetNoteTags converts it to a number.
    const char* Tag;
    const char* MessageKey;
};

// Types 7 and 8 are set by the server; new notes offer 0 to 6.
constexpr std::array<TNoteType, 9> NoteTypes{{
    {"500", "PatronNoteGeneral"},
    {"501", "PatronNoteBorrowingPrivilege"},
    {"502", "PatronNoteBorrowerStatus"},
    {"506", "PatronNotePrivacyRestrictions"},
    {"515", "PatronNoteBillingInfo"},
    {"541", "PatronNotePrimaryDataSource"},
    {"551", "PatronNoteBudgetId"},
    {"503", "PatronNoteUndeliveredNotice"},
    {"504", "PatronNotePreferenceSwitchedToPaper"},
}};
// Counts from the front of the table, so offered types have to come before the others.
constexpr int kOfferedTypes = 7;

// The English text of value 0, used for a value without an entry; it is not translated.
constexpr const char* kFirstFallbackCaption = "Do not print on notices";
// A digit and not a caption: a second indicator of "4" is shown as "0" although its value stays
// "4".
constexpr const char* kSecondFallbackCaption = "0";

// A blank or missing indicator reads "0".
std::string IndicatorValue(const std::string& value)
{
    // Leading spaces are skipped and one character is kept: " 1" gives "1" and "12" gives "1".
    const size_t first = value.find_first_not_of(' ');
    return first == std::string::npos ? std::string("0") : value.substr(first, 1);
}

class TPatronNoteType : public IPatronNoteType {
public:
    TPatronNoteType(std::string caption, std::string tag) : caption_(std::move(caption)), tag_(std::move(tag)) {}
    std::string GetCaption() const override { return caption_; }
    std::string GetTag() const override { return tag_; }

private:
    std::string caption_;
    std::string tag_;
};

// The caption is fixed when the pair is built, so a pair belongs to the language of that moment.
class TIndicatorPair : public IPatronNoteIndicator {
public:
    TIndicatorPair(std::string caption, std::string value) : caption_(std::move(caption)), value_(std::move(value)) {}
    std::string GetCaption() const override { return caption_; }
    std::string GetValue() const override { return value_; }

private:
    std::string caption_;
    std::string value_;
};

// One indicator of a note: its value, and a caption of its own only when the
// user chose a text that is no caption of the current language.
struct TNoteIndicator {
    std::string Value = "0";
    // Empty means that the caption is derived from Value whenever it is asked for.
    std::string OwnCaption;
};

// Stores the tag but no type number; the type name is looked up from the tag each time, so the two
// cannot drift apart.
class TPatronNote : public IPatronNote {
public:
    TPatronNote(std::string tag, TNoteIndicator first, TNoteIndicator second, std::string content,
                std::string subfieldT, bool flag)
        : tag_(std::move(tag)), first_(std::move(first)), second_(std::move(second)), content_(std::move(content)),
          subfieldT_(std::move(subfieldT)), flag_(flag)
    {
    }
    std::string GetTag() const override { return tag_; }
    std::string GetTypeName() const override
    {
        for (size_t i = 0; i < NoteTypes.size(); ++i)
            if (tag_ == NoteTypes[i].Tag) return TPatronNoteTranslator::GetNoteTypeName(static_cast<int>(i));
        // A tag outside the table is kept on the note and just has no name.
        return "";
    }
    std::string GetFirstIndicatorCaption() const override
    {
        // The manager is built anew on each call, which is what lets the caption change with the
        // language. It also looks up all indicator captions each time, so avoid calling this in
        // tight loops.
        return first_.OwnCaption.empty() ? TPatronNoteIndicatorManager().FirstCaptionForValue(first_.Value)
                                         : first_.OwnCaption;
    }
    std::string GetSecondIndicatorCaption() const override
    {
        return second_.OwnCaption.empty() ? TPatronNoteIndicatorManager().SecondCaptionForValue(second_.Value)
                                          : second_.OwnCaption;
    }
    std::string GetContent() const override { return content_; }
    std::string GetSubfieldT() const override { return subfieldT_; }
    bool GetFlag() const override { return flag_; }
    // An index outside the table leaves the note with an empty tag.
    void SetTypeIndex(int index) override { tag_ = TPatronNoteTranslator::GetNoteTypeTag(index); }
    void SetFirstIndicatorCaption(const std::string& caption) override
    {
        const TPatronNoteIndicatorManager manager;
        // The lookup returns "0" for an unknown caption as well as for a real zero, so whether the
        // caption is known is passed separately.
        SetCaption(first_, caption, manager.HasFirstCaption(caption), manager.FirstValueForCaption(caption));
    }
    void SetSecondIndicatorCaption(const std::string& caption) override
    {
        const TPatronNoteIndicatorManager manager;
        SetCaption(second_, caption, manager.HasSecondCaption(caption), manager.SecondValueForCaption(caption));
    }
    void SetContent(const std::string& content) override { content_ = content; }
    void SetSubfieldT(const std::string& value) override { subfieldT_ = value; }
    void SetFlag(bool flag) override { flag_ = flag; }
    std::string GetFirstIndicatorValue() const override { return first_.Value; }
    std::string GetSecondIndicatorValue() const override { return second_.Value; }

private:
    // A known caption sets the value and clears the own text. An unknown one sets just the text: a
    // value of "4" with "no such caption" stays "4", and the value passed in is ignored.
    static void SetCaption(TNoteIndicator& indicator, const std::string& caption, bool known, std::string value)
    {
        if (known) {
            indicator.Value = std::move(value);
            indicator.OwnCaption.clear();
        } else {
            indicator.OwnCaption = caption;
        }
    }

    std::string tag_;
    TNoteIndicator first_;
    TNoteIndicator second_;
    std::string content_;
    std::string subfieldT_;
    bool flag_;
};

// Returns a pointer into the given vector, valid while that vector lives and is not changed, or
// null when nothing matches. If two captions were equal, the first would win.
const IPatronNoteIndicatorPtr* FindCaption(const std::vector<IPatronNoteIndicatorPtr>& pairs,
                                           const std::string& caption)
{
    const auto found = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p->GetCaption() == caption; });
    return found == pairs.end() ? nullptr : &*found;
}

const IPatronNoteIndicatorPtr* FindValue(const std::vector<IPatronNoteIndicatorPtr>& pairs, const std::string& value)
{
    const auto found = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p->GetValue() == value; });
    return found == pairs.end() ? nullptr : &*found;
}

void FillPairCaptions(const std::vector<IPatronNoteIndicatorPtr>& pairs, std::vector<std::string>& strings)
{
    strings.clear();
    for (const auto& pair : pairs) strings.push_back(pair->GetCaption());
}

}  // namespace

// Built on the first call and kept to the end of the program. The names carry meaning: the
// manager's constructor takes the indicator from the prefix and the value from the last digit, so
// a new entry has to follow the same pattern.
const TMessageTable& PatronNoteIndicatorMessageTable()
{
    static const TMessageTable table("ItemStringsModule",
                                     {
                                         {"PatronNoteFirstIndicator00", "Do not print on notices"},
                                         {"PatronNoteFirstIndicator01", "Print on notices"},
                                         {"PatronNoteSecondIndicator00", "Display to public and alert to note presence"},
                                         {"PatronNoteSecondIndicator01", "Display to public, but no alert to note presence"},
                                         {"PatronNoteSecondIndicator02", "Do not display to public, but alert to note presence"},
                                         {"PatronNoteSecondIndicator03", "Do not display to public and no alert to note presence"},
                                     });
    return table;
}

IPatronNotePtr TPatronNoteFactory::Create(const std::string& tag, const std::string& firstCaption,
                                          const std::string& secondCaption, const std::string& content,
                                          const std::string& subfieldT, bool flag)
{
    // Both indicators start at "0" and go through the setters, which find the value in the current
    // language. With a second caption of "0", which is no entry, the value stays "0" and the text
    // is kept as the note's own.
    auto note = std::make_shared<TPatronNote>(tag, TNoteIndicator{}, TNoteIndicator{}, content, subfieldT, flag);
    note->SetFirstIndicatorCaption(firstCaption);
    note->SetSecondIndicatorCaption(secondCaption);
    return note;
}

IPatronNotePtr TPatronNoteFactory::CreateFromIndicators(const std::string& tag, const std::string& firstValue,
                                                        const std::string& secondValue, const std::string& content,
                                                        const std::string& subfieldT)
{
    // Values are stored without a caption lookup, so one with no entry, such as "4", survives. The
    // own captions stay empty and the flag starts false.
    return std::make_shared<TPatronNote>(tag, TNoteIndicator{IndicatorValue(firstValue), ""},
                                         TNoteIndicator{IndicatorValue(secondValue), ""}, content, subfieldT, false);
}

IPatronNotePtr TPatronNoteFactory::Copy(const IPatronNote& note)
{
    // The interface does not tell whether a caption was chosen or derived, so the copy has to work
    // it out from the caption, the value and the current language.
    const TPatronNoteIndicatorManager manager;
    const std::string first = note.GetFirstIndicatorCaption();
    const std::string second = note.GetSecondIndicatorCaption();
    // A caption of its own stays; a derived one follows the value.
    TNoteIndicator a{note.GetFirstIndicatorValue(), manager.HasFirstCaption(first) ? "" : first};
    TNoteIndicator b{note.GetSecondIndicatorValue(), manager.HasSecondCaption(second) ? "" : second};
    // Fallback texts are no entries and would look like captions of the note's own. For a second
    // value of "4" the caption read is "0"; it equals the fallback for "4", so it is cleared and
    // the copy keeps deriving its caption.
    if (a.OwnCaption == manager.FirstCaptionForValue(a.Value)) a.OwnCaption.clear();
    if (b.OwnCaption == manager.SecondCaptionForValue(b.Value)) b.OwnCaption.clear();
    return std::make_shared<TPatronNote>(note.GetTag(), a, b, note.GetContent(), note.GetSubfieldT(), note.GetFlag());
}

std::string TPatronNoteTranslator::GetNoteTypeName(int number)
{
    // An unknown number is shown as its digits, so 9 gives "9" and the caller still has something
    // to display.
    if (number < 0 || number >= static_cast<int>(NoteTypes.size())) return std::to_string(number);
    return GetNewMessage(NoteTypes[static_cast<size_t>(number)].MessageKey);
}

std::string TPatronNoteTranslator::GetNoteTypeTag(int number)
{
    // Unlike the name, the tag of an unknown number is empty, since digits here could be taken for
    // a real tag.
    if (number < 0 || number >= static_cast<int>(NoteTypes.size())) return "";
    return NoteTypes[static_cast<size_t>(number)].Tag;
}

const std::vector<int>& TPatronNoteTranslator::GetNoteTags()
{
    // Built once, in table order, so the position in the result is again the type number.
    static const std::vector<int> tags = [] {
        std::vector<int> result;
        for (const TNoteType& type : NoteTypes) result.push_back(std::stoi(type.Tag));
        return result;
    }();
    return tags;
}

TPatronNoteTypeManager::TPatronNoteTypeManager()
{
    // Captions are fetched here and kept, so a manager that is held for long does not follow a
    // change of language.
    for (int i = 0; i < kOfferedTypes; ++i)
        types_.push_back(std::make_shared<TPatronNoteType>(TPatronNoteTranslator::GetNoteTypeName(i),
                                                           NoteTypes[static_cast<size_t>(i)].Tag));
}

void TPatronNoteTypeManager::FillCaptions(std::vector<std::string>& strings) const
{
    strings.clear();
    for (const auto& type : types_) strings.push_back(type->GetCaption());
}

TPatronNoteIndicatorManager::TPatronNoteIndicatorManager()
{
    const TMessageTable& table = PatronNoteIndicatorMessageTable();
    for (int i = 0; i < table.GetCount(); ++i) {
        const TMessageEntry& entry = table.GetEntry(i);
        // Any name without this prefix is put with the second indicator.
        // "PatronNoteSecondIndicator03" goes there with the value "3", and the captions keep the
        // order of the table.
        const bool first = entry.Name.starts_with("PatronNoteFirst");
        // The value is the component name's last digit.
        auto pair = std::make_shared<TIndicatorPair>(GetDataModuleMessage(table, entry.Name), entry.Name.substr(entry.Name.size() - 1));
        (first ? first_ : second_).push_back(std::move(pair));
    }
}

void TPatronNoteIndicatorManager::FillFirstCaptions(std::vector<std::string>& strings) const
{
    FillPairCaptions(first_, strings);
}

void TPatronNoteIndicatorManager::FillSecondCaptions(std::vector<std::string>& strings) const
{
    FillPairCaptions(second_, strings);
}

std::string TPatronNoteIndicatorManager::FirstValueForCaption(const std::string& caption) const
{
    const auto* pair = FindCaption(first_, caption);
    // The "0" also stands for not found; callers that must tell the difference ask
    // HasFirstCaption.
    return pair ? (*pair)->GetValue() : "0";
}

std::string TPatronNoteIndicatorManager::SecondValueForCaption(const std::string& caption) const
{
    const auto* pair = FindCaption(second_, caption);
    return pair ? (*pair)->GetValue() : "0";
}

std::string TPatronNoteIndicatorManager::FirstCaptionForValue(const std::string& value) const
{
    const auto* pair = FindValue(first_, value);
    return pair ? (*pair)->GetCaption() : kFirstFallbackCaption;
}

std::string TPatronNoteIndicatorManager::SecondCaptionForValue(const std::string& value) const
{
    const auto* pair = FindValue(second_, value);
    // The fallback is no entry of the list, so HasSecondCaption answers false for it; Copy has to
    // allow for that.
    return pair ? (*pair)->GetCaption() : kSecondFallbackCaption;
}

bool TPatronNoteIndicatorManager::HasFirstCaption(const std::string& caption) const
{
    // Compares the exact text in the language the manager was built in, so a caption from another
    // language counts as unknown.
    return FindCaption(first_, caption) != nullptr;
}

bool TPatronNoteIndicatorManager::HasSecondCaption(const std::string& caption) const
{
    return FindCaption(second_, caption) != nullptr;
}

std::string CutNoteContent(const std::string& content)
{
    constexpr size_t kLimit = 2000;
    // Content of exactly 2000 bytes passes unchanged. Beyond this point the size exceeds the
    // limit, so reading the byte at index 2000 below is within the string.
    if (content.size() <= kLimit) return content;
    size_t end = kLimit;
    // Back over continuation bytes to the start of the character that would be cut.
    while (end > 0 && (static_cast<unsigned char>(content[end]) & 0xC0) == 0x80) --end;
    return content.substr(0, end);
}

}  // namespace halvex
