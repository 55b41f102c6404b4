#pragma once
// The search behind a linked field of a record display: a browse ("BR"), a
// keyword search ("KW"), a control-number search ("CN") or an authority
// heading lookup ("AU") for the field's text. A link without one of these
// types searches by the list of search types that holds its use attribute
// (general parameters 10 browse, 12 control number, 11 keyword, asked in
// that order); a use attribute in none of them is refused.

#include <memory>
#include <string>

#include "client/views/view_hyperlink.h"

namespace halvex {

namespace ui {
class TForm;
}  // namespace ui
class TConnection;
class TPersistentGrid;

// Finds the authority record of a heading (the cataloguing editor's heading
// suggestions); nothing until that module plugs itself in.
class IAuthHeadingFinder {
public:
    virtual ~IAuthHeadingFinder() = default;
    virtual void FindAuthority(TConnection* connection, int useAttribute, const std::string& term) = 0;
};
// nullptr: authority links find nothing.
void SetAuthHeadingFinder(std::shared_ptr<IAuthHeadingFinder> finder);
IAuthHeadingFinder* GetAuthHeadingFinder();

class TOPACSearchLink : public TSearchLink {
public:
    TOPACSearchLink() = default;

    // Only ever sets a kind; an earlier kind stays.
    void SetLinkType(const std::string& text) override;

    // Starts the search on the connection; "NoConnection" and
    // "UseAttributeInvalid" of "OpacSearches" are shown as errors.
    void Execute(TConnection* connection);
    // On the connection handler's current connection.
    void Execute() override;

    bool IsBrowse() const { return browse_; }
    bool IsKeyword() const { return keyword_; }
    bool IsControlNumber() const { return controlNumber_; }
    bool IsAuthority() const { return authority_; }

    // The term and use attribute a control-number link searches: the note
    // prefixes "OVELNOTEI" (12128) and "OVELNOTEH" (12104) removed, and for
    // Bib IDs (12101) only the digits the term ends in.
    static void AdjustControlNumber(std::string& term, int& useAttribute);
    // "?" as "{?}", a literal question mark for the server.
    static std::string EscapeQuestionMarks(const std::string& term);

private:
    // Searches the use attribute in parameters 10, 12 and 11; the first list
    // holding it gives the kind when no link type did.
    bool ValidateUseAttribute();
    void SearchKeyword();

    TConnection* connection_ = nullptr;
    bool browse_ = false;
    bool keyword_ = false;
    bool controlNumber_ = false;
    bool authority_ = false;
};

// Makes the record displays' links OPAC search links.
void InstallSearchLinks();

// Follows the link of a record display's grid cell: a web link opens; a
// search runs on the connection with the window disabled, enabled again
// however the search ends. A cell without a link does nothing.
void FollowGridCellLink(TPersistentGrid& grid, int column, int row, ui::TForm& window, TConnection* connection);

}  // namespace halvex
