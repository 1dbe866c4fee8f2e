#include "platform/jet/sql/JetText.h"

#include <QChar>
#include <algorithm>
#include <array>

namespace zarfin::jet::sql {

namespace {

// Case folding and base letters of Latin-1 and Latin Extended-A/B come from a
// table; everything else asks Qt.
constexpr char32_t kTableSize = 0x250;

struct Tables {
    std::array<char32_t, kTableSize> fold{};
    std::array<char32_t, kTableSize> base{};
    Tables() {
        for (char32_t c = 0; c < kTableSize; ++c) {
            fold[c] = QChar::toCaseFolded(c);
            const QString decomposition = QChar::decomposition(c);
            char32_t b = c;
            if (QChar::decompositionTag(c) == QChar::Canonical && !decomposition.isEmpty())
                b = decomposition.at(0).unicode();
            base[c] = QChar::toCaseFolded(b);
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

constexpr std::array<unsigned char, 128> kAsciiFold = [] {
    std::array<unsigned char, 128> table{};
    for (int c = 0; c < 128; ++c)
        table[c] = (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return table;
}();

inline char32_t fold(char32_t c) {
    if (c < 0x80)
        return kAsciiFold[c];
    return c < kTableSize ? tables().fold[c] : QChar::toCaseFolded(c);
}

inline char32_t baseLetter(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return c < kTableSize ? tables().base[c] : QChar::toCaseFolded(c);
}

// Decodes one UTF-8 character; malformed bytes count as Latin-1.
inline char32_t decode(const unsigned char*& p, const unsigned char* end) {
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int extra;
    char32_t c;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        return b;
    }
    if (end - p < extra)
        return b;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return b;
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return c;
}

// Yields the letters of a text for the first comparison level (ß as s, s).
class PrimaryReader {
public:
    explicit PrimaryReader(std::string_view s)
        : p_(reinterpret_cast<const unsigned char*>(s.data())), end_(p_ + s.size()) {}
    bool atEnd() const { return !pendingS_ && p_ == end_; }
    char32_t next() {
        if (pendingS_) {
            pendingS_ = false;
            return 's';
        }
        const char32_t c = decode(p_, end_);
        if (c == 0xDF) { // ß
            pendingS_ = true;
            return 's';
        }
        return baseLetter(c);
    }

private:
    const unsigned char* p_;
    const unsigned char* end_;
    bool pendingS_ = false;
};

} // namespace

int jetCompare(std::string_view a, std::string_view b) {
    // Texts of a sorted field often share their beginning, or all of it. Each character
    // compares by itself, so the comparison starts at the first character in which they
    // differ: at a byte that continues neither text's character.
    const std::size_t shorter = std::min(a.size(), b.size());
    std::size_t same = 0;
    while (same < shorter && a[same] == b[same])
        ++same;
    if (same == a.size() && same == b.size())
        return 0;
    // A text that the other continues comes first; two ASCII letters that differ other than in
    // case decide at once, as the first level would (numbers and codes mostly end here).
    if (same == a.size())
        return -1;
    if (same == b.size())
        return 1;
    const auto x = static_cast<unsigned char>(a[same]), y = static_cast<unsigned char>(b[same]);
    if (x < 0x80 && y < 0x80 && kAsciiFold[x] != kAsciiFold[y])
        return kAsciiFold[x] < kAsciiFold[y] ? -1 : 1;
    const auto continues = [](std::string_view s, std::size_t i) {
        return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
    };
    while (same > 0 && (continues(a, same) || continues(b, same)))
        --same;
    a.remove_prefix(same);
    b.remove_prefix(same);
    PrimaryReader ra(a), rb(b);
    while (!ra.atEnd() && !rb.atEnd()) {
        const char32_t x = ra.next(), y = rb.next();
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (!ra.atEnd() || !rb.atEnd())
        return ra.atEnd() ? -1 : 1;
    // Same letters: an accent sorts after its base letter.
    auto pa = reinterpret_cast<const unsigned char*>(a.data()), ea = pa + a.size();
    auto pb = reinterpret_cast<const unsigned char*>(b.data()), eb = pb + b.size();
    while (pa < ea && pb < eb) {
        const char32_t x = fold(decode(pa, ea)), y = fold(decode(pb, eb));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return pa < ea ? 1 : (pb < eb ? -1 : 0);
}

LikePattern::LikePattern(std::string_view utf8Pattern) {
    auto p = reinterpret_cast<const unsigned char*>(utf8Pattern.data());
    const auto end = p + utf8Pattern.size();
    while (p < end) {
        const char32_t c = decode(p, end);
        Element e;
        switch (c) {
        case '*':
            e.kind = Element::Star;
            if (!elements_.empty() && elements_.back().kind == Element::Star)
                continue;
            break;
        case '?':
            e.kind = Element::AnyChar;
            break;
        case '#':
            e.kind = Element::Digit;
            break;
        case '[': {
            // [abc], [!abc], [a-z]; [*] and [[] stand for the character itself.
            std::vector<char32_t> chars;
            const unsigned char* q = p;
            bool closed = false;
            while (q < end) {
                if (*q == ']') {
                    ++q;
                    closed = true;
                    break;
                }
                chars.push_back(decode(q, end));
            }
            if (!closed) { // an unclosed [ is the character itself
                e.c = '[';
                break;
            }
            p = q;
            if (chars.empty()) // "[]" stands for the empty string
                continue;
            e.kind = Element::Set;
            size_t i = 0;
            if (chars.size() > 1 && chars[0] == '!') {
                e.negated = true;
                i = 1;
            }
            for (; i < chars.size(); ++i) {
                if (i + 2 < chars.size() && chars[i + 1] == '-') {
                    e.ranges.emplace_back(fold(chars[i]), fold(chars[i + 2]));
                    i += 2;
                } else {
                    e.ranges.emplace_back(fold(chars[i]), fold(chars[i]));
                }
            }
            break;
        }
        default:
            e.c = fold(c);
        }
        elements_.push_back(std::move(e));
    }
}

bool LikePattern::matchesOne(const Element& e, char32_t c) const {
    switch (e.kind) {
    case Element::Char:
        return e.c == c;
    case Element::AnyChar:
        return true;
    case Element::Digit:
        return c >= '0' && c <= '9';
    case Element::Set: {
        bool in = false;
        for (const auto& [low, high] : e.ranges)
            if (c >= low && c <= high) {
                in = true;
                break;
            }
        return in != e.negated;
    }
    case Element::Star:
        break;
    }
    return false;
}

bool LikePattern::matches(std::string_view utf8Text) const {
    // Greedy match on the UTF-8 bytes that backs up to the last star; ASCII
    // bytes fold through a table, only other characters are decoded.
    auto t = reinterpret_cast<const unsigned char*>(utf8Text.data());
    const auto end = t + utf8Text.size();
    const size_t m = elements_.size();
    size_t e = 0, starE = SIZE_MAX;
    const unsigned char* starT = nullptr;
    while (t < end) {
        if (e < m) {
            const Element& element = elements_[e];
            if (element.kind == Element::Star) {
                if (++e == m) // a trailing star takes the rest
                    return true;
                starE = e;
                starT = t;
                continue;
            }
            if (*t < 0x80) {
                if (matchesOne(element, kAsciiFold[*t])) {
                    ++e;
                    ++t;
                    continue;
                }
            } else {
                const unsigned char* next = t;
                if (matchesOne(element, fold(decode(next, end)))) {
                    ++e;
                    t = next;
                    continue;
                }
            }
        }
        if (starE == SIZE_MAX)
            return false;
        // The star takes one more character; then skip the ASCII bytes that
        // cannot start the rest of the pattern.
        e = starE;
        decode(starT, end);
        const Element& after = elements_[starE];
        if (after.kind == Element::Char && after.c < 0x80)
            while (starT < end && *starT < 0x80 && kAsciiFold[*starT] != after.c)
                ++starT;
        t = starT;
    }
    while (e < m && elements_[e].kind == Element::Star)
        ++e;
    return e == m;
}

} // namespace zarfin::jet::sql
