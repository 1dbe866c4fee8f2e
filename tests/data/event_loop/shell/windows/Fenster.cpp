// Handles pending Qt events in ten passes, so slots may run before it returns.
void Fenster::laden() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}
