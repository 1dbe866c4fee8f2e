// The countries of ISO 3166-1 as an address names them: the code, the short
// name in English and in German, further names in everyday use, and the form of
// a postcode where one of its parts holds no digit ("1012 LG").
#pragma once

#include <span>

namespace zarfin {

struct Land {
    const char* code;
    const char* englisch;
    const char* deutsch;
    const char* weitere; // separated by "|"
    const char* plzForm; // a regular expression; empty where the words of digits are the postcode
};

std::span<const Land> Laender();

} // namespace zarfin
