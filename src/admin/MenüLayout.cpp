/*
 * Passes toolbar options and navigator colours between shared variables and a value struct, and
 * lists and deletes saved layouts directly on disk. Saving is split over three steps, each
 * touching only its own variables. Toolbar layouts are one file each in the local folder, while
 * the table layouts share a single file in the global folder; removing one of those edits the
 * file, removing all deletes it. Paths are built by plain joining, so both folder variables must
 * end with a separator.
 */
#include "admin/MenüLayout.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "platform/grid/LayoutFile.h"
#include "platform/system/FileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zarfin {

namespace {

QStringList symbolleistenDateien() {
    return QDir(LokalerOrdner).entryList({QStringLiteral("Menu*.cb2")}, QDir::Files, QDir::Name);
}

QString layoutDatei() { return GlobalerOrdner + grid::kLayoutFileName; }

} // namespace

MenüLayoutWerte MenüLayoutLaden() {
    MenüLayoutWerte w;
    w.kleineSymbole = IconFensterToolbarKlein;
    w.befehleEntfernbar = IconFensterBefehleEntfernbar;
    w.leistenSchließbar = IconFensterLeisteSchliessbar;
    w.fixierenAktuell = IconFensterFixierenAktuell;
    w.fixierenKomplett = IconFensterFixierenKomplett;
    // A number outside 0 to 4 loads as -1, and saving then leaves the variable untouched, so
    // merely opening the page and pressing OK does not change it.
    w.textanzeige = IconFensterToolbarTextanzeige >= 0 && IconFensterToolbarTextanzeige <= 4 ? IconFensterToolbarTextanzeige : -1;
    w.farbeHintergrund = VideoleisteFarbeHintergrund;
    w.farbeText = VideoleisteFarbeText;
    return w;
}

void MenüLayoutSpeichern(const MenüLayoutWerte& w, Speicherschritt schritt) {
    switch (schritt) {
    case Speicherschritt::Textposition:
        // No choice keeps the stored position.
        if (w.textanzeige >= 0 && w.textanzeige <= 4) IconFensterToolbarTextanzeige = std::int16_t(w.textanzeige);
        break;
    case Speicherschritt::Symbolleisten:
        IconFensterToolbarKlein = w.kleineSymbole;
        IconFensterBefehleEntfernbar = w.befehleEntfernbar;
        IconFensterLeisteSchliessbar = w.leistenSchließbar;
        IconFensterFixierenAktuell = w.fixierenAktuell;
        IconFensterFixierenKomplett = w.fixierenKomplett;
        break;
    case Speicherschritt::Navigatorfarben:
        VideoleisteFarbeHintergrund = w.farbeHintergrund;
        VideoleisteFarbeText = w.farbeText;
        break;
    default: break;
    }
}

QStringList GespeicherteSymbolleisten() {
    QStringList namen;
    for (const QString& datei : symbolleistenDateien()) {
        // "Menu" has four characters, so "MenuRechnung.cb2" is listed as "Rechnung".
        // SymbolleisteLöschen puts both parts back and therefore needs the name just as listed.
        QString name = datei.mid(4);
        name.remove(QStringLiteral(".cb2"), Qt::CaseInsensitive);
        namen << name;
    }
    namen.sort(Qt::CaseInsensitive);
    return namen;
}

// Names in the local folder, which others may write: removed through its handle.
bool SymbolleisteLöschen(const QString& name) {
    const QString datei = LokalerOrdner + QStringLiteral("Menu") + name + QStringLiteral(".cb2");
    QString grund;
    return QFileInfo(datei).isFile() && system::removeName(datei, &grund) == 0;
}

bool AlleSymbolleistenLöschen() {
    bool alle = true;
    for (const QString& datei : symbolleistenDateien()) {
        QString grund;
        // The removal stands left of && so that it runs for each file even after one has failed;
        // the other way round, the first failure would keep the rest from being deleted. With no
        // files the result is true.
        alle = system::removeName(LokalerOrdner + datei, &grund) == 0 && alle;
    }
    return alle;
}

QStringList GespeicherteTabellenLayouts() { return grid::layoutNames(layoutDatei()); }

bool TabellenLayoutLöschen(const QString& name) { return grid::removeLayout(layoutDatei(), name); }

bool AlleTabellenLayoutsLöschen() {
    QString grund;
    return system::removeName(layoutDatei(), &grund) == 0;
}

int AuswahlNachLöschen(int position, int verbleibend) {
    if (verbleibend <= 0) return -1;
    // With three entries left, removing position 1 selects 1 again, the entry that moved up;
    // removing position 3, the former last, selects 2.
    return position < verbleibend ? position : verbleibend - 1;
}

} // namespace zarfin
