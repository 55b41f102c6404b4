/*
 * Helpers that give a default when a text lookup or a number parse fails, open a holdings record
 * in a search window, and make buttons wired to a plain callback.
 */
#include "client/acqz/serials/routing_window_parts.h"

#include <charconv>

#include "client/acqz/shared/acq_form_controls.h"
#include "client/cat/items/holdings_search.h"
#include "client/opac/opac_windows.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex::routing_parts {

std::string UnitText(const char* unit, const std::string& key, const char* english)
{
    const std::string text = GetUnitMessage(unit, key);
    // A text equal to either form of the key is taken as no stored text, so the user sees English
    // rather than a key.
    if (text != key && text != GetUnitMessageKey(unit, key)) return text;
    return english;
}

int32_t NumberOr(const std::string& text, int32_t fallback)
{
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12a", " 12", "+12", "" and "3000000000" (past int32_t) give
    // the fallback, while "-5" gives -5.
    return ec == std::errc() && at == end && !text.empty() ? value : fallback;
}

void ShowHoldingsRecordOf(TConnection& connection, const TMARCRec& holdings)
{
    // In the holdings database: the default one holds the titles.
    TAPISearchPtr search = TAPIHoldingsSearch::CreateSearch(
        SearchConnectionOf(connection), TMARCGeneralAdapter::GetControlNumber(&holdings), 1,
        GetLinkSearchAttribute(TMARCGeneralAdapter::GetRecordTypeCode(&holdings)));
    // Both requests are set up before the hand-over below, since the move gives the search away.
    search->GetSearchRequest().SetString(1, "HOLDINGS");
    search->GetPresentRequest().SetResultSetId("HOLDINGS");
    GetOPACWindows().ShowHoldingsSearch(&connection, std::move(search));
}

ui::TButton* NewButton(ui::TComponent* owner, ui::TWinControl* parent, const char* name, const char* caption,
                       int help, std::function<void()> click)
{
    ui::TButton* button = acq_controls::Button(owner, name, caption, help);
    button->SetParent(parent);
    // The callback is copied into the handler, so whatever it refers to must last as long as the
    // button can be clicked.
    button->OnClick = [click](ui::TObject*) { click(); };
    return button;
}

}  // namespace halvex::routing_parts
