/*
 * Implements the reel model, whose members and accessors are generated by HALVEX_REEL_BIB_FIELDS.
 * The constructor creates the lists, and the adders then append entries to them.
 */
#include "client/cat/kamsy/reel_bib_fields.h"

namespace halvex {

namespace {

// Only the code can change after construction, so an entry made with a description alone can be
// given its code later.
class TReelBibListValue : public IReelBibListValue {
public:
    TReelBibListValue(std::string code, std::string description)
        : code_(std::move(code)), description_(std::move(description))
    {
    }
    std::string GetCode() const override { return code_; }
    std::string GetDescription() const override { return description_; }
    void SetCode(const std::string& code) override { code_ = code; }

private:
    std::string code_, description_;
};

}  // namespace

IReelBibListValuePtr TReelBibListValueFactory::CreateValue(const std::string& code, const std::string& description)
{
    return std::make_shared<TReelBibListValue>(code, description);
}

TReelBibRelationshipField::TReelBibRelationshipField(std::string relationship, std::string title,
                                                     std::string controlNumber)
    : relationship_(std::move(relationship)), title_(std::move(title)), controlNumber_(std::move(controlNumber))
{
}

TReelBibFields::TReelBibFields()
{
// Texts and flags expand to nothing here, since their declarations already give them a start
// value. The lists start as null pointers, and the adders dereference them, so each needs its
// object now.
#define HALVEX_REEL_NO_INIT(name)
#define HALVEX_REEL_VALUES_INIT(name, noun) name##_ = TStdTypedListFactory::CreateList<IReelBibListValue>();
#define HALVEX_REEL_LINKS_INIT(name) name##_ = TStdTypedListFactory::CreateList<IReelBibRelationshipField>();
    HALVEX_REEL_BIB_FIELDS(HALVEX_REEL_NO_INIT, HALVEX_REEL_NO_INIT, HALVEX_REEL_VALUES_INIT, HALVEX_REEL_LINKS_INIT)
#undef HALVEX_REEL_NO_INIT
#undef HALVEX_REEL_VALUES_INIT
#undef HALVEX_REEL_LINKS_INIT
    ReelNumberEditable_ = true;
}

// Does not look for an equal link: a repeated call appends a second entry.
void TReelBibFields::AddRelationship(const std::string& relationship, const std::string& title,
                                     const std::string& controlNumber)
{
    Relationships_->Append(std::make_shared<TReelBibRelationshipField>(relationship, title, controlNumber));
}

}  // namespace halvex
