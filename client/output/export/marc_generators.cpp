#include "client/output/export/marc_generators.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "client/output/export/export_data_sets.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/circulation/patron_secrets.h"
#include "client/protocol/records/catalogue/sort_order.h"
#include "utilities/exceptions.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

// The cast matters for bytes above 0x7F: std::isdigit is undefined for negative values.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A patron record's secrets out of a copy that is about to leave.
void KeepSecretsIn(TMARCRec& copy, bool strip)
{
    // Any other record passes through as it is, so a title's fields are neither masked nor
    // dropped.
    if (!TPatronSecrets::IsPatronRecord(copy)) return;
    if (strip) TPatronSecrets::Strip(copy);
    else TPatronSecrets::Mask(copy);
}

}  // namespace

// Splits at the first hyphen into prefix, year and serial, then joins them at fixed widths.
// "n78-890351" gives "n", "78" and "890351"; the prefix is padded to three characters, so the
// result is "n  78890351".
std::string NormalizeLCCNText(const std::string& text)
{
    const size_t hyphen = text.find('-');
    if (hyphen == std::string::npos) return text;
    const std::string left = TStringWizard::TrimSpaces(text.substr(0, hyphen));
    // Walks back from the hyphen, so the year is the run of digits at the end: "sn 85" splits into
    // "sn" and "85".
    size_t digits = left.size();
    while (digits > 0 && IsDigit(left[digits - 1])) --digits;
    const std::string prefix = TStringWizard::TrimSpaces(left.substr(0, digits));
    const std::string year = left.substr(digits);
    size_t at = hyphen + 1;
    while (at < text.size() && text[at] == ' ') ++at;
    std::string serial;
    while (at < text.size() && IsDigit(text[at])) serial += text[at++];
    // Prefix and year together fill five characters with a 2-digit year and six with a 4-digit
    // one: "2001-1114" becomes two blanks, "2001" and "001114". A longer prefix is kept whole.
    const size_t prefixWidth = year.size() >= 4 ? 2 : 3;
    std::string result = prefix;
    if (result.size() < prefixWidth) result.append(prefixWidth - result.size(), ' ');
    result += year;
    // "85-2" has the serial "2" and gets five zeros; a serial of six or more digits is not cut.
    if (serial.size() < 6) result.append(6 - serial.size(), '0');
    return result + serial + text.substr(at);
}

void NormalizeLCCN(TMARCRec& record)
{
    const int format = record.GetRecordFormat();
    if (format != 0 && format != 1) return;
    // FindTag counts the 010 fields from 0, and its null result ends the loop.
    for (int i = 0; TMARCTag* tag = record.FindTag(10, i); ++i) {
        if (tag->CountSubfields('a') == 0) continue;
        const std::string number = tag->GetSubfield('a', 0);
        if (number.find('-') != std::string::npos) tag->SetSubfield('a', 0, NormalizeLCCNText(number));
    }
}

// ---------------------------------------------------------------------------

std::string TTextGenerator::GetFormatName() const { return GetPSEText("PSETextFormat"); }

bool TTextGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportText*>(&dataSet) != nullptr;
}

namespace {

void WriteTextLines(TFormatGenerator& generator, const TExportStrings* text)
{
    if (!text) return;
    IPSEFormatter& formatter = *generator.GetFormatter();
    for (const std::string& line : text->GetLines()) {
        // Tested before each line, so a formatter that is no longer active ends the output at the
        // next line.
        if (!formatter.IsActive()) break;
        formatter.OutputStringWithWrap(line, oaLeft, 0, 100);
        formatter.NewLine();
        generator.UpdateProgress();
    }
}

}  // namespace

void TTextGenerator::GenerateBody() { WriteTextLines(*this, dynamic_cast<const TExportText*>(GetDataSet())); }

bool TThankYouGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportThankYouData*>(&dataSet) != nullptr;
}

void TThankYouGenerator::Generate()
{
    // Has to come before the inherited run, which does the writing. A null formatter is left for
    // that run to deal with.
    if (IPSEFormatter* formatter = GetFormatter()) formatter->SetPrintHeaders(false);
    TTextGenerator::Generate();
}

void TThankYouGenerator::GenerateBody()
{
    WriteTextLines(*this, dynamic_cast<const TExportThankYouData*>(GetDataSet()));
}

// ---------------------------------------------------------------------------

std::string TMARCTextGenerator::GetFormatName() const { return GetPSEText("PSEMARCFormat"); }

bool TMARCTextGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportSingleMARCRecords*>(&dataSet) != nullptr;
}

void TMARCTextGenerator::GenerateBody()
{
    auto* records = dynamic_cast<TExportRecords*>(GetDataSet());
    if (!records) return;
    IPSEFormatter& formatter = *GetFormatter();
    const int count = records->GetRecordCount();
    for (int i = 0; i < count && formatter.IsActive(); ++i) {
        TPartialPtr<TMARCRec> copy = records->GetMARCRecord(i);
        if (copy) KeepSecretsIn(*copy, false);
        // A null copy is passed on too: WriteRecord prints a line in its place, so the gap shows
        // in the output.
        WriteRecord(copy.get());
        formatter.NewLine();
    }
}

// Writes the record as given. Masking is GenerateBody's step, so another caller must hand over a
// record that is fit to show.
void TMARCTextGenerator::WriteRecord(const TMARCRec* record)
{
    IPSEFormatter& formatter = *GetFormatter();
    if (!record) {
        formatter.OutputLine("Record is missing from the print dataset!", oaLeft, 0, 100);
        formatter.NewLine();
        return;
    }
    formatter.OutputLine(TMARCRec::GetLeaderAbbreviation(), oaRight, 0, 5);
    formatter.OutputStringWithWrap(record->GetLeader(), oaLeft, 13, 100);
    formatter.NewLine();
    std::vector<TMARCTag*> tags;
    TOvelSortAdapter::GetTagsInSortOrder(*record, tags);
    for (const TMARCTag* tag : tags) {
        if (!tag) {
            formatter.OutputLine("This tag is missing from the record.", oaLeft, 13, 100);
        } else {
            char number[8];
            // Pads to three digits: tag 10 is shown as "010".
            std::snprintf(number, sizeof number, "%.3d", tag->GetTagNumber());
            formatter.OutputLine(number, oaRight, 0, 5);
            formatter.OutputLine(tag->GetIndicator1(), oaLeft, 7, 8);
            formatter.OutputLine(tag->GetIndicator2(), oaLeft, 10, 11);
            std::string text = tag->GetData();
            if (const auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(tag))
                text = std::string(1, typed->GetDisplayType()) + " " + text;
            formatter.OutputStringWithWrap(text, oaLeft, 13, 100);
        }
        formatter.NewLine();
        UpdateProgress();
    }
}

// ---------------------------------------------------------------------------

std::string TMARC2709Generator::GetFormatName() const { return GetPSEText("PSEMARCBinaryFormat"); }

bool TMARC2709Generator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportSingleMARCRecords*>(&dataSet) != nullptr;
}

// Formatter and data set are checked before Open, so a refused run does not open the file. From
// Open on, both ways out close it.
void TMARC2709Generator::Generate()
{
    CheckInputs();
    auto* file = dynamic_cast<IMARC2709Formatter*>(GetFormatter());
    if (!file)
        throw Exception(ClassName() + ": the formatter does not write MARC exchange files.  Please report this error.");
    auto* records = dynamic_cast<TExportRecords*>(GetDataSet());
    if (!records || !records->IsComplete())
        throw Exception("TFormatGenerator: Could not retrieve complete printing data.  Please report this error.");
    const bool keepHyphens = TCatalogingRegistryInterface().GetHyphensIn010TagDesiredInLocalFiles();
    file->Open();
    try {
        const int count = records->GetRecordCount();
        for (int i = 0; i < count; ++i) {
            TPartialPtr<TMARCRec> copy = records->GetMARCRecord(i);
            // A missing record is left out, so the file can hold fewer records than the set
            // counts.
            if (!copy) continue;
            KeepSecretsIn(*copy, true);
            if (!keepHyphens) NormalizeLCCN(*copy);
            file->WriteRecord(BuildRecordText(*copy, false));
        }
    } catch (...) {
        file->Close();
        throw;
    }
    file->Close();
}

}  // namespace halvex
