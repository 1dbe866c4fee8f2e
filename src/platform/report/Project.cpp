/*
 * Turns a project into sectioned "key=value" text and back. writeProject encodes what projectText
 * builds and saves it; readProject loads the bytes, sorts all lines into sections and then
 * interprets each section, looking values up by key, so the order of different keys does not
 * matter. The small helpers mostly form pairs, one formatting a value and one parsing it, so
 * separators and German keywords have to change on both sides together.
 */
#include "platform/report/Project.h"

#include "platform/system/CodePage.h"
#include "platform/system/FileAccess.h"
#include "platform/system/SaveFile.h"

#include <QStringConverter>

namespace zarfin::report {

// The first table in object order, null without one. The pointer leads into `objects` and must not
// be kept across changes to that list.
const LayoutObject* Project::table() const {
    for (const LayoutObject& o : objects)
        if (o.type == LayoutObject::Table) return &o;
    return nullptr;
}

QString projectExtension(int kind) {
    return kind == Etikett ? QStringLiteral("lbl") : kind == Karte ? QStringLiteral("crd") : QStringLiteral("lst");
}

namespace {

// Indexed by LayoutObject::Type: projectText picks the name by type, readProject casts the found
// index back. The order must follow the enum, and the 5 in readProject's search must match the
// count.
const char* const typNamen[] = {"Text", "Linie", "Rechteck", "Bild", "Tabelle"};

// QString::number writes a decimal point whatever the locale, which leaves the comma free as
// separator. Trailing zeros are dropped: 210.0 becomes "210".
QString zahl(double d) { return QString::number(d, 'g', 10); }

QString rechteck(const QRectF& r) {
    return zahl(r.x()) + "," + zahl(r.y()) + "," + zahl(r.width()) + "," + zahl(r.height());
}

QString schrift(const FontSpec& f) {
    QString s = f.family + "," + zahl(f.size);
    if (f.bold) s += ",fett";
    if (f.italic) s += ",kursiv";
    return s;
}

QString ausrichtung(Align a) {
    return a == Align::Right ? QStringLiteral("rechts") : a == Align::Center ? QStringLiteral("mitte") : QStringLiteral("links");
}

Align ausrichtungLesen(const QString& s) {
    const QString t = s.trimmed().toLower();
    return t == "rechts" ? Align::Right : t == "mitte" ? Align::Center : Align::Left;
}

// Missing parts keep FontSpec's defaults. Style words count from the third part on, in any order;
// unknown ones are ignored.
FontSpec schriftLesen(const QString& s) {
    FontSpec f;
    const QStringList teile = s.split(',');
    if (!teile.value(0).trimmed().isEmpty()) f.family = teile[0].trimmed();
    if (teile.size() > 1) f.size = teile[1].trimmed().toDouble();
    if (f.size <= 0) f.size = 10;
    for (int i = 2; i < teile.size(); ++i) {
        const QString w = teile[i].trimmed().toLower();
        if (w == "fett") f.bold = true;
        if (w == "kursiv") f.italic = true;
    }
    return f;
}

// Needs exactly four numbers: x, y, width and height. "10,20,80" or a part that is no number gives
// nothing.
std::optional<QRectF> rechteckLesen(const QString& s) {
    const QStringList t = s.split(',');
    if (t.size() != 4) return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = t[i].trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
    }
    return QRectF(v[0], v[1], v[2], v[3]);
}

struct Abschnitt {
    QString name;
    QList<QPair<QString, QString>> einträge;
    // The first entry with this key, upper or lower case. `vorgabe` stands in only for a missing
    // key: "Trennlinien=" yields the empty text, not the default.
    QString wert(const QString& key, const QString& vorgabe = {}) const {
        for (const auto& [k, w] : einträge)
            if (k.compare(key, Qt::CaseInsensitive) == 0) return w;
        return vorgabe;
    }
};

} // namespace

QString projectText(const Project& p) {
    QString t;
    t += "[Description]\nText=" + p.description + "\n\n";
    t += "[Projekt]\nArt=" + QString::number(p.kind) + "\nSeite=" + zahl(p.page.width()) + "," + zahl(p.page.height()) + "\n";
    if (p.kind == Etikett) {
        const LabelSheet& l = p.labels;
        t += "Etiketten=" + QString::number(l.rows) + "," + QString::number(l.columns) + "," + zahl(l.width) + "," +
             zahl(l.height) + "," + zahl(l.left) + "," + zahl(l.top) + "," + zahl(l.gapX) + "," + zahl(l.gapY) + "\n";
    }
    // One line per sum under the same key, so the reader walks the entries instead of asking wert,
    // which finds only the first.
    for (const auto& [name, ausdruck] : p.sums) t += "Summe=" + name + "|" + ausdruck + "\n";
    if (!p.groupBreak.isEmpty()) t += "Gruppenwechsel=" + p.groupBreak + "\n";
    // The number only tells the sections apart; the reader checks the prefix "Objekt" and takes
    // the objects in file order.
    int nr = 0;
    for (const LayoutObject& o : p.objects) {
        t += "\n[Objekt" + QString::number(++nr) + "]\nTyp=" + typNamen[o.type] + "\n";
        if (!o.name.isEmpty()) t += "Name=" + o.name + "\n";
        t += "Lage=" + rechteck(o.rect) + "\n";
        if (!o.condition.isEmpty()) t += "Bedingung=" + o.condition + "\n";
        // Beyond name, position and condition, each type writes only its own fields; anything else
        // set on the object does not survive saving.
        switch (o.type) {
        case LayoutObject::Text:
            t += "Schrift=" + schrift(o.font) + "\nAusrichtung=" + ausrichtung(o.align) + "\n";
            if (o.skipEmptyLines) t += "LeereZeilenWeglassen=1\n";
            if (o.afterTable) t += "NachTabelle=1\n";
            // Numbered without gaps and with empty lines included, as the reader stops at the
            // first missing number.
            for (int i = 0; i < o.lines.size(); ++i) t += "Zeile" + QString::number(i + 1) + "=" + o.lines[i] + "\n";
            break;
        case LayoutObject::Line: t += "Stärke=" + zahl(o.lineWidth) + "\n"; break;
        case LayoutObject::Rectangle:
            t += "Stärke=" + zahl(o.lineWidth) + "\n";
            if (o.fill.isValid()) t += "Füllung=" + o.fill.name() + "\n";
            break;
        case LayoutObject::Picture: t += "Bild=" + o.lines.value(0) + "\n"; break;
        case LayoutObject::Table:
            t += "Schrift=" + schrift(o.font) + "\nKopfschrift=" + schrift(o.headFont) + "\n";
            if (!o.separators) t += "Trennlinien=0\n";
            if (o.followTop > 0) t += "ObenFolgeseiten=" + zahl(o.followTop) + "\n";
            for (int i = 0; i < o.columns.size(); ++i) {
                const Column& c = o.columns[i];
                // The expression comes last because it may itself contain "|"; the reader joins
                // everything after the third bar again.
                t += "Spalte" + QString::number(i + 1) + "=" + c.title + "|" + zahl(c.width) + "|" + ausrichtung(c.align) +
                     "|" + c.expression + "\n";
                if (!c.footer.isEmpty()) t += "Fuß" + QString::number(i + 1) + "=" + c.footer + "\n";
            }
            break;
        }
    }
    return t;
}

// Any failure ends the whole reading: `fehler` stores the reason if the caller wants one and
// returns nothing, so no half-read project gets out.
std::optional<Project> readProject(const QString& path, QString* error) {
    auto fehler = [&](const QString& text) -> std::optional<Project> {
        if (error) *error = text;
        return std::nullopt;
    };
    QByteArray bytes;
    QString verweigert;
    if (!system::readWhole(path, kProjectFileLimit, &bytes, &verweigert))
        return fehler(verweigert.isEmpty() ? QStringLiteral("Die Datei kann nicht gelesen werden.")
                                           : verweigert.endsWith(u'.') ? verweigert : verweigert + u'.');
    if (bytes.startsWith(system::kByteOrderMark)) bytes.remove(0, system::kByteOrderMark.size());
    auto dekodieren = QStringDecoder(QStringDecoder::Utf8);
    const QString text = dekodieren(bytes);
    // Decoding replaces invalid bytes without stopping, so the error state has to be asked
    // afterwards.
    if (dekodieren.hasError()) return fehler("Die Datei ist nicht in UTF-8 geschrieben.");

    QList<Abschnitt> abschnitte;
    for (QString zeile : text.split('\n')) {
        if (zeile.endsWith('\r')) zeile.chop(1);
        if (zeile.trimmed().isEmpty() || zeile.startsWith(';')) continue;
        if (zeile.startsWith('[') && zeile.trimmed().endsWith(']')) {
            abschnitte.push_back({zeile.trimmed().mid(1).chopped(1), {}});
            continue;
        }
        const qsizetype gleich = zeile.indexOf('=');
        // Covers a line without "=" (-1), one with an empty key (0) and an entry before the first
        // section. The first "=" splits, so "Zeile1=a=b" has the value "a=b".
        if (gleich <= 0 || abschnitte.isEmpty()) return fehler("Unlesbare Zeile: " + zeile);
        abschnitte.back().einträge.push_back({zeile.left(gleich).trimmed(), zeile.mid(gleich + 1)});
    }
    Project p;
    bool projektGefunden = false;
    for (const Abschnitt& a : abschnitte) {
        if (a.name.compare("Description", Qt::CaseInsensitive) == 0) {
            p.description = a.wert("Text");
        } else if (a.name.compare("Projekt", Qt::CaseInsensitive) == 0) {
            projektGefunden = true;
            // Without "Art" the project is a list; text that is no number becomes 0 and is refused
            // below.
            p.kind = a.wert("Art", "2").toInt();
            if (p.kind < Etikett || p.kind > Karte) return fehler("Unbekannte Projektart.");
            const QStringList seite = a.wert("Seite", "210,297").split(',');
            if (seite.size() == 2) p.page = QSizeF(seite[0].toDouble(), seite[1].toDouble());
            if (p.page.width() <= 0 || p.page.height() <= 0) return fehler("Ungültige Seitengröße.");
            const QStringList e = a.wert("Etiketten").split(',');
            // A missing entry splits into one empty part, so the label defaults stay. Rows and
            // columns are raised to at least 1.
            if (e.size() == 8) {
                p.labels = {qMax(1, e[0].toInt()), qMax(1, e[1].toInt()), e[2].toDouble(), e[3].toDouble(),
                            e[4].toDouble(), e[5].toDouble(), e[6].toDouble(), e[7].toDouble()};
            }
            p.groupBreak = a.wert("Gruppenwechsel").trimmed();
            for (const auto& [k, w] : a.einträge)
                if (k.compare("Summe", Qt::CaseInsensitive) == 0) {
                    const qsizetype strich = w.indexOf('|');
                    if (strich > 0) p.sums.push_back({w.left(strich).trimmed(), w.mid(strich + 1)});
                }
        } else if (a.name.startsWith("Objekt", Qt::CaseInsensitive)) {
            LayoutObject o;
            const QString typ = a.wert("Typ");
            int t = 0;
            while (t < 5 && typ.compare(QLatin1String(typNamen[t]), Qt::CaseInsensitive) != 0) ++t;
            if (t == 5) return fehler("Unbekannter Objekttyp: " + typ);
            o.type = LayoutObject::Type(t);
            o.name = a.wert("Name");
            const auto lage = rechteckLesen(a.wert("Lage"));
            if (!lage) return fehler("Ungültige Lage im Abschnitt " + a.name + ".");
            o.rect = *lage;
            o.condition = a.wert("Bedingung");
            o.font = schriftLesen(a.wert("Schrift"));
            // Needs o.font to be read already: without "Kopfschrift" the heading takes its family
            // and size, bold and upright. "Schrift=Arial,9,kursiv" gives a bold Arial 9.
            o.headFont = a.wert("Kopfschrift").isEmpty() ? FontSpec{o.font.family, o.font.size, true, false}
                                                          : schriftLesen(a.wert("Kopfschrift"));
            o.align = ausrichtungLesen(a.wert("Ausrichtung"));
            o.skipEmptyLines = a.wert("LeereZeilenWeglassen") == "1";
            o.afterTable = a.wert("NachTabelle") == "1";
            o.separators = a.wert("Trennlinien", "1") != "0";
            o.followTop = qMax(0.0, a.wert("ObenFolgeseiten").toDouble());
            if (!a.wert("Stärke").isEmpty()) o.lineWidth = a.wert("Stärke").toDouble();
            if (!a.wert("Füllung").isEmpty()) o.fill = QColor(a.wert("Füllung"));
            if (o.type == LayoutObject::Picture) o.lines = QStringList{a.wert("Bild")};
            for (int i = 1;; ++i) {
                const QString key = "Zeile" + QString::number(i);
                // Presence is checked apart from the value, because wert returns the same empty
                // text for "Zeile2=" and for no entry. An empty line therefore counts, and only a
                // gap ends the list.
                bool da = false;
                for (const auto& e : a.einträge) da = da || e.first.compare(key, Qt::CaseInsensitive) == 0;
                if (!da) break;
                o.lines << a.wert(key);
            }
            // Unlike the lines above, an empty value ends the columns just as a missing one does.
            for (int i = 1;; ++i) {
                const QString spalte = a.wert("Spalte" + QString::number(i));
                if (spalte.isEmpty()) break;
                const QStringList teile = spalte.split('|');
                if (teile.size() < 4) return fehler("Ungültige Spalte im Abschnitt " + a.name + ".");
                Column c;
                c.title = teile[0];
                c.width = teile[1].toDouble();
                c.align = ausrichtungLesen(teile[2]);
                c.expression = teile.mid(3).join('|');
                c.footer = a.wert("Fuß" + QString::number(i));
                o.columns << c;
            }
            p.objects << o;
        }
    }
    // The only section that is required; ones with unknown names were passed over.
    if (!projektGefunden) return fehler("Der Abschnitt [Projekt] fehlt.");
    return p;
}

bool writeProject(const Project& project, const QString& path) {
    return system::saveWhole(path, system::kByteOrderMark + projectText(project).toUtf8());
}

} // namespace zarfin::report
