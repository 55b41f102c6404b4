#pragma once
// What the desk's dialogs reach in other parts of the client, behind small
// interfaces that those parts install at program start: the item group
// window, the smart-card reader's input, and the patron information and
// check-out windows that "Patron Access" opens. Until something is
// installed, Show Group and the openers do nothing and the card reader input
// is read by TZirpInfoHandler below.

#include <functional>
#include <memory>
#include <string>

#include "utilities/object.h"

namespace halvex {

class TConnection;

namespace ui {
class TComponent;
}

// Shows the "Show Group" window of the item group of an item barcode.
class IDeskItemGroup : public virtual IInterface {
public:
    virtual void ShowItemGroup(const std::string& itemBarcode) = 0;
};
void SetShowGroupManager(std::shared_ptr<IDeskItemGroup> manager);
// nullptr when none is installed.
std::shared_ptr<IDeskItemGroup> GetShowGroupManager();

// The smart-card reader client's text as it arrives: fields separated by
// "+", the whole ending with "END".
class IZirpInfoHandler : public virtual IInterface {
public:
    // False while the input is incomplete.
    virtual bool ParseInput(const std::string& text) = 0;
    // Empty when the input was read.
    virtual std::string GetError() = 0;
    virtual std::string GetIdNumber() = 0;
    virtual std::string GetIssueDate() = 0;
};

// The reader's input as the desk reads it until the patrons module installs
// its own: the identity number in the first field and the date of issue in
// the second; an input whose first field is empty is unreadable.
class TZirpInfoHandler : public IZirpInfoHandler {
public:
    bool ParseInput(const std::string& text) override;
    std::string GetError() override { return error_; }
    std::string GetIdNumber() override { return id_; }
    std::string GetIssueDate() override { return date_; }

private:
    std::string error_, id_, date_;
};

using TZirpInfoHandlerFactory = std::function<std::shared_ptr<IZirpInfoHandler>()>;
// nullptr restores TZirpInfoHandler.
void SetZirpInfoHandlerFactory(TZirpInfoHandlerFactory factory);
std::shared_ptr<IZirpInfoHandler> NewZirpInfoHandler();

// The windows "Patron Access" opens. A patron search opens a new patron
// information window owned by owner and runs its SearchPatron; a check-out
// runs CheckOutForPatron (access 1 primary, 2 alternate, -1 both), false
// when no patron was found, so that the dialog stays for a second try.
struct TPatronSearchArgs {
    ui::TComponent* Owner = nullptr;
    TConnection* Connection = nullptr;
    std::string Id;
    std::string Suffix;
    std::string RecordSyntax;
    std::string UseAttribute;
};
struct TCheckOutArgs {
    TConnection* Connection = nullptr;
    std::string Id;
    int Access = 1;
    std::string ItemBarcode;
};
class ICircWindowOpeners : public virtual IInterface {
public:
    virtual void SearchPatron(const TPatronSearchArgs& args) = 0;
    virtual bool CheckOutForPatron(const TCheckOutArgs& args) = 0;
};
void SetCircWindowOpeners(std::shared_ptr<ICircWindowOpeners> openers);
std::shared_ptr<ICircWindowOpeners> GetCircWindowOpeners();

}  // namespace halvex
