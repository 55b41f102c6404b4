/*
 * Sorts a format code into a category by looking it up in four code lists in a fixed order, where
 * the first list that holds it decides. GetCategory fills the lists, and ListHasCode searches one
 * of them with a TReelFormatMatch.
 */
#include "client/cat/kamsy/reel_format_handler.h"

#include <initializer_list>

#include "client/cat/kamsy/reel_bib_fields.h"

namespace halvex {

namespace {

IListPtr FormatList(std::initializer_list<const char*> codes)
{
    IListPtr list = TStdTypedListFactory::CreateList<IReelBibListValue>();
    // The name stays empty because the search compares codes only.
    for (const char* code : codes) list->Append(TReelBibListValueFactory::CreateValue(code, ""));
    return list;
}

}  // namespace

bool TReelFormatMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto value = Supports<IReelBibListValue>(item);
    return value && value->GetCode() == code_;
}

void TReelFormatHandler::LoadFormatLists()
{
    motionPictures_ = FormatList({"16_", "35_", "9.5", "R8_", "S8_", "OF_", "SFF"});
    videoRecordings_ = FormatList({"1L_", "1S_", "BCL", "BCS", "DIG", "HI8", "OVC", "SVH", "UMH", "UML",
                                   "UMS", "VHS", "8MM", "VRL", "VRS", "XXX", "DGB", "DVC", "DVD", "DVP",
                                   "MDV", "BDVD", "HDVD", "HDC", "XDC", "HDV", "BSX", "ORV", "MIMX", "GTPT"});
    soundRecordings_ = FormatList({"OS_", "AC_", "ARL", "ARS", "CD", "DAT", "MCD"});
    computerFiles_ = FormatList({"FDK", "HDD", "CDRO"});
}

bool TReelFormatHandler::ListHasCode(const std::string& formatCode, IList& list)
{
    TReelFormatMatch match(formatCode);
    // The value found is compared with the code once more below, so a search that ran to the end
    // without a match is not taken for a hit.
    const auto found = Supports<IReelBibListValue>(FindIf(list.BeginIterator(), list.EndIterator(), match)->GetValue());
    return found && found->GetCode() == formatCode;
}

char TReelFormatHandler::GetCategory(const std::string& formatCode)
{
    // Must come first: the list pointers are dereferenced below.
    LoadFormatLists();
    if (ListHasCode(formatCode, *motionPictures_)) return 'm';
    if (ListHasCode(formatCode, *videoRecordings_)) return 'v';
    if (ListHasCode(formatCode, *soundRecordings_)) return 's';
    if (ListHasCode(formatCode, *computerFiles_)) return 'c';
    return 'm';
}

}  // namespace halvex
