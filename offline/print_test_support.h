#pragma once
// A print device that records what a printout draws (page, place, font and
// text) on pages of 1000 by 500 units, a line of a font being twice its
// point size high: Arial 10 pt lines are 20 units, the 12-pt title 24.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "offline/circ_print.h"

namespace halvex::tarvik::tarvik_testing {

class TRecordingPrintDevice : public TPrintDevice {
public:
    struct TDraw {
        int Page = 0;
        ui::TRect Rect;
        std::string Text;
        ui::TFont Font;
        ui::TAlignment Alignment = ui::TAlignment::taLeftJustify;
    };

    int PageWidth = 1000;
    int PageHeight = 500;
    std::string PrinterName = "Desk Printer";
    std::vector<TDraw> Draws;
    int Jobs = 0;
    int Pages = 0;
    bool Ended = false;
    // Runs after every draw (a test presses Cancel from here).
    std::function<void(const TDraw&)> OnDraw;

    std::string GetPrinterName() const override { return PrinterName; }
    std::string GetTitle() const override { return title_; }
    void SetTitle(const std::string& title) override { title_ = title; }
    void BeginDoc() override {
        ++Jobs;
        Pages = 1;
        printing_ = true;
        aborted_ = false;
        Ended = false;
    }
    void NewPage() override { ++Pages; }
    void EndDoc() override {
        printing_ = false;
        Ended = true;
    }
    void Abort() override {
        printing_ = false;
        aborted_ = true;
    }
    bool IsPrinting() const override { return printing_; }
    bool IsAborted() const override { return aborted_; }
    int GetPageWidth() const override { return PageWidth; }
    int GetPageHeight() const override { return PageHeight; }
    int LineHeight(const ui::TFont& font) const override { return font.Size * 2; }
    void DrawText(const ui::TFont& font, const ui::TRect& rect, const std::string& text,
                  ui::TAlignment alignment) override {
        EXPECT_TRUE(printing_) << "drawn outside the job: " << text;
        Draws.push_back({Pages, rect, text, font, alignment});
        if (OnDraw) OnDraw(Draws.back());
    }

    // "page top text" a draw, with the left edge when it is not 0.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const TDraw& d : Draws) {
            std::string line = std::to_string(d.Page) + " " + std::to_string(d.Rect.Top);
            if (d.Rect.Left != 0) line += " @" + std::to_string(d.Rect.Left);
            lines.push_back(line + " " + d.Text);
        }
        return lines;
    }
    // The texts only.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const TDraw& d : Draws) texts.push_back(d.Text);
        return texts;
    }

private:
    std::string title_;
    bool printing_ = false;
    bool aborted_ = false;
};

}  // namespace halvex::tarvik::tarvik_testing
