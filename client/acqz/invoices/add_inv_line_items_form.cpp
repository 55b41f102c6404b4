#include "client/acqz/invoices/add_inv_line_items_form.h"

#include "client/organisation/acq_statuses.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/halvex_grid.h"
#include "components/key_redirector.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"

namespace halvex {

using namespace ui;

TAcqzAddInvLineItemsForm::TAcqzAddInvLineItemsForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzAddInvLineItemsForm");
    SetCaption("Add Invoice Line Items");
}

TAcqzAddInvLineItemsForm::~TAcqzAddInvLineItemsForm() = default;

void TAcqzAddInvLineItemsForm::BeforeShow() { THalvexForm::BeforeShow(); }

void TAcqzAddInvLineItemsForm::RequestPO(const std::string&) {}
void TAcqzAddInvLineItemsForm::LoadPO() {}
void TAcqzAddInvLineItemsForm::ShowLine(int) {}
bool TAcqzAddInvLineItemsForm::ValidateSelection() { return false; }
void TAcqzAddInvLineItemsForm::FindByStandardNumber(const std::string&) {}
TXarAcqzPOLineForInvoiceRecord* TAcqzAddInvLineItemsForm::LineOfRow(int) const { return nullptr; }
std::string TAcqzAddInvLineItemsForm::CellText(int, int) const { return {}; }
void TAcqzAddInvLineItemsForm::FindBtnClick() {}
void TAcqzAddInvLineItemsForm::SearchISBNBtnClick() {}
void TAcqzAddInvLineItemsForm::OKBtnClick() {}

}  // namespace halvex
