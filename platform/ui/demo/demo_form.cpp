/*
 * Builds a library check-out window, its About box and a painted record view entirely in code. The
 * main constructor makes the images and actions first, then the menus and tool bar that refer to
 * them, then the three pages through the Build methods, and last the buttons, status bar, timer
 * and form handlers. A check-out goes from the shared action to CheckOut, which reads the patron
 * page, appends a row to the items list and rewrites the first status panel; RemoveSelectedItem
 * rewrites the same panel. Controls take the form as owner and get their place separately, through
 * a parent or a layout.
 */
#include "platform/ui/demo/demo_form.h"

#include <fstream>
#include <sstream>

namespace halvex::ui::demo {

TRecordPaintBox::TRecordPaintBox(TComponent* owner) : TCustomControl(owner) { SetMinSize(200, 90); }

// Walks Rows from top to bottom with y as the top of the next row. Label and text share that top;
// the row is as tall as its wrapped text but at least 18 pixels, so short texts still line up with
// their labels.
void TRecordPaintBox::Paint(TCanvas& canvas) {
    // Counted before any drawing, so a paint with no rows counts too.
    ++PaintCount;
    canvas.SetBrushColor(clWhite);
    canvas.FillRect(GetClientRect());
    int y = 4;
    const int labelWidth = 70;
    for (const auto& [label, text] : Rows) {
        // This is a local copy of the canvas font. A change to it shows only after SetFont, which
        // is why SetFont is called once for the bold label and again for the plain text.
        TFont font = canvas.GetFont();
        font.Style.Bold = true;
        font.Color = clNavy;
        canvas.SetFont(font);
        TRect labelRect = Bounds(4, y, labelWidth, 18);
        // The label stays on one line and is cut with an ellipsis when wider than its 70 pixels.
        // NoPrefix keeps an ampersand in the data as a plain character instead of an underline
        // mark.
        canvas.DrawText(label, labelRect, dt::SingleLine | dt::VCenter | dt::EndEllipsis | dt::NoPrefix);
        font.Style.Bold = false;
        font.Color = clBlack;
        canvas.SetFont(font);
        // The text starts at 8 + 70 = 78 and leaves 4 pixels free at the right: in a box 200 wide
        // it gets 200 - 70 - 12 = 118 pixels and ends at 196. The height of 1000 is provisional
        // and is replaced by the measured one below.
        TRect textRect = Bounds(8 + labelWidth, y, GetClientWidth() - labelWidth - 12, 1000);
        // CalcRect measures without drawing and may change the rectangle it is given, so it works
        // on a copy and textRect keeps its full width for the real drawing.
        TRect measure = textRect;
        int height = canvas.DrawText(text, measure, dt::WordBreak | dt::CalcRect | dt::NoPrefix);
        textRect.Bottom = textRect.Top + height;
        canvas.DrawText(text, textRect, dt::WordBreak | dt::NoPrefix);
        // With y at 4, a text 15 high moves y to 4 + 18 + 2 = 24 and a text 45 high moves it to
        // 51. The two extra pixels hold the silver line, drawn at y - 1, clear of both rows.
        y += std::max(18, height) + 2;
        canvas.SetPenColor(clSilver);
        canvas.MoveTo(4, y - 1);
        canvas.LineTo(GetClientWidth() - 4, y - 1);
    }
}

// Meant for ShowModal: the form sets no close handling of its own, and whoever creates it frees
// it, as the About menu item does.
TDemoAboutForm::TDemoAboutForm(TComponent* owner) : TForm(owner) {
    SetName("DemoAboutForm");
    SetCaption("About");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    VersionLabel = new TLabel(this);
    VersionLabel->SetName("VersionLabel");
    VersionLabel->SetCaption("Halvex 16.1");
    OkButton = new TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetCaption("OK");
    // Enter presses the default button, and its modal result is what ends ShowModal.
    OkButton->SetDefault(true);
    OkButton->SetModalResult(mrOk);
    auto& column = SetColumnLayout();
    column.Add(VersionLabel);
    auto& row = column.AddRow();
    // The stretch takes the spare width, which pushes the button to the right edge.
    row.AddStretch();
    row.Add(OkButton);
}

TDemoForm::TDemoForm(TComponent* owner) : TForm(owner) {
    SetName("DemoForm");
    SetCaption("Check Out/Renew");
    // Lets the form's OnKeyDown see a key before the focused control does; the Ctrl+Tab handling
    // below depends on it.
    SetKeyPreview(true);

    Images = new TImageList(this);
    Images->SetName("Images");
    // The order sets the image indexes: green becomes 0, used by the check-out action and by each
    // new list row, and maroon becomes 1, used by Clear.
    const TColor colours[] = {clGreen, clMaroon};
    for (TColor colour : colours) {
        TBitmap bitmap(16, 16);
        bitmap.GetCanvas().SetBrushColor(colour);
        bitmap.GetCanvas().FillRect(Bounds(2, 2, 12, 12));
        Images->Add(bitmap);
    }

    Actions = new TActionList(this);
    Actions->SetName("Actions");
    Actions->SetImages(Images);
    CheckOutAction = new TAction(Actions);
    CheckOutAction->SetName("CheckOutAction");
    CheckOutAction->SetCaption("Check Out");
    CheckOutAction->SetHint("Check the item out|Checks the item out to the patron");
    CheckOutAction->SetShortCut(TextToShortCut("Ctrl+K"));
    CheckOutAction->SetImageIndex(0);
    // One handler serves the File menu item, the tool button and the form's default button, since
    // all three are attached to this action.
    CheckOutAction->OnExecute = [this](TObject*) { CheckOut(); };
    // Keeps checking out disabled until the barcode mask is filled, so "123-4__" is not enough and
    // "123-456" is. The handler reads BarcodeEdit through this when it runs, and that pointer is
    // set only in BuildPatronPage, so updates must not run before the pages are built.
    CheckOutAction->OnUpdate = [this](TObject*) { CheckOutAction->SetEnabled(BarcodeEdit->Mask().IsComplete(ToU32(BarcodeEdit->GetEditText()))); };
    ClearAction = new TAction(Actions);
    ClearAction->SetName("ClearAction");
    ClearAction->SetCaption("Clear");
    ClearAction->SetImageIndex(1);
    ClearAction->OnExecute = [this](TObject*) {
        // Only the barcode and the name are emptied. LastBarcode is kept, so F5 can still bring
        // back the last barcode checked out.
        BarcodeEdit->SetText("");
        NameEdit->SetText("");
    };

    MainMenu = new TMainMenu(this);
    MainMenu->SetName("MainMenu");
    FileMenu = MainMenu->GetItems()->AddItem("&File");
    FileMenu->SetName("FileMenu");
    OpenNotesItem = FileMenu->AddItem("&Open Notes...", 0, TextToShortCut("Ctrl+O"));
    OpenNotesItem->SetName("OpenNotesItem");
    OpenNotesItem->OnClick = [this](TObject*) { OpenNotes(); };
    // The caption is left empty because the action attached below supplies it.
    TMenuItem* checkOutItem = FileMenu->AddItem("");
    checkOutItem->SetName("CheckOutItem");
    checkOutItem->SetAction(CheckOutAction);
    // A lone dash as caption makes a separator line.
    FileMenu->AddItem("-");
    CloseItem = FileMenu->AddItem("&Close", 10);
    CloseItem->SetName("CloseItem");
    CloseItem->OnClick = [this](TObject*) { Close(); };
    HelpMenu = MainMenu->GetItems()->AddItem("&Help");
    HelpMenu->SetName("HelpMenu");
    AboutItem = HelpMenu->AddItem("&About...", 11);
    AboutItem->SetName("AboutItem");
    AboutItem->OnClick = [this](TObject*) {
        // A new box is made for each click and freed as soon as ShowModal returns; without the
        // Free, the boxes would pile up under the form until it is destroyed.
        auto* about = Create<TDemoAboutForm>(this);
        about->ShowModal();
        TComponent::Free(about);
    };
    SetMenu(MainMenu);

    ToolBar = new TToolBar(this);
    ToolBar->SetName("ToolBar");
    ToolBar->SetImages(Images);
    ToolBar->SetShowCaptions(true);
    CheckOutTool = new TToolButton(this);
    CheckOutTool->SetName("CheckOutTool");
    CheckOutTool->SetParent(ToolBar);
    CheckOutTool->SetAction(CheckOutAction);
    ClearTool = new TToolButton(this);
    ClearTool->SetName("ClearTool");
    ClearTool->SetParent(ToolBar);
    ClearTool->SetAction(ClearAction);
    ToolBar->SetParent(this);

    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    // Descriptions and patterns alternate between the bars, so this gives two choices, with text
    // files as the first.
    OpenDialog->Filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";

    Book = new TPageControl(this);
    Book->SetName("Book");
    PatronTab = new TTabSheet(this);
    PatronTab->SetName("PatronTab");
    PatronTab->SetCaption("Patron Check-outs");
    PatronTab->SetPageControl(Book);
    ItemsTab = new TTabSheet(this);
    ItemsTab->SetName("ItemsTab");
    ItemsTab->SetCaption("Items");
    ItemsTab->SetPageControl(Book);
    MoreTab = new TTabSheet(this);
    MoreTab->SetName("MoreTab");
    MoreTab->SetCaption("More");
    MoreTab->SetPageControl(Book);
    // These calls give the page controls their values, so they come after the tab sheets they fill
    // and before SetActiveControl at the end, which reads BarcodeEdit.
    BuildPatronPage();
    BuildItemsPage();
    BuildMorePage();

    CheckOutButton = new TButton(this);
    CheckOutButton->SetName("CheckOutButton");
    CheckOutButton->SetAction(CheckOutAction);
    CheckOutButton->SetDefault(true);
    QuitButton = new TButton(this);
    QuitButton->SetName("QuitButton");
    QuitButton->SetCaption("Quit");
    // Escape presses this button, as Enter presses the default one. Both ways of quitting go
    // through Close and so through OnCloseQuery.
    QuitButton->SetCancel(true);
    QuitButton->OnClick = [this](TObject*) { Close(); };

    auto& column = SetColumnLayout();
    // The book alone has a stretch factor, so it takes the spare height and the button row keeps
    // its own.
    column.Add(Book, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CheckOutButton);
    buttons.Add(QuitButton);

    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    // Panel 0 has the same wording that CheckOut and RemoveSelectedItem write, so a change to it
    // has to be made in all three places. Panel 1 reads "Ready" only until the first timer tick
    // overwrites it.
    StatusBar->AddPanel("0 item(s)", 120);
    StatusBar->AddPanel("Ready");
    StatusBar->SetParent(this);

    ClockTimer = new TTimer(this);
    ClockTimer->SetName("ClockTimer");
    ClockTimer->SetInterval(1000);
    // Runs once a second. Ticks is raised before it is shown, so the first text is "Ticks: 1".
    ClockTimer->OnTimer = [this](TObject*) { StatusBar->SetPanelText(1, "Ticks: " + std::to_string(++Ticks)); };

    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        // Ctrl+Tab and Ctrl+Shift+Tab page through the book.
        if (key == vk::Tab && (shift & ssCtrl)) {
            // The argument means forward: without Shift it is true and the next page comes, with
            // Shift it is false and the previous one does.
            Book->SelectNextPage(!(shift & ssShift));
            // A zero key marks the key as handled, so the focused control does not act on the Tab
            // as well.
            key = 0;
        }
    };
    // With an empty list canClose stays as it came and nothing is asked. Otherwise Cancel keeps
    // the window open, while the other answers let it close.
    OnCloseQuery = [this](TObject*, bool& canClose) {
        if (ItemsList->GetItems().GetCount() == 0) return;
        TModalResult r = MessageDlg("Print receipts before closing?", TMsgDlgType::mtConfirmation, mbYesNoCancel);
        canClose = r != mrCancel;
    };
    // Closing destroys the form instead of hiding it. It must therefore be created on the heap,
    // and a pointer to it must not be used after it has closed.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    SetActiveControl(BarcodeEdit);
}

// Makes the controls first and arranges them at the end: fields at the left, option groups at the
// right, and the notes below across both.
void TDemoForm::BuildPatronPage() {
    // SetFocusControl ties the label's underlined letter to its field, so Alt+B goes to the
    // barcode. It needs the finished control, which is why labels are made only while the rows are
    // laid out.
    auto label = [this](const std::string& name, const std::string& caption, TControl* focus) {
        auto* l = new TLabel(this);
        l->SetName(name);
        l->SetCaption(caption);
        l->SetFocusControl(focus);
        return l;
    };
    BarcodeEdit = new TMaskEdit(this);
    BarcodeEdit->SetName("BarcodeEdit");
    // Six required digits around a fixed dash, with an underscore for each digit still to come.
    // The 0 in the middle part leaves the dash out of the stored text, so "123-456" on the screen
    // is read back as "123456".
    BarcodeEdit->SetEditMask("000-000;0;_");
    // F5 puts the last checked-out barcode back. Before the first check-out LastBarcode is empty,
    // so F5 then just clears the field.
    BarcodeEdit->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::F5) {
            BarcodeEdit->SetText(LastBarcode);
            key = 0;
        }
    };
    NameEdit = new TEdit(this);
    NameEdit->SetName("NameEdit");
    NameEdit->SetMaxLength(40);
    NameEdit->SetHint("The patron's name");
    PinEdit = new TEdit(this);
    PinEdit->SetName("PinEdit");
    PinEdit->SetPasswordChar(U'*');
    CategoryCombo = new TComboBox(this);
    CategoryCombo->SetName("CategoryCombo");
    CategoryCombo->SetStyle(TComboBoxStyle::csDropDownList);
    // The attached objects are members of the form, not heap objects, so nothing may delete them
    // through the list.
    CategoryCombo->GetItems().AddObject("Adult", &Adult);
    CategoryCombo->GetItems().AddObject("Child", &Child);
    CategoryCombo->GetItems().AddObject("Staff", &Staff);
    CategoryCombo->SetItemIndex(0);
    LocationCombo = new TComboBox(this);
    LocationCombo->SetName("LocationCombo");
    LocationCombo->GetItems().SetText("Main Desk\r\nBranch\r\nStacks\r\n");
    LocationCombo->SetText("Main Desk");
    DateEdit = new TDateTimePicker(this);
    DateEdit->SetName("DateEdit");
    DateEdit->SetKind(TDateTimeKind::dtkDate);
    DateEdit->SetFormat("yyyy-MM-dd");
    DateEdit->SetDateTime(46006.0);   // 2025-12-15
    TimeEdit = new TDateTimePicker(this);
    TimeEdit->SetName("TimeEdit");
    TimeEdit->SetKind(TDateTimeKind::dtkTime);
    TimeEdit->SetDateMode(TDTDateMode::dmUpDown);
    TimeEdit->SetFormat("HH:mm");
    // Date-times count days, with the time as a fraction of one: 0.75 is 18 hours, shown as 18:00.
    TimeEdit->SetTime(0.75);
    CopiesEdit = new TEdit(this);
    CopiesEdit->SetName("CopiesEdit");
    // Typing is blocked, so the number changes only through the up-down control, which keeps it
    // from 1 to 9.
    CopiesEdit->SetReadOnly(true);
    CopiesUpDown = new TUpDown(this);
    CopiesUpDown->SetName("CopiesUpDown");
    CopiesUpDown->SetMin(1);
    CopiesUpDown->SetMax(9);
    CopiesUpDown->SetAssociate(CopiesEdit);
    // Set after the range and the association, so 1 is already a valid position and there is an
    // edit to show it in.
    CopiesUpDown->SetPosition(1);

    TypeGroup = new TGroupBox(this);
    TypeGroup->SetName("TypeGroup");
    TypeGroup->SetCaption("Check-out Type");
    RegularRadio = new TRadioButton(this);
    RegularRadio->SetName("RegularRadio");
    RegularRadio->SetCaption("Regular");
    InHouseRadio = new TRadioButton(this);
    InHouseRadio->SetName("InHouseRadio");
    InHouseRadio->SetCaption("In-house");
    auto& types = TypeGroup->SetColumnLayout();
    types.Add(RegularRadio);
    types.Add(InHouseRadio);
    // Checked before the click handlers exist. CheckOutType already starts at 0, the value for
    // Regular, so button and field agree from the start.
    RegularRadio->SetChecked(true);
    RegularRadio->OnClick = [this](TObject*) { CheckOutType = 0; };
    InHouseRadio->OnClick = [this](TObject*) { CheckOutType = 1; };

    ReceiptGroup = new TRadioGroup(this);
    ReceiptGroup->SetName("ReceiptGroup");
    ReceiptGroup->SetCaption("Receipts");
    ReceiptGroup->GetItems().SetText("After Each Item\r\nWhen Check-outs Are Complete\r\n");
    ReceiptGroup->SetItemIndex(0);
    PrintCheckBox = new TCheckBox(this);
    PrintCheckBox->SetName("PrintCheckBox");
    PrintCheckBox->SetCaption("&Print Receipts");
    // The receipt choice can be used only while printing is ticked. ReceiptGroup has to exist
    // before this handler can run, so it is created first.
    PrintCheckBox->OnClick = [this](TObject*) { ReceiptGroup->SetEnabled(PrintCheckBox->GetChecked()); };
    PrintCheckBox->SetChecked(true);
    NotesMemo = new TMemo(this);
    NotesMemo->SetName("NotesMemo");
    NotesMemo->GetLines().SetText("Patron notes appear here.\r\n");

    auto& grid = PatronTab->SetGridLayout();
    TFormLayout& fields = grid.AddRow(0, 0).AddForm();
    fields.AddRow(label("BarcodeLabel", "Item &Barcode:", BarcodeEdit), BarcodeEdit);
    fields.AddRow(label("NameLabel", "&Name:", NameEdit), NameEdit);
    fields.AddRow(label("PinLabel", "P&IN:", PinEdit), PinEdit);
    fields.AddRow(label("CategoryLabel", "&Category:", CategoryCombo), CategoryCombo);
    fields.AddRow(label("LocationLabel", "&Location:", LocationCombo), LocationCombo);
    // Date and time share one row and one label; the label's letter leads to the date, which also
    // takes the spare width.
    TBoxLayout& when = fields.AddBoxRow(label("DueLabel", "&Due:", DateEdit));
    when.Add(DateEdit, 1);
    when.Add(TimeEdit);
    TBoxLayout& copies = fields.AddBoxRow(label("CopiesLabel", "C&opies:", CopiesEdit));
    copies.Add(CopiesEdit, 1);
    copies.Add(CopiesUpDown);
    TBoxLayout& right = grid.AddRow(0, 1);
    right.SetSpacing(6);
    auto& stack = right.AddColumn();
    stack.Add(TypeGroup);
    stack.Add(ReceiptGroup);
    stack.Add(PrintCheckBox);
    stack.AddStretch();
    // Row 1, column 0, one row high and two columns wide. Row 1 is also the one that stretches, so
    // extra height goes to the notes, while spare width is shared 3 to 2 between the columns
    // above.
    grid.Add(NotesMemo, 1, 0, 1, 2);
    grid.SetRowStretch(1, 1);
    grid.SetColumnStretch(0, 3);
    grid.SetColumnStretch(1, 2);
}

// Puts the checked-out items and the holdings tree into one splitter that fills the page. The list
// starts empty and is filled by CheckOut; the tree asks its handlers for everything it shows.
void TDemoForm::BuildItemsPage() {
    Splitter = new TSplitter(this);
    Splitter->SetName("Splitter");
    Splitter->SetOrientation(TSplitterOrientation::soVertical);
    ItemsList = new TListView(this);
    ItemsList->SetName("ItemsList");
    ItemsList->AddColumn("Barcode", 120);
    ItemsList->AddColumn("Patron", 150);
    ItemsList->AddColumn("Due", 90, TAlignment::taRightJustify);
    ItemsList->SetRowSelect(true);
    ItemsList->SetCheckboxes(true);
    ItemsList->SetReadOnly(true);
    ItemsList->SetSmallImages(Images);

    ItemsMenu = new TPopupMenu(this);
    ItemsMenu->SetName("ItemsMenu");
    TMenuItem* record = ItemsMenu->GetItems()->AddItem("Item &Record", 601);
    record->SetName("ItemRecordItem");
    ItemsMenu->GetItems()->AddItem("-");
    RemoveItem = ItemsMenu->GetItems()->AddItem("&Remove", 602, TextToShortCut("Del"));
    RemoveItem->SetName("RemoveItem");
    RemoveItem->OnClick = [this](TObject*) { RemoveSelectedItem(); };
    // Brings the menu up to date each time it opens. The record item is shown only when the menu
    // was opened on the list, and both items need a selected row. The local pointer record is
    // captured by value, because a reference to it would dangle once this method returns.
    ItemsMenu->OnPopup = [this, record](TObject*) {
        bool onList = ItemsMenu->GetPopupComponent() == ItemsList;
        bool selected = ItemsList->GetSelected() != nullptr;
        record->SetVisible(onList);
        record->SetEnabled(selected);
        RemoveItem->SetEnabled(selected);
    };
    ItemsList->SetPopupMenu(ItemsMenu);

    // Holdings: three libraries, each with copies asked for on expansion.
    HoldingsTree = new TStringTree(this);
    HoldingsTree->SetName("HoldingsTree");
    HoldingsTree->AddColumn("Location", 160);
    HoldingsTree->AddColumn("Copies", 70, TAlignment::taRightJustify);
    HoldingsTree->SetRowSelect(true);
    // A node without a parent is a library, named by its index; any other is a copy, numbered from
    // 1. Only libraries report children, so the tree ends at two levels. The explicit std::string
    // matters: OnGetText casts Data to exactly that type, and a stored character pointer would
    // make the cast throw.
    HoldingsTree->OnInitNode = [](TObject*, TVirtualNode* parent, TVirtualNode* node, bool& hasChildren) {
        if (!parent) node->Data = std::string(node->Index() == 0 ? "Main Library" : node->Index() == 1 ? "Branch" : "Stacks");
        else node->Data = std::string("Copy ") + std::to_string(node->Index() + 1);
        hasChildren = parent == nullptr;
    };
    // The library at index 0 gets 1 copy, index 1 gets 2 and index 2 gets 3. OnGetText works out
    // the same index + 1 for the Copies column, so the two must change together.
    HoldingsTree->OnInitChildren = [](TObject*, TVirtualNode* node, int& count) { count = node->Index() + 1; };
    HoldingsTree->OnGetText = [](TObject*, TVirtualNode* node, int column, std::string& text) {
        if (column == 0) text = std::any_cast<std::string>(node->Data);
        else text = node->Parent ? "" : std::to_string(node->Index() + 1);
    };
    // Only a new name in column 0 is kept. It is stored as std::string, the type OnGetText
    // expects; text entered for the other column is dropped.
    HoldingsTree->OnNewText = [](TObject*, TVirtualNode* node, int column, const std::string& text) {
        if (column == 0) node->Data = text;
    };
    // Comes after the handlers, which the nodes it creates need for their names, children and
    // texts.
    HoldingsTree->SetRootNodeCount(3);

    Splitter->SetParent(ItemsTab);
    ItemsList->SetParent(Splitter);
    HoldingsTree->SetParent(Splitter);
    ItemsTab->SetColumnLayout().Add(Splitter, 1);
}

void TDemoForm::BuildMorePage() {
    LocationsList = new TListBox(this);
    LocationsList->SetName("LocationsList");
    LocationsList->SetMultiSelect(true);
    LocationsList->GetItems().SetText("Main Desk\r\nBranch\r\nStacks\r\nReading Room\r\n");
    SubjectTree = new TTreeView(this);
    SubjectTree->SetName("SubjectTree");
    TTreeNode* science = SubjectTree->GetItems().AddChild(nullptr, "Science");
    SubjectTree->GetItems().AddChild(science, "Physics");
    SubjectTree->GetItems().AddChild(science, "Chemistry");
    SubjectTree->GetItems().AddChild(nullptr, "History");
    // Done once the children are in, since a node without children has nothing to expand.
    science->SetExpanded(true);

    ScrollBox = new TScrollBox(this);
    ScrollBox->SetName("ScrollBox");
    auto& lines = ScrollBox->SetColumnLayout();
    for (int i = 1; i <= 8; ++i) {
        auto* l = new TLabel(this);
        l->SetName("Line" + std::to_string(i));
        l->SetCaption("Circulation note " + std::to_string(i));
        lines.Add(l);
    }
    InfoPanel = new TPanel(this);
    InfoPanel->SetName("InfoPanel");
    InfoPanel->SetBevelOuter(TBevelCut::bvLowered);
    InfoPanel->SetCaption("Fines: 0.00");
    InfoPanel->SetMinSize(0, 28);
    RecordBox = new TRecordPaintBox(this);
    RecordBox->SetName("RecordBox");
    // The long title does not fit on one line in a narrow box, which makes Paint use its wrapped
    // row height.
    RecordBox->Rows = {{"Title", "An Introduction to Library Cataloguing, with many examples"},
                       {"Author", "Doe, Jane"},
                       {"Subject", "Cataloging -- Handbooks, manuals, etc."}};

    RecordHeader = new THeaderControl(this);
    RecordHeader->SetName("RecordHeader");
    // The label column in TRecordPaintBox::Paint runs from 4 to 4 + 70 = 74, so this section ends
    // where the labels do.
    RecordHeader->AddSection("Field", 74);
    RecordHeader->AddSection("Data", 280);

    auto& grid = MoreTab->SetGridLayout();
    grid.Add(LocationsList, 0, 0);
    grid.Add(SubjectTree, 0, 1);
    grid.Add(ScrollBox, 1, 0);
    auto& record = grid.AddRow(1, 1).AddColumn();
    // No gap, so the header sits directly on top of the record it heads.
    record.SetSpacing(0);
    record.Add(RecordHeader);
    record.Add(RecordBox, 1);
    grid.Add(InfoPanel, 2, 0, 1, 2);
}

// Adds one row for the item and makes the form ready for the next. Only the name is checked here;
// the barcode is held to its mask by the action's OnUpdate, so a caller that goes round the action
// must see to the barcode itself.
void TDemoForm::CheckOut() {
    if (NameEdit->GetText().empty()) {
        MessageDlg("Please enter the patron's name.", TMsgDlgType::mtError, mbOK);
        NameEdit->SetFocus();
        return;
    }
    // Kept in a local, because the edit is emptied below.
    std::string barcode = BarcodeEdit->GetText();
    TListItem* item = ItemsList->GetItems().Add();
    item->SetCaption(barcode);
    // Sub-items fill the columns after the caption in the order they are added: Patron, then Due.
    item->GetSubItems().Add(NameEdit->GetText());
    item->GetSubItems().Add(CheckOutType == 1 ? "In-house" : "2026-01-12");
    item->SetImageIndex(0);
    LastBarcode = barcode;
    // Emptying the barcode also leaves the mask incomplete, so the action's next update disables
    // it until another barcode is entered. The name stays, so several items can go to one patron
    // in a row.
    BarcodeEdit->SetText("");
    StatusBar->SetPanelText(0, std::to_string(ItemsList->GetItems().GetCount()) + " item(s)");
}

void TDemoForm::RemoveSelectedItem() {
    TListItem* item = ItemsList->GetSelected();
    // Checked here as well as in the menu, whose enabled state is refreshed only when it opens.
    if (!item) return;
    if (MessageDlg("Remove the selected item?", TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    // The item pointer must not be used after this. The count is read afterwards, so the panel
    // shows the rows that are left.
    ItemsList->GetItems().Delete(item->GetIndex());
    StatusBar->SetPanelText(0, std::to_string(ItemsList->GetItems().GetCount()) + " item(s)");
}

// Replaces the notes with the whole of the chosen file. Cancelling the dialog or failing to open
// the file leaves the notes as they were.
void TDemoForm::OpenNotes() {
    if (!OpenDialog->Execute()) return;
    // Binary mode takes the bytes as they are, without translating line ends.
    std::ifstream in(OpenDialog->FileName, std::ios::binary);
    if (!in) {
        MessageDlg("Cannot open " + OpenDialog->FileName, TMsgDlgType::mtError, mbOK);
        return;
    }
    std::stringstream s;
    s << in.rdbuf();
    // An empty file makes the insertion above fail, but str() is then simply empty and the notes
    // are cleared.
    NotesMemo->SetText(s.str());
}

}  // namespace halvex::ui::demo
