/*
 * Turns the heading-type character of a browse line into bracketed text, and separately reads a
 * server parameter as a yes or no. The translator picks an OPAC message by the character; for some
 * codes the authority type supplies the wording or stands before it. The last lines of Translate
 * add the brackets, so the cases hand over bare text, bracketed text or nothing. The flag asks the
 * current connection on each call and answers false when anything it needs is lacking.
 */
#include "client/opac/headings/browse_heading_types.h"

#include <cctype>
#include <memory>

#include "client/opac/opac_module.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"

namespace halvex {
namespace {

constexpr int kMultiLingualParameter = 147;
// This 4 is a use attribute and the next one a title kind; they are compared with different
// arguments and equal only by chance.
constexpr int kTitleUse = 4;
constexpr int kMultiVolumeTitle = 4;

// Only types 1 and 2 have wording; others, -1 for absent included, give an empty string.
std::string AuthorityTypeText(int authorityType)
{
    switch (authorityType) {
    case 1:
        return GetOPACMessage("AuthorityTypeCorporateNameMessageString");
    case 2:
        return GetOPACMessage("AuthorityTypeConferenceNameMessageString");
    default:
        return "";
    }
}

}  // namespace

std::string TAuthorityHeadingTypeTranslator::Translate(char code, int authorityType, int useAttribute, int titleKind)
{
    std::string text;
    // The cast matters because toupper is undefined for a negative char.
    switch (std::toupper(static_cast<unsigned char>(code))) {
    case 'D':
        text = GetOPACMessage("HeadingTypeSubdivisionMessageString");
        break;
    case 'E':
    case 'X':
        text = AuthorityTypeText(authorityType);
        break;
    case 'F':
    case 'G': {
        const std::string type = AuthorityTypeText(authorityType);
        // With type text T and series text S this gives "T [S]", which the end wraps as "[T [S]]";
        // without T, "[S]" passes unchanged.
        text = (type.empty() ? "" : type + " ") + "[" +
               GetOPACMessage("HeadingTypeAuthorTitleSeriesMessageStringOnBrowseWindow") + "]";
        break;
    }
    case 'H':
    case 'K':
    case 'L':
    case 'M':
        text = GetOPACMessage("HeadingTypeAAPMessageStringOnBrowseWindow");
        break;
    case 'I': {
        const std::string type = AuthorityTypeText(authorityType);
        const std::string aap = "[" + GetOPACMessage("HeadingTypeAAPMessageStringOnBrowseWindow") + "]";
        text = type.empty() ? aap : type + " " + aap;
        break;
    }
    case 'T':
        // Under any other use attribute the text stays empty and the line gets no brackets.
        if (useAttribute == kTitleUse)
            text = GetOPACMessage(titleKind == kMultiVolumeTitle ? "HeadingTypeMultiVolumeMessageStringOnBrowseWindow"
                                                                 : "HeadingTypeSeriesMessageStringOnBrowseWindow");
        break;
    case 'U':
        text = GetOPACMessage("HeadingTypeUniformTitleMessageStringOnBrowseWindow");
        break;
    case 'W':
        text = GetOPACMessage("HeadingTypeGenreFormMessageString");
        break;
    default:
        // Only the lower-case letters name these.
        if (code == 'a') text = GetOPACMessage("HeadingTypeKeyTitleMessageStringOnBrowseWindow");
        if (code == 'b') text = GetOPACMessage("HeadingTypeVariantTitleMessageStringOnBrowseWindow");
        if (code == 'c') text = GetOPACMessage("HeadingTypeAbbreviatedTitleMessageStringOnBrowseWindow");
        break;
    }
    if (text.empty()) return "";
    if (text[0] == '[') return text;
    return "[" + text + "]";
}

bool TMultiLingualSubjectHeadingsFlag::IsSet()
{
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
    if (!connection) return false;
    try {
        const std::unique_ptr<TConfigurationParameter> parameter =
            connection->GetConfigurationParameter(0, kMultiLingualParameter);
        if (!parameter) return false;
        const TParameterValue value = parameter->GetValue({0});
        return value.IsInteger() && value.GetInteger() != 0;
    } catch (const std::exception&) {
        // A parameter that cannot be read counts as switched off.
        return false;
    }
}

}  // namespace halvex
