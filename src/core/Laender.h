// The countries of ISO 3166-1 as an address names them: the code, the short
// name in English and in German, further names in everyday use, and the form of
// a postcode where one of its parts holds no digit ("1012 LG"), else the
// number of digits where every postcode of the country has as many.
#pragma once

#include <span>

namespace zarfin {

struct Land {
    const char* code;
    const char* englisch;
    const char* deutsch;
    const char* weitere; // separated by "|"
    const char* plzForm; // a regular expression; empty where the words of digits are the postcode
    int plzZiffern = 0;  // digits of each postcode ("1010", "00-950", "111 51"); 0 where they vary or are unknown
};

std::span<const Land> Laender();

} // namespace zarfin
