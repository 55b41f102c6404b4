#pragma once
// The value lists of the archive windows: plain text files in the data
// folder ("Catalog\Kamsy\ACCBIB.TXT" ...), one section per drop-down list.
//
//   [REELBIB_FO]          a header: "[" in column 1, the name up to "]"
//   16mm film, 16_        an entry: description before the first comma,
//   VHS, VHS                code after the last comma (leading blanks off)
//                         a line of length 0 ends the section
//
// A line without a comma is description and code at once; one ending in a
// comma takes its description as code too. A line of blanks is an entry,
// and so is the first line after a header, even an empty one. The final CR
// of a line is dropped, so that files written with CR LF still end their
// sections. The bytes are taken as they stand.
//
// A window keeps one field manager for its lifetime; for each file it opens
// a reader, loads every section it shows into the manager (and into the
// control's items), and lets the reader go.

#include <fstream>
#include <memory>
#include <string>

#include "utilities/algorithms.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TStrings;
}

// One entry of a list.
class ITemplateField : public virtual IInterface {
public:
    virtual std::string GetDescription() const = 0;
    virtual std::string GetCode() const = 0;
};
using ITemplateFieldPtr = std::shared_ptr<ITemplateField>;

// One loaded section: its entries in file order, duplicates kept.
class ITemplateFieldList : public virtual IInterface {
public:
    virtual void AddField(const std::string& description, const std::string& code) = 0;
    virtual std::string GetName() const = 0;
    // The first entry's description whose code equals code exactly; empty when none.
    virtual std::string GetDescription(const std::string& code) const = 0;
    // The first entry's code whose description equals description, case
    // ignored; empty when none.
    virtual std::string GetCode(const std::string& description) const = 0;
    // The entries (ITemplateField).
    virtual IListPtr GetFields() const = 0;
};
using ITemplateFieldListPtr = std::shared_ptr<ITemplateFieldList>;

// Every list one window loaded, in load order; several may share a name.
class ITemplateFieldManager : public virtual IInterface {
public:
    // To the current list (the last added); nothing before the first.
    virtual void AddField(const std::string& description, const std::string& code) = 0;
    // The lookups go to the first list whose name matches ignoring case, and
    // answer only when that name also matches exactly; else empty.
    virtual std::string GetDescription(const std::string& listName, const std::string& code) const = 0;
    virtual std::string GetCode(const std::string& listName, const std::string& description) const = 0;
    // A new empty list that becomes current.
    virtual void AddList(const std::string& name) = 0;
    // The list a lookup of that name uses; nullptr when none.
    virtual ITemplateFieldListPtr FindList(const std::string& name) const = 0;
};
using ITemplateFieldManagerPtr = std::shared_ptr<ITemplateFieldManager>;

// The reader of one value-list file.
class ITemplateManager : public virtual IInterface {
public:
    // Clears items, adds a list named section to manager (also when the
    // section is not in the file) and reads the section's entries into both,
    // descriptions into items.
    virtual void LoadItems(const std::string& section, ui::TStrings& items, ITemplateFieldManager& manager) = 0;
    // The same without items.
    virtual void LoadFields(const std::string& section, ITemplateFieldManager& manager) = 0;
};
using ITemplateManagerPtr = std::shared_ptr<ITemplateManager>;

// An ITemplateField whose code equals the code exactly.
class TCodeMatch : public IUnaryFunction {
public:
    explicit TCodeMatch(std::string code) : code_(std::move(code)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string code_;
};

// An ITemplateField whose description equals the text, both lower-cased.
class TDescriptionMatch : public IUnaryFunction {
public:
    explicit TDescriptionMatch(const std::string& text);
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string text_;
};

// An ITemplateFieldList whose name equals the name, both lower-cased.
class TFieldMatch : public IUnaryFunction {
public:
    explicit TFieldMatch(const std::string& name);
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string name_;
};

class TTemplateFieldFactory {
public:
    static ITemplateFieldPtr CreateField(const std::string& description, const std::string& code);
};

class TTemplateFieldListFactory {
public:
    static ITemplateFieldListPtr CreateList(const std::string& name);
};

class TTemplateFieldManager : public ITemplateFieldManager {
public:
    TTemplateFieldManager();
    void AddField(const std::string& description, const std::string& code) override;
    std::string GetDescription(const std::string& listName, const std::string& code) const override;
    std::string GetCode(const std::string& listName, const std::string& description) const override;
    void AddList(const std::string& name) override;
    ITemplateFieldListPtr FindList(const std::string& name) const override;

private:
    IListPtr lists_;
    ITemplateFieldListPtr current_;
};

// Splits one entry line into its description and its code.
void SplitTemplateLine(const std::string& line, std::string& description, std::string& code);

class TTemplateManager : public ITemplateManager {
public:
    // Opens "Catalog\Kamsy\" + fileName in the data folder. A missing file
    // shows the "MissingFixedFieldFile" error (naming the file) once; the
    // reader then answers empty lists. An existing file that cannot be
    // opened raises EFileError.
    explicit TTemplateManager(std::string fileName);
    ~TTemplateManager() override;
    void LoadItems(const std::string& section, ui::TStrings& items, ITemplateFieldManager& manager) override;
    void LoadFields(const std::string& section, ITemplateFieldManager& manager) override;
    const std::string& GetFileName() const { return fileName_; }

private:
    void ReadSection(const std::string& section, ui::TStrings* items, ITemplateFieldManager& manager);
    bool ReadLine(std::string& line);

    std::string fileName_;
    std::string path_;
    std::ifstream file_;
    bool open_ = false;
};

// The relative name a value-list file is looked for under.
std::string TemplateFilePath(const std::string& fileName);

}  // namespace halvex
