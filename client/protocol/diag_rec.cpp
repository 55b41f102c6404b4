/*
 * Turns decoded server diagnostics into records with a set, a condition and additional
 * information. The creating functions recognize a default-format diagnostic and read its three
 * slots through one shared helper; other input gives an empty record with condition -1, which
 * keeps at most the OID as its record syntax. The wording comes from a formatter function shared
 * by all records, so this code does not depend on the formatters.
 */
#include "client/protocol/diag_rec.h"

#include <utility>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/protocol_errors.h"

namespace halvex {

namespace {

constexpr int32_t kDefaultFormat = -16;  // [UNIVERSAL 16] DefaultDiagFormat
constexpr int32_t kExternalFormat = -8;  // [UNIVERSAL 8] EXTERNAL
constexpr const char* kDiagnosticFormatOid = "1.2.840.10003.4.2";

// A static inside the function is built on first use, so a formatter can be registered during the
// start-up of other static objects.
TDiagnosticMessageFn& Formatter()
{
    static TDiagnosticMessageFn formatter;
    return formatter;
}

// A short sequence reads as if its missing slots were absent. The placeholder is static because a
// reference to it is returned.
const TBERValue& SlotOf(const TBERValue& seq, size_t index)
{
    static const TBERValue absent;
    return index < seq.GetCount() ? seq[index] : absent;
}

TPartialPtr<TXarDiagRec> FromDefaultFormat(const TBERValue& format)
{
    const TBERValue& setId = SlotOf(format, 0);
    const TBERValue& condition = SlotOf(format, 1);
    const TBERValue& addInfo = SlotOf(format, 2);
    // An absent condition becomes -1, the value for unknown, so that it is not mistaken for a
    // condition 0.
    auto diag = MakePartial<TXarDiagRec>(setId.GetText(), condition ? static_cast<int>(condition.GetInt()) : -1,
                                         addInfo.GetText());
    return diag;
}

}  // namespace

// The base is initialized before the members, so it must be given the id unmoved; moving it there
// could leave the member empty.
TXarDiagRec::TXarDiagRec(std::string diagnosticSetId, int condition, std::string addInfo)
    : TXarRecord(diagnosticSetId),
      diagnosticSetId_(std::move(diagnosticSetId)),
      condition_(condition),
      addInfo_(std::move(addInfo))
{
}

TPartialPtr<TXarDiagRec> TXarDiagRec::Create(TBERValue* diagRec)
{
    if (!diagRec) throw EInvalidPointer("TXarDiagRec: nil diagnostic record");
    auto diag = CreateFromRecord(*diagRec);
    // Cleared after the record has copied its texts; if the creation raises, the caller's value is
    // untouched.
    diagRec->Clear();
    return diag;
}

TPartialPtr<TXarDiagRec> TXarDiagRec::CreateFromRecord(const TBERValue& diagRec)
{
    if (diagRec.IsPresent() && diagRec.GetChoice() == kDefaultFormat) return FromDefaultFormat(diagRec.GetAlternative());
    auto diag = MakePartial<TXarDiagRec>("", -1, "");
    if (diagRec.IsPresent() && diagRec.GetChoice() == kExternalFormat)
        diag->SetRecordSyntax(diagRec.GetAlternative().GetDirectReference());
    return diag;
}

TPartialPtr<TXarDiagRec> TXarDiagRec::CreateFromExternal(const TBERValue& external)
{
    // Content that is raw or encoded otherwise is not looked into, even under the right OID.
    if (external.IsPresent() && external.GetDirectReference() == kDiagnosticFormatOid && external.GetEncoding() == 0 &&
        !external.IsRawContent()) {
        const TBERValue& list = external.GetContent();
        if (list.GetCount() > 0) {
            // DiagnosticFormat element: diagnostic [1] CHOICE (defaultDiagRec [1]), message [2]
            const TBERValue& diagnostic = SlotOf(list[0], 0);
            if (diagnostic.IsPresent() && diagnostic.GetChoice() == 1)
                return FromDefaultFormat(diagnostic.GetAlternative());
        }
    }
    auto diag = MakePartial<TXarDiagRec>("", -1, "");
    if (external.IsPresent()) diag->SetRecordSyntax(external.GetDirectReference());
    return diag;
}

TPartialPtr<TXarDiagRec> TXarDiagRec::CreateCopy(const TXarDiagRec& other)
{
    auto diag = MakePartial<TXarDiagRec>(other.diagnosticSetId_, other.condition_, other.addInfo_);
    diag->SetRecordSyntax(other.GetRecordSyntax());
    return diag;
}

std::string TXarDiagRec::GetMessage() const
{
    const TDiagnosticMessageFn& formatter = Formatter();
    return formatter ? formatter(*this) : addInfo_;
}

void SetDiagnosticMessageFormatter(TDiagnosticMessageFn formatter)
{
    Formatter() = std::move(formatter);
}

}  // namespace halvex
