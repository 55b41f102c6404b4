/*
 * Builds the OPAC's action list and message table and keeps the actions' enabled and visible
 * states up to date. The constructor wires each search action to OpenSearchPage with its tag, and
 * most of the others to small helpers that open a window by class name or reconnect. Actions are
 * told apart later by name and category, so those strings tie the constructor to OPACActionUpdate.
 * That update runs from the list's OnUpdate for a single action, or from OPACActionListUpdate for
 * the whole list. The messages can also be had through GetOPACMessage without a module object.
 */
#include "client/opac/opac_module.h"

#include "client/shell/module_actions.h"
#include "client/opac/opac_commands.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/shell/window_registry.h"
#include "platform/ui/actions.h"
#include "platform/ui/types.h"
#include "utilities/language/message_string.h"
#include "utilities/singleton.h"

namespace halvex {

// Pairs a heading letter with the name of a message, not with its text; the names are found in
// OPACMessages below. Letters may share a message: f, g and t lead to the series title, and h, i,
// k, l and m to "AAP". A new letter needs a name that exists in that table.
const std::vector<std::pair<char, const char*>> OPACBrowseBibLvlNameMap = {
    {'a', "HeadingTypeKeyTitleMessageStringOnBrowseWindow"},
    {'b', "HeadingTypeVariantTitleMessageStringOnBrowseWindow"},
    {'c', "HeadingTypeAbbreviatedTitleMessageStringOnBrowseWindow"},
    {'f', "HeadingTypeSeriesMessageStringOnBrowseWindow"},
    {'g', "HeadingTypeSeriesMessageStringOnBrowseWindow"},
    {'t', "HeadingTypeSeriesMessageStringOnBrowseWindow"},
    {'h', "HeadingTypeAAPMessageStringOnBrowseWindow"},
    {'i', "HeadingTypeAAPMessageStringOnBrowseWindow"},
    {'k', "HeadingTypeAAPMessageStringOnBrowseWindow"},
    {'l', "HeadingTypeAAPMessageStringOnBrowseWindow"},
    {'m', "HeadingTypeAAPMessageStringOnBrowseWindow"},
    {'u', "HeadingTypeUniformTitleMessageStringOnBrowseWindow"},
};

namespace {

// Used as an action category, but it works as a mark: OPACActionUpdate disables actions that carry
// it during a guest session. The constructor and the update must use the same string.
constexpr const char* kValidateUserActions = "ValidateUserActions";

// Name and English text of each message. The module's constructor and GetOPACMessage both build
// from this function, so an entry added here reaches both. The names are lookup keys; changing one
// also means changing the places that ask for it, such as the heading map above.
std::vector<TMessageEntry> OPACMessages()
{
    return {
        {"HeadingTypeSeriesMessageStringOnBrowseWindow", "series title"},
        {"HeadingTypeAAPMessageStringOnBrowseWindow", "AAP"},
        {"HeadingTypeUniformTitleMessageStringOnBrowseWindow", "uniform title"},
        {"TermsMessageStringForBrowseWindowPSE", "Terms"},
        {"HitsMessageStringForBrowseWindowPSE", "Hits"},
        {"BrowseListMessageStringForBrowseWindowPSE", "Browse List"},
        {"SearchMessageStringForBrowseWindowPSE", "Search:"},
        {"HoldingsFormatterSupplementsLabel", "Supplements"},
        {"HoldingsFormatterIndexesLabel", "Indexes"},
        {"SortFailedMessage", "Sort failed."},
        {"NoSortResultsMessage", "Sort failed. The result set has been lost: please repeat the search."},
        {"PartialSortMessage", "Partial results received. Items may not display properly.  Display anyway?"},
        {"HeadingTypeKeyTitleMessageStringOnBrowseWindow", "key title"},
        {"HeadingTypeVariantTitleMessageStringOnBrowseWindow", "variant title"},
        {"HeadingTypeAbbreviatedTitleMessageStringOnBrowseWindow", "abbreviated title"},
        {"NoEditPermissionForNotes", "There are no existing notes for this record."},
        {"AuthorityTypeCorporateNameMessageString", "Corporate Name"},
        {"AuthorityTypeConferenceNameMessageString", "Conference/Meeting Name"},
        {"HeadingTypeSubdivisionMessageString", "subdivision"},
        {"HeadingTypeGenreFormMessageString", "genre/form"},
        {"UseFondsFilter", "Do you really want to apply fonds level filtering to this search?"},
        {"CannotPerformOpMessage",
         "Sorry, there was a problem performing the operation.  If you were trying to send an email, make sure you "
         "have a default email client configured."},
        {"ZunSaveReminderLetter", "Save Reminder Letter"},
        {"ProblemPrintingReminderLetter", "Sorry, there was a problem printing the reminder letter."},
        {"NoReminderTemplateFile", "Sorry, the reminder letter cannot be printed because the template file is missing."},
        {"NoIndustriesConfigured", "Please configure at least one Industry Code in the Wemble."},
        {"ProblemPrintingISBNLetter", "Sorry, there was a problem generating the ISBN lettter."},
        {"NoISBNTemplateFile", "Sorry, the ISBN letter cannot be printed because the template file is missing."},
        {"PrintISBNLetters", "Generate ISBN letters?"},
        {"ZunSaveISBNLetter", "Save ISBN Letter"},
        {"HeadingTypeMultiVolumeMessageStringOnBrowseWindow", "multi-volume title"},
        {"HeadingTypeAuthorTitleSeriesMessageStringOnBrowseWindow", "series"},
        {"ReplaceRecordInEditorFailed", "Sorry, the 001/003 tags are missing from the record in the Editor."},
    };
}

// With a current connection the window (pattern of the row), else the
// no-connection message.
void OpenWithConnection(const char* className, char pattern)
{
    // The check comes first, so no window request is made without a connection. ShowNoConnection
    // is not the function of that name in the commands file, which is local to that file.
    if (!CurrentModuleConnection()) {
        ShowNoConnection();
        return;
    }
    TWindowRequest request;
    request.ClassName = className;
    request.Pattern = pattern;
    OpenModuleWindow(request);
}

// The same request without the connection check, so the connection list can be opened while there
// is no connection. The reminder windows come this way too.
void OpenWindow(const char* className, char pattern)
{
    TWindowRequest request;
    request.ClassName = className;
    request.Pattern = pattern;
    OpenModuleWindow(request);
}

// Without a current connection this does nothing and shows no message, unlike OpenWithConnection.
// The flag separates its two callers: false for refreshing the connection, true for switching the
// user.
void Refresh(bool newLogin)
{
    if (!CurrentModuleConnection()) return;
    TSingleton<TConnectionManager>::Instance().ReconnectCurrent(newLogin);
}

}  // namespace

TOPACModule::TOPACModule(ui::TComponent* owner) : TMessageDataModule(owner, "OPACModule", OPACMessages())
{
    // Created with this module as its owner; no pointer to it is kept here.
    new TMessageStringList(this);
    OPACActionList = new ui::TActionList(this);
    OPACActionList->SetName("OPACActionList");
    // Each action of the list in its turn, not all of them for each.
    OPACActionList->OnUpdate = [](ui::TBasicAction* action, bool& handled) {
        // The patron format flag is read anew at each update, so a change shows at the next one.
        // An action that is no TAction is left alone but still reported as handled.
        if (auto* one = dynamic_cast<ui::TAction*>(action)) OPACActionUpdate(*one, TPatronFormatFlag::IsSet());
        handled = true;
    };
    // One row for each search action. Validate puts the action under the guest check, and an empty
    // ShortCut means that it has no key.
    struct TSearchRow {
        const char* Name;
        const char* Caption;
        int Tag;
        bool Validate;
        const char* ShortCut;
    };
    // The tags are the commands of OpenOPACSearchPage and lie within the 100 to 149 that
    // HandleOPACCommand accepts for searches, so a menu item with the same tag opens the same
    // page.
    const TSearchRow searches[] = {
        {"PatronSearchAction", "Patron Barcode", 139, false, ""},
        {"ItemSearchAction", "Item Barcode", 136, true, "F3"},
        {"NameSearchAction", "Patron Name", 105, true, "F8"},
        {"ISSNSearchAction", "ISSN", 135, false, ""},
        {"ISSNSerialsSearchAction", "ISSN Serials", 141, true, "F10"},
        {"ISBNSearchAction", "ISBN", 134, false, ""},
    };
    for (const TSearchRow& row : searches) {
        // Copied into a local so that the lambda holds the number by value. The action runs long
        // after the constructor and its rows are gone, and a captured reference to the row would
        // then dangle.
        const int tag = row.Tag;
        ui::TAction* action = AddModuleAction(OPACActionList, row.Name, row.Caption, row.Caption,
                                              [tag] { OpenSearchPage(tag); });
        action->SetTag(tag);
        // Applies to the item barcode, patron name and ISSN serials searches; the other three
        // carry no category from here and escape the guest check.
        if (row.Validate) action->SetCategory(kValidateUserActions);
        // Tests the first character, so "" skips the conversion while "F3" is turned into a key
        // code.
        if (*row.ShortCut) action->SetShortCut(ui::TextToShortCut(row.ShortCut));
    }
    AddModuleAction(OPACActionList, "SearchByStateAction", "Search by State", "",
                    [] { OpenWithConnection("TOPACSearchStateRecordsForm", 'S'); });
    AddModuleAction(OPACActionList, "SerialAbbreviationSearchAction", "Serial Abbreviation", "",
                    [] { OpenWithConnection("TSerialAbbreviationForm", 'M'); });
    AddModuleAction(OPACActionList, "ConnectionListAction", "", "Connection List",
                    [] { OpenWindow("TConnectionListForm", 'N'); });
    AddModuleAction(OPACActionList, "RefreshConnectionAction", "", "Refresh Connection", [] { Refresh(false); });
    AddModuleAction(OPACActionList, "SwitchUserAction", "", "Switch User", [] { Refresh(true); });
    AddModuleAction(OPACActionList, "ZunUndeliveredPeriodicalNewAction",
                    "Generate Undelivered Periodical Reminder for New Publisher", "",
                    [] { OpenWindow("TUndeliveredPeriodicalsForm", 'F'); });
    AddModuleAction(OPACActionList, "ZunUndeliveredBookNewAction",
                    "Generate Undelivered Book Reminder for New Publisher", "",
                    [] { OpenWindow("TUndeliveredBooksForm", 'F'); });
    AddModuleAction(OPACActionList, "ZunMissingIncorrectBookNewAction", "Generate Reminder Letter for New Publisher",
                    "", [] { OpenWindow("TMissingIncorrectBooksForm", 'N'); });
    AddModuleAction(OPACActionList, "ZunGenerateISBNLetters", "Generate ISBN Letters");
}

void TOPACModule::OPACActionListUpdate()
{
    // Read once for the whole pass, so every action in it is judged by the same flag.
    const bool patronFormat = TPatronFormatFlag::IsSet();
    for (int i = 0; i < OPACActionList->GetActionCount(); ++i) OPACActionUpdate(*OPACActionList->GetAction(i), patronFormat);
}

// Sets the state in two steps: first whether the session may use the action, then whether the
// patron format hides it. With the flag set in a session that is not a guest's, PatronSearchAction
// and NameSearchAction are first enabled, then disabled and hidden. With the flag clear both are
// visible, and NameSearchAction is enabled only outside a guest session. The constructor's lambda
// calls this without an object, so it has to stay static.
void TOPACModule::OPACActionUpdate(ui::TAction& action, bool patronFormat)
{
    const std::string& name = action.GetName();
    const bool patron = name == "PatronSearchAction" || name == "NameSearchAction";
    // Both ways: a connection without the flag enables and shows them again.
    if (action.GetCategory() == kValidateUserActions) action.SetEnabled(IsNotGuestSession());
    else if (patron) action.SetEnabled(true);
    // Visibility is a matter for the two patron searches alone; other actions keep theirs.
    if (!patron) return;
    // Relies on the enabled state set just above, so the two steps cannot change places. For a
    // guest NameSearchAction is already disabled, and with the flag set its visibility stays as it
    // was.
    if (action.GetEnabled() && patronFormat) {
        action.SetEnabled(false);
        action.SetVisible(false);
    } else if (!patronFormat) {
        action.SetVisible(true);
    }
}

// The connection check happens in OpenOPACSearchPage, so the search actions need none of their
// own.
void TOPACModule::OpenSearchPage(int tag) { OpenOPACSearchPage(tag); }

// Compares names exactly, including case, and returns the first match. The result is null for an
// unknown name, so callers must check it; the action still belongs to the list.
ui::TAction* TOPACModule::FindAction(const std::string& name) const
{
    for (int i = 0; i < OPACActionList->GetActionCount(); ++i)
        if (OPACActionList->GetAction(i)->GetName() == name) return OPACActionList->GetAction(i);
    return nullptr;
}

std::string GetOPACMessage(std::string_view name)
{
    // Built at the first call and kept until the program ends. It carries the same module name,
    // "OPACModule", as the module itself, so the two must be changed together.
    static const TMessageTable table("OPACModule", OPACMessages());
    return GetDataModuleMessage(table, name);
}

}  // namespace halvex
