#pragma once
// The MARC view: a view record held as a live MARC record that lays other
// MARC records out as labelled lines (optionally with search links) and
// describes the columns of GRS-1 item lists. It reads the view record by
// rules of its own (sections by 025, exact language match, "First"/"Last"
// counts, 880 modes 0-4, code labels, display types, "Leader" lines, links
// on 004), not by TView's.
//
// A layout never changes the view record, and it marks the unlinked 880
// fields it has shown only for its own duration: two layouts of one record
// give the same lines.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/protocol/records/marc_rec.h"
#include "client/views/view_hyperlink.h"
#include "client/views/view_tag_data.h"

namespace halvex {

struct TLabelAndDataPair {
    std::string Label;
    std::string Data;
};

struct TTagDataAndDisplayInfo {
    std::unique_ptr<TString> TagData;  // nullptr for a leader line
    std::string Label;
    std::string Text;
    std::shared_ptr<TSearchLink> Link;  // nullptr without a link
};

class IMARCView : public virtual IInterface {
public:
    virtual int GetViewNumber() = 0;
    // Raise EInvalidArgument "There are no "100" tags in view" when the
    // record's section has no lines.
    virtual std::vector<TLabelAndDataPair> GetLabelsAndData(const TMARCRec& record) = 0;
    virtual std::vector<TTagDataAndDisplayInfo> GetTagDataAndDisplayInfo(const TMARCRec& record) = 0;
    virtual void SelectFormatSection(const TMARCRec& record) = 0;
    // From the language table's current language.
    virtual void SelectLanguage() = 0;
    virtual int GetColumnCount() = 0;
    // Empty texts for a column that does not exist.
    virtual std::string GetColumnLabel(int index) = 0;
    virtual std::string GetColumnWidth(int index) = 0;
    virtual std::string GetColumnElement(int index) = 0;
};

class TMARCView : public TMARCRec, public IMARCView {
public:
    explicit TMARCView(int viewNumber = 0) : TMARCRec(kMARC21RecordSyntax), viewNumber_(viewNumber) {}

    int GetViewNumber() override { return viewNumber_; }
    std::vector<TLabelAndDataPair> GetLabelsAndData(const TMARCRec& record) override;
    std::vector<TTagDataAndDisplayInfo> GetTagDataAndDisplayInfo(const TMARCRec& record) override;
    void SelectFormatSection(const TMARCRec& record) override;
    void SelectLanguage() override;
    int GetColumnCount() override;
    std::string GetColumnLabel(int index) override;
    std::string GetColumnWidth(int index) override;
    std::string GetColumnElement(int index) override;

    int GetFormatSection() const { return section_; }
    int GetLanguageNumber() const { return language_; }

private:
    class TLayout;
    std::string SectionIndicators() const;

    int viewNumber_;
    int section_ = 0;
    int language_ = 0;
};

class TMARCViewFactory {
public:
    TMARCViewFactory() = delete;
    // A view of that number read from ISO 2709 text (problems go to the
    // record model's parse messages); it lives as long as its references.
    static std::shared_ptr<IMARCView> CreateView(int viewNumber, std::string_view isoData);
};

}  // namespace halvex
