// Text comparison as Jet does it: case-insensitive for every letter (umlauts
// too) in LIKE and =, German order in sorting (ä after a, ß as ss). Works on
// the UTF-8 text SQLite hands over, without building QStrings per row.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zarfin::jet::sql {

// Compares like the JET collation: first by letters without case and accent
// (ä = a, ß = ss), then by accent without case. 0 means equal for Jet.
int jetCompare(std::string_view a, std::string_view b);

// A compiled Jet LIKE pattern: * any text, ? one character, # one digit,
// [abc], [!abc], [a-z]; without regard to case.
class LikePattern {
public:
    explicit LikePattern(std::string_view utf8Pattern);
    bool matches(std::string_view utf8Text) const;

private:
    struct Element {
        enum Kind { Char, AnyChar, Digit, Set, Star } kind = Char;
        char32_t c = 0;
        bool negated = false;
        std::vector<std::pair<char32_t, char32_t>> ranges;
    };
    bool matchesOne(const Element& e, char32_t c) const;
    std::vector<Element> elements_;
};

} // namespace zarfin::jet::sql
