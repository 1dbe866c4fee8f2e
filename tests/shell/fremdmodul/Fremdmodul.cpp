// A Qt image-format plugin as another user could put one into the program's
// folder: loaded, it leaves a mark (the id of the user it runs as) in the file
// that ZARFIN_FREMDMODUL_MARKE names.
#include <QImageIOPlugin>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

[[maybe_unused]] const bool geladen = [] {
    if (const char* marke = std::getenv("ZARFIN_FREMDMODUL_MARKE")) {
        const int datei = ::open(marke, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (datei >= 0) {
            char text[32];
            const int länge = std::snprintf(text, sizeof text, "%u\n", unsigned(::geteuid()));
            (void)!::write(datei, text, std::size_t(länge));
            ::close(datei);
        }
    }
    return true;
}();

} // namespace

class Fremdmodul : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "Fremdmodul.json")

public:
    Capabilities capabilities(QIODevice*, const QByteArray&) const override { return {}; }
    QImageIOHandler* create(QIODevice*, const QByteArray&) const override { return nullptr; }
};

#include "Fremdmodul.moc"
