/*
 * Orders texts by the rules of the default locale and upper-cases them by code point.
 * AnsiCompareStr and TLocaleSortKey go through the same collator, which is what makes their
 * answers agree. Upper-casing uses no locale.
 */
#include "platform/ui/text_compare.h"

#include <QtCore/QChar>
#include <QtCore/QCollator>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include "platform/ui/qt/ui_p.h"
#include "utilities/utf8.h"

namespace halvex::ui {

namespace {
// One collator for the default locale, made again when the locale changes.
QCollator& Collator() {
    static QCollator collator;
    static QLocale locale;
    if (!(locale == QLocale())) {
        locale = QLocale();
        collator = QCollator(locale);
    }
    // Set on each call, so it also holds for a collator just replaced.
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}
}  // namespace

int AnsiCompareStr(std::string_view a, std::string_view b) {
    QString qa = QString::fromUtf8(a.data(), qsizetype(a.size()));
    QString qb = QString::fromUtf8(b.data(), qsizetype(b.size()));
    int r = Collator().compare(qa, qb);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Keeps the Qt key type out of the header.
struct TLocaleSortKey::Impl {
    explicit Impl(QCollatorSortKey k) : key(std::move(k)) {}
    QCollatorSortKey key;
};

TLocaleSortKey::TLocaleSortKey(std::string_view text)
    : impl_(std::make_unique<Impl>(Collator().sortKey(QString::fromUtf8(text.data(), qsizetype(text.size()))))) {}
// Defaulted here, where Impl is complete, as unique_ptr needs for deleting it.
TLocaleSortKey::~TLocaleSortKey() = default;
TLocaleSortKey::TLocaleSortKey(TLocaleSortKey&&) noexcept = default;
TLocaleSortKey& TLocaleSortKey::operator=(TLocaleSortKey&&) noexcept = default;

// Both keys must come from the same locale, and neither may have been moved from, since that
// leaves impl_ null.
int TLocaleSortKey::Compare(const TLocaleSortKey& other) const {
    int r = impl_->key.compare(other.impl_->key);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

std::string UpperCaseSimple(std::string_view text) {
    std::string out;
    // Only an estimate: a mapping can change the byte count, as the two-byte "ı" becomes the
    // one-byte "I".
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80) {
            out += lead >= 'a' && lead <= 'z' ? char(lead - 32) : char(lead);
            ++pos;
            continue;
        }
        // DecodeUTF8 has to move pos past the sequence, or the loop would not end.
        char32_t cp = DecodeUTF8(text, pos);
        AppendUTF8(out, QChar::toUpper(cp));
    }
    return out;
}

}  // namespace halvex::ui
