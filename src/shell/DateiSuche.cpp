/*
 * Finds company databases below a folder and switches the program to one of them. DateimaskeBilden
 * makes the mask, TrefferlisteLeeren prepares the columns, and DateienSuchen then walks the
 * folders and appends the hits. Each file passes the cheap name test before FirmendatenbankPrüfen
 * opens it and looks for the tables. The hit list is passed from call to call and holds the only
 * result besides the count. Sorting keeps its state in a TrefferSortierung owned by the caller,
 * and DatenbankWechseln works through the program-wide DatenbankPfad.
 */
#include "shell/DateiSuche.h"

#include "core/DateiHilfen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "database/Fortschritt.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <exception>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace zarfin {

namespace {

// One place of a mask; every kind but `Stern` stands for exactly one character.
struct Maskenteil {
    enum Art { Stern, Eins, Ziffer, Liste, Zeichen } art;
    QChar zeichen;                        // Zeichen: case-folded
    QList<std::pair<QChar, QChar>> liste; // Liste: case-folded ranges, single characters as (c, c)
    bool nicht = false;
};

// Splits the mask once into places, so that matching need not read brackets again. Literal
// characters and list contents are case-folded here, and passt folds the name's character to
// match.
std::vector<Maskenteil> maskeZerlegen(const QString& maske) {
    std::vector<Maskenteil> teile;
    for (qsizetype i = 0; i < maske.size(); ++i) {
        const QChar c = maske[i];
        if (c == u'*') {
            teile.push_back({Maskenteil::Stern, {}, {}});
        } else if (c == u'?') {
            teile.push_back({Maskenteil::Eins, {}, {}});
        } else if (c == u'#') {
            teile.push_back({Maskenteil::Ziffer, {}, {}});
        } else if (c == u'[' && maske.indexOf(u']', i + 1) > i) {
            const qsizetype ende = maske.indexOf(u']', i + 1);
            // Folding comes before the ranges are read, so "[A-F]" is stored as a to f and
            // compares correctly with folded characters.
            QString inhalt = maske.mid(i + 1, ende - i - 1).toCaseFolded();
            i = ende;
            Maskenteil teil{Maskenteil::Liste, {}, {}};
            // "[!]" leaves an empty list with `nicht` set, which fits any one character.
            if (inhalt.startsWith(u'!')) {
                teil.nicht = true;
                inhalt.remove(0, 1);
            } else if (inhalt.isEmpty()) {
                continue; // "[]" stands for no character at all
            }
            for (qsizetype k = 0; k < inhalt.size(); ++k) {
                // A "-" makes a range only between two characters: "[a-cx]" gives (a,c) and (x,x),
                // while in "[a-]" both characters stand for themselves.
                if (k + 2 < inhalt.size() && inhalt[k + 1] == u'-') {
                    teil.liste.append({inhalt[k], inhalt[k + 2]});
                    k += 2;
                } else {
                    teil.liste.append({inhalt[k], inhalt[k]});
                }
            }
            teile.push_back(teil);
        } else {
            teile.push_back({Maskenteil::Zeichen, c.toCaseFolded(), {}});
        }
    }
    return teile;
}

bool passt(const Maskenteil& teil, QChar c) {
    switch (teil.art) {
    case Maskenteil::Eins: return true;
    case Maskenteil::Ziffer: return c >= u'0' && c <= u'9';
    case Maskenteil::Zeichen: return c.toCaseFolded() == teil.zeichen;
    case Maskenteil::Liste: {
        const QChar f = c.toCaseFolded();
        bool drin = false;
        for (const auto& [von, bis] : teil.liste) drin = drin || (f >= von && f <= bis);
        // Inequality turns the result round for "[!..]" and leaves it as it is otherwise.
        return drin != teil.nicht;
    }
    case Maskenteil::Stern: break;
    }
    return false;
}

// lstat looks at the entry itself and does not follow a link. No value means the entry could not
// be read; compared with a device number that is unequal, so the walk leaves such a folder out.
std::optional<dev_t> gerätVon(const QString& pfad) {
    struct stat st {};
    if (::lstat(QFile::encodeName(DateisystemPfad(pfad)).constData(), &st) != 0) return std::nullopt;
    return st.st_dev;
}

// The iterator lists one folder only; going deeper is done by recursion, so that links and other
// devices can be left out and each folder reported. `gerät` is that of the starting folder at
// every level.
qint64 ordnerDurchsuchen(const QString& Ordner, const QString& Maske, grid::DatenArray& Trefferliste,
                         Fortschritt& fortschritt, dev_t gerät) {
    const QString ordner = PfadMitSchrägstrich(Ordner);
    fortschritt.melden(ordner);
    qint64 anzahl = 0;
    QDirIterator einträge(DateisystemPfad(ordner), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (einträge.hasNext()) {
        einträge.next();
        const QFileInfo info = einträge.fileInfo();
        const QString name = info.fileName();
        if (info.isDir()) {
            // Links could form a cycle; other volumes have their own entry in the drive list.
            if (!info.isSymLink() && gerätVon(ordner + name) == gerät)
                anzahl += ordnerDurchsuchen(ordner + name, Maske, Trefferliste, fortschritt, gerät);
        } else if (info.isFile() && DateinamePasst(name, Maske) && FirmendatenbankPrüfen(name, ordner)) {
            // After TrefferlisteLeeren the upper bound is -1, so the first hit becomes row 0; with
            // three rows the bound is 2 and the next goes to row 3.
            const qint64 zeile = Trefferliste.UpperBound(1) + 1;
            Trefferliste.InsertRows(zeile);
            Trefferliste.setValue(zeile, SpalteDatenbank, name);
            Trefferliste.setValue(zeile, SpalteOrdner, ordner);
            Trefferliste.setValue(zeile, SpalteGeändert,
                                  DateizeitInDatum(info.fileTime(QFileDevice::FileModificationTime)));
            ++anzahl;
        }
        // Asked after the recursive call as well, so a stop seen deep down also ends the loops
        // above it, with the hits so far kept and counted.
        if (fortschritt.abbruchGewünscht()) break;
    }
    return anzahl;
}

} // namespace

// With "Bau" the result is "ZARFIN*Bau*.MDB" or "*Bau*.MDB"; without text it is "ZARFIN*.MDB" or
// "*.MDB".
QString DateimaskeBilden(bool nurZarfin, const QString& suchtext) {
    QString vorn = suchtext.isEmpty() ? QString() : u'*' + suchtext;
    if (nurZarfin) vorn.prepend(QStringLiteral("ZARFIN"));
    return vorn + QStringLiteral("*.MDB");
}

// Walks name and mask together and goes back only to the last "*", since earlier ones need no
// second try. "A1B1.MDB" against "*1.MDB": the first "1" fits, "B" fails against ".", the "*"
// grows until it covers "A1B", and the rest then fits.
bool DateinamePasst(const QString& name, const QString& maske) {
    const std::vector<Maskenteil> teile = maskeZerlegen(maske);
    const size_t m = teile.size();
    size_t t = 0, s = 0;
    std::optional<size_t> sternTeil;
    size_t sternZeichen = 0;
    while (s < size_t(name.size())) {
        if (t < m && teile[t].art == Maskenteil::Stern) {
            sternTeil = t++;
            sternZeichen = s;
        } else if (t < m && passt(teile[t], name[qsizetype(s)])) {
            ++t;
            ++s;
        } else if (sternTeil) {
            // The last "*" takes one character more, and the rest is tried again.
            t = *sternTeil + 1;
            s = ++sternZeichen;
        } else {
            return false;
        }
    }
    while (t < m && teile[t].art == Maskenteil::Stern) ++t;
    // The name is used up, so the mask fits only if nothing but "*" was left over.
    return t == m;
}

bool FirmendatenbankPrüfen(const QString& Dateiname, const QString& Ordner, std::optional<jet::JetError>* Belegt) {
    static const char* const kTabellen[] = {"Kunden",        "Artikel",      "Vorgang",     "Vorgangszeilen",
                                            "Rechnungsbuch", "Preisgruppen", "Mengenpreise"};
    jet::Database db;
    try {
        // Read-only: opening for writing would stamp the engine's catalogue into
        // another program's database file that merely matches the mask.
        db = HauptArbeitsbereich.OpenDatabase(PfadMitSchrägstrich(Ordner) + Dateiname, false, true);
    } catch (const jet::JetError& fehler) {
        jet::logIgnored(QStringLiteral("DateiSuche"), fehler);
        // Only these two refusals are passed on; after other failures `Belegt` keeps its old
        // content, so callers should hand in an empty one.
        if (Belegt && (fehler.number() == jet::kExclusive || fehler.number() == jet::kLocked))
            *Belegt = fehler;
        return false;
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("DateiSuche"), fehler);
        // A file that matches the mask but opens as no database is simply none.
        return false;
    }
    bool vollständig = true;
    // Errors are caught here so that the Close below still runs; a table list that cannot be read
    // counts as incomplete.
    try {
        const auto tabellen = db.TableDefs();
        for (const char* name : kTabellen) {
            if (!tabellen.Contains(QString::fromUtf8(name))) {
                vollständig = false;
                break;
            }
        }
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("DateiSuche"), fehler);
        vollständig = false;
    }
    // A failed close is logged but does not change the answer already found.
    try {
        db.Close();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("FirmendatenbankPrüfen"), fehler);
    }
    return vollständig;
}

// 10:15:30.750 at two hours ahead of UTC becomes 08:15:30 UTC.
QDateTime DateizeitInDatum(const QDateTime& dateizeit) {
    const QDateTime utc = dateizeit.toUTC();
    const QTime zeit = utc.time();
    return QDateTime(utc.date(), QTime(zeit.hour(), zeit.minute(), zeit.second()), QTimeZone::utc());
}

void TrefferlisteLeeren(grid::DatenArray& Trefferliste) {
    // The row range 0 to -1 means no rows; the columns run from 0 to 2.
    Trefferliste.ReDim(0, -1, SpalteDatenbank, SpalteGeändert);
    Trefferliste.setColumnType(SpalteDatenbank, grid::DatenArray::Text);
    Trefferliste.setColumnType(SpalteOrdner, grid::DatenArray::Text);
    Trefferliste.setColumnType(SpalteGeändert, grid::DatenArray::Datum);
}

// Appends to the list without clearing it. If the starting folder cannot be read, the list stays
// untouched and the count is 0.
qint64 DateienSuchen(const QString& Ordner, const QString& Maske, grid::DatenArray& Trefferliste,
                     Fortschritt& fortschritt) {
    const std::optional<dev_t> gerät = gerätVon(PfadMitSchrägstrich(Ordner));
    if (!gerät) return 0;
    return ordnerDurchsuchen(Ordner, Maske, Trefferliste, fortschritt, *gerät);
}

// The fresh state counts as column 0 ascending, so a first click on column 0 sorts descending, and
// one on column 1 ascending.
void TrefferSortieren(grid::DatenArray& Trefferliste, int spalte, TrefferSortierung& sortierung) {
    if (spalte == sortierung.LetzteSortierspalte) sortierung.Sortierfolge = 1 - sortierung.Sortierfolge;
    Trefferliste.Sort(spalte, sortierung.Sortierfolge == 0);
    sortierung.LetzteSortierspalte = spalte;
}

QString WechselFrage(const QString& name, const QString& ordner) {
    return QStringLiteral("Möchten Sie den folgenden Wechsel vornehmen:\r\n\r\nDatenbank: ") + name +
           QStringLiteral("\r\nim Datenlaufwerk/-verzeichnis: ") + ordner +
           QStringLiteral("\r\n\r\nAktion jetzt durchführen?");
}

void DatenbankWechseln(const QString& pfad) {
    // Set before the other two calls, as neither of them is given the path.
    DatenbankPfad = pfad;
    DatenbankSchließen();
    DatenbankÖffnen(true);
}

} // namespace zarfin
