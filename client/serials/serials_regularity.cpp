#include "client/serials/serials_regularity.h"

#include "client/serials/serials_chrono_utils.h"
#include "utilities/list_errors.h"
#include "utilities/tokenizer.h"

namespace halvex {

namespace {

// Characters from (1-based) position, count of them; empty past the end.
std::string Part(const std::string& text, size_t from, size_t count = std::string::npos)
{
    return from - 1 < text.size() ? text.substr(from - 1, count) : std::string();
}

class TSerialsRegularityIterator : public TListIterator<TSerialsRegularityValue>, public ISerialsRegularityIterator {
public:
    using TListIterator<TSerialsRegularityValue>::TListIterator;

    void Next() override
    {
        if (IsDone()) position_ = 0;
        else ++position_;
    }
    bool Skip(int count) override
    {
        for (int i = 0; i < count; ++i) Next();
        return IsDone();
    }
    TSerialsRegularityValue* CurrentValue() override { return Current(); }
};

}  // namespace

TSerialsRegularityValue::TSerialsRegularityValue(char code, const std::string& text)
{
    switch (code) {
    case 'd':
        if (text.size() == 2) {
            Day = text;
        } else {
            Month = Part(text, 1, 2);
            Day = Part(text, 3);
        }
        break;
    case 'w': {
        long long number = 0;
        if (text.size() == 6) {
            Month = Part(text, 1, 2);
            Week = Part(text, 3, 2);
            Day = Part(text, 5, 2);
        } else if (ReadSerialsInteger(Part(text, 3, 2), number)) {
            Week = Part(text, 1, 2);
            Day = Part(text, 3, 2);
        } else {
            Month = Part(text, 1, 2);
            Week = Part(text, 3, 2);
        }
        break;
    }
    case 'm': Month = text; break;
    case 's': Season = text; break;
    default: break;
    }
}

std::unique_ptr<TSerialsRegularity> TSerialsRegularity::CreateFromText(const std::string& text)
{
    auto regularity = std::make_unique<TSerialsRegularity>();
    TTokenizer tokens(text, {","});
    if (tokens.IsDone()) return regularity;
    const std::string first = tokens.GetCurrent();
    regularity->omitted_ = first.substr(0, 1) == "o";
    const char letter = first.size() > 1 ? first[1] : '\0';
    switch (letter) {
    case 'd': regularity->code_ = rcDay; break;
    case 'm': regularity->code_ = rcMonth; break;
    case 's': regularity->code_ = rcSeason; break;
    case 'w': regularity->code_ = rcWeek; break;
    default: regularity->code_ = rcNone; break;
    }
    if (first.size() > 2) regularity->Add(std::make_unique<TSerialsRegularityValue>(letter, first.substr(2)));
    tokens.Next();
    if (tokens.CurrentIs(",")) tokens.Next();
    while (!tokens.IsDone()) {
        regularity->Add(std::make_unique<TSerialsRegularityValue>(letter, tokens.GetCurrent()));
        tokens.Next();
        if (tokens.CurrentIs(",")) tokens.Next();
    }
    return regularity;
}

char TSerialsRegularity::GetCodeLetter() const
{
    switch (code_) {
    case rcDay: return 'd';
    case rcMonth: return 'm';
    case rcSeason: return 's';
    case rcWeek: return 'w';
    default: return '\0';
    }
}

const TSerialsRegularityValue& TSerialsRegularity::GetValue(int index) const
{
    CheckIndex("TSerialsRegularity", index, GetCount());
    return *values_[static_cast<size_t>(index)];
}

std::shared_ptr<ISerialsRegularityIterator> TSerialsRegularity::GetIterator()
{
    return std::make_shared<TSerialsRegularityIterator>(&values_);
}

}  // namespace halvex
