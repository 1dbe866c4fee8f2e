#include "platform/dialogs/windows/FileDialogLocale.h"

#include "platform/system/GermanLocale.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace zarfin::dialogs {

namespace {
// The columns of QFileSystemModel.
constexpr int kSize = 1;
constexpr int kDateModified = 3;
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
}

} // namespace zarfin::dialogs
