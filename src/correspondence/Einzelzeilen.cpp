/*
 * Turns a layout string and a transaction number into column-aligned text. The layout is parsed
 * once into items; then, for each row read from Vorgangszeilen, a blank line is filled item by
 * item and its trailing blanks are cut. Fields are found through one table of column positions
 * built from the open recordset, so that table fits only this recordset. An exception while
 * reading discards the lines already built.
 */
#include "correspondence/Einzelzeilen.h"

#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "platform/format/Format.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace zarfin {
namespace {

// schreiben relies on a line being exactly this long; a memo field without a length of its own
// also gets this width.
constexpr int kZeilenbreite = 255;

// The position counts from 1, and postenLesen lets no smaller one through. A length below 1 stands
// for the field's own size, but a fixed text with such a length writes nothing.
struct Posten {
    QString feld;
    int position = 0;
    int länge = 0;
    bool rechts = false;
    QString format;
};

struct Feldquelle {
    int index = -1;
    int typ = 0;
    long größe = 0;
};

bool istFeld(const QString& name, const char* feld) { return name.compare(QLatin1String(feld), Qt::CaseInsensitive) == 0; }

// The leading decimal number of a part (sign, digits, "." as the decimal point),
// halves to the even neighbour, within the 16-bit range; 0 without one.
int layoutZahl(const QString& teil) {
    qsizetype i = 0;
    auto ziffer = [&teil](qsizetype k) { return k < teil.size() && teil[k] >= u'0' && teil[k] <= u'9'; };
    if (i < teil.size() && (teil[i] == u'+' || teil[i] == u'-')) ++i;
    const qsizetype ganzeVon = i;
    while (ziffer(i)) ++i;
    bool ziffern = i > ganzeVon;
    if (i < teil.size() && teil[i] == u'.') {
        const qsizetype bruchVon = ++i;
        while (ziffer(i)) ++i;
        ziffern = ziffern || i > bruchVon;
    }
    if (!ziffern) return 0;
    const double wert = teil.left(i).toDouble();
    // Floor and remainder work for negative numbers too: "2.5" gives 2 and 0.5, and 2 is even, so
    // it stays 2; "3.5" becomes 4; "-2.5" has the odd floor -3 and becomes -2.
    double ganz = std::floor(wert);
    const double rest = wert - ganz;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(ganz, 2.0) != 0)) ganz += 1;
    return int(std::clamp(ganz, -32768.0, 32767.0));
}

// Split at "}" and "|"; a piece without its "{" reads as if it stood there.
QList<Posten> postenLesen(const QString& layout) {
    QList<Posten> posten;
    for (QString stück : TextZerlegen(layout, QStringLiteral("}"))) {
        if (!stück.startsWith(u'{')) stück.prepend(u'{');
        const QStringList teile = TextZerlegen(stück, QStringLiteral("|"));
        Posten p;
        p.feld = OhneRandLeerzeichen(teile.value(0).mid(1));
        p.position = layoutZahl(teile.value(1));
        p.länge = layoutZahl(teile.value(2));
        p.rechts = teile.value(3) == u"rechts";
        // Taken untrimmed, so that blanks inside a fixed text keep their columns.
        p.format = teile.value(4);
        // An empty piece, such as the one after a final "}", has no field name and drops out here.
        if (!p.feld.isEmpty() && p.position >= 1) posten << p;
    }
    return posten;
}

// A field's size for Länge below 1; a name that is no field has none.
int feldgröße(const Feldquelle* feld) {
    if (!feld) return 0;
    if (feld->typ == jet::dbText) return int(feld->größe);
    return feld->typ == jet::dbMemo ? kZeilenbreite : 10;
}

// Text that reads as a number in the regional notation is formatted as one.
QString formatiert(const QVariant& wert, const QString& format) {
    format::Value v = format::Value::of(wert);
    if (v.text && !v.number) {
        bool zahl = false;
        const double z = QLocale().toDouble(v.text->trimmed(), &zahl);
        if (zahl) v.number = z;
    }
    return format::formatValue(v, format);
}

void schreiben(QString& zeile, int position, int länge, const QString& text) {
    // Position 250 leaves 255 - 250 + 1 = 6 columns, so longer text is cut at the line's end. A
    // position above 255 or a length below 1 makes the count zero or negative, and nothing is
    // written.
    const qsizetype anzahl = std::min<qsizetype>({text.size(), qsizetype(länge), qsizetype(kZeilenbreite - position + 1)});
    for (qsizetype i = 0; i < anzahl; ++i) zeile[position - 1 + i] = text[i];
}

QString zeileAufbauen(const QList<Posten>& posten, const QHash<QString, Feldquelle>& felder, const jet::Recordset& satz,
                      bool prozentzeile) {
    QString zeile(kZeilenbreite, u' ');
    // Items are written in layout order, so where two overlap the later one covers the earlier.
    for (const Posten& p : posten) {
        if (p.feld == kFixtext) {
            schreiben(zeile, p.position, p.länge, p.format);
            continue;
        }
        // The keys were stored in lower case, so the layout may write a field name in either case.
        const auto gefunden = felder.constFind(p.feld.toLower());
        const Feldquelle* feld = gefunden == felder.cend() ? nullptr : &*gefunden;
        const int länge = p.länge < 1 ? feldgröße(feld) : p.länge;
        const QVariant wert = feld ? satz.value(feld->index) : QVariant();
        // Unformatted text is cut to its first characters before it is aligned, formatted text is
        // not. With length 6 and right alignment, "1234567" therefore shows as "123456" without a
        // format, while a formatted result "1234567" keeps its end, "234567".
        QString text = p.format.isEmpty() ? WertAlsText(wert).left(länge) : formatiert(wert, p.format);
        text = p.rechts ? (QString(länge, u' ') + text).right(länge) : text.left(länge);
        if (istFeld(p.feld, "Bezeichnung")) {
            // The pair has to go first; replacing the single CR before it would leave the LF
            // behind in the line.
            TextErsetzen(text, QStringLiteral("\r\n"), QStringLiteral(" "));
            TextErsetzen(text, QStringLiteral("\r"), QStringLiteral(" "));
        }
        // A percentage gets its sign; a right-aligned value gives up its first
        // column for it, a left-aligned one shows it only where there is room.
        if (prozentzeile && istFeld(p.feld, "Liefermenge")) {
            if (p.rechts && länge > 0) text.remove(0, 1);
            text += u'%';
        }
        schreiben(zeile, p.position, länge, text);
    }
    // A row that gives only blanks ends up empty but still counts as a line of the text.
    qsizetype ende = zeile.size();
    while (ende > 0 && zeile[ende - 1] == u' ') --ende;
    zeile.truncate(ende);
    return zeile;
}

} // namespace

QString EinzelzeilenTextErzeugen(const QString& Layout, qint32 Nummer) {
    if (Layout.isEmpty()) return {};
    const QList<Posten> posten = postenLesen(Layout);
    QStringList zeilen;
    try {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(
            "SELECT * FROM Vorgangszeilen WHERE VorgangNr = " + QString::number(Nummer) + " ORDER BY ZeilenNr",
            jet::dbOpenSnapshot, jet::dbReadOnly);
        QHash<QString, Feldquelle> felder;
        // Stays -1 when the table has no such column; then no row is treated as a percentage line.
        int zeilenart = -1;
        int index = 0;
        for (const jet::Field& f : satz.Fields()) {
            felder.insert(f.Name().toLower(), {index, f.Type(), f.Size()});
            if (istFeld(f.Name(), "Zeilenart")) zeilenart = index;
            ++index;
        }
        for (; !satz.Eof(); satz.MoveNext()) {
            const QString art = zeilenart >= 0 ? satz.value(zeilenart).toString() : QString();
            zeilen << zeileAufbauen(posten, felder, satz, art == u"+" || art == u"-");
        }
        satz.Close();
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("Einzelzeilen"), fehler);
        // Lines that cannot be read give no text.
        return {};
    }
    return zeilen.join(QStringLiteral("\r\n"));
}

} // namespace zarfin
