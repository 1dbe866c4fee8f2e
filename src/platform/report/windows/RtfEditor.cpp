/*
 * Edits RTF text in a dialog: the constructor reads the RTF into the document of a text field, the
 * format buttons act on that field, and rtf() writes the document out again. OK stores nothing, so
 * the caller checks the dialog's result and then fetches the text.
 */
#include "platform/report/windows/RtfEditor.h"

#include "platform/report/Rtf.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zarfin::report {

RtfEditor::RtfEditor(const QString& rtf, QWidget* parent) : QDialog(parent) {
    setObjectName("RTFEditor");
    setWindowTitle("Text bearbeiten");
    text_ = new QTextEdit(this);
    text_->setObjectName("Text");
    // Tab moves to the next control, so it can't be typed into the text.
    text_->setTabChangesFocus(true);
    readRtf(rtf, *text_->document());
    auto* leiste = new QHBoxLayout;
    auto knopf = [&](const QString& name, const QString& text, const QString& tipp, auto aktion) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(tipp);
        // Push buttons in a QDialog are auto-default, so Enter could otherwise trigger a format
        // button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, aktion);
        leiste->addWidget(b);
    };
    knopf("Fett", "F", "Fett", [this] {
        // Weights from Bold up count as bold: Black (900) turns to Normal, DemiBold (600) to Bold.
        text_->setFontWeight(text_->fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
    });
    knopf("Kursiv", "K", "Kursiv", [this] { text_->setFontItalic(!text_->fontItalic()); });
    knopf("Unterstrichen", "U", "Unterstrichen", [this] { text_->setFontUnderline(!text_->fontUnderline()); });
    leiste->addStretch();
    auto* knöpfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knöpfe->button(QDialogButtonBox::Ok)->setText("OK");
    knöpfe->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
    connect(knöpfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knöpfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(leiste);
    layout->addWidget(text_, 1);
    layout->addWidget(knöpfe);
    resize(700, 500);
}

// Writes the current state, even after Abbrechen.
QString RtfEditor::rtf() const { return writeRtf(*text_->document()); }

} // namespace zarfin::report
