/*
 * Looks up one field or subfield label in the interface language and gives an empty text when the
 * labels can't be read.
 */
#include "client/opac/headings/label_manager.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "client/protocol/records/catalogue/marc_labels.h"
#include "utilities/language/language_table.h"

namespace halvex {

std::string TLabelManager::GetLabel(int tagNumber, char subfieldCode)
{
    try {
        TMARCLabels labels;
        const std::vector<std::string> languages = labels.LanguageNames();
        const std::string& wanted = LanguageTable().LanguageName;
        // A language the label set doesn't have is never selected; the lookup then goes on with
        // the set's initial one.
        if (std::find(languages.begin(), languages.end(), wanted) != languages.end()) labels.SelectLanguage(wanted);
        labels.SetCurrentFormat(0);
        return labels.GetLabel(tagNumber, subfieldCode);
    } catch (const std::exception&) {
        return std::string();  // no label file: the row goes in without a label
    }
}

}  // namespace halvex
