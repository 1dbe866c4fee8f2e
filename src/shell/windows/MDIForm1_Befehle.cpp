// The main window's command dispatcher: the command table's check, then its target.
#include "core/ArbeitsplatzOptionen.h"
#include "core/RechtPrüfen.h"
#include "core/windows/AnmeldungZeigen.h"
#include "core/windows/FensterPosition.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/Befehlstabelle.h"
#include "shell/DatenbankDialog.h"
#include "shell/Datensicherung.h"
#include "shell/EinstellungenKopieren.h"
#include "shell/Programmstart.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/DateiSuche.h"
#include "shell/windows/MDIForm1.h"
#include "shell/windows/Sicherheitskonzept.h"
#include "shell/windows/WebUpdateStarten.h"
#include "shell/windows/about.h"
#include "ui/windows/TexteSymbolleiste.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zarfin {

namespace {
const QString kLaden = QStringLiteral("Bitte warten! Programmteil wird geladen...");
} // namespace

void MDIForm1::ActiveBar21_ToolClick(const bars::Tool& Tool) {
    const Befehl* befehl = BefehlSuchen(Tool.name);
    if (!befehl || !BefehlPrüfen(*befehl, RechtPrüfen, AlleFensterSchließenPrüfen)) return;
    BefehlAusführen(*befehl, Tool);
}

void MDIForm1::BefehlAusführen(const Befehl& befehl, const bars::Tool& Tool) {
    switch (befehl.ziel) {
    case Ziel::NächstesFenster:
        if (QMdiSubWindow* aktiv = mdiArea_->activeSubWindow()) NächstesFensterAktivieren(aktiv->widget());
        return;
    case Ziel::Schriftart: SchriftartDialog(); return;
    case Ziel::DatenbankDialog:
        DatenbankDialog(befehl.argument, {AlleFensterSchließenPrüfen,
                                          [](bool an) {
                                              if (an) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                                              else QGuiApplication::restoreOverrideCursor();
                                          },
                                          QCoreApplication::applicationDirPath()});
        return;
    case Ziel::Reparieren: DatenbankReparaturBefehl(); return;
    case Ziel::Datensicherung:
    case Ziel::Datenrücksicherung: DatensicherungBefehl(befehl.ziel == Ziel::Datensicherung, SicherungsUmgebung()); return;
    case Ziel::DatenImport: DatenImportAufruf(befehl.argument); return;
    case Ziel::Ende: close(); return;
    case Ziel::Stammdaten: StammdatenLaden(befehl.argument, befehl.suche); return;
    case Ziel::Liste: ListenAufruf(befehl.argument); return;
    case Ziel::AllgemeineEinstellungen:
        if (!PasswortAbfragen(2, this)) return;
        break;
    case Ziel::Vorgangsmaske:
    case Ziel::Umsatzstatistik:
    case Ziel::KundenHistorie:
    case Ziel::ArtikelHistorie:
    case Ziel::Umsatzvergleich:
        Hilfe(kLaden);
        if (befehl.ziel == Ziel::Vorgangsmaske && FensterNachVorne("Vorgangsmaske")) return;
        Hilfe("");
        break;
    case Ziel::Überlappend: mdiArea_->cascadeSubWindows(); return;
    case Ziel::Untereinander: Anordnen(Qt::Vertical); return;
    case Ziel::Nebeneinander: Anordnen(Qt::Horizontal); return;
    case Ziel::SymboleAnordnen: SymboleAnordnen(); return;
    case Ziel::AlleSchließen: AlleSchließen(); return;
    case Ziel::MenüAnpassen: emit ActiveBar21.customizeRequested(); return;
    case Ziel::MenüPersonalisiert: MenüPersonalisieren(Tool.name); return;
    case Ziel::Benutzeranmeldung: Benutzeranmeldung(); return;
    case Ziel::Symbolgröße: Symbolgröße(befehl.argument == 1, Tool.name); return;
    case Ziel::Textanzeige: Textanzeige(befehl.argument, Tool.name); return;
    case Ziel::TexteÄndern: TexteÄndern(); return;
    case Ziel::Grundeinstellung:
        GrundeinstellungVornehmen([this] { return PasswortAbfragen(2, this); }, AlleFensterSchließenPrüfen);
        return;
    case Ziel::EinstellungenKopieren: EinstellungenAusDatenbankKopieren(AlleFensterSchließenPrüfen); return;
    case Ziel::DateiSuche: {
        DateiSuche fenster(this);
        fenster.exec();
        return;
    }
    case Ziel::Sicherheitskonzept: {
        Sicherheitskonzept fenster(this);
        fenster.exec();
        return;
    }
    case Ziel::WebUpdate: WebUpdateStarten(); return;
    case Ziel::Info: {
        about fenster(this);
        fenster.Weiter->setVisible(true);
        fenster.exec();
        return;
    }
    default: break;
    }
    NichtVerfügbar(befehl.text);
}

void MDIForm1::StammdatenLaden(int index, const QString& mSuche) {
    Hilfe(kLaden);
    if (FensterNachVorne("MaskeAllgemein", mSuche)) return;
    Hilfe("");
    NichtVerfügbar(index == 1 ? "Artikel bearbeiten" : index == 2 ? "Kunden bearbeiten" : "Textbausteine bearbeiten");
}

void MDIForm1::Anordnen(Qt::Orientation richtung) {
    QList<QMdiSubWindow*> fenster;
    for (QMdiSubWindow* f : mdiArea_->subWindowList(QMdiArea::StackingOrder))
        if (f->isVisible() && !f->isMinimized()) fenster.prepend(f);
    if (fenster.isEmpty()) return;
    const QRect fläche = mdiArea_->viewport()->rect();
    const int n = int(fenster.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* f = fenster[i];
        f->showNormal();
        if (richtung == Qt::Vertical)
            f->setGeometry(0, fläche.height() * i / n, fläche.width(), fläche.height() / n);
        else
            f->setGeometry(fläche.width() * i / n, 0, fläche.width() / n, fläche.height());
    }
}

void MDIForm1::SymboleAnordnen() {
    int x = 0;
    const int unten = mdiArea_->viewport()->height();
    for (QMdiSubWindow* f : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (!f->isMinimized()) continue;
        f->move(x, unten - f->height());
        x += f->width();
    }
}

void MDIForm1::AlleSchließen() {
    auto fenster = [this] { return mdiArea_->subWindowList(QMdiArea::CreationOrder); };
    while (!fenster().isEmpty()) {
        const qsizetype vorher = fenster().size();
        QMdiSubWindow* erstes = fenster().front();
        erstes->setAttribute(Qt::WA_DeleteOnClose);
        erstes->close();
        // A window that refuses to close ends the loop.
        if (fenster().size() == vorher) return;
    }
    QCoreApplication::processEvents();
}

void MDIForm1::MenüPersonalisieren(const QString& werkzeug) {
    ActiveBar21.personalizedMenus = !ActiveBar21.personalizedMenus;
    for (bars::Band* band : ActiveBar21.bands())
        if (bars::Tool* t = band->tool(werkzeug)) {
            t->checked = ActiveBar21.personalizedMenus;
            ActiveBar21.refreshBand(band->name);
        }
    ActiveBar21.recalcLayout();
}

void MDIForm1::Symbolgröße(bool klein, const QString& werkzeug) {
    if (bars::Band* band = ActiveBar21.band("mpAnpassenGröße")) {
        for (bars::Tool& t : band->tools) t.checked = t.name == werkzeug;
        ActiveBar21.refreshBand(band->name);
    }
    IconHauptToolbarKlein = klein;
    ToolbarGrundeinstellung(true);
}

void MDIForm1::Textanzeige(int position, const QString& werkzeug) {
    if (bars::Band* band = ActiveBar21.band("mpAnpassenText")) {
        for (bars::Tool& t : band->tools) t.checked = t.name == werkzeug;
        ActiveBar21.refreshBand(band->name);
    }
    IconHauptToolbarTextanzeige = std::int16_t(position);
    for (bars::Band* band : ActiveBar21.bands()) {
        if (band->kind != bars::BandKind::Toolbar) continue;
        for (bars::Tool& t : band->tools) {
            t.captionPosition = position;
            t.style = position == 0 ? bars::StyleIcon : bars::StyleIconAndCaption;
        }
        ActiveBar21.refreshBand(band->name);
    }
    ActiveBar21.recalcLayout();
}

void MDIForm1::TexteÄndern() {
    QStringList namen, texte;
    for (bars::Band* band : ActiveBar21.bands())
        if (band->kind == bars::BandKind::Toolbar) {
            namen << band->name;
            texte << "Name der Funktionsleiste: " + band->caption;
        }
    // Without any toolbar there is nothing to edit.
    if (namen.isEmpty()) return;
    int n = 1;
    if (namen.size() > 1) {
        n = PopupAuswahl(texte, false, nullptr, "Welche Symbolleiste ändern", 0, 0, -1);
        if (n < 1) return;
    }
    TexteSymbolleiste::Zeigen(ActiveBar21, namen[n - 1]);
    ActiveBar21.recalcLayout();
}

void MDIForm1::Benutzeranmeldung() {
    if (!BenutzerverwaltungAktiv) {
        dialogs::message("Die Benutzeranmeldung ist momentan ausgeschaltet.\r\r"
                         "Mit 'Datei / Allgemeine Einstellungen' kann über die Option\r"
                         "'Benutzerverwaltung verwenden' diese eingeschaltet werden.",
                         dialogs::Icon::None, ProgrammTitel);
        return;
    }
    if (!AlleFensterSchließenPrüfen(-1)) return;
    QGuiApplication::restoreOverrideCursor();
    BenutzerAnmeldungZeigen(this);
}

} // namespace zarfin
