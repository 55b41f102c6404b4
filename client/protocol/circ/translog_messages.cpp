#include "client/protocol/circ/translog_messages.h"

#include <charconv>
#include <utility>

#include "client/circ/patrons/patron_notes.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/user_list.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/protocol_errors.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/string_wizard.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

// The circulation module's texts these lines use.
const TMessageTable& CircModuleTexts()
{
    // Built at the first call and kept until the program ends. Every key this file passes to C()
    // is in this table.
    static const TMessageTable module("CircModule", {{"CircObjUsername", "Operator"},
                                                     {"OverdueMessageString", "(Overdue)"},
                                                     {"CircObjBlockOverride", "Block Override"},
                                                     {"CircObjYes", "Yes"},
                                                     {"CircObjNo", "No"},
                                                     {"CircObjOverrideOperator", "Override Operator"},
                                                     {"CircObjBlockDetails", "Block Details"},
                                                     {"CircObjDiagnostic", "Diagnostic"}});
    return module;
}

// Captions come from three sources: C() reads the table above, N() the newer messages and K() the
// circulation object texts. The same key may not exist in all three, so a caption has to keep its
// function. N() takes a std::string because one caller puts its key together at run time.
std::string C(const char* key) { return GetDataModuleMessage(CircModuleTexts(), key); }
std::string N(const std::string& key) { return GetNewMessage(key); }
std::string K(const char* key) { return CircObjText(key); }

// Both ends count: In(t, 13, 18) holds for 13 and for 18.
bool In(int t, int first, int last) { return t >= first && t <= last; }

// Does not treat 0 as "no date"; each caller tests for that first.
std::string When(TDateTime value) { return TStringWizard::FormatDateTimeUTF8("ddddd tt", value); }

// Gives nullptr both for a null connection and for an object that is no parameter source, so the
// callers need just one test for their fallback.
IParameterSource* SourceOf(TObject* connection) { return dynamic_cast<IParameterSource*>(connection); }

std::string UserName(TObject* connection, int number)
{
    // Prefers the user list of this connection; without a parameter source the static lookup has
    // to do with the number alone.
    if (IParameterSource* source = SourceOf(connection)) return TUserParamList(source).GetUserDisplayName(number);
    return TUserNameFinder::GetUserDisplayName(number);
}

std::string PatronTypeName(TObject* connection, const std::string& code)
{
    IParameterSource* source = SourceOf(connection);
    // Without a parameter source the code itself is shown, so the line stays and only the readable
    // name is lost.
    return source ? TGeneralParameters(source).GetPatronTypeName(code) : code;
}

std::string CodeDescription(TObject* connection, int code)
{
    // Two things can be missing, the parameter connection and its circulation parameters. Either
    // way the code is shown as a number.
    if (auto* c = dynamic_cast<IParameterConnection*>(connection))
        if (TCirculationParameters* parameters = c->GetCirculationParameterSet())
            return parameters->GetCodeDescription(code);
    return std::to_string(code);
}

// The number a text holds; false for anything else.
bool NumberOf(const std::string& text, int& value)
{
    // The whole text must be used up, so "12" is a number while "12a", " 12" and an empty text are
    // not. For "12a" the value has already been set to 12 when false is returned, so callers must
    // look at the result before they use it.
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty();
}

}  // namespace

// ------------------------------------------------------------ request

TXarTransLogRequest::TXarTransLogRequest(TObject* connection)
    : TXarCircHistoryRequest(connection, coTransLogRequest, bt::T184, 5)
{
    // Starts the fields behind SetField's indexes 2 and 3 at 0. Index 1 gets no value here.
    SetCircInteger(*Field(7), 0);
    SetCircInteger(*Field(8), 0);
}

void TXarTransLogRequest::SetText(int index, const std::string& text)
{
    // The index is also the tag; other indexes are ignored without an error.
    if (index >= 1 && index <= 2) SetOptionalText(index, text);
}

void TXarTransLogRequest::SetField(int index, int value)
{
    // Indexes 1 to 3 map to tags 6 to 8, and anything else is ignored.
    if (index < 1 || index > 3) return;
    TBERValue* f = Field(5 + index);
    if (!f) return;
    // For index 1 a value of -1 stands for "absent". The other two are written as given, 0
    // included.
    if (index == 1) SetCircOptionalInteger(*f, value, -1);
    else SetCircInteger(*f, value);
}

// ------------------------------------------------------------ line

TXarTransLogData::TXarTransLogData(TObject* connection, const TBERValue& line) : connection_(connection)
{
    // The two lambdas read by tag, and the second also takes the value that stands for an absent
    // number. That choice matters to GetInfoLines: -1 is used where 0 can be a real value, as for
    // the operator, and 0 where it cannot, as for the bibliographic id.
    auto f = [&line](int tag) -> const TBERValue& { return CircField(line, bt::T183, tag); };
    auto i = [&f](int tag, int64_t absent) { return static_cast<int>(CircInteger(f(tag), absent)); };
    TransactionType = i(1, 0);
    ReserveFlag = i(2, -1);
    TransactionDate = CircDateTimeText(f(3));
    TransactionLocation = i(4, 0);
    Operator = i(5, -1);
    BibId = i(6, 0);
    // The tags are not continuous: 7 and 9 are passed over, so the names Text8 and Text10 follow
    // the tags and not a count.
    Text8 = CircText(f(8));
    Text10 = CircText(f(10));
    PatronClass = CircText(f(11));
    CallNumber = CircText(f(12));
    FirstDate = CircDateTimeText(f(13));
    SecondDate = CircDateTimeText(f(14));
    ThirdDate = CircDateTimeText(f(15));
    FirstNumber = i(16, 0);
    SecondNumber = i(17, 0);
    ThirdNumber = i(18, 0);
    // Unlike the three numbers before it, this one is -1 when absent, so that a renewal count of 0
    // can still be shown.
    FourthNumber = i(19, -1);
    FineAmount = CircAmount(f(20), 0);
    FirstText = CircText(f(21));
    RequestLevel = CircText(f(22));
    Units = CircText(f(23));
    // Only 1 means denied; other numbers count as not denied. RolledBack below is read the same
    // way.
    Denied = i(24, 0) == 1;
    TransactionRef = i(25, -1);
    HostName = CircText(f(26));
    PreviousDueDate = CircDateTimeText(f(27));
    Channel = i(28, -1);
    Notes = CircBlankedText(CircText(f(29)));
    OverrideOperator = i(30, -1);
    // The list may be absent, and so may single entries in it; the absent ones are skipped, so an
    // index counts just the diagnostics that were there.
    const TBERValue& diagnostics = f(31);
    if (diagnostics.IsPresent())
        for (const TBERValue& d : diagnostics.Items())
            if (d.IsPresent()) diagnostics_.push_back(TXarDiagRec::CreateFromRecord(d));
    NewItemCheckinStatus = CircText(f(32));
    PatronBarcodeType = i(33, -1);
    GroupRequest = i(34, 0);
    RequestFeeExempt = i(35, 0);
    RolledBack = i(36, 0) == 1;
    ItemClass = i(37, -1);
    OwningLocation = i(38, -1);
    ShelfLocation = i(39, -1);
    PatronId = i(40, -1);
    CollectionCode = CircText(f(41));
}

// Written out because the diagnostics are held through owning pointers and cannot be copied member
// by member. A field added to the class must be added to this list too, or copies lose its value
// without any warning. The copy refers to the same connection as the original.
TXarTransLogData::TXarTransLogData(const TXarTransLogData& other)
    : TObject(), TransactionType(other.TransactionType), ReserveFlag(other.ReserveFlag),
      TransactionDate(other.TransactionDate), TransactionLocation(other.TransactionLocation),
      Operator(other.Operator), BibId(other.BibId), Text8(other.Text8), Text10(other.Text10),
      PatronClass(other.PatronClass), CallNumber(other.CallNumber), FirstDate(other.FirstDate),
      SecondDate(other.SecondDate), ThirdDate(other.ThirdDate), FirstNumber(other.FirstNumber),
      SecondNumber(other.SecondNumber), ThirdNumber(other.ThirdNumber), FourthNumber(other.FourthNumber),
      FineAmount(other.FineAmount), FirstText(other.FirstText), RequestLevel(other.RequestLevel),
      Units(other.Units), Denied(other.Denied), TransactionRef(other.TransactionRef), HostName(other.HostName),
      PreviousDueDate(other.PreviousDueDate), Channel(other.Channel), Notes(other.Notes),
      OverrideOperator(other.OverrideOperator), NewItemCheckinStatus(other.NewItemCheckinStatus),
      PatronBarcodeType(other.PatronBarcodeType), GroupRequest(other.GroupRequest),
      RequestFeeExempt(other.RequestFeeExempt), RolledBack(other.RolledBack), ItemClass(other.ItemClass),
      OwningLocation(other.OwningLocation), ShelfLocation(other.ShelfLocation), PatronId(other.PatronId),
      CollectionCode(other.CollectionCode), Blocked(other.Blocked), connection_(other.connection_)
{
    // Each diagnostic is duplicated, so the copy's diagnostics stay valid after the original is
    // gone.
    for (const auto& d : other.diagnostics_) diagnostics_.push_back(TXarDiagRec::CreateCopy(*d));
}

TXarTransLogData::~TXarTransLogData() = default;

TXarDiagRec* TXarTransLogData::GetDiagnostic(int index) const
{
    // Answers nullptr for an index outside the list and does not raise. The pointer it gives
    // otherwise still belongs to this line.
    if (index < 0 || index >= static_cast<int>(diagnostics_.size())) return nullptr;
    return diagnostics_[static_cast<size_t>(index)].get();
}

// Appends to the list without clearing it and returns the same list. The groups run in a fixed
// display order; the sixth depends on the type, and the groups around it test the decoded values
// and in places the type as well.
TItemDataList& TXarTransLogData::GetInfoLines(TItemDataList& list) const
{
    auto add = [&list](std::string caption, std::string value) {
        list.push_back(std::make_unique<TItemData>(std::move(caption), std::move(value)));
    };
    // Leaves the line out for a date of 0, which is how an absent date is decoded.
    auto date = [&](const char* key, TDateTime value) {
        if (value != 0) add(K(key), When(value));
    };
    auto location = [this](int number) { return CircLocationName(connection_, number); };
    const int t = TransactionType;
    // These two types get neither the reserve line nor the override lines, and they show their
    // notes under their own caption in the type group.
    const bool note = t == 56 || t == 57;
    // The flag serves twice: for the type group here and for the group and fee lines further down.
    const bool request = In(t, 13, 18) || t == 62 || t == 63 || t == 66;

    // 1-5: the general lines.
    if (BibId > 0) add(K("BibId"), std::to_string(BibId));
    if (!CallNumber.empty()) add(K("CallNumber"), CallNumber);
    // 0 is accepted as an operator number; only negative values, such as the -1 for an absent
    // field, drop the line.
    if (Operator >= 0) add(C("CircObjUsername"), UserName(connection_, Operator));
    if (!note && (ReserveFlag == 0 || ReserveFlag == 1)) add(K("ReserveItem"), TYesNoTranslator::Translate(ReserveFlag == 1));
    if (!PatronClass.empty()) add(K("PatronClass"), PatronTypeName(connection_, PatronClass));
    // Added without a test, so every transaction shows a location line.
    add(K("TransLocation"), location(TransactionLocation));
    if (FineAmount != 0) add(K("FineAmount"), FormatCents(FineAmount));
    if (TransactionRef >= 0) add(N("TransRefNumLabel"), std::to_string(TransactionRef));

    // 6: by type.
    if (In(t, 1, 12) || In(t, 28, 36) || t == 38 || t == 45 || t == 49) {
        // Picks the caption for the third date and decides whether the overdue mark may appear.
        const bool checkIn = t == 11 || t == 12 || t == 38 || t == 49;
        const bool notice = In(t, 28, 36);
        if (FirstDate != 0) {
            std::string due = When(FirstDate);
            // A backdated time replaces the transaction time. Say the item was due on 10 March and
            // handled on 12 March: without backdating 10 is before 12, so it is overdue; backdated
            // to 9 March it is not, as 9 is not after 10.
            const bool overdue = ThirdDate != 0 ? ThirdDate > FirstDate : FirstDate < TransactionDate;
            // The mark is added for check-ins only, although the comparison is made for the other
            // types of this branch too.
            if (checkIn && overdue) due += " " + C("OverdueMessageString");
            add(K("DueDateTime"), due);
        }
        date("OutDateTime", SecondDate);
        date(checkIn ? "BackdatedCheckIn" : "BackdatedCheckOut", ThirdDate);
        if (FourthNumber != -1) {
            // The same number is a renewal count for types 6 to 10 and a notice number for 28 to
            // 36. Other types in this branch show nothing for it.
            if (In(t, 6, 10)) add(K("Renewals"), std::to_string(FourthNumber));
            else if (notice) add(K("NoticeNumber"), std::to_string(FourthNumber));
        }
        if (!FirstText.empty()) {
            // The first text likewise has two readings: the operator's name on a notice, the
            // amnesty flag elsewhere.
            if (notice) {
                add(K("OperatorName"), FirstText);
            } else {
                // Only 0 and 1 name a state; anything else is shown as the server sent it.
                int flag = -1;
                // The parse must stand first, since the flag is meaningful only after it succeeds.
                // "1" gets the on/off text, while "2" or "x" is shown unchanged.
                const bool known = NumberOf(FirstText, flag) && (flag == 0 || flag == 1);
                add(K("AmnestyFlag"), known ? K(CircOnOffKey(flag).c_str()) : FirstText);
            }
        }
        if (t == 45) add(K("DueDateModifiedVia"), K(FirstNumber != 0 ? "Script" : "Client"));
    } else if (request) {
        date("ExpireDateTime", FirstDate);
        date("RequestDateTime", SecondDate);
        // Numbers take on yet another meaning here: pickup location, shortest period and request
        // location. They need to be above 0, so both 0 and -1 leave the line out.
        if (FirstNumber > 0) add(K("PickupLocation"), location(FirstNumber));
        if (SecondNumber > 0) add(K("MinPeriodNeeded"), std::to_string(SecondNumber));
        if (FourthNumber > 0) add(K("RequestLocation"), location(FourthNumber));
        int type = -1;
        // A type that is no number, or lies outside 0 to 10, gives no line at all, unlike the
        // amnesty flag above. The level below is handled the same way with 1 to 5.
        if (NumberOf(FirstText, type) && type >= 0 && type <= 10)
            add(K("RequestType"), K(CircRequestTypeKey(type).c_str()));
        int level = -1;
        if (NumberOf(RequestLevel, level) && level >= 1 && level <= 5)
            add(K("RequestLevel"), K(CircRequestLevelKey(level).c_str()));
        if (!Units.empty()) add(K("Units"), Units);
    } else if (In(t, 19, 24)) {
        // Splits the range: 19 to 21 show begin and end dates and locations, 22 to 24 an expiry
        // date, tracking number, billing method and pages.
        const bool booking = t <= 21;
        date(booking ? "EndDateTime" : "ExpireDateTime", FirstDate);
        if (booking) date("BeginDateTime", SecondDate);
        if (FirstNumber > 0) add(K("PickupLocation"), location(FirstNumber));
        if (booking) {
            if (SecondNumber > 0) add(K("DropLocation"), location(SecondNumber));
            if (ThirdNumber > 0) add(K("TransTo"), location(ThirdNumber));
            if (FourthNumber > 0) add(K("TransFrom"), location(FourthNumber));
        } else {
            // This line and the next are shown even for 0, which is also what an absent field
            // reads as.
            add(K("TrackingNumber"), std::to_string(SecondNumber));
            add(K("BillingMethod"), std::to_string(ThirdNumber));
            if (!FirstText.empty()) add(K("Pages"), FirstText);
        }
        int level = -1;
        // The upper limit is 3 here, while the request branch accepts levels up to 5.
        if (NumberOf(RequestLevel, level) && level >= 1 && level <= 3)
            add(K("RequestLevel"), K(CircRequestLevelKey(level).c_str()));
        if (!Units.empty()) add(K("Units"), Units);
    } else if (In(t, 25, 27)) {
        date("CheckOutDateTime", FirstDate);
        date("DueDateTime", SecondDate);
        date("DisputeDateTime", ThirdDate);
        add(K("CircLocation"), location(ThirdNumber));
        if (FourthNumber != -1) add(K("Disputes"), std::to_string(FourthNumber));
        // For these types the renewals come from the first text, since the fourth number holds the
        // disputes.
        if (!FirstText.empty()) add(K("Renewals"), FirstText);
    } else if (note && !Notes.empty()) {
        if (FirstNumber != -1) add(N("PatronNoteType"), TPatronNoteTranslator::GetNoteTypeName(FirstNumber));
        add(N("PatronNote"), Notes);
    }

    // 7: the block override.
    if (!note) {
        // An absent field also reads as -1 and gives an explicit "No". Any other value counts as
        // an override and adds the operator's name.
        if (OverrideOperator == -1) {
            add(C("CircObjBlockOverride"), C("CircObjNo"));
        } else {
            add(C("CircObjBlockOverride"), C("CircObjYes"));
            add(C("CircObjOverrideOperator"), UserName(connection_, OverrideOperator));
        }
    }

    // 8-10.
    if (!HostName.empty()) add(N("HostnameLabel"), HostName);
    if (PreviousDueDate != 0) add(N("PreviousDueDateLabel"), When(PreviousDueDate));
    static const char* const kChannels[] = {"Internet", "Phone", "OPAC", "SelfCheck", "Counter", "Bookdrop"};
    // The channel counts from 1 and the array from 0: channel 4 takes index 3, "SelfCheck". The
    // limit of 6 is the array's length, so the two must change together.
    if (Channel >= 1 && Channel <= 6) add(N("ChannelLabel"), N(kChannels[Channel - 1]));
    // The two note types are excluded because the type group has already shown their text.
    if (!note && !Notes.empty()) add(N("Notes"), Notes);
    if (PatronBarcodeType > 0)
        add(N("PatronBarcodeTypeLabel"), N("PatronBarcodeType" + std::to_string(PatronBarcodeType)));
    if (!NewItemCheckinStatus.empty()) add(N("NewItemCheckinStatusLabel"), NewItemCheckinStatus);

    // 11: a request's group and fee exemption (absent reads 0, so "No").
    if (request) {
        if (GroupRequest != -1) add(K("GroupRequest"), TYesNoTranslator::Translate(GroupRequest != 0));
        if (RequestFeeExempt != -1) add(N("RequestFeeExempt"), TYesNoTranslator::Translate(RequestFeeExempt != 0));
    }

    // 12-15.
    if (ItemClass != -1) add(K("ItemClass"), CodeDescription(connection_, ItemClass));
    // -1 is the value for an absent field here, so a location numbered 0 is still shown.
    if (OwningLocation != -1) add(K("OwningLocation"), location(OwningLocation));
    if (ShelfLocation != -1) add(K("ShelfLocation"), location(ShelfLocation));
    if (PatronId != -1) add(N("TransLogPatronIDLabel"), std::to_string(PatronId));
    // Here the first two numbers are an original and an adjusted count. They are shown
    // unconditionally, 0 included.
    if (t == 64 || t == 65) {
        add(N("TransLogPatronDisputedLostOriginalNumberLabel"), std::to_string(FirstNumber));
        add(N("TransLogPatronDisputedLostAdjustedNumberLabel"), std::to_string(SecondNumber));
    }
    if (!CollectionCode.empty()) add(K("CollectionCode"), CollectionCode);
    // Types 62, 63 and 66 count as requests above but are not part of this test, so they show no
    // such date.
    if (ThirdDate != 0 && (In(t, 13, 18) || t == 40 || t == 41)) add(N("DeactivationStartDate"), When(ThirdDate));

    // 16: the diagnostics; a block's details through its formatter.
    for (const auto& d : diagnostics_) {
        // The formatter is chosen by the diagnostic's condition and run for each diagnostic,
        // though its result is shown for one condition only.
        const std::string details =
            TSingleton<TAddInfoFormatterFactory>::Instance().FindFormatter(d->GetCondition())->Format(d->GetAddInfo());
        // With empty details, condition 4004 falls through to the general text like any other. A
        // diagnostic whose text is empty as well adds no line.
        if (!details.empty() && d->GetCondition() == 4004) {
            add(C("CircObjBlockDetails"), details);
        } else if (const std::string text = FormatDiagnostic(*d); !text.empty()) {
            add(C("CircObjDiagnostic"), text);
        }
    }
    return list;
}

// ------------------------------------------------------------ response

TXarTransLogResponse::TXarTransLogResponse(TObject* connection, TBERValue record)
    : TXarCircResponse(connection, std::move(record))
{
    // Has to come first: the tags read below belong to this operation's body and would pick out
    // unrelated fields in another one.
    RequireCircOperation(coTransLogResponse, "Create: PDU is not a circ TransLog Response");
    const TBERValue& body = GetOperationBody();
    // An absent result reads as 0 and so counts as failure.
    SetSuccess(CircInteger(CircField(body, bt::T185, 1), 0) != 0);
    SetDiagnostics(CircField(body, bt::T185, 2));
    SetMessages(CircField(body, bt::T185, 4));
    // Absent entries are skipped, so the count and the indexes cover only lines that were decoded.
    // Each line gets the connection for its later name lookups.
    const TBERValue& lines = CircField(body, bt::T185, 3);
    if (lines.IsPresent())
        for (const TBERValue& line : lines.Items())
            if (line.IsPresent()) lines_.push_back(std::make_unique<TXarTransLogData>(connection, line));
}

TXarTransLogResponse::~TXarTransLogResponse() = default;

int TXarTransLogResponse::GetCount(int kind) const
{
    return kind == 1 ? static_cast<int>(lines_.size()) : -1;
}

// Hands out a copy the caller owns, which stays usable after the response is destroyed; nullptr
// for an index outside the lines.
std::unique_ptr<TXarTransLogData> TXarTransLogResponse::GetItem(int index) const
{
    const TXarTransLogData* line = Line(index);
    return line ? std::make_unique<TXarTransLogData>(*line) : nullptr;
}

// Avoids the copy GetItem makes. The pointer belongs to the response and is valid only as long as
// the response lives.
const TXarTransLogData* TXarTransLogResponse::Line(int index) const
{
    if (index < 0 || index >= static_cast<int>(lines_.size())) return nullptr;
    return lines_[static_cast<size_t>(index)].get();
}

}  // namespace halvex
