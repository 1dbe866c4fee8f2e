#include "database/Feldbereiche.h"

#include "platform/jet/StoredValue.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace zarfin {

namespace {

struct Bereichseintrag {
    const char* feld;
    double min, max;
};

constexpr Bereichseintrag kBereiche[] = {
    {"UStSchlüssel", 0, UStSchlüsselAnzahl - 1},
    {"VorgabeUSt", 0, UStSchlüsselAnzahl - 1},
    {"VorgabeFaelligTage", 0, Eingabegrenze},
    {"SktoTage1", 0, Eingabegrenze},
    {"SktoTage2", 0, Eingabegrenze},
    {"SktoProzent1", 0, Eingabegrenze},
    {"SktoProzent2", 0, Eingabegrenze},
    {"Mahnstufe", 0, Eingabegrenze},
    // A line's discount in percent: beyond 100 % the line would turn into a credit.
    {"Rabatt", -100, 100},
    // Options the windows store: days backups are kept (0 keeps all), the days a
    // dunning letter gives to pay, the JPEG quality of PDF files in percent.
    {"SicherheitskopieTage", 0, 999},
    {"MahnungZahlungsfrist", 0, Eingabegrenze},
    {"PDFOptionenJPEG", 0, 100},
    // The percentage of a commission key (ProvisionsProzentFeld).
    {"VertreterProvision", 0, 100},
};

const Bereichseintrag* eintrag(const QString& feld) {
    for (const Bereichseintrag& e : kBereiche)
        if (feld.compare(QString::fromUtf8(e.feld), Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

} // namespace

bool UStSchlüsselGültig(double schlüssel) {
    return schlüssel == std::floor(schlüssel) && schlüssel >= 0 && schlüssel < UStSchlüsselAnzahl;
}

QString Feldbereich::text() const {
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral("von %1 bis %2").arg(l.toString(min, 'g', 15), l.toString(max, 'g', 15));
}

Feldbereich FeldbereichVon(const QString& feld, int jetTyp) {
    Feldbereich b;
    if (const auto typ = jet::storableRange(jetTyp)) {
        b.min = std::max(b.min, typ->minimum);
        b.max = std::min(b.max, typ->maximum);
    }
    if (const Bereichseintrag* e = eintrag(feld)) {
        b.min = std::max(b.min, e->min);
        b.max = std::min(b.max, e->max);
    }
    return b;
}

bool FeldBegrenzt(const QString& feld) { return eintrag(feld) != nullptr; }

} // namespace zarfin
