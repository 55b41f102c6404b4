/*
 * Turns a binding list into a printed document by filling a word-processor template.
 * OutputBindingList keeps the list's fields, chooses the monograph or serial build by list type,
 * saves the result into a private folder and hands that file to the printer. Build works in a
 * fixed order, template, header bookmarks, title table, summary tables, and the first step that
 * fails shows a message and gives up the document. The row helpers deliver cells as text in column
 * order; their length, the column count given to PutTable and the template's captions have to
 * agree. The fields must therefore be set before a build, by OutputBindingList or SetFields.
 */
#include "client/acqz/binding/binding_list_output.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/binding/binding_records.h"
#include "client/protocol/new_messages.h"
#include "client/shell/data_modules.h"
#include "platform/ui/dialogs.h"
#include "platform/wordproc/document_printer.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/data_path.h"
#include "utilities/language/utility_routines.h"
#include "utilities/private_folder.h"

namespace halvex {
namespace {

using TTableRows = std::vector<std::vector<std::string>>;

// While AcqModule is null the key is ignored and the built-in English text is used, so a box can
// be worded without the module.
std::string BindingListText(const std::string& key, const std::string& defaultText)
{
    return AcqModule ? GetDataModuleMessage(AcqModule, key) : defaultText;
}

std::string ProblemPrintingBindingListText()
{
    return BindingListText("ProblemPrintingBindingList", "Sorry, there was a problem printing the binding list.");
}

void BindingListErrorBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

// The table takes the place of its bookmark's caption line, which must have
// one caption per column: a template that disagrees would print shifted
// columns.
bool PutTable(TOdfTextDocument& document, const std::string& bookmark, const TTableRows& rows, int columns)
{
    // No value here means the template lacks the bookmark, which is a failure and not an empty
    // table.
    const std::optional<std::string> captions = document.GetBookmarkParagraphText(bookmark);
    if (!captions) return false;
    // Counts separators plus one: "Country|Binding|Size" has two bars and so three cells. An empty
    // caption line still counts as one cell.
    int cells = 1;
    for (char c : *captions)
        if (c == '|') ++cells;
    // The count is compared before the insertion, so a line that disagrees is left as it stands.
    return cells == columns && document.InsertTableAtBookmark(bookmark, rows, columns, true);
}

std::vector<std::string> TitleRow(const IBindingListTitle& t, bool serial)
{
    // A monograph row has 15 cells, a serial row 18. The serial row puts the issues where the
    // volume stands and adds three cells: the issue count of either side and the note sheet count.
    // A cell added or moved here needs the same change in the templates' captions and, if the
    // number changes, in the call in Build.
    if (!serial)
        return {t.GetCountry(),         t.GetOrderLineNumber(),     t.GetTitle(),
                t.GetVolume(),          t.GetLCCN(),                t.GetSizeName(),
                t.GetColorName(),       t.GetTotalCopies(),         t.GetQelCopies(),
                t.GetQelTypeName(),     t.GetQelAttributeNames(),   t.GetParticipantCopies(),
                t.GetParticipantTypeName(), t.GetParticipantAttributeNames(), t.GetRemarks()};
    return {t.GetCountry(),           t.GetOrderLineNumber(),       t.GetTitle(),
            t.GetIssues(),            t.GetLCCN(),                  t.GetSizeName(),
            t.GetColorName(),         t.GetTotalCopies(),           t.GetQelCopies(),
            t.GetQelIssueCount(),     t.GetQelTypeName(),           t.GetQelAttributeNames(),
            t.GetParticipantCopies(), t.GetParticipantIssueCount(), t.GetParticipantTypeName(),
            t.GetParticipantAttributeNames(), t.GetNoteSheetCount(), t.GetRemarks()};
}

std::vector<std::string> TypeSizeRow(const IBindingTypeSizeRecord& r, bool serial)
{
    // Five cells without issues, seven with them; the subtotal tables get the country in front on
    // top of that.
    if (!serial)
        return {r.GetTypeName(), r.GetSizeName(), r.GetTotalCopies(), std::to_string(r.GetQelCopies()),
                std::to_string(r.GetParticipantCopies())};
    return {r.GetTypeName(),
            r.GetSizeName(),
            r.GetTotalCopies(),
            std::to_string(r.GetQelCopies()),
            std::to_string(r.GetQelIssues()),
            std::to_string(r.GetParticipantCopies()),
            std::to_string(r.GetParticipantIssues())};
}

std::vector<std::string> AttributeRow(const IBindingAttributeRecord& r, bool serial)
{
    if (!serial)
        return {r.GetAttributeName(), r.GetTotalCopies(), std::to_string(r.GetQelCopies()),
                std::to_string(r.GetParticipantCopies())};
    const std::string name = r.GetAttributeName();
    // The seventh cell stays in the row as an empty string for other attributes, because dropping
    // it would leave the row shorter than the seven captions. The test is on the exact name, so a
    // differently spelled "Note Sheet" prints no count.
    return {name,
            r.GetTotalCopies(),
            std::to_string(r.GetQelCopies()),
            std::to_string(r.GetQelIssues()),
            std::to_string(r.GetParticipantCopies()),
            std::to_string(r.GetParticipantIssues()),
            name == "Note Sheet" ? std::to_string(r.GetNoteSheets()) : std::string()};
}

// The row is taken by value, so the caller's temporary is extended and returned. A five-cell type
// row becomes the six cells of the monograph subtotal table.
std::vector<std::string> WithCountry(const std::string& country, std::vector<std::string> row)
{
    row.insert(row.begin(), country);
    return row;
}

}  // namespace

std::unique_ptr<TOdfTextDocument> TQelBindingListOutputManager::BuildMonographDocument() { return Build(false); }

std::unique_ptr<TOdfTextDocument> TQelBindingListOutputManager::BuildSerialDocument() { return Build(true); }

std::unique_ptr<TOdfTextDocument> TQelBindingListOutputManager::Build(bool serial)
{
    const std::string name = MapWordTemplateName(serial ? kSerialTemplate : kMonographTemplate);
    // A TemplateFolder that is set replaces the data path altogether: a template not found there
    // is not looked for elsewhere.
    const std::optional<std::string> path =
        TemplateFolder.empty() ? ResolveDataPath(name) : ResolveCaseInsensitive(TemplateFolder, name);
    if (!path) {
        ui::MessageDlg(BindingListText("NoBindingListTemplateFile",
                                       "Sorry, the binding list cannot be printed because the template file is "
                                       "missing."),
                       ui::TMsgDlgType::mtInformation, ui::mbOK);
        return nullptr;
    }
    // Whatever fails from here on drops the half-built document.
    const auto problem = [] {
        BindingListErrorBox(ProblemPrintingBindingListText());
        return std::unique_ptr<TOdfTextDocument>();
    };
    // Reached when a build is asked for before fields were set, or when they were set to null.
    if (!fields_) return problem();
    auto document = std::make_unique<TOdfTextDocument>();
    // The shipped templates are folders of their parts; a library's own is a file.
    std::error_code failed;
    // The error_code overload does not throw. A path that cannot be examined counts as no folder
    // and goes to Open, whose failure ends in the same message.
    const bool parts = std::filesystem::is_directory(*path, failed);
    if (!(parts ? document->OpenParts(*path) : document->Open(*path))) return problem();

    // This is the object the caller handed over, not a copy, so the Sort below also reorders the
    // caller's summaries. A serial list built afterwards from the same fields would show them in
    // sorted order.
    IBindingListFields& fields = *fields_;
    const std::pair<const char*, std::string> header[] = {
        {"List_Number", fields.GetListId()},     {"Vendor", fields.GetBinderName()},
        {"DATE_SENT", fields.GetSentDate()},     {"DATE_DUE", fields.GetDueDate()},
        {"TOTAL_TITLES", fields.GetTitleCount()}, {"TOTAL_PIECES", fields.GetTotalCopies()}};
    for (const auto& [bookmark, value] : header)
        if (!document->SetBookmarkText(bookmark, value)) return problem();

    // The binder reads a monograph list by country; a serial list keeps the
    // order in which its titles came.
    if (!serial) fields.Sort();

    // Read after the Sort, like the summaries below, so that the rows reflect the order it leaves
    // behind.
    TTableRows titles;
    for (const IBindingListTitlePtr& title : fields.GetTitles()) titles.push_back(TitleRow(*title, serial));
    if (!PutTable(*document, serial ? "TITLE_TABLE_START" : "TITLE_TABLE_START_MONO_ONE", titles, serial ? 18 : 15))
        return problem();

    // Subtotals carry the country as their first cell and totals do not, which is why each
    // subtotal table below is one column wider than its total table: 8 against 7 for serials, 6
    // against 5 and 5 against 4 for monographs.
    TTableRows typeSubtotals, attributeSubtotals, typeTotals, attributeTotals;
    for (const ICountrySummaryRecordPtr& country : fields.GetCountries()) {
        for (const IBindingTypeSizeRecordPtr& record : country->GetTypeSizes())
            typeSubtotals.push_back(WithCountry(country->GetName(), TypeSizeRow(*record, serial)));
        for (const IBindingAttributeRecordPtr& record : country->GetAttributes())
            attributeSubtotals.push_back(WithCountry(country->GetName(), AttributeRow(*record, serial)));
    }
    for (const IBindingTypeSizeRecordPtr& record : fields.GetTypeSizeTotals())
        typeTotals.push_back(TypeSizeRow(*record, serial));
    for (const IBindingAttributeRecordPtr& record : fields.GetAttributeTotals())
        attributeTotals.push_back(AttributeRow(*record, serial));
    // The chain stops at the first table that cannot be placed, and the tables already inserted
    // are dropped with the document.
    if (!PutTable(*document, "TYPE_SUBTOTAL_TABLE", typeSubtotals, serial ? 8 : 6) ||
        !PutTable(*document, "TYPE_GRANDTOTAL_TABLE", typeTotals, serial ? 7 : 5) ||
        !PutTable(*document, "ATTRIBUTE_SUBTOTAL_TABLE", attributeSubtotals, serial ? 8 : 5) ||
        !PutTable(*document, "ATTRIBUTE_GRANDTOTAL_TABLE", attributeTotals, serial ? 7 : 4))
        return problem();
    return document;
}

void TQelBindingListOutputManager::OutputBindingList(int32_t listType, const IBindingListFieldsPtr& fields)
{
    fields_ = fields;
    const std::unique_ptr<TOdfTextDocument> document = listType == 0 ? BuildMonographDocument() : BuildSerialDocument();
    // Build has already told the user why, so a second box here would repeat it.
    if (!document) return;
    // Has to stay alive until Print returns, since the document is passed on by its path inside
    // this folder.
    const TPrivateFolder run("halvex-binding-list");
    const std::string path = run.Path() + "/binding-list.odt";
    // The empty path is tested first: without a folder, path would be "/binding-list.odt" and
    // SaveAs would aim at the root directory.
    if (run.Path().empty() || !document->SaveAs(path)) {
        BindingListErrorBox(ProblemPrintingBindingListText());
        return;
    }
    std::string failure;
    // Print's own account of what went wrong arrives in failure and is joined to the general
    // message, so the box tells both.
    switch (TDocumentPrinter::Print(path, TimeLimitMs, &failure)) {
    case TDocumentPrintResult::Printed:
        return;
    case TDocumentPrintResult::SoftwareMissing:
        BindingListErrorBox(TDocumentPrinter::WithFailure(GetNewMessage("RequiredSoftwareNotFound"), failure));
        return;
    case TDocumentPrintResult::Failed:
        BindingListErrorBox(TDocumentPrinter::WithFailure(ProblemPrintingBindingListText(), failure));
        return;
    }
}

void PrintQelBindingList(TQelBindingListRecord& record, IParameterSource* connection)
{
    // The manager is a fresh one with an empty TemplateFolder, so this route takes its templates
    // from the data path and uses the default time limit.
    TQelBindingListBuilder builder(std::make_shared<TQelBindingListOutputManager>(), connection);
    builder.PrintBindingList(record);
}

}  // namespace halvex
