/*
 * Formats a date through QLocale, so month and day names follow the named locale; text goes in and
 * comes out as UTF-8.
 */
#include "platform/ui/locale_dates.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QString>

namespace halvex::ui {

std::string FormatLocaleDate(const std::string& localeName, const std::string& picture, int year, int month,
                             int day)
{
    const QLocale locale(QString::fromStdString(localeName));
    const QDate date(year, month, day);
    return locale.toString(date, QString::fromUtf8(picture.data(), qsizetype(picture.size()))).toStdString();
}

}  // namespace halvex::ui
