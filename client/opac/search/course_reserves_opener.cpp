/*
 * Lets other code supply the course reserves window. The opener set last is kept in a
 * function-local static, and while none is set ShowCourseReserves does nothing.
 */
#include <utility>

#include "client/opac/opac_windows.h"

namespace halvex {
namespace {

TCourseReservesOpener& CourseReservesOpener()
{
    static TCourseReservesOpener opener;
    return opener;
}

}  // namespace

void SetCourseReservesOpener(TCourseReservesOpener opener) { CourseReservesOpener() = std::move(opener); }

void TNoOPACWindows::ShowCourseReserves(TConnection* connection, const std::string& term, int reserveAttribute)
{
    if (CourseReservesOpener()) CourseReservesOpener()(connection, term, reserveAttribute);
}

}  // namespace halvex
