#include "shell/Dateioperationen.h"

#include "core/DateiHilfen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/system/FileAccess.h"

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

std::optional<Dateifehler> DateiKopieren(const QString& quelle, const QString& ziel) {
    const std::filesystem::path zielPfad = dateipfad(ziel);
    const QString zwischen = DateisystemPfad(ziel) + ".kopie";
    const auto aufgeben = [&zwischen](const Dateifehler& fehler) {
        std::error_code egal;
        std::filesystem::remove(dateipfad(zwischen), egal);
        return std::optional<Dateifehler>(fehler);
    };
    std::error_code fehler;
    std::filesystem::copy_file(dateipfad(quelle), dateipfad(zwischen), std::filesystem::copy_options::overwrite_existing,
                               fehler);
    if (fehler) return aufgeben(DateifehlerVon(fehler));
    // The copy is the copying user's; a file it replaces keeps its access for the other users.
    if (const QString ungeteilt = system::shareFileLike(zwischen, DateisystemPfad(ziel)); !ungeteilt.isEmpty())
        return aufgeben({70, ungeteilt});
    std::filesystem::rename(dateipfad(zwischen), zielPfad, fehler);
    if (fehler) return aufgeben(DateifehlerVon(fehler));
    return std::nullopt;
}

} // namespace zarfin
