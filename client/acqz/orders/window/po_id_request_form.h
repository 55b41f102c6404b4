#pragma once
// "Order Number Request": the server would not take the order's number.
// The user types another one, or leaves the field blank to have the server
// assign one; the number goes back to the order window that owns this
// window, which saves again with it.

#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class TMessageString;
namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

class TAcqzPOIdRequestForm : public THalvexForm {
public:
    explicit TAcqzPOIdRequestForm(ui::TComponent* owner);
    ~TAcqzPOIdRequestForm() override;

    // The order's prefix id; -1 for an order without a prefix.
    int32_t PrefixId = -1;

    // The server's text and how to go on.
    void SetServerMessage(const std::string& text);
    // The length check; a number that fits goes to the order window and the
    // window closes, a longer one keeps it open with the reason.
    void AcceptNumber(const std::string& number);
    // The reply to the request for a number of the server's.
    void HandleServerMessage(TXarPDU& pdu) override;
    // A request for a number is on its way (the window is disabled).
    bool IsRequestUnderWay() const { return underWay_; }

    void OKBtnClick();
    void CancelBtnClick();
    void PONumberEditKeyPress(char32_t& key);

    // The unit's texts, with their built-in defaults.
    static std::string UnitText(const std::string& key);

    ui::TLabel* PONumberLabel;
    ui::TEdit* PONumberEdit;
    ui::TLabel* ErrorLabel;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

private:
    void EnableOwner();

    bool underWay_ = false;
    std::shared_ptr<bool> alive_;
};

}  // namespace halvex
