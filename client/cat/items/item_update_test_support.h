#pragma once
// Recording stand-ins for what an item save asks of the program: the
// dialogs (scripted answers, every question kept), the "Messages" windows
// of the exchanges, the check-in and the request slip.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/items/item_update_services.h"
#include "client/protocol/management/management_test_support.h"
#include "client/protocol/xar_message.h"

namespace halvex::test {

class TItemUpdateDialogsFake : public IItemUpdateDialogs {
public:
    // Answers in order; a question beyond them is a No.
    std::deque<bool> Answers;
    std::vector<std::string> Questions;  // "confirm: text" or "warn: text"
    std::vector<std::string> Errors;
    std::vector<std::shared_ptr<TMessageLines>> Windows;

    bool Confirm(const std::string& text) override { return Answer("confirm: " + text); }
    bool Warn(const std::string& text) override { return Answer("warn: " + text); }
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    std::shared_ptr<IMessageReporter> NewMessageWindow() override
    {
        Windows.push_back(std::make_shared<TMessageLines>());
        return Windows.back();
    }
    // Every line of every window.
    std::vector<std::string> WindowLines() const
    {
        std::vector<std::string> lines;
        for (const auto& window : Windows) lines.insert(lines.end(), window->Lines.begin(), window->Lines.end());
        return lines;
    }

private:
    bool Answer(const std::string& question)
    {
        Questions.push_back(question);
        if (Answers.empty()) return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

class TCheckInSenderFake : public ICheckInSender {
public:
    std::vector<std::string> Barcodes;
    std::unique_ptr<TXarMessage> CheckIn(const std::string& barcode, const ISearchConnectionPtr&) override
    {
        Barcodes.push_back(barcode);
        return nullptr;
    }
};

class TRequestSlipPrinterFake : public IRequestSlipPrinter {
public:
    int Printed = 0;
    void PrintSatisfiedRequestSlip(const TXarMessage&, const ISearchConnectionPtr&) override { ++Printed; }
};

// Installs the fakes for one test and restores the defaults after it.
struct TItemUpdateFakes {
    TItemUpdateFakes()
    {
        SetItemUpdateDialogs(Dialogs);
        SetCheckInSender(CheckIns);
        SetRequestSlipPrinter(Slips);
    }
    ~TItemUpdateFakes()
    {
        SetItemUpdateDialogs(nullptr);
        SetCheckInSender(nullptr);
        SetRequestSlipPrinter(nullptr);
    }
    std::shared_ptr<TItemUpdateDialogsFake> Dialogs = std::make_shared<TItemUpdateDialogsFake>();
    std::shared_ptr<TCheckInSenderFake> CheckIns = std::make_shared<TCheckInSenderFake>();
    std::shared_ptr<TRequestSlipPrinterFake> Slips = std::make_shared<TRequestSlipPrinterFake>();
};

}  // namespace halvex::test
