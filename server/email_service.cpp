/*
 * Checks a client's send-email request, hands the message to an SMTP relay when one is set, and
 * records it in the outbox table. SendEmail works in a fixed order (user, request shape, header
 * texts, settings, relay, outbox row), and the first check that fails ends the call with a
 * refusal, so a refused message leaves no row. Both tables live in the catalogue's database and
 * are created on demand by the function that touches them. SendEmailResult builds the reply body
 * on its own from the package's type table, so the caller joins it with the outcome.
 */
#include "server/email_service.h"

#include <sqlite3.h>

#include <algorithm>

#include "client/protocol/xar_pdu.h"
#include "platform/mail/smtp_transport.h"
#include "server/canned_replies.h"
#include "server/extended_services.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

constexpr uint8_t kContextClass = 2;
constexpr int kDiagPermissionDenied = 223;
constexpr int kDiagExecutionFailed = 224;

// Runs ahead of the reads and writes below, so a fresh data folder needs no setup step, and IF NOT
// EXISTS makes repeats harmless. The CHECK holds email_settings to the single row 1, which
// SetEmailSettings replaces as a whole.
void EnsureEmailTables(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS email_settings(id INTEGER PRIMARY KEY CHECK(id = 1),"
                   " relay TEXT NOT NULL, fail INTEGER NOT NULL)")
        .Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS outbox(id INTEGER PRIMARY KEY, user TEXT NOT NULL,"
                   " sent_at TEXT NOT NULL, send_to TEXT NOT NULL, reply_to TEXT NOT NULL, attachment TEXT NOT NULL,"
                   " from_address TEXT NOT NULL, attachment_name TEXT NOT NULL, body TEXT NOT NULL,"
                   " subject TEXT NOT NULL)")
        .Run();
}

// The explicit length 3 keeps the NUL in the search set; built from the literal alone, the string
// would end before it and a NUL would go unnoticed.
bool HasLineBreakOrNul(const std::string& text) { return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

TEmailOutcome Refused(int condition, const std::string& reason) { return {false, condition, reason}; }

// The request's seven texts, absent ones empty.
bool RequestTexts(const TBERValue& request, TOutboxMessage& message)
{
    const TBERValue& external = SlotOf(request, 8);
    // Alternative 1 is the request side of the package; the reply goes out as alternative 2.
    if (!external.IsPresent() || external.GetDirectReference() != kSendEmailPackageOid || external.IsRawContent() ||
        external.GetContent().GetChoice() != 1)
        return false;
    const TBERValue& fields = SlotOf(SlotOf(external.GetContent().GetAlternative(), 0), 0);
    if (!fields.IsPresent()) return false;
    // The pointers stand in the order of the request's fields, and the index alone pairs slot and
    // member. Moving an entry would put texts into the wrong members without any error.
    std::string* texts[] = {&message.SendTo, &message.ReplyTo, &message.Attachment, &message.From,
                            &message.AttachmentName, &message.Body, &message.Subject};
    for (size_t i = 0; i < std::size(texts); ++i)
        if (SlotOf(fields, i).IsPresent()) *texts[i] = SlotOf(fields, i).GetText();
    return true;
}

// Why the message cannot go as it stands; empty when it can.
std::string Unsendable(const TOutboxMessage& m)
{
    // Texts that become mail headers are listed; Body and Attachment are left out because line
    // breaks belong in them. The three addresses must stay ahead of the subject, where the "@"
    // loop stops.
    const std::pair<const std::string*, const char*> headers[] = {
        {&m.SendTo, "send-to address"}, {&m.ReplyTo, "reply-to address"}, {&m.From, "from address"},
        {&m.Subject, "subject"},        {&m.AttachmentName, "attachment name"}};
    for (const auto& [text, name] : headers)
        if (HasLineBreakOrNul(*text)) return std::string("the ") + name + " holds a line break or a NUL";
    for (const auto& [text, name] : headers) {
        // Compares addresses of members, not texts, so it ends the loop at the Subject entry
        // whatever the subject reads. An empty address has no "@" either, so an absent reply-to is
        // refused as well.
        if (text == &m.Subject) break;
        if (text->find('@') == std::string::npos) return std::string("the ") + name + " is not an e-mail address";
    }
    return {};
}

struct TSettings {
    std::string Relay;
    bool Fail = false;
};

TSettings ReadSettings(TCatalogue& catalogue)
{
    TSettings settings;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureEmailTables(db);
        TStatement read(db, "SELECT relay, fail FROM email_settings WHERE id = 1");
        // Without a row the defaults stand: no relay and no refusal, so messages are just kept.
        if (read.Step()) settings = {read.Text(0), read.Int(1) != 0};
    });
    return settings;
}

// Passes the message on; the relay's error, empty when it took it.
std::string Relay(const std::string& relay, const TOutboxMessage& m)
{
    // The last colon splits host from port: "localhost:2525" gives localhost and 2525. Without a
    // colon, substr(0, npos) takes the whole text as host and the port is 25.
    const size_t colon = relay.rfind(':');
    TSmtpSettings smtp;
    smtp.Host = relay.substr(0, colon);
    try {
        // stoi throws when no number can be read, as for "localhost:", or when it overflows an
        // int; both end as a refusal text instead of leaving the function.
        smtp.Port = colon == std::string::npos ? 25 : std::stoi(relay.substr(colon + 1));
    } catch (const std::exception&) {
        return "the relay " + relay + " is not HOST:PORT";
    }
    smtp.Security = IsLoopbackMailHost(smtp.Host) ? TSmtpSecurity::ssNone : TSmtpSecurity::ssStartTls;
    smtp.TimeoutSeconds = 30;
    TMailMessage message;
    message.From = m.From;
    message.ReplyTo = m.ReplyTo;
    message.To = m.SendTo;
    message.Subject = m.Subject;
    message.Body = m.Body;
    // A name without text, or text without a name, still makes an attachment; nameless text goes
    // out as attachment.txt.
    if (!m.Attachment.empty() || !m.AttachmentName.empty())
        message.Attachments.push_back({m.AttachmentName.empty() ? "attachment.txt" : m.AttachmentName, "", m.Attachment});
    const TMailResult result = TSmtpMailTransport(smtp).Send(message);
    return result.Sent ? std::string() : "the relay did not take the e-mail: " + result.Text;
}

}  // namespace

void SetEmailSettings(TCatalogue& catalogue, const std::string& relay, bool fail)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureEmailTables(db);
        TStatement(db, "INSERT OR REPLACE INTO email_settings(id, relay, fail) VALUES(1, ?, ?)")
            .Bind(1, relay)
            .Bind(2, int64_t{fail ? 1 : 0})
            .Run();
    });
}

TEmailOutcome SendEmail(TCatalogue& catalogue, const std::string& user, const TBERValue& request)
{
    if (user.empty()) return Refused(kDiagPermissionDenied, "e-mail is sent for a logged-in user only");
    TOutboxMessage message;
    if (!RequestTexts(request, message)) return Refused(kDiagExecutionFailed, "the send-email request is missing");
    if (const std::string why = Unsendable(message); !why.empty()) return Refused(kDiagExecutionFailed, why);
    const TSettings settings = ReadSettings(catalogue);
    // Tested after the message itself, so a malformed message gets its own reason even while the
    // server refuses everything.
    if (settings.Fail) return Refused(kDiagExecutionFailed, "the server is set to send no e-mail");
    // Relaying comes before the insert, so a message the relay turns down is not kept. It also
    // runs outside WithDatabase, so a slow relay is not waited for inside the database callback.
    if (!settings.Relay.empty())
        if (const std::string why = Relay(settings.Relay, message); !why.empty())
            return Refused(kDiagExecutionFailed, why);
    message.User = user;
    message.SentAt = UtcTimestamp();
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureEmailTables(db);
        TTransaction transaction(db);
        TStatement keep(db, "INSERT INTO outbox(user, sent_at, send_to, reply_to, attachment, from_address,"
                            " attachment_name, body, subject) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        keep.Bind(1, message.User).Bind(2, message.SentAt).Bind(3, message.SendTo).Bind(4, message.ReplyTo);
        keep.Bind(5, message.Attachment).Bind(6, message.From).Bind(7, message.AttachmentName);
        keep.Bind(8, message.Body).Bind(9, message.Subject);
        keep.Run();
        transaction.Commit();
    });
    return {true, 0, ""};
}

TBERValue SendEmailResult(bool sent)
{
    // The reply's shape from the package's type: wrapper sequences around
    // the one holding the sent flag, field [1].
    const TExternalType* type = FindExternalType(kSendEmailPackageOid);
    const TTagEntry* result = nullptr;
    if (type && type->Content.Table)
        for (size_t i = 0; i < type->Content.Table->Count; ++i)
            if ((*type->Content.Table)[i].TagNumber == 2 && (*type->Content.Table)[i].TagClass == kContextClass)
                result = &(*type->Content.Table)[i];
    if (!result || !result->Table) throw Exception("no reply type of " + std::string(kSendEmailPackageOid));
    TBERValue outer = DefaultValue(*result);
    const TTagTable* table = result->Table;
    TBERValue* inner = InnermostSequence(outer, table);
    // The slot is found by tag, not by position: index s of table names slot s of inner. The flag
    // must be set before outer is moved, since inner points into it.
    for (size_t s = 0; s < table->Count; ++s)
        if ((*table)[s].TagNumber == 1 && (*table)[s].TagClass == kContextClass) (*inner)[s] = TBERValue::Boolean(sent);
    return TBERValue::Choice(2, std::move(outer));
}

std::vector<TOutboxMessage> OutboxMessages(TCatalogue& catalogue)
{
    std::vector<TOutboxMessage> messages;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureEmailTables(db);
        // The column order is the member order of TOutboxMessage, because the rows below are
        // filled by position; nine strings in another order would still compile.
        TStatement all(db, "SELECT user, sent_at, send_to, reply_to, attachment, from_address, attachment_name, body,"
                           " subject FROM outbox ORDER BY id");
        while (all.Step())
            messages.push_back({all.Text(0), all.Text(1), all.Text(2), all.Text(3), all.Text(4), all.Text(5),
                                all.Text(6), all.Text(7), all.Text(8)});
    });
    return messages;
}

}  // namespace halvex::server
