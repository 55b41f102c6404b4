/*
 * Provides the block codes of a connection, two patron switches and the formatting of phone
 * numbers. The code list is read once, in its constructor, and lookups then work on that copy; the
 * switches and the phone format are asked for at each call. EditMaskOf turns a phone format into a
 * mask, which serves both the edit controls and FormatWith.
 */
#include "client/circ/patrons/patron_block_codes.h"

#include "client/circ/patrons/patron_builders.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_reads.h"
#include "client/protocol/new_messages.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {
// These codes match the numbers in TPatronBlockUtils::IsSystemBlock; a change has to be made in
// both places. Each also needs a message named "SystemBlock" and the code.
constexpr const char* kSystemBlocks[] = {"17", "18", "19", "22", "23", "24"};
}  // namespace

TBlockCodeList::TBlockCodeList(IParameterSource* connection)
{
    if (!connection) return;
    // Circulation parameters reach the cache only when asked for.
    auto table = connection->GetConfigurationParameter(pkCirculation, 19);
    if (!table) {
        connection->RequestParameters(pkCirculation, {19});
        table = connection->GetConfigurationParameter(pkCirculation, 19);
    }
    for (int row = 0, count = parameter_reads::RowCount(table.get()); row < count; ++row) {
        // Only the integer 1 makes a code assignable. The type is tested first, so a value of
        // another kind counts as not assignable.
        const TParameterValue assignable = table->GetValue({row, 2});
        codes_.push_back(std::make_unique<TBlockCode>(table->GetValue({row, 0}).AsString(),
                                                      table->GetValue({row, 1}).AsString(),
                                                      assignable.IsInteger() && assignable.GetInteger() == 1));
    }
    // Added after the library's own codes, so GetDescription finds a library's entry for 17 before
    // this one. Marked false, they stay out of ListAssignable.
    for (const char* code : kSystemBlocks)
        codes_.push_back(std::make_unique<TBlockCode>(code, GetNewMessage(std::string("SystemBlock") + code), false));
}

void TBlockCodeList::ListAssignable(ui::TStrings& strings) const
{
    strings.Clear();
    // The strings receive plain pointers to entries this list owns, so the list must outlive their
    // use.
    for (const auto& code : codes_)
        if (code->Assignable) strings.AddObject(code->Description, code.get());
}

std::string TBlockCodeList::GetDescription(const std::string& code) const
{
    const bool flag = TPatronBlockUtils::IsFlagCode(code);
    for (const auto& entry : codes_) {
        const bool same = flag ? TPatronBlockUtils::IsFlagCode(entry->Code) &&
                                     TPatronBlockUtils::CodeNumber(entry->Code) == TPatronBlockUtils::CodeNumber(code)
                               : entry->Code == code;
        if (same) return entry->Description;
    }
    return code;
}

bool TEditRegisterLibraryFlag::IsSet(IParameterSource* connection)
{
    return parameter_flags::ReadFlag(connection, 127);
}

bool TCheckForNewDuplicatePatronsFlag::IsSet(IParameterSource* connection)
{
    return parameter_flags::ReadFlag(connection, 99);
}

std::string TMARCPhoneNumberAdapter::EditMaskOf(const std::string& format)
{
    std::string mask;
    for (char c : format) {
        // The format (999) 999-9999 becomes (000) 000-0000;0. A backslash makes the mask take the
        // next character literally.
        if (c == '9') {
            mask += '0';
        } else {
            if (c == '!' || c == '|' || c == '#' || c == ';') mask += '\\';
            mask += c;
        }
    }
    return mask.empty() ? mask : mask + ";0";
}

std::string TMARCPhoneNumberAdapter::FormatWith(const std::string& format, const std::string& text)
{
    size_t digits = 0;
    for (char c : format) digits += c == '9';
    // Only the length is compared: for a format with ten 9s, a text already written as (555)
    // 123-4567 has 14 characters and comes back unchanged. The test for 0 covers an empty format.
    if (digits != text.size() || digits == 0) return text;
    // What a mask edit shows for the text: the digits in the pattern's
    // places, the literals between them.
    const ui::TEditMask mask(EditMaskOf(format));
    return ui::ToU8(mask.ToDisplay(ui::ToU32(text)));
}

std::string TMARCPhoneNumberAdapter::GetEditMask(IParameterSource* connection)
{
    return EditMaskOf(TPatronPhoneNumberFormatFlag::GetFormat(connection));
}

std::string TMARCPhoneNumberAdapter::FormatPhoneNumber(const std::string& text, IParameterSource* connection)
{
    return FormatWith(TPatronPhoneNumberFormatFlag::GetFormat(connection), text);
}

}  // namespace halvex
