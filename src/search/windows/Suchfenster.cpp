/*
 * Installs three handlers through which other code opens the search dialog, the selection list,
 * and search and replace without knowing their classes. Each handler builds its window on the
 * stack with the active window as parent, fills it from the request and runs it modally. Results
 * are copied out before the window is destroyed; search and replace returns none.
 */
#include "search/windows/Suchfenster.h"

#include "core/windows/Suchdialoge.h"
#include "search/windows/SuchenErsetzen.h"
#include "search/windows/SuchlisteF5.h"
#include "search/windows/datsuche.h"

#include <QApplication>

namespace zarfin {

void SuchfensterEinrichten() {
    SuchDialogSetzen([](const SuchDialogAnfrage& anfrage) {
        datsuche dialog(QApplication::activeWindow());
        // SuchRecset may be null; the dialog then gets a default-constructed recordset in its
        // place.
        dialog.SuchInit(anfrage.SuchVolltext, anfrage.SuchArt, anfrage.Suchunterart, anfrage.Suchwert, anfrage.SuchFldTitel,
                        anfrage.schrift, anfrage.SuchRecset ? *anfrage.SuchRecset : jet::Recordset());
        dialog.SuchenErsetzenAnzeigen(anfrage.SuchenErsetzenAnzeigen);
        dialog.exec();
        SuchDialogAntwort antwort;
        antwort.SuchArt = dialog.SuchArt();
        // On -2 the remaining fields of the answer keep their defaults, so the caller has to look
        // at SuchArt first.
        if (antwort.SuchArt == -2) return antwort;
        antwort.Suchunterart = dialog.Suchunterart();
        antwort.Suchwert = dialog.Suchwert();
        antwort.suchsql = dialog.suchsql();
        antwort.SuchVolltextForm = dialog.SuchVolltextForm();
        antwort.SuchenErsetzenAusgewählt = dialog.SuchenErsetzenAusgewählt();
        return antwort;
    });
    SuchlisteSetzen([](const SuchlisteAnfrage& anfrage) {
        SuchlisteF5 liste(QApplication::activeWindow());
        liste.SuchArt(anfrage.RecSet, anfrage.Suchfeld, anfrage.SQLText, anfrage.ft, anfrage.VorgabeSuchRec, anfrage.AufrufSuchVorgabe,
                      anfrage.F3SuchText, anfrage.Videofeld, anfrage.StammArt);
        if (!anfrage.SonderTitel.isEmpty()) liste.SonderTitel(anfrage.SonderTitel);
        liste.exec();
        return liste.SuchBookmark();
    });
    SuchenErsetzenSetzen([](const QFont& schrift, const QString& verbundFeldname, const QString& stammtabelle, const jet::Recordset& satz) {
        SuchenErsetzen fenster(QApplication::activeWindow());
        fenster.SuchInit(schrift, verbundFeldname, stammtabelle, satz);
        fenster.exec();
    });
}

} // namespace zarfin
