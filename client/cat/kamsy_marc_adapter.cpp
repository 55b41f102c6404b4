#include "client/cat/kamsy_marc_adapter.h"

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {
namespace {

bool FirstOrganisationContains(const TMARCRec* record, const char* level)
{
    if (!record) return false;
    const TMARCTag* tag = record->FindTag(351, 0);
    return tag && tag->GetData().find(level) != std::string::npos;
}

bool EncodingLevelIs(const TMARCRec* record, char level)
{
    if (!record) return false;
    const std::string leader = record->GetLeader();
    return leader.size() >= 18 && leader[17] == level;
}

// Blanks and control characters at both ends.
std::string TrimmedPiece(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(begin, end - begin);
}

const TMARCTag* FirstLocation(const TMARCRec* record) { return record ? record->FindTag(852, 0) : nullptr; }

// The index-th (from 1) "/"-separated piece of the shelf mark.
std::string ShelfMarkPiece(const TMARCRec* record, int index)
{
    const TMARCTag* tag = FirstLocation(record);
    if (!tag) return "";
    const std::string mark = tag->GetSubfield('j', 0);
    size_t begin = 0;
    for (int piece = 1; piece < index; ++piece) {
        const size_t slash = mark.find('/', begin);
        if (slash == std::string::npos) return "";
        begin = slash + 1;
    }
    const size_t end = mark.find('/', begin);
    return mark.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool TKamsyMARCAdapter::IsAccessionLevel(const TMARCRec* record)
{
    return FirstOrganisationContains(record, "Accession level.");
}

bool TKamsyMARCAdapter::IsReelLevel(const TMARCRec* record) { return FirstOrganisationContains(record, "Reel level."); }

bool TKamsyMARCAdapter::IsTitleLevel(const TMARCRec* record)
{
    return FirstOrganisationContains(record, "Title level.");
}

bool TKamsyMARCAdapter::IsEncodingLevel1(const TMARCRec* record) { return EncodingLevelIs(record, '1'); }

bool TKamsyMARCAdapter::IsEncodingLevelUnknown(const TMARCRec* record) { return EncodingLevelIs(record, 'u'); }

void TKamsyMARCAdapter::AddFullStop(std::string& text)
{
    if (!text.empty() && text.back() != '.') text += '.';
}

void TKamsyMARCAdapter::RemoveFullStop(std::string& text)
{
    if (!text.empty() && text.back() == '.') text.pop_back();
}

void TKamsyMARCAdapter::AddBrackets(std::string& text)
{
    if (text.empty()) return;
    if (text.front() != '[') text.insert(text.begin(), '[');
    if (text.back() != ']') text += ']';
}

void TKamsyMARCAdapter::RemoveBrackets(std::string& text)
{
    if (!text.empty() && text.front() == '[') text.erase(0, 1);
    if (!text.empty() && text.back() == ']') text.pop_back();
}

void TKamsyMARCAdapter::RemoveText(const std::string& part, std::string& text)
{
    if (part.empty()) return;
    const size_t at = text.find(part);
    if (at != std::string::npos) text.erase(at, part.size());
}

std::string TKamsyMARCAdapter::GetShelfMarkPart1(const TMARCRec* record)
{
    return TrimmedPiece(ShelfMarkPiece(record, 1));
}

std::string TKamsyMARCAdapter::GetShelfMarkPart2(const TMARCRec* record)
{
    return TrimmedPiece(ShelfMarkPiece(record, 2));
}

std::string TKamsyMARCAdapter::GetShelfMarkPart3(const TMARCRec* record) { return ShelfMarkPiece(record, 3); }

std::string TKamsyMARCAdapter::GetShelfMarkPart4(const TMARCRec* record) { return ShelfMarkPiece(record, 4); }

std::string TKamsyMARCAdapter::GetMaterialsSpecified(const TMARCRec* record)
{
    const TMARCTag* tag = FirstLocation(record);
    return tag ? tag->GetSubfield('3', 0) : std::string();
}

int TKamsyMARCAdapter::GetNonfilingCount(const std::string& title)
{
    if (StartsWith(title, "A ") || StartsWith(title, "Y ")) return 2;
    if (StartsWith(title, "An ") || StartsWith(title, "Yr ")) return 3;
    if (StartsWith(title, "The ")) return 4;
    return 0;
}

}  // namespace halvex
