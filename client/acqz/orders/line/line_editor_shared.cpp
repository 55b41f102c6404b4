/*
 * Serves the line editing windows with number and currency conversions and with the lookup of a
 * line's title in the catalogue. SearchLineRecord builds and sends the search, its answer goes
 * through TakeLineRecordAnswer, and a usable MARC record ends up in the caller's callback.
 * RelinkedTitle can then turn such a record into the texts and id a line needs. The functions keep
 * no state between calls; the search object belongs to the caller.
 */
#include "client/acqz/orders/line/line_editor_shared.h"

#include <charconv>
#include <climits>
#include <memory>
#include <utility>

#include "client/acqz/orders/po_element_fields.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/query.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/dialogs.h"
#include "utilities/exceptions.h"

namespace halvex::po_line_editor {

namespace {

// Used twice for one search: when the request is built and as the value of its type 1 attribute.
constexpr int kUseLineBibId = 12101;

}  // namespace

// Accepts the text only if all of it is one number: "42" and "-3" pass, while "2x", " 5", "+5", an
// empty text and a value beyond 64 bits give nullopt.
std::optional<int64_t> WholeNumber(const std::string& text)
{
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end) return std::nullopt;
    return value;
}

TDecimalAmount EditAmount(const TOvelCurrencyEdit* edit)
{
    return TDecimalAmount{edit->GetValue(), CurrencyAmountScale}.Normalized();
}

// The edit holds a bare integer counted at CurrencyAmountScale. An amount may come at another
// scale, so its digits are rescaled first; passed on as they are, they would mean a different sum.
void SetEditAmount(TOvelCurrencyEdit* edit, const TDecimalAmount& value)
{
    edit->SetValue(value.Rescaled(CurrencyAmountScale).Digits);
}

// Anything but a search, null included, is reported by class name and dropped. The callback runs
// only for a MARC record, and at most once.
void TakeLineRecordAnswer(TObject* answer, const std::function<void(const TMARCRec&)>& shown)
{
    auto* done = dynamic_cast<TAPISearch*>(answer);
    if (!done) {
        ui::MessageDlg("LineItemDlg received a " + (answer ? answer->ClassName() : std::string("nil")),
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    // A title the catalogue does not hold is no error: the line's own texts stand.
    if (done->GetResultCount() == 0 && done->GetDiagnosticCount() == 0) return;
    // An empty result gets this far only with diagnostics, so that a failure can be shown. The
    // count is tested again because ExtractRecord below needs at least one result.
    if ((done->Failed() && done->ShowErrors()) || done->GetResultCount() == 0) return;
    TPartialPtr<TXarRecord> record = done->ExtractRecord(1);
    // The record is freed when this function returns, so the callback must copy what it wants to
    // keep.
    if (const auto* marc = dynamic_cast<const TMARCRec*>(record.get())) shown(*marc);
}

// Returns null if the line has no positive bib id or if sending fails; otherwise the caller owns
// the search, which is released through ReleaseSearch.
TAPISearchPtr SearchLineRecord(TConnection& connection, int32_t bibId, std::function<void(const TMARCRec&)> shown,
                               TObject* target)
{
    TAPISearchPtr search(nullptr, &ReleaseSearch);
    if (bibId <= 0) return search;
    try {
        // The request is built from the searcher first, as both are moved into the search object
        // below.
        ISearchConnectionPtr searcher = SearchConnectionOf(connection);
        auto request = TAPISearch::BuildSearchRequest(*searcher, 1, kUseLineBibId, "");
        request->SetString(1, "ACQZTMP");
        request->SetString(3, "F");
        const int format = Globals().GetBibliographicMARCFormat();
        request->SetString(5, format == 1                  ? "1.2.840.10003.5.1000.24.40"
                              : format == 4 || format == 5 ? "1.2.840.10003.5.1"
                                                           : "1.2.840.10003.5.10");
        request->SetInteger(2, 2);
        request->SetInteger(1, 1);
        request->SetInteger(3, 0);
        request->SetReplaceIndicator(true);
        request->GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, kUseLineBibId));
        request->GetSimpleTerm().GetTerm().SetText(std::to_string(bibId));
        search.reset(new TAPISearch(std::move(searcher), std::move(request)));
        search->SetQueryText("ACQZ bibid search");
        // Read back from the request, so that the record is fetched in the same syntax the search
        // named.
        search->GetPresentRequest().SetPreferredRecordSyntax(search->GetSearchRequest().GetString(5));
        // The callback is moved into the handler because the answer may come after this function
        // has returned.
        search->ExecuteAndNotify(
            [shown = std::move(shown)](TObject*, TObject*, TAPISearch* done) { TakeLineRecordAnswer(done, shown); },
            target);
    } catch (const Exception& error) {
        // The search may already exist when the exception comes; dropping it gives the caller null
        // rather than one that was never properly sent.
        search.reset();
        ui::MessageDlg(std::string("Exception ") + error.ClassName() + " has been raised: " + error.Message(),
                       ui::TMsgDlgType::mtError, ui::mbOK);
    }
    return search;
}

std::optional<TRelinkedTitle> RelinkedTitle(const TMARCRec& record, bool lineHasStandardNumber,
                                            const TRelinkTexts& texts)
{
    const std::optional<int64_t> number = WholeNumber(TMARCGeneralAdapter::GetControlNumber(&record));
    // The range is checked on the 64-bit value before the cast: 2147483648 would not fit the
    // 32-bit id and yields nullopt.
    if (!number || *number < 0 || *number > INT32_MAX) return std::nullopt;
    TRelinkedTitle title;
    title.BibId = static_cast<int32_t>(*number);
    title.Title = po_fields::Trimmed(TMARCGeneralAdapter::GetTitle(&record, true));
    if (title.Title.empty()) title.Title = texts.NoTitle;
    title.Author = po_fields::Trimmed(TMARCGeneralAdapter::GetAuthor(&record));
    if (title.Author.empty()) title.Author = texts.NoAuthor;
    // In MARC 21 these are the ISBN and ISSN fields; the first one present wins.
    for (const int tag : {20, 22})
        if (const TMARCTag* field = record.FindTag(tag, 0)) {
            title.StandardNumber = field->GetSubfield('a', 0);
            break;
        }
    if (!lineHasStandardNumber) title.StandardNumber = texts.NoIsbn;
    return title;
}

}  // namespace halvex::po_line_editor
