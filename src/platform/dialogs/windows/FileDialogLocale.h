// Qt's file dialog formats a file's date and size in the system's locale, not
// the program's: on a machine set to English a German user would read
// "15 Dec 2026 10:30:00". Its views read them through this model instead.
#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

namespace zarfin::dialogs {

// Over the dialog's file system model: the size and the date modified in the
// default locale ("2,5 KiB", "15.12.2026 10:30"); everything else as it is.
class ProgramLocaleFileModel final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// Qt's own dialog (the same on every desktop, in Qt's German translation) with
// that model, opened large enough, and with its columns wide enough, that a
// German date, size and type read whole.
void useProgramLocale(QFileDialog& dialog);

} // namespace zarfin::dialogs
