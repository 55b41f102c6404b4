#pragma once
// The label generators: a plain-text template whose upper-case token words
// (CALL, AUTHOR, ...) stand for data of an item, a holdings record or a
// publisher authority, read line by line into the label's lines. The item
// and property labels copy every other piece of the template as it stands
// (a lower-case "call" too); the holdings label knows five tokens and drops
// the rest; the publisher label knows the fourteen publisher tokens in any
// case and drops the rest, so a plain line gives an empty one.

#include <memory>
#include <string>
#include <vector>

#include "client/output/labels/label_file_handler.h"
#include "client/output/labels/spine_label_formatter.h"
#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TItemRecord;
class TMARCRec;

class ISpineLabelGenerator : public virtual IInterface {
public:
    // The template applied; its lines added to lines.
    virtual void GenerateLabel(TLabelLines& lines) = 0;
    // The value of one template piece appended to the lines.
    virtual void ApplyToken(const std::string& token, TLabelLines& lines) = 0;
    // The output file the label is appended to.
    virtual std::string GetOutputFileName() = 0;
};

class TTokenApplier {
public:
    // A missing template shows "Could not find spine label template file:"
    // and the file's name, and adds nothing; a template that cannot be
    // read raises EFileError. Each template line starts a line of its own.
    static void ApplyTemplate(ISpineLabelGenerator& generator, const std::string& templateFileName, TLabelLines& sink,
                              const std::vector<std::string>& tokens);
};

// Hands each piece of a template line to its generator.
class TSpineLabelVisitor {
public:
    TSpineLabelVisitor(ISpineLabelGenerator& generator, TLabelLines& lines) : generator_(generator), lines_(lines) {}
    void Visit(const std::string& token) { generator_.ApplyToken(token, lines_); }

private:
    ISpineLabelGenerator& generator_;
    TLabelLines& lines_;
};

// An item's spine label. The item and the title are borrowed; the title and
// the connection may be absent (no title data, no names).
class TItemSpineLabelGenerator : public ISpineLabelGenerator {
public:
    // explicitTemplate: the template a saved-list batch names ("" for the
    // configured one).
    TItemSpineLabelGenerator(TConnection* connection, const TItemRecord& item, const TMARCRec* bib,
                             std::string explicitTemplate = "");
    ~TItemSpineLabelGenerator() override;

    void GenerateLabel(TLabelLines& lines) override;
    void ApplyToken(const std::string& token, TLabelLines& lines) override;
    std::string GetOutputFileName() override;
    std::string GetTemplateFileName() const;

    // The item's call number, else the title's first 099, 090 or 050.
    std::string GetCallNumber() const;
    // The item's issue through the pattern of its holdings record:
    // enumeration, two blanks, chronology.
    std::string GetEnumerationAndChronology();

protected:
    virtual TLabelKind GetKind() const { return TLabelKind::Spine; }

private:
    std::string TokenValue(const std::string& token);

    TConnection* connection_;
    const TItemRecord& item_;
    const TMARCRec* bib_;
    std::string explicitTemplate_;
    TSpineLabelFormatter formatter_;
    TPartialPtr<TMARCRec> holdings_;
    bool holdingsFetched_ = false;
};

// The same tokens, the property label's template and output file.
class TItemPropertyLabelGenerator : public TItemSpineLabelGenerator {
public:
    TItemPropertyLabelGenerator(TConnection* connection, const TItemRecord& item, const TMARCRec* bib)
        : TItemSpineLabelGenerator(connection, item, bib)
    {
    }

protected:
    TLabelKind GetKind() const override { return TLabelKind::Property; }
};

// A holdings record's spine label: CALL, CALLBREAKOUT, LCCALLBREAKOUT,
// AUTHOR and TITLE. The records are borrowed; the title may be absent.
class THoldingsSpineLabelGenerator : public ISpineLabelGenerator {
public:
    THoldingsSpineLabelGenerator(const TMARCRec& holdings, const TMARCRec* bib);
    void GenerateLabel(TLabelLines& lines) override;
    void ApplyToken(const std::string& token, TLabelLines& lines) override;
    std::string GetOutputFileName() override;
    // The first occurrences in 852 of the subfields of the setting
    // "HoldingsSpineLabelSubfields" ("h,i"), joined without separators.
    std::string GetCallNumber() const;

private:
    const TMARCRec& holdings_;
    const TMARCRec* bib_;
    TSpineLabelFormatter formatter_;
};

// A publisher authority's address label for the registration office.
class TAuthPublisherLabelGenerator : public ISpineLabelGenerator {
public:
    explicit TAuthPublisherLabelGenerator(const TMARCRec& authority);
    void GenerateLabel(TLabelLines& lines) override;
    void ApplyToken(const std::string& token, TLabelLines& lines) override;
    std::string GetOutputFileName() override;

private:
    const TMARCRec& authority_;
    TSpineLabelFormatter formatter_;
};

// The title's values of AUTHOR and TITLE (formats 4 and 5 read UNIMARC's
// 7XX and 200); empty without a title.
std::string LabelAuthor(const TMARCRec* bib);
std::string LabelTitle(const TMARCRec* bib);

}  // namespace halvex
