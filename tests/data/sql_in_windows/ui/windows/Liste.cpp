// A window that builds its own query, which the check must refuse.
QString Liste::abfrage() const { return sql_ + QStringLiteral(" ORDER BY ") + feld_; }
