#pragma once
// The font of the user interface (name, size in points, bold), kept in the
// section "Main" of the program's INI file so that it holds for every user of
// the installation.

#include <cstdint>
#include <memory>
#include <string>

namespace halvex {

class TIniFile;

class IFontManager {
public:
    virtual ~IFontManager() = default;
    virtual std::string GetFontName() const = 0;
    virtual std::int32_t GetFontSize() const = 0;
    virtual bool GetFontBold() const = 0;
    virtual void SetFontName(const std::string& name) = 0;
    virtual void SetFontSize(std::int32_t size) = 0;
    virtual void SetFontBold(bool bold) = 0;
};

// Tahoma, 8 points, not bold, until the user chooses.
class TIniFileFontManager : public IFontManager {
public:
    // The program's INI file (the one the server list lives in).
    explicit TIniFileFontManager(std::shared_ptr<TIniFile> iniFile);
    std::string GetFontName() const override;
    std::int32_t GetFontSize() const override;
    bool GetFontBold() const override;
    void SetFontName(const std::string& name) override;
    void SetFontSize(std::int32_t size) override;
    void SetFontBold(bool bold) override;

private:
    std::shared_ptr<TIniFile> iniFile_;
};

}  // namespace halvex
