// Where windows open: each window restores its placement from its section of
// ZARFIN.INI when it loads and saves it when it unloads (twips, converted with
// the screen's logical DPI). Also the helpers that move between loaded windows.
#pragma once

#include "platform/system/SharedState.h"

#include <QList>
#include <QString>
#include <cstdint>

class QWidget;

namespace zarfin {

// The main window; the shell sets it when it has built it. Work windows are
// centred over it and modal dialogs take their default share of its size.
struct FensterZustand {
    QWidget* Hauptfenster = nullptr;
};
inline FensterZustand fensterZustand;

inline QWidget*& Hauptfenster = fensterZustand.Hauptfenster;

// No main window and no loaded windows.
void FensterZustandZurücksetzen();
inline const bool fensterZustandAngemeldet = system::registerStateReset(FensterZustandZurücksetzen);

// Restores (Speichern false) or saves (true) the placement of `fenster`, in the
// section named after its objectName, or its caption when NachTitel. Modal > 0:
// a modal dialog whose default size is that percentage of the main window.
// Restoring also records the window as loaded (see GeladeneFenster).
void FensterPosition(QWidget* fenster, bool Speichern, bool NachTitel = false, std::int16_t Modal = 0);

// The loaded windows in load order; position 0 is the main window. A window
// counts as loaded from its first FensterPosition until it is destroyed.
QList<QWidget*> GeladeneFenster();
void FensterGeladen(QWidget* fenster);
// The main window takes position 0, whatever was loaded before it.
void HauptfensterGeladen(QWidget* fenster);

// F11 and "Nächstes Fenster": the focus goes to the window loaded after
// `fenster`, after the last one to the first work window; never the main window.
void NächstesFensterAktivieren(QWidget* fenster);

// Brings the first loaded window named `name` (and whose caption contains
// `titelteil`, ignoring case, when given) to the front. False when there is none.
bool FensterNachVorne(const QString& name, const QString& titelteil = QString());

// The screen position in twips where the shared popup menu opens for `feld` on
// `fenster`: below the control's left edge, or with Versetzt from its top-left
// corner moved towards the middle of the window.
void PopupPositionErmitteln(QWidget* fenster, const QWidget* feld, int& X, int& Y, bool Versetzt);

// Lets the user resize the window with its frame, or fixes it at its size
// (the mask design mode of the master-data windows).
void FensterRahmenVeränderbar(QWidget* fenster, bool Veränderbar);

} // namespace zarfin
