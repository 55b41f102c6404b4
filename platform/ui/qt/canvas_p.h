#pragma once
// Private to platform/ui: the canvas over a QPainter.

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"

namespace halvex::ui::detail {

struct CanvasImpl {
    QPainter* painter = nullptr;        // null: a measuring canvas
    std::unique_ptr<QPainter> owned;    // when the canvas began the painter
    QPaintDevice* device = nullptr;
    TFont font;
    TColor brushColor = clWhite;
    TBrushStyle brushStyle = TBrushStyle::bsSolid;
    TColor penColor = clBlack;
    int penWidth = 1;
    TPenStyle penStyle = TPenStyle::psSolid;
    TPoint penPos;
    QImage* target = nullptr;            // a bitmap's image: painting restarts on it
    void Apply();   // font, pen and brush onto the painter
    // A painter ready to draw (restarted on the bitmap when it was ended).
    bool Ready();
};

struct BitmapImpl {
    QImage image;
};

// While set, the texts drawn on any canvas are added here (the test
// observation's reading of painted controls, test_observation.cpp).
extern std::vector<std::string>* paintedTexts;

// A canvas drawing with an existing painter.
std::unique_ptr<TCanvas> MakeCanvas(QPainter* painter, const TFont& font);

}  // namespace halvex::ui::detail
