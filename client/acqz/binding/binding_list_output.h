#pragma once
// The binder's copy of a binding list: a new document from the monograph or
// serial template of the data folder, the list header at its bookmarks, the
// title table and the four summary tables at theirs (each headed by the
// template's "|"-separated captions), printed through the office suite.
// Nothing is shown and the document is not kept. A list whose document
// cannot be built completely prints nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "client/acqz/binding/binding_list_print.h"

namespace halvex {

class IParameterSource;
class TOdfTextDocument;
class TQelBindingListRecord;

using IQelBindingListOutputManager = IBindingListOutput;

class TQelBindingListOutputManager : public IQelBindingListOutputManager {
public:
    static constexpr const char* kMonographTemplate = "Qel_Binding_List_Monograph.dot";
    static constexpr const char* kSerialTemplate = "Qel_Binding_List_Serials.dot";

    // List type 0 prints the monograph list, any other the serial list.
    void OutputBindingList(int32_t listType, const IBindingListFieldsPtr& fields) override;
    // The filled documents of the fields kept by OutputBindingList (or
    // SetFields); nullptr, with the message shown, when the template is
    // missing or cannot be filled.
    std::unique_ptr<TOdfTextDocument> BuildMonographDocument();
    std::unique_ptr<TOdfTextDocument> BuildSerialDocument();
    void SetFields(IBindingListFieldsPtr fields) { fields_ = std::move(fields); }

    // Where the templates are looked for instead of the data folders
    // (test hook).
    std::string TemplateFolder;
    // For each program of the print.
    int TimeLimitMs = 120000;

private:
    std::unique_ptr<TOdfTextDocument> Build(bool serial);

    IBindingListFieldsPtr fields_;
};

// What the binding list window's "Print List" runs: the record's model built
// on connection (nullptr: the current one) and printed as the binder's list.
void PrintQelBindingList(TQelBindingListRecord& record, IParameterSource* connection = nullptr);

}  // namespace halvex
