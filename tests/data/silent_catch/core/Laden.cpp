void laden() {
    try {
        lesen();
    } catch (const std::exception& e) {
        protokollieren(e);
    }
    try {
        lesen();
    } catch (const JetError&) {
        // Nothing to do.
    }
}
