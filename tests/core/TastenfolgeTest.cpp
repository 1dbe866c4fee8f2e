/*
 * Checks the reader that turns a key string into a list of strokes, and the lookup of a key code
 * from a character. A stroke holds key code, modifier bits, repeat count and character, and each
 * row compares the complete list.
 */
#include "core/Tastenfolge.h"

#include <gtest/gtest.h>

using namespace zarfin;

namespace {

// The null QChar makes the comparison also prove that a named key such as {TAB} carries no
// character.
Tastenanschlag taste(int vk, int umschalter = 0, int anzahl = 1) { return {vk, umschalter, anzahl, QChar()}; }
Tastenanschlag zeichen(char c, int vk, int umschalter = 0, int anzahl = 1) {
    return {vk, umschalter, anzahl, QChar(c)};
}

} // namespace

TEST(Tastenfolge, ReadsTheKeyStringGrammar) {
    struct Case {
        const char* tasten;
        QList<Tastenanschlag> folge;
    };
    const int S = UmschalterShift, C = UmschalterStrg, A = UmschalterAlt;
    // A modifier covers the next key or group: "%{Down}a" puts Alt on key 40 and nothing on the a.
    // A count of 0, -1 or x drops the key, and an unclosed brace or bracket drops the rest but
    // keeps the strokes before it.
    const Case cases[] = {
        {"+{TAB}", {taste(9, S)}},
        {"{BS 4}", {taste(8, 0, 4)}},
        {"{}}", {zeichen('}', 0)}},
        {"{{}", {zeichen('{', 0)}},
        {"^(ac)", {zeichen('a', 65, C), zeichen('c', 67, C)}},
        {"%{Down}a", {taste(40, A), zeichen('a', 65)}},
        {"{ESC}", {taste(27)}},
        {"{Enter}", {taste(13)}},
        {"{F8}", {taste(119)}},
        {"{F16}", {taste(127)}},
        {"{strg}", {taste(17)}},
        {"~", {taste(13)}},
        {"{~}", {zeichen('~', 0)}},
        {"{~ 2}", {taste(13, 0, 2)}},
        {"{DOWN 3}", {taste(40, 0, 3)}},
        {"{x 2}", {zeichen('x', 88, 0, 2)}},
        {"+^a", {zeichen('a', 65, S | C)}},
        {"+a", {zeichen('a', 65, S)}},
        {"A", {zeichen('A', 65, S)}},
        {"{+}", {zeichen('+', 0)}},
        {"( x+ )", {zeichen('x', 88), zeichen('+', 0)}},
        {"{}x", {zeichen('x', 88)}},
        {"{F5 0}{F5 -1}{F5 x}", {}},
        {"a{ESC", {zeichen('a', 65)}},
        {"a(bc", {zeichen('a', 65)}},
    };
    for (const Case& c : cases) EXPECT_EQ(TastenfolgeLesen(QString::fromUtf8(c.tasten)), c.folge) << c.tasten;
}

TEST(Tastenfolge, KeyOfACharacterAddsItsOwnModifiers) {
    int umschalter = UmschalterStrg;
    // The second argument is read and written: capital A (65) adds Shift to the Ctrl already set,
    // while "7" and "b" below add nothing.
    EXPECT_EQ(TastencodeVonZeichencode(65, umschalter), 65);
    EXPECT_EQ(umschalter, UmschalterStrg | UmschalterShift);
    umschalter = 0;
    EXPECT_EQ(TastencodeVonZeichen("7", umschalter), 55);
    EXPECT_EQ(TastencodeVonZeichen("b", umschalter), 66);
    EXPECT_EQ(umschalter, 0);
}
