// Element and header lines, the two sections of a mask text, reading and
// writing the user mask file. Numbers are read and written in the workstation's
// number text, so a file is bound to the decimal separator it was written with.
#include "masks/Maske.h"

#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "masks/Standardmasken.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/system/CodePage.h"
#include "platform/system/FileAccess.h"
#include "platform/system/OpenDatabases.h"
#include "platform/system/StoredOutput.h"

#include <QFile>
#include <QLocale>
#include <cmath>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin {
namespace {

const QString kZeilenende = QStringLiteral("\r\n");

// The locale's number text without group separators, as the workstation's
// conversion reads it.
std::optional<double> zeilenZahl(const QString& text) {
    const QLocale locale;
    QString t = text.trimmed();
    t.remove(locale.groupSeparator());
    bool ok = false;
    const double wert = locale.toDouble(t, &ok);
    if (!ok || !std::isfinite(wert)) return std::nullopt;
    return wert;
}

void zeilenSingle(float& ziel, const QString& text) {
    if (const auto wert = zeilenZahl(text); wert && std::abs(*wert) <= std::numeric_limits<float>::max())
        ziel = float(*wert);
}

// Whole numbers round half to even, as the conversion to Integer and Long does.
template <class T> bool zeilenGanzzahl(T& ziel, const QString& text) {
    const auto wert = zeilenZahl(text);
    if (!wert) return false;
    const double gerundet = std::nearbyint(*wert);
    if (gerundet < std::numeric_limits<T>::min() || gerundet > std::numeric_limits<T>::max()) return false;
    ziel = T(gerundet);
    return true;
}

void zeilenSchalter(bool& ziel, const QString& text) {
    if (const auto wert = TextAlsSchalter(text)) ziel = *wert;
}

// A page or alignment value outside its range becomes 0.
void zeilenBereich(qint16& ziel, const QString& text, int max) {
    qint16 wert = 0;
    if (zeilenGanzzahl(wert, text)) ziel = qint16(WertImBereich(wert, 0, max, 0));
}

QString singleText(float wert) {
    return WertAlsText(QVariant::fromValue(wert));
}

QString schalterText(bool wert) {
    return wert ? QStringLiteral("True") : QStringLiteral("False");
}

QStringList felderAuf(const QString& zeile, int anzahl) {
    QStringList felder = zeile.split(u';');
    while (felder.size() < anzahl)
        felder.append(QString());
    return felder.mid(0, anzahl);
}

// Page arrays of page 0 only, all zero.
void seitenLeeren(MaskenKopfSatz& kopf, int letzteSeite) {
    kopf.SeitenFarbe = QList<qint32>(letzteSeite + 1, 0);
    kopf.SeitenPosition = QList<qint16>(letzteSeite + 1, 0);
    kopf.SeitenAusrichtung = QList<qint16>(letzteSeite + 1, 0);
    kopf.SeitenEffekt = QList<qint16>(letzteSeite + 1, 0);
}

void seitenfelderLesen(MaskenKopfSatz& kopf, int seite, const QStringList& f) {
    zeilenGanzzahl(kopf.SeitenFarbe[seite], f[0]);
    zeilenGanzzahl(kopf.SeitenPosition[seite], f[1]);
    zeilenGanzzahl(kopf.SeitenAusrichtung[seite], f[2]);
    zeilenGanzzahl(kopf.SeitenEffekt[seite], f[3]);
}

void kopfLesen(MaskenKopfSatz& kopf, const QString& allgemeines) {
    const QStringList zeilen = allgemeines.split(kZeilenende);
    seitenLeeren(kopf, int(zeilen.size()));
    for (int j = 1; j <= zeilen.size(); ++j) {
        const QString& zeile = zeilen[j - 1];
        if (zeile.isEmpty()) continue;
        if (j > 1) {
            seitenfelderLesen(kopf, j - 1, felderAuf(zeile, 4));
            continue;
        }
        const QStringList f = felderAuf(zeile, 15);
        kopf.SeitenTitel = f[0];
        zeilenGanzzahl(kopf.FarbeEingabe, f[1]);
        zeilenSingle(kopf.TabLeft, f[2]);
        zeilenSingle(kopf.TabTop, f[3]);
        zeilenSingle(kopf.TabWidth, f[4]);
        zeilenSingle(kopf.TabHeight, f[5]);
        seitenfelderLesen(kopf, 0, f.mid(6, 4));
        zeilenSchalter(kopf.Mehrzeilig, f[10]);
        zeilenGanzzahl(kopf.SeitenProZeile, f[11]);
        // Field 13 (AutoFüllAus) is written but never read back.
        zeilenGanzzahl(kopf.FührendeNullen, f[13]);
        kopf.ZwischenablageFormat = f[14];
    }
}

// Whether the bytes are a mask text as the program writes it: text, "[Allgemeines]"
// first (blanks and line ends before it aside). An empty file is none: the program
// never writes one, and the engine's lock file is empty until a number is drawn.
bool istMaskentext(const QByteArray& bytes) {
    if (bytes.contains('\0')) return false;
    return bytes.trimmed().left(13).toLower() == "[allgemeines]";
}

// Whether a session holds the regular file at `datei`: a lock file or a copy in the
// making is never a mask file, whatever it holds.
bool gehalten(const QString& datei) {
    QString verweigert;
    const int fd = system::openToRead(datei, &verweigert);
    if (fd < 0) return false;
    const bool gehalten = system::heldOpen(fd);
    ::close(fd);
    return gehalten;
}

// What stands under the user mask file's path: nothing (a new mask), or a mask file,
// whose bytes go into *bytes; anything else (a database, a colleague's document, a link)
// is neither read nor replaced, decided by what stands there, never by its name: a
// colleague may have stored the name of any file in the mask folder, the open company
// file's too. Why not, naming the stored name, the file and its owner; else "".
QString keineMaskendatei(const QString& dateiname, const QString& pfad, QByteArray* bytes) {
    const QString datei = DateisystemPfad(pfad);
    struct stat info {};
    if (::lstat(QFile::encodeName(datei).constData(), &info) != 0) return {};
    QString art;
    // A database of ours is not even opened: closing its descriptor would drop the engine's locks.
    if (system::isOpenDatabase(info)) {
        art = QStringLiteral("eine Datenbank, die Zarfin gerade geöffnet hat");
    } else if (S_ISREG(info.st_mode) && gehalten(datei)) {
        art = QStringLiteral("eine Datei, die eine Sitzung gerade geöffnet hält");
    } else {
        QString verweigert;
        if (S_ISREG(info.st_mode) && system::readWhole(datei, kDateiGrenze, bytes, &verweigert) && istMaskentext(*bytes))
            return {};
        bytes->clear();
        art = QStringLiteral("keine Maskendatei");
    }
    return "Der Name der Benutzermaske „" + dateiname + "“ nennt " + datei + ", " + system::describeName(datei) +
           ": " + art + ".";
}

// The section behind a header that starts a line, compared without regard to case.
qsizetype abschnittNach(const QString& text, const QString& kopfzeile) {
    const qsizetype p = text.indexOf(kopfzeile + kZeilenende, 0, Qt::CaseInsensitive);
    return p < 0 ? -1 : p + kopfzeile.size() + kZeilenende.size();
}

} // namespace

void MaskenElementZerlegen(MaskenElementSatz& e, const QString& zeile) {
    const QStringList f = felderAuf(zeile, 20);
    e.Klasse = f[0];
    e.Feld = f[1];
    zeilenSingle(e.Left, f[2]);
    zeilenSingle(e.Top, f[3]);
    zeilenSingle(e.Width, f[4]);
    zeilenSingle(e.Height, f[5]);
    zeilenSchalter(e.Eingabesperre, f[6]);
    zeilenGanzzahl(e.Textfarbe, f[7]);
    zeilenGanzzahl(e.Hintergrundfarbe, f[8]);
    e.Beschriftung = f[9];
    e.ElementHilfstext = f[10];
    zeilenBereich(e.Seite, f[11], 9);
    zeilenBereich(e.Ausrichtung, f[12], 3);
    e.Wert1 = QString(f[13]).remove(u'|');
    e.Wert2 = QString(f[14]).remove(u'|');
    zeilenSchalter(e.Schalter1, f[15]);
    zeilenSchalter(e.DropDown, f[16]);
    zeilenGanzzahl(e.Negativfarbe, f[17]);
    zeilenGanzzahl(e.Eingabehilfe, f[18]);
    zeilenSchalter(e.Pflichtfeld, f[19]);
}

QString MaskenElementZeile(const MaskenElementSatz& e) {
    return QStringList{e.Klasse,
                       e.Feld,
                       singleText(e.Left),
                       singleText(e.Top),
                       singleText(e.Width),
                       singleText(e.Height),
                       schalterText(e.Eingabesperre),
                       QString::number(e.Textfarbe),
                       QString::number(e.Hintergrundfarbe),
                       e.Beschriftung,
                       e.ElementHilfstext,
                       QString::number(e.Seite),
                       QString::number(e.Ausrichtung),
                       u'|' + e.Wert1 + u'|',
                       u'|' + e.Wert2 + u'|',
                       schalterText(e.Schalter1),
                       schalterText(e.DropDown),
                       QString::number(e.Negativfarbe),
                       QString::number(e.Eingabehilfe),
                       schalterText(e.Pflichtfeld)}
        .join(u';');
}

QString MaskenKopfZeile(const MaskenKopfSatz& k) {
    return QStringList{k.SeitenTitel,
                       QString::number(k.FarbeEingabe),
                       singleText(k.TabLeft),
                       singleText(k.TabTop),
                       singleText(k.TabWidth),
                       singleText(k.TabHeight),
                       MaskenSeitenZeile(k, 0),
                       schalterText(k.Mehrzeilig),
                       QString::number(k.SeitenProZeile),
                       schalterText(k.AutoFüllAus),
                       QString::number(k.FührendeNullen),
                       k.ZwischenablageFormat}
        .join(u';');
}

QString MaskenSeitenZeile(const MaskenKopfSatz& k, int p) {
    const auto wert = [p](const auto& liste) { return QString::number(p < liste.size() ? liste[p] : 0); };
    return QStringList{wert(k.SeitenFarbe), wert(k.SeitenPosition), wert(k.SeitenAusrichtung),
                       wert(k.SeitenEffekt)}
        .join(u';');
}

int SeitenTitelAnzahl(const MaskenKopfSatz& k) {
    return k.SeitenTitel.isEmpty() ? 0 : int(k.SeitenTitel.count(u'|')) + 1;
}

QString BenutzermaskenPfad(const QString& dateiname) {
    return dateiname.isEmpty() || !BenutzermaskenFehler(dateiname).isEmpty() ? QString() : GlobalerOrdner + dateiname;
}

QString BenutzermaskenFehler(const QString& dateiname) {
    const QString grund = dateiname.isEmpty() ? QString() : system::storedFileNameRefused(dateiname);
    return grund.isEmpty() ? QString()
                           : "Der Name der Benutzermaske „" + dateiname + "“ nennt keine Datei im Maskenordner " +
                                 DateisystemPfad(GlobalerOrdner) + ":\r\r" + grund;
}

void MaskenabschnitteTrennen(const QString& text, QString& allgemeines, QString& elemente) {
    const qsizetype p = abschnittNach(text, QStringLiteral("[Allgemeines]"));
    if (p < 0) return;
    allgemeines = OhneRandLeerzeichen(text.mid(p));
    const qsizetype q = abschnittNach(allgemeines, QStringLiteral("[Elemente]"));
    if (q < 0) return;
    elemente = OhneRandLeerzeichen(allgemeines.mid(q));
    allgemeines =
        OhneRandLeerzeichen(allgemeines.left(q - qsizetype(QStringLiteral("[Elemente]\r\n").size())));
}

void MaskeLesen(const QString& dateiname, QString& allgemeines, QString& elemente, int stammArt,
                int& maskenformat) {
    QString text;
    const QString pfad = BenutzermaskenPfad(dateiname);
    // A colleague may have stored any name: a path, or a file that is no mask file, is
    // neither read nor later written.
    QString fehler = BenutzermaskenFehler(dateiname);
    if (maskenformat == 0 && !pfad.isEmpty()) {
        QByteArray bytes;
        fehler = keineMaskendatei(dateiname, pfad, &bytes);
        text = system::toUnicode(bytes);
    }
    if (maskenformat == 0 && !fehler.isEmpty())
        dialogs::message(fehler + "\r\rDie Maske wird nicht gelesen; es gilt die Standardmaske.",
                         dialogs::Icon::Warning);
    if (!text.isEmpty())
        maskenformat = 0;
    else
        text = Standardmaske(stammArt, maskenformat);
    MaskenabschnitteTrennen(text, allgemeines, elemente);
}

bool MaskeSchreiben(const QString& dateiname, const QString& allgemeines, const QString& elemente) {
    if (const QString fehler = BenutzermaskenFehler(dateiname); !fehler.isEmpty()) {
        dialogs::message(fehler + "\r\rDie Maske wird nicht gespeichert. Bitte speichern Sie sie mit „Maske "
                                  "speichern unter“ unter einem Namen im Maskenordner.",
                         dialogs::Icon::Critical);
        return false;
    }
    const QString pfad = BenutzermaskenPfad(dateiname);
    if (pfad.isEmpty()) return false;
    QByteArray bisher;
    if (const QString fehler = keineMaskendatei(dateiname, pfad, &bisher); !fehler.isEmpty()) {
        dialogs::message(fehler + "\r\rDie Maske wird nicht gespeichert; die Datei bleibt, wie sie ist. Bitte "
                                  "speichern Sie die Maske mit „Maske speichern unter“ unter einem neuen Namen.",
                         dialogs::Icon::Critical);
        return false;
    }
    QString grund;
    if (DateiSchreiben(pfad, allgemeines + kZeilenende + kZeilenende + elemente, &grund)) return true;
    dialogs::message("Die Maske konnte nicht gespeichert werden, da die Datei\r\r" + DateisystemPfad(pfad) +
                         "\r\rnicht geschrieben werden kann (Ordner schreibgeschützt?)." +
                         (grund.isEmpty() ? QString() : "\r\r" + grund),
                     dialogs::Icon::Critical);
    return false;
}

void MaskenEinstellungenLesen(MaskenZustand& m) {
    m.Benutzermaskendatei = EinstellungLesen("Benutzermaske" + m.StammName);
    int format = 0;
    zeilenGanzzahl(format, EinstellungLesen("Maskenformat" + m.StammName, "1"));
    format = WertImBereich(format, 0, 3, 0);
    if (m.StammArt == 4 && format > 1) format = 1;
    m.Maskenformat = format;
}

void MaskeLaden(MaskenZustand& m) {
    seitenLeeren(m.MaskenKopf, 0);
    QString allgemeines;
    QString elemente;
    MaskeLesen(m.Benutzermaskendatei, allgemeines, elemente, m.StammArt, m.Maskenformat);
    m.SeitenAnzahl = 0;
    if (!allgemeines.isEmpty()) kopfLesen(m.MaskenKopf, allgemeines);
    m.MaskenElemente = QList<MaskenElementSatz>(1);
    m.MaskenElementAnzahl = 0;
    if (elemente.isEmpty()) return;
    for (const QString& zeile : elemente.split(kZeilenende)) {
        if (zeile.isEmpty()) continue;
        if (m.MaskenElementAnzahl == MaxMaskenElemente) break;
        MaskenElementSatz element;
        MaskenElementZerlegen(element, zeile);
        m.MaskenElemente.append(element);
        ++m.MaskenElementAnzahl;
    }
}

bool MaskeSpeichern(MaskenZustand& m, const TabStreifenLage& tab) {
    QString elemente = QStringLiteral("[Elemente]") + kZeilenende;
    for (int e = 1; e <= m.MaskenElementAnzahl; ++e)
        elemente += MaskenElementZeile(m.MaskenElemente[e]) + kZeilenende;
    MaskenKopfSatz kopf = m.MaskenKopf;
    kopf.TabLeft = tab.Left;
    kopf.TabTop = tab.Top;
    kopf.TabWidth = tab.Width;
    kopf.TabHeight = tab.Height;
    QStringList seiten;
    for (int p = 1; p <= m.SeitenAnzahl; ++p)
        seiten.append(MaskenSeitenZeile(kopf, p));
    const QString allgemeines = QStringLiteral("[Allgemeines]") + kZeilenende + MaskenKopfZeile(kopf) +
                                kZeilenende + seiten.join(kZeilenende);
    if (!MaskeSchreiben(m.Benutzermaskendatei, allgemeines, elemente)) return false;
    EinstellungSchreiben("Benutzermaske" + m.StammName, m.Benutzermaskendatei);
    // A new user mask is shown from then on, also after the window is opened again.
    EinstellungSchreiben("Maskenformat" + m.StammName, QString::number(m.Maskenformat));
    m.MaskengeneratorAktiv = false;
    return true;
}

} // namespace zarfin
