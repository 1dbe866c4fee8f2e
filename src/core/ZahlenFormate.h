// The shared number formats and separators, rebuilt from the user's locale and
// the company's decimals each time a company database has been opened and
// after the options are saved.
#pragma once

#include "platform/system/SharedState.h"

#include <QString>
#include <array>

namespace zarfin {

struct ZahlenFormateZustand {
    // By index: 0 amounts, 1 whole numbers, 2 sales prices, 3 quantities,
    // 4 three decimals, 5 and 6 empty. Empty until the first database opened.
    std::array<QString, 7> ZahlenFormate;
    QString DezimalTrennzeichen;
    QString TausenderTrennzeichen;
    QString DatumsFormatLang; // "dd.mm.yyyy" under a German locale
};
inline ZahlenFormateZustand zahlenFormateZustand;

inline std::array<QString, 7>& ZahlenFormate = zahlenFormateZustand.ZahlenFormate;
inline QString& DezimalTrennzeichen = zahlenFormateZustand.DezimalTrennzeichen;
inline QString& TausenderTrennzeichen = zahlenFormateZustand.TausenderTrennzeichen;
inline QString& DatumsFormatLang = zahlenFormateZustand.DatumsFormatLang;

inline void ZahlenFormateZustandZurücksetzen() { zahlenFormateZustand = {}; }
inline const bool zahlenFormateZustandAngemeldet = system::registerStateReset(ZahlenFormateZustandZurücksetzen);

// Windows locale item codes that GebietsschemaWert answers.
inline constexpr long LOCALE_SLIST = 0x0C;
inline constexpr long LOCALE_SDECIMAL = 0x0E;
inline constexpr long LOCALE_STHOUSAND = 0x0F;
inline constexpr long LOCALE_SCURRENCY = 0x14;
inline constexpr long LOCALE_SSHORTDATE = 0x1F;
inline constexpr long LOCALE_SLONGDATE = 0x20;

// Reads PreisDezimalstellen and MengenDezimalstellen and the user's locale.
void ZahlenformateEinrichten();

// The user's short-date format in lower case, the year widened to "yyyy".
QString KurzdatumFormat();
// The same for a given short-date pattern ("d.M.yy" -> "d.m.yyyy").
QString KurzdatumAusMuster(const QString& muster);

// The value of a locale item for the user's locale; "" for an item not known.
QString GebietsschemaWert(long item);

} // namespace zarfin
