#include "client/circ/patrons/patron_fields.h"

#include <utility>

#include "client/circ/patrons/patron_history.h"
#include "client/circ/patrons/patron_notes.h"

namespace halvex {

bool ShouldWriteEncryptedValue(const std::string& plain, const std::string& loaded)
{
    return (!plain.empty() && plain != loaded) || loaded == kEncryptedValueMarker;
}

namespace {

class TPatronBarcode : public IPatronBarcode {
public:
    TPatronBarcode(std::string value, std::string reason, TDateTime disabled, TDateTime expire)
        : value_(std::move(value)), reason_(std::move(reason)), disabled_(disabled), expire_(expire)
    {
    }
    std::string GetValue() const override { return value_; }
    std::string GetDisabledReason() const override { return reason_; }
    TDateTime GetDisabledDate() const override { return disabled_; }
    TDateTime GetExpireDate() const override { return expire_; }
    void SetValue(const std::string& value) override { value_ = value; }
    void SetDisabledReason(const std::string& reason) override { reason_ = reason; }
    void SetDisabledDate(TDateTime date) override
    {
        disabled_ = date;
        disabledText_.clear();
    }
    void SetExpireDate(TDateTime date) override
    {
        expire_ = date;
        expireText_.clear();
    }
    std::string GetDisabledDateText() const override { return disabledText_; }
    std::string GetExpireDateText() const override { return expireText_; }
    void SetDisabledDateText(const std::string& text) override { disabledText_ = text; }
    void SetExpireDateText(const std::string& text) override { expireText_ = text; }

private:
    std::string value_;
    std::string reason_;
    TDateTime disabled_;
    TDateTime expire_;
    std::string disabledText_;
    std::string expireText_;
};

class TPatronBlock : public IPatronBlock {
public:
    TPatronBlock(std::string code, std::string text, TDateTime date)
        : code_(std::move(code)), text_(std::move(text)), date_(date)
    {
    }
    std::string GetCode() const override { return code_; }
    std::string GetText() const override { return text_; }
    TDateTime GetDate() const override { return date_; }
    void SetCode(const std::string& code) override { code_ = code; }
    void SetText(const std::string& text) override { text_ = text; }
    void SetDate(TDateTime date) override
    {
        date_ = date;
        dateText_.clear();
    }
    std::string GetDateText() const override { return dateText_; }
    void SetDateText(const std::string& text) override { dateText_ = text; }

private:
    std::string code_;
    std::string text_;
    TDateTime date_;
    std::string dateText_;
};

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // "\r\n" is one break.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (start == text.size()) break;
    }
    return lines;
}

}  // namespace

IPatronBarcodePtr TPatronBarcodeFactory::CreateBarcode() { return CreateBarcode("", "", 0, 0); }

IPatronBarcodePtr TPatronBarcodeFactory::CreateBarcode(const std::string& value)
{
    return CreateBarcode(value, "", 0, 0);
}

IPatronBarcodePtr TPatronBarcodeFactory::CreateBarcode(const std::string& value, const std::string& disabledReason,
                                                       TDateTime disabledDate, TDateTime expireDate)
{
    return std::make_shared<TPatronBarcode>(value, disabledReason, disabledDate, expireDate);
}

IPatronBlockPtr TPatronBlockFactory::CreateBlock(const std::string& code) { return CreateBlock(code, "", 0); }

IPatronBlockPtr TPatronBlockFactory::CreateBlock(const std::string& code, const std::string& text)
{
    return CreateBlock(code, text, 0);
}

IPatronBlockPtr TPatronBlockFactory::CreateBlock(const std::string& code, const std::string& text, TDateTime date)
{
    return std::make_shared<TPatronBlock>(code, text, date);
}

bool TPatronBlockCodeMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto block = Supports<IPatronBlock>(item);
    return block && block->GetCode() == code_;
}

TPatronFields::TPatronFields()
    : barcodes_(TStdTypedListFactory::CreateList<IPatronBarcode>()),
      notes_(TStdTypedListFactory::CreateList<IPatronNote>()),
      blocks_(TStdTypedListFactory::CreateList<IPatronBlock>()),
      history_(std::make_shared<TPatronHistory>())
{
    const TDateTime now = Now();
    Birthdate_ = now;
    ExpirationDate_ = now;
    RecordPermission_ = "0";
    NonLibraryUse_ = "0";
}

void TPatronFields::SetPrimaryStreetText(const std::string& text) { primaryStreetLines_ = SplitLines(text); }

void TPatronFields::SetSecondaryStreetText(const std::string& text) { secondaryStreetLines_ = SplitLines(text); }

bool TPatronFields::HasBlock(const std::string& code) const
{
    if (!blocks_) return false;
    TPatronBlockCodeMatch match(code);
    return !FindIf(blocks_->BeginIterator(), blocks_->EndIterator(), match)->IsEqual(blocks_->EndIterator());
}

void TPatronFields::AddNote(const std::string& tag, const std::string& firstIndicatorCaption,
                            const std::string& secondIndicatorCaption, const std::string& text,
                            const std::string& tValue)
{
    notes_->Append(TPatronNoteFactory::Create(tag, firstIndicatorCaption, secondIndicatorCaption, text, tValue, false));
}

void TPatronFields::AddBlock(const std::string& code, const std::string& text)
{
    blocks_->Append(TPatronBlockFactory::CreateBlock(code, text));
}

std::string TPatronFields::GetDateText(const std::string& subfield) const
{
    const auto found = dateTexts_.find(subfield);
    return found == dateTexts_.end() ? std::string() : found->second;
}

void TPatronFields::SetDateText(const std::string& subfield, const std::string& text)
{
    if (text.empty()) dateTexts_.erase(subfield);
    else dateTexts_[subfield] = text;
}

}  // namespace halvex
