#include "shell/windows/Aufrufe.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/RechtPrüfen.h"
#include "core/windows/FensterPosition.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/Befehlstabelle.h"
#include "shell/Programmstart.h"
#include "shell/windows/MDIForm1.h"

#include <QGuiApplication>
#include <cmath>

namespace zarfin {

namespace {
const QString kLaden = QStringLiteral("Bitte warten! Programmteil wird geladen...");

void hilfe(const QString& text) {
    if (MDIForm1* h = MDIForm1::Instanz()) h->Hilfe(text);
}

struct Liste {
    int code;
    const char* text;
    const char* einmalig; // caption part of the one window, else null
};
const Liste kListen[] = {
    {0, "Kunden-Listen", nullptr},         {1, "Artikel-Listen", nullptr},
    {2, "Artikel-Sonderlisten", nullptr},  {3, "Texte auflisten", nullptr},
    {4, "Liste", nullptr},                 {5, "Provisionsabrechnung", nullptr},
    {6, "Rechnungsliste", nullptr},        {7, "Kunden-Serienbriefe", "Kunden-Serienbrief"},
    {8, "Kunden-Mahnungen", "Kunden-Mahnwesen"}, {9, "Artikel-Zugang", "Artikel-Zugang"},
    {10, "Artikel-Preiskorrekturen", "Artikel-Preiskorrektur"}, {11, "Rechnungsbuch / OP's", "Rechnungsbuch"},
    {12, "Kunden-Sonderlisten", nullptr}};

const char* const kImporte[] = {"aus DBase III", "aus DBase IV", "aus MS-Access",
                                "aus Textdatei", "aus Datanorm Version 3", "aus Datanorm Version 4.0/5.0"};
} // namespace

void NichtVerfügbar(const QString& menütext) {
    dialogs::message(NichtVerfügbarText(menütext), dialogs::Icon::Information, ProgrammTitel);
}

void ListenAufruf(int Code) {
    if (Code < 0 || Code > 12) return;
    const Liste& liste = kListen[Code];
    hilfe(kLaden);
    if (liste.einmalig && FensterNachVorne("StammTabellen", QString::fromUtf8(liste.einmalig))) {
        hilfe("");
        return;
    }
    hilfe("");
    NichtVerfügbar(QString::fromUtf8(liste.text));
}

void DatenImportAufruf(int Nr) {
    if (Nr < 1 || Nr > 6) return;
    if (!RechtPrüfen(7) || !AlleFensterSchließenPrüfen(-1)) return;
    NichtVerfügbar(QString::fromUtf8(kImporte[Nr - 1]));
}

void SchriftartDialog() {
    dialogs::FontChoice vorgabe;
    vorgabe.family = BildschirmSchrift.name;
    // The dialog takes whole points; a half goes to the even number.
    vorgabe.pointSize = std::nearbyint(BildschirmSchrift.punkte);
    const std::optional<dialogs::FontChoice> wahl = dialogs::current().font("Schriftart", vorgabe);
    if (!wahl) return;
    BildschirmSchrift.name = wahl->family;
    BildschirmSchrift.punkte = std::nearbyint(wahl->pointSize);
}

} // namespace zarfin
