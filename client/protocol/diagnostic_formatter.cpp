/*
 * Puts server diagnostics into words for the user. FormatDiagnostic asks one factory for a
 * formatter that handles the diagnostic, and that formatter asks a second factory, by condition
 * number, for one that words the additional information. Both factories try their registered
 * formatters in order and fall back on a default, which Initialize has to set first. The specific
 * formatters split the additional information into lines with fixed positions, and missing lines
 * read as empty, so a short server text does not fail.
 */
#include "client/protocol/diagnostic_formatter.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/new_messages.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace {

// Cuts blanks and control characters, that is anything up to the space, from both ends. The
// unsigned casts keep octets from 0x80 up, which as signed char would be negative and count as
// blanks.
std::string Trim(std::string_view s)
{
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && static_cast<unsigned char>(s[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
    return std::string(s.substr(begin, end - begin));
}

// Missing lines read as empty.
const std::string& Line(const std::vector<std::string>& lines, size_t index)
{
    static const std::string empty;
    return index < lines.size() ? lines[index] : empty;
}

// True for an empty text, so callers check the length themselves.
bool IsDigits(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Expects digits that fit an int; the callers pass two or four. Text that does not start with a
// number would give 0.
int Number(std::string_view digits)
{
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// "yyyymmdd" optionally followed by hh, nn and ss; nothing for other text.
std::optional<TDateTime> ParseServerDateTime(const std::string& text)
{
    // The time parts count only as full pairs. After the eight date digits, "1430" gives hour 14,
    // minute 30 and second 0, while "143" gives hour 14 and ignores the 3.
    if (text.size() < 8 || !IsDigits(text)) return std::nullopt;
    const std::string_view s(text);
    const int hour = s.size() >= 10 ? Number(s.substr(8, 2)) : 0;
    const int minute = s.size() >= 12 ? Number(s.substr(10, 2)) : 0;
    const int second = s.size() >= 14 ? Number(s.substr(12, 2)) : 0;
    TDateTime date = 0;
    TDateTime time = 0;
    // Having digits is not enough: a month 13 or an hour 25 is refused here, and the caller then
    // shows the text as it came.
    if (!TryEncodeDate(Number(s.substr(0, 4)), Number(s.substr(4, 2)), Number(s.substr(6, 2)), date) ||
        !TryEncodeTime(hour, minute, second, 0, time))
        return std::nullopt;
    return date + time;
}

// A server date-time in the short date-time form; a zero or empty value
// shows nothing, and text that is no date-time shows as it came.
std::string ServerDateTimeText(const std::string& line)
{
    const std::string text = Trim(line);
    // True for an empty text as well as for a row of zeros, so both are handled before parsing.
    if (text.find_first_not_of('0') == std::string::npos) return {};
    const std::optional<TDateTime> value = ParseServerDateTime(text);
    return value ? FormatDateTime("c", *value) : line;
}

// The modules of the shell and the reserve window whose texts these
// formatters show; the language table translates them under their names.
const TMessageTable& GeneralModuleTexts()
{
    static const TMessageTable module("GeneralDataModule", {{"LockMessage", "Record locked:"}});
    return module;
}

const TMessageTable& ReserveItemFormTexts()
{
    static const TMessageTable form("CircRsrvItemForm", {
                                                            {"ActivePeriodLabel", "Active Period:"},
                                                            {"ItemClassLabel", "Item Class:"},
                                                            {"LocationLabel", "Reserve Location:"},
                                                            {"AllowReqCheck", "Allow Requests:"},
                                                        });
    return form;
}

}  // namespace

// ---------------------------------------------------------------------------
// Factories

void TDiagnosticFormatterFactory::Initialize()
{
    // The default is kept apart from the registered list because it handles everything; registered
    // there, it would hide the formatters after it.
    SetDefault(std::make_shared<TDefaultDiagnosticFormatter>());
    Register(std::make_shared<TNoTextDiagnosticFormatter>());
}

void TDiagnosticFormatterFactory::Register(IDiagnosticFormatterPtr formatter)
{
    if (formatter) formatters_.push_back(std::move(formatter));
}

void TDiagnosticFormatterFactory::SetDefault(IDiagnosticFormatterPtr formatter)
{
    // Null is accepted and leaves the factory without a default, in which case FindFormatter
    // raises when nothing else matches.
    default_ = std::move(formatter);
}

IDiagnosticFormatterPtr TDiagnosticFormatterFactory::FindFormatter(const IDiagnostic& diagnostic) const
{
    // The first match in order of registration wins, so of two formatters for the same diagnostic
    // the later one is not reached.
    for (const IDiagnosticFormatterPtr& formatter : formatters_)
        if (formatter->Handles(diagnostic)) return formatter;
    if (!default_) throw Exception("No default formatter available for diagnostic");
    return default_;
}

void TAddInfoFormatterFactory::Initialize()
{
    // The four registered formatters handle separate condition numbers, so their order does not
    // matter; the default again stays out of the list.
    SetDefault(std::make_shared<TDefaultAddInfoFormatter>());
    Register(std::make_shared<TCurrencyAddInfoFormatter>());
    Register(std::make_shared<TActiveReserveAddInfoFormatter>());
    Register(std::make_shared<TLockAddInfoFormatter>());
    Register(std::make_shared<TBarcodeAddInfoFormatter>());
}

void TAddInfoFormatterFactory::Register(IAddInfoFormatterPtr formatter)
{
    if (formatter) formatters_.push_back(std::move(formatter));
}

void TAddInfoFormatterFactory::SetDefault(IAddInfoFormatterPtr formatter)
{
    default_ = std::move(formatter);
}

IAddInfoFormatterPtr TAddInfoFormatterFactory::FindFormatter(int condition) const
{
    for (const IAddInfoFormatterPtr& formatter : formatters_)
        if (formatter->Handles(condition)) return formatter;
    if (!default_) throw Exception("No default formatter available for additional info");
    return default_;
}

std::string FormatDiagnostic(const IDiagnostic& diagnostic)
{
    return TSingleton<TDiagnosticFormatterFactory>::Instance().FindFormatter(diagnostic)->Format(diagnostic);
}

namespace {
// The choice rests on the condition alone. The diagnostic set is not passed on, so the same number
// in another set gets the same wording of its additional information.
std::string FormatAddInfo(const IDiagnostic& diagnostic)
{
    return TSingleton<TAddInfoFormatterFactory>::Instance()
        .FindFormatter(diagnostic.GetCondition())
        ->Format(diagnostic.GetAddInfo());
}
}  // namespace

// ---------------------------------------------------------------------------
// Diagnostic formatters

bool TDefaultDiagnosticFormatter::Handles(const IDiagnostic&) const
{
    return true;
}

std::string TDefaultDiagnosticFormatter::Format(const IDiagnostic& diagnostic) const
{
    const std::string number = std::to_string(diagnostic.GetCondition());
    const std::string name = "Diagnostic" + number;
    std::string text = GetDiagnosticMessage(name);
    // A lookup that gives back the name itself is taken as having no text. Condition 9999 without
    // a text would thus read "Diagnostic message: 9999". The comparison has to come before the
    // warning or error prefix is added, which would make it fail.
    if (Trim(text) == name) text = "Diagnostic message: " + number;
    const std::string set = diagnostic.GetDiagnosticSetId();
    if (set == kWarningDiagnosticSet)
        text = GetDiagnosticMessage("Warning") + text;
    else if (set == kErrorDiagnosticSet)
        text = GetDiagnosticMessage("Error") + text;
    // The blank is added even when the additional information is empty, so the message then ends
    // in one.
    return text + " " + FormatAddInfo(diagnostic);
}

bool TNoTextDiagnosticFormatter::Handles(const IDiagnostic& diagnostic) const
{
    const int condition = diagnostic.GetCondition();
    // These two conditions have their own additional-information formatters, whose result is a
    // full sentence, so no message text goes before it. In a set other than this one the same
    // numbers go to the default formatter.
    return (condition == 3262 || condition == 1026) && diagnostic.GetDiagnosticSetId() == kBib1DiagnosticSet;
}

std::string TNoTextDiagnosticFormatter::Format(const IDiagnostic& diagnostic) const
{
    return FormatAddInfo(diagnostic);
}

// ---------------------------------------------------------------------------
// Additional-information formatters

bool TDefaultAddInfoFormatter::Handles(int) const
{
    return true;
}

std::string TDefaultAddInfoFormatter::Format(const std::string& addInfo) const
{
    return addInfo;
}

bool TCurrencyAddInfoFormatter::Handles(int condition) const
{
    // The conditions whose additional information is read as an amount in cents.
    switch (condition) {
    case 14039: case 14040: case 14041: case 14042: case 24028: case 24029: case 24041:
        return true;
    default:
        return false;
    }
}

std::string TCurrencyAddInfoFormatter::Format(const std::string& addInfo) const
{
    const std::string text = Trim(addInfo);
    std::string_view digits(text);
    // std::from_chars takes a leading minus but not a plus, so the plus is removed by hand:
    // "+1250" is read as 1250 cents.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int64_t cents = 0;
    // The end is checked below because parsing stops at the first other character: "12x" would
    // otherwise pass as 12. A number too large for 64 bits reports an error and is shown as text
    // too.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), cents);
    // A server that sends something else still gets its text shown.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return addInfo;
    return FormatCents(cents);
}

bool TActiveReserveAddInfoFormatter::Handles(int condition) const
{
    return condition == 14030;
}

std::string TActiveReserveAddInfoFormatter::Format(const std::string& addInfo) const
{
    // Expected lines: start and end of the period, item class, location, and whether requests are
    // allowed. The labels appear even when their lines are missing.
    const std::vector<std::string> lines = SplitLines(addInfo);
    const TMessageTable& form = ReserveItemFormTexts();
    return GetComponentMessage(form, "ActivePeriodLabel") + " " + ServerDateTimeText(Line(lines, 0)) + " - " +
           ServerDateTimeText(Line(lines, 1)) + ", " + GetComponentMessage(form, "ItemClassLabel") + " " +
           Line(lines, 2) + ", " + GetComponentMessage(form, "LocationLabel") + " " + Line(lines, 3) + ", " +
           GetComponentMessage(form, "AllowReqCheck") + " " + Line(lines, 4);
}

bool TLockAddInfoFormatter::Handles(int condition) const
{
    return condition == 1026;
}

std::string TLockAddInfoFormatter::Format(const std::string& addInfo) const
{
    const std::vector<std::string> lines = SplitLines(addInfo);
    const std::string stamp = Trim(Line(lines, 3));
    std::string when;
    // Without a stamp the present time is shown. A stamp of zeros is not taken as empty here,
    // unlike in ServerDateTimeText.
    if (stamp.empty()) {
        when = FormatDateTime("c", Now());
    } else {
        const std::optional<TDateTime> value = ParseServerDateTime(stamp);
        when = value ? FormatDateTime("c", *value) : Line(lines, 3);
    }
    // The type number is trimmed before it becomes part of the lookup name, so " 2 " finds
    // "RecordType2".
    return GetDataModuleMessage(GeneralModuleTexts(), "LockMessage") + " " +
           GetDataModuleMessage(TSingleton<TRecordIdTypeModule>::Instance(), "RecordType" + Trim(Line(lines, 1))) +
           " " + Trim(Line(lines, 0)) + " - " + Trim(Line(lines, 2)) + " " + when;
}

bool TBarcodeAddInfoFormatter::Handles(int condition) const
{
    return condition == 3262;
}

std::string TBarcodeAddInfoFormatter::Format(const std::string& addInfo) const
{
    const std::vector<std::string> lines = SplitLines(addInfo);
    return GetNewMessage("POIDMessage") + " " + Line(lines, 0) + " " + GetNewMessage("POLineMessage") + " " +
           Line(lines, 1) + " " + GetNewMessage("BarcodeMessage") + " " + Line(lines, 2) + " " +
           GetNewMessage("NotExistMessage");
}

}  // namespace halvex
