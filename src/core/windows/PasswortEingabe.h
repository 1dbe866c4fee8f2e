// The window "passwort": the prompt for a stored password before a guarded action, and the
// user login. The caller sets the mode, shows it modally, then reads ok() or calls
// BenutzerZuweisen(). It has no cancel: it closes only when an entry is submitted.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarfin {

class passwort : public QDialog {
    Q_OBJECT
public:
    explicit passwort(QWidget* parent = nullptr);

    // Prompt mode for stored password Nr (1 main, 2 options), naming the action.
    void psw(const QString& AnzeigeText, int PasswortNr);
    // Login mode: lists the users to choose from.
    void BenutzerAnmelden();

    // Prompt mode, after the window has closed: true when the entry was right; otherwise
    // tells the user.
    bool ok();
    // Login mode, after the window has closed: the chosen user becomes the logged-in user.
    void BenutzerZuweisen();

    // The chosen user, -1 until a login is confirmed.
    int GewählterBenutzer() const { return gewählt_; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void anmelden();
    void eingabeAbschicken();

    QLabel* Label1;
    QComboBox* Combo1;
    QLineEdit* Text1;
    QPushButton* Command1;
    int passwortNr_ = 0;
    bool anmeldemodus_ = false;
    int gewählt_ = -1;
};

} // namespace zarfin
