/*
 * Shows a list of caption and value lines in one window that is kept and reused. SetItems copies
 * the lines and calls LayOut, which refreshes the window's caption and has LayOutInfoLines rebuild
 * the labels; resizing and showing take the same path, since the width decides where values wrap.
 * Closing empties the window and hides it, so subject and lines must be given again before each
 * showing. SharedCircInfoForm keeps the instance in a file-level pointer that the destructor
 * clears.
 */
#include "client/circ/desk/circ_info_form.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {

// Does not own the form: the component passed at creation does, and may free it at any time. The
// destructor then resets this pointer, so the next SharedCircInfoForm call makes a new form.
TCircInfoForm* sharedInstance = nullptr;

// The system's vertical scroll bar.
constexpr int kScrollBarWidth = 17;

TFont BoldOf(TFont font)
{
    font.Style.Bold = true;
    return font;
}

// The height the text takes wrapped to width.
int WrappedHeight(TCanvas& canvas, const std::string& text, int width)
{
    TRect rect{0, 0, std::max(1, width), 0};
    // CalcRect only measures: nothing is drawn, and rect.Bottom grows to the wrapped height. An
    // empty text is measured as one blank so that it still takes a line. NoPrefix counts an "&" as
    // a character, matching the labels, which show it.
    canvas.DrawText(text.empty() ? std::string(" ") : text, rect, dt::WordBreak | dt::CalcRect | dt::NoPrefix);
    return rect.Bottom - rect.Top;
}

}  // namespace

int InfoCaptionColumnWidth(const TFont& font, const TItemDataList& lines, bool atLeastMinimum)
{
    TBitmap bitmap(1, 1);
    TCanvas& canvas = bitmap.GetCanvas();
    canvas.SetFont(BoldOf(font));
    int widest = 0;
    for (const auto& line : lines)
        if (line) widest = std::max(widest, canvas.TextWidth(line->Caption));
    // With an average width of 7 this is 175. A widest caption of 60 then gives 175 under the
    // at-least rule and 60 under the other; a widest caption of 300 gives 300 and 175.
    const int minimum = 25 * canvas.GetAverageCharWidth();
    return atLeastMinimum ? std::max(widest, minimum) : std::min(widest, minimum);
}

int LayOutInfoLines(TWinControl& container, const TItemDataList& lines, int width, const TInfoLayoutOptions& options)
{
    // Runs backwards because freeing a label takes it out of the container and moves the later
    // ones down an index. The old labels must go first, as the new ones reuse their names.
    for (int i = container.GetControlCount() - 1; i >= 0; --i)
        if (auto* label = dynamic_cast<TLabel*>(container.GetControl(i))) TComponent::Free(label);

    const TFont font = container.GetFont();
    TBitmap bitmap(1, 1);
    TCanvas& canvas = bitmap.GetCanvas();
    canvas.SetFont(BoldOf(font));
    const int average = canvas.GetAverageCharWidth();
    const int textHeight = canvas.TextHeight("Wg");
    const int captionWidth = InfoCaptionColumnWidth(font, lines, options.AtLeastMinimum);
    // One average width of margin, the caption column, then three average widths of gap. With an
    // average of 7 and a column of 175, values start at 203; a width of 410 leaves them 410 - 17 -
    // 203 = 190.
    const int valueLeft = 4 * average + captionWidth;
    const int valueWidth = std::max(average, width - kScrollBarWidth - valueLeft);
    // Values are shown in the plain font, so their wrapping must be measured with it and not with
    // the bold one used for the captions above.
    canvas.SetFont(font);

    int top = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        auto* caption = new TLabel(container.GetOwner());
        // The number is the index in lines, so a skipped null entry leaves a gap in the names but
        // none on the screen.
        caption->SetName(options.CaptionPrefix + std::to_string(i));
        caption->SetParent(&container);
        caption->SetShowAccelChar(false);  // an "&" is shown, never an accelerator
        caption->SetFont(BoldOf(font));
        caption->SetCaption(lines[i]->Caption);
        caption->SetBounds(average, top, captionWidth, textHeight);

        auto* value = new TLabel(container.GetOwner());
        value->SetName(options.ValuePrefix + std::to_string(i));
        value->SetParent(&container);
        value->SetShowAccelChar(false);
        value->SetWordWrap(true);
        value->SetCaption(lines[i]->Value);
        // A wrapped value makes the whole line taller, while a short one still takes the height of
        // its bold caption.
        const int height = std::max(textHeight, WrappedHeight(canvas, lines[i]->Value, valueWidth));
        value->SetBounds(valueLeft, top, valueWidth, height);
        caption->Show();
        value->Show();
        top += height;
    }
    return top;
}

TCircInfoForm::TCircInfoForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircInfoForm");
    SetCaption("Information");
    SetPosition(TPosition::poScreenCenter);

    InfoPanel = new TPanel(this);
    InfoPanel->SetName("InfoPanel");
    InfoPanel->SetBevelOuter(TBevelCut::bvLowered);
    InfoScroll = new TScrollBox(this);
    InfoScroll->SetName("InfoScroll");
    InfoLines = new TPanel(this);
    InfoLines->SetName("InfoLines");
    InfoLines->SetBevelOuter(TBevelCut::bvNone);
    EggScroll = new TScrollBox(this);
    EggScroll->SetName("EggScroll");
    auto* eggText = new TLabel(this);
    eggText->SetName("CircImage");
    eggText->SetCaption("Halvex circulation");
    EggScroll->SetColumnLayout().Add(eggText);

    BtnPanel = new TPanel(this);
    BtnPanel->SetName("BtnPanel");
    BtnPanel->SetBevelOuter(TBevelCut::bvNone);
    BtnPanel->SetMinSize(0, 33);
    BtnPanel->SetMaxSize(100000, 33);
    CloseBtn = new TButton(this);
    CloseBtn->SetName("CloseBtn");
    CloseBtn->SetParent(BtnPanel);
    CloseBtn->SetCaption("Close");
    CloseBtn->SetDefault(true);
    CloseBtn->SetModalResult(mrOk);
    CloseBtn->SetBounds(0, 4, 75, 25);
    // Close() runs FormClose, which empties and hides the window.
    CloseBtn->OnClick = [this](TObject*) { Close(); };
    CloseBtn->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        if (key == vk::F9 && (shift & ssCtrl) && (shift & ssShift) && (shift & ssAlt))
            EggScroll->SetVisible(!EggScroll->GetVisible());
    };

    auto& scroll = InfoScroll->SetColumnLayout();
    scroll.Add(InfoLines);
    scroll.AddStretch();
    auto& panel = InfoPanel->SetColumnLayout();
    panel.SetMargins(8, 8, 8, 8);
    panel.Add(InfoScroll, 1);
    panel.Add(EggScroll, 1);
    EggScroll->Hide();
    auto& column = SetColumnLayout();
    column.Add(InfoPanel, 1);
    column.Add(BtnPanel);

    SetBounds(0, 0, kDesignWidth, kDesignHeight);
    designWidth_ = kDesignWidth;
    designHeight_ = kDesignHeight;
    SetMinSize(75 + 16, 25 + 16 + 33);

    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

TCircInfoForm::~TCircInfoForm()
{
    // A form made directly, without SharedCircInfoForm, must not clear the pointer to the shared
    // one.
    if (sharedInstance == this) sharedInstance = nullptr;
}

void TCircInfoForm::RefreshCaption()
{
    std::string caption = GetText("", "", "FormCaption");
    if (caption.empty()) caption = "Information";
    if (!subject_.empty()) caption += " - " + subject_;
    SetCaption(caption);
}

void TCircInfoForm::SetSubject(const std::string& subject)
{
    subject_ = subject;
    RefreshCaption();
}

void TCircInfoForm::SetItems(const TItemDataList& lines)
{
    // lines must not be this form's own GetItems() list, which would be emptied here before it is
    // copied. Null entries are dropped, so lines_ holds none.
    lines_.clear();
    for (const auto& line : lines)
        if (line) lines_.push_back(std::make_unique<TItemData>(line->Caption, line->Value));
    LayOut();
}

void TCircInfoForm::LayOut()
{
    RefreshCaption();
    CloseBtn->SetLeft(BtnPanel->GetWidth() / 2 - CloseBtn->GetWidth() / 2);
    // At the design width of 434 the fallback below gives 434 - 16 - 4 = 414; the 16 are the
    // panel's two side margins.
    int width = InfoScroll->GetWidth();
    // Before the first showing the scroll box has no size yet: the design's.
    if (width <= 1) width = GetWidth() - 2 * 8 - 4;
    const int height = LayOutInfoLines(*InfoLines, lines_, width);
    // The minimum height keeps the panel as tall as its lines, so a longer list scrolls instead of
    // being squeezed.
    InfoLines->SetMinSize(0, height);
}

void TCircInfoForm::Resize()
{
    THalvexForm::Resize();
    // InfoLines is null until the constructor has made it, and an earlier resize has nothing to
    // lay out. The constructor calls SetBounds only after all the controls that LayOut uses exist.
    if (InfoLines) LayOut();
}

void TCircInfoForm::FormShow(TObject*)
{
    // Size first, then LayOut: the lines must wrap to the restored width, not to the one the user
    // last dragged the window to.
    SetWidth(designWidth_);
    SetHeight(designHeight_);
    EggScroll->Hide();
    LayOut();
    // The handler for the hidden box's key sits on this button, so it needs the focus to hear it.
    SetActiveControl(CloseBtn);
}

void TCircInfoForm::FormClose(TObject*, TCloseAction& action)
{
    lines_.clear();
    // Laying out the now empty list frees the labels. The window's caption keeps the old subject
    // until the next LayOut, at the latest the one in FormShow.
    LayOutInfoLines(*InfoLines, lines_, InfoScroll->GetWidth());
    subject_.clear();
    action = TCloseAction::caHide;
}

TCircInfoForm* SharedCircInfoForm(TComponent* owner)
{
    // owner counts only when a form is made; later calls get the existing form, whoever owns it.
    if (!sharedInstance) sharedInstance = Create<TCircInfoForm>(owner);
    return sharedInstance;
}

TCircInfoForm* CurrentCircInfoForm() { return sharedInstance; }

}  // namespace halvex
