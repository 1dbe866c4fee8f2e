// Qt's file dialogs behind the seam, opened for real offscreen: what a German
// user reads in them on a machine whose locale is not German (CTest runs under C).
#include "platform/dialogs/windows/QtDialogs.h"

#include "support/TempDir.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

// Runs `prüfen` on the file dialog once it is open and has listed `name`, then closes it.
void imDialog(const QString& name, std::function<void(QFileDialog&, QTreeView&, const QModelIndex&)> prüfen) {
    QTimer::singleShot(0, [name, prüfen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto* liste = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(liste);
        QModelIndex zeile;
        // The file system model lists the folder in the background.
        const bool gelistet = QTest::qWaitFor([&] {
            const QAbstractItemModel* m = liste->model();
            for (int r = 0; r < m->rowCount(liste->rootIndex()); ++r)
                if (m->index(r, 0, liste->rootIndex()).data().toString() == name) zeile = m->index(r, 0, liste->rootIndex());
            return zeile.isValid();
        });
        if (gelistet) prüfen(*dialog, *liste, zeile);
        dialog->reject();
        EXPECT_TRUE(gelistet) << name.toStdString();
    });
}

} // namespace

TEST(QtDialogs, FileDialogsShowDatesSizesAndHeadingsInGerman) {
    test::TempDir dir;
    dir.write("Rechnung.pdf", QByteArray(2560, 'x'));
    QFile datei(dir.file("Rechnung.pdf"));
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    ASSERT_TRUE(datei.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(10, 30)), QFileDevice::FileModificationTime));
    datei.close();

    dialogs::QtDialogs seam;
    QStringList gesehen;
    imDialog("Rechnung.pdf", [&](QFileDialog&, QTreeView& liste, const QModelIndex& zeile) {
        gesehen << zeile.siblingAtColumn(3).data().toString() << zeile.siblingAtColumn(1).data().toString()
                << liste.model()->headerData(3, Qt::Horizontal).toString();
    });
    EXPECT_EQ(seam.openFile("Datei öffnen", dir.path(), "PDF-Dateien (*.pdf)"), std::nullopt) << "closed unchosen";
    EXPECT_EQ(gesehen, (QStringList{"15.12.2026 10:30", "2,50 KiB", "Änderungsdatum"}));

    gesehen.clear();
    imDialog("Rechnung.pdf", [&](QFileDialog&, QTreeView&, const QModelIndex& zeile) {
        gesehen << zeile.siblingAtColumn(3).data().toString();
    });
    EXPECT_EQ(seam.saveFile("Speichern unter", dir.file("Neu.pdf"), "PDF-Dateien (*.pdf)"), std::nullopt);
    EXPECT_EQ(gesehen, QStringList{"15.12.2026 10:30"});
}

TEST(QtDialogs, FolderDialogSaysWhatTheFolderIsFor) {
    test::TempDir dir;
    QDir(dir.path()).mkdir("ERg");
    dialogs::QtDialogs seam;
    QString beschreibung;
    imDialog("ERg", [&](QFileDialog& dialog, QTreeView&, const QModelIndex&) {
        if (auto* text = dialog.findChild<QLabel*>(QStringLiteral("description"))) {
            beschreibung = text->text();
            EXPECT_TRUE(text->isVisible());
        }
    });
    EXPECT_EQ(seam.folder("Speicherordner E-Rg einstellen", dir.path(), "Ordner wählen\r\nAlte Einstellung: /alt/"),
              std::nullopt);
    EXPECT_EQ(beschreibung, "Ordner wählen\nAlte Einstellung: /alt/");
}
