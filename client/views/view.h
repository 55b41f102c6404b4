#pragma once
// Views: the display layouts that say which parts of a record a list or a
// display shows, under which labels. A view is itself a MARC record (leader
// "nzx" at 05-07): 025 format rows choose which rows apply to a record by its
// type and bibliographic level, the 050 names the languages of the translated
// rows, 100/200/300 are the base field, MARC column and GRS-1 column rows and
// 100+n/200+n/300+n the rows in the n-th language.
//
// TViewFactory::CreateView finds the view record: the own server's general
// parameter numbered as the view, a record file in the data folder for other
// servers, else the built-in rows (view_builtin.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/views/view_rows.h"

namespace halvex {

class TConnection;

class IView : public virtual IInterface {
public:
    // The field rows for a record of that syntax; each call makes new rows.
    virtual std::shared_ptr<IViewMARCFieldIterator> GetFields(const std::string& recordSyntax) = 0;
    // Raises EConvertError for a row whose width is not a number.
    virtual std::shared_ptr<IViewMARCColumnIterator> GetMARCColumns() = 0;
    // Raises EConvertError for a row whose element or width is not a number.
    virtual std::shared_ptr<IViewGRS1ColumnIterator> GetGRS1Columns() = 0;
};

class IViewFormat : public virtual IInterface {
public:
    virtual std::string GetRecordTypes() = 0;
    virtual std::string GetBibLevels() = 0;
    virtual int GetNumber() = 0;
};

class IViewFormatIterator : public virtual IIterator {
public:
    virtual std::shared_ptr<IViewFormat> Current() = 0;
};

class IViewFormatInitializer : public virtual IInterface {
public:
    // 0 when no format is chosen.
    virtual int ChooseFormat(char recordType, char bibLevel) = 0;
};

class IViewTagInfoBuilder : public virtual IInterface {
public:
    // One IViewMARCTagInformation per $b of the row.
    virtual std::shared_ptr<TInterfaceList> Build(const TMARCTag& row) = 0;
};

class IViewMARCFieldFormatInfoBuilder : public virtual IInterface {
public:
    // One IViewMARCFieldFormatInfo per $f of the language row.
    virtual std::shared_ptr<TInterfaceList> Build(const TMARCTag& baseRow, const TMARCTag& languageRow) = 0;
};

class TViewFormat : public IViewFormat {
public:
    TViewFormat(std::string recordTypes, std::string bibLevels, int number)
        : recordTypes_(std::move(recordTypes)), bibLevels_(std::move(bibLevels)), number_(number) {}
    std::string GetRecordTypes() override { return recordTypes_; }
    std::string GetBibLevels() override { return bibLevels_; }
    int GetNumber() override { return number_; }

private:
    std::string recordTypes_;
    std::string bibLevels_;
    int number_;
};

class TViewFormatIterator : public TViewTypedIterator<IViewFormatIterator, IViewFormat> {
public:
    using TViewTypedIterator::TViewTypedIterator;
};

class TViewFormatInitializer : public IViewFormatInitializer {
public:
    explicit TViewFormatInitializer(std::shared_ptr<IViewFormatIterator> formats) : formats_(std::move(formats)) {}
    int ChooseFormat(char recordType, char bibLevel) override;

private:
    std::shared_ptr<IViewFormatIterator> formats_;
    std::shared_ptr<TInterfaceList> accepted_ = std::make_shared<TInterfaceList>();
};

class TViewTagInfoBuilder : public IViewTagInfoBuilder {
public:
    std::shared_ptr<TInterfaceList> Build(const TMARCTag& row) override;
};

class TViewMARCFieldFormatInfoBuilder : public IViewMARCFieldFormatInfoBuilder {
public:
    std::shared_ptr<TInterfaceList> Build(const TMARCTag& baseRow, const TMARCTag& languageRow) override;
};

class TView : public IView {
public:
    // Takes the view record over (nullptr: a view without rows). connection:
    // the state of the view's own connection for the $9 test of field rows;
    // without one the current connection's at each GetFields.
    TView(TPartialPtr<TMARCRec> viewRecord, char recordType, char bibLevel,
          std::optional<TCurrentConnectionState> connection = std::nullopt);

    std::shared_ptr<IViewMARCFieldIterator> GetFields(const std::string& recordSyntax) override;
    std::shared_ptr<IViewMARCColumnIterator> GetMARCColumns() override;
    std::shared_ptr<IViewGRS1ColumnIterator> GetGRS1Columns() override;

    int GetFormatNumber() const { return format_; }
    int GetLanguageIndex() const { return language_; }
    // The format number right-aligned in two characters, "" for format 0.
    const std::string& GetFormatIndicators() const { return indicators_; }
    const TMARCRec* GetViewRecord() const { return record_.get(); }

    // The language index for a language name: the first $a of the first 050
    // that equals the name or occurs in it, case-insensitively ("ENG" chooses
    // "English"; stored views rely on it); 0 for none.
    static int ChooseLanguage(const TMARCRec& record, const std::string& languageName);

private:
    TPartialPtr<TMARCRec> record_;
    int format_ = 0;
    int language_ = 0;
    std::string indicators_;
    std::optional<TCurrentConnectionState> connection_;
};

class TViewFactory {
public:
    TViewFactory() = delete;

    // The view of that number for a record of that type and level (GRS-1
    // callers pass blanks), in the current language. connection: the
    // window's; nullptr is read as the own server without parameters.
    static std::shared_ptr<IView> CreateView(TConnection* connection, int viewNumber, char recordType, char bibLevel);

    // The record text of a view record file: its bytes less one final line
    // end (CR LF or LF); nullopt when the file does not exist.
    static std::optional<std::string> ReadRecordFile(const std::string& path);
    // The data-folder name of a foreign server's record file for a view
    // ("CATALOG\MARC21 List of Titles.REC"); empty for the other numbers.
    static std::string RecordFileName(int viewNumber, const std::string& recordSyntax);
    // The state of a connection the $9 test of field rows reads.
    static TCurrentConnectionState ConnectionState(TConnection& connection);
};

}  // namespace halvex
