// The notes of the general settings dialog: 83 slots, each naming the control
// its note explains, the note's title and its text (lines joined by a carriage
// return, an empty line between paragraphs). Nine slots carry no note.
#pragma once

#include <QList>
#include <QString>
#include <array>

namespace zarfin {

inline constexpr int HinweisSlotAnzahl = 83;
inline constexpr std::array<int, 9> LeereHinweisSlots{13, 14, 63, 65, 66, 71, 72, 74, 75};

struct Hinweis {
    int slot = -1;
    QString steuerelement; // as the dialog names it: "Check1(1)", "Combo1", "Speicherort(2)"
    QString titel;
    QString text;
};

// The note of a slot; an empty control and text for an empty slot or one out of range.
Hinweis HinweisFürSlot(int slot);
// Every note, in slot order, empty slots left out.
QList<Hinweis> Hinweise();

// The objectName of a control the notes name: "Check1(1)" becomes "Check1_1".
QString Objektname(const QString& steuerelement);

// The tags of the four storage-folder panels Speicherort(0) to Speicherort(3).
extern const std::array<QString, 4> SpeicherortTags;
// The note of a storage-folder panel from its tag (which begins with a backslash
// and the digit 2); the report files' panel adds its own last paragraph.
QString SpeicherortHinweistext(const QString& tag, bool reportdateien);

} // namespace zarfin
