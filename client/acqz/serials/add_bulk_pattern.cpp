/*
 * Lets the user enter a serials pattern as rows of subfield code and data, and sends it to the
 * server as the content of a MARC 853 tag. The manager remembers the calling window and the record
 * key, then opens the modal form, which hands the finished text back to it for sending. The form's
 * rows are the one store of what was typed: the grid reads and writes them through two handlers,
 * with its header in row 0, so grid row n is entry n - 1. The manager must be set before Save, or
 * nothing is sent.
 */
#include "client/acqz/serials/add_bulk_pattern.h"

#include <algorithm>
#include <cstdlib>

#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "client/protocol/serials/ser_issues.h"
#include "components/halvex_grid.h"
#include "components/inplace_edit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

// The window is kept as a plain pointer and used again from SavePattern while the form is open, so
// it has to outlive the modal call.
void TAddBulkPatternManager::AddPattern(IAddBulkPatternWindow* window, const std::string& key)
{
    window_ = window;
    key_ = key;
    TAddBulkPatternForm::ShowAddPattern(*this);
}

void TAddBulkPatternManager::SavePattern(const std::string& text)
{
    // The pattern belongs to the bulk window's title: it goes on that
    // window's connection, whichever connection is current.
    TConnection* connection = window_ ? window_->GetPatternConnection() : nullptr;
    if (!connection) return;
    TXarBulkSerialsAddPatternRequest request(connection);
    // The key is read as a decimal number, so "12" asks for id 12.
    request.SetId(static_cast<int32_t>(std::strtol(key_.c_str(), nullptr, 10)));
    request.SetPatternText(text);
    const std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
    // The cast gives null for a missing reply as well as for one of another kind, and either ends
    // the save without a refresh.
    auto* added = dynamic_cast<TXarAddResponse*>(reply.get());
    if (!added) return;
    if (added->Succeeded()) {
        // A successful save can still carry a diagnostic. The page is refreshed first, so it
        // already shows the new pattern while the warning is up.
        window_->RefreshPage(false);
        if (added->HasDiagnostic())
            ui::MessageDlg(added->GetDiagnosticText(), ui::TMsgDlgType::mtWarning, ui::mbOK);
    } else {
        ui::MessageDlg(added->GetDiagnosticText(), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

TAddBulkPatternForm::TAddBulkPatternForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AddBulkPatternForm");
    SetCaption("Add Pattern");
    SetHelpContext(3730);
    SetPosition(ui::TPosition::poScreenCenter);
    PatternGrid = new THalvexGrid(this);
    PatternGrid->SetName("PatternGrid");
    // One editor cell serves both columns; the handlers tell them apart by column number.
    auto* cell = new TPlainEditCell(this);
    cell->SetName("PatternCell");
    cell->SetGrid(PatternGrid);
    PatternGrid->GetColumns().Clear();
    for (const auto& [caption, width] : std::vector<std::pair<const char*, int>>{{"Subfield", 70}, {"Data", 260}}) {
        THalvexColumn* column = PatternGrid->GetColumns().Add();
        column->SetCaption(caption);
        column->SetWidth(width);
        column->SetDefaultCell(cell);
    }
    PatternGrid->SetFixedCols(0);
    PatternGrid->SetFixedRows(1);
    PatternGrid->SetOptions(DefaultGridOptions | goEditing | goRangeSelect);
    PatternGrid->SetMinSize(360, 180);
    // Supplies the text for each cell. Row 0 takes the column captions and row 3 shows rows_[2]. A
    // row past the entries leaves data as it came, which happens when the grid shows its one blank
    // row for an empty list.
    PatternGrid->OnGetEditData = [this](ui::TObject*, int col, int row, TVariant& data) {
        if (row == 0) {
            data = TVariant(PatternGrid->GetColumns()[col]->GetCaption());
            return;
        }
        const size_t index = static_cast<size_t>(row - 1);
        if (index >= rows_.size()) return;
        data = col == 0 ? TVariant(std::string(1, rows_[index].Code)) : TVariant(rows_[index].Data);
    };
    PatternGrid->OnSetEditData = [this](ui::TObject*, int col, int row, const TVariant& data) {
        // For row 0 the subtraction wraps to a huge index, so the next line tests the row before
        // the index is used.
        const size_t index = static_cast<size_t>(row - 1);
        if (row < 1 || index >= rows_.size()) return;
        const std::string text = data.ToString();
        if (col == 0) {
            // The first character typed is the code; nothing typed keeps it.
            if (!text.empty()) rows_[index].Code = text.front();
        } else {
            rows_[index].Data = text;
        }
    };
    const auto button = [this](const char* name, const char* caption, int help) {
        auto* made = new ui::TButton(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->SetHelpContext(help);
        return made;
    };
    AddBtn = button("AddBtn", "Add", 3731);
    AddBtn->OnClick = [this](ui::TObject*) { AddBtnClick(); };
    DeleteBtn = button("DeleteBtn", "Delete", 3732);
    DeleteBtn->OnClick = [this](ui::TObject*) { DeleteBtnClick(); };
    SaveBtn = button("SaveBtn", "Save", 3733);
    SaveBtn->OnClick = [this](ui::TObject*) { SaveBtnClick(); };
    CancelBtn = button("CancelBtn", "Cancel", 59);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](ui::TObject*) { SetModalResult(ui::mrCancel); };
    auto& column = SetColumnLayout();
    column.Add(PatternGrid, 1);
    auto& buttons = column.AddRow();
    for (ui::TButton* b : {AddBtn, DeleteBtn, SaveBtn}) buttons.Add(b);
    buttons.AddStretch();
    buttons.Add(CancelBtn);
    // Showing the window gives it its first row.
    rows_.push_back({});
    // The grid has to learn of the row just added, since it holds no rows of its own.
    ShowRows();
    SetActiveControl(PatternGrid);
}

ui::TModalResult TAddBulkPatternForm::ShowAddPattern(IAddBulkPatternManager& manager)
{
    // The unique_ptr destroys the form on return, so what was typed has to reach the manager
    // before ShowModal ends, as SaveBtnClick sees to.
    auto form = std::make_unique<TAddBulkPatternForm>(&ui::Application());
    form->SetManager(&manager);
    return form->ShowModal();
}

// Has to follow each change in the number of entries, or the grid keeps its old row count.
void TAddBulkPatternForm::ShowRows()
{
    PatternGrid->SetRowLimit(static_cast<int>(rows_.size()) + 1);
    // One row is added for the header, and at least two are kept so that a row remains below it.
    // Three entries give 4 rows; none gives 2, while the limit above is then 1.
    PatternGrid->SetRowCount(std::max(2, static_cast<int>(rows_.size()) + 1));
    PatternGrid->Invalidate();
}

void TAddBulkPatternForm::AddBtnClick()
{
    rows_.push_back({});
    ShowRows();
    PatternGrid->SetCol(0);
    // The header shifts the entries down by one, so the entry count is also the grid row of the
    // last entry: after a second entry is added, row 2 is selected.
    PatternGrid->SetRow(static_cast<int>(rows_.size()));
    if (PatternGrid->CanFocus()) PatternGrid->SetFocus();
    PatternGrid->ShowEditor();
}

void TAddBulkPatternForm::DeleteBtnClick()
{
    const TGridRect selection = PatternGrid->GetSelection();
    // The selection is clamped to real entries, which leaves out the header and the blank row.
    // With three entries, a selection of rows 2 to 5 becomes 2 to 3. With no entries, last is 0,
    // below first, and nothing is deleted.
    const int first = std::max(1, selection.Top), last = std::min(static_cast<int>(rows_.size()), selection.Bottom);
    if (first > last) return;
    // Erase takes a half-open range of zero-based positions, so rows 2 to 3 are begin + 1 up to
    // but not including begin + 3.
    rows_.erase(rows_.begin() + (first - 1), rows_.begin() + last);
    ShowRows();
}

// An empty result means that the pattern cannot be saved; SaveBtnClick turns it into the error
// message.
std::string TAddBulkPatternForm::PatternText() const
{
    if (rows_.empty()) return {};
    std::string content;
    for (const TRow& row : rows_) {
        // One row without a code or data voids the whole pattern, so no part of it is sent.
        if (row.Code == '\0' || row.Data.empty()) return {};
        // Each row adds the mark, its code and its data with nothing between them: code a with
        // data v. adds the mark followed by av.
        content += std::string(1, kSubfieldMark) + row.Code + row.Data;
    }
    // Content that begins with the subfield mark has no indicators.
    return TMARCTagFactory::CreateTagFromText(nullptr, 853, content)->GetData();
}

void TAddBulkPatternForm::SaveBtnClick()
{
    // Editing is ended before the rows are read, so that a cell still being typed in can pass its
    // text to rows_ through OnSetEditData.
    if (PatternGrid->GetEditorMode()) PatternGrid->SetEditorMode(false);
    const std::string text = PatternText();
    if (text.empty()) {
        ui::MessageDlg("Sorry, the pattern could not be saved. Please make sure that each subfield has data.",
                       ui::TMsgDlgType::mtError, ui::mbOK);
        // The window stays open with its rows, so the user can complete them.
        return;
    }
    if (manager_) manager_->SavePattern(text);
    // SavePattern returns nothing and shows the server's diagnostics itself, so mrOk says that the
    // pattern was complete and handed over, not that the server took it.
    SetModalResult(ui::mrOk);
}

}  // namespace halvex
