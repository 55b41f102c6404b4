/*
 * Runs print jobs on a QPrinter, to an installed printer or to a PDF file. BeginDoc opens a
 * painter on the printer, scales it and makes a canvas over it; callers draw on that canvas until
 * EndDoc or Abort takes both down. The painter's existence is what marks a job as running. The
 * dialogs and SelectPrinterOrPdfFile work on one shared printer, so a choice made there holds for
 * later jobs.
 */
#include "platform/ui/printer.h"

#include <cctype>
#include <cmath>

#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

#include "platform/ui/dialogs.h"
#include "platform/ui/qt/canvas_p.h"
#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {

using detail::Q;
using detail::S;

namespace detail {
// Members are destroyed in reverse order, so the canvas goes before the painter it was made on,
// and the painter before its printer. Keep this order.
struct PrinterImpl {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<TCanvas> canvas;
    std::string outputFile;
    bool aborted = false;
    int page = 0;
    int scale = 100;
};

namespace {
// Device units to the canvas's scaled units.
int Scaled(const PrinterImpl& impl, int value) {
    // At 200 percent a page 4000 device units wide answers 2000, at 50 percent 8000, which matches
    // the painter's scale in BeginDoc.
    return impl.scale == 100 || impl.scale <= 0 ? value : int(std::lround(value * 100.0 / impl.scale));
}
}  // namespace
}  // namespace detail

TPrinter::TPrinter() : impl_(std::make_unique<detail::PrinterImpl>()) {
    detail::EnsureApp();
    impl_->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
}

TPrinter::~TPrinter() {
    if (IsPrinting()) Abort();
}

std::vector<std::string> TPrinter::GetPrinters() const {
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(S(n));
    return names;
}

std::string TPrinter::GetPrinterName() const { return S(impl_->printer->printerName()); }

bool TPrinter::SetPrinterName(const std::string& name) {
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        if (n.compare(Q(name), Qt::CaseInsensitive) == 0) {
            // Passes on the system's spelling, not the caller's, because GetPrinterIndex compares
            // names exactly.
            impl_->printer->setPrinterName(n);
            return true;
        }
    return false;
}

int TPrinter::GetPrinterIndex() const {
    auto names = GetPrinters();
    std::string current = GetPrinterName();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == current) return int(i);
    return -1;
}

void TPrinter::SetPrinterIndex(int index) {
    auto names = GetPrinters();
    if (index < 0 || index >= int(names.size())) {
        // With no printers installed, -1 is accepted and changes nothing, so the index
        // GetPrinterIndex then gives can be set back. Other indexes outside the list throw.
        if (!names.empty() || index != -1) throw EPrinter("Printer selected is not valid");
        return;
    }
    impl_->printer->setPrinterName(Q(names[size_t(index)]));
}

TPrinterOrientation TPrinter::GetOrientation() const {
    return impl_->printer->pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::poLandscape
                                                                                : TPrinterOrientation::poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation o) {
    impl_->printer->setPageOrientation(o == TPrinterOrientation::poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int TPrinter::GetCopies() const { return impl_->printer->copyCount(); }
void TPrinter::SetCopies(int copies) { impl_->printer->setCopyCount(copies < 1 ? 1 : copies); }

TPaperSize TPrinter::GetPaperSize() const {
    switch (impl_->printer->pageLayout().pageSize().id()) {
        case QPageSize::A5: return TPaperSize::A5;
        case QPageSize::A3: return TPaperSize::A3;
        case QPageSize::Letter: return TPaperSize::Letter;
        case QPageSize::Legal: return TPaperSize::Legal;
        case QPageSize::Executive: return TPaperSize::Executive;
        // Page sizes that TPaperSize lacks, such as B5, answer A4.
        default: return TPaperSize::A4;
    }
}

void TPrinter::SetPaperSize(TPaperSize size) {
    QPageSize::PageSizeId id = QPageSize::A4;
    switch (size) {
        case TPaperSize::A5: id = QPageSize::A5; break;
        case TPaperSize::A3: id = QPageSize::A3; break;
        case TPaperSize::Letter: id = QPageSize::Letter; break;
        case TPaperSize::Legal: id = QPageSize::Legal; break;
        case TPaperSize::Executive: id = QPageSize::Executive; break;
        default: break;
    }
    impl_->printer->setPageSize(QPageSize(id));
}

std::string TPrinter::GetOutputFile() const { return impl_->outputFile; }

// The path is kept here too because BeginDoc uses it to decide whether a printer is needed. The
// format is set explicitly, so a path without a ".pdf" ending also gives a PDF.
void TPrinter::SetOutputFile(const std::string& path) {
    impl_->outputFile = path;
    if (path.empty()) {
        impl_->printer->setOutputFileName(QString());
        impl_->printer->setOutputFormat(QPrinter::NativeFormat);
    } else {
        impl_->printer->setOutputFormat(QPrinter::PdfFormat);
        impl_->printer->setOutputFileName(Q(path));
    }
}

std::string TPrinter::GetTitle() const { return S(impl_->printer->docName()); }
void TPrinter::SetTitle(const std::string& title) { impl_->printer->setDocName(Q(title)); }

void TPrinter::BeginDoc() {
    if (IsPrinting()) throw EPrinter("Printing in progress");
    // A PDF file needs no printer, so an empty printer list matters only without an output file.
    if (impl_->outputFile.empty() && GetPrinters().empty()) throw EPrinter("There is no default printer currently selected");
    impl_->aborted = false;
    impl_->painter = std::make_unique<QPainter>();
    if (!impl_->painter->begin(impl_->printer.get())) {
        // IsPrinting looks only at the painter, so a failed start must drop it; otherwise the next
        // BeginDoc would report a job in progress.
        impl_->painter.reset();
        throw EPrinter("Printer is not currently printing");
    }
    TFont font;
    font.Size = 10;
    // Set before anything is drawn, so the whole job shares one scale; 150 percent gives a factor
    // of 1.5.
    if (impl_->scale != 100 && impl_->scale > 0) impl_->painter->scale(impl_->scale / 100.0, impl_->scale / 100.0);
    impl_->canvas = detail::MakeCanvas(impl_->painter.get(), font);
    impl_->canvas->SetBrushColor(clWhite);
    impl_->canvas->SetBrushStyle(TBrushStyle::bsClear);
    impl_->page = 1;
}

void TPrinter::NewPage() {
    if (!IsPrinting()) throw EPrinter("Printer is not currently printing");
    impl_->printer->newPage();
    ++impl_->page;
}

void TPrinter::EndDoc() {
    if (!IsPrinting()) throw EPrinter("Printer is not currently printing");
    // The canvas was made on the painter's raw pointer, so it goes first. Ending the painter
    // finishes the document, and dropping it makes IsPrinting false.
    impl_->canvas.reset();
    impl_->painter->end();
    impl_->painter.reset();
    impl_->page = 0;
}

// Does nothing outside a job, where EndDoc throws. The aborted flag stays set until the next
// BeginDoc.
void TPrinter::Abort() {
    if (!IsPrinting()) return;
    impl_->printer->abort();
    impl_->canvas.reset();
    impl_->painter->end();
    impl_->painter.reset();
    impl_->aborted = true;
    impl_->page = 0;
}

bool TPrinter::IsPrinting() const { return impl_->painter != nullptr; }
bool TPrinter::IsAborted() const { return impl_->aborted; }
int TPrinter::GetPageNumber() const { return impl_->page; }
int TPrinter::GetPageWidth() const { return detail::Scaled(*impl_, impl_->printer->width()); }
int TPrinter::GetPageHeight() const { return detail::Scaled(*impl_, impl_->printer->height()); }
int TPrinter::GetDpi() const { return detail::Scaled(*impl_, impl_->printer->resolution()); }

int TPrinter::GetScale() const { return impl_->scale; }

void TPrinter::SetScale(int percent) {
    // The painter takes the scale once, in BeginDoc, while page size and resolution read it on
    // each call; a change during a job would make them disagree.
    if (IsPrinting()) throw EPrinter("Printing in progress");
    impl_->scale = percent > 0 ? percent : 100;
}

void TPrinter::SelectDefaultPrinter() {
    QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty()) {
        const QStringList names = QPrinterInfo::availablePrinterNames();
        if (!names.isEmpty()) name = names.front();
    }
    // With no printer listed at all, the current choice stays as it is.
    if (!name.isEmpty()) impl_->printer->setPrinterName(name);
}

// Answers the font's line height, so the text has no effect on the result.
int TPrinter::TextHeight(const TFont& font, const std::string&) const {
    // The painter's scale enlarges the glyphs and the units alike, so the
    // height in canvas units is the unscaled one.
    QFontMetrics fm(detail::ToQFont(font), impl_->printer.get());
    return fm.height();
}

TCanvas& TPrinter::GetCanvas() {
    if (!impl_->canvas) throw EPrinter("Printer is not currently printing");
    return *impl_->canvas;
}

// Made on first use and never deleted, so its destructor does not run at program exit.
TPrinter& Printer() {
    static TPrinter* printer = new TPrinter;
    return *printer;
}

TFont DefaultPrinterFont() {
    TFont font;
    font.Size = 10;
    font.Color = clBlack;
    return font;
}

bool IsPdfFileName(const std::string& name) {
    // The shortest name accepted is "/.pdf", five characters. A relative "out.pdf" is not taken as
    // a file.
    if (name.size() < 5 || name.front() != '/') return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".pdf";
}

bool SelectPrinterOrPdfFile(const std::string& name) {
    TPrinter& printer = Printer();
    if (IsPdfFileName(name)) {
        printer.SetOutputFile(name);
        return true;
    }
    // Clears a PDF file left by an earlier call; otherwise the next job would still go to it.
    printer.SetOutputFile("");
    if (!name.empty() && printer.SetPrinterName(name)) return true;
    printer.SelectDefaultPrinter();
    return false;
}

bool PaperSizeFromCode(int code, TPaperSize& size) {
    switch (code) {
        case 1: size = TPaperSize::Letter; return true;
        case 5: size = TPaperSize::Legal; return true;
        case 7: size = TPaperSize::Executive; return true;
        case 8: size = TPaperSize::A3; return true;
        case 9: size = TPaperSize::A4; return true;
        case 11: size = TPaperSize::A5; return true;
        default: return false;
    }
}

int PaperSizeCode(TPaperSize size) {
    switch (size) {
        case TPaperSize::Letter: return 1;
        case TPaperSize::Legal: return 5;
        case TPaperSize::Executive: return 7;
        case TPaperSize::A3: return 8;
        case TPaperSize::A5: return 11;
        case TPaperSize::A4: break;
    }
    // A4 leaves the switch and gets its number here.
    return 9;
}

std::string FixedPitchFontName() {
    detail::EnsureApp();
    const QString family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return family.isEmpty() ? std::string("Monospace") : S(family);
}

namespace detail {

bool ExecPrintDialog(TPrintDialog& dialog) {
    QPrintDialog box(Printer().Impl()->printer.get());
    // A MaxPage or FromPage of 0 leaves the dialog's own page settings alone.
    if (dialog.MaxPage > 0) box.setMinMax(dialog.MinPage, dialog.MaxPage);
    if (dialog.FromPage > 0) box.setFromTo(dialog.FromPage, dialog.ToPage);
    // After a cancel the caller's fields keep their values. On acceptance the copies come from the
    // shared printer, which the dialog has changed.
    if (box.exec() != QDialog::Accepted) return false;
    dialog.Copies = Printer().GetCopies();
    dialog.FromPage = box.fromPage();
    dialog.ToPage = box.toPage();
    return true;
}

bool ExecPrinterSetupDialog() {
    PrinterImpl* impl = Printer().Impl();
    // The dialog changes the QPrinter directly, so outputFile must be brought in line afterwards,
    // as BeginDoc relies on it.
    QPrintDialog box(impl->printer.get());
    const bool accepted = box.exec() == QDialog::Accepted;
    // The dialog's "print to file" choice is the printer from now on.
    if (accepted)
        impl->outputFile = impl->printer->outputFormat() == QPrinter::PdfFormat ? S(impl->printer->outputFileName())
                                                                               : std::string();
    return accepted;
}

}  // namespace detail

}  // namespace halvex::ui
