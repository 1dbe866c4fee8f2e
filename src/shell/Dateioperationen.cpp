#include "shell/Dateioperationen.h"

#include "core/DateiHilfen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/system/NewFile.h"

#include <cerrno>
#include <filesystem>

namespace zarfin {

namespace {

std::filesystem::path dateipfad(const QString& pfad) {
    return std::filesystem::path(DateisystemPfad(pfad).toStdString());
}

} // namespace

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
    std::error_code fehler;
    if (std::filesystem::exists(dateipfad(nach), fehler))
        return DateifehlerVon(std::make_error_code(std::errc::file_exists));
    std::filesystem::rename(dateipfad(von), dateipfad(nach), fehler);
    if (fehler) return DateifehlerVon(fehler);
    return std::nullopt;
}

std::optional<Dateifehler> DateiKopieren(const QString& quelle, const QString& ziel, const QString& wie) {
    QString grund;
    const int fehler = system::copyFile(DateisystemPfad(quelle), DateisystemPfad(ziel),
                                        wie.isEmpty() ? QString() : DateisystemPfad(wie), &grund);
    if (fehler == 0) return std::nullopt;
    const Dateifehler art = DateifehlerVon(std::error_code(fehler, std::generic_category()));
    return Dateifehler{art.nummer, grund.isEmpty() ? art.text : grund};
}

} // namespace zarfin
