#include "core/DateiHilfen.h"

#include "core/Ordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zarfin {

namespace {
bool istTrenner(QChar c) { return c == u'\\' || c == u'/'; }
} // namespace

QString DateisystemPfad(const QString& pfad) {
    QString p = pfad;
    p.replace(u'\\', u'/');
    return p;
}

bool DateiVorhanden(const QString& pfad) {
    if (pfad.isEmpty()) return false;
    const QFileInfo info(DateisystemPfad(pfad));
    const QString name = info.fileName();
    if (!name.contains(u'*') && !name.contains(u'?')) return info.isFile() && !info.isHidden();
    const QDir ordner = info.dir();
    if (!ordner.exists()) return false;
    return !ordner.entryList(QStringList{name}, QDir::Files).isEmpty(); // name filters ignore case
}

QString OrdnerVonPfad(const QString& pfad) {
    for (qsizetype i = pfad.size() - 1; i >= 0; --i) {
        const QChar c = pfad.at(i);
        if (istTrenner(c)) return pfad.left(i + 1);
        if (c == u':') return pfad.left(i + 1) + u'\\';
    }
    return PfadMitSchrägstrich(ProgrammOrdner);
}

QString DateinameVonPfad(const QString& pfad) {
    for (qsizetype i = pfad.size() - 1; i >= 0; --i)
        if (istTrenner(pfad.at(i))) return pfad.mid(i + 1);
    return {};
}

QString PfadMitSchrägstrich(const QString& pfad) {
    if (!pfad.isEmpty() && istTrenner(pfad.back())) return pfad;
    const bool unixPfad = pfad.contains(u'/') && !pfad.contains(u'\\');
    return pfad + (unixPfad ? u'/' : u'\\');
}

QByteArray DateiBytesLesen(const QString& pfad) {
    if (!DateiVorhanden(pfad)) return {};
    QFile datei(DateisystemPfad(pfad));
    if (!datei.open(QIODevice::ReadOnly)) return {};
    return datei.readAll();
}

bool DateiBytesSchreiben(const QString& pfad, const QByteArray& bytes) {
    QSaveFile datei(DateisystemPfad(pfad));
    if (!datei.open(QIODevice::WriteOnly)) return false;
    if (datei.write(bytes) != bytes.size()) {
        datei.cancelWriting();
        return false;
    }
    return datei.commit();
}

bool DateiIstUtf8(const QString& pfad) {
    QFile datei(DateisystemPfad(pfad));
    if (!datei.open(QIODevice::ReadOnly) || !datei.seek(2)) return false;
    const QByteArray b = datei.read(3);
    return b == QByteArray("\xBF\x54\x65") || b == QByteArray("\xBF\x5B\x4C") || b == QByteArray("\xBF\x5B\x46") ||
           b == QByteArray("\xEF\xBB\xBF");
}

} // namespace zarfin
