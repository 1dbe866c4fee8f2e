/*
 * Computes texts and links for the input controls from plain values or the current record, with no
 * widget involved. The functions stand alone except for one pair: TelefonEinträge builds labelled
 * entries and TelefonNummer takes the number back out of one.
 */
#include "masterdata/Eingabeereignisse.h"

#include "core/TextHilfen.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/mail/Mail.h"

namespace zarfin {

std::optional<QUrl> WebadresseUrl(const QString& text) {
    QString adresse = text.trimmed();
    if (adresse.startsWith("www.", Qt::CaseInsensitive)) adresse.prepend("http://");
    const QUrl url(adresse, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || (schema != u"http" && schema != u"https") || url.host().isEmpty()) return std::nullopt;
    return url;
}

std::optional<QUrl> EmailUrl(const QString& adresse, QString* grund) {
    const QString a = adresse.trimmed();
    // Leaves grund untouched, so the caller can tell an empty field from a refused one. For a
    // refusal grund must point to a string.
    if (a.isEmpty()) return std::nullopt;
    if (const Ergebnis geprüft = mail::checkRecipients({mail::splitAddresses(a), {}, {}, {}, {}, {}});
        !geprüft.istErledigt()) {
        *grund = geprüft.grund();
        return std::nullopt;
    }
    QUrl url;
    url.setScheme("mailto");
    url.setPath(a);
    return url;
}

QStringList TelefonEinträge(const jet::Recordset& satz) {
    QStringList einträge;
    for (int i = 1; i <= 2; ++i) {
        const QString feld = "Telefon" + QString::number(i);
        // The try stands inside the loop so that a failure on one field is logged and the other is
        // still read.
        try {
            const QString wert = WertAlsText(satz.value(feld));
            if (!wert.isEmpty()) einträge << feld + ": " + wert;
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("TelefonEinträge"), fehler);
        }
    }
    return einträge;
}

QString TelefonNummer(const QString& eintrag) {
    // Only the first colon separates: "Telefon2: 12:34" gives "12:34". Text without a colon is
    // taken whole.
    const qsizetype p = eintrag.indexOf(u':');
    return p < 0 ? eintrag.trimmed() : eintrag.mid(p + 1).trimmed();
}

std::optional<QString> Bildtitel(int StammArt, const QVariant& schlüssel, const QVariant& suchname) {
    QString kopf;
    if (StammArt == 1) kopf = "Artikel-Nr: ";
    else if (StammArt == 2) kopf = "Kunden-Nr: ";
    else return std::nullopt;
    return kopf + WertAlsText(schlüssel) + " / " + WertAlsText(suchname);
}

QString AufFeldgrößeKürzen(const QString& text, int größe) {
    // Counts UTF-16 units, as QString does.
    return größe > 0 && text.size() > größe ? text.left(größe) : text;
}

} // namespace zarfin
