/*
 * Renumbers an authority tag by a switch on the level and then on the tag, where any pair without
 * a case falls through to the unchanged number.
 */
#include "client/opac/headings/authority_tag_mapper.h"

namespace halvex {

int TAuthorityTagMapper::Map(int tagNumber, char bibLevel)
{
    switch (bibLevel) {
    case 't':
        if (tagNumber == 230) return 410;
        break;
    case 'w':
        if (tagNumber == 280) return 608;
        break;
    case 'x':
        // Adding 500 gives 200 to 700, 210 to 710 and 220 to 720.
        if (tagNumber == 200 || tagNumber == 210 || tagNumber == 220) return tagNumber + 500;
        break;
    case 'y':
        switch (tagNumber) {
        case 200: return 600;
        case 210: return 601;
        case 215: return 607;
        case 220: return 602;
        case 230: return 605;
        case 250: return 606;
        }
        break;
    }
    return tagNumber;
}

}  // namespace halvex
