/*
 * Builds the input of a combiner or formatter in code and captures its output as plain text. Specs
 * and Formats feed Row, and Rows strings such rows into the iterator a combiner reads. Record
 * makes the data side out of the same TViewRow lists that the built-in views use. The fakes answer
 * from public fields that a test fills beforehand, and TRecordingPresentation keeps the writes in
 * the order they came.
 */
#pragma once
// What the combiner and formatter tests share: field rows and MARC columns
// made in code, records made of view rows, a fake connection and a
// presentation that records every write as text.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/views/marc_field_formatters.h"
#include "client/views/view_builtin.h"
#include "client/views/view_presentation.h"
#include "client/views/view_rows.h"

namespace halvex::view_testing {

// Each text is taken as it stands; nothing adds the "****".
inline std::shared_ptr<TInterfaceList> Specs(const std::vector<std::string>& specs) {
    auto list = std::make_shared<TInterfaceList>();
    for (const std::string& spec : specs) list->push_back(std::make_shared<TViewMARCTagInformation>(spec));
    return list;
}

// Formats in order; a format may carry "|codes|translations".
inline std::shared_ptr<TInterfaceList> Formats(const std::vector<std::string>& formats) {
    auto list = std::make_shared<TInterfaceList>();
    int index = 0;
    for (const std::string& text : formats) {
        // Splits at the first two bars. "%a*|ab|x" has them at 3 and 6 and gives format "%a*",
        // codes "ab" and translations "x". With one bar the codes run to the end, since substr
        // cuts the oversized length; with none the whole text is the format.
        const std::size_t bar = text.find('|');
        const std::size_t second = bar == std::string::npos ? bar : text.find('|', bar + 1);
        std::string codes, translations;
        if (bar != std::string::npos) {
            codes = text.substr(bar + 1, second - bar - 1);
            if (second != std::string::npos) translations = text.substr(second + 1);
        }
        // The running index records the format's place in the row, starting at 0.
        list->push_back(std::make_shared<TViewMARCFieldFormatInfo>(text.substr(0, bar), codes, translations, index++));
    }
    return list;
}

// A field row; specs are whole ("245****").
inline std::shared_ptr<TViewMARCField> Row(const std::string& label, const std::vector<std::string>& specs,
                                           const std::vector<std::string>& formats) {
    auto row = std::make_shared<TViewMARCField>();
    row->SetLabel(label);
    row->SetTagInformation(std::make_shared<TViewMARCTagInformationIterator>(Specs(specs)));
    row->SetFieldFormatInfo(std::make_shared<TViewMARCFieldFormatInfoIterator>(Formats(formats)));
    return row;
}

// The list shares the rows and does not copy them, so a change to a row the test still holds shows
// up here too.
inline std::shared_ptr<IViewMARCFieldIterator> Rows(const std::vector<std::shared_ptr<TViewMARCField>>& rows) {
    auto list = std::make_shared<TInterfaceList>();
    for (const auto& row : rows) list->push_back(std::static_pointer_cast<IViewMARCField>(row));
    return std::make_shared<TViewMARCFieldIterator>(list);
}

// A data record of that leader type and level.
inline TPartialPtr<TMARCRec> Record(const std::vector<TViewRow>& rows, char type = 'a', char level = 'm') {
    // The view writer's leader has 'z' and 'x' at positions 6 and 7. Overwriting them in place
    // keeps every length and offset right, and the 24-character leader is there even for an empty
    // list of rows.
    std::string text = BuildViewRecordText(rows);
    text[6] = type;
    text[7] = level;
    return TMARCRecFactory::CreateRecord(text, kMARC21RecordSyntax);
}

// A symbol without an entry comes back unchanged, and no tag is tied until a test adds it to Tags.
class TFakeMembers : public IViewLibraryMembers {
public:
    std::string GetMemberName(const std::string& symbol) override {
        const auto found = Names.find(symbol);
        return found == Names.end() ? symbol : found->second;
    }
    bool IsTiedToTag(int tagNumber) override { return Tags.count(tagNumber) != 0; }
    std::map<std::string, std::string> Names;
    std::set<int> Tags;
};

// Starts with every option off and no locations. An unlisted location number comes back as its
// digits, 10000 as "10000", so a test can tell a failed lookup from a name.
class TFakeViewConnection : public IViewConnection {
public:
    bool IsSymbolEditingEnabled() override { return SymbolEditing; }
    std::string GetLocationName(int32_t number) override {
        const auto found = Locations.find(number);
        return found == Locations.end() ? std::to_string(number) : found->second;
    }
    bool IsPatronEditorEnabled() override { return PatronEditor; }
    int32_t GetPatronActivityOption() override { return ActivityOption; }
    std::shared_ptr<IViewLibraryMembers> GetLibraryMembers() override { return Members; }

    bool SymbolEditing = false;
    bool PatronEditor = false;
    int32_t ActivityOption = 0;
    std::map<int32_t, std::string> Locations;
    std::shared_ptr<TFakeMembers> Members = std::make_shared<TFakeMembers>();
};

// Every write as one text: "column Caption 30", "v:text", "search:text[term|use|type]", "url:text[address]".
class TRecordingPresentation : public IViewPresentation, public IViewLinkPresentation, public IRowMarker {
public:
    // With links false the presentation offers no link interface, which lets a test see what is
    // written when links cannot be shown.
    explicit TRecordingPresentation(bool links = true) : links_(links) {}

    void WriteColumn(const std::string& caption, int widthPercent, int) override {
        Writes.push_back("column " + caption + " " + std::to_string(widthPercent));
    }
    void WriteValue(const std::string& value) override { Writes.push_back("v:" + value); }
    void WriteValueWithAttachment(const std::string& value, TObject*) override { Writes.push_back("a:" + value); }
    // The pointer is the presentation itself and is not owned by the caller.
    IViewLinkPresentation* AsLinkPresentation() override { return links_ ? this : nullptr; }
    void ShowElectronicDataSymbol(bool show) override { Writes.push_back(show ? "symbol" : "no symbol"); }
    void AddElectronicDataColumn() override { Writes.push_back("symbol column"); }
    // A null link is allowed and leaves the brackets empty: "url:text[]".
    void WriteValueWithURLLink(const std::string& value, std::shared_ptr<TURLLink> link) override {
        Writes.push_back("url:" + value + "[" + (link ? link->GetURL() : "") + "]");
    }
    // Unlike the URL form, this one reads the link at once, so it must not be null.
    void WriteValueWithSearchLink(const std::string& value, std::shared_ptr<TSearchLink> link) override {
        Writes.push_back("search:" + value + "[" + link->GetTerm() + "|" + link->GetUseAttributeText() + "|" +
                         link->GetLinkType() + "]");
    }
    void MarkRow() override { Writes.push_back("mark"); }

    // Nothing clears this list, so a presentation used twice holds the writes of both runs.
    std::vector<std::string> Writes;

private:
    bool links_;
};

}  // namespace halvex::view_testing
