/*
 * Reads named sections of value-list files into lists of descriptions and codes, and answers
 * lookups on them. The reader opens its file once; each load adds an empty list to the manager,
 * searches the file from its start for the header and hands every entry line, split in two, to the
 * manager, which puts it in its current list. AddList therefore has to come before the entries.
 * Lookups pass from the manager through FindList to one list, where a match object drives a linear
 * search, so the first hit wins. With no file, loads still add their empty lists.
 */
#include "client/cat/kamsy/template_manager.h"

#include <optional>

#include "platform/ui/dialogs.h"
#include "platform/ui/strings.h"
#include "utilities/data_path.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

// Changes the bytes A to Z only, independent of the locale. Letters outside ASCII stay as they
// are, so such letters still differ by case in the lookups.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The cast keeps bytes from 128 up out of the blanks; where char is signed they would be negative
// and pass the comparison.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool EmptyAfterTrimming(const std::string& line)
{
    for (char c : line)
        if (!IsBlankOrControl(c)) return false;
    return true;
}

// Strips spaces only: a tab before a code stays part of it.
std::string WithoutLeadingBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

class TTemplateField : public ITemplateField {
public:
    TTemplateField(std::string description, std::string code)
        : description_(std::move(description)), code_(std::move(code))
    {
    }
    std::string GetDescription() const override { return description_; }
    std::string GetCode() const override { return code_; }

private:
    std::string description_, code_;
};

class TTemplateFieldList : public ITemplateFieldList {
public:
    explicit TTemplateFieldList(std::string name)
        : name_(std::move(name)), fields_(TStdTypedListFactory::CreateList<ITemplateField>())
    {
    }
    void AddField(const std::string& description, const std::string& code) override
    {
        fields_->Append(TTemplateFieldFactory::CreateField(description, code));
    }
    std::string GetName() const override { return name_; }
    std::string GetDescription(const std::string& code) const override
    {
        TCodeMatch match(code);
        const auto field = Supports<ITemplateField>(Find(match));
        return field ? field->GetDescription() : std::string();
    }
    std::string GetCode(const std::string& description) const override
    {
        TDescriptionMatch match(description);
        const auto field = Supports<ITemplateField>(Find(match));
        return field ? field->GetCode() : std::string();
    }
    IListPtr GetFields() const override { return fields_; }

private:
    // A search without a hit ends in a null field after the cast, which both callers turn into an
    // empty text.
    std::shared_ptr<IInterface> Find(IUnaryFunction& match) const
    {
        return FindIf(fields_->BeginIterator(), fields_->EndIterator(), match)->GetValue();
    }

    std::string name_;
    IListPtr fields_;
};

}  // namespace

bool TCodeMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto field = Supports<ITemplateField>(item);
    return field && field->GetCode() == code_;
}

// The wanted text is lower-cased once here, so that Execute converts only the item's side for each
// entry.
TDescriptionMatch::TDescriptionMatch(const std::string& text) : text_(Lower(text)) {}

bool TDescriptionMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto field = Supports<ITemplateField>(item);
    return field && Lower(field->GetDescription()) == text_;
}

TFieldMatch::TFieldMatch(const std::string& name) : name_(Lower(name)) {}

bool TFieldMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto list = Supports<ITemplateFieldList>(item);
    return list && Lower(list->GetName()) == name_;
}

ITemplateFieldPtr TTemplateFieldFactory::CreateField(const std::string& description, const std::string& code)
{
    return std::make_shared<TTemplateField>(description, code);
}

ITemplateFieldListPtr TTemplateFieldListFactory::CreateList(const std::string& name)
{
    return std::make_shared<TTemplateFieldList>(name);
}

// ---- the field manager

TTemplateFieldManager::TTemplateFieldManager() : lists_(TStdTypedListFactory::CreateList<ITemplateFieldList>()) {}

void TTemplateFieldManager::AddField(const std::string& description, const std::string& code)
{
    if (current_) current_->AddField(description, code);
}

// The search stops at the first name that matches without regard to case. With "A" and then "a"
// loaded, asking for "a" meets "A" first, fails the exact comparison and gives nullptr.
ITemplateFieldListPtr TTemplateFieldManager::FindList(const std::string& name) const
{
    TFieldMatch match(name);
    const auto list = Supports<ITemplateFieldList>(FindIf(lists_->BeginIterator(), lists_->EndIterator(), match)->GetValue());
    // Found without regard to case, used only under its own spelling.
    return list && list->GetName() == name ? list : nullptr;
}

std::string TTemplateFieldManager::GetDescription(const std::string& listName, const std::string& code) const
{
    const ITemplateFieldListPtr list = FindList(listName);
    return list ? list->GetDescription(code) : std::string();
}

std::string TTemplateFieldManager::GetCode(const std::string& listName, const std::string& description) const
{
    const ITemplateFieldListPtr list = FindList(listName);
    return list ? list->GetCode(description) : std::string();
}

void TTemplateFieldManager::AddList(const std::string& name)
{
    lists_->Append(TTemplateFieldListFactory::CreateList(name));
    // Points at the list just stored in lists_, so entries added through current_ are what the
    // lookups see.
    current_ = Supports<ITemplateFieldList>(lists_->Last());
}

// ---- the file reader

void SplitTemplateLine(const std::string& line, std::string& description, std::string& code)
{
    const size_t first = line.find(',');
    // Without a comma first is npos, and substr then takes the whole line. The description keeps
    // its blanks on both sides.
    description = line.substr(0, first);
    if (first == std::string::npos) {
        code = WithoutLeadingBlanks(line);
        return;
    }
    // An empty last field takes the description as its code.
    code = WithoutLeadingBlanks(line.substr(line.rfind(',') + 1));
    // "Yes," has nothing after its comma and becomes "Yes" with code "Yes". The description is
    // taken unstripped, so leading blanks go into the code in this case.
    if (code.empty()) code = description;
}

std::string TemplateFilePath(const std::string& fileName) { return "Catalog\\Kamsy\\" + fileName; }

TTemplateManager::TTemplateManager(std::string fileName) : fileName_(std::move(fileName))
{
    const std::string relative = TemplateFilePath(fileName_);
    const std::optional<std::string> path = ResolveDataPath(relative);
    if (!path) {
        std::string text = GetUnitMessage("TTemplateManager", "MissingFixedFieldFile");
        const std::string where = DescribeDataPath(relative);
        // An empty text or the bare key means that no message is on hand, so a built-in sentence
        // is used. Otherwise the location goes on a line of its own below the message.
        if (text.empty() || text == GetUnitMessageKey("TTemplateManager", "MissingFixedFieldFile"))
            text = "The value list file " + where + " is missing.";
        else
            text += "\r\n" + where;
        ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK);
        // open_ stays false, which makes ReadSection stop after adding its empty list.
        return;
    }
    path_ = *path;
    // Binary mode leaves line ends untouched on every platform; ReadLine takes off the CR itself.
    file_.open(path_, std::ios::binary);
    if (!file_) throw EFileError("I/O error: cannot open " + path_);
    open_ = true;
}

TTemplateManager::~TTemplateManager() = default;

bool TTemplateManager::ReadLine(std::string& line)
{
    // A last line without a line end is still delivered; false comes only when nothing is left.
    // bad() separates a real read error from the end of the file.
    if (!std::getline(file_, line)) {
        if (file_.bad()) throw EFileError("I/O error: cannot read " + path_);
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void TTemplateManager::ReadSection(const std::string& section, ui::TStrings* items, ITemplateFieldManager& manager)
{
    if (items) items->Clear();
    // Added before the file is looked at, so a list of this name exists and is current even when
    // file or section is missing. Later entries would otherwise land in the list loaded before.
    manager.AddList(section);
    if (!open_) return;
    // An earlier load may have run to the end of the file and left the stream in a failed state,
    // in which seekg does nothing. The state has to be cleared first.
    file_.clear();
    file_.seekg(0);
    auto add = [&](const std::string& line) {
        std::string description, code;
        SplitTemplateLine(line, description, code);
        manager.AddField(description, code);
        if (items) items->Add(description);
    };
    std::string line;
    while (ReadLine(line)) {
        // The first test also catches lines of length 0, for which front() would be undefined.
        if (EmptyAfterTrimming(line) || line.front() != '[') continue;
        const size_t close = line.find(']', 1);
        // "[A] comment" has its bracket at index 2, so one character, "A", is compared. Without a
        // closing bracket the rest of the line is the name.
        if (line.substr(1, close == std::string::npos ? std::string::npos : close - 1) != section) continue;
        // The first line after the header is an entry whatever it holds.
        if (!ReadLine(line)) return;
        // Adds before it tests, so the first line gets in even when empty. A line such as "[B]" is
        // no end here: without an empty line before it, it becomes an entry.
        do {
            add(line);
        } while (ReadLine(line) && !line.empty());
        return;
    }
}

void TTemplateManager::LoadItems(const std::string& section, ui::TStrings& items, ITemplateFieldManager& manager)
{
    ReadSection(section, &items, manager);
}

void TTemplateManager::LoadFields(const std::string& section, ITemplateFieldManager& manager)
{
    ReadSection(section, nullptr, manager);
}

}  // namespace halvex
