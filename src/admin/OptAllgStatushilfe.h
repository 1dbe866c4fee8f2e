// What the status help of the main window shows while a control of the general
// settings dialog has the focus, by the control's kind (its objectName). The
// dialog keeps each control's own tool tip apart from its note.
#pragma once

#include <QString>

namespace zarfin {

struct Steuerelementangaben {
    QString name;         // objectName: "Check1_22", "MskZahl_8", "VSIndexTab1"
    QString beschriftung; // caption of a check box or button
    QString tooltip;      // the control's own tool tip, never its note
    QString tag;          // the "Tag" of a list
    QString tabellentitel; // the caption of a grid
};

// The text for MDIForm1::Hilfe; empty shows "Bereit".
QString OptAllgStatushilfe(const Steuerelementangaben& steuerelement);

// The tool tips of the text fields MskText(index) and number fields MskZahl(index);
// empty for a field without one.
QString MskTextTooltip(int index);
QString MskZahlTooltip(int index);

} // namespace zarfin
