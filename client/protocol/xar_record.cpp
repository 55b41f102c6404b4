/*
 * Implements the records that responses carry, from the plain base to the OPAC record with its
 * nested MARC records. The OPAC constructor hands its decoded data to the base and then reads it
 * back once, making MARC records through the MARC factory and binding them to itself as owner.
 * Later calls only look at what was made then, so changing the data afterwards does not change the
 * nested records.
 */
#include "client/protocol/xar_record.h"

#include <utility>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/record_factory.h"

namespace halvex {

namespace {

constexpr const char* kMARC21Oid = "1.2.840.10003.5.10";

const TBERValue& SlotOf(const TBERValue& seq, size_t index)
{
    static const TBERValue absent;
    return index < seq.GetCount() ? seq[index] : absent;
}

// The MARC record for an external that carries MARC 21 octets, else nullptr.
TPartialPtr<TXarRecord> MARCFromExternal(const TBERValue& external, TObject* owner)
{
    if (!external.IsPresent() || external.GetEncoding() != 1) return nullptr;
    auto record = CreateMARCRecord(external.GetContent().GetText(), kMARC21Oid);
    if (record) record->SetOwner(owner);
    return record;
}

}  // namespace

TXarRecord::TXarRecord(std::string recordSyntax) : recordSyntax_(std::move(recordSyntax)) {}

TXarRecord::~TXarRecord() = default;

TMARCRec* TXarRecord::GetMARCRecord()
{
    return nullptr;
}

void TXarRecord::SetOwner(TObject* owner)
{
    // The test comes before the assignment because it needs the old owner. Binding to the same
    // owner again keeps a position of 7; another owner resets it to 0.
    if (owner != owner_) resultSetPosition_ = 0;
    owner_ = owner;
}

TXarGeneralRecord::TXarGeneralRecord(std::string recordSyntax, TBERValue data)
    : TXarRecord(std::move(recordSyntax)), data_(std::make_unique<TBERValue>(std::move(data)))
{
}

TXarGeneralRecord::~TXarGeneralRecord() = default;

TXarOctetRecord::TXarOctetRecord(std::string recordSyntax, std::string octets)
    : TXarRecord(std::move(recordSyntax)), octets_(std::move(octets))
{
}

TXarOPACRecord::TXarOPACRecord(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    // OPACRecord: bibliographicRecord [1] EXTERNAL, holdingsData [2] SEQUENCE OF HoldingsRecord
    const TBERValue& opac = GetData();
    const TBERValue& bib = SlotOf(opac, 0);
    if (bib.IsPresent() && bib.GetDirectReference() == kMARC21Oid) bibliographic_ = MARCFromExternal(bib, this);
    for (const TBERValue& holding : SlotOf(opac, 1).Items()) {
        // HoldingsRecord: marcHoldingsRecord [1] EXTERNAL, holdingsAndCirc [2]
        if (!holding.IsPresent() || holding.GetChoice() != 1) continue;
        // Entries that are skipped leave no gap: of three holdings whose second has choice 2, at
        // most two are kept, and index 1 is then the third entry.
        if (auto marc = MARCFromExternal(holding.GetAlternative(), this)) holdings_.push_back(std::move(marc));
    }
}

TXarOPACRecord::~TXarOPACRecord() = default;

TXarRecord* TXarOPACRecord::GetHoldings(size_t index) const
{
    return index < holdings_.size() ? holdings_[index].get() : nullptr;
}

TMARCRec* TXarOPACRecord::GetMARCRecord()
{
    return bibliographic_ ? bibliographic_->GetMARCRecord() : nullptr;
}

}  // namespace halvex
