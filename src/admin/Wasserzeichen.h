// The watermark assignments of the general settings dialog: at most nine per
// report file, each a company-setting row "WasserzeichenGrafik:<report>:Kopie<n>"
// with its remark and picture, numbered 1 to n without gaps; and the two
// switches of the single-print mode. Rows change at once; the switches at OK.
#pragma once

#include "admin/OptAllgSchritte.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zarfin {

inline constexpr int WasserzeichenHöchstens = 9;

struct WasserzeichenZeile {
    QString einstellung; // the row's key
    QString bemerkung;
    QByteArray grafik;
};

// The two columns computed from a key: the report file, with " (fehlt)" when it
// is missing from the report folder, and the copy number ("0" without a digit).
QString WasserzeichenReportdatei(const QString& einstellung);
QString WasserzeichenKopie(const QString& einstellung);
// The report's name as "Zuweisungen löschen" takes it from the shown text.
QString WasserzeichenReportOhneFehlt(const QString& angezeigt);

// All assignment rows in key order (by report, then copy). Empty when they could
// not be read (logged).
QList<WasserzeichenZeile> WasserzeichenLesen();

// Adds the next copy of the report (a bare file name) and gives its key; empty
// when the report has nine already (the user is told) or the row could not be
// written.
QString WasserzeichenZuweisungAnlegen(const QString& reportdatei);
// Writes a row's remark or picture; false when it failed (logged).
bool WasserzeichenBemerkungSpeichern(const QString& einstellung, const QString& bemerkung);
bool WasserzeichenGrafikSpeichern(const QString& einstellung, const QByteArray& grafik);
// Asks, then deletes every copy of the report; false when not asked for.
bool WasserzeichenZuweisungenLöschenFragen(const QString& reportdatei);

struct WasserzeichenSchalter {
    bool kopienAnhandZuweisungen = false;
    bool einzeldruckVorgabe = false;
};
WasserzeichenSchalter WasserzeichenSchalterLaden();
void WasserzeichenSchalterSpeichern(const WasserzeichenSchalter& werte, Speicherschritt schritt);

} // namespace zarfin
