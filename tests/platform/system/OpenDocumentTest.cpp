/*
 * Checks how openDocument() turns a quoted path, a bare web address and a mail link into URLs, and
 * how it reports a missing file. A recorder stands in as the QDesktopServices handler, so each URL
 * lands in its list and no program starts.
 */
#include "platform/system/windows/OpenDocument.h"
#include "support/TempDir.h"

#include <QDesktopServices>
#include <QUrl>
#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::system;

namespace {
// Takes the place of the desktop's handlers, records what would be opened.
class OpenRecorder : public QObject {
    Q_OBJECT
public:
    OpenRecorder() {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // The handlers point at this object, so they must go before it does.
    ~OpenRecorder() override {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by the name given at registration, so it must stay a slot called
    // open.
    void open(const QUrl& url) { opened << url; }
};
} // namespace

TEST(OpenDocument, OpensFilesAndLinks) {
    test::TempDir dir;
    QString file = dir.write("Rechnung 1.pdf", "%PDF");
    OpenRecorder recorder;

    EXPECT_GT(openDocument('"' + file + '"'), 32);
    EXPECT_GT(openDocument("www.example.de"), 32);
    EXPECT_GT(openDocument("mailto:info@example.de?subject=Rechnung"), 32);
    // Stops here on a wrong count, because the lines below index the list.
    ASSERT_EQ(recorder.opened.size(), 3);
    EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(file));
    EXPECT_EQ(recorder.opened[1], QUrl("http://www.example.de"));
    EXPECT_EQ(recorder.opened[2].scheme(), "mailto");
}

TEST(OpenDocument, MissingFileIsReportedAndNotOpened) {
    test::TempDir dir;
    OpenRecorder recorder;
    EXPECT_EQ(openDocument(dir.file("fehlt.pdf")), ShellFileNotFound);
    EXPECT_EQ(openDocument("C:\\Belege\\fehlt.pdf"), ShellFileNotFound);
    EXPECT_TRUE(recorder.opened.isEmpty());
}

#include "OpenDocumentTest.moc"
