// The block builder (007, 043) and the barcode builder (015, 016).

#include <algorithm>
#include <cctype>
#include <string>

#include "client/circ/patrons/patron_builders.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {

using namespace patron_record;

namespace {

// The number of flags in 007: character n, counted from 1, stands for block code n.
constexpr int kFlagCount = 25;

// The casts are needed because tolower is undefined for negative char values. The size test comes
// first, so the three-iterator equal never reads past the end of b.
bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Blocks of the record that the window never loaded are kept, unless the
// user removed their code.
class TAddMissingBlock : public IUnaryFunction {
public:
    explicit TAddMissingBlock(IPatronFields& fields) : fields_(fields) {}
    // Adds the record's block to the fields' list unless its code is held there or was removed. A
    // matching code is enough: the held block wins even if its text or date differs.
    bool Execute(const std::shared_ptr<IInterface>& item) override
    {
        const auto block = Supports<IPatronBlock>(item);
        if (!block) return true;
        const std::string code = block->GetCode();
        const IListPtr blocks = fields_.GetBlocks();
        for (int i = 0; i < blocks->Count(); ++i) {
            const auto held = Supports<IPatronBlock>(blocks->GetItem(i));
            if (held && TPatronBlockUtils::SameCode(held->GetCode(), code)) return true;
        }
        for (const std::string& removed : fields_.GetRemovedBlockCodes())
            if (TPatronBlockUtils::SameCode(removed, code)) return true;
        blocks->Append(block);
        return true;
    }

private:
    IPatronFields& fields_;
};

// Writes each block: a flag in 007, any other code as its own 043.
class TUpdateBlocksMARC : public IUnaryFunction {
public:
    // Prepares the record for a full rewrite: 007 is found or created, the flags start as 25
    // zeros, and all 043 fields are deleted. The record's old blocks must have been read before
    // this point.
    explicit TUpdateBlocksMARC(TMARCRec& record) : record_(record)
    {
        TMARCTag* flags = record_.FindTag(7, 0);
        if (!flags) flags = record_.InsertTag("007", "", "");
        flags_ = flags;
        text_.assign(kFlagCount, '0');
        record_.DeleteTags(43);
    }
    bool Execute(const std::shared_ptr<IInterface>& item) override
    {
        const auto block = Supports<IPatronBlock>(item);
        if (!block) return true;
        const std::string code = block->GetCode();
        if (TPatronBlockUtils::IsFlagCode(code)) {
            // Codes count from 1 and the text from 0, so code "05" sets text_[4]. A flag keeps no
            // text or date.
            text_[static_cast<size_t>(TPatronBlockUtils::CodeNumber(code) - 1)] = '1';
            return true;
        }
        TMARCTag* field = record_.InsertTag("043", "  ", "");
        field->SetSubfield('a', 0, code);
        field->SetSubfield('b', 0, block->GetText());
        const std::string date = DateOrKeptText(block->GetDate(), block->GetDateText());
        if (!date.empty()) field->SetSubfield('d', 0, date);
        return true;
    }
    // Flags are only collected during the walk, so 007 gets its new value here; without this call
    // it would keep the old one.
    void Finish() { SetControlText(*flags_, text_); }

private:
    TMARCRec& record_;
    TMARCTag* flags_;
    std::string text_;
};

}  // namespace

int TPatronBlockUtils::CodeNumber(const std::string& code)
{
    // Nine digits are at most 999999999, which fits an int, so stoi cannot overflow. Signs, spaces
    // and letters give -1 as well.
    if (code.empty() || code.size() > 9) return -1;
    for (char c : code)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::stoi(code);
}

bool TPatronBlockUtils::IsFlagCode(const std::string& code)
{
    // Code 0 has no place in 007: it goes to 043 like the other codes.
    const int number = CodeNumber(code);
    return number >= 1 && number <= kFlagCount;
}

// Compares by number, so "017" counts as 17.
bool TPatronBlockUtils::IsSystemBlock(const std::string& code)
{
    const int number = CodeNumber(code);
    return number == 17 || number == 18 || number == 19 || number == 22 || number == 23 || number == 24;
}

// "5" and "05" are the same flag. Outside 1-25 the text decides, without regard to case: "030" and
// "30" are different codes.
bool TPatronBlockUtils::SameCode(const std::string& a, const std::string& b)
{
    if (IsFlagCode(a) && IsFlagCode(b)) return CodeNumber(a) == CodeNumber(b);
    return EqualIgnoringCase(a, b);
}

// Collects the flags of 007 first, then the 043 fields in record order, into a new list that is
// independent of the patron fields.
IListPtr TPatronBlockFieldBuilder::ReadBlocks(const TMARCRec& record)
{
    IListPtr blocks = TStdTypedListFactory::CreateList<IPatronBlock>();
    if (const TMARCTag* flags = record.FindTag(7, 0)) {
        const std::string text = ControlText(*flags);
        // A 007 shorter than 25 characters is read as far as it goes, and characters after the
        // 25th are ignored.
        for (int n = 1; n <= std::min<int>(kFlagCount, static_cast<int>(text.size())); ++n) {
            if (text[static_cast<size_t>(n - 1)] != '1') continue;
            // Flag codes are given two digits: position 5 yields "05".
            blocks->Append(TPatronBlockFactory::CreateBlock((n < 10 ? "0" : "") + std::to_string(n)));
        }
    }
    for (int i = 0, count = record.CountTags(43); i < count; ++i) {
        const TMARCTag* field = record.FindTag(43, i);
        std::string kept;
        // The text that ReadDate leaves in kept travels with the block, so that writing can pass
        // both the date and the text to DateOrKeptText.
        const TDateTime date = ReadDate(field->GetSubfield('d', 0), kept);
        auto block = TPatronBlockFactory::CreateBlock(field->GetSubfield('a', 0), field->GetSubfield('b', 0), date);
        block->SetDateText(kept);
        blocks->Append(block);
    }
    return blocks;
}

void TPatronBlockFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    fields.SetBlocks(ReadBlocks(record));
}

// The order matters. The record's blocks are read first, because creating TUpdateBlocksMARC
// deletes the 043 fields. Blocks the fields lack are merged in next, and only then is the list
// written, with Finish last to store the flags.
void TPatronBlockFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    const IListPtr existing = ReadBlocks(record);
    ForEach(existing->BeginIterator(), existing->EndIterator(), std::make_shared<TAddMissingBlock>(fields));
    auto update = std::make_shared<TUpdateBlocksMARC>(record);
    const IListPtr blocks = fields.GetBlocks();
    ForEach(blocks->BeginIterator(), blocks->EndIterator(), update);
    update->Finish();
}

// Rebuilds all 015 fields from the fields' barcodes, so an 015 without a counterpart there
// disappears. The one patron password is repeated in each of them.
void TPatronBarcodeFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    record.DeleteTags(15);
    const std::string password = fields.GetPassword();
    const bool encrypted = ShouldWriteEncryptedValue(password, fields.GetLoadedPassword());
    const IListPtr barcodes = fields.GetBarcodes();
    for (int i = 0; i < barcodes->Count(); ++i) {
        const auto barcode = Supports<IPatronBarcode>(barcodes->GetItem(i));
        // Entries without a value get no 015, just as ReadField skips an 015 with an empty $a.
        if (!barcode || barcode->GetValue().empty()) continue;
        TMARCTag* field = record.InsertTag("015", "  ", "");
        field->SetSubfield('a', 0, barcode->GetValue());
        field->SetSubfield('b', 0, password);
        // The 015 is new, so it has no $c at all when the encrypted value is not written.
        if (encrypted) field->SetSubfield('c', 0, fields.GetEncryptedPassword());
        const std::string disabled = DateOrKeptText(barcode->GetDisabledDate(), barcode->GetDisabledDateText());
        if (!disabled.empty()) field->SetSubfield('d', 0, disabled);
        const std::string expire = DateOrKeptText(barcode->GetExpireDate(), barcode->GetExpireDateText());
        if (!expire.empty()) field->SetSubfield('f', 0, expire);
        field->SetSubfield('x', 0, barcode->GetDisabledReason());
    }
    // The 016 is not deleted beforehand, unlike the 015 fields. If the test below says no, $c is
    // not touched.
    TMARCTag* alternate = FindOrInsert(record, 16);
    alternate->SetSubfield('a', 0, fields.GetAlternateBarcode());
    alternate->SetSubfield('b', 0, fields.GetAlternatePassword());
    if (ShouldWriteEncryptedValue(fields.GetAlternatePassword(), fields.GetLoadedAlternatePassword()))
        alternate->SetSubfield('c', 0, fields.GetEncryptedAlternatePassword());
}

// Appends to the barcode list without clearing it, so the fields should hold no barcodes
// beforehand; a second read would add them again.
void TPatronBarcodeFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    for (int i = 0, count = record.CountTags(15); i < count; ++i) {
        const TMARCTag* field = record.FindTag(15, i);
        const std::string value = field->GetSubfield('a', 0);
        if (value.empty()) continue;
        std::string disabledText, expireText;
        const TDateTime disabled = ReadDate(field->GetSubfield('d', 0), disabledText);
        const TDateTime expire = ReadDate(field->GetSubfield('f', 0), expireText);
        auto barcode = TPatronBarcodeFactory::CreateBarcode(value, field->GetSubfield('x', 0), disabled, expire);
        barcode->SetDisabledDateText(disabledText);
        barcode->SetExpireDateText(expireText);
        fields.GetBarcodes()->Append(barcode);
        // One password serves all barcodes, and the first non-empty one is taken. It is also
        // stored as the loaded password, which WriteField passes along with the current one to
        // decide about $c.
        if (fields.GetPassword().empty()) {
            fields.SetPassword(field->GetSubfield('b', 0));
            fields.SetLoadedPassword(field->GetSubfield('b', 0));
        }
        // Looked up separately from $b, so the encrypted value may come from a later 015 than the
        // password.
        if (fields.GetEncryptedPassword().empty()) fields.SetEncryptedPassword(field->GetSubfield('c', 0));
    }
    if (const TMARCTag* alternate = record.FindTag(16, 0)) {
        fields.SetAlternateBarcode(alternate->GetSubfield('a', 0));
        // The alternate barcode is always taken over from the record, but a password already in
        // the fields is kept.
        if (fields.GetAlternatePassword().empty()) {
            fields.SetAlternatePassword(alternate->GetSubfield('b', 0));
            fields.SetLoadedAlternatePassword(alternate->GetSubfield('b', 0));
        }
        if (fields.GetEncryptedAlternatePassword().empty())
            fields.SetEncryptedAlternatePassword(alternate->GetSubfield('c', 0));
    }
}

}  // namespace halvex
