// The set-up every input window gives its inputs when it loads: formats and
// separators, F8 to clear, the arrow-key option, Enter moving on like Tab and
// the status help when an input is entered.
#pragma once

#include "platform/system/SharedState.h"

#include <QString>
#include <functional>

class QWidget;

namespace zarfin {
namespace jet {
class Recordset;
}
namespace input {
class InputLine;
class TDBDate;
class TDBNumber;
class TDBText;
}

// Where the status help goes; the main window connects its status band here.
struct EingabefelderZustand {
    std::function<void(const QString&)> StatushilfeZiel;
};
inline EingabefelderZustand eingabefelderZustand;

inline std::function<void(const QString&)>& StatushilfeZiel = eingabefelderZustand.StatushilfeZiel;

inline void EingabefelderZustandZurücksetzen() { eingabefelderZustand = {}; }
inline const bool eingabefelderZustandAngemeldet = system::registerStateReset(EingabefelderZustandZurücksetzen);

void DatumsfeldEinrichten(input::TDBDate* feld);
// Feldgröße: the size of the field the input is bound to; 0 or less leaves the
// maximum length as it is.
void TextfeldEinrichten(input::TDBText* feld, int Feldgröße);
// The same with the size of the field of `satz` that the input's "DataField" names.
void TextfeldEinrichten(const jet::Recordset& satz, input::TDBText* feld);
// FormatNr indexes ZahlenFormate (outside 0..6 leaves the edit format);
// a non-empty Anzeigeformat becomes the display format.
void ZahlfeldEinrichten(input::TDBNumber* feld, int FormatNr, const QString& Anzeigeformat = QString());

// The status help for an entered control: Hilfetext, else its tool tip, else
// "Eingabefeld " and its "Tag" property, else "Eingabefeld " and its
// "DataField" property. A single-line text box gets its whole text selected.
void EingabefeldFokus(QWidget* feld, const QString& Hilfetext);

// Names a control for the accessibility tree (object and accessible name) and
// gives it its tool tip when there is one.
void Benennen(QWidget* feld, const QString& name, const QString& tipp = {});

// Names a control for code and layouts (object name only) and gives it its tool
// tip. Assistive tools read what the screen shows, never the object name: a
// button reads its text; any other control its tool tip until its window names
// it by its label.
void Bezeichnen(QWidget* feld, const QString& objektname, const QString& tipp = {});
template <class T>
T* Bezeichnet(T* feld, const QString& objektname, const QString& tipp = {}) {
    Bezeichnen(feld, objektname, tipp);
    return feld;
}

// Moves the focus on as the Tab key does; always 0, so that a key handler that
// replaces Enter by the result swallows the Enter.
int TabulatorWeiter();

// Gives every control of the window the shared screen font, BildschirmSchrift
// (the application's font while none is set).
void SchriftAnwenden(QWidget* fenster);

// Disables (Sperren) or enables every control of the window bound to a field
// (a non-empty "DataField" property).
void DatenfelderSperren(QWidget* fenster, bool Sperren);

// The one-line input with the focus inside `fenster` holds text the user typed
// that has not been taken over yet.
bool EingabeOffen(const QWidget* fenster);
// Takes over the numbers and dates typed into the inputs of `fenster` and not yet
// taken over, before an action reads them (OK, a save, a run, a save by key that
// leaves the input open); false when an input refused its text, now or as the
// click that runs the action took the focus from it: the user has been told once,
// the input's page is in view and it has the focus. Nothing may go on then.
bool EingabeÜbernehmen(const QWidget* fenster);
// Brings the tab or stacked pages that hold `feld` into view.
void SeiteZeigen(QWidget* feld);
// A Windows OLE colour (system colours 0x800000nn included) as 0xBBGGRR;
// 0 when it cannot be translated.
long SystemfarbeUmrechnen(long farbe);

} // namespace zarfin
