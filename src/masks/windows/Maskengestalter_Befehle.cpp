// The designer menu and its commands on tab pages and on the mask file.
#include "masks/Maskengestaltung.h"
#include "masks/windows/BenutzerMaske.h"
#include "masks/windows/MaskenEigenschaften.h"
#include "masks/windows/MaskenElement.h"
#include "masks/windows/Maskenbereich.h"
#include "masks/windows/Maskengestalter.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/pages/windows/TabStrip.h"

#include <QApplication>

namespace zarfin {

// The choice comes back as the entry's place in the list counted from 1, and the two empty
// separators count as well. That is why the case numbers below leave out 3 and 9; an entry put in
// or taken out shifts the numbers of those after it.
void Maskengestalter::Designermenü(int seitenNr) {
    const MaskenZustand& m = bereich_.zustand().Maske;
    const pages::TabStrip* tab = bereich_.C1Tab1();
    // Positioning hides the strip itself, so a hidden strip means "no tab pages" only outside that
    // mode. Without the second test entry 8 would be disabled during positioning and the menu
    // could not switch the mode off again.
    const bool ohneTab = !tab->isVisibleTo(&bereich_) && !KarteiPositionierModus;
    const bool p = KarteiPositionierModus;
    const QStringList einträge{
        Menüeintrag(QStringLiteral("Elemente bearbeiten"), QStringLiteral("Generator"), p || m.MaskenElementAnzahl == 0),
        Menüeintrag(QStringLiteral("Neues Element hinzufügen"), QStringLiteral("Neu"), p),
        QString(),
        Menüeintrag(QStringLiteral("Allgemeine Eigenschaften bearbeiten"), QString(), p),
        Menüeintrag(QStringLiteral("Neue Karteiseite hinzufügen"), QString(), p),
        Menüeintrag(QStringLiteral("Karteiseite löschen"), QStringLiteral("Löschen"), p || ohneTab),
        Menüeintrag(QStringLiteral("Karteiseiten tauschen"), QString(), p || ohneTab || tab->tabCount() < 2),
        Menüeintrag(QStringLiteral("Kartei positionieren ") + (p ? QStringLiteral("aus") : QStringLiteral("ein")) +
                    QStringLiteral("schalten"),
                QString(), ohneTab),
        QString(),
        Menüeintrag(QStringLiteral("Maske speichern"), QStringLiteral("Dateispeichern"), p),
        Menüeintrag(QStringLiteral("Maske speichern unter"), QString(), p),
        Menüeintrag(QStringLiteral("Maske zurücksetzen"), QString(), p),
    };
    // A window that lent no popup service counts as nothing chosen.
    const int wahl = Popup ? Popup(einträge, true) : 0;
    // A disabled entry cannot be chosen; the service refuses it already.
    if (wahl < 1 || wahl > einträge.size() || einträge[wahl - 1].endsWith(u'1')) return;
    switch (wahl) {
    case 1: ElementeBearbeiten(); break;
    case 2: NeuesElementHinzufügen(seitenNr); break;
    case 4: EigenschaftenBearbeiten(); break;
    case 5: NeueKarteiseite(); break;
    case 6: KarteiseiteLöschen(); break;
    case 7: KarteiseitenTauschen(); break;
    case 8: KarteiPositionieren(); break;
    case 10: MaskeSpeichern(); break;
    case 11: MaskeSpeichernUnter(); break;
    case 12: MaskeNeuLaden(); break;
    default: break;
    }
}

// The places are taken from the frames before the lines are made, so the dialog starts from what
// the user has moved. A mask without elements gives no lines and opens no dialog.
void Maskengestalter::ElementeBearbeiten() {
    ElementPositionenÜbernehmen();
    const MaskenFensterZustand& z = bereich_.zustand();
    const QString zeilen = ElementZeilen(z.Maske);
    if (zeilen.isEmpty()) return;
    QString ergebnis;
    {
        // The inner block ends the dialog's life before the controls are rebuilt; only its result
        // text is carried out.
        MaskenElement dialog(fenster_);
        dialog.daten(z.Tabellendefinition, false, 0, bereich_.C1Tab1()->caption(), z.Maske.StammArt, zeilen);
        dialog.exec();
        ergebnis = dialog.Eigenschaft();
    }
    // An empty result leaves the elements unchanged and makes no rebuild.
    if (ergebnis.isEmpty()) return;
    // The change is handed over as a function that holds ergebnis by reference, so it must have
    // run before this method returns and must not be stored for later.
    neuAufbauen([&] { ElementeAusZeilen(bereich_.zustand().Maske, ergebnis); });
}

void Maskengestalter::NeuesElementHinzufügen(int seitenNr) {
    ElementPositionenÜbernehmen();
    const MaskenFensterZustand& z = bereich_.zustand();
    QString ergebnis;
    {
        MaskenElement dialog(fenster_);
        // Here the dialog gets true, the clicked page and no lines, where ElementeBearbeiten
        // passes false, 0 and the lines of the mask.
        dialog.daten(z.Tabellendefinition, true, seitenNr, bereich_.C1Tab1()->caption(), z.Maske.StammArt,
                     QString());
        dialog.DatenNeu(FelderDerKlasse(z.Maske, ElementKlasse::Eingabe),
                        FelderDerKlasse(z.Maske, ElementKlasse::Sonstiges));
        dialog.exec();
        ergebnis = dialog.Eigenschaft();
    }
    if (ergebnis.isEmpty()) return;
    neuAufbauen([&] { ElementAnhängen(bereich_.zustand().Maske, ergebnis); });
}

void Maskengestalter::EigenschaftenBearbeiten() {
    ElementPositionenÜbernehmen();
    MaskenFensterZustand& z = bereich_.zustand();
    const pages::TabStrip* tab = bereich_.C1Tab1();
    MaskenEigenschaften dialog(fenster_);
    // With the strip hidden the dialog gets an empty caption, as there are no page titles to edit.
    dialog.daten(z.Maske.MaskenKopf, z.Maske.StammArt, tab->isVisibleTo(&bereich_) ? tab->caption() : QString());
    dialog.Datenfelder(z.Tabellendefinition);
    dialog.exec();
    if (dialog.Abbruch()) return;
    // Unlike in the element commands, the dialog has to outlive the rebuild call, because the
    // change reads its values straight from it.
    neuAufbauen([&] {
        MaskenZustand& m = z.Maske;
        MaskenKopfSatz& k = m.MaskenKopf;
        // Index 0 is an entry without a title, the titled pages start at 1. With SeitenAnzahl 3
        // the loop fills entries 0 to 3 and collects three titles; with SeitenAnzahl 0 it fills
        // entry 0 alone.
        const qsizetype seiten = m.SeitenAnzahl + 1;
        // The lists may be shorter than the page count and are written by index below, so they are
        // lengthened first. Longer ones are not cut.
        for (auto* liste : {&k.SeitenPosition, &k.SeitenAusrichtung, &k.SeitenEffekt})
            if (liste->size() < seiten) liste->resize(seiten);
        if (k.SeitenFarbe.size() < seiten) k.SeitenFarbe.resize(seiten);
        QStringList titel;
        for (int p = 0; p < seiten; ++p) {
            k.SeitenPosition[p] = dialog.GetPosition(p);
            k.SeitenAusrichtung[p] = dialog.GetAusrichtung(p);
            k.SeitenEffekt[p] = dialog.GetEffekt(p);
            k.SeitenFarbe[p] = dialog.GetFarbeHintergrund(p);
            if (p > 0) titel.append(dialog.GetSeitenTitel(p));
        }
        // Without tab pages the stored title text stays as it is instead of being overwritten with
        // an empty one.
        if (m.SeitenAnzahl > 0) k.SeitenTitel = titel.join(u'|');
        k.Mehrzeilig = dialog.GetMehrzeilig();
        k.SeitenProZeile = qint16(dialog.GetSeitenProZeile());
        k.FarbeEingabe = dialog.GetFarbeEingabe();
        k.FührendeNullen = qint16(dialog.GetFührendeNullen());
        k.ZwischenablageFormat = dialog.GetZwischenablageFormat();
    });
}

void Maskengestalter::NeueKarteiseite() {
    const std::optional<QString> titel =
        dialogs::input(QStringLiteral("Bitte geben Sie den Seitentitel für die\rneue Karteiseite ein:\r\r"
                                      "(Beschleunigungstasten werden durch ein vorangestelltes\r"
                                      "&-Zeichen gekennzeichnet, z.B. &1.Seite)"),
                       QStringLiteral("Neue Karteiseite erzeugen"));
    if (!titel || titel->isEmpty()) return;
    // The check returns the offending sign itself for the message, and an empty text when the
    // title may be used.
    if (const QString zeichen = UnzulässigesMaskenzeichen(*titel); !zeichen.isEmpty()) {
        dialogs::message(QStringLiteral("Der Seitentitel darf kein ") + zeichen + QStringLiteral(" enthalten."),
                         dialogs::Icon::Warning);
        return;
    }
    // The new page needs its panel from the builder: the frames' places are
    // taken first, so the rebuild keeps every element where the user left it.
    ElementPositionenÜbernehmen();
    neuAufbauen([&] { zarfin::KarteiseiteHinzufügen(bereich_.zustand().Maske, *titel); });
}

// The frames' places are taken before the page is chosen, so they stay taken over even when the
// user then cancels. Pages count from 1, and a result below 1 means none was chosen.
void Maskengestalter::KarteiseiteLöschen() {
    ElementPositionenÜbernehmen();
    const int k = KarteiseiteAuswählen(QStringLiteral("Auswahl der zu löschenden Karteiseite"));
    if (k < 1) return;
    if (dialogs::current().messageBox(QStringLiteral("Das Löschen der Karteiseite löscht auch alle Elemente,\r"
                                                     "die auf dieser Seite plaziert sind!\r\rSoll die Seite ") +
                                          QString::number(k) + QStringLiteral(" jetzt gelöscht werden?"),
                                      dialogs::programTitle() + u' ' + fenster_->windowTitle(),
                                      dialogs::Buttons::YesNo, dialogs::Icon::Question,
                                      dialogs::Answer::No) != dialogs::Answer::Yes)
        return;
    // The namespace qualifier is needed: inside the class the plain name finds this method and not
    // the function that changes the mask.
    neuAufbauen([&] { zarfin::KarteiseiteLöschen(bereich_.zustand().Maske, k); });
}

void Maskengestalter::KarteiseitenTauschen() {
    if (bereich_.zustand().Maske.SeitenAnzahl < 2) return;
    ElementPositionenÜbernehmen();
    const int k = KarteiseiteAuswählen(QStringLiteral("Seitentausch mit der aktuellen Karteiseite"));
    if (k < 1) return;
    // The strip counts its tabs from 0 while the choice counts from 1, so the first tab, 0,
    // becomes page 1 before the two are compared.
    const int c = bereich_.C1Tab1()->currentTab() + 1;
    if (k == c) {
        dialogs::message(QStringLiteral("Bitte wählen Sie eine andere Seite als die gerade\r"
                                        "eingestellte Karteiseite zum tauschen aus!"),
                         dialogs::Icon::None, dialogs::programTitle());
        return;
    }
    neuAufbauen([&] { zarfin::KarteiseitenTauschen(bereich_.zustand().Maske, c, k); });
}

// One command switches the mode both ways. The first call hides the strip and puts a frame in its
// place; the second moves the strip to where the frame was left and removes the frame.
void Maskengestalter::KarteiPositionieren() {
    pages::TabStrip* tab = bereich_.C1Tab1();
    if (!KarteiPositionierModus) {
        // A frame keeps its rectangle in twips, whereas the strip's geometry is in pixels.
        const QRect lage(tab->x() * int(TwipsProPixel), tab->y() * int(TwipsProPixel),
                         tab->width() * int(TwipsProPixel), tab->height() * int(TwipsProPixel));
        rahmenLaden(&bereich_, lage, QStringLiteral("Karteiseiten, Maske gestalten"));
        tab->hide();
    } else {
        // The strip's frame is the last in the list. The pointer is guarded and reads null once
        // the frame is gone, in which case the stored place stays unchanged.
        const Positionsrahmen* r = rahmen_.last();
        if (r) {
            bereich_.place(tab, r->geometry());
            tab->show();
            MaskenKopfSatz& k = bereich_.zustand().Maske.MaskenKopf;
            const QSize seite = bereich_.size();
            // The mask stores the strip's place as percentages of the input area: x 200 in an area
            // 800 wide gives 25. An area without extent gives 0 instead of a division by zero. The
            // values are read from the strip, so it has to be placed first.
            const auto prozent = [](int wert, int ganz) { return ganz > 0 ? float(wert * 100.0 / ganz) : 0.f; };
            k.TabLeft = prozent(tab->x(), seite.width());
            k.TabTop = prozent(tab->y(), seite.height());
            k.TabWidth = prozent(tab->width(), seite.width());
            k.TabHeight = prozent(tab->height(), seite.height());
        }
        // The entry must leave the list together with the frame, as Rahmenanzahl works from the
        // list's size and would go on counting it.
        delete rahmen_.takeLast().data();
    }
    KarteiPositionierModus = !KarteiPositionierModus;
}

// Saving also leaves the designer, since it goes through GestaltenBeenden. The result is held in a
// variable so that the wait cursor, which Qt keeps on a stack, is taken off before returning.
bool Maskengestalter::MaskeSpeichern() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool gespeichert = GestaltenBeenden();
    QApplication::restoreOverrideCursor();
    return gespeichert;
}

bool Maskengestalter::MaskeSpeichernUnter() {
    BenutzerMaske dialog(fenster_);
    MaskenZustand& m = bereich_.zustand().Maske;
    dialog.daten(BenutzerMaske::SpeichernUnter, m.StammName, m.Benutzermaskendatei);
    dialog.exec();
    if (dialog.Abbruch()) return false;
    const QString bisher = m.Benutzermaskendatei;
    // MaskeSpeichern takes no file name, so the new one has to stand in the mask before the call.
    m.Benutzermaskendatei = dialog.GetDateiname();
    if (MaskeSpeichern()) return true;
    // A failed write keeps the designer on and the name the mask came from.
    m.Benutzermaskendatei = bisher;
    return false;
}

} // namespace zarfin
