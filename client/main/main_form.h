#pragma once
// The main window: a strip across the top of the screen with the menus,
// four tool bars and a status bar of four panels. It owns the connection
// handler, tracks the active top-level window so that commands and the
// status bar follow that window's connection, and routes menu commands by
// their tag (command_dispatch.h).

#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class TConnectionHandler;

namespace ui {
class TCanvas;
class TMainMenu;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TStatusBar;
class TToolBar;
class TToolButton;
}  // namespace ui

// Posted to itself at creation: the first message of the loop runs
// "&New Connection..." (tag 15).
constexpr unsigned WM_HALVEX_NEW_CONNECTION = 1025;

class THalvexMainForm : public THalvexForm {
public:
    explicit THalvexMainForm(ui::TComponent* owner);
    ~THalvexMainForm() override;

    // Operations the other windows use.
    // The active window when it is still open and visible, else the main
    // window (which becomes the active one again).
    ui::TForm* GetActiveForm();
    // The active window's connection, else the main window's own.
    TConnection* GetActiveConnection();
    void SetCurrentRecordWindow(ui::TForm* window);
    // The current record window while it is still open and is a MARC editor
    // or record view window; nullptr otherwise.
    ui::TForm* GetCurrentRecordWindow();
    void SetCatalogingRequestConnection(TConnection* connection);
    TConnection* GetCatalogingRequestConnection() const;
    void UpdateRecordSaveCommands();
    // The left text margin of a multi-line edit in the user's font.
    int GetEditTextMargin();

    // Dispatch.
    void CommandEventHandler(halvex::TObject* sender);
    void ExecuteShellCommand(int tag);
    void BuildToolsMenu();
    void RunToolMenuEntry(int n);
    void ChangePassword();

    // State shown in the status bar.
    void RefreshActiveState();
    void UpdateDefaultConnectionPanel(TConnection* connection);
    void UpdateCurrentConnectionPanel();
    void ShowBusy(bool busy);
    void SetStatusText(int panel, const std::string& text);
    std::string GetStatusText(int panel) const;
    // The last panel: a line of what a command did, replaced by the next.
    static constexpr int kMessagePanel = 3;
    static constexpr int kMessagePanelWidth = 300;
    void ShowStatusMessage(const std::string& text);
    ui::TColor GetConnectionColor() const { return ConnectionColor; }
    // Paints status panels 1 (current connection) and 2 (busy bar).
    void MainStatusBarDrawPanel(ui::TStatusBar* bar, int panel, ui::TCanvas& canvas, const ui::TRect& rect);
    void MainStatusBarResize();
    void FixHeight();
    // Every menu item and control shown again (no active connection).
    void ShowAllCommands();
    // Acquisitions, circulation and cataloguing: disabled for a foreign
    // server (the connection layer's EnableModules).
    void EnableModules(bool enabled);

    const std::string& GetReplayFileName() const { return ReplayFileName; }
    void SetReplayFileName(const std::string& name) { ReplayFileName = name; }
    TConnectionHandler* GetConnectionHandler() const { return Handler.get(); }

    // Runs after a New Connection (the general data module reloads the
    // currency formats then).
    std::function<void()> OnNewConnection;

    void MessageHandler(ui::TMessage& message) override;
    bool CloseQuery() override;

    // ---- The main window's own entries (main_entries.cpp).
    // Reading direction: "Direction" of the registry section "Directionality".
    void LoadDirectionality();
    // The interface language stored by the Language menu ("LanguageName" of
    // the section "Language"), switched to as that menu does; it replaces a
    // language the command line set.
    void LoadLanguage();
    void LeftToRightMenuItemClick();
    void LeftToRightSoftMenuItemClick();
    void RightToLeftMenuItemClick();
    void BiDiModeChanged() override;
    // The user font of the program INI file; sizes 6 to 24 are offered.
    void FontMenuItemClick();
    // The window list after the first four entries of the Window menu.
    void WindowMenuItemClick();
    void ShowWindow(int position);
    void CloseAllMenuItemClick();
    void CloseAllMsgsActionExecute();
    // Visibility of entries by the active server, each time a menu opens;
    // both ways, so an entry comes back once its condition is gone.
    void SearchMenuClick();
    void CirculationMenuClick();
    void ToolbarsMenuItemClick();
    void InvoicesMenuClick();
    void VouchersMenuClick();
    // The offline circulation program.
    void LaunchTarvikClientMenuItemClick();
    void UploadTarvikTransactionsActionExecute();
    void ProcessLoginLocTarvikTransactionsActionExecute();
    void ProcessAllTarvikTransactionsActionExecute();
    void ViewTarvikWarningsActionExecute();
    void ViewTarvikErrorsActionExecute();
    void TarvikProcessConfigActionExecute();
    // The toggles and the other entries of the Options, File, Help and
    // customer menus.
    void ShowBlindReferenceActionExecute();
    void ShowAuthoritySourceActionExecute();
    void ShowHeadingTypeActionExecute();
    void FilterHoldingsActionExecute();
    void FilterHoldingsActionUpdate();
    void AllHeadingsActionExecute();
    void PermanentAuthoritiesActionExecute();
    void ProvisionalAuthoritiesActionExecute();
    void SortPatronAccountActionExecute();
    void AutoPopulateBarcodeActionExecute();
    void ZavoDavizezidIntegrationActionExecute();
    void PatInfoResizeActionExecute();
    void UpdateOptionChecks();
    // Builds the handlers of the entries above onto the menu items.
    void BindMainEntries();
    ui::TMenuItem* FindMenuItem(const std::string& name) const;

    // Where the offline program lies; the folder of the running program
    // unless set (tests).
    static std::string GetProgramFolder();
    static void SetProgramFolder(const std::string& folder);
    // The offline program "tarvik" of that folder; empty when there is no
    // executable of that name.
    static std::string FindTarvikProgram();

    // Components.
    ui::TMainMenu* MainMenu;
    ui::TMenuItem* FileMenu;
    ui::TMenuItem* SearchMenu;
    ui::TMenuItem* CirculationMenu;
    ui::TMenuItem* TarvikMenuItem;
    ui::TMenuItem* AcquisitionsMenu;
    ui::TMenuItem* CatalogingMenu;
    ui::TMenuItem* ZunMenu;
    ui::TMenuItem* AddQelMenu;
    ui::TMenuItem* OptionsMenu;
    ui::TMenuItem* ToolsMenu;
    ui::TMenuItem* WindowMenuItem;
    ui::TMenuItem* HelpMenu;
    ui::TMenuItem* NewConnectionMenuItem;
    ui::TMenuItem* CloseConnectionMenuItem;
    ui::TMenuItem* ConnectionListMenuItem;
    ui::TMenuItem* PrintMenuItem;
    ui::TMenuItem* SaveMenuItem;
    ui::TMenuItem* EmailMenuItem;
    ui::TMenuItem* ChangePasswordMenuItem;
    ui::TMenuItem* ExitMenuItem;
    ui::TMenuItem* AboutMenuItem;
    ui::TMenuItem* SerialAbbreviationSearchMenuItem;
    ui::TMenuItem* CreateSpineLabelMenuItem;
    ui::TMenuItem* ToolbarsMenuItem;
    ui::TMenuItem* ASROptionsMenuItem;
    ui::TMenuItem* ParticipantBlocksMenuItem;
    ui::TMenuItem* AddFreightInvoice;
    ui::TMenuItem* CreateLineItemAccessionBibMenuItem;
    ui::TMenuItem* SaveCopyToDatabaseMenuItem;
    ui::TMenuItem* SaveAsFRBRRecordMenuItem;
    ui::TPopupMenu* WhatsThisMenu;
    ui::TPanel* MainControlBar;
    ui::TToolBar* OPACToolBar;
    ui::TToolBar* CatToolBar;
    ui::TToolBar* CircToolBar;
    ui::TToolBar* ACQZToolBar;
    ui::TToolButton* SaveCopyToDatabaseBtn;
    ui::TToolButton* SaveAsFRBRRecordBtn;
    ui::TToolButton* SaveAsCombinedBtn;
    ui::TStatusBar* MainStatusBar;

protected:
    void LanguageChanged() override;
    void PermissionsApplied() override;
    void APIErrorHandler(TXarError& notice) override;
    // The main window keeps its designed font.
    void ApplyUserFont() override {}

private:
    void BuildMenus();
    void BuildToolBars();
    void BindCommandItems(ui::TMenuItem* parent);
    void FormCreate();
    void ActiveFormChanged(ui::TForm* form);
    void ApplyMainPermissions();
    void RestoreToolbars();
    void SaveToolbars();
    void FileMenuClick();
    void MeasureEditTextMargin();
    ui::TMenuItem* Item(ui::TMenuItem* parent, const std::string& name, const std::string& caption, int tag = 0,
                        const std::string& shortCut = "");

    std::unique_ptr<TConnectionHandler> Handler;
    ui::TColor ConnectionColor;
    std::string ReplayFileName;
    int EditTextMargin = 0;
    bool Placed[4] = {false, false, false, false};
    int BusyStep = 0;
    ui::TForm* recordWindow_ = nullptr;
    bool destroying_ = false;
};

// The main window of the program (nullptr until it is made).
THalvexMainForm* GetMainForm();

}  // namespace halvex
