/*
 * Turns a mask table into the text form of a mask: a header line, the page lines and one
 * semicolon-separated line per element, joined by CRLF. Standardmaske picks the table by kind and
 * format and standardText writes it out. A second pass then rewrites the decimal commas of the
 * positions if DezimalTrennzeichen is set to something else.
 */
#include "masks/Standardmasken.h"

#include "core/ZahlenFormate.h"
#include "masks/StandardmaskenTabelle.h"

#include <QStringList>

namespace zarfin {
namespace {

using namespace standardmasken;

const QString kCrLf = QStringLiteral("\r\n");

QString schalterWort(bool wert) {
    return wert ? QStringLiteral("True") : QStringLiteral("False");
}

// Lists 20 fields in a fixed order and cuts the tail: felder 16 ends the line after schalter1, 18
// after the constant 0 behind dropDown. An eingabehilfe other than 0 is field 19, so it needs the
// full 20.
QString standardZeile(const Element& e, int felder) {
    const bool anzeige = QString::fromUtf8(e.klasse) == u"Anzeige";
    const Weitere& w = e.weitere;
    QStringList f{QString::fromUtf8(e.klasse),
                  QString::fromUtf8(e.feld),
                  QString::fromUtf8(e.left),
                  QString::fromUtf8(e.top),
                  QString::fromUtf8(e.width),
                  QString::fromUtf8(e.height),
                  schalterWort(w.eingabesperre),
                  QString::number(w.textfarbe),
                  QString::number(w.hintergrundfarbe),
                  QString::fromUtf8(e.beschriftung),
                  QString::fromUtf8(e.hilfstext),
                  QString::number(e.seite),
                  QString::number(w.ausrichtung),
                  u'|' + (anzeige ? QStringLiteral("0") : QString::fromUtf8(w.wert1)) + u'|',
                  u'|' + (anzeige ? QStringLiteral("-1") : QString::fromUtf8(w.wert2)) + u'|',
                  schalterWort(w.schalter1),
                  schalterWort(w.dropDown),
                  QStringLiteral("0"),
                  QString::number(w.eingabehilfe),
                  schalterWort(false)};
    // A line stops after its last field that differs from the default.
    f = f.mid(0, w.eingabehilfe != 0 || w.feld21 ? 20 : felder);
    // feld21 has kept the 20 fields above, so this lands in place 21.
    if (w.feld21) f.append(QStringLiteral("0"));
    return f.join(u';');
}

QString standardText(const Definition& d) {
    const QString kopf = QStringList{QString::fromUtf8(d.seitenTitel),
                                     QStringLiteral("0"),
                                     QString::fromUtf8(d.tabLeft),
                                     QString::fromUtf8(d.tabTop),
                                     QString::fromUtf8(d.tabWidth),
                                     QString::fromUtf8(d.tabHeight),
                                     QStringLiteral("0;2;3;0"),
                                     schalterWort(d.mehrzeilig),
                                     QString::number(d.seitenProZeile),
                                     QStringLiteral("False;0"),
                                     QString::fromUtf8(d.zwischenablageFormat)}
                             .join(u';');
    QStringList elemente;
    for (const Element& e : d.elemente)
        elemente.append(standardZeile(e, d.felder));
    return QStringLiteral("[Allgemeines]") + kCrLf + kopf + kCrLf + d.seitenZeilen.join(kCrLf) + kCrLf +
           QStringLiteral("[Elemente]") + kCrLf + elemente.join(kCrLf);
}

// Left, top, width and height stand in fields 2 to 5 of the header and of element lines alike, so
// one range serves both. With a point as separator 4,815409 becomes 4.815409; a shorter line is
// converted as far as it reaches.
void positionenUmwandeln(QString& zeile, const QString& trenner) {
    QStringList f = zeile.split(u';');
    for (int i = 2; i <= 5 && i < f.size(); ++i)
        f[i].replace(u',', trenner);
    zeile = f.join(u';');
}

} // namespace

QString DezimalkommasUmwandeln(const QString& text, const QString& trenner) {
    QStringList zeilen = text.split(kCrLf);
    bool elementAbschnitt = false;
    for (int i = 0; i < zeilen.size(); ++i) {
        if (zeilen[i].compare(u"[Allgemeines]", Qt::CaseInsensitive) == 0 && i + 1 < zeilen.size()) {
            // Steps over the header line as well, so the page lines after it keep their commas.
            positionenUmwandeln(zeilen[++i], trenner);
        } else if (zeilen[i].compare(u"[Elemente]", Qt::CaseInsensitive) == 0) {
            elementAbschnitt = true;
        } else if (elementAbschnitt) {
            positionenUmwandeln(zeilen[i], trenner);
        }
    }
    return zeilen.join(kCrLf);
}

QString Standardmaske(int stammArt, int& maskenformat) {
    const Definition* d = nullptr;
    switch (stammArt) {
    case 1:
    case 2:
        // Settled before the lookup, so artikel and kunden are asked for variants 1 to 3 only.
        if (maskenformat != 2 && maskenformat != 3) maskenformat = 1;
        d = stammArt == 1 ? &artikel(maskenformat) : &kunden(maskenformat);
        break;
    case 4:
        d = &textbausteine();
        break;
    default:
        return {};
    }
    const QString text = standardText(*d);
    // An empty separator must not reach the replacement: it would turn 4,815409 into 4815409.
    return DezimalTrennzeichen.isEmpty() || DezimalTrennzeichen == u","
               ? text
               : DezimalkommasUmwandeln(text, DezimalTrennzeichen);
}

} // namespace zarfin
