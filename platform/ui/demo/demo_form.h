/*
 * Declares the demo windows with their controls as public raw pointers, so that outside code can
 * reach a control through its member. The constructors assign the pointers; the controls belong to
 * their owner component, and nothing is to be deleted through these members. The three action
 * methods are public too and can be called without a click.
 */
#pragma once
// A demonstration window that uses every control kind of the layer: the
// layer's own tests drive it headless and the screenshot test shows it.

#include <string>
#include <vector>

#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex::ui::demo {

// Paints labelled rows the way the record display does.
class TRecordPaintBox : public TCustomControl {
public:
    explicit TRecordPaintBox(TComponent* owner);
    // Label and text pairs, painted in this order. It is a plain vector, so changing it does not
    // by itself cause a repaint.
    std::vector<std::pair<std::string, std::string>> Rows;
    // Goes up by one at each Paint call and is not reset there.
    int PaintCount = 0;
    void Paint(TCanvas& canvas) override;
};

class TDemoAboutForm : public TForm {
public:
    explicit TDemoAboutForm(TComponent* owner);
    TLabel* VersionLabel;
    TButton* OkButton;
};

class TDemoForm : public TForm {
public:
    explicit TDemoForm(TComponent* owner);

    // Menus and actions
    TMainMenu* MainMenu;
    TMenuItem* FileMenu;
    TMenuItem* OpenNotesItem;
    TMenuItem* CloseItem;
    TMenuItem* HelpMenu;
    TMenuItem* AboutItem;
    TPopupMenu* ItemsMenu;
    TMenuItem* RemoveItem;
    TActionList* Actions;
    TAction* CheckOutAction;
    TAction* ClearAction;
    TImageList* Images;
    TToolBar* ToolBar;
    TToolButton* CheckOutTool;
    TToolButton* ClearTool;
    TStatusBar* StatusBar;
    TTimer* ClockTimer;
    TOpenDialog* OpenDialog;

    TPageControl* Book;
    TTabSheet* PatronTab;
    TTabSheet* ItemsTab;
    TTabSheet* MoreTab;

    // Patron page
    TMaskEdit* BarcodeEdit;
    TEdit* NameEdit;
    TEdit* PinEdit;
    TComboBox* CategoryCombo;
    TComboBox* LocationCombo;
    TDateTimePicker* DateEdit;
    TDateTimePicker* TimeEdit;
    TEdit* CopiesEdit;
    TUpDown* CopiesUpDown;
    TGroupBox* TypeGroup;
    TRadioButton* RegularRadio;
    TRadioButton* InHouseRadio;
    TRadioGroup* ReceiptGroup;
    TCheckBox* PrintCheckBox;
    TMemo* NotesMemo;

    // Items page
    TSplitter* Splitter;
    TListView* ItemsList;
    TStringTree* HoldingsTree;

    // More page
    TListBox* LocationsList;
    TTreeView* SubjectTree;
    TScrollBox* ScrollBox;
    TPanel* InfoPanel;
    THeaderControl* RecordHeader;
    TRecordPaintBox* RecordBox;

    TButton* CheckOutButton;
    TButton* QuitButton;

    // Set by CheckOut and put back into the barcode edit by F5; empty until the first check-out.
    std::string LastBarcode;
    int Ticks = 0;
    // 0 for regular and 1 for in-house, set by the radio buttons and read by CheckOut for the Due
    // column.
    int CheckOutType = 0;

    void CheckOut();
    void RemoveSelectedItem();
    void OpenNotes();
    // Objects attached to the category items.
    struct TCategory : TObject {
        explicit TCategory(int code) : Code(code) {}
        int Code;
    };
    // BuildPatronPage hands the addresses of these three to the category list, so they must stay
    // at the same place while the list uses them.
    TCategory Adult{1};
    TCategory Child{2};
    TCategory Staff{3};

private:
    // The constructor calls each of these once, after the tab sheets exist, as each fills its own
    // sheet.
    void BuildPatronPage();
    void BuildItemsPage();
    void BuildMorePage();
};

}  // namespace halvex::ui::demo
