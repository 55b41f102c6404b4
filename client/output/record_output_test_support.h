#pragma once
// What a window handed to Print, Save and E-mail, recorded in place of the
// program's commands: the data set with its class, format name, title and
// heading as they read at the call. Header only: for *_test.cpp files.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "client/output/export/format_generator.h"
#include "client/output/record_output.h"

namespace halvex::output_test {

class TRecordingRecordOutput : public IRecordOutput {
public:
    struct TCall {
        std::string Kind;  // "print", "save", "email", "print with", "save to file"
        std::shared_ptr<TExportDataSet> Data;
        std::string Recipient;
        bool Columns = false;
        std::string Class;
        std::string FormatName;
        std::string Title;
        std::string Heading;
    };
    void Print(std::shared_ptr<TExportDataSet> data, bool columns) override { Record("print", std::move(data), "", columns); }
    void Save(std::shared_ptr<TExportDataSet> data, bool columns) override { Record("save", std::move(data), "", columns); }
    void Email(std::shared_ptr<TExportDataSet> data, bool columns) override { Record("email", std::move(data), "", columns); }
    void EmailTo(std::shared_ptr<TExportDataSet> data, const std::string& recipient) override
    {
        Record("email", std::move(data), recipient, false);
    }
    void PrintWith(std::shared_ptr<TExportDataSet> data, IFormatGeneratorPtr, bool) override
    {
        Record("print with", std::move(data), "", false);
    }
    void SaveToFile(std::shared_ptr<TExportDataSet> data, IFormatGeneratorPtr) override
    {
        Record("save to file", std::move(data), "", false);
    }
    bool IsPrintCancelled() const override { return false; }
    bool IsEmailCancelled() const override { return false; }

    // The kinds in order ("print", "save", ...).
    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> kinds;
        for (const TCall& call : Calls) kinds.push_back(call.Kind);
        return kinds;
    }

    std::vector<TCall> Calls;

private:
    void Record(const char* kind, std::shared_ptr<TExportDataSet> data, const std::string& recipient, bool columns)
    {
        TCall call{kind, data, recipient, columns, "", "", "", ""};
        if (data) {
            call.Class = TypeNameWithoutNamespace(typeid(*data).name());
            call.FormatName = data->GetFormatName();
            call.Title = data->GetTitle();
            call.Heading = TFormatGenerator::HeadingOf(*data);
        }
        Calls.push_back(std::move(call));
    }
};

// A recorder installed as the record output for as long as it lives.
class TRecordOutputScope {
public:
    TRecordOutputScope() : output_(std::make_shared<TRecordingRecordOutput>()) { SetRecordOutput(output_); }
    ~TRecordOutputScope() { SetRecordOutput(nullptr); }
    TRecordOutputScope(const TRecordOutputScope&) = delete;
    TRecordOutputScope& operator=(const TRecordOutputScope&) = delete;
    TRecordingRecordOutput& operator*() const { return *output_; }
    TRecordingRecordOutput* operator->() const { return output_.get(); }
    const std::shared_ptr<TRecordingRecordOutput>& Get() const { return output_; }

private:
    std::shared_ptr<TRecordingRecordOutput> output_;
};

}  // namespace halvex::output_test
