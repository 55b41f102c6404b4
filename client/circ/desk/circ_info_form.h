#pragma once
// The shared "Information" window: caption and value lines about one loan,
// account line, reserve, payment or request. Callers share one instance
// (SharedCircInfoForm), give it a subject and lines and show it; closing
// keeps the window for the next use.
//
// LayOutInfoLines is the layout of caption and value labels that the View
// Requests window and the request wizard's summary use too, with the
// smaller-of rule for the caption column and their own label names.

#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "client/protocol/circ/circ_objects.h"

namespace halvex {

namespace ui {
class TButton;
class TImage;
class TPanel;
class TScrollBox;
class TWinControl;
}  // namespace ui

struct TInfoLayoutOptions {
    // True: the caption column is at least 25 average widths (the
    // Information window); false: at most that (the request windows).
    bool AtLeastMinimum = true;
    std::string CaptionPrefix = "InfoLabel";
    std::string ValuePrefix = "InfoData";
};
// Frees the labels inside container and lays the lines out in it, width
// pixels wide (a vertical scroll bar's width kept free). Returns the height
// of the lines.
int LayOutInfoLines(ui::TWinControl& container, const TItemDataList& lines, int width,
                    const TInfoLayoutOptions& options = {});
// The pixel widths the layout uses for that font: 25 average widths, the
// widest bold caption, the caption column.
int InfoCaptionColumnWidth(const ui::TFont& font, const TItemDataList& lines, bool atLeastMinimum);

class TCircInfoForm : public THalvexForm {
public:
    explicit TCircInfoForm(ui::TComponent* owner);
    ~TCircInfoForm() override;

    void SetSubject(const std::string& subject);
    const std::string& GetSubject() const { return subject_; }
    // Copies the lines.
    void SetItems(const TItemDataList& lines);
    const TItemDataList& GetItems() const { return lines_; }
    void LayOut();

    void Resize() override;
    void FormShow(ui::TObject* sender);
    void FormClose(ui::TObject* sender, ui::TCloseAction& action);

    ui::TPanel* BtnPanel = nullptr;
    ui::TButton* CloseBtn = nullptr;
    ui::TPanel* InfoPanel = nullptr;
    ui::TScrollBox* InfoScroll = nullptr;
    ui::TScrollBox* EggScroll = nullptr;
    ui::TPanel* InfoLines = nullptr;

    static constexpr int kDesignWidth = 434;
    static constexpr int kDesignHeight = 325;

private:
    void RefreshCaption();

    TItemDataList lines_;
    std::string subject_;
    int designWidth_;
    int designHeight_;
};

// The shared instance, made (owned by owner) when there is none.
TCircInfoForm* SharedCircInfoForm(ui::TComponent* owner);
// nullptr when there is none.
TCircInfoForm* CurrentCircInfoForm();

}  // namespace halvex
