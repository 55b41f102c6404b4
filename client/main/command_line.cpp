#include "client/main/command_line.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/ui/dialogs.h"
#include "utilities/exceptions.h"
#include "utilities/language/language_table.h"
#include "utilities/logger.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {

namespace {

std::vector<std::string>& Arguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}

std::string Upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsIntroducer(char c) { return c == '-' || c == '/'; }

void InstallFileLogger(const std::string& fileName)
{
    // The old logger goes first, so a repeated D option never keeps two files open.
    SetLogger(nullptr);
    auto logger = std::make_shared<TFileLogger>(fileName, TFileLogger::TOpenMode::omCreateNow);
    if (logger->IsDisabled()) {
        ui::MessageDlg("Logfile \"" + fileName + "\":" + logger->GetError(), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    logger->OnError = [](const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); };
    SetLogger(std::move(logger));
}

}  // namespace

TCommandLine::TCommandLine(const std::string& letters, std::vector<std::string> arguments)
    : arguments_(std::move(arguments))
{
    Parse(letters);
}

TCommandLine::~TCommandLine() { Clear(); }

std::uint16_t TCommandLine::Parse(const std::string& letters)
{
    letters_ = letters;
    Clear();
    std::string s;
    size_t pos = 0;  // 0: start a new argument
    while (index_ < arguments_.size()) {
        if (pos == 0) {
            s = arguments_[index_];
            if (s.empty() || !IsIntroducer(s[0])) break;
            if (s.size() == 1 || IsIntroducer(s[1])) {
                ++index_;
                break;
            }
            pos = 1;
        }
        const char c = s[pos++];
        const size_t at = c == ':' ? std::string::npos : letters_.find(c);
        if (at == std::string::npos) {
            AddOption('?', {});
            break;
        }
        if (at + 1 < letters_.size() && letters_[at + 1] == ':') {
            ++index_;
            if (pos >= s.size()) {
                if (index_ >= arguments_.size()) {
                    AddOption('?', {});
                    break;
                }
                s = arguments_[index_++];
                pos = 0;
            }
            AddOption(c, s.substr(pos));
            pos = 0;
        } else {
            if (pos >= s.size()) {
                ++index_;
                pos = 0;
            }
            AddOption(c, {});
        }
    }
    return Count();
}

const TOneOption& TCommandLine::At(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= options_.size())
        throw ERangeError("TCommandLine: option index " + std::to_string(index) + " out of range");
    return options_[static_cast<size_t>(index)];
}

char TCommandLine::GetOption(int index, std::string& value) const
{
    const TOneOption& option = At(index);
    value = option.value;
    return option.letter;
}

char TCommandLine::OptionLetter(int index) const { return At(index).letter; }

std::string TCommandLine::OptionValue(int index) const { return At(index).value; }

void TCommandLine::AddOption(char letter, const std::string& value) { options_.push_back({letter, value}); }

void TCommandLine::Clear() { options_.clear(); }

void SetProgramArguments(std::vector<std::string> arguments) { Arguments() = std::move(arguments); }

const std::vector<std::string>& GetProgramArguments() { return Arguments(); }

TCommandLineResult ApplyCommandLine(const TCommandLine& commandLine)
{
    TCatalogingRegistryInterface cataloging;
    TOPACRegistryInterface opac;
    cataloging.SetIgnoreDunqBarcodeValidation(false);
    opac.SetHalvexInternal1(false);
    opac.SetHalvexInternal2(true);
    opac.SetHalvexInternal3(true);

    TCommandLineResult result;
    TLanguageTable& languages = LanguageTable();
    for (int i = 0; i < commandLine.Count(); ++i) {
        std::string value;
        switch (commandLine.GetOption(i, value)) {
        case 'D':
            InstallFileLogger(value);
            break;
        case 'L':
            value = Upper(value);
            if (value == "INCONTEXT") {
                languages.InContext = true;
                languages.LanguageName = "NATIVE";
            } else {
                languages.LanguageName = value;
            }
            break;
        case 'I':
            languages.InContext = "I" + value == "INCONTEXT";
            break;
        case 'X':
            result.ReplayFileName = value;
            break;
        case 'V':
            if (Lower(value) == "off") cataloging.SetIgnoreDunqBarcodeValidation(true);
            break;
        case 'C':
            if (Lower(value) == "compatible") opac.SetHalvexInternal1(true);
            break;
        case 'P':
            if (Lower(value) == "dunq") opac.SetHalvexInternal2(false);
            else opac.SetHalvexInternal3(false);
            break;
        default:  // M is program start's; "?" is a parsing error
            break;
        }
    }
    return result;
}

}  // namespace halvex
