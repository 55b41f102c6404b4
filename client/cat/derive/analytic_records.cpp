/*
 * Starts an analytic record from a host, or links the host into one already open. Both ways end
 * alike: TBibAnalyticTransformer works on the editor's record, then RefreshDisplay() brings the
 * window up to date. Starting a new one first checks the host, resolves the workform path and
 * opens the file, and stops at the first step that fails.
 */
#include "client/cat/derive/analytic_records.h"

#include "client/cat/cat_modules.h"
#include "client/cat/derive/derive_text.h"
#include "client/cat/derive/host_item_entry.h"
#include "client/cat/editor_list.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/dialogs.h"
#include "utilities/data_path.h"
#include "utilities/language/language_table.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

void ShowError(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

void StartAnalytic(TMARCRec* host)
{
    if (!TAnalyticRecordCreator::CanCreateAnalytic(host)) {
        ShowError(GetDataModuleMessage(CatModuleMessages(), "CannotCreateAnalytic"));
        return;
    }
    const auto workform = ResolveDataPath(TAnalyticRecordCreator::WorkformName(*host));
    if (!workform) {
        ShowError(LanguageTable().GetTranslation("CatSys", "WorkformDoesNotExist", "Caption",
                                                 "The workform does not exist."));
        return;
    }
    ICatEditor* editor = EnsureEditorWindow();
    // The workform must be open before the transformer runs, because GetCurrentRecord() is then
    // the record to be filled.
    if (!editor || !editor->OpenWorkformFile(*workform)) return;
    TBibAnalyticTransformer().Transform(host, editor->GetCurrentRecord());
    editor->RefreshDisplay();
}

}  // namespace

bool TAnalyticRecordCreator::CanCreateAnalytic(const TMARCRec* host)
{
    // A null host passes this test, yet StartAnalytic() dereferences the host for the workform
    // name, so CreateAnalytic() turns null away beforehand.
    if (!host || !TCatalogingRegistryInterface().GetUse035ForAnalyticControlNumberTag()) return true;
    // The search goes on past a blank $a: with a first 035 of blanks and a second holding
    // (OCoLC)42, the second gives true.
    for (int n = 0; n < host->CountTags(35); ++n)
        if (!derive::TrimBlanks(derive::Subfield(host->FindTag(35, n), 'a')).empty()) return true;
    return false;
}

std::string TAnalyticRecordCreator::WorkformName(const TMARCRec& host)
{
    return TMARCGeneralAdapter::GetBibLevel(host) == 'm' ? "Catalog\\AnalyticA.wfm" : "Catalog\\AnalyticB.wfm";
}

void TAnalyticRecordCreator::CreateAnalytic(TMARCRec* host)
{
    if (host) StartAnalytic(host);
}

void LinkAnalyticRecord(TMARCRec* host)
{
    if (!host) return;
    ICatEditor* editor = GetActiveEditor();
    TMARCRec* open = editor ? editor->GetCurrentRecord() : nullptr;
    // The blank stands for no editor or no open record. It is neither a nor b, so that case goes
    // on to a new analytic without a question.
    const char level = open ? TMARCGeneralAdapter::GetBibLevel(*open) : ' ';
    if (level != 'a' && level != 'b') return TAnalyticRecordCreator::CreateAnalytic(host);
    switch (ui::MessageDlg(GetNewMessage("CatsysLinkAnalyticRecord"), ui::TMsgDlgType::mtConfirmation,
                           ui::mbYesNoCancel)) {
    case ui::mrYes:
        // Level a or b was read from open, so both open and editor are non-null here.
        TBibAnalyticTransformer().Transform(host, open);
        editor->RefreshDisplay();
        break;
    case ui::mrNo: TAnalyticRecordCreator::CreateAnalytic(host); break;
    default: break;
    }
}

}  // namespace halvex
