/*
 * Supplies the values behind the title model: small item classes, kept in an unnamed namespace and
 * reached through their interfaces, and the factories that make them. TTitleBibFields creates its
 * five lists once; each adder passes its strings to a factory and appends the result, so a list
 * keeps the order of the calls. Nothing is checked on the way in: an empty or repeated value
 * becomes an item like any other. One table turns a translation type's number into its text and
 * back.
 */
#include "client/cat/kamsy/title_bib_fields.h"

namespace halvex {

namespace {

// Holds a form of title. The window stores the list code in it, not the description the user sees.
class TTitleBibListValue : public ITitleBibListValue {
public:
    explicit TTitleBibListValue(std::string value) : value_(std::move(value)) {}
    std::string GetValue() const override { return value_; }
    void SetValue(const std::string& value) override { value_ = value; }

private:
    std::string value_;
};

// Has no setter, unlike the other items here: a pair stays as it was made.
class TTitleBibPlaceInfoListValue : public ITitleBibPlaceInfo {
public:
    TTitleBibPlaceInfoListValue(std::string english, std::string welsh, std::string code)
        : english_(std::move(english)), welsh_(std::move(welsh)), code_(std::move(code))
    {
    }
    std::string GetEnglishName() const override { return english_; }
    std::string GetWelshName() const override { return welsh_; }
    std::string GetCode() const override { return code_; }

private:
    std::string english_, welsh_, code_;
};

// The text can change but the data cannot, so SetText on an item with data would leave the two
// telling different things. The window's EditNodeText makes a new item with empty data in that
// case.
class TTitleBibIndexedValue : public ITitleBibIndexedValue {
public:
    TTitleBibIndexedValue(std::string text, std::string data) : text_(std::move(text)), data_(std::move(data)) {}
    std::string GetText() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }
    std::string GetData() const override { return data_; }

private:
    std::string text_, data_;
};

// SetHeading does not look at the editable flag and leaves the subheading and the data alone; the
// caller has to ask IsEditable first.
class TTitleBibSubjectHeading : public ITitleBibSubjectHeading {
public:
    TTitleBibSubjectHeading(std::string heading, std::string subheading, bool editable, std::string data)
        : heading_(std::move(heading)), subheading_(std::move(subheading)), editable_(editable), data_(std::move(data))
    {
    }
    std::string GetHeading() const override { return heading_; }
    std::string GetSubheading() const override { return subheading_; }
    bool IsEditable() const override { return editable_; }
    std::string GetHeadingData() const override { return data_; }
    void SetHeading(const std::string& heading) override { heading_ = heading; }

private:
    std::string heading_, subheading_;
    bool editable_;
    std::string data_;
};

// The setters do not touch the data. The window replaces the whole entry instead, so that the
// parts and the field data stay in step.
class TTitleBibPersonalNameEntry : public ITitleBibPersonalNameEntry {
public:
    TTitleBibPersonalNameEntry(std::string name, std::string title, std::string dates, std::string data)
        : name_(std::move(name)), title_(std::move(title)), dates_(std::move(dates)), data_(std::move(data))
    {
    }
    std::string GetName() const override { return name_; }
    std::string GetTitle() const override { return title_; }
    std::string GetDates() const override { return dates_; }
    std::string GetData() const override { return data_; }
    void SetName(const std::string& name) override { name_ = name; }
    void SetTitle(const std::string& title) override { title_ = title; }
    void SetDates(const std::string& dates) override { dates_ = dates; }

private:
    std::string name_, title_, dates_, data_;
};

// The position in the table is the type's number. Both functions below have the length 3 written
// out, as has the loop that fills the window's radio groups, so a new type has to be added in all
// of them.
constexpr const char* kTranslationTypes[] = {"Official", "KVDRN", "Other"};

}  // namespace

// The range is tested before the table is read: 1 gives "KVDRN", while -1 or 3 gives an empty
// text.
std::string TranslationTypeText(int type) { return type >= 0 && type < 3 ? kTranslationTypes[type] : ""; }

// Compares the whole text, case included: "Official" gives 0, "official" gives -1. The model's
// text setters ignore a -1 and keep the type they had.
int TranslationTypeOf(const std::string& text)
{
    for (int type = 0; type < 3; ++type)
        if (text == kTranslationTypes[type]) return type;
    return -1;
}

ITitleBibListValuePtr TTitleBibListValueFactory::CreateListValue(const std::string& value)
{
    return std::make_shared<TTitleBibListValue>(value);
}

ITitleBibPlaceInfoPtr TTitleBibPlaceInfoFactory::CreatePlaceInfo(const std::string& englishName,
                                                                  const std::string& welshName,
                                                                  const std::string& code)
{
    return std::make_shared<TTitleBibPlaceInfoListValue>(englishName, welshName, code);
}

ITitleBibIndexedValuePtr TTitleBibIndexedValueFactory::CreateIndexedValue(const std::string& text,
                                                                           const std::string& data)
{
    return std::make_shared<TTitleBibIndexedValue>(text, data);
}

ITitleBibSubjectHeadingPtr TTitleBibSubjectHeadingFactory::CreateSubjectHeading(const std::string& heading,
                                                                                 const std::string& subheading,
                                                                                 bool editable,
                                                                                 const std::string& headingData)
{
    return std::make_shared<TTitleBibSubjectHeading>(heading, subheading, editable, headingData);
}

ITitleBibPersonalNameEntryPtr TTitleBibPersonalNameEntryFactory::CreatePersonalNameEntry(const std::string& name,
                                                                                         const std::string& title,
                                                                                         const std::string& dates,
                                                                                         const std::string& data)
{
    return std::make_shared<TTitleBibPersonalNameEntry>(name, title, dates, data);
}

// The lists have to exist from the start, because the adders append without testing for null and
// the getters hand out these very pointers.
TTitleBibFields::TTitleBibFields()
    : placeInfo_(TStdTypedListFactory::CreateList<ITitleBibPlaceInfo>()),
      formsOfTitle_(TStdTypedListFactory::CreateList<ITitleBibListValue>()),
      subjectHeadings_(TStdTypedListFactory::CreateList<ITitleBibSubjectHeading>()),
      places_(TStdTypedListFactory::CreateList<ITitleBibIndexedValue>()),
      personalNames_(TStdTypedListFactory::CreateList<ITitleBibPersonalNameEntry>())
{
}

void TTitleBibFields::AddFormOfTitle(const std::string& value)
{
    formsOfTitle_->Append(TTitleBibListValueFactory::CreateListValue(value));
}

// Three strings in a row, English before Welsh: a swapped pair would compile and go unnoticed, and
// the window shows the Welsh name first.
void TTitleBibFields::AddPlaceInfo(const std::string& englishName, const std::string& welshName,
                                   const std::string& code)
{
    placeInfo_->Append(TTitleBibPlaceInfoFactory::CreatePlaceInfo(englishName, welshName, code));
}

void TTitleBibFields::AddSubjectHeading(const std::string& heading, const std::string& subheading, bool editable,
                                        const std::string& headingData)
{
    subjectHeadings_->Append(
        TTitleBibSubjectHeadingFactory::CreateSubjectHeading(heading, subheading, editable, headingData));
}

void TTitleBibFields::AddPersonalName(const std::string& name, const std::string& title, const std::string& dates,
                                      const std::string& data)
{
    personalNames_->Append(TTitleBibPersonalNameEntryFactory::CreatePersonalNameEntry(name, title, dates, data));
}

void TTitleBibFields::AddPlace(const std::string& text, const std::string& data)
{
    places_->Append(TTitleBibIndexedValueFactory::CreateIndexedValue(text, data));
}

}  // namespace halvex
