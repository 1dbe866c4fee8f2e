#include "platform/dialogs/windows/FileDialogLocale.h"

#include "platform/system/GermanLocale.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace zarfin::dialogs {

namespace {
// The columns of QFileSystemModel.
constexpr int kSize = 1;
constexpr int kDateModified = 3;

// Qt measures these columns by short English samples, without room for the
// margins: a German date, size or type was cut ("16.12.2…6 01:25").
void spaltenLesbar(QTreeView& liste) {
    QHeaderView* kopf = liste.header();
    const QFontMetrics maß = liste.fontMetrics();
    const auto breite = [&](const QString& muster) { return maß.horizontalAdvance(muster) + 4 * maß.averageCharWidth(); };
    const int muster[] = {breite(QStringLiteral("wwwwwwwwwwwwwwwwwwww")), breite(QStringLiteral("1.023,99 KiB")),
                          breite(QStringLiteral("Tabellendokument")), breite(QStringLiteral("00.00.0000 00:00"))};
    int nötig = 0;
    for (int c = 0; c <= kDateModified; ++c) {
        const int spalte = std::max(muster[c], static_cast<QAbstractItemView&>(liste).sizeHintForColumn(c));
        if (c != 0 && kopf->sectionSize(c) < spalte) kopf->resizeSection(c, spalte);
        // The last column takes what is left, the others keep a width the user gave them.
        nötig += c == kDateModified ? spalte : std::max(spalte, kopf->sectionSize(c));
    }
    // The dialog grows by what the list lacks, as far as the screen allows.
    QWidget* dialog = liste.window();
    const int fehlt = nötig - liste.viewport()->width();
    if (fehlt <= 0 || !dialog || !liste.isVisible()) return;
    const QScreen* schirm = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    const int höchstens = schirm ? schirm->availableGeometry().width() : dialog->width() + fehlt;
    dialog->resize(std::min(dialog->width() + fehlt, höchstens), dialog->height());
}
} // namespace

QVariant ProgramLocaleFileModel::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != kSize && index.column() != kDateModified))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == kDateModified)
        return QLocale().toString(files->lastModified(source), system::shortDateFormat() + QStringLiteral(" HH:mm"));
    // A folder has no size to show.
    if (files->isDir(source)) return QIdentityProxyModel::data(index, role);
    return QLocale().formattedDataSize(files->size(source));
}

void useProgramLocale(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new ProgramLocaleFileModel(&dialog));
    auto* liste = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* dateien = dialog.findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
    if (!liste || !dateien) return;
    const QFontMetrics maß = dialog.fontMetrics();
    dialog.resize(dialog.sizeHint().expandedTo(QSize(110 * maß.averageCharWidth(), 30 * maß.height())));
    // Measured again for each folder listed, by what it holds.
    QObject::connect(dateien, &QFileSystemModel::directoryLoaded, liste, [liste] { spaltenLesbar(*liste); });
}

} // namespace zarfin::dialogs
