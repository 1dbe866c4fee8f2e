/*
 * Holds the built-in text block mask as constant data: five elements, which sit together on page
 * 0. Positions are kept as text with a decimal comma, so they go into the mask text digit for
 * digit.
 */
#include "masks/StandardmaskenTabelle.h"

namespace zarfin::standardmasken {

const Definition& textbausteine() {
    // Built on the first call and shared afterwards, so the reference stays valid; the 16 ends
    // plain element lines after schalter1.
    static const Definition d{
        "",
        "2,247191",
        "39,29712",
        "95,98716",
        "51,75719",
        false,
        0,
        "{Text}",
        {"0;0;0;0"},
        16,
        {
            {0, "Eingabe", "Nummer", "&Nummer", "Nr des Textbausteins", "4,815409", "5,111821", "19,90369",
             "4,153355"},
            {0, "Eingabe", "Suchname", "&Suchname", "Suchname", "27,44783", "5,111821", "67,0947",
             "4,153355"},
            {0, "Eingabe", "Text", "&Text", "Text", "4,815409", "13,41853", "90,20866", "48,88179"},
            {0, "Sonstiges", "Videoleiste", "", "", "1,76565", "91,53355", "96,62921", "7,028754"},
            {0, "Sonstiges", "TextbausteinArt", "Textart", "Art des Textbausteins", "4,815409", "68,37061",
             "91,8138", "14,85623"},
        }};
    return d;
}

} // namespace zarfin::standardmasken
