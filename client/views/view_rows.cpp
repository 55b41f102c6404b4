/*
 * Implements the rows' lookups, the unpacking of prefix and suffix, and the column's iterators.
 * Translate and FindSubfieldFormat each run through a temporary finder, so nothing is kept between
 * calls, and a field row and a column answer alike for the same arguments.
 */
#include "client/views/view_rows.h"

namespace halvex {

std::string TViewMARCField::Translate(const std::string& text, IViewMARCFieldFormatInfo& formatInfo) {
    return TViewTranslationFinder().Translate(text, formatInfo);
}

std::shared_ptr<IViewMARCFieldFormatInfo> TViewMARCField::FindSubfieldFormat(
    char code, const std::string& occurrence, IViewMARCFieldFormatInfoIterator& formatInfos) {
    return TViewSubfieldFormatFinder().Find(code, occurrence, formatInfos);
}

void TViewMARCField::SetPrefix(const std::string& value) {
    // Only the final mark is dropped: "by: #" (5 characters) keeps its first 4, "by: ". The size
    // test comes first because size() - 2 would wrap on a shorter text and make compare throw.
    if (value.size() >= 2 && value.compare(value.size() - 2, 2, " #") == 0)
        prefix_ = value.substr(0, value.size() - 1);
    else
        prefix_ = value;
}

void TViewMARCField::SetSuffix(const std::string& value) {
    // "# /" becomes " /", while "#" and "#/" stay as they are.
    if (value.size() >= 2 && value.compare(0, 2, "# ") == 0)
        suffix_ = value.substr(1);
    else
        suffix_ = value;
}

std::shared_ptr<IViewMARCTagInformationIterator> TViewMARCColumn::GetTagInformation() {
    return std::make_shared<TViewMARCTagInformationIterator>(tags_);
}

std::string TViewMARCColumn::Translate(const std::string& text, IViewMARCFieldFormatInfo& formatInfo) {
    return TViewTranslationFinder().Translate(text, formatInfo);
}

std::shared_ptr<IViewMARCFieldFormatInfo> TViewMARCColumn::FindSubfieldFormat(
    char code, const std::string& occurrence, IViewMARCFieldFormatInfoIterator& formatInfos) {
    return TViewSubfieldFormatFinder().Find(code, occurrence, formatInfos);
}

std::shared_ptr<IViewMARCFieldFormatInfoIterator> TViewMARCColumn::GetFieldFormatInfo() {
    return std::make_shared<TViewMARCFieldFormatInfoIterator>(formats_);
}

}  // namespace halvex
