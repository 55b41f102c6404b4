/*
 * Writes the 787 fields that tie a title to its reel, in either direction, and can store the
 * changed record on the server. WriteField and LinkTitlesToReel both go through AddReelLink, which
 * puts a "Reel" link into a title; AddTitleLink puts a "Title" link into a reel. Server messages
 * are gathered in a messages window that is freed again if it was not shown.
 */
#include "client/cat/kamsy/title_bib_relationship_field_builder.h"

#include <memory>

#include "client/cat/kamsy/cataloging_source_field_builder.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace title_links {

// Inserts a new 787 at every call, so one call makes one link. For label "Reel" and id "12" the
// field ends in $gReel, the title in $t and $w with the organisation code in brackets followed by
// 12.
void InsertLink(TMARCRec& record, const char* label, const std::string& title, const std::string& id)
{
    TMARCTag* link = record.InsertTag("787", "1 ", "");
    link->SetSubfield('7', 0, "nngm");
    link->SetSubfield('g', 0, label);
    link->SetSubfield('t', 0, title);
    link->SetSubfield('w', 0, std::string("(") + kArchiveOrganisationCode + ")" + id);
}

// A messages window bound to the connection, not shown until it holds
// something; the application owns it.
std::shared_ptr<IMessageReporter> NewReporter(TConnection* connection)
{
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    if (connection) messages->SetConnection(connection);
    return messages->GetReporter();
}

// Replaces the stored record; the server's messages go to reporter.
void Replace(TMARCRec& record, const ISearchConnectionPtr& connection, IMessageReporter& reporter)
{
    // The record's own control number says which stored record is replaced, so it must be the one
    // the server knows. The update holds a pointer to the record, which has to live until Execute
    // returns.
    TRecordESUpdate update(2, &record, TMARCGeneralAdapter::GetControlNumber(&record));
    TCommandRecord saved;
    update.Execute(connection, reporter, saved);
}

}  // namespace title_links

// Without a reel nothing is written. A reel without a 245 is still linked, with an empty title,
// since the control number carries the link.
void TTitleBibRelationshipFieldBuilder::WriteField(TMARCRec* record, const TMARCRec* reelRecord)
{
    if (!reelRecord) return;
    const TMARCTag* title = reelRecord->FindTag(245, 0);
    AddReelLink(record, title ? title->GetSubfield('a', 0) : std::string(),
                TMARCGeneralAdapter::GetControlNumber(reelRecord));
}

void TTitleBibRelationshipFieldBuilder::AddReelLink(TMARCRec* record, const std::string& reelTitle,
                                                    const std::string& reelId)
{
    if (record) title_links::InsertLink(*record, "Reel", reelTitle, reelId);
}

// The link goes into the caller's record first; without updateOnServer, or when the record has no
// connection, it stays there and nothing is sent.
void TTitleBibRelationshipFieldBuilder::AddTitleLink(TMARCRec& reelRecord, const std::string& titleText,
                                                     const std::string& titleId, bool updateOnServer)
{
    title_links::InsertLink(reelRecord, "Title", titleText, titleId);
    if (!updateOnServer) return;
    TConnection* connection = GetObjectConnection(&reelRecord);
    if (!connection) return;
    const std::shared_ptr<IMessageReporter> reporter = title_links::NewReporter(connection);
    title_links::Replace(reelRecord, SearchConnectionOf(*connection), *reporter);
    // A link stored without a message leaves no window behind.
    TMsgDispForm::FreeIfNotShown(reporter);
}

void TTitleBibRelationshipFieldBuilder::LinkTitlesToReel(const std::vector<std::string>& titleKeys,
                                                         const std::string& reelTitle, const std::string& reelId,
                                                         TConnection* connection)
{
    if (titleKeys.empty() || !connection) return;
    // One reporter serves the whole run, so the messages about several titles end up in one
    // window.
    const std::shared_ptr<IMessageReporter> reporter = title_links::NewReporter(connection);
    const ISearchConnectionPtr on = SearchConnectionOf(*connection);
    for (const std::string& key : titleKeys) {
        TCommandRecord fetched;
        TRecordSearch search(key, false, "DEFAULT", 12101);
        // A title that cannot be fetched is skipped and the rest are still linked; its messages
        // remain in the reporter.
        if (!search.Execute(on, *reporter, fetched)) continue;
        TXarRecord* found = fetched.XarRecord();
        TMARCRec* marc = found ? found->GetMARCRecord() : nullptr;
        if (!marc) continue;
        // The fetched record belongs to the command's result, which ends with this pass; the link
        // is added to a copy of our own.
        TPartialPtr<TMARCRec> copy = marc->Clone();
        copy->SetOwner(connection);
        AddReelLink(copy.get(), reelTitle, reelId);
        title_links::Replace(*copy, on, *reporter);
    }
    // Must come before the next line, which frees a window that is not shown.
    reporter->ShowIfNotEmpty();
    TMsgDispForm::FreeIfNotShown(reporter);
}

}  // namespace halvex
