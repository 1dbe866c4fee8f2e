/*
 * Renames and copies files and reports failures as a number with a German text. The three
 * operations return no value on success and otherwise a Dateifehler, which the caller can hand to
 * DateifehlerMelden. System errors go through DateifehlerVon, while database copies keep the
 * engine's own number and text.
 */
#include "shell/Dateioperationen.h"

#include "core/DateiHilfen.h"
#include "database/DatenbankKopie.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/system/FileName.h"
#include "platform/system/NewFile.h"

#include <cerrno>
#include <system_error>

namespace zarfin {

// Looks only at the value and not at the category, so it expects errno numbers. Zero would land in
// the default as 75, which is why callers test for success first.
Dateifehler DateifehlerVon(const std::error_code& fehler) {
    switch (fehler.value()) {
    case ENOENT:
        return {53, "Datei nicht gefunden"};
    case EEXIST:
        return {58, "Datei existiert bereits"};
    case ENOSPC:
    case EDQUOT:
        return {61, "Datenträger voll"};
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
        return {70, "Zugriff verweigert"};
    case ENOTDIR:
        return {76, "Pfad nicht gefunden"};
    default:
        return {75, "Fehler beim Zugriff auf Pfad/Datei"};
    }
}

void DateifehlerMelden(const QString& erste, const QString& pfad, const Dateifehler& fehler) {
    dialogs::message(jet::errorMessage(erste + "\r\r" + pfad, fehler.nummer, fehler.text, "\r\r", "Fehler: "),
                     dialogs::Icon::None);
}

std::optional<Dateifehler> DateiUmbenennen(const QString& von, const QString& nach) {
    // In one step through the folders' handles, only where nothing stands under the new name.
    QString grund;
    // `grund` is only there for the call; the message uses the fixed text for the number.
    const int fehler = system::moveName(DateisystemPfad(von), DateisystemPfad(nach), &grund);
    if (fehler == 0) return std::nullopt;
    return DateifehlerVon(std::error_code(fehler, std::generic_category()));
}

std::optional<Dateifehler> DateiKopieren(const QString& quelle, const QString& ziel, const QString& wie) {
    QString grund;
    const int fehler = system::copyFile(DateisystemPfad(quelle), DateisystemPfad(ziel),
                                        wie.isEmpty() ? QString() : DateisystemPfad(wie), &grund);
    if (fehler == 0) return std::nullopt;
    const Dateifehler art = DateifehlerVon(std::error_code(fehler, std::generic_category()));
    // The number comes from the error code, but a reason given by the copy takes the place of the
    // general text.
    return Dateifehler{art.nummer, grund.isEmpty() ? art.text : grund};
}

// Only JetError becomes a return value; other exceptions pass through to the caller.
std::optional<Dateifehler> DatenbankUmkopieren(const QString& quelle, const QString& ziel) {
    try {
        DatenbankKopieren(DateisystemPfad(quelle), DateisystemPfad(ziel));
        return std::nullopt;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("DatenbankUmkopieren"), fehler);
        return Dateifehler{fehler.number(), fehler.description()};
    }
}

} // namespace zarfin
