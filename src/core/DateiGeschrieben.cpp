/*
 * Words the messages around writing a file and asks before one is replaced. FremderNameHinweis
 * finds out what stands under a name; the question and the failure reason both build on it. Paths
 * are converted by DateisystemPfad before each lstat, but shown to the user as given.
 */
#include "core/DateiGeschrieben.h"

#include "core/DateiHilfen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/system/FileAccess.h"

#include <QFile>
#include <sys/stat.h>

namespace zarfin {

QString DateiGeschriebenText(const QString& pfad) { return "Datei geschrieben: " + pfad; }

QString DateienGeschriebenText(const QString& ordner) { return "Dateien geschrieben im Ordner: " + ordner; }

bool DateiErsetzenErlaubt(const QString& pfad) {
    // A link leading nowhere stands there too.
    struct stat info {};
    if (::lstat(QFile::encodeName(DateisystemPfad(pfad)).constData(), &info) != 0) return true;
    const QString hinweis = FremderNameHinweis(pfad);
    return dialogs::askYesNo("Die Datei " + pfad + " existiert bereits." + (hinweis.isEmpty() ? "" : " " + hinweis) +
                                 " Ersetzen?",
                             false);
}

QString FremderNameHinweis(const QString& pfad) {
    const QString datei = DateisystemPfad(pfad);
    struct stat info {};
    // A regular file with a second hard link also counts as foreign; a name that cannot be
    // examined gives no hint.
    if (::lstat(QFile::encodeName(datei).constData(), &info) != 0 || (S_ISREG(info.st_mode) && info.st_nlink == 1))
        return {};
    return "Unter dem Namen steht " + system::describeName(datei) + ".";
}

QString SchreibfehlerGrund(const QString& pfad, qint64 lesegrenze) {
    // The hint's full stop is cut off so that it fits in brackets inside the caller's sentence.
    if (const QString hinweis = FremderNameHinweis(pfad); !hinweis.isEmpty()) return "(" + hinweis.chopped(1) + ")";
    struct stat info {};
    const QString datei = DateisystemPfad(pfad);
    // The default limit of -1 switches the size check off.
    if (lesegrenze >= 0 && ::lstat(QFile::encodeName(datei).constData(), &info) == 0 && info.st_size > lesegrenze)
        return "(" + system::tooLargeToRead(datei, info.st_size, lesegrenze).chopped(1) + ")";
    return QStringLiteral("(Ordner schreibgeschützt?)");
}

} // namespace zarfin
