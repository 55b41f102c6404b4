#pragma once
// The data modules of circulation that program start makes: the circulation
// action module with the texts other layers read, and the string modules of
// items, print texts, fines and closed-stack requests. Their actions and the
// remaining texts arrive with the circulation windows.

#include <string>
#include <vector>

#include "client/shell/data_modules.h"

namespace halvex {

namespace ui {
class TAction;
class TActionList;
}  // namespace ui

class TCircModule : public TMessageDataModule {
public:
    explicit TCircModule(ui::TComponent* owner);

    // Run for every action while the program is idle.
    void CircActionListUpdate();
    ui::TAction* FindAction(const std::string& name) const;

    ui::TActionList* CircActionList = nullptr;
};

// A text of the circulation module, the key matched without regard to case.
std::string GetCircModuleText(const std::string& key);
// The message keys of the offline transaction kinds 0 to 5.
const std::vector<std::string>& TarvikTransTypeKeys();
// The message keys of FRBR levels 1 to 3.
const std::vector<std::string>& FRBRLevelKeys();

class TItemStringsModule : public TMessageDataModule {
public:
    explicit TItemStringsModule(ui::TComponent* owner);
};

class TCircPrintStringsModule : public TMessageDataModule {
public:
    explicit TCircPrintStringsModule(ui::TComponent* owner);
    // The text of key (blanks and control characters around it removed):
    // the language table's, else the module's, else the key itself.
    void GetText(const std::string& key, std::string& text) const;
    std::string GetText(const std::string& key) const;
};

class TFinesModule : public TMessageDataModule {
public:
    explicit TFinesModule(ui::TComponent* owner);
};

class TASRModule : public TMessageDataModule {
public:
    explicit TASRModule(ui::TComponent* owner);
};
// The texts of the closed-stack module (section "ASRModule"), for the
// stack-request classes below the windows.
const TMessageTable& ASRModuleTexts();

}  // namespace halvex
