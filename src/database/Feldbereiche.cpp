#include "database/Feldbereiche.h"

#include "platform/input/Bereichsmeldungen.h"
#include "platform/jet/StoredValue.h"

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
    {"SktoProzent1", 0, 100},
    {"SktoProzent2", 0, 100},
    {"Mahnstufe", 0, Eingabegrenze},
    // A discount in percent, a line's and each that reaches a line (the customer's,
    // a supplier's, the copy on the article): beyond 100 % the line would turn into a credit.
    {"Rabatt", -100, 100},
    {"ArtikelRabatt", -100, 100},
    {"LieferantenRabatt", -100, 100},
    {"RabattIntern", -100, 100},
    // A price unit divides the quantity: at 0 or below a sale would turn into a credit.
    {"PreisproMenge", KleinstePreiseinheit, Eingabegrenze},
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
    return QStringLiteral("von %1 bis %2").arg(input::Bereichsgrenze(min), input::Bereichsgrenze(max));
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
