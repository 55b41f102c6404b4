#pragma once
// Heading suggestions while a name, subject or title field is typed: the
// server's heading index is searched for authority headings that begin with
// the text typed so far, and "Heading Suggestions" offers them; the heading
// chosen becomes the field's content. The same finder looks a heading up
// for the authority links of displayed records and opens its authority.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "client/protocol/search/api_search.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TMARCTag;
class TOvelComboBox;
class TXarHeadingRecord;
namespace ui {
class TButton;
class TLabel;
}  // namespace ui

// One suggestion.
class IHeading : public virtual IInterface {
public:
    virtual std::string GetDisplayText() const = 0;
    // The field's content in the editor's text form.
    virtual std::string GetFieldText() const = 0;
    // The heading's source or vocabulary; empty when it names none.
    virtual std::string GetSource() const = 0;
};
using IHeadingPtr = std::shared_ptr<IHeading>;
using THeadingList = std::vector<IHeadingPtr>;

class THeading : public IHeading {
public:
    THeading(std::string displayText, std::string fieldText, std::string source)
        : displayText_(std::move(displayText)), fieldText_(std::move(fieldText)), source_(std::move(source)) {}
    // From a heading record: element 2, element 11 converted, element 9 (or
    // 10 when 9 is empty).
    static IHeadingPtr FromRecord(const TXarHeadingRecord& record, char delimiter);

    std::string GetDisplayText() const override { return displayText_; }
    std::string GetFieldText() const override { return fieldText_; }
    std::string GetSource() const override { return source_; }

private:
    std::string displayText_;
    std::string fieldText_;
    std::string source_;
};

// The most headings one suggestion search fetches: the dialog is a short
// pick list, and the cataloguer narrows by typing.
inline constexpr int kMaxSuggestedHeadings = 100;

// The control-number search that opens an authority record (the OPAC's
// search start, which lives above the editor); installed by the OPAC.
using TAuthorityRecordOpener = std::function<void(TConnection& connection, const std::string& number, int use)>;
void SetAuthorityRecordOpener(TAuthorityRecordOpener opener);

class TAuthHeadingFinder {
public:
    // The connection the searches run on; nullptr: the current one when
    // each search starts. A search connection may replace it (tests).
    explicit TAuthHeadingFinder(TConnection* connection = nullptr);
    TAuthHeadingFinder(ISearchConnectionPtr searchConnection, int recordFormat);

    // Offers headings for the field; text is what was typed so far. True
    // when a heading replaced the field's content.
    bool Suggest(TMARCTag& tag, const std::string& text);
    // Opens the authority record of the heading the term finds.
    void FindAuthority(int useAttribute, const std::string& term);

    // The use attribute that searches the headings of a field, -1 when
    // none, by the MARC flavour of TMARCFlag::GetRecordFormat.
    static int GetUseAttribute(int recordFormat, int tagNumber);
    int GetUseAttribute(int tagNumber) const;
    // A heading record's field content (1F-delimited subfields) in the
    // editor's text form: the first subfield's code goes (the editor reads
    // the first subfield as $a), the others get a blank and the delimiter.
    static std::string ConvertFieldText(const std::string& content, char delimiter);
    // The headings of a suggestion search for text (the AND of the heading
    // term and 12172 "1"); empty when none came back.
    THeadingList FindHeadings(int useAttribute, const std::string& text);

private:
    TConnection* Connection() const;
    ISearchConnectionPtr SearchConnection() const;

    TConnection* connection_ = nullptr;
    ISearchConnectionPtr searchConnection_;
    int recordFormat_ = -1;
};

// "Heading Suggestions".
class TAuthHeadingFinderForm : public THalvexForm {
public:
    explicit TAuthHeadingFinderForm(ui::TComponent* owner);

    // Shows the headings modally; OK with an entry selected writes its field
    // text as the field's whole content. True when it did.
    static bool Execute(const THeadingList& headings, TMARCTag& tag);
    // The combo entry of a heading: its display text, then " {source}".
    static std::string EntryText(const IHeading& heading);

    void Fill(const THeadingList& headings);
    void HeadingComboKeyDown(ui::TKey& key, ui::TShiftState shift);
    void OkButtonClick();

    ui::TLabel* InstructionLabel;
    TOvelComboBox* HeadingCombo;
    ui::TButton* OkButton;
    ui::TButton* CancelButton;
    TMARCTag* Field = nullptr;

private:
    THeadingList headings_;
};

}  // namespace halvex
