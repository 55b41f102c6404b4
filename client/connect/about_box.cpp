/*
 * Builds the About window in code and fills in its changing texts when it is shown. The
 * constructor creates the controls, lays them out in a column and hooks FormShow to OnShow;
 * FormShow then sets the version captions and the translation's date. The connection is borrowed,
 * not owned, and is read at showing time, so it has to live until then.
 */
#include "client/connect/about_box.h"

#include "client/connect/legacy_messages.h"
#include "client/connect/version_info.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

TLabel* MakeLabel(TForm* form, const char* name, const std::string& caption)
{
    auto* label = new TLabel(form);
    label->SetName(name);
    label->SetCaption(caption);
    return label;
}

}  // namespace

TAboutBoxDlg::TAboutBoxDlg(TComponent* owner, TConnection* connection) : THalvexForm(owner), connection_(connection)
{
    SetName("AboutBoxDlg");
    SetCaption("About");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetColor(clWhite);

    ProgramIcon = new TPaintBox(this);
    ProgramIcon->SetName("ProgramIcon");
    ProgramIcon->SetMinSize(360, 120);
    // The icon area is drawn by hand: the white fill covers what was there before, then the
    // application's title is written on it.
    ProgramIcon->OnPaint = [this](TObject*, TCanvas& canvas) {
        canvas.SetBrushColor(clWhite);
        canvas.FillRect(TRect{0, 0, ProgramIcon->GetWidth(), ProgramIcon->GetHeight()});
        canvas.TextOut(16, 48, Application().GetTitle());
    };
    ServerNameLabel = MakeLabel(this, "ServerNameLabel", "Server:");
    ServerVersionLabel = MakeLabel(this, "ServerVersionLabel", "");
    ClientNameLabel = MakeLabel(this, "ClientNameLabel", "Client:");
    ClientVersionLabel = MakeLabel(this, "ClientVersionLabel", "");
    TranslationLabel = MakeLabel(this, "TranslationLabel", "");
    OkButton = new TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetCaption("OK");
    OkButton->SetDefault(true);
    // Being both default and cancel button, OK answers Enter as well as Escape.
    OkButton->SetCancel(true);
    OkButton->SetModalResult(mrOk);
    // The text "date" is a marker as well as a default: FormShow compares against it, so the two
    // must change together.
    TranslationDateStamp = new TMessageString(this, "TranslationDateStamp", "date");

    auto& column = SetColumnLayout();
    column.Add(ProgramIcon, 1);
    auto& versions = column.AddForm();
    versions.AddRow(ServerNameLabel, ServerVersionLabel);
    versions.AddRow(ClientNameLabel, ClientVersionLabel);
    column.Add(TranslationLabel);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OkButton);

    OnShow = [this](TObject*) { FormShow(); };
}

void TAboutBoxDlg::FormShow()
{
    ClientVersionLabel->SetCaption(TVersionInfo::GetVersionString());
    if (connection_ != nullptr) {
        ServerVersionLabel->SetCaption(connection_->GetImplementationVersion());
    } else {
        ServerVersionLabel->SetCaption(LegacyMessage("TAboutBoxDlg", "NoConnection", "No Connection"));
    }
    const std::string stamp = GetFormMessage(this, TranslationDateStamp);
    // A stamp still reading "date" means that no translation supplied one, and the label gets a
    // blank instead of the marker.
    TranslationLabel->SetCaption(stamp == "date" ? " " : stamp);
}

}  // namespace halvex
