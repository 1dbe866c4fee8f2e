#include "platform/system/windows/PrinterJob.h"

#include <QDir>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <memory>

namespace zarfin::system {

namespace {

// The options the system print dialog chose on its pages (Qt keeps them as pairs
// under this engine property).
constexpr auto dialogOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

class Options {
public:
    ~Options() { cupsFreeOptions(count_, options_); }
    void set(const QByteArray& name, const QByteArray& value) {
        count_ = cupsAddOption(name.constData(), value.constData(), count_, &options_);
    }
    // Only where nothing above chose it (the printer's saved defaults).
    void add(const char* name, const char* value) {
        if (!cupsGetOption(name, count_, options_)) count_ = cupsAddOption(name, value, count_, &options_);
    }
    int count() const { return count_; }
    cups_option_t* options() const { return options_; }

private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

void takeChoices(const QPrinter& printer, Options& o) {
    if (printer.copyCount() > 1) {
        o.set("copies", QByteArray::number(printer.copyCount()));
        o.set("collate", printer.collateCopies() ? "true" : "false");
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: break;
    case QPrinter::DuplexShortSide: o.set("sides", "two-sided-short-edge"); break;
    case QPrinter::DuplexAuto:
    case QPrinter::DuplexLongSide: o.set("sides", "two-sided-long-edge"); break;
    }
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        o.set("page-ranges", QByteArray::number(printer.fromPage()) + '-' + QByteArray::number(printer.toPage()));
    const QStringList dialog = printer.printEngine()->property(dialogOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < dialog.size(); i += 2) o.set(dialog[i].toUtf8(), dialog[i + 1].toUtf8());
}

QString lastError() { return QString::fromUtf8(cupsLastErrorString()); }

// The queue as the user knows it, the default one by its own name.
QString printerName(const cups_dest_t* dest) {
    const QString queue = QString::fromUtf8(dest->name);
    return dest->instance ? queue + u'/' + QString::fromUtf8(dest->instance) : queue;
}

// Why no connection to the scheduler can be made ("/run/cups/cups.sock: No such
// file or directory"); empty when it answers. Without one, every queue reads as unknown.
QString schedulerAway() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (http) {
        httpClose(http);
        return {};
    }
    return QString::fromLocal8Bit(cupsServer()) + ": " + QString::fromLocal8Bit(std::strerror(errno));
}

// Why the scheduler gives no queue for `name` (empty: the default), and what to do.
QString noQueue(const QString& name) {
    const QString grund = lastError();
    if (const QString fort = schedulerAway(); !fort.isEmpty())
        return QStringLiteral("Der Druckdienst (CUPS) ist nicht erreichbar, %1 ist nicht möglich (%2).\r\rBitte prüfen "
                              "Sie, ob der Druckdienst läuft, und drucken Sie dann erneut.")
            .arg(name.isEmpty() ? QStringLiteral("der Druck auf den Standarddrucker")
                                : QStringLiteral("der Druck auf „%1“").arg(name),
                 fort);
    if (name.isEmpty())
        return QStringLiteral("Es ist kein Standarddrucker eingerichtet (%1).\r\rBitte richten Sie einen Drucker ein "
                              "oder wählen Sie in der Druckausgabe einen anderen.")
            .arg(grund);
    return QStringLiteral("Der Drucker „%1“ ist dem Druckdienst nicht bekannt (%2).\r\rBitte wählen Sie einen "
                          "anderen Drucker oder richten Sie „%1“ in der Druckerverwaltung ein.")
        .arg(name, grund);
}

} // namespace

QString printJob(QPrinter& printer, const std::function<bool(QPrinter&)>& paint, const QString& wanted) {
    // Qt's print support puts a printer it does not know, and every printer while
    // no print service answers, on its PDF engine without a file: a job for a printer still.
    if (printer.outputFormat() != QPrinter::NativeFormat && !printer.outputFileName().isEmpty())
        return paint(printer) ? QString()
                              : QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(printer.outputFileName());
    const QString name = wanted.isEmpty() ? printer.printerName() : wanted;
    const QByteArray queue = name.section(u'/', 0, 0).toUtf8(), instance = name.section(u'/', 1).toUtf8();
    const std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.isEmpty() ? nullptr : queue.constData(),
                         instance.isEmpty() ? nullptr : instance.constData()),
        [](cups_dest_t* d) { cupsFreeDests(1, d); });
    if (!dest) return noQueue(name);

    QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/zarfin-druck-XXXXXX.pdf"));
    if (!spool.open())
        return QStringLiteral("Für den Druck auf „%1“ kann keine Temporärdatei angelegt werden: %2")
            .arg(printerName(dest.get()), spool.errorString());
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(spool.fileName());
    pdf.setPageLayout(printer.pageLayout());
    pdf.setFullPage(printer.fullPage());
    pdf.setDocName(printer.docName());
    if (!paint(pdf))
        return QStringLiteral("Die Druckdatei für „%1“ konnte nicht geschrieben werden (%2).")
            .arg(printerName(dest.get()), spool.fileName());

    Options options;
    takeChoices(printer, options);
    for (int i = 0; i < dest->num_options; ++i) options.add(dest->options[i].name, dest->options[i].value);
    const QByteArray title = (printer.docName().isEmpty() ? QStringLiteral("Zarfin") : printer.docName()).toUtf8();
    if (cupsPrintFile2(CUPS_HTTP_DEFAULT, dest->name, QFile::encodeName(spool.fileName()).constData(), title.constData(),
                       options.count(), options.options()) > 0)
        return {};
    return QStringLiteral("Der Drucker „%1“ hat den Druckauftrag nicht angenommen: %2\r\rBitte prüfen Sie den Drucker "
                          "(eingeschaltet, Papier, Warteschlange freigegeben) oder wählen Sie einen anderen.")
        .arg(printerName(dest.get()), lastError());
}

} // namespace zarfin::system
